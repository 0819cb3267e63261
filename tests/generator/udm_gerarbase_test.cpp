// The generation engine on a fixture installation, driven through a fake window: files,
// rows of the file list, findings, cancel and close at every event point, failures.
#include "generator/uDm_GerarBase.h"

#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "support/fake_tela.h"
#include "support/file_size_limit.h"
#include "generator/writers_base.h"
#include "generator/writers_comum.h"
#include "platform/text/brformat.h"
#include "platform/text/win1252.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

using namespace testgen;
using namespace generator::escritores;

namespace {

const QString kEmpresas = u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s;
const QString kPrefeitura = u"PREFEITURA MUNICIPAL DE SAO JOAO DO IGARAPE"_s;
const QString kCamara = u"CAMARA MUNICIPAL DE SAO JOAO DO IGARAPE"_s;
// a UTF-8 text ("ł") that the WIN1252 connection cannot take
const QString kTextoIntraduzivel =
    u"SELECT EMPRESA, CAST(x'C582' AS VARCHAR(4) CHARACTER SET UTF8) AS NOME FROM TABEMPRESA"_s;

using PorLinha = std::function<void(TdmGerarBase &)>;

// A writer in the shape of the real ones over TABEMPRESA: one query, each row formatted, one
// line; porLinha runs on each row before its fields, extras are fields after the two.
Escritor escritor(const QString &tipo, const PorLinha &porLinha = {}, const QString &sql = kEmpresas,
                  std::vector<Campo> extras = {})
{
    Escritor e;
    e.tipo = tipo;
    e.consulta = [sql](const generator::Periodo &) { return Consulta{sql, {}}; };
    e.edita = porLinha;
    e.campos = {campo("empresa", "N", 3, col("EMPRESA")), campo("nome", "C", 80, col("NOME"))};
    for (Campo &c : extras)
        e.campos.push_back(std::move(c));
    return e;
}

void achado(TdmGerarBase &g)
{
    g.Log(u"ENTIDADE "_s + g.CDS.fieldByName(u"EMPRESA"_s).asString() + u" SEM CÓDIGO"_s,
          u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"_s, g.CDS.recNo());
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
        eng->Mexer = u"2025"_s;
        eng->EMPRESA = u"1"_s;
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
        tela->tipos({u"DOTACAO"_s, u"MOVDOTMENSAL"_s, u"PREVISAORECEITA"_s, u"MOVCONINICIAL"_s});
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
            {u"ORÇAMENTO"_s,
             Caixa::Orcam,
             {escritor(u"DOTACAO"_s, porLinha), escritor(u"REFORCOEMPENHO"_s), escritor(u"MOVDOTMENSAL"_s, porLinha)}},
            {u"CONTÁBEIS"_s, Caixa::Contab, {escritor(u"MOVCONINICIAL"_s, porLinha)}},
        };
    }

    // A new run of one entity's rows over a folder that holds only an older dotacao.json of
    // `tamanho` bytes.
    void novaRodadaSobreAntigo(qint64 tamanho)
    {
        for (const QString &f : arquivosNaPasta())
            QFile::remove(saida.file(f));
        QFile antigo(saida.file(u"dotacao.json"_s));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(antigo.resize(tamanho));
        antigo.close();
        novaTela();
        erros.clear();
        eng->EMPRESA.clear();
    }
    // The run's outcome: a failure reported once with `erro` in its message (nullptr: none), and
    // no file left open by the engine.
    void confereDesfecho(bool ok, const char *erro)
    {
        EXPECT_EQ(ok, erro == nullptr); // a cancel is no failure of the run
        if (erro) {
            ASSERT_EQ(erros.size(), 1);
            EXPECT_TRUE(erros[0].contains(QString::fromUtf8(erro))) << erros[0].toStdString();
        } else {
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        }
        EXPECT_FALSE(eng->arquivoAberto());
    }

    QByteArray conteudo(const QString &nome) const
    {
        QFile f(saida.file(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // every file of the target folder, hidden ones (a temporary file) included
    QStringList arquivosNaPasta() const
    {
        return QDir(saida.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // the files of the target folder this process still holds open, unlinked ones included
    QStringList abertosNaPasta() const
    {
        QStringList abertos;
        const QDir fds(u"/proc/self/fd"_s);
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
            const QString alvo = QFile::symLinkTarget(fds.filePath(fd));
            if (alvo.startsWith(saida.path() + u'/'))
                abertos << alvo;
        }
        return abertos;
    }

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
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s)}}}));
    EXPECT_EQ(conteudo(u"dotacao.json"_s),
              QByteArray("[{\"empresa\":\"001\",\"nome\":\"") + kPrefeitura.toLatin1() + "\"}]\r\n");
    ASSERT_EQ(tela->arquivos.size(), 1u);
    const LinhaArquivo &l = tela->arquivos[0];
    EXPECT_EQ(l.arquivo, u"dotacao.json"_s);
    EXPECT_EQ(l.imagem, ImagemArquivo::Gerado);
    EXPECT_EQ(l.subItens, QStringList({u"Concluído!"_s, u"ORÇAMENTO"_s, u"1"_s, hoje(), u"0 Kb"_s, QString()}));
    EXPECT_TRUE(l.temBarra);
    EXPECT_FALSE(l.barraVisivel);
    EXPECT_EQ(l.partes, 2);    // one row + 1
    EXPECT_EQ(l.completas, 2); // the row step and the closing step
    EXPECT_EQ(tela->posicaoP1, 1);
    EXPECT_EQ(tela->memo,
              QStringList({u"--********** DOTACAO.JSON **********"_s, u" "_s, kEmpresas, u" "_s, u" "_s, u" "_s}));
    EXPECT_EQ(eng->Arq, u"dotacao.json"_s);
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
        ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s)}}})) << c.empresa;
        EXPECT_EQ(conteudo(u"dotacao.json"_s), c.bytes) << c.empresa;
        ASSERT_EQ(tela->arquivos.size(), 1u);
        EXPECT_EQ(tela->arquivos[0].imagem, c.imagem) << c.empresa;
        // a file without rows: "[]" and CR LF, one line, 0 Kb
        EXPECT_EQ(tela->arquivos[0].subItens.at(2), u"1"_s) << c.empresa;
        EXPECT_EQ(tela->arquivos[0].subItens.at(4), u"0 Kb"_s) << c.empresa;
    }
}

TEST_F(GeradorTest, FindingsAreCountedListedAndLogged)
{
    eng->EMPRESA.clear(); // both entities: two findings per file
    QStringList rotulos;
    tela->aoProcessarEventos = [&](int) { rotulos << tela->rotulos[Rotulo::ContaErros]; };
    ASSERT_TRUE(roda(planoTres(achado)));

    EXPECT_EQ(eng->ErrosGeral, 6);
    EXPECT_EQ(tela->rotulos[Rotulo::ContaErros], u"6 Erros Encontrados."_s);
    EXPECT_TRUE(rotulos.contains(u"1 Erro Encontrado."_s));
    EXPECT_TRUE(rotulos.contains(u"2 Erros Encontrados."_s));
    EXPECT_EQ(eng->ErrosTabelas[0], u"DOTACAO.JSON"_s);
    EXPECT_EQ(eng->ErrosTabelas[1], u"MOVDOTMENSAL.JSON"_s);
    EXPECT_EQ(eng->ErrosTabelas[2], u"MOVCONINICIAL.JSON"_s);
    EXPECT_TRUE(eng->ErrosTabelas[3].isEmpty());
    EXPECT_EQ(tela->combos[Combo::XML].itens,
              QStringList({u"DOTACAO.JSON"_s, u"MOVDOTMENSAL.JSON"_s, u"MOVCONINICIAL.JSON"_s}));
    EXPECT_TRUE(eng->ExisteErro);
    EXPECT_EQ(eng->Erro, 3);

    ASSERT_EQ(tela->arquivos.size(), 3u); // REFORCOEMPENHO is in no checklist item
    for (const LinhaArquivo &l : tela->arquivos) {
        EXPECT_EQ(l.imagem, ImagemArquivo::ComErros) << l.arquivo.toStdString();
        EXPECT_EQ(l.subItens.value(5), u"2 REGISTROS COM ERROS!"_s);
    }
    EXPECT_EQ(tela->arquivos[2].subItens.at(1), u"CONTÁBEIS"_s);
    // the rows are written with what they have
    EXPECT_TRUE(conteudo(u"movconinicial.json"_s).startsWith("[{\"empresa\":\"001\""));

    platform::db::ClientDataSet &log = eng->CdsLog;
    ASSERT_EQ(log.recordCount(), 6);
    log.first();
    const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
    EXPECT_EQ(campo("STATUS"), u"ERRO"_s);
    EXPECT_EQ(campo("TIPOARQUIVO"), u"ORÇAMENTO"_s);
    EXPECT_EQ(campo("ARQUIVO"), u"DOTACAO.JSON"_s);
    EXPECT_EQ(campo("DESCRICAO"), u"ENTIDADE 1 SEM CÓDIGO"_s);
    EXPECT_EQ(campo("RESOLVER"), u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"_s);
    EXPECT_EQ(log.fieldByName(u"REGISTRO"_s).asInteger(), 1);
    EXPECT_EQ(log.fieldByName(u"DATA"_s).asDate(), QDate::currentDate());
    log.next();
    EXPECT_EQ(log.fieldByName(u"REGISTRO"_s).asInteger(), 2);
    log.last();
    EXPECT_EQ(campo("TIPOARQUIVO"), u"CONTÁBEIS"_s);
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
            QFile antigo(saida.file(u"empenho.json"_s));
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("antigo");
        }
        ASSERT_TRUE(roda({{u"EXECUÇÃO ORÇAMENTÁRIA"_s, Caixa::Execucao, {escritor(u"EMPENHO"_s)}}}));
        EXPECT_EQ(tela->arquivos.size(), c.escreve ? 1u : 0u) << c.item;
        EXPECT_EQ(conteudo(u"empenho.json"_s) == "antigo", !c.escreve) << c.item;
    }
    // a group whose box is not checked runs none of its writers
    novaTela();
    tela->caixas[Caixa::Orcam] = false;
    ASSERT_TRUE(roda(planoTres()));
    ASSERT_EQ(tela->arquivos.size(), 1u);
    EXPECT_EQ(tela->arquivos[0].arquivo, u"movconinicial.json"_s);
}

TEST_F(GeradorTest, YearGatesOfThePlan)
{
    std::vector<QString> escritos;
    const auto marca = [&](const char *nome) {
        Escritor e = escritor(QString::fromLatin1(nome));
        e.consulta = [&escritos, nome](const generator::Periodo &) {
            escritos.push_back(QString::fromLatin1(nome));
            return Consulta{kEmpresas, {}};
        };
        return e;
    };
    tela->tipos({u"OBRA"_s, u"OBRARESPONSAVEL"_s, u"DISPENSAEMPENHO"_s});
    const generator::PlanoGeracao plano{{u"OBRAS"_s,
                                         Caixa::Obras,
                                         {marca("OBRA"),
                                          {marca("OBRARESPONSAVEL"), generator::aPartirDe(2024)},
                                          {marca("DISPENSAEMPENHO"), generator::antesDe(2024)}}}};
    for (const auto &[exercicio, esperado] : std::vector<std::pair<int, std::vector<QString>>>{
             {2025, {u"OBRA"_s, u"OBRARESPONSAVEL"_s}},
             {2024, {u"OBRA"_s, u"OBRARESPONSAVEL"_s}},
             {2023, {u"OBRA"_s, u"DISPENSAEMPENHO"_s}},
             {0, {u"OBRA"_s, u"DISPENSAEMPENHO"_s}}, // no period set
         }) {
        escritos.clear();
        eng->definePeriodo({1, 5, exercicio});
        ASSERT_TRUE(roda(plano));
        EXPECT_EQ(escritos, esperado) << exercicio;
        EXPECT_EQ(eng->TipoREM, u"OBRAS"_s);
    }
}

TEST_F(GeradorTest, CancelBetweenRowsStopsTheFileAndEveryLaterWriter)
{
    eng->EMPRESA.clear(); // two rows
    {
        QFile antigo(saida.file(u"movdotmensal.json"_s));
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
    // the cancelled file is dropped; the later writer's older file is untouched
    EXPECT_EQ(conteudo(u"movdotmensal.json"_s), QByteArray("antigo"));
    EXPECT_EQ(arquivosNaPasta(), QStringList({u"movdotmensal.json"_s}));
    ASSERT_EQ(tela->arquivos.size(), 1u);
    const LinhaArquivo &l = tela->arquivos[0];
    EXPECT_EQ(l.imagem, ImagemArquivo::Advertencia);
    // the dropped file's row says it was cancelled, with neither lines nor size
    EXPECT_EQ(l.subItens, QStringList({u"Cancelado!"_s, u"ORÇAMENTO"_s, QString(), hoje(), QString(),
                                       u"ARQUIVO DESCARTADO: GERAÇÃO CANCELADA"_s}));
    EXPECT_FALSE(l.barraVisivel);
    EXPECT_TRUE(tela->selecaoAtiva);
    EXPECT_TRUE(tela->barraLateralAtiva);
    ASSERT_EQ(tela->mensagens.size(), 1u);
    EXPECT_EQ(tela->mensagens[0].texto, u"Progresso Cancelado"_s);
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
        bool linhaAberta = false, arquivoAberto = false;
        tela->aoProcessarEventos = [&](int n) {
            if (n != k)
                return;
            EXPECT_TRUE(eng->Cancelar());
            EXPECT_FALSE(eng->PararProgresso); // only recorded
            linhasNoCancel = tela->arquivos.size();
            linhaAberta = linhasNoCancel > 0 && tela->arquivos.back().subItens.size() < 6;
            arquivoAberto = eng->arquivoAberto();
        };
        ASSERT_TRUE(roda(planoTres(achado)));
        EXPECT_TRUE(eng->PararProgresso);
        EXPECT_FALSE(eng->arquivoAberto());
        EXPECT_EQ(tela->textosMensagens(), QStringList({u"Progresso Cancelado"_s}));
        EXPECT_TRUE(tela->selecaoAtiva);
        EXPECT_TRUE(tela->barraLateralAtiva);
        // nothing was created after the cancel, and every row is complete
        EXPECT_EQ(tela->arquivos.size(), linhasNoCancel);
        EXPECT_LE(tela->arquivos.size(), linhasCompletas);
        // the folder holds the completed files only: the one cancelled while open is dropped
        QStringList completos;
        for (size_t i = 0; i + (arquivoAberto ? 1 : 0) < tela->arquivos.size(); ++i)
            completos << tela->arquivos[i].arquivo;
        completos.sort();
        EXPECT_EQ(arquivosNaPasta(), completos);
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
    const auto dotacao = [](const QString &sql, const PorLinha &porLinha = {}, std::vector<Campo> extras = {}) {
        return escritor(u"DOTACAO"_s, porLinha, sql, std::move(extras));
    };
    struct Caso {
        const char *nome;
        Escritor escritor;
        std::function<void(TdmGerarBase &)> antes; // before the run
        const char *erro;                          // part of the message handed to the handler
        bool linha;                                // a row of the file list was started
    };
    const Caso casos[] = {
        {"Ret",
         dotacao(kEmpresas, {}, {campo("vl", "V", 16, texto("abc"))}),
         {},
         "'abc' is not a valid floating point value",
         true},
        {"consulta", dotacao(u"SELECT NADA FROM NAO_EXISTE"_s), {}, "NAO_EXISTE", true},
        {"sem coluna EMPRESA", dotacao(u"SELECT NOME FROM TABEMPRESA"_s), {}, "EMPRESA", true},
        {"pasta inexistente", dotacao(kEmpresas), [](TdmGerarBase &g) { g.tela->mudaPasta(u"/nao/existe/pasta/"_s); },
         "/nao/existe/pasta/dotacao.json", false},
        {"pasta em branco", dotacao(kEmpresas), [](TdmGerarBase &g) { g.tela->mudaPasta(u"  "_s); }, "Inexistente", false},
        {"entidade que não é número", dotacao(kEmpresas), [](TdmGerarBase &g) { g.EMPRESA = u"1' OR '1'='1"_s; },
         "is not a valid integer value", true},
        {"erro de programa",
         dotacao(kEmpresas, [](TdmGerarBase &) { throw std::runtime_error("falha interna"); }),
         {},
         "falha interna",
         true},
        // a text the WIN1252 connection cannot take: the message names the file, and the row
        // when the failure comes while one is written
        {"caractere fora do WIN1252 na consulta",
         dotacao(kTextoIntraduzivel),
         {},
         "Erro ao gerar o arquivo DOTACAO.JSON: um texto do banco de dados tem um caractere que não existe no "
         "conjunto de caracteres WIN1252",
         true},
        {"caractere fora do WIN1252 numa linha",
         dotacao(kEmpresas,
                 [](TdmGerarBase &) {
                     DM->CdsAUXILIAR.close();
                     DM->CdsAUXILIAR.setCommandText(kTextoIntraduzivel);
                     DM->CdsAUXILIAR.open();
                 }),
         {},
         "Erro ao gerar o arquivo DOTACAO.JSON (registro 1): um texto do banco de dados",
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        novaTela();
        erros.clear();
        eng->EMPRESA = u"1"_s;
        if (c.antes)
            c.antes(*eng);
        bool depois = false;
        Escritor seguinte = escritor(u"MOVDOTMENSAL"_s);
        seguinte.consulta = [&depois](const generator::Periodo &) {
            depois = true;
            return Consulta{kEmpresas, {}};
        };
        const generator::PlanoGeracao plano{{u"ORÇAMENTO"_s, Caixa::Orcam, {c.escritor, seguinte}}};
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
        EXPECT_FALSE(QFileInfo::exists(u"/dotacao.json"_s));
    }
    // the engine runs again after a failure
    novaTela();
    EXPECT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s)}}}));
    EXPECT_EQ(tela->arquivos.at(0).imagem, ImagemArquivo::Gerado);
}

// A save that fails once the writers have begun stops the run with its reason in Portuguese,
// and the box says how many of the run's files the folder holds: not a remittance to send.
// Any other error reaches the handler as it was raised.
TEST_F(GeradorTest, ARunStoppedByAFailedSaveSaysWhyAndHowManyFilesItWrote)
{
    testsupport::FileSizeLimit limite;
    const QString pasta = saida.path() + u'/';
    const QString incompleta = u"A pasta \"%1\" contém uma remessa incompleta (%2 de 3 arquivos). Não envie estes "
                               u"arquivos ao TCE: gere os arquivos novamente para concluir a remessa."_s;
    const struct Caso {
        const char *nome;
        std::function<void()> antes; // before the run
        PorLinha ultimoArquivo;      // on each row of the run's last file
        QString sql;                 // of the run's second file
        QString erro;                // the whole message handed to the handler
        QStringList arquivos;        // in the folder afterwards
    } casos[] = {
        {"uma pasta no lugar do segundo arquivo",
         [&] { ASSERT_TRUE(QDir().mkdir(saida.file(u"movdotmensal.json"_s))); },
         {},
         kEmpresas,
         u"Não foi possível apagar o arquivo \"%1movdotmensal.json\": o nome é de uma pasta\n\n"_s.arg(pasta)
             + incompleta.arg(pasta, u"1"_s),
         {u"dotacao.json"_s}},
        {"disco cheio no último arquivo",
         {},
         // after the last row the array is written whole: the limit is set just before
         [&limite](TdmGerarBase &g) {
             if (g.CDS.recNo() == g.CDS.recordCount())
                 limite.apply(16);
         },
         kEmpresas,
         u"Não foi possível gravar o arquivo \"%1movconinicial.json\": o arquivo excede o tamanho máximo "
         u"permitido\n\n"_s.arg(pasta)
             + incompleta.arg(pasta, u"2"_s),
         {u"dotacao.json"_s, u"movdotmensal.json"_s}},
        {"uma consulta que falha", {}, {}, u"SELECT NADA FROM NAO_EXISTE"_s, {}, {u"dotacao.json"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString &f : QDir(saida.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFileInfo(saida.file(f)).isDir() ? QDir(saida.file(f)).removeRecursively()
                                                         : QFile::remove(saida.file(f)));
        novaTela();
        erros.clear();
        if (c.antes)
            c.antes();
        // REFORCOEMPENHO is in no checklist item: not one of the run's files
        const bool ok =
            roda({{u"ORÇAMENTO"_s,
                   Caixa::Orcam,
                   {escritor(u"DOTACAO"_s), escritor(u"REFORCOEMPENHO"_s), escritor(u"MOVDOTMENSAL"_s, {}, c.sql)}},
                  {u"CONTÁBEIS"_s, Caixa::Contab, {escritor(u"MOVCONINICIAL"_s, c.ultimoArquivo)}}});
        limite.restore();
        EXPECT_FALSE(ok);
        ASSERT_EQ(erros.size(), 1);
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(erros[0].contains(u"NAO_EXISTE"_s)) << erros[0].toStdString();
            EXPECT_FALSE(erros[0].contains(u"remessa"_s)) << erros[0].toStdString();
        } else {
            EXPECT_EQ(erros[0], c.erro);
        }
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files, QDir::Name), c.arquivos);
        EXPECT_TRUE(tela->mensagens.empty()); // one box: the handler's
    }
}

// A file is complete under its own name or not there at all: the older file of the name goes
// when the new one starts, the new one is written in a private folder beside it and renamed
// when its writer closes it, and a failure or a cancel drops it. No temporary file stays behind.
TEST_F(GeradorTest, AFileIsCompleteUnderItsNameOrNotThereAtAll)
{
    testsupport::FileSizeLimit limite;
    const struct Caso {
        const char *nome;
        std::vector<Campo> extras;
        PorLinha porLinha;               // on each row, before its fields
        std::function<void(int)> evento; // on each event point
        const char *erro;                // part of the message handed to the handler; nullptr: none
        bool completo;
        const char *estado; // the row's status column
    } casos[] = {
        {"completo", {}, {}, {}, nullptr, true, "Concluído!"},
        {"erro de conversão",
         {campo("vl", "V", 16, texto("abc"))},
         {},
         {},
         "is not a valid floating point value",
         false,
         "Interrompido!"},
        {"cancelado entre as linhas",
         {},
         {},
         [this](int n) {
             if (n == 2)
                 eng->Cancelar();
         },
         nullptr,
         false,
         "Cancelado!"},
        {"disco cheio",
         {},
         // after the last row the array is written whole: the limit is set just before
         [&limite](TdmGerarBase &g) {
             if (g.CDS.recNo() == g.CDS.recordCount())
                 limite.apply(16);
         },
         {},
         "Não foi possível gravar o arquivo",
         false,
         "Interrompido!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(novaRodadaSobreAntigo(6)); // two rows
        tela->aoProcessarEventos = c.evento;
        const bool ok = roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s, c.porLinha, kEmpresas, c.extras)}}});
        limite.restore();
        ASSERT_NO_FATAL_FAILURE(confereDesfecho(ok, c.erro));
        ASSERT_EQ(tela->arquivos.size(), 1u);
        if (c.completo) {
            EXPECT_EQ(arquivosNaPasta(), QStringList({u"dotacao.json"_s}));
            EXPECT_TRUE(conteudo(u"dotacao.json"_s).startsWith("[{\"empresa\":\"001\""));
            EXPECT_TRUE(conteudo(u"dotacao.json"_s).endsWith("\"}]\r\n"));
            EXPECT_EQ(tela->arquivos[0].imagem, ImagemArquivo::Gerado);
        } else {
            EXPECT_EQ(arquivosNaPasta(), QStringList());
            EXPECT_EQ(tela->arquivos[0].imagem, ImagemArquivo::Advertencia);
            // nothing of it on disk: no lines, no size, and the row says why
            const QStringList &sub = tela->arquivos[0].subItens;
            ASSERT_EQ(sub.size(), 6);
            EXPECT_EQ(sub[2], QString());
            EXPECT_EQ(sub[4], QString());
            EXPECT_TRUE(sub[5].startsWith(u"ARQUIVO DESCARTADO: GERAÇÃO "_s)) << sub[5].toStdString();
        }
        EXPECT_EQ(tela->arquivos[0].subItens.value(0), QString::fromUtf8(c.estado));
    }
}

// A file of many megabytes goes to disk while the rows go on: its bytes in order, and a
// failure of the disk, a cancel or an error in the middle of it leave neither
// the file nor its temporary file, with the failure reported while the rows were still coming.
TEST_F(GeradorTest, ALargeFileIsCompleteUnderItsNameOrNotThereAtAll)
{
    // 90,000 rows of some 390 bytes: many buffers' worth
    const int lado = 300;
    const QString sql = u"WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL "
                        "SELECT I + 1 FROM N WHERE I < %1) "
                        "SELECT 1 AS EMPRESA, A.I * %2 + B.I AS NUM, RPAD('NOME ', 80, 'X') AS NOME "
                        "FROM N A CROSS JOIN N B ORDER BY 2"_s.arg(lado - 1)
                            .arg(lado);
    const int linhas = lado * lado;
    static const std::string obs(250, 'o');
    testsupport::FileSizeLimit limite;
    int editadas = 0;
    const struct Caso {
        const char *nome;
        PorLinha porLinha; // on each row, before its fields
        const char *erro;  // part of the message handed to the handler; nullptr: none
        bool completo;
    } casos[] = {
        {"completo", {}, nullptr, true},
        {"disco cheio no meio",
         [&limite](TdmGerarBase &g) {
             if (g.CDS.recNo() == 100)
                 limite.apply(6 << 20);
         },
         "Não foi possível gravar o arquivo", false},
        {"cancelado no meio",
         [linhas](TdmGerarBase &g) {
             if (g.CDS.recNo() == linhas / 2)
                 g.Cancelar();
         },
         nullptr, false},
        {"erro de programa no meio",
         [linhas](TdmGerarBase &g) {
             if (g.CDS.recNo() == linhas / 2)
                 throw std::runtime_error("falha interna");
         },
         "falha interna", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // an older file of some size, gone before the new one is written
        ASSERT_NO_FATAL_FAILURE(novaRodadaSobreAntigo(qint64(17) << 20));
        editadas = 0;
        const PorLinha porLinha = [&c, &editadas](TdmGerarBase &g) {
            ++editadas;
            if (c.porLinha)
                c.porLinha(g);
        };
        const bool ok = roda({{u"ORÇAMENTO"_s,
                               Caixa::Orcam,
                               {escritor(u"DOTACAO"_s, porLinha, sql,
                                         {campo("num", "N", 6, col("NUM")), campo("obs", "C", 250, texto(obs.c_str()))})}}});
        limite.restore();
        ASSERT_NO_FATAL_FAILURE(confereDesfecho(ok, c.erro));
        EXPECT_EQ(abertosNaPasta(), QStringList()); // neither the older file nor the new one stays open
        ASSERT_EQ(tela->arquivos.size(), 1u);
        if (!c.completo) {
            EXPECT_LT(editadas, linhas); // stopped in the middle, not at the close
            EXPECT_EQ(arquivosNaPasta(), QStringList());
            EXPECT_EQ(tela->arquivos[0].imagem, ImagemArquivo::Advertencia);
            continue;
        }
        EXPECT_EQ(arquivosNaPasta(), QStringList({u"dotacao.json"_s}));
        EXPECT_EQ(tela->arquivos[0].imagem, ImagemArquivo::Gerado);
        // the rows one after the other, each whole, in the statement's order
        const QByteArray arquivo = conteudo(u"dotacao.json"_s);
        ASSERT_GT(arquivo.size(), 30 << 20);
        ASSERT_TRUE(arquivo.startsWith('[') && arquivo.endsWith("}]\r\n"));
        const QByteArray dentro = arquivo.mid(1, arquivo.size() - 4);
        qsizetype p = 0;
        int n = 0;
        while (p < dentro.size()) {
            const QByteArray esperado = "{\"empresa\":\"001\",\"nome\":\"NOME " + QByteArray(75, 'X') + "\",\"num\":\""
                                        + QByteArray::number(n).rightJustified(6, '0') + "\",\"obs\":\""
                                        + QByteArray::fromStdString(obs) + "\"}";
            ASSERT_EQ(dentro.mid(p, esperado.size()), esperado) << "linha " << n;
            p += esperado.size();
            if (p < dentro.size()) {
                ASSERT_EQ(dentro[p], ',') << "linha " << n;
                ++p;
            }
            ++n;
        }
        EXPECT_EQ(n, linhas);
    }
}

// Blank is what the platform's trim takes away: the control characters, TAB and the space,
// never the no-break space. An "empty" check of a writer says so on the same values, with
// the same finding the file's output would suggest.
TEST_F(GeradorTest, AnEmptyCheckTakesBlankAsThePlatformDoes)
{
    const struct {
        const char *nome;
        const char *valor; // SQL of the column's value
        bool branco;
    } casos[] = {
        {"vazio", "''", true},
        {"espaço", "' '", true},
        {"TAB", "ASCII_CHAR(9)", true},
        {"chr(1)", "ASCII_CHAR(1)", true},
        {"chr(160)", "ASCII_CHAR(160)", false},
        {"a", "'a'", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        novaTela();
        eng->reiniciaLog();
        Escritor e;
        e.tipo = u"DOTACAO"_s;
        e.filtraEmpresa = false;
        const QString sql =
            u"SELECT CAST(%1 AS VARCHAR(5) CHARACTER SET WIN1252) AS X FROM RDB$DATABASE"_s.arg(QString::fromUtf8(c.valor));
        e.consulta = [sql](const generator::Periodo &) { return Consulta{sql, {}}; };
        e.verificacoes = {verifica(vazia("X"), texto("X NÃO PODE SER VAZIO"), texto("INFORME X"))};
        e.campos = {campo("x", "S", 5, col("X"))};
        // a date field of a blank value is the formatter's empty date
        if (c.branco)
            e.campos.push_back(campo("dt", "D", 8, col("X")));
        ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {e}}})) << erros.join(u'\n').toStdString();
        EXPECT_EQ(eng->CdsLog.recordCount(), c.branco ? 1 : 0);
        EXPECT_EQ(tela->arquivos.at(0).imagem, c.branco ? ImagemArquivo::ComErros : ImagemArquivo::Gerado);
        if (c.branco) {
            EXPECT_TRUE(conteudo(u"dotacao.json"_s).contains("\"dt\":\"00000000\""))
                << conteudo(u"dotacao.json"_s).toStdString();
        }
    }
}

// A date source gives the same for the same day whatever the column's type (DATE, TIMESTAMP or
// text): 30.12.1899 and no value are the empty date, which the empty-date check reports.
TEST_F(GeradorTest, TheEmptyDateIsTheSameForDateTimestampAndTextColumns)
{
    Escritor e;
    e.tipo = u"DOTACAO"_s;
    e.filtraEmpresa = false;
    const QString sql = u"SELECT CAST('1999-05-31' AS DATE) AS D1, CAST('1899-12-30' AS DATE) AS D2, "
                        u"CAST(NULL AS DATE) AS D3, CAST('1999-05-31' AS TIMESTAMP) AS T1, "
                        u"CAST('1899-12-30' AS TIMESTAMP) AS T2, CAST('31/05/1999' AS VARCHAR(10)) AS S1, "
                        u"CAST('30/12/1899' AS VARCHAR(10)) AS S2, CAST(' ' AS VARCHAR(10)) AS S3 FROM RDB$DATABASE"_s;
    e.consulta = [sql](const generator::Periodo &) { return Consulta{sql, {}}; };
    const QStringList colunas{u"D1"_s, u"D2"_s, u"D3"_s, u"T1"_s, u"T2"_s, u"S1"_s, u"S2"_s, u"S3"_s};
    for (const QString &c : colunas) {
        const QByteArray nome = c.toLatin1();
        e.verificacoes.push_back(verifica(dataVazia(nome.constData()), texto(nome.constData()), texto("DATA")));
        e.campos.push_back(campo(nome.constData(), "D", 8, data(nome.constData())));
    }
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {e}}})) << erros.join(u'\n').toStdString();
    EXPECT_EQ(conteudo(u"dotacao.json"_s),
              QByteArray("[{\"D1\":\"19990531\",\"D2\":\"00000000\",\"D3\":\"00000000\",\"T1\":\"19990531\","
                         "\"T2\":\"00000000\",\"S1\":\"19990531\",\"S2\":\"00000000\",\"S3\":\"00000000\"}]\r\n"));
    QStringList vazias;
    for (eng->CdsLog.first(); !eng->CdsLog.eof(); eng->CdsLog.next())
        vazias << eng->CdsLog.fieldByName(u"DESCRICAO"_s).asString().trimmed();
    vazias.sort();
    EXPECT_EQ(vazias, QStringList({u"D2"_s, u"D3"_s, u"S2"_s, u"S3"_s, u"T2"_s}));
}

// The amount columns of the database are NUMERIC(18,x)/DECIMAL(18,x): every value they hold
// reaches the file exactly, 922.337.203.685.477,59 and above among them. A number beyond them
// (here a floating-point product) stops the run with a message that names the value, its
// column, the file and the row.
TEST_F(GeradorTest, AmountsCoverTheWholeRangeOfTheAmountColumns)
{
    namespace esc = generator::escritores;
    alteraBase(u"INSERT INTO DESALD (NLANC, VALOR) VALUES (1, 922337203685477.59);\n"
               u"INSERT INTO DESALD (NLANC, VALOR) VALUES (2, 92233720368547758.07);\n"
               u"INSERT INTO DESALD (NLANC, VALOR) VALUES (3, -1234567890123.45);\n"
               u"COMMIT;\n"_s);
    const auto valores = [](const QString &sql) {
        esc::Escritor e;
        e.tipo = u"DOTACAO"_s;
        e.consulta = [sql](const generator::Periodo &) { return esc::Consulta{sql, {}}; };
        e.campos = {esc::campo("nlanc", "N", 1, esc::col("NLANC")), esc::campo("vlDotacao", "V", 16, esc::col("VALOR"))};
        e.filtraEmpresa = false;
        return e;
    };
    const auto plano = [](const esc::Escritor &e) { return generator::PlanoGeracao{{u"ORÇAMENTO"_s, Caixa::Orcam, {e}}}; };

    ASSERT_TRUE(roda(plano(valores(u"SELECT NLANC, VALOR FROM DESALD ORDER BY NLANC"_s))))
        << erros.join(u'\n').toStdString();
    EXPECT_EQ(conteudo(u"dotacao.json"_s), QByteArray("[{\"nlanc\":\"1\",\"vlDotacao\":\"922337203685477.59\"},"
                                                      "{\"nlanc\":\"2\",\"vlDotacao\":\"92233720368547758.07\"},"
                                                      "{\"nlanc\":\"3\",\"vlDotacao\":\"-1234567890123.45\"}]\r\n"));

    novaTela();
    EXPECT_FALSE(roda(
        plano(valores(u"SELECT NLANC, CAST(VALOR AS DOUBLE PRECISION) * 1000 AS VALOR FROM DESALD WHERE NLANC = 2"_s))));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], u"O valor 9,22337203685478E19 da coluna VALOR (vlDotacao) no arquivo DOTACAO.JSON, "
                        u"registro 1, está fora do intervalo dos valores monetários (até 9223372036854775807). "
                        u"Corrija o valor no banco de dados."_s);
}

// Sources and checks read their columns by name on every row, whatever place the column has:
// the same sources serve writers whose statements put it elsewhere, and a statement without it
// fails naming it, each time it is run again.
TEST_F(GeradorTest, SourcesFollowTheColumnsOfEachStatement)
{
    namespace esc = generator::escritores;
    alteraBase(u"INSERT INTO DESALD (NLANC, VALOR) VALUES (1, 10.5);\n"
               u"INSERT INTO DESALD (NLANC, VALOR) VALUES (2, 0);\n"
               u"COMMIT;\n"_s);
    const esc::Fonte numero = esc::col("NUMERO");
    const esc::Fonte textoCol = esc::col("TEXTO");
    const esc::Condicao semTexto = esc::vazia("TEXTO");
    const auto escritor = [&](const char *tipo, const QString &sql) {
        esc::Escritor e;
        e.tipo = QString::fromUtf8(tipo);
        e.consulta = [sql](const generator::Periodo &) { return esc::Consulta{sql, {}}; };
        e.verificacoes = {esc::verifica(semTexto, esc::textoCom("SEM TEXTO ", "NUMERO"), esc::texto("INFORME"))};
        e.campos = {esc::campo("n", "N", 3, numero), esc::campo("t", "S", 10, textoCol)};
        e.filtraEmpresa = false;
        return e;
    };
    const esc::Escritor primeiro =
        escritor("DOTACAO", u"SELECT NLANC AS NUMERO, CAST(VALOR AS VARCHAR(20)) AS TEXTO FROM DESALD ORDER BY NLANC"_s);
    const esc::Escritor segundo =
        escritor("MOVDOTMENSAL", u"SELECT CAST(IIF(NLANC = 1, NULL, 'b') AS VARCHAR(5)) AS TEXTO, 'x' AS OUTRA, "
                                 u"NLANC * 10 AS NUMERO FROM DESALD ORDER BY NLANC"_s);
    const esc::Escritor semColuna = escritor("PREVISAORECEITA", u"SELECT NLANC AS NUMERO FROM DESALD ORDER BY NLANC"_s);
    const generator::PlanoGeracao plano{{u"ORÇAMENTO"_s, Caixa::Orcam, {primeiro, segundo, primeiro}}};

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        novaTela();
        eng->reiniciaLog();
        ASSERT_TRUE(roda(plano)) << erros.join(u'\n').toStdString();
        EXPECT_EQ(conteudo(u"dotacao.json"_s),
                  QByteArray("[{\"n\":\"001\",\"t\":\"10.50\"},{\"n\":\"002\",\"t\":\"0.00\"}]\r\n"));
        EXPECT_EQ(conteudo(u"movdotmensal.json"_s),
                  QByteArray("[{\"n\":\"010\",\"t\":\"\"},{\"n\":\"020\",\"t\":\"b\"}]\r\n"));
        ASSERT_EQ(eng->CdsLog.recordCount(), 1);
        eng->CdsLog.first();
        EXPECT_EQ(eng->CdsLog.fieldByName(u"DESCRICAO"_s).asString().trimmed(), u"SEM TEXTO 10"_s);

        novaTela();
        erros.clear();
        EXPECT_FALSE(roda({{u"RECEITA"_s, Caixa::Orcam, {semColuna}}}));
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(u"TEXTO"_s)) << erros[0].toStdString();
        erros.clear();
    }
}

TEST_F(GeradorTest, ErrorsReachTheApplicationWideHandlerByDefault)
{
    eng->aoErro = nullptr;
    const bool ok = roda({{u"ORÇAMENTO"_s,
                           Caixa::Orcam,
                           {escritor(u"DOTACAO"_s, {}, kEmpresas, {campo("dt", "D", 8, texto("31/02/2025"))})}}});
    EXPECT_FALSE(ok);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(tela->selecaoAtiva);
}

TEST_F(GeradorTest, ASecondRunCannotStartWhileOneRuns)
{
    int corpos = 0; // queries built: one per run that reaches the writer
    Escritor dotacao = escritor(u"DOTACAO"_s);
    dotacao.consulta = [&corpos](const generator::Periodo &) {
        ++corpos;
        return Consulta{kEmpresas, {}};
    };
    const generator::PlanoGeracao plano{{u"ORÇAMENTO"_s, Caixa::Orcam, {dotacao}}};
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
    EXPECT_EQ(conteudo(u"dotacao.json"_s).count("{"), 1);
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
    // before it goes, the window says the folder holds an incomplete remittance (REFORCOEMPENHO
    // is in no checklist item: not one of the run's files)
    ASSERT_EQ(tela->mensagens.size(), 1u);
    EXPECT_EQ(tela->mensagens[0].tipo, platform::ui::DlgType::Warning);
    EXPECT_TRUE(tela->mensagens[0].texto.contains(u"contém uma remessa incompleta (0 de 3 arquivos)"_s))
        << tela->mensagens[0].texto.toStdString();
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
        {"", 0},
        {"[]\r\n", 1},
        {"\r\n", 0},
        {"a", 1},
        {"a\r\nb\r\n", 2},
        {"a\nb", 2},
        {"\r\n\r\n", 2},
        {QByteArray(200000, 'x') + "\r\n" + QByteArray(70000, 'y'), 2},
        // a first line of carriage returns alone, longer than what is read at once
        {QByteArray(70000, '\r') + "\n", 0},
        {QByteArray(70000, '\r') + "x", 1},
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
    EXPECT_EQ(TdmGerarBase::Quantaslin(dir.file(u"nao_existe"_s)), 0);
    EXPECT_EQ(TdmGerarBase::DoubleQuotedStr(u"a b"_s), u"\"a b\""_s);
}

// The engine counts a file's lines from what it writes, in whatever pieces it writes them; the
// count must be the one of reading the file back.
TEST(GeradorAuxiliares, LinesCountedInPiecesAreTheFilesLines)
{
    testsupport::TempDir dir;
    const QByteArray arquivos[] = {
        "",
        "[]\r\n",
        "\r\n",
        "\r\r\r",
        "a",
        "a\r\nb\r\n",
        "a\nb",
        "\r\n\r\n",
        "\r\rx\r\n",
        "x\r\n\r\n\r\n",
        QByteArray(3000, '\r') + "\n" + QByteArray(10, 'y'),
        QByteArray(3000, '\r') + "x",
        QByteArray(5000, 'x') + "\r\n" + QByteArray(700, 'y'),
    };
    int n = 0;
    for (const QByteArray &bytes : arquivos) {
        const QString arquivo = dir.file(u"p%1"_s.arg(++n));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const int esperado = TdmGerarBase::Quantaslin(arquivo);
        // whole, cut once at every place, and in pieces of a few sizes
        generator::ContaLinhas inteiro;
        inteiro.adiciona(bytes);
        EXPECT_EQ(inteiro.linhas(), esperado) << n;
        for (qsizetype corte = 0; corte <= bytes.size(); corte += bytes.size() > 64 ? 997 : 1) {
            generator::ContaLinhas c;
            c.adiciona(QByteArrayView(bytes).first(corte));
            c.adiciona(QByteArrayView(bytes).sliced(corte));
            EXPECT_EQ(c.linhas(), esperado) << n << " cut at " << corte;
        }
        for (const qsizetype tamanho : {1, 2, 3, 1024}) {
            generator::ContaLinhas c;
            for (qsizetype i = 0; i < bytes.size(); i += tamanho)
                c.adiciona(QByteArrayView(bytes).sliced(i, std::min(tamanho, bytes.size() - i)));
            EXPECT_EQ(c.linhas(), esperado) << n << " pieces of " << tamanho;
        }
    }
}

// ---------------------------------------------------------------- writers as values

namespace {

// A fixed-width edition in small: ".REM" files, a formatter that fits text to its width and
// one line per row.
class EdicaoLinhas : public generator::TEdicaoGerar {
public:
    QString extensao() const override { return u".REM"_s; }
    QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const override
    {
        return Tipo == u"N" ? Campo.rightJustified(Tamanho, u'0', true) : Campo.leftJustified(Tamanho, u' ', true);
    }
    std::unique_ptr<generator::SaidaRegistros> saidaRegistros(TdmGerarBase &g) const override
    {
        return generator::saidaLinhas(g);
    }
    const generator::PlanoGeracao &plano() const override { return m_plano; }

private:
    generator::PlanoGeracao m_plano;
};

} // namespace

TEST_F(GeradorTest, TheEditionDecidesTheRowOutput)
{
    // the same writer as value: one JSON array in the JSON edition, one line per row here
    eng->EMPRESA.clear();
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s)}}}));
    EXPECT_TRUE(conteudo(u"dotacao.json"_s).startsWith("[{\"empresa\":\"001\""));

    TdmGerarBase linhas(std::make_shared<EdicaoLinhas>());
    linhas.aoErro = eng->aoErro;
    linhas.reiniciaLog();
    novaTela();
    linhas.tela = tela.get();
    ASSERT_TRUE(linhas.executaGeracao([&] {
        linhas.executaPlano({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s)}}});
    })) << erros.join(u'|').toStdString();
    // the edition's formatter keeps the accents: the lines are Windows-1252
    const QByteArray esperado = platform::text::toWin1252(
        u"001"_s + u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ"_s.leftJustified(80) + u"\r\n002"_s
        + u"CÂMARA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ"_s.leftJustified(80) + u"\r\n"_s);
    EXPECT_EQ(conteudo(u"dotacao.rem"_s), esperado);
    ASSERT_EQ(tela->arquivos.size(), 1u);
    EXPECT_EQ(tela->arquivos[0].subItens.at(2), u"2"_s); // two lines

    // no rows: no bytes at all
    novaTela();
    linhas.tela = tela.get();
    linhas.EMPRESA = u"7"_s;
    ASSERT_TRUE(linhas.executaGeracao([&] {
        linhas.executaPlano({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"DOTACAO"_s)}}});
    }));
    EXPECT_EQ(conteudo(u"dotacao.rem"_s), QByteArray());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(GeradorTest, AWriterMayCarryARowOutputOfItsOwn)
{
    Escritor e = escritor(u"DOTACAO"_s);
    e.saida = generator::saidaLinhas;
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {e}}}));
    // the JSON edition's formatter, the writer's lines
    EXPECT_EQ(conteudo(u"dotacao.json"_s), "001" + kPrefeitura.toLatin1() + "\r\n");
}

TEST_F(GeradorTest, FilesOfFixedContentAreWritersToo)
{
    tela->listas[ListaMarcavel::REM].at(1).marcado = false; // MOVDOTMENSAL not ticked
    {
        QFile antigo(saida.file(u"movdotmensal.json"_s));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    ASSERT_TRUE(
        roda({{u"ORÇAMENTO"_s,
               Caixa::Orcam,
               {arquivoFixo("DOTACAO", {u"[]"_s}), arquivoFixo("MOVDOTMENSAL", {}), arquivoFixo("PREVISAORECEITA", {})}}}));
    EXPECT_EQ(conteudo(u"dotacao.json"_s), QByteArray("[]\r\n"));
    EXPECT_EQ(conteudo(u"movdotmensal.json"_s), QByteArray("antigo")); // not ticked: untouched
    EXPECT_EQ(conteudo(u"previsaoreceita.json"_s), QByteArray());      // created, empty
    ASSERT_EQ(tela->arquivos.size(), 2u);
    EXPECT_EQ(tela->arquivos[0].subItens.at(2), u"1"_s);
    EXPECT_EQ(tela->arquivos[1].subItens.at(2), u"0"_s);
    EXPECT_TRUE(tela->memo.isEmpty()); // no query
}

// A writer with a loop of its own writes through the edition's row output once its file is
// created; the engine closes the file. Unticked, the loop never runs.
TEST_F(GeradorTest, AWriterWithALoopOfItsOwnRunsBetweenCreationAndClose)
{
    tela->listas[ListaMarcavel::REM].at(1).marcado = false; // MOVDOTMENSAL not ticked
    int vezes = 0;
    const auto proprio = [&vezes](const char *tipo) {
        Escritor e;
        e.tipo = QString::fromLatin1(tipo);
        e.laco = [&vezes](TdmGerarBase &g) {
            ++vezes;
            EXPECT_TRUE(g.arquivoAberto());
            auto saida = g.edicao().saidaRegistros(g);
            for (const char *v : {"1", "2"}) {
                saida->campo(u"n"_s, QString::fromLatin1(v));
                saida->fimRegistro();
            }
            saida->fim();
        };
        return e;
    };
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {proprio("DOTACAO"), proprio("MOVDOTMENSAL")}}}));
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(conteudo(u"dotacao.json"_s), QByteArray(R"([{"n":"1"},{"n":"2"}])"
                                                      "\r\n"));
    EXPECT_FALSE(eng->arquivoAberto());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

// A writer its edition does not have yet: ticked, it touches no file (an older one stays) and
// leaves one finding, so the run can neither end clean nor lock; unticked or after a cancel,
// nothing at all.
TEST_F(GeradorTest, APendingWriterWritesNoFileAndReportsItself)
{
    const generator::escritores::Pendencia p{u"ARQUIVO AINDA NÃO GERADO"_s, u"DESMARQUE O ARQUIVO"_s};
    tela->listas[ListaMarcavel::REM].at(1).marcado = false; // MOVDOTMENSAL not ticked
    for (const char *nome : {"dotacao.json", "movdotmensal.json"}) {
        QFile antigo(saida.file(QString::fromLatin1(nome)));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    ASSERT_TRUE(
        roda({{u"ORÇAMENTO"_s,
               Caixa::Orcam,
               {escritorPendente("DOTACAO", p), escritorPendente("MOVDOTMENSAL", p), escritor(u"PREVISAORECEITA"_s)}}}));
    EXPECT_EQ(conteudo(u"dotacao.json"_s), QByteArray("antigo"));
    EXPECT_EQ(conteudo(u"movdotmensal.json"_s), QByteArray("antigo"));
    ASSERT_EQ(tela->arquivos.size(), 1u); // only the real writer's row
    EXPECT_EQ(tela->arquivos[0].arquivo, u"previsaoreceita.json"_s);
    EXPECT_EQ(eng->ErrosGeral, 1);
    ASSERT_EQ(eng->CdsLog.recordCount(), 1);
    eng->CdsLog.first();
    EXPECT_EQ(eng->CdsLog.fieldByName(u"ARQUIVO"_s).asString().trimmed(), u"DOTACAO.JSON"_s);
    EXPECT_EQ(eng->CdsLog.fieldByName(u"TIPOARQUIVO"_s).asString().trimmed(), u"ORÇAMENTO"_s);
    EXPECT_EQ(eng->CdsLog.fieldByName(u"REGISTRO"_s).asInteger(), 0);
    EXPECT_EQ(eng->CdsLog.fieldByName(u"DESCRICAO"_s).asString().trimmed(), p.problema);
    EXPECT_EQ(eng->CdsLog.fieldByName(u"RESOLVER"_s).asString().trimmed(), p.remedio);
    EXPECT_EQ(tela->combos[Combo::XML].itens, QStringList{u"DOTACAO.JSON"_s});

    // after a cancel a pending writer reports nothing
    eng->reiniciaLog();
    tela->aoProcessarEventos = [this](int) { eng->Cancelar(); };
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor(u"PREVISAORECEITA"_s), escritorPendente("DOTACAO", p)}}}));
    EXPECT_TRUE(eng->PararProgresso);
    EXPECT_EQ(eng->ErrosGeral, 0);
    EXPECT_EQ(eng->CdsLog.recordCount(), 0);
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(GeradorTest, TheRunsPeriodReachesTheQueriesAndTheTexts)
{
    eng->definePeriodo({2, 3, 2024});
    EXPECT_EQ(eng->EMPRESA, u"2"_s);
    EXPECT_EQ(eng->MES, u"'03'"_s);
    EXPECT_EQ(eng->Mexer, u"2024"_s);

    std::optional<generator::Periodo> recebido;
    Escritor e = escritor(u"DOTACAO"_s, {}, kEmpresas, {campo("competencia", "N", 6, competencia())});
    e.consulta = [&recebido](const generator::Periodo &p) {
        recebido = p;
        return consultaDoPeriodo(u"SELECT EMPRESA, NOME FROM TABEMPRESA WHERE :MES = 3 AND :ANO = 2024 ORDER BY EMPRESA"_s,
                                 p);
    };
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {e}}}));
    ASSERT_TRUE(recebido.has_value());
    EXPECT_EQ(recebido->empresa, 2);
    EXPECT_EQ(recebido->mes, 3);
    EXPECT_EQ(recebido->ano, 2024);
    EXPECT_EQ(conteudo(u"dotacao.json"_s),
              "[{\"empresa\":\"002\",\"nome\":\"" + kCamara.toLatin1() + "\",\"competencia\":\"202403\"}]\r\n");
}

// Under the JSON edition every letter, width and kind of column gives the same bytes whether the
// field reads it through col(), semEnter(), a fixed text or a plan column, or through a source of
// the writer's own around them. Accented letters, the bytes 0x80 to 0x9F, quotes, line breaks,
// NULLs, half-way amounts, years below 1000 and a text an edit left in characters Windows-1252
// lacks are among the values; the plan row changes between rows, to a text Windows-1252 lacks
// too. A dropped first key and a key with escapes show that the members' separators are right
// however the row starts.
TEST_F(GeradorTest, EveryFormOfSourceGivesTheSameFile)
{
    namespace esc = generator::escritores;
    const QString linha = u"SELECT CAST(%1 AS VARCHAR(40) CHARACTER SET WIN1252) AS T, "
                          u"CAST('abc' AS VARCHAR(10) CHARACTER SET WIN1252) AS U, CAST(%2 AS NUMERIC(18,2)) AS A, "
                          u"CAST(%3 AS NUMERIC(18,6)) AS B, CAST(%4 AS DATE) AS D, CAST(%5 AS INTEGER) AS I, "
                          u"%6 AS ORDEM FROM RDB$DATABASE"_s;
    const QStringList linhas{
        linha.arg(u"'A' || ASCII_CHAR(231) || ASCII_CHAR(227) || 'o & co'"_s, u"12345.67"_s, u"-0.00005"_s,
                  u"'1999-05-31'"_s, u"-42"_s, u"1"_s),
        linha.arg(u"'12.345/6-7 x' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'X'"_s, u"-0.01"_s, u"0.015"_s, u"'0999-12-31'"_s,
                  u"7"_s, u"2"_s),
        linha.arg(u"'\"q\" \\ b' || ASCII_CHAR(128) || ASCII_CHAR(138) || ASCII_CHAR(129) || ASCII_CHAR(9)"_s, u"NULL"_s,
                  u"NULL"_s, u"NULL"_s, u"NULL"_s, u"3"_s),
        linha.arg(u"NULL"_s, u"0"_s, u"123456789012.345678"_s, u"'9999-12-31'"_s, u"0"_s, u"4"_s),
        linha.arg(u"''"_s, u"-92233720368547758.07"_s, u"-0.000001"_s, u"'1899-12-30'"_s, u"2147483647"_s, u"5"_s),
    };
    const QString sql = linhas.join(u" UNION ALL "_s) + u" ORDER BY 7"_s;
    struct Leitura {
        const char *chave, *letra;
        int largura;
        esc::Fonte fonte;
    };
    const std::vector<Leitura> leituras{
        {"", "S", 5, esc::col("T")},
        {"k\"\\é", "S", 3, esc::col("U")},
        {"fS", "S", 50, esc::texto("UNIDADE Nº \"1\" ção")},
        {"fL", "S", 10, esc::texto("Łódź x")},
        {"fV", "V", 16, esc::vazio()},
        {"fE", "", 0, esc::vazio()},
        {"", "S", 8, esc::texto("fora")},
        {"pS", "S", 4, esc::semEnterDoPPA("ANOINI")},
        {"pN", "N", 3, esc::semEnterDoPPA("ANOINI")},
        {"pF", "", 0, esc::semEnterDoPPA("ANOFIM")},
        {"tS5", "S", 5, esc::col("T")},
        {"tS40", "S", 40, esc::col("T")},
        {"tS0", "S", 0, esc::col("T")},
        {"tN6", "N", 6, esc::col("T")},
        {"tI3", "I", 3, esc::col("T")},
        {"tC10", "C", 10, esc::col("T")},
        {"tC40", "C", 40, esc::col("T")},
        {"t", "", 0, esc::col("T")},
        {"tE40", "S", 40, esc::semEnter("T")},
        {"tE8", "N", 8, esc::semEnter("T")},
        {"tEC", "C", 40, esc::semEnter("T")},
        {"uS3", "S", 3, esc::col("U")},
        {"uN4", "N", 4, esc::col("U")},
        {"uC9", "C", 9, esc::col("U")},
        {"aV", "V", 16, esc::col("A")},
        {"aS10", "S", 10, esc::col("A")},
        {"aN6", "N", 6, esc::col("A")},
        {"bV", "V", 16, esc::col("B")},
        {"bV5", "V5", 16, esc::col("B")},
        {"dD", "D", 8, esc::col("D")},
        {"dS10", "S", 10, esc::col("D")},
        {"iN5", "N", 5, esc::col("I")},
        {"iV", "V", 16, esc::col("I")},
        {"iS3", "S", 3, esc::semEnter("I")},
        // a source of the writer's own
        {"fS5", "S", 5, [](const TdmGerarBase &g) { return g.CDS.fieldByName(u"T"_s).asString(); }},
        {"fI", "S", 10, [](const TdmGerarBase &g) { return QString::number(g.CDS.recNo() * -7); }},
    };
    const auto escritor = [&](const char *tipo, bool direto) {
        esc::Escritor e;
        e.tipo = QString::fromUtf8(tipo);
        e.filtraEmpresa = false;
        e.consulta = [sql](const generator::Periodo &) { return esc::Consulta{sql, {}}; };
        // the second row's U becomes a text with letters Windows-1252 has no byte for; the plan's
        // first year changes on some rows and stays on others
        e.edita = [](TdmGerarBase &g) {
            const qint64 ordem = g.CDS.fieldByName(u"ORDEM"_s).asInteger();
            const QString anos[] = {u"20\r\n22"_s, u"2ção1"_s, u"Ł9x8"_s, u"2ção1"_s, u"2ção1"_s};
            if (ordem != 5) {
                g.cdsPPA.edit();
                g.cdsPPA.fieldByName(u"ANOINI"_s).setAsString(anos[ordem - 1]);
                g.cdsPPA.post();
            }
            if (ordem != 2)
                return;
            g.CDS.edit();
            g.CDS.fieldByName(u"U"_s).setAsString(u"Łódź 1-2"_s);
            g.CDS.post();
        };
        for (const Leitura &l : leituras) {
            esc::Fonte f = l.fonte;
            if (!direto)
                f = [f](const TdmGerarBase &g) { return f(g); };
            e.campos.push_back(esc::campo(l.chave, l.letra, l.largura, f));
        }
        return e;
    };
    eng->cdsPPA.open();
    ASSERT_TRUE(roda({{u"ORÇAMENTO"_s, Caixa::Orcam, {escritor("DOTACAO", true), escritor("MOVDOTMENSAL", false)}}}))
        << erros.join(u'\n').toStdString();
    const QByteArray direto = conteudo(u"dotacao.json"_s);
    EXPECT_EQ(direto, conteudo(u"movdotmensal.json"_s));
    // and what both give, for a few of the values
    for (const char *trecho : {R"("tS5":"A\u00E7\u00E3o ")",
                               R"("tC10":"Acao   co")",
                               R"("tE40":"12.345/6-7 xX")",
                               R"("tN6":"123456")",
                               R"("uS3":"\u0141\u00F3d")",
                               R"("aV":"12345.67")",
                               R"("bV":"-0.00")",
                               R"("bV":"0.02")",
                               R"("dD":"09991231")",
                               R"("aV":"-9223372036854775")",
                               R"("tS40":"\"q\" \\ b\u20AC\u0160\u0081\t")",
                               R"("dD":"00000000")",
                               R"("iN5":"00042")",
                               R"([{"k\"\\\u00E9":"abc","fS":"UNIDADE N\u00BA \"1\" \u00E7\u00E3o")",
                               R"("fL":"\u0141\u00F3d\u017A x","fV":"0.00","fE":"")",
                               R"("pS":"2022","pN":"202")",
                               R"("pS":"2\u00E7\u00E3o","pN":"2\u00E7\u00E3")",
                               R"("pS":"\u01419x8","pN":"\u014198")",
                               R"("fS5":"A\u00E7\u00E3o ")",
                               R"("fI":"-35")"})
        EXPECT_TRUE(direto.contains(trecho)) << trecho << '\n' << direto.toStdString();
}
