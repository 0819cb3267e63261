/*
 * Turns a database error text into one or more message boxes for the user. Tratar_Erro upper-cases
 * the text once and tests it against a fixed series of patterns; each pattern that matches shows
 * its own box, so one text can raise several. Two of the patterns first query the exercise
 * database through a separate connection, and when that query fails they report no match. When no
 * pattern produced a box, the raw text is shown in a generic one.
 */
#include "app/Tratar_Erro.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/login_banco.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "platform/text/inifile.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <memory>

using platform::ui::Icon;

namespace {

constexpr char16_t CR = u'\n';

// Pending events are processed before the box is shown, but only when an application object
// exists. Every box has a single Ok button; the icon and title default to an error titled "Erro".
void caixa(const QString &texto, Icon icone = Icon::Error, const QString &titulo = QStringLiteral("Erro"))
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    platform::ui::messageService().show(platform::ui::Message{titulo, texto, icone, platform::ui::Ok});
}

// A line feed, then the text from pos up to and including the next double quote (or the end).
QString RETORNA(qsizetype pos, const QString &erro)
{
    // Example: for the text `constraint "FK_PED" on table` and pos at F, the result is a line feed
    // followed by FK_PED and its closing quote. With no quote after pos, the result runs to the
    // end of the text.
    const qsizetype aspas = erro.indexOf(u'"', pos);
    return QString(CR) + (aspas < 0 ? erro.mid(pos) : erro.mid(pos, aspas - pos + 1));
}

// A connection of its own to the exercise database, with the program's login.
std::unique_ptr<platform::db::Connection> conexaoSeparada()
{
    auto c = std::make_unique<platform::db::Connection>();
    const platform::IniFile ini(ArquivoIniUsuario());
    const QString ano = ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Ano"));
    // The file name is VOVERER followed by the Ano setting as written, then .FDB, inside the "B"
    // folder. An empty or missing Ano gives VOVERER.FDB.
    c->params().database = CaminhoDB(QStringLiteral("B")) + QStringLiteral("VOVERER") + ano + QStringLiteral(".FDB");
    const LoginBanco login = LoginConfigurado();
    c->params().user = login.usuario;
    c->params().password = login.senha;
    c->params().role = login.papel;
    c->params().trimChar = true;
    // Both callers run this inside a try that catches std::exception, so a failure to open becomes
    // a false result there.
    c->open();
    return c;
}

QString valor(platform::db::Connection &c, const QString &sql, const QString &coluna)
{
    // Only the first row is read. No rows, no such column, or a NULL value all give an empty
    // string.
    const auto rows = c.select(sql);
    const int i = rows->fieldIndex(coluna);
    if (rows->rowCount() == 0 || i < 0 || rows->isNull(0, i))
        return QString();
    return platform::db::valueAsString(rows->value(0, i)).trimmed();
}

// Without DM there is no entity, so the filter clause added to the queries is empty.
const IFiltroEntidade *entidade() { return DM ? DM->CadCli.get() : nullptr; }

bool detalheDesconto(const QString &erro)
{
    try {
        auto c = conexaoSeparada();
        const QString filtro = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"), entidade());
        const QString detalhe = valor(*c,
                                      QStringLiteral("SELECT A.* FROM CONFIG_VOVERER A WHERE A.modulo = 'RARAZ' AND "
                                                     "A.parametro = 'RECEITA_DETALHE' ")
                                          + filtro,
                                      QStringLiteral("VALOR"));
        const QString desconto = valor(*c,
                                       QStringLiteral("SELECT A.* FROM CONFIG_VOVERER A WHERE A.modulo = 'RARAZ' AND "
                                                      "A.parametro = 'CTA_PAG_DESCO' ")
                                           + filtro,
                                       QStringLiteral("VALOR"));
        c->close();
        // An empty or missing setting equals none of these values, so the warning is skipped and
        // false is returned.
        if (detalhe == QLatin1String("N") || detalhe == QLatin1String("ME") || desconto == QLatin1String("N")) {
            caixa(QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!") + CR + CR
                      + QStringLiteral("Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto "
                                       "pelo Detalhamento da Ficha de Receita. ")
                      + CR + CR
                      + QStringLiteral(
                          "Verifique se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. ")
                      + CR + CR
                      + QStringLiteral("OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente possuir "
                                       "data de encerramento. ")
                      + CR + CR + QStringLiteral("Descrição do problema: ") + CR + erro,
                  Icon::Warning, QStringLiteral("Atenção"));
            return true;
        }
    } catch (const std::exception &) {}
    return false;
}

bool bancoBloqueado(const QString &erro)
{
    try {
        auto c = conexaoSeparada();
        const auto rows = c->select(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        // Uses the same first-row rule as valor but does not trim the value.
        auto col = [&](const char *nome) {
            const int i = rows->fieldIndex(QString::fromLatin1(nome));
            return rows->rowCount() == 0 || i < 0 || rows->isNull(0, i) ? QString()
                                                                        : platform::db::valueAsString(rows->value(0, i));
        };
        const QString bloq = col("BLOQBANCO"), nome = col("BLOQNOME"), msg = col("BLOQMSG");
        c->close();
        // Any value other than "S", including an empty one, shows the raw error text alone. True
        // is returned either way, because some box was shown.
        if (bloq == QLatin1String("S"))
            caixa(QStringLiteral("Atenção!!! ") + CR + CR
                  + QStringLiteral("Operação não permitida, banco de dados bloqueado para manutenção!") + CR + CR
                  + QStringLiteral("A Operação será cancelada.") + CR + CR
                  + QStringLiteral("Usuário responsável pelo bloqueio: ") + nome + CR
                  + QStringLiteral("Mensagem do usuário: ") + msg + CR + CR + QStringLiteral("Erro:") + erro);
        else
            caixa(erro);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

bool Tratar_Erro(const QString &erro)
{
    // The patterns are matched against this upper-cased copy. RETORNA cuts its excerpt from the
    // original text at the position found here, so the excerpt keeps the original letter case.
    const QString E = erro.toUpper();
    bool achou = false;

    // The special message needs all four names in the text. Otherwise, or when the settings do not
    // call for it, this step adds nothing.
    if (E.contains(QLatin1String("UNQ1_DESCON_DETALHE")) && E.contains(QLatin1String("_RECEIT_DESCON_DETALHE"))
        && E.contains(QLatin1String("_DESCSUB")) && E.contains(QLatin1String("_SUBORD")))
        achou = detalheDesconto(erro) || achou;

    if (E.contains(QLatin1String("DEADLOCK"))) {
        caixa(QStringLiteral("Ocorreram Problemas com conflito de transação! ") + CR + CR
                  + QStringLiteral("Tente novamente! Se persistir o problema entre em contato com seu representante ou "
                                   "suporte técnico, informando o problema abaixo.")
                  + CR + CR + QStringLiteral("Descrição do problema: ") + CR + erro,
              Icon::Warning, QStringLiteral("Atenção"));
        achou = true;
    }
    // These checks are independent rather than exclusive. For example, a deadlock text that also
    // mentions FK_ shows two boxes.
    if (const qsizetype p = E.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        caixa(QStringLiteral("Atenção!!! ") + CR + CR
              + QStringLiteral(
                  "Erro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma anulação! ")
              + CR + QStringLiteral("A Operação será cancelada.") + CR + CR + QStringLiteral(" Checagem:")
              + RETORNA(p, erro));
        achou = true;
    }
    if (const qsizetype p = E.indexOf(QLatin1String("FK_")); p >= 0) {
        caixa(QStringLiteral("Atenção!!! ") + CR + CR
              + QStringLiteral("Existem Registros que dependem do Registro que você está tentando alterar ou excluir...")
              + CR + QStringLiteral("A Operação será cancelada.") + CR + CR + QStringLiteral(" Erro de chave estrangeira:")
              + RETORNA(p, erro));
        achou = true;
    }
    // This box shows the upper-cased text, not the original.
    if (E.contains(QLatin1String("UNIQUE INDEX")) || E.contains(QLatin1String("PK_"))) {
        caixa(QStringLiteral("Atenção!!! ") + CR + CR + QStringLiteral("Violação de Chave Primária! Registro já Existe...")
              + CR + CR + QStringLiteral("A Operação será cancelada.") + CR + E);
        achou = true;
    }
    if (E.contains(QLatin1String("MUST HAVE A VALUE"))) {
        caixa(QStringLiteral("Atenção!!! ") + CR + CR + QStringLiteral("Campo de Preenchimento Obrigatório!!!") + CR + CR
              + QStringLiteral("Favor Informar um Valor"));
        achou = true;
    }
    if (E.contains(QLatin1String("COLUMN UNKNOWN"))) {
        caixa(QStringLiteral("Atenção!!! ") + CR + CR + QStringLiteral("Campo não encontrado na Tabela do Banco de Dados...")
              + CR + QStringLiteral("Efetuar Atualização do TABDEF...") + CR + CR
              + QStringLiteral("Pode ser Necessário Atualizar o Banco do Exercicio Anterior") + CR + CR
              + QStringLiteral("Erro Campo Não Encontrado:") + E);
        achou = true;
    }
    // The call comes before `|| achou`, so bancoBloqueado still runs and shows its box when an
    // earlier check has already matched.
    if (E.contains(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))
        || E.contains(QStringLiteral("FALHA CATASTRÓFICA")))
        achou = bancoBloqueado(erro) || achou;

    // The generic box appears only when no check above showed one, including when a database
    // lookup failed.
    if (!achou)
        caixa(QStringLiteral("Ocorreram Problemas...") + CR + erro);
    // The result is true on every path, whether a specific or a generic box was shown.
    return true;
}
