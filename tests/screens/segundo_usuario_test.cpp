// The maintenance windows with a second user on the same database (a second attachment of the
// test process): a row held by another transaction, the refused rows' boxes shown only after
// the save's transaction has ended, and a court revenue code changed by somebody else since it
// was read.
#include "manutencao_teste.h"
#include "screens/manutencao.h"
#include "screens/uDm_ConfigREC.h"
#include "screens/uDm_ConfigRestos.h"
#include "screens/uDm_Entidade.h"

using namespace testscreens;
using platform::db::Value;

namespace {

// Passes every message on to the recording service, calling a probe first, while the box
// would be on the screen.
class SondaMensagens : public platform::ui::MessageService {
public:
    explicit SondaMensagens(platform::ui::MessageService &proximo) : m_proximo(proximo) {}
    platform::ui::Answer show(const platform::ui::Message &m) override
    {
        if (aoMostrar)
            aoMostrar(m);
        return m_proximo.show(m);
    }
    std::function<void(const platform::ui::Message &)> aoMostrar;

private:
    platform::ui::MessageService &m_proximo;
};

class SegundoUsuarioTest : public ManutencaoTest {
protected:
    void SetUp() override
    {
        ManutencaoTest::SetUp();
        screens::setEsperaBloqueio(1);
        preparaContabil(
            QStringLiteral("INSERT INTO DESPES (PKEMP, PK_DESPES, PKEMPR, NEMPG, ANO_RESTO, DATAE, VADEM, TPEM) VALUES "
                           "(901, 9001, 1, '0000000120', 2023, '2023-05-10', 500.00, 'OR');\n"
                           "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                           "(9101, 9001, 901, 1, '5', '2025-01-20', 100.00);\n"
                           "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                           "(9102, 9001, 901, 2, NULL, '2025-02-01', 50.00);\n"));
        abre();
        outro.params().database = inst.exercicio();
        outro.params().user = QString::fromLatin1(testsupport::kDbUser);
        outro.params().password = QString::fromLatin1(testsupport::kDbPassword);
        outro.open();
    }
    void TearDown() override
    {
        if (outro.inTransaction())
            outro.rollback();
        outro.close();
        screens::setEsperaBloqueio(platform::db::kLockTimeoutSeconds);
        ManutencaoTest::TearDown();
    }

    // The other user changes a row and keeps the transaction open.
    void segura(const QString &sql)
    {
        outro.startTransaction();
        outro.execute(sql);
    }
    // Whether the other user could write the row now, without waiting (nothing is kept).
    bool livre(const QString &sql)
    {
        platform::db::TransactionOptions semEspera;
        semEspera.lockTimeout = 0;
        outro.startTransaction(semEspera);
        try {
            outro.execute(sql);
            outro.rollback();
            return true;
        } catch (const platform::db::EDBEngineError &e) {
            outro.rollback();
            return !platform::db::isLockConflict(e);
        }
    }
    void comitaOutro(const QString &sql) { outro.execute(sql); }

    static void define(platform::db::ClientDataSet &cds, const QString &chave, const Value &valor, const QString &campo,
                       const QString &texto)
    {
        ASSERT_TRUE(cds.locate(chave, {valor}));
        cds.edit();
        cds.fieldByName(campo).setAsString(texto);
        cds.post();
    }

    platform::db::Connection outro;
};

} // namespace

// A row another user's transaction holds: each window gives up after the bounded wait, says the
// row is in use, stores nothing and keeps the changes for the next try, which goes through once
// the other transaction has ended.
TEST_F(SegundoUsuarioTest, ARowInUseIsReportedAfterABoundedWaitAndNothingIsSaved)
{
    const QString emUso = S(u"Erro: Ocorreram Problemas...\nRegistro em uso por outro usuário. Tente novamente.");
    {
        SCOPED_TRACE("entidades");
        TdmEntidade m;
        m.iniciaForm();
        define(m.cdsEntidade, QStringLiteral("EMPRESA"), Value(1), QStringLiteral("CODLO_TCE"), QStringLiteral("030303"));
        segura(QStringLiteral("UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1"));
        EXPECT_FALSE(m.botaoOK());
        EXPECT_EQ(mensagens(), QStringList(emUso));
        EXPECT_EQ(m.cdsEntidade.changeCount(), 1); // kept for the next try
        EXPECT_FALSE(dm->Conexao.inTransaction());
        outro.rollback();
        rec.clear();
        EXPECT_TRUE(m.botaoOK());
        EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 1")),
                  QStringList(QStringLiteral("030303")));
    }
    {
        SCOPED_TRACE("restos");
        rec.clear();
        TdmConfigRestos m;
        m.iniciaForm();
        define(m.CdsConfigRestos, QStringLiteral("PK_VIEWLIQ"), Value(9102), QStringLiteral("NUMSUB_TCE"),
               QStringLiteral("7"));
        segura(QStringLiteral("UPDATE VIEWLIQ SET VADEM = VADEM WHERE PK_VIEWLIQ = 9102"));
        EXPECT_FALSE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), QStringList({emUso, S(u"Erro: Erro ao Gravar o Registro!")}));
        EXPECT_EQ(m.CdsConfigRestos.changeCount(), 1);
        outro.rollback();
        EXPECT_EQ(banco(QStringLiteral("SELECT NUMSUB_TCE FROM VIEWLIQ WHERE PK_VIEWLIQ = 9102")),
                  QStringList(QStringLiteral("<null>")));
        rec.clear();
        EXPECT_TRUE(m.botaoConfirmar());
        EXPECT_EQ(banco(QStringLiteral("SELECT NUMSUB_TCE FROM VIEWLIQ WHERE PK_VIEWLIQ = 9102")),
                  QStringList(QStringLiteral("7")));
    }
    {
        SCOPED_TRACE("receitas");
        rec.clear();
        TdmConfigREC m;
        m.iniciaForm();
        ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("CODRE"), {Value(QStringLiteral("1.7.1.1.51.11"))}));
        m.defineCodigo(QStringLiteral("17115111"));
        segura(QStringLiteral("UPDATE RECTAB SET NOMRE = NOMRE WHERE CODRE = '1.7.1.1.51.11'"));
        EXPECT_FALSE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), QStringList({emUso, S(u"Erro: Erro ao Gravar o Registro!")}));
        EXPECT_EQ(m.CdsConfigRec.changeCount(), 1);
        outro.rollback();
        rec.clear();
        EXPECT_TRUE(m.botaoConfirmar());
        EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.7.1.1.51.11'")),
                  QStringList(QStringLiteral("17115111")));
    }
}

// The box of a refused row comes after the save's transaction has ended: while it is open,
// another user can write the rows that this save had already written.
TEST_F(SegundoUsuarioTest, RefusedRowsAreShownOnlyAfterTheTransactionHasEnded)
{
    SondaMensagens sonda(rec);
    platform::ui::ScopedMessageService guarda(sonda);
    QList<bool> livres;
    sonda.aoMostrar = [&](const platform::ui::Message &) {
        livres << livre(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '444444' WHERE EMPRESA = 1"));
    };
    TdmEntidade m;
    m.iniciaForm();
    comitaOutro(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'CÂMARA RENOMEADA' WHERE EMPRESA = 2"));
    define(m.cdsEntidade, QStringLiteral("EMPRESA"), Value(1), QStringLiteral("CODLO_TCE"), QStringLiteral("111111"));
    define(m.cdsEntidade, QStringLiteral("EMPRESA"), Value(2), QStringLiteral("CODLO_TCE"), QStringLiteral("222222"));
    EXPECT_FALSE(m.botaoOK());
    EXPECT_EQ(mensagens(),
              QStringList(S(u"Erro: Ocorreram Problemas...\nRegistro não encontrado ou alterado por outro usuário.")));
    EXPECT_EQ(livres, QList<bool>({true}));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA IN (1, 2) ORDER BY EMPRESA")),
              QStringList({QStringLiteral("020101"), QStringLiteral("010101")}));
}

// A court code that somebody else saved after the window read it is not overwritten unseen:
// the save stops with a message naming the revenue and the other user's code, and a second
// "Confirmar" stores this window's code. A code this window saved itself is no conflict, also
// on another budget item of the same revenue, whose row still shows the code as read.
TEST_F(SegundoUsuarioTest, ARevenueCodeChangedSinceItWasReadIsNotOverwrittenUnseen)
{
    comitaOutro(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (4, 2, '1.7.1.1.51.11', 'N')"));
    TdmConfigREC m;
    m.iniciaForm();
    comitaOutro(QStringLiteral("UPDATE RECTAB SET COD_TCE = '11145199' WHERE CODRE = '1.1.1.4.51.11'"));
    ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("CODRE"), {Value(QStringLiteral("1.1.1.4.51.11"))}));
    m.defineCodigo(QStringLiteral("11145100"));
    ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(3)}));
    m.defineCodigo(QStringLiteral("17115111"));

    EXPECT_FALSE(m.botaoConfirmar());
    EXPECT_EQ(m.Erros, 1);
    EXPECT_EQ(mensagens(),
              QStringList({S(u"Erro: Ocorreram Problemas...\nO código do TCE da receita 1.1.1.4.51.11 foi alterado por "
                             u"outro usuário para \"11145199\" depois de lido. Confirme novamente para gravar o seu."),
                           S(u"Erro: Erro ao Gravar o Registro!")}));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB WHERE CODRE IN ('1.1.1.4.51.11', '1.7.1.1.51.11') "
                                   "ORDER BY 1")),
              QStringList({QStringLiteral("1.1.1.4.51.11|11145199"), QStringLiteral("1.7.1.1.51.11|<null>")}));
    EXPECT_EQ(m.CdsConfigRec.changeCount(), 2);

    // told, the user confirms again: this window's codes go
    rec.clear();
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB WHERE CODRE IN ('1.1.1.4.51.11', '1.7.1.1.51.11') "
                                   "ORDER BY 1")),
              QStringList({QStringLiteral("1.1.1.4.51.11|11145100"), QStringLiteral("1.7.1.1.51.11|17115111")}));

    // the other budget item of 1.7.1.1.51.11 still shows NULL; its change is no conflict
    ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(4)}));
    EXPECT_TRUE(m.CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).isNull());
    m.defineCodigo(QStringLiteral("17115112"));
    rec.clear();
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(banco(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.7.1.1.51.11'")),
              QStringList(QStringLiteral("17115112")));

    // cleared by somebody else
    comitaOutro(QStringLiteral("UPDATE RECTAB SET COD_TCE = NULL WHERE CODRE = '1.7.1.1.51.11'"));
    m.defineCodigo(QStringLiteral("17115113"));
    rec.clear();
    EXPECT_FALSE(m.botaoConfirmar());
    EXPECT_EQ(mensagens().value(0), S(u"Erro: Ocorreram Problemas...\nO código do TCE da receita 1.7.1.1.51.11 foi "
                                      u"apagado por outro usuário depois de lido. Confirme novamente para gravar o seu."));
}

// Another user's code saved between the read and a save in which a row is set back to the code
// it still shows: the conflict is reported once and nothing is overwritten unseen; confirmed
// again, the code chosen is stored. Across two saves and within one.
TEST_F(SegundoUsuarioTest, AnotherUsersCodeIsReportedOnceAlsoWhenARowIsSetBackToTheCodeItShows)
{
    comitaOutro(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (20, 2, '1.1.1.2.50.01', 'N')"));
    const QString guardado = QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.1.1.2.50.01'");
    auto conflito = [](const char16_t *outroCodigo) {
        return QStringList({S(u"Erro: Ocorreram Problemas...\nO código do TCE da receita 1.1.1.2.50.01 foi alterado por "
                              u"outro usuário para \"")
                                + QString::fromUtf16(outroCodigo)
                                + S(u"\" depois de lido. Confirme novamente para gravar o seu."),
                            S(u"Erro: Erro ao Gravar o Registro!")});
    };
    {
        SCOPED_TRACE("two saves");
        TdmConfigREC m;
        m.iniciaForm();
        ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(1)}));
        m.defineCodigo(QStringLiteral("11125099"));
        EXPECT_TRUE(m.botaoConfirmar());
        comitaOutro(QStringLiteral("UPDATE RECTAB SET COD_TCE = '11125088' WHERE CODRE = '1.1.1.2.50.01'"));
        ASSERT_TRUE(m.CdsConfigRec.locate(QStringLiteral("FICHA"), {Value(20)}));
        m.defineCodigo(m.CdsConfigRec.fieldByName(QStringLiteral("COD_TCE")).asString()); // 11125001, as read

        rec.clear();
        EXPECT_FALSE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), conflito(u"11125088"));
        EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("11125088")));
        EXPECT_EQ(m.CdsConfigRec.changeCount(), 1);
        rec.clear();
        EXPECT_TRUE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
        EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("11125001")));
    }
    {
        SCOPED_TRACE("one save");
        rec.clear();
        TdmConfigREC m;
        m.iniciaForm();
        comitaOutro(QStringLiteral("UPDATE RECTAB SET COD_TCE = '11125066' WHERE CODRE = '1.1.1.2.50.01'"));
        auto &cds = m.CdsConfigRec;
        const auto &s = *cds.store();
        const int fCodre = s.fieldIndex(QStringLiteral("CODRE"));
        std::vector<platform::db::RowId> linhas; // the revenue's rows in grid order
        for (platform::db::RowId r : cds.view())
            if (platform::db::valueAsString(s.value(r, fCodre)) == QStringLiteral("1.1.1.2.50.01"))
                linhas.push_back(r);
        ASSERT_EQ(linhas.size(), 2u);
        const QString lido = platform::db::valueAsString(s.value(linhas[1], s.fieldIndex(QStringLiteral("COD_TCE"))));
        ASSERT_NE(lido, QStringLiteral("11125066"));
        ASSERT_TRUE(cds.gotoRow(linhas[0]));
        m.defineCodigo(QStringLiteral("222"));
        ASSERT_TRUE(cds.gotoRow(linhas[1]));
        m.defineCodigo(lido);

        EXPECT_FALSE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), conflito(u"11125066"));
        EXPECT_EQ(banco(guardado), QStringList(QStringLiteral("11125066")));
        EXPECT_EQ(cds.changeCount(), 2);
        rec.clear();
        EXPECT_TRUE(m.botaoConfirmar());
        EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
        EXPECT_EQ(banco(guardado), QStringList(lido));
    }
}
