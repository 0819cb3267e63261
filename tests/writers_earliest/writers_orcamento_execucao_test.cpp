// The budget, revenue and budget-execution writers of the fixed-width edition on the demo's
// 1999 database (entity 19, January 1999): every file byte for byte against its hand-checked
// file, a few fields of each record at the positions the court's layout gives them, what this
// edition writes differently from its 2024 twins, the findings that never skip a row and the
// court-code check of the revenue writers.
#include "writers_earliest/writers_execucao.h"
#include "writers_earliest/writers_orcamento.h"

#include "support/fake_tela.h"
#include "generator/log_erros.h"
#include "motor_fixo_teste.h"
#include "app/BaseDados.h"
#include "platform/db/dataset.h"
#include "support/qt_print.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace generator::escritores;
namespace we = writers_earliest;

namespace {

const QString kOrcamento = u"ORÇAMENTO"_s;
const QString kExecucao = u"EXECUÇÃO ORÇAMENTÁRIA"_s;

struct Arquivo {
    Escritor (*escritor)();
    const QString *grupo;
    int comprimento; // every line of the file; 0 when the file is empty
};

class EscritoresFixosTest : public testfixo::MotorFixoTest {
protected:
    void SetUp() override
    {
        MotorFixoTest::SetUp();
        eng->cdsPPA.open();
    }
    // The writer for entity 19 in January 1999, its type ticked; its file's lines (CR LF cut).
    QList<QByteArray> roda(Escritor (*escritor)(), const QString &grupo, int mes = 1)
    {
        const Escritor e = escritor();
        tela.tipos({e.tipo});
        executa(e, 19, mes, grupo);
        QList<QByteArray> linhas = arquivo(e.tipo).split('\n');
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        for (QByteArray &l : linhas)
            if (l.endsWith('\r'))
                l.chop(1);
        return linhas;
    }
    std::vector<testfixo::Achado> achadosDe(const QString &arquivo)
    {
        std::vector<testfixo::Achado> r;
        for (const testfixo::Achado &a : achados())
            if (std::get<0>(a) == arquivo)
                r.push_back(a);
        return r;
    }
};

// The characters of a line from position `pos` (1-based, as the court's layout counts).
QByteArray em(const QByteArray &linha, int pos, int largura) { return linha.mid(pos - 1, largura); }

} // namespace

const char *const kBrancos150 = "                                                                                "
                                "                                                                      ";

// Each file of the two families for entity 19, January 1999, byte for byte; every line of a
// file has its layout's length (the Part's record length), and no row of the council (entity 3)
// gets in.
TEST_F(EscritoresFixosTest, EveryFileIsTheHandCheckedOne)
{
    const std::vector<Arquivo> arquivos{
        {we::ACAOGOVERNO, &kOrcamento, 548},
        {we::PROGRAMATRABALHO, &kOrcamento, 421},
        {we::INDICADORPROGRAMA, &kOrcamento, 0},
        {we::METAACAOGOVERNOPNE, &kOrcamento, 0}, // no action of function 12
        {we::DOTACAO, &kOrcamento, 96},
        {we::MOVDOTMENSAL, &kOrcamento, 158},
        {we::PREVISAORECEITA, &kOrcamento, 41},
        {we::EMPENHO, &kExecucao, 1256},
        {we::ESTORNOEMPENHO, &kExecucao, 176},
        {we::REFORCOEMPENHO, &kExecucao, 67},
        {we::LIQUIDACAO, &kExecucao, 63},
        {we::ANULACAOLIQUIDACAO, &kExecucao, 54},
        {we::NOTAFISCAL, &kExecucao, 433},
        {we::CANCELAMENTONOTAFISCAL, &kExecucao, 194},
        {we::LIQUIDACAONOTAFISCAL, &kExecucao, 85},
        {we::PAGAMENTOMENSAL, &kExecucao, 155},
        {we::ANULACAOPAGAMENTOMENSAL, &kExecucao, 61},
        {we::RETENCAOEMPENHO, &kExecucao, 97},
        {we::LIQUIDACAOUNIDADE, &kExecucao, 51},
        {we::RECEITALANCADA, &kExecucao, 48},
        {we::RESTOSAPAGAR, &kExecucao, 78},
        {we::RESTOSAPAGARMOVIMENTACAO, &kExecucao, 40},
    };
    for (const Arquivo &a : arquivos) {
        const QString tipo = a.escritor().tipo;
        SCOPED_TRACE(tipo.toStdString());
        const QList<QByteArray> linhas = roda(a.escritor, *a.grupo);
        const QByteArray feito = arquivo(tipo);
        EXPECT_EQ(feito, esperado(tipo.toLower() + u"_01.rem"_s));
        EXPECT_EQ(linhas.isEmpty(), a.comprimento == 0);
        for (const QByteArray &l : linhas) {
            EXPECT_EQ(l.size(), a.comprimento) << l.toStdString();
            EXPECT_FALSE(l.contains("010101") && !l.contains("070101")) << "linha da câmara: " << l.toStdString();
        }
    }
}

// A few fields of each layout at the start position and width the court's layout gives them,
// read from the files of the fixture (values worked out from the seed rows by hand).
TEST_F(EscritoresFixosTest, KeyFieldsStandAtTheLayoutsPositions)
{
    struct Campo {
        Escritor (*escritor)();
        const QString *grupo;
        int linha; // 0-based
        int pos;
        const char *valor;
    };
    const std::vector<Campo> campos{
        // ACAOGOVERNO: action at 7, kind at 354, the plan's years at 355 and 359, programme at
        // 363, empty product and unit, zero amounts at 517 and 533
        {we::ACAOGOVERNO, &kOrcamento, 0, 1, "070101"},
        {we::ACAOGOVERNO, &kOrcamento, 0, 7, "0001195Construção"},
        {we::ACAOGOVERNO, &kOrcamento, 0, 354, "119982001"},
        {we::ACAOGOVERNO, &kOrcamento, 0, 363, "0194"},
        {we::ACAOGOVERNO, &kOrcamento, 0, 367, kBrancos150},
        {we::ACAOGOVERNO, &kOrcamento, 0, 517, "0000000000000.000000000000000.00"},
        // PROGRAMATRABALHO: name at 11, objective at 111, years at 366, amount at 374
        {we::PROGRAMATRABALHO, &kOrcamento, 0, 7, "0194Aten"},
        {we::PROGRAMATRABALHO, &kOrcamento, 0, 111, "Ampliar o acesso"},
        {we::PROGRAMATRABALHO, &kOrcamento, 0, 366, "199820010000000051234.56"},
        // DOTACAO: source code of the allocation at 13, use code 000 at 30, amount at 36,
        // account at 59, the exercise at 93
        {we::DOTACAO, &kOrcamento, 0, 1, "3390300701010000000110"},
        {we::DOTACAO, &kOrcamento, 0, 30, "0003010000000050000.0010"},
        {we::DOTACAO, &kOrcamento, 0, 59, "522110100"},
        {we::DOTACAO, &kOrcamento, 0, 93, "1999"},
        // MOVDOTMENSAL: decree at 30, the signed value at 47, event at 63, use code at 69, date
        // at 76, entity at 95, empty document at 101, account at 108, kind and size at 142
        {we::MOVDOTMENSAL, &kOrcamento, 0, 30, "121999          1"},
        {we::MOVDOTMENSAL, &kOrcamento, 0, 47, "0000000001000.002000320      19990120"},
        {we::MOVDOTMENSAL, &kOrcamento, 1, 47, "-000000000250.00"},
        {we::MOVDOTMENSAL, &kOrcamento, 1, 95, "000019  00000522120100"},
        {we::MOVDOTMENSAL, &kOrcamento, 1, 142, "20000000000250.00"},
        // PREVISAORECEITA: code at 7, amount at 22, exercise at 38
        {we::PREVISAORECEITA, &kOrcamento, 0, 1, "07010111120200       0000000018000.001999"},
        // EMPENHO: number at 14, source at 30, amount at 61, history at 77 (its line break a
        // blank), kind at 717, date at 718, empty process at 726, source kind at 760, creditor
        // at 768, programme at 934, empty purpose at 1096, works flag at 1256
        {we::EMPENHO, &kExecucao, 0, 1, "3011999070101"},
        {we::EMPENHO, &kExecucao, 0, 14, "00012     3390300000000110"},
        {we::EMPENHO, &kExecucao, 0, 61, "0000000003500.00Aquisicao de medicamentos  para o posto de saude"},
        {we::EMPENHO, &kExecucao, 0, 717, "119990111"},
        {we::EMPENHO, &kExecucao, 0, 760, "000000001DROGARIA SAO JOAO LTDA"},
        {we::EMPENHO, &kExecucao, 0, 819, "12345678000195"},
        {we::EMPENHO, &kExecucao, 0, 934, "01940910Material Farmacol"},
        {we::EMPENHO, &kExecucao, 0, 1092, "N312"},
        {we::EMPENHO, &kExecucao, 0, 1252, "    N"},
        // LIQUIDACAO: filler, year, unit, commitment, date, amount, kind, blanks, number
        {we::LIQUIDACAO, &kExecucao, 0, 1, "000001999070101"},
        {we::LIQUIDACAO, &kExecucao, 0, 26, "199901150000000002000.001        00001"},
        // PAGAMENTOMENSAL: amount at 26, bank data at 50, receiving group at 110, dates at 130,
        // order at 146, settlement at 151
        {we::PAGAMENTOMENSAL, &kExecucao, 0, 1, "00000199907010100012     "},
        {we::PAGAMENTOMENSAL, &kExecucao, 0, 26, "0000000002000.0019990120000101234519401     "},
        {we::PAGAMENTOMENSAL, &kExecucao, 0, 110, "0000000000          19990120199901200003100001"},
        // ANULACAOPAGAMENTOMENSAL: settlement, orders, amount, date, "NS"
        {we::ANULACAOPAGAMENTOMENSAL, &kExecucao, 0, 21, "000020003200033"},
        {we::ANULACAOPAGAMENTOMENSAL, &kExecucao, 0, 36, "0000000000400.0019990127NS"},
        // RETENCAOEMPENHO: exercise at 26, account at 30, amount at 64, date at 80, order at 88
        // before settlement at 93
        {we::RETENCAOEMPENHO, &kExecucao, 0, 26, "1999218810101"},
        {we::RETENCAOEMPENHO, &kExecucao, 0, 64, "0000000000060.00199901200003100001"},
        {we::RETENCAOEMPENHO, &kExecucao, 2, 64, "-000000000012.00199901270003200002"},
        // RECEITALANCADA: kind at 7, code at 12, amount at 27, YYYYMM at 43
        {we::RECEITALANCADA, &kExecucao, 0, 7, "00001000000011120200"},
        {we::RECEITALANCADA, &kExecucao, 0, 27, "0000000001520.35199901"},
        // ESTORNOEMPENHO, RESTOSAPAGAR, RESTOSAPAGARMOVIMENTACAO: their fillers
        {we::ESTORNOEMPENHO, &kExecucao, 0, 1, "000001999070101"},
        {we::RESTOSAPAGAR, &kExecucao, 0, 1, "          1998070101"},
        {we::RESTOSAPAGARMOVIMENTACAO, &kExecucao, 0, 1, "          1998070101"},
        {we::RESTOSAPAGARMOVIMENTACAO, &kExecucao, 0, 31, "1119990128"},
    };
    for (const Campo &c : campos) {
        const Escritor e = c.escritor();
        SCOPED_TRACE(e.tipo.toStdString() + " pos " + std::to_string(c.pos));
        const QList<QByteArray> linhas = roda(c.escritor, *c.grupo);
        ASSERT_GT(linhas.size(), c.linha);
        const QByteArray esperadoCp = QString::fromUtf8(c.valor).toLatin1();
        EXPECT_EQ(em(linhas[c.linha], c.pos, int(esperadoCp.size())), esperadoCp);
    }
}

// Where this edition's selection differs from its 2024 twin's, one row each: what the
// fixed-width file holds at the layout's position (the 2024 twin writes the other value).
TEST_F(EscritoresFixosTest, WhatDiffersFromThe2024Twins)
{
    struct Diferenca {
        const char *caso;
        Escritor (*escritor)();
        const QString *grupo;
        int linha;
        int pos;
        const char *valor;
    };
    const std::vector<Diferenca> diferencas{
        {"a settlement with NUMSUB_TCE 77 still writes NUMSUB 1 (2024: 77)", we::LIQUIDACAO, &kExecucao, 0, 59, "00001"},
        {"the second settlement, NUMSUB_TCE 88, writes 2", we::LIQUIDACAO, &kExecucao, 1, 59, "00002"},
        {"the settlement unit file writes NUMSUB (2024: 77)", we::LIQUIDACAOUNIDADE, &kExecucao, 0, 47, "00001"},
        {"the invoice's settlement is NUMSUB (2024: 77)", we::LIQUIDACAONOTAFISCAL, &kExecucao, 0, 57, "00001"},
        {"the payment's settlement is the parcel's NUMLIQ (2024: 77)", we::PAGAMENTOMENSAL, &kExecucao, 0, 151, "00001"},
        {"the payment annulment's settlement is the parcel's NUMLIQ (2024: 88)", we::ANULACAOPAGAMENTOMENSAL, &kExecucao, 0,
         21, "00002"},
        {"the withholding's settlement is the parcel's NUMLIQ (2024: 77)", we::RETENCAOEMPENHO, &kExecucao, 0, 93, "00001"},
        {"RETENCAOEMPENHO writes the order (31) before the settlement (1)", we::RETENCAOEMPENHO, &kExecucao, 0, 88,
         "0003100001"},
        {"DOTACAO takes FONCODIGO from the allocation (2024: '00')", we::DOTACAO, &kOrcamento, 0, 13, "0000000110"},
        {"MOVDOTMENSAL takes FONCODIGO from the allocation", we::MOVDOTMENSAL, &kOrcamento, 0, 13, "0000000110"},
        {"MOVDOTMENSAL joins the decree by number: a change whose key names the February decree but whose number "
         "is January's is in January (2024: not)",
         we::MOVDOTMENSAL, &kOrcamento, 2, 30, "121999          10000000000034.56"},
        {"the forecast's deduction code is '9' and 8 characters (2024: 9 characters)", we::PREVISAORECEITA, &kOrcamento, 2,
         7, "917210102      "},
        {"the collected deduction's code is '9' and 8 characters", we::RECEITALANCADA, &kExecucao, 3, 12, "000000917210102"},
        {"EMPENHO writes FONCODIGO and the source kind 0", we::EMPENHO, &kExecucao, 0, 30, "0000000110"},
        {"EMPENHO's process number is empty and 18 wide (2024: 21)", we::EMPENHO, &kExecucao, 0, 726, "                  "},
    };
    for (const Diferenca &d : diferencas) {
        SCOPED_TRACE(d.caso);
        const QList<QByteArray> linhas = roda(d.escritor, *d.grupo);
        ASSERT_GT(linhas.size(), d.linha);
        const QByteArray v(d.valor);
        EXPECT_EQ(em(linhas[d.linha], d.pos, int(v.size())), v);
    }
}

// The findings of the allocation and commitment files, in the row where they were met; the
// row is written all the same (EMPENHO with an allocation without sources: two findings and
// its line).
TEST_F(EscritoresFixosTest, AFindingNeverSkipsARow)
{
    const QString duveduv = u"MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA"_s;
    const QString numero = u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
    const QString fonte = u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
    {
        const QList<QByteArray> linhas = roda(we::EMPENHO, kExecucao);
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(em(linhas[1], 14, 10), QByteArray("00013     "));
        EXPECT_EQ(em(linhas[1], 30, 10), QByteArray("0000000000"));
        EXPECT_EQ(achadosDe(u"EMPENHO.REM"_s),
                  (std::vector<testfixo::Achado>{
                      {u"EMPENHO.REM"_s, 2, numero, u"MÓDULO RARAZ - EMPENHO - (EMPENHO N° 00013)"_s},
                      {u"EMPENHO.REM"_s, 2, fonte, u"MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA"_s}}));
    }
    {
        const QList<QByteArray> linhas = roda(we::DOTACAO, kOrcamento);
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(em(linhas[1], 1, 6), QByteArray("449051"));
        EXPECT_EQ(achadosDe(u"DOTACAO.REM"_s), (std::vector<testfixo::Achado>{{u"DOTACAO.REM"_s, 2, numero, duveduv},
                                                                              {u"DOTACAO.REM"_s, 2, fonte, duveduv}}));
    }
    {
        const QList<QByteArray> linhas = roda(we::MOVDOTMENSAL, kOrcamento);
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(achadosDe(u"MOVDOTMENSAL.REM"_s),
                  (std::vector<testfixo::Achado>{{u"MOVDOTMENSAL.REM"_s, 3, numero, u"MÓDULO RARAZ"_s},
                                                 {u"MOVDOTMENSAL.REM"_s, 3, fonte, duveduv}}));
    }
    // a reinforcement of an allocation with both sources, and the other execution files: none
    roda(we::REFORCOEMPENHO, kExecucao);
    EXPECT_TRUE(achadosDe(u"REFORCOEMPENHO.REM"_s).empty());
}

// Unlike their 2024 twins, the allocation changes and the payments never replace the window's
// SQL memo by their query alone (the engine only adds to it); the payments run no item query
// (CdsAUXILIAR is never opened).
TEST_F(EscritoresFixosTest, NoQueryTextInTheMemoAndNoItemQuery)
{
    tela.memo = QStringList{u"antes"_s};
    DM->CdsAUXILIAR.close();
    EXPECT_EQ(roda(we::MOVDOTMENSAL, kOrcamento).size(), 3);
    EXPECT_EQ(roda(we::PAGAMENTOMENSAL, kExecucao).size(), 2);
    ASSERT_FALSE(tela.memo.isEmpty());
    EXPECT_EQ(tela.memo.first(), u"antes"_s);
    EXPECT_FALSE(DM->CdsAUXILIAR.active());
}

// A plan writer for any month but January, and INDICADORPROGRAMA in any month, leave an
// empty file.
TEST_F(EscritoresFixosTest, PlanFilesOutsideJanuaryAreEmpty)
{
    for (Escritor (*e)() :
         {we::ACAOGOVERNO, we::PROGRAMATRABALHO, we::INDICADORPROGRAMA, we::DOTACAO, we::PREVISAORECEITA}) {
        SCOPED_TRACE(e().tipo.toStdString());
        EXPECT_TRUE(roda(e, kOrcamento, 2).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(saida.file(e().tipo.toLower() + u".rem"_s)));
    }
}

// A revenue in use without court code: one finding per code (the council's too: the revenue
// table is everyone's), and the revenue file is left empty; the run does not end as a success
// and does not lock the journal.
TEST_F(EscritoresFixosTest, RevenueWithoutCourtCodeLeavesTheFileEmptyAndTheJournalOpen)
{
    alteraBase(u"UPDATE RECTAB SET COD_TCE = '  ' WHERE CODRE IN ('1.1.1.2.02.00', '1.3.2.5.01.00');"_s);
    eng->cdsPPA.open();
    const QString remedio = u"MÓDULO RIVAR AM - CONFIGURAÇÕES - RELACIONAR RECEITAS"_s;
    const auto problema = [](const char *codre) {
        return u"CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA VOVERER N° "_s + QString::fromLatin1(codre) + u')';
    };
    for (const Arquivo &a : {Arquivo{we::PREVISAORECEITA, &kOrcamento, 0}, Arquivo{we::RECEITALANCADA, &kExecucao, 0}}) {
        const QString tipo = a.escritor().tipo;
        SCOPED_TRACE(tipo.toStdString());
        EXPECT_TRUE(roda(a.escritor, *a.grupo).isEmpty());
        EXPECT_EQ(arquivo(tipo), QByteArray());
        const QString nome = tipo + u".REM"_s;
        EXPECT_EQ(achadosDe(nome), (std::vector<testfixo::Achado>{{nome, 1, problema("1.1.1.2.02.00"), remedio},
                                                                  {nome, 2, problema("1.3.2.5.01.00"), remedio}}));
    }

    // the whole run of the two types: findings, no success, the journal not locked
    testsupport::TempDir pasta;
    TdmGerar motor;
    testgen::FakeTela t;
    t.adicionaItem(generator::Combo::Mes, u"01 - Janeiro"_s, std::nullopt);
    motor.tela = &t;
    motor.defineExercicio(1999);
    motor.iniciaForm();
    const testgen::ComboFake &ent = t.combos[generator::Combo::Ent];
    const auto it = std::find(ent.dados.begin(), ent.dados.end(), std::optional<qint64>(19));
    ASSERT_NE(it, ent.dados.end());
    t.mudaIndice(generator::Combo::Ent, int(it - ent.dados.begin()));
    t.mudaIndice(generator::Combo::Mes, 0);
    t.pastaAtual = pasta.path() + u'/';
    t.tipos({u"PREVISAORECEITA"_s, u"RECEITALANCADA"_s});
    EXPECT_TRUE(motor.botaoGerar());
    EXPECT_EQ(motor.ErrosGeral, 4);
    const QStringList msgs = t.textosMensagens();
    EXPECT_TRUE(msgs.contains(u"Existem Arquivos Gerados com Erro!"_s)) << msgs.join(u'|').toStdString();
    platform::db::Query q(u"q"_s, &DM->Conexao);
    q.setSQL(u"SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 19"_s);
    q.open();
    EXPECT_TRUE(q.fieldByName(u"TRAVADIARIO"_s).isNull());
    q.close();
    EXPECT_EQ(QFileInfo(pasta.file(u"receitalancada.rem"_s)).size(), 0);
    EXPECT_EQ(QFileInfo(pasta.file(u"previsaoreceita.rem"_s)).size(), 0);
}

// A finding that quotes a database value holding a control character is kept: the character
// stands as "?" in the log, which is saved and read back with it; the record keeps the value.
TEST_F(EscritoresFixosTest, AFindingQuotingAControlCharacterIsSavedWithAStandIn)
{
    Escritor e;
    e.tipo = u"LIQUIDACAO"_s;
    e.consulta = [](const generator::Periodo &) {
        return Consulta{u"SELECT 19 AS EMPRESA, 'LQ' || ASCII_CHAR(1) || '9' || ASCII_CHAR(7) AS NUMERO FROM RDB$DATABASE"_s,
                        {}};
    };
    e.verificacoes = {verifica([](const TdmGerarBase &) { return true; }, textoCom("LIQUIDAÇÃO ", "NUMERO", " SEM NOTA"),
                               textoCom("INFORME A NOTA DA ", "NUMERO"))};
    e.campos = {campo("numero", "C", 6, col("NUMERO"))};
    tela.tipos({e.tipo});
    executa(e, 19, 1, kExecucao);
    const std::vector<testfixo::Achado> esperados = {
        {u"LIQUIDACAO.REM"_s, 1, u"LIQUIDAÇÃO LQ?9? SEM NOTA"_s, u"INFORME A NOTA DA LQ?9?"_s},
    };
    EXPECT_EQ(achados(), esperados);
    ASSERT_NO_THROW(eng->salvaLog());
    // what the main window's "Log de Erros" reads back
    generator::carregaLog(eng->CdsLog, eng->arquivoLog());
    EXPECT_EQ(achados(), esperados);
    EXPECT_EQ(arquivo(u"LIQUIDACAO"_s), QByteArray("LQ\x01"
                                                   "9\x07 \r\n"));
}
