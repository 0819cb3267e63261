// The generation engine on a fixture installation, driven through a fake window: files,
// rows of the file list, findings, cancel and close at every event point, failures.
#include "generator/uDm_GerarBase.h"

#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "app/instalacao_teste.h"
#include "fake_tela.h"
#include "generator/json_array_writer.h"
#include "generator/writers_base.h"
#include "platform/text/brformat.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace testgen;
namespace json = generator::json;

namespace {

QString S(const char16_t *s) { return QString::fromUtf16(s); }

const QString kEmpresas = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA");
const QString kPrefeitura = QStringLiteral("PREFEITURA MUNICIPAL DE SAO JOAO DO IGARAPE");
const QString kCamara = QStringLiteral("CAMARA MUNICIPAL DE SAO JOAO DO IGARAPE");

using PorLinha = std::function<void(TdmGerarBase &, json::Object &)>;

// A writer in the shape of the real ones: one query, each row formatted, one line.
void escreve(TdmGerarBase &g, const QString &tipo, const QString &sql = kEmpresas, const PorLinha &porLinha = {},
             bool filtra = true)
{
    g.ArqJSON = tipo + QStringLiteral(".JSON");
    if (!g.Cria_Arquivo())
        return;
    g.SQL(sql, filtra);
    json::Array a;
    while (!g.CDS.eof()) {
        json::Object o;
        o.AddPair(QStringLiteral("empresa"), g.Ret(u"N", g.CDS.fieldByName(QStringLiteral("EMPRESA")).value(), 3));
        o.AddPair(QStringLiteral("nome"), g.Ret(u"C", g.CDS.fieldByName(QStringLiteral("NOME")).value(), 80));
        if (porLinha)
            porLinha(g, o);
        a.AddElement(o);
        g.Incrementa();
    }
    g.GravaLinha(a.ToString());
    g.Fechar_Arquivo();
}

generator::EscritorPlano escritor(const QString &tipo, const PorLinha &porLinha = {}, const QString &sql = kEmpresas)
{
    return {tipo, [=](TdmGerarBase &g) { escreve(g, tipo, sql, porLinha); }, {}};
}

void achado(TdmGerarBase &g, json::Object &)
{
    g.Log(QStringLiteral("ENTIDADE ") + g.CDS.fieldByName(QStringLiteral("EMPRESA")).asString()
              + QStringLiteral(" SEM CÓDIGO"),
          QStringLiteral("MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"), g.CDS.recNo());
}

class GeradorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
        edicao = std::make_shared<generator::TEdicaoJson>(generator::PlanoGeracao{}, &pcaspGlobal);
        eng = std::make_unique<TdmGerarBase>(edicao);
        novaTela();
        eng->aoErro = [this](std::exception_ptr p) {
            try {
                std::rethrow_exception(p);
            } catch (const std::exception &e) {
                erros << QString::fromUtf8(e.what());
            }
        };
        eng->Mexer = QStringLiteral("2025");
        eng->EMPRESA = QStringLiteral("1");
        eng->reiniciaLog();
    }
    void TearDown() override
    {
        eng.reset();
        dm.reset();
        setEncerraPrograma(nullptr);
    }

    // Changes the database with the program closed, then opens everything again.
    void alteraBase(const QString &sql)
    {
        eng.reset();
        dm.reset();
        inst.isql(sql);
        SetUp();
    }

    void novaTela()
    {
        tela = std::make_unique<FakeTela>();
        tela->pastaAtual = saida.path() + u'/';
        tela->tipos({QStringLiteral("DOTACAO"), QStringLiteral("MOVDOTMENSAL"), QStringLiteral("PREVISAORECEITA"),
                     QStringLiteral("MOVCONINICIAL")});
        eng->tela = tela.get();
    }

    // The frame of a run as the editions' runs have it around the writers.
    bool roda(const generator::PlanoGeracao &plano)
    {
        return eng->executaGeracao([&] {
            eng->ErrosGeral = 0;
            eng->QtdErros = 0;
            eng->ErrosTabelas.fill(QString());
            eng->PararProgresso = false;
            tela->ativaSelecao(false);
            tela->ativaBarraLateral(false);
            tela->limpaArquivos();
            tela->totalGeral(0);
            eng->executaPlano(plano);
            if (!eng->PararProgresso) {
                tela->ativaSelecao(true);
                tela->ativaBarraLateral(true);
            }
        });
    }

    generator::PlanoGeracao planoTres(const PorLinha &porLinha = {})
    {
        return {
            {S(u"ORÇAMENTO"),
             Caixa::Orcam,
             {escritor(QStringLiteral("DOTACAO"), porLinha), escritor(QStringLiteral("REFORCOEMPENHO")),
              escritor(QStringLiteral("MOVDOTMENSAL"), porLinha)}},
            {S(u"CONTÁBEIS"), Caixa::Contab, {escritor(QStringLiteral("MOVCONINICIAL"), porLinha)}},
        };
    }

    QByteArray conteudo(const QString &nome) const
    {
        QFile f(saida.file(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    QStringList arquivosNaPasta() const { return QDir(saida.path()).entryList(QDir::Files, QDir::Name); }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guard{rec};
    testapp::Instalacao inst;
    testsupport::TempDir saida;
    std::unique_ptr<TDM> dm;
    pcasp::IPCASPPtr pcaspGlobal;
    std::shared_ptr<generator::TEdicaoJson> edicao;
    std::unique_ptr<TdmGerarBase> eng;
    std::unique_ptr<FakeTela> tela;
    QStringList erros;
};

const QString hoje() { return platform::br::dateToStr(QDate::currentDate()); }

} // namespace

TEST_F(GeradorTest, CreationBuildsTheEditionsChartOfAccountsObject)
{
    ASSERT_NE(pcaspGlobal, nullptr);
    EXPECT_TRUE(dm->CdsCliente.active());
    // a second engine of the edition replaces the object and lets the old one go
    std::weak_ptr<pcasp::IPCASP> anterior = pcaspGlobal;
    TdmGerarBase outro(edicao);
    EXPECT_NE(pcaspGlobal, nullptr);
    EXPECT_TRUE(anterior.expired());
    EXPECT_TRUE(rec.shown().empty());
}

TEST_F(GeradorTest, NormalFileIsOneLineAndCompletesItsRow)
{
    ASSERT_TRUE(roda({{S(u"ORÇAMENTO"), Caixa::Orcam, {escritor(QStringLiteral("DOTACAO"))}}}));
    EXPECT_EQ(conteudo(QStringLiteral("dotacao.json")),
              QByteArray("[{\"empresa\":\"001\",\"nome\":\"") + kPrefeitura.toLatin1() + "\"}]\r\n");
    ASSERT_EQ(tela->arquivos.size(), 1u);
    const LinhaArquivo &l = tela->arquivos[0];
    EXPECT_EQ(l.arquivo, QStringLiteral("dotacao.json"));
    EXPECT_EQ(l.imagem, ImagemArquivo::Gerado);
    EXPECT_EQ(l.subItens, QStringList({S(u"Concluído!"), S(u"ORÇAMENTO"), QStringLiteral("1"), hoje(),
                                       QStringLiteral("0 Kb"), QString()}));
    EXPECT_TRUE(l.temBarra);
    EXPECT_FALSE(l.barraVisivel);
    EXPECT_EQ(l.partes, 2);    // one row + 1
    EXPECT_EQ(l.completas, 2); // the row step and the closing step
    EXPECT_EQ(tela->posicaoP1, 1);
    EXPECT_EQ(tela->memo, QStringList({QStringLiteral("--********** DOTACAO.JSON **********"), QStringLiteral(" "),
                                       kEmpresas, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}));
    EXPECT_EQ(eng->Arq, QStringLiteral("dotacao.json"));
    EXPECT_TRUE(eng->TemRegistro);
    EXPECT_EQ(eng->QtdLinha, 0);
    EXPECT_FALSE(eng->ExisteErro);
    EXPECT_FALSE(eng->arquivoAberto());
    EXPECT_FALSE(eng->CDS.filtered());
    EXPECT_TRUE(eng->CDS.filter().isEmpty());
    EXPECT_TRUE(tela->selecaoAtiva);
    EXPECT_TRUE(tela->mensagens.empty());
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(GeradorTest, RowsAreFilteredByEntityInMemory)
{
    struct Caso {
        const char *empresa;
        QByteArray bytes;
        ImagemArquivo imagem;
    };
    const Caso casos[] = {
        {"2", "[{\"empresa\":\"002\",\"nome\":\"" + kCamara.toLatin1() + "\"}]\r\n", ImagemArquivo::Gerado},
        {"002", "[{\"empresa\":\"002\",\"nome\":\"" + kCamara.toLatin1() + "\"}]\r\n", ImagemArquivo::Gerado},
        {"7", "[]\r\n", ImagemArquivo::SemRegistros},
        {"",
         "[{\"empresa\":\"001\",\"nome\":\"" + kPrefeitura.toLatin1() + "\"},{\"empresa\":\"002\",\"nome\":\""
             + kCamara.toLatin1() + "\"}]\r\n",
         ImagemArquivo::Gerado},
    };
    for (const auto &c : casos) {
        novaTela();
        eng->EMPRESA = QString::fromLatin1(c.empresa);
        ASSERT_TRUE(roda({{S(u"ORÇAMENTO"), Caixa::Orcam, {escritor(QStringLiteral("DOTACAO"))}}})) << c.empresa;
        EXPECT_EQ(conteudo(QStringLiteral("dotacao.json")), c.bytes) << c.empresa;
        ASSERT_EQ(tela->arquivos.size(), 1u);
        EXPECT_EQ(tela->arquivos[0].imagem, c.imagem) << c.empresa;
        // a file without rows: "[]" and CR LF, one line, 0 Kb
        EXPECT_EQ(tela->arquivos[0].subItens.at(2), QStringLiteral("1")) << c.empresa;
        EXPECT_EQ(tela->arquivos[0].subItens.at(4), QStringLiteral("0 Kb")) << c.empresa;
    }
}

TEST_F(GeradorTest, FindingsAreCountedListedAndLogged)
{
    eng->EMPRESA.clear(); // both entities: two findings per file
    QStringList rotulos;
    tela->aoProcessarEventos = [&](int) { rotulos << tela->rotulos[Rotulo::ContaErros]; };
    ASSERT_TRUE(roda(planoTres(achado)));

    EXPECT_EQ(eng->ErrosGeral, 6);
    EXPECT_EQ(tela->rotulos[Rotulo::ContaErros], QStringLiteral("6 Erros Encontrados."));
    EXPECT_TRUE(rotulos.contains(QStringLiteral("1 Erro Encontrado.")));
    EXPECT_TRUE(rotulos.contains(QStringLiteral("2 Erros Encontrados.")));
    EXPECT_EQ(eng->ErrosTabelas[0], QStringLiteral("DOTACAO.JSON"));
    EXPECT_EQ(eng->ErrosTabelas[1], QStringLiteral("MOVDOTMENSAL.JSON"));
    EXPECT_EQ(eng->ErrosTabelas[2], QStringLiteral("MOVCONINICIAL.JSON"));
    EXPECT_TRUE(eng->ErrosTabelas[3].isEmpty());
    EXPECT_EQ(tela->combos[Combo::XML].itens,
              QStringList({QStringLiteral("DOTACAO.JSON"), QStringLiteral("MOVDOTMENSAL.JSON"),
                           QStringLiteral("MOVCONINICIAL.JSON")}));
    EXPECT_TRUE(eng->ExisteErro);
    EXPECT_EQ(eng->Erro, 3);

    ASSERT_EQ(tela->arquivos.size(), 3u); // REFORCOEMPENHO is in no checklist item
    for (const LinhaArquivo &l : tela->arquivos) {
        EXPECT_EQ(l.imagem, ImagemArquivo::ComErros) << l.arquivo.toStdString();
        EXPECT_EQ(l.subItens.value(5), QStringLiteral("2 REGISTROS COM ERROS!"));
    }
    EXPECT_EQ(tela->arquivos[2].subItens.at(1), S(u"CONTÁBEIS"));
    // the rows are written with what they have
    EXPECT_TRUE(conteudo(QStringLiteral("movconinicial.json")).startsWith("[{\"empresa\":\"001\""));

    platform::db::ClientDataSet &log = eng->CdsLog;
    ASSERT_EQ(log.recordCount(), 6);
    log.first();
    const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
    EXPECT_EQ(campo("STATUS"), QStringLiteral("ERRO"));
    EXPECT_EQ(campo("TIPOARQUIVO"), S(u"ORÇAMENTO"));
    EXPECT_EQ(campo("ARQUIVO"), QStringLiteral("DOTACAO.JSON"));
    EXPECT_EQ(campo("DESCRICAO"), S(u"ENTIDADE 1 SEM CÓDIGO"));
    EXPECT_EQ(campo("RESOLVER"), S(u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"));
    EXPECT_EQ(log.fieldByName(QStringLiteral("REGISTRO")).asInteger(), 1);
    EXPECT_EQ(log.fieldByName(QStringLiteral("DATA")).asDate(), QDate::currentDate());
    log.next();
    EXPECT_EQ(log.fieldByName(QStringLiteral("REGISTRO")).asInteger(), 2);
    log.last();
    EXPECT_EQ(campo("TIPOARQUIVO"), S(u"CONTÁBEIS"));
    EXPECT_FALSE(log.filtered());

    // saved and read back as the main window's preview does
    eng->salvaLog();
    TdmGerarBase leitor(edicao);
    generator::carregaLog(leitor.CdsLog, eng->arquivoLog());
    EXPECT_EQ(leitor.CdsLog.recordCount(), 6);
}

TEST_F(GeradorTest, ChecklistDecidesWhichTypesAreWritten)
{
    struct Caso {
        const char *item;
        bool marcado;
        bool escreve;
    };
    const Caso casos[] = {
        {"EMPENHO", true, true},
        {"empenho", true, true}, // compared without regard to case
        {"EMPENHO (Vetado)", true, true},
        {"EMPENHO (Folha Pagto.)", true, true},
        {"EMPENHO (Novo 2014)", true, true},
        {"EMPENHO", false, false},
        {"EMPENHOS", true, false},
        {"EMPENHO (Outro)", true, false},
    };
    for (const auto &c : casos) {
        tela = std::make_unique<FakeTela>();
        tela->pastaAtual = saida.path(); // without the separator: the engine adds it
        tela->tipos({QString::fromLatin1(c.item)}, c.marcado);
        eng->tela = tela.get();
        {
            QFile antigo(saida.file(QStringLiteral("empenho.json")));
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("antigo");
        }
        ASSERT_TRUE(roda({{S(u"EXECUÇÃO ORÇAMENTÁRIA"), Caixa::Execucao, {escritor(QStringLiteral("EMPENHO"))}}}));
        EXPECT_EQ(tela->arquivos.size(), c.escreve ? 1u : 0u) << c.item;
        EXPECT_EQ(conteudo(QStringLiteral("empenho.json")) == "antigo", !c.escreve) << c.item;
    }
    // a group whose box is not checked runs none of its writers
    novaTela();
    tela->caixas[Caixa::Orcam] = false;
    ASSERT_TRUE(roda(planoTres()));
    ASSERT_EQ(tela->arquivos.size(), 1u);
    EXPECT_EQ(tela->arquivos[0].arquivo, QStringLiteral("movconinicial.json"));
}

TEST_F(GeradorTest, YearGatesOfThePlan)
{
    std::vector<QString> escritos;
    const auto marca = [&](const char *nome, std::function<bool(int)> porta) {
        return generator::EscritorPlano{QString::fromLatin1(nome),
                                        [&escritos, nome](TdmGerarBase &) { escritos.push_back(QString::fromLatin1(nome)); },
                                        std::move(porta)};
    };
    const generator::PlanoGeracao plano{{S(u"OBRAS"),
                                         Caixa::Obras,
                                         {marca("OBRA", {}), marca("OBRARESPONSAVEL", [](int a) { return a >= 2024; }),
                                          marca("DISPENSAEMPENHO", [](int a) { return a < 2024; })}}};
    for (const auto &[mexer, esperado] : std::vector<std::pair<QString, std::vector<QString>>>{
             {QStringLiteral("2025"), {QStringLiteral("OBRA"), QStringLiteral("OBRARESPONSAVEL")}},
             {QStringLiteral("2023"), {QStringLiteral("OBRA"), QStringLiteral("DISPENSAEMPENHO")}},
             {QStringLiteral("xx"), {QStringLiteral("OBRA"), QStringLiteral("DISPENSAEMPENHO")}}, // not a number: 0
         }) {
        escritos.clear();
        eng->Mexer = mexer;
        ASSERT_TRUE(roda(plano));
        EXPECT_EQ(escritos, esperado) << mexer.toStdString();
        EXPECT_EQ(eng->TipoREM, S(u"OBRAS"));
    }
}

TEST_F(GeradorTest, CancelBetweenRowsStopsTheFileAndEveryLaterWriter)
{
    eng->EMPRESA.clear(); // two rows
    {
        QFile antigo(saida.file(QStringLiteral("movdotmensal.json")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    int linhasAntes = -1;
    // event 1: the new file's row; event 2: after the first row
    tela->aoProcessarEventos = [&](int n) {
        if (n == 2) {
            EXPECT_TRUE(eng->Cancelar());
            linhasAntes = eng->CDS.recNo();
        }
    };
    ASSERT_TRUE(roda(planoTres()));
    EXPECT_EQ(linhasAntes, 2);
    EXPECT_TRUE(eng->PararProgresso);
    EXPECT_TRUE(eng->CDS.eof());
    EXPECT_FALSE(eng->arquivoAberto());
    EXPECT_EQ(conteudo(QStringLiteral("dotacao.json")), QByteArray()); // no line after the cancel
    EXPECT_EQ(conteudo(QStringLiteral("movdotmensal.json")), QByteArray("antigo"));
    EXPECT_EQ(arquivosNaPasta(), QStringList({QStringLiteral("dotacao.json"), QStringLiteral("movdotmensal.json")}));
    ASSERT_EQ(tela->arquivos.size(), 1u);
    const LinhaArquivo &l = tela->arquivos[0];
    EXPECT_EQ(l.imagem, ImagemArquivo::Advertencia);
    EXPECT_EQ(l.subItens, QStringList({S(u"Concluído!"), S(u"ORÇAMENTO"), QStringLiteral("0"), hoje(),
                                       QStringLiteral("0 Kb"), QString()}));
    EXPECT_FALSE(l.barraVisivel);
    EXPECT_TRUE(tela->selecaoAtiva);
    EXPECT_TRUE(tela->barraLateralAtiva);
    ASSERT_EQ(tela->mensagens.size(), 1u);
    EXPECT_EQ(tela->mensagens[0].texto, QStringLiteral("Progresso Cancelado"));
    EXPECT_FALSE(tela->fechada);
    // the request alone changed nothing: the cancel ran at the checkpoint
    EXPECT_FALSE(eng->Cancelar()); // no run now
}

TEST_F(GeradorTest, CancelAtEveryEventPoint)
{
    eng->EMPRESA.clear();
    // a full run first, to know how many times events are processed
    ASSERT_TRUE(roda(planoTres(achado)));
    const int total = tela->eventos;
    const size_t linhasCompletas = tela->arquivos.size();
    ASSERT_GT(total, 10);

    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("cancel at event " + std::to_string(k));
        for (const QString &f : arquivosNaPasta())
            QFile::remove(saida.file(f));
        novaTela();
        size_t linhasNoCancel = 0;
        bool linhaAberta = false;
        tela->aoProcessarEventos = [&](int n) {
            if (n != k)
                return;
            EXPECT_TRUE(eng->Cancelar());
            EXPECT_FALSE(eng->PararProgresso); // only recorded
            linhasNoCancel = tela->arquivos.size();
            linhaAberta = linhasNoCancel > 0 && tela->arquivos.back().subItens.size() < 6;
        };
        ASSERT_TRUE(roda(planoTres(achado)));
        EXPECT_TRUE(eng->PararProgresso);
        EXPECT_FALSE(eng->arquivoAberto());
        EXPECT_EQ(tela->textosMensagens(), QStringList({QStringLiteral("Progresso Cancelado")}));
        EXPECT_TRUE(tela->selecaoAtiva);
        EXPECT_TRUE(tela->barraLateralAtiva);
        // nothing was created after the cancel, and every row is complete
        EXPECT_EQ(tela->arquivos.size(), linhasNoCancel);
        EXPECT_LE(tela->arquivos.size(), linhasCompletas);
        EXPECT_EQ(arquivosNaPasta().size(), qsizetype(tela->arquivos.size()));
        for (size_t i = 0; i < tela->arquivos.size(); ++i) {
            const LinhaArquivo &l = tela->arquivos[i];
            EXPECT_EQ(l.subItens.size(), 6) << l.arquivo.toStdString();
            EXPECT_FALSE(l.barraVisivel) << l.arquivo.toStdString();
            const bool ultima = i + 1 == tela->arquivos.size();
            EXPECT_EQ(l.imagem, ultima && linhaAberta ? ImagemArquivo::Advertencia : ImagemArquivo::ComErros)
                << l.arquivo.toStdString();
        }
    }
}

TEST_F(GeradorTest, FailuresInARunCloseTheFileAndBringTheWindowBack)
{
    struct Caso {
        const char *nome;
        std::function<void(TdmGerarBase &)> escritor;
        const char *erro; // part of the message handed to the handler
        bool linha;       // a row of the file list was started
    };
    const Caso casos[] = {
        {"Ret",
         [](TdmGerarBase &g) {
             escreve(g, QStringLiteral("DOTACAO"), kEmpresas, [](TdmGerarBase &g, json::Object &o) {
                 o.AddPair(QStringLiteral("vl"), g.Ret(u"V", QStringLiteral("abc"), 16));
             });
         },
         "'abc' is not a valid floating point value", true},
        {"consulta",
         [](TdmGerarBase &g) { escreve(g, QStringLiteral("DOTACAO"), QStringLiteral("SELECT NADA FROM NAO_EXISTE")); },
         "NAO_EXISTE", true},
        {"sem coluna EMPRESA",
         [](TdmGerarBase &g) { escreve(g, QStringLiteral("DOTACAO"), QStringLiteral("SELECT NOME FROM TABEMPRESA")); },
         "EMPRESA", true},
        {"pasta inexistente",
         [](TdmGerarBase &g) {
             g.tela->mudaPasta(QStringLiteral("/nao/existe/pasta/"));
             escreve(g, QStringLiteral("DOTACAO"));
         },
         "/nao/existe/pasta/dotacao.json", false},
        {"pasta em branco",
         [](TdmGerarBase &g) {
             g.tela->mudaPasta(QStringLiteral("  "));
             escreve(g, QStringLiteral("DOTACAO"));
         },
         "Inexistente", false},
        {"entidade que não é número",
         [](TdmGerarBase &g) {
             g.EMPRESA = QStringLiteral("1' OR '1'='1");
             escreve(g, QStringLiteral("DOTACAO"));
         },
         "is not a valid integer value", true},
        {"erro de programa",
         [](TdmGerarBase &g) {
             escreve(g, QStringLiteral("DOTACAO"), kEmpresas,
                     [](TdmGerarBase &, json::Object &) { throw std::runtime_error("falha interna"); });
         },
         "falha interna", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        novaTela();
        erros.clear();
        eng->EMPRESA = QStringLiteral("1");
        bool depois = false;
        const generator::PlanoGeracao plano{
            {S(u"ORÇAMENTO"),
             Caixa::Orcam,
             {{QStringLiteral("DOTACAO"), c.escritor, {}},
              {QStringLiteral("MOVDOTMENSAL"), [&](TdmGerarBase &) { depois = true; }, {}}}}};
        EXPECT_FALSE(roda(plano));
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(QString::fromUtf8(c.erro))) << erros[0].toStdString();
        EXPECT_FALSE(depois);
        EXPECT_FALSE(eng->arquivoAberto());
        EXPECT_FALSE(eng->emExecucao());
        EXPECT_TRUE(tela->selecaoAtiva);
        EXPECT_TRUE(tela->barraLateralAtiva);
        EXPECT_TRUE(tela->mensagens.empty()); // the error goes to the handler, not a cancel box
        ASSERT_EQ(tela->arquivos.size(), c.linha ? 1u : 0u);
        if (c.linha) {
            EXPECT_EQ(tela->arquivos[0].subItens.size(), 6);
            EXPECT_EQ(tela->arquivos[0].imagem, ImagemArquivo::Advertencia); // never shown as written
            EXPECT_FALSE(tela->arquivos[0].barraVisivel);
        }
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dotacao.json")));
    }
    // the engine runs again after a failure
    novaTela();
    EXPECT_TRUE(roda({{S(u"ORÇAMENTO"), Caixa::Orcam, {escritor(QStringLiteral("DOTACAO"))}}}));
    EXPECT_EQ(tela->arquivos.at(0).imagem, ImagemArquivo::Gerado);
}

// The amount columns of the database are NUMERIC(18,x)/DECIMAL(18,x): every value they hold
// reaches the file exactly, 922.337.203.685.477,59 and above among them. A number beyond them
// (here a floating-point product) stops the run with a message that names the value, its
// column, the file and the row.
TEST_F(GeradorTest, AmountsCoverTheWholeRangeOfTheAmountColumns)
{
    namespace esc = generator::escritores;
    alteraBase(QStringLiteral("INSERT INTO DESALD (NLANC, VALOR) VALUES (1, 922337203685477.59);\n"
                              "INSERT INTO DESALD (NLANC, VALOR) VALUES (2, 92233720368547758.07);\n"
                              "INSERT INTO DESALD (NLANC, VALOR) VALUES (3, -1234567890123.45);\n"
                              "COMMIT;\n"));
    const auto valores = [](const QString &sql) {
        esc::Escritor e;
        e.tipo = QStringLiteral("DOTACAO");
        e.consulta = [sql](const esc::Periodo &) { return esc::Consulta{sql, {}}; };
        e.campos = {esc::campo("nlanc", "N", 1, esc::col("NLANC")), esc::campo("vlDotacao", "V", 16, esc::col("VALOR"))};
        e.filtraEmpresa = false;
        return e;
    };
    const auto plano = [](const esc::Escritor &e) {
        return generator::PlanoGeracao{
            {S(u"ORÇAMENTO"),
             Caixa::Orcam,
             {{QStringLiteral("DOTACAO"), [e](TdmGerarBase &g) { esc::executaEscritor(g, e); }, {}}}}};
    };

    ASSERT_TRUE(roda(plano(valores(QStringLiteral("SELECT NLANC, VALOR FROM DESALD ORDER BY NLANC")))))
        << erros.join(u'\n').toStdString();
    EXPECT_EQ(conteudo(QStringLiteral("dotacao.json")),
              QByteArray("[{\"nlanc\":\"1\",\"vlDotacao\":\"922337203685477.59\"},"
                         "{\"nlanc\":\"2\",\"vlDotacao\":\"92233720368547758.07\"},"
                         "{\"nlanc\":\"3\",\"vlDotacao\":\"-1234567890123.45\"}]\r\n"));

    novaTela();
    EXPECT_FALSE(roda(plano(valores(
        QStringLiteral("SELECT NLANC, CAST(VALOR AS DOUBLE PRECISION) * 1000 AS VALOR FROM DESALD WHERE NLANC = 2")))));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], S(u"O valor 9,22337203685478E19 da coluna VALOR (vlDotacao) no arquivo DOTACAO.JSON, "
                          u"registro 1, está fora do intervalo dos valores monetários (até 9223372036854775807). "
                          u"Corrija o valor no banco de dados."));
}

TEST_F(GeradorTest, ErrorsReachTheApplicationWideHandlerByDefault)
{
    eng->aoErro = nullptr;
    const bool ok =
        roda({{S(u"ORÇAMENTO"), Caixa::Orcam, {escritor(QStringLiteral("DOTACAO"), [](TdmGerarBase &g, json::Object &) {
                   g.Ret(u"D", QStringLiteral("31/02/2025"), 8);
               })}}});
    EXPECT_FALSE(ok);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(tela->selecaoAtiva);
}

TEST_F(GeradorTest, ASecondRunCannotStartWhileOneRuns)
{
    int corpos = 0;
    const generator::PlanoGeracao plano{
        {S(u"ORÇAMENTO"),
         Caixa::Orcam,
         {{QStringLiteral("X"), [&](TdmGerarBase &) { ++corpos; }, {}}, escritor(QStringLiteral("DOTACAO"))}}};
    bool segunda = true;
    tela->aoProcessarEventos = [&](int n) {
        if (n == 1) {
            EXPECT_TRUE(eng->emExecucao());
            segunda = roda(plano); // "&Gerar Arquivos" clicked again
        }
    };
    EXPECT_TRUE(roda(plano));
    EXPECT_FALSE(segunda);
    EXPECT_EQ(corpos, 1);
    EXPECT_EQ(tela->arquivos.size(), 1u);
    EXPECT_EQ(conteudo(QStringLiteral("dotacao.json")).count("{"), 1);
}

TEST_F(GeradorTest, CloseDuringARunWaitsForTheRunToStop)
{
    EXPECT_TRUE(eng->pedeFechamento()); // idle: close at once
    EXPECT_FALSE(tela->fechada);        // the window closes itself then

    eng->EMPRESA.clear();
    bool fechadaDurante = true;
    tela->aoProcessarEventos = [&](int n) {
        if (n == 2) {
            EXPECT_FALSE(eng->pedeFechamento());
        }
        if (n > 2)
            fechadaDurante = fechadaDurante && !tela->fechada;
    };
    ASSERT_TRUE(roda(planoTres()));
    EXPECT_TRUE(fechadaDurante);
    EXPECT_TRUE(tela->fechada);
    EXPECT_FALSE(eng->fechamentoPendente());
    EXPECT_TRUE(eng->PararProgresso);
    EXPECT_TRUE(tela->mensagens.empty()); // a closing window says nothing
    ASSERT_EQ(tela->arquivos.size(), 1u);
    EXPECT_EQ(tela->arquivos[0].imagem, ImagemArquivo::Advertencia);
    EXPECT_FALSE(eng->arquivoAberto());

    // a close request while a writer throws: the run stops, the error is handled, then it closes
    novaTela();
    tela->aoProcessarEventos = [&](int n) {
        if (n == 1)
            eng->pedeFechamento();
    };
    eng->PararProgresso = false;
    EXPECT_FALSE(eng->executaGeracao([&] {
        eng->PararProgresso = false;
        eng->ProcessMessages();
        throw std::runtime_error("depois do pedido");
    }));
    EXPECT_TRUE(tela->fechada);
    EXPECT_EQ(erros.size(), 1);
}

TEST(GeradorAuxiliares, SizesAndLineCounts)
{
    const std::pair<qint64, qint64> kb[] = {{0, 0},    {511, 0},  {512, 0},  {513, 1},  {1024, 1},
                                            {1535, 1}, {1536, 2}, {2560, 2}, {3584, 4}, {1048576, 1024}};
    for (const auto &[bytes, esperado] : kb)
        EXPECT_EQ(TdmGerarBase::tamanhoKb(bytes), esperado) << bytes;

    testsupport::TempDir dir;
    const std::pair<QByteArray, int> linhas[] = {
        {"", 0},           {"[]\r\n", 1}, {"\r\n", 0},     {"a", 1},
        {"a\r\nb\r\n", 2}, {"a\nb", 2},   {"\r\n\r\n", 2}, {QByteArray(200000, 'x') + "\r\n" + QByteArray(70000, 'y'), 2},
    };
    int n = 0;
    for (const auto &[bytes, esperado] : linhas) {
        const QString arquivo = dir.file(QString::number(++n));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(TdmGerarBase::Quantaslin(arquivo), esperado) << bytes.left(20).toStdString();
    }
    EXPECT_EQ(TdmGerarBase::Quantaslin(dir.file(QStringLiteral("nao_existe"))), 0);
    EXPECT_EQ(TdmGerarBase::DoubleQuotedStr(QStringLiteral("a b")), QStringLiteral("\"a b\""));
}
