// The apply-error translator: every test that matches shows its box; the general box only
// when none did. The lock and discount tests read the exercise database of the settings.
#include "app/Tratar_Erro.h"
#include "support/instalacao_teste.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using platform::ui::Icon;

namespace {

struct Caixa {
    QString caption;
    Icon icon;
    QString inicio; // start of the text
};

class TratarErroTest : public ::testing::Test {
protected:
    std::vector<platform::ui::Message> trata(const QString &erro)
    {
        platform::ui::RecordingMessageService rec;
        platform::ui::ScopedMessageService guard(rec);
        EXPECT_TRUE(Tratar_Erro(erro));
        return rec.shown();
    }
    void confere(const QString &erro, const std::vector<Caixa> &esperado)
    {
        const auto shown = trata(erro);
        ASSERT_EQ(shown.size(), esperado.size()) << erro.toStdString();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].caption, esperado[i].caption) << erro.toStdString();
            EXPECT_EQ(shown[i].icon, esperado[i].icon) << erro.toStdString();
            EXPECT_TRUE(shown[i].text.startsWith(esperado[i].inicio)) << shown[i].text.toStdString();
        }
    }
};

const QString erro = QStringLiteral("Erro");
const QString atencao = QStringLiteral("Atenção");

} // namespace

TEST_F(TratarErroTest, EachMatchingTestShowsItsBox)
{
    const Caixa geral{erro, Icon::Error, QStringLiteral("Ocorreram Problemas...\n")};
    const Caixa fk{erro, Icon::Error, QStringLiteral("Atenção!!! \n\nExistem Registros que dependem")};
    const Caixa pk{erro, Icon::Error, QStringLiteral("Atenção!!! \n\nViolação de Chave Primária! Registro já Existe...")};
    confere(QStringLiteral("deadlock\nupdate conflicts with concurrent update"),
            {{atencao, Icon::Warning, QStringLiteral("Ocorreram Problemas com conflito de transação! \n\n")}});
    confere(QStringLiteral("violation of FOREIGN KEY constraint \"FK_CONTRATO\" on table \"X\""), {fk});
    confere(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_CONTRATO\""), {pk});
    confere(QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"IX\""),
            {pk});
    // both a foreign and a primary key: two boxes, no general one
    confere(QStringLiteral("FK_A and PK_B"), {fk, pk});
    confere(QStringLiteral("Field 'NOME' must have a value"),
            {{erro, Icon::Error,
              QStringLiteral("Atenção!!! \n\nCampo de Preenchimento Obrigatório!!!\n\nFavor Informar um Valor")}});
    confere(QStringLiteral("Dynamic SQL Error\nColumn unknown\nNOME"),
            {{erro, Icon::Error, QStringLiteral("Atenção!!! \n\nCampo não encontrado na Tabela do Banco de Dados...")}});
    confere(QStringLiteral("algo diferente"), {geral});

    // the foreign-key box quotes the text from FK_ through the next double quote
    const auto shown = trata(QStringLiteral("violation of FOREIGN KEY constraint \"FK_CONTRATO\" on table \"X\""));
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral(" Erro de chave estrangeira:\nFK_CONTRATO\"")))
        << shown[0].text.toStdString();
    const auto anulado = trata(QStringLiteral("exception VALOR_MENOR_ANULADO saldo"));
    ASSERT_EQ(anulado.size(), 1u);
    EXPECT_TRUE(anulado[0].text.endsWith(QStringLiteral(" Checagem:\nVALOR_MENOR_ANULADO saldo")));
    // the primary-key box repeats the text in capitals
    EXPECT_TRUE(trata(QStringLiteral("pk_x duplicada"))[0].text.endsWith(
        QStringLiteral("A Operação será cancelada.\nPK_X DUPLICADA")));
}

TEST_F(TratarErroTest, LockedDatabaseNamesWhoLockedIt)
{
    testapp::Instalacao inst;
    const QString bloqueio = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    // not locked: the error text itself, and it counts as a match
    confere(bloqueio, {{erro, Icon::Error, bloqueio}});

    inst.isql(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'MARIA', BLOQMSG = 'fechamento';\nCOMMIT;\n"));
    const auto shown = trata(QStringLiteral("falha catastrófica"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Atenção!!! \n\nOperação não permitida, banco de dados bloqueado para manutenção!\n\n"
                             "A Operação será cancelada.\n\nUsuário responsável pelo bloqueio: MARIA\n"
                             "Mensagem do usuário: fechamento\n\nErro:falha catastrófica"));

    // the database cannot be read: no match, so the general box
    inst.set(QStringLiteral("Ano"), QStringLiteral("2031"));
    confere(bloqueio, {{erro, Icon::Error, QStringLiteral("Ocorreram Problemas...\n") + bloqueio}});
}

TEST_F(TratarErroTest, DuplicateDiscountDetailFollowsTheParameters)
{
    testapp::Instalacao inst;
    const QString e =
        QStringLiteral("violation of UNQ1_DESCON_DETALHE on PAG_RECEIT_DESCON_DETALHE (PK_DESCSUB, PK_SUBORD)");
    const Caixa pk{erro, Icon::Error, QStringLiteral("Atenção!!! \n\nViolação de Chave Primária!")};
    const Caixa detalhe{atencao, Icon::Warning,
                        QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\n\n")};
    // no parameter rows: the detail test does not match; PK_ still does
    confere(e, {pk});
    inst.isql(QStringLiteral(
        "INSERT INTO CONFIG_VOVERER (MODULO, PARAMETRO, VALOR) VALUES ('RARAZ', 'RECEITA_DETALHE', ' ME ');\nCOMMIT;\n"));
    confere(e, {detalhe, pk});
}
