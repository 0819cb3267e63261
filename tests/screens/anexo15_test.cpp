// The Anexo XV fill without the office: its rules as tables, the whole fill on a fake
// workbook (messages, save in place, what is written and when), and the source query on a
// fixture database.
#include "screens/anexo15.h"

#include "app/Intercept_FireDAC.h"
#include "platform/file/accounts.h"
#include "platform/file/privatefolder.h"
#include "platform/file/safefile.h"
#include "platform/ui/messages.h"
#include "support/effective_user.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"
#include "screens/officelock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using anexo15::Celula;
using anexo15::LinhaFonte;
using anexo15::Resultado;
using platform::ui::Icon;

namespace {

// ---- rules ---------------------------------------------------------------------------------

TEST(Anexo15Regras, BimesterGivesSheetNameOffsetAndMonthPairs)
{
    using P = std::pair<int, int>;
    struct Caso {
        int bimestre;
        const char *aba;
        int deslocamento;
        std::array<P, 6> meses;
    };
    const Caso casos[] = {
        {1, "Relação DC-RC Fev 2024", 0, {P{3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {1, 2}}},
        {2, "Relação DC-RC Ab 2024", 0, {P{5, 6}, {7, 8}, {9, 10}, {11, 12}, {1, 2}, {3, 4}}},
        {3, "Relação DC-RC Jun 2024", 0, {P{7, 8}, {9, 10}, {11, 12}, {1, 2}, {3, 4}, {5, 6}}},
        {4, "Relação DC-RC Ago 2024", 3, {P{9, 10}, {11, 12}, {1, 2}, {3, 4}, {5, 6}, {7, 8}}},
        {5, "Relação DC-RC Out 2024", 3, {P{11, 12}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}},
        {6, "Relação DC-RC Dez 2024", 3, {P{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.bimestre);
        EXPECT_EQ(anexo15::NomeAba(c.bimestre, QStringLiteral("2024")), QString::fromUtf8(c.aba));
        EXPECT_EQ(anexo15::Deslocamento(c.bimestre), c.deslocamento);
        EXPECT_EQ(anexo15::MesesDosPeriodos(c.bimestre), c.meses);
        // the months of each period, and the bimester only as a parameter
        const QString sql = anexo15::SqlFonte(c.bimestre);
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(sql.contains(QStringLiteral("COALESCE(R.VLR_REALIZADO_%1,0) + COALESCE(R.VLR_REALIZADO_%2,0) B%3")
                                         .arg(c.meses[k].first, 2, 10, QLatin1Char('0'))
                                         .arg(c.meses[k].second, 2, 10, QLatin1Char('0'))
                                         .arg(k + 1)))
                << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("WHERE R.BIMESTRE = :BIMESTRE AND")));
    }
    EXPECT_THROW(anexo15::NomeAba(0, QStringLiteral("2024")), std::invalid_argument);
    EXPECT_THROW(anexo15::SqlFonte(7), std::invalid_argument);
}

LinhaFonte linha(int numero)
{
    LinhaFonte l;
    l.LINHA = numero;
    l.B = {1, 2, 3, 4, 5, 6};
    l.TOTAL = 7;
    l.RP_TOTAL = 8;
    l.RP_CANC = 9;
    l.SALDO = 10;
    return l;
}

std::vector<Celula> celulas(int r, int ultimaColuna)
{
    std::vector<Celula> c;
    for (int col = 3; col <= ultimaColuna; ++col)
        c.push_back({r, col, double(col - 2)});
    return c;
}

TEST(Anexo15Regras, CellMapWritesCToIAndJToLOnlyForLines19And20)
{
    struct Caso {
        int linha, deslocamento;
        std::vector<Celula> esperado;
    };
    const Caso casos[] = {
        // bimester 5: a revenue line of CODIGO 2 and an expense line of CODIGO 5
        {13, 3, celulas(10, 9)},
        {19, 3, celulas(16, 12)},
        {20, 0, celulas(20, 12)},
        {21, 0, celulas(21, 9)},
        {17, 0, celulas(17, 9)},
        // the sheet's totals
        {12, 0, {}},
        {18, 3, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha);
        EXPECT_EQ(anexo15::CelulasDaLinha(linha(c.linha), c.deslocamento), c.esperado);
    }
}

TEST(Anexo15Regras, SheetNamesMatchPlainLettersWithoutCaseAndAccentedLettersExactly)
{
    const QString nome = QStringLiteral("Relação DC-RC Fev 2024");
    struct Caso {
        const char *aba;
        bool igual;
    };
    const Caso casos[] = {
        {"Relação DC-RC Fev 2024", true},  {"relação dc-rc fev 2024", true},  {"RELAçãO DC-RC FEV 2024", true},
        {"RELAÇÃO DC-RC FEV 2024", false}, {"Relacao DC-RC Fev 2024", false}, {"Relação DC-RC Fev 2024 ", false},
        {"Relação DC-RC Fev 2023", false}, {"Relação DC RC Fev 2024", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(anexo15::MesmoNomeAba(QString::fromUtf8(c.aba), nome), c.igual) << c.aba;
    EXPECT_EQ(anexo15::ProcuraAba({QStringLiteral("Capa"), QStringLiteral("relação dc-rc FEV 2024"), nome}, nome), 1);
    EXPECT_EQ(anexo15::ProcuraAba({QStringLiteral("Capa")}, nome), -1);
}

TEST(Anexo15Regras, ComparisonWritesTheExcessOnlyWhenTheRatioIsAboveTheLimit)
{
    struct Caso {
        double razao, limite;
        std::optional<double> excesso;
    };
    const Caso casos[] = {
        {0.97, 95, 2.0},
        {0.95, 95, std::nullopt},
        {0.9, 95, std::nullopt},
        // 100 x ratio is 95.00000000000001 in binary: equal once both have 15 digits
        {0.9500000000000001, 95, std::nullopt},
        {0.5, 0, 50.0},
        {0.955, 95.5, std::nullopt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.razao);
        const auto e = anexo15::Excesso(c.razao, c.limite);
        ASSERT_EQ(e.has_value(), c.excesso.has_value());
        if (e) {
            EXPECT_DOUBLE_EQ(*e, *c.excesso);
        }
    }
    EXPECT_EQ(anexo15::Arredonda15(0.1 + 0.2), 0.3);
}

TEST(Anexo15Regras, WhoMayReplaceTheWorkbookFollowsTheModeBitsOwnerAndGroup)
{
    using anexo15::Gravacao;
    const anexo15::Usuario ana{1000, {1000, 50}}, raiz{0, {0}};
    struct Caso {
        const char *nome;
        anexo15::DonoArquivo arquivo;
        anexo15::Usuario usuario;
        Gravacao esperado;
    };
    const Caso casos[] = {
        {"dona, 0644", {0644, 1000, 1000}, ana, Gravacao::Permitida},
        {"dona, 0444", {0444, 1000, 1000}, ana, Gravacao::Protegida},
        {"dona sem o próprio bit, 0464", {0464, 1000, 50}, ana, Gravacao::Protegida},
        {"grupo, 0660", {0660, 2000, 50}, ana, Gravacao::Permitida},
        {"grupo só leitura, 0640", {0640, 2000, 50}, ana, Gravacao::Protegida},
        {"outros, 0644", {0644, 2000, 60}, ana, Gravacao::Protegida},
        // writable by all, but the copy could not keep a group she is not in
        {"outros, 0666", {0666, 2000, 60}, ana, Gravacao::OutroGrupo},
        {"dona num grupo alheio, 0644", {0644, 1000, 60}, ana, Gravacao::OutroGrupo},
        // the superuser writes anything that has a write bit, and keeps any group
        {"raiz, 0444 de outro", {0444, 1000, 1000}, raiz, Gravacao::Protegida},
        {"raiz, 0444 própria", {0444, 0, 0}, raiz, Gravacao::Protegida},
        {"raiz, 0644 de outro", {0644, 1000, 60}, raiz, Gravacao::Permitida},
        {"raiz, 0600 própria", {0600, 0, 0}, raiz, Gravacao::Permitida},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(anexo15::PodeSubstituir(c.arquivo, c.usuario), c.esperado) << c.nome;
    EXPECT_EQ(anexo15::ArquivoDeTrava(QStringLiteral("/dados/Anexo XV.xls")), QStringLiteral("/dados/.~lock.Anexo XV.xls#"));
}

// ---- the fill on a fake workbook -----------------------------------------------------------

using Chave = std::tuple<int, int, int>; // sheet, row, column

// What the fake workbook holds and did; it outlives the workbook, which the fill frees.
struct Estado {
    bool excel97 = true;
    QStringList abas{QStringLiteral("Capa"), QStringLiteral("Relação DC-RC Fev 2025"),
                     QStringLiteral("Relação DC-RC Out 2025")};
    std::map<Chave, double> numeros;
    std::map<Chave, QString> textos;
    // formula cells: their stored result, and how they calculate
    std::map<Chave, double> resultados;
    std::map<Chave, std::function<double(const Estado &)>> formulas;
    // cells that hold a text or an error
    std::set<Chave> naoNumericos;
    int ativa = -1;
    int recalculos = 0;
    bool falhaAoSalvar = false;
    // messages already shown when the workbook was saved
    int mensagensAoSalvar = -1;
    // what happens beside the workbook while the office saves it
    std::function<void()> aoSalvar;
    QStringList salvos;
    bool aberta = false;
    bool fechada = false;
};

class FakeWorkbook : public screens::Workbook {
public:
    FakeWorkbook(Estado &e, platform::ui::RecordingMessageService &rec) : m_e(e), m_rec(rec) { m_e.aberta = true; }
    ~FakeWorkbook() override { m_e.fechada = true; }
    bool isExcel97() const override { return m_e.excel97; }
    int sheetCount() const override { return int(m_e.abas.size()); }
    QString sheetName(int sheet) const override { return m_e.abas.at(sheet); }
    void activateSheet(int sheet) override { m_e.ativa = sheet; }
    std::optional<double> number(int s, int r, int c) const override
    {
        if (m_e.naoNumericos.count({s, r, c}))
            return std::nullopt;
        if (auto it = m_e.resultados.find({s, r, c}); it != m_e.resultados.end())
            return it->second;
        if (auto it = m_e.numeros.find({s, r, c}); it != m_e.numeros.end())
            return it->second;
        return std::nullopt;
    }
    bool hasFormula(int s, int r, int c) const override { return m_e.formulas.count({s, r, c}) > 0; }
    QString formatCode(int, int, int) const override { return QStringLiteral("General"); }
    void setNumber(int s, int r, int c, double v) override
    {
        if (r < 1 || c < 1)
            throw screens::WorkbookError("célula inválida");
        m_e.formulas.erase({s, r, c});
        m_e.resultados.erase({s, r, c});
        m_e.numeros[{s, r, c}] = v;
    }
    void recalculate() override
    {
        ++m_e.recalculos;
        for (const auto &[k, f] : m_e.formulas)
            m_e.resultados[k] = f(m_e);
    }
    void saveAsExcel97(const QString &path) override
    {
        m_e.mensagensAoSalvar = int(m_rec.shown().size());
        if (m_e.aoSalvar)
            m_e.aoSalvar();
        if (m_e.falhaAoSalvar)
            throw screens::WorkbookError("disco cheio");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw screens::WorkbookError("não abre");
        f.write("PASTA SALVA\n");
        for (const auto &[k, v] : m_e.numeros)
            f.write(
                QStringLiteral("%1 %2 %3 %4\n").arg(std::get<0>(k)).arg(std::get<1>(k)).arg(std::get<2>(k)).arg(v).toUtf8());
        m_e.salvos << path;
    }

private:
    Estado &m_e;
    platform::ui::RecordingMessageService &m_rec;
};

class FakeEngine : public screens::WorkbookEngine {
public:
    FakeEngine(Estado &e, platform::ui::RecordingMessageService &rec) : m_e(e), m_rec(rec) {}
    std::unique_ptr<screens::Workbook> open(const QString &) override { return std::make_unique<FakeWorkbook>(m_e, m_rec); }

private:
    Estado &m_e;
    platform::ui::RecordingMessageService &m_rec;
};

class Anexo15Preenche : public ::testing::Test {
protected:
    void SetUp() override
    {
        screens::setEngineFactory([this]() -> std::unique_ptr<screens::WorkbookEngine> {
            ++motores;
            if (motorIndisponivel)
                throw screens::EngineUnavailable(
                    "O LibreOffice não respondeu em 120 segundos; a planilha não foi alterada.");
            return std::make_unique<FakeEngine>(e, rec);
        });
        // the offices of this user that run: none, unless a case says so (the machine's own,
        // the other tests' among them, are not the case's)
        screens::setRunningOfficesForTests([this] { return offices; });
        caminho = dir.file(QStringLiteral("anexo.xls"));
        escreve(caminho, original);
        // the template's ratio (row 24 minus the offset) and limit (row 28 minus the offset)
        for (const auto &[aba, d] : {std::pair{1, 0}, std::pair{2, 3}}) {
            const int s = aba, r12 = 12 - d, r18 = 18 - d;
            e.formulas[{s, 24 - d, 3}] = [s, r12, r18](const Estado &x) {
                double rc = 0, dc = 0;
                for (int c = 3; c <= 8; ++c) {
                    for (int r = r12 + 1; r <= r12 + 5; ++r)
                        rc += x.numeros.count({s, r, c}) ? x.numeros.at({s, r, c}) : 0;
                    for (int r = r18 + 1; r <= r18 + 5; ++r)
                        dc += x.numeros.count({s, r, c}) ? x.numeros.at({s, r, c}) : 0;
                }
                return rc == 0 ? 0 : dc / rc;
            };
            // stored when the template was last saved: nothing to do with the amounts
            e.resultados[{s, 24 - d, 3}] = 0.5;
            e.numeros[{s, 28 - d, 3}] = 95;
        }
        ambiente.exercicio = [] { return QStringLiteral("2025"); };
        ambiente.fonte = [this](int b) {
            bimestresLidos << b;
            if (erroBanco)
                throw std::runtime_error("lock conflict on no wait transaction");
            return fonte;
        };
        // the desktop's answer comes when the test gives it
        ambiente.abre = [this](const QString &p, std::function<void()> naoAbriu) {
            abertos << p;
            respostas.push_back(std::move(naoAbriu));
        };
    }
    void TearDown() override
    {
        screens::setEngineFactory(nullptr);
        screens::setRunningOfficesForTests(nullptr);
    }

    static void escreve(const QString &p, const QByteArray &conteudo)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    static QByteArray le(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    QStringList arquivosDaPasta() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList mensagens() const
    {
        QStringList t;
        for (const auto &m : rec.shown())
            t << m.caption + QStringLiteral(": ") + m.text;
        return t;
    }
    Resultado preenche(int bimestre) { return anexo15::Preenche(caminho, bimestre, ambiente); }
    // A revenue line worth 100 a period and an expense line worth the given share of it.
    void receitaEDespesa(double parte)
    {
        LinhaFonte r = linha(13);
        r.B = {100, 100, 100, 100, 100, 100};
        LinhaFonte d = linha(19);
        d.B = {100 * parte, 100 * parte, 100 * parte, 100 * parte, 100 * parte, 100 * parte};
        fonte = {r, d};
    }
    double numero(int s, int r, int c) const { return e.numeros.count({s, r, c}) ? e.numeros.at({s, r, c}) : -1; }

public:
    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    testsupport::TempDir dir;
    QString caminho;
    const QByteArray original = QByteArrayLiteral("conteúdo original da planilha do usuário");
    Estado e;
    anexo15::Ambiente ambiente;
    std::vector<LinhaFonte> fonte;
    QList<int> bimestresLidos;
    QStringList abertos;
    // what each hand-over calls where no program opened the workbook
    std::vector<std::function<void()>> respostas;
    bool erroBanco = false;
    bool motorIndisponivel = false;
    int motores = 0;
    std::optional<QStringList> offices = QStringList();
};

TEST_F(Anexo15Preenche, PathEmptyMissingOrAFolderStopsBeforeAnythingOpens)
{
    for (const QString &p : {QString(), QStringLiteral("   "), dir.file(QStringLiteral("nao_existe.xls")), dir.path()}) {
        SCOPED_TRACE(p.toStdString());
        rec.clear();
        EXPECT_EQ(anexo15::Preenche(p, 1, ambiente), Resultado::CaminhoInvalido);
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].text, QStringLiteral("O Caminho da Planilha informado não existe!"));
        EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    }
    EXPECT_EQ(motores, 0);
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(Anexo15Preenche, FillWritesTheRowsSavesInPlaceThenReportsSuccessAndOpens)
{
    LinhaFonte r13 = linha(13), r19 = linha(19), r12 = linha(12), r18 = linha(18), r21 = linha(21);
    r12.B[0] = r18.B[0] = 999;
    fonte = {r12, r13, r18, r19, r21};
    EXPECT_EQ(preenche(1), Resultado::Preenchida);

    EXPECT_EQ(bimestresLidos, QList<int>{1});
    EXPECT_EQ(e.ativa, 1);
    for (const Celula &c : celulas(13, 9))
        EXPECT_EQ(numero(1, c.linha, c.coluna), c.valor) << c.linha << ' ' << c.coluna;
    for (const Celula &c : celulas(19, 12))
        EXPECT_EQ(numero(1, c.linha, c.coluna), c.valor) << c.linha << ' ' << c.coluna;
    EXPECT_EQ(numero(1, 21, 9), 7);
    EXPECT_EQ(numero(1, 21, 10), -1);
    // the totals' rows are the sheet's own
    for (int c = 3; c <= 12; ++c) {
        EXPECT_EQ(numero(1, 12, c), -1);
        EXPECT_EQ(numero(1, 18, c), -1);
    }
    // the other bimester's sheet is untouched
    EXPECT_EQ(numero(2, 10, 3), -1);

    // the office saved inside a private folder of the temporary folder, gone now; the copy
    // took the original's place
    ASSERT_EQ(e.salvos.size(), 1);
    const QString privada = QFileInfo(e.salvos[0]).absolutePath();
    EXPECT_EQ(QFileInfo(privada).absolutePath(), QDir::tempPath());
    EXPECT_TRUE(QFileInfo(privada).fileName().startsWith(platform::privateFolderPrefix())) << qPrintable(privada);
    EXPECT_FALSE(QFileInfo::exists(privada));
    EXPECT_TRUE(le(caminho).startsWith("PASTA SALVA\n"));
    EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("anexo.xls")});
    // success only after the save, then the workbook opens for the user with the office gone
    EXPECT_EQ(e.mensagensAoSalvar, 0);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Planilha preenchida com Sucesso!"));
    EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(rec.shown()[0].icon, Icon::Information);
    EXPECT_EQ(abertos, QStringList{QFileInfo(caminho).canonicalFilePath()});
    EXPECT_TRUE(e.fechada);
}

TEST_F(Anexo15Preenche, SecondHalfSheetsAreThreeRowsHigher)
{
    fonte = {linha(13), linha(19)};
    EXPECT_EQ(preenche(5), Resultado::Preenchida);
    EXPECT_EQ(e.ativa, 2);
    for (const Celula &c : celulas(10, 9))
        EXPECT_EQ(numero(2, c.linha, c.coluna), c.valor);
    for (const Celula &c : celulas(16, 12))
        EXPECT_EQ(numero(2, c.linha, c.coluna), c.valor);
    EXPECT_EQ(numero(2, 13, 3), -1);
}

TEST_F(Anexo15Preenche, RowsOfTheSameLineOverwriteEachOtherInQueryOrder)
{
    LinhaFonte a = linha(14), b = linha(14);
    a.TOTAL = 1;
    b.TOTAL = 2;
    fonte = {a, b};
    preenche(1);
    EXPECT_EQ(numero(1, 14, 9), 2);
}

TEST_F(Anexo15Preenche, ComparisonUsesTheRatioOfTheAmountsJustWritten)
{
    struct Caso {
        double parte;
        double excesso; // -1: nothing written into D, E, F of row 28
    };
    // the stored ratio 0.5 would never exceed the limit: only a recalculation does
    for (const Caso &c : {Caso{0.97, 2}, Caso{0.95, -1}, Caso{0.40, -1}, Caso{1.10, 15}}) {
        SCOPED_TRACE(c.parte);
        SetUp();
        receitaEDespesa(c.parte);
        ASSERT_EQ(preenche(1), Resultado::Preenchida);
        for (int col = 4; col <= 6; ++col) {
            if (c.excesso < 0)
                EXPECT_EQ(numero(1, 28, col), -1);
            else
                EXPECT_NEAR(numero(1, 28, col), c.excesso, 1e-9);
        }
        EXPECT_NEAR(e.resultados.at({1, 24, 3}), c.parte, 1e-12);
        rec.clear();
        e = Estado{};
    }
}

TEST_F(Anexo15Preenche, ComparisonIsSkippedWithoutAFormulaOrANumericLimit)
{
    receitaEDespesa(0.99);
    struct Caso {
        const char *nome;
        std::function<void(Estado &)> prepara;
    };
    const Caso casos[] = {
        {"sem fórmula",
         [](Estado &x) {
             x.formulas.erase({1, 24, 3});
         }},
        {"limite vazio",
         [](Estado &x) {
             x.numeros.erase({1, 28, 3});
         }},
        {"razão com erro",
         [](Estado &x) {
             x.naoNumericos.insert({1, 24, 3});
         }},
        {"limite em texto",
         [](Estado &x) {
             x.naoNumericos.insert({1, 28, 3});
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto fonteDoCaso = fonte;
        SetUp();
        fonte = fonteDoCaso;
        c.prepara(e);
        EXPECT_EQ(preenche(1), Resultado::Preenchida);
        EXPECT_EQ(numero(1, 28, 4), -1);
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].text, QStringLiteral("Planilha preenchida com Sucesso!"));
        rec.clear();
        e = Estado{};
    }
}

TEST_F(Anexo15Preenche, NoDataSavesUnchangedAndOpensWithoutSuccess)
{
    EXPECT_EQ(preenche(5), Resultado::SemDados);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Atenção: Dados não encontrados. Gere as informações no módulo Raraz, Relatórios, 25 - "
                               "Art 167-A da CF - Percentual Receitas/Despesas Correntes")});
    EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    EXPECT_EQ(e.salvos.size(), 1);
    EXPECT_EQ(e.numeros.size(), 2u); // the two limits only
    EXPECT_EQ(abertos.size(), 1);
}

TEST_F(Anexo15Preenche, MissingSheetIsNamedThenTheWorkbookIsSavedUnchangedAndOpened)
{
    fonte = {linha(13)};
    EXPECT_EQ(preenche(2), Resultado::SemAba);
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Atenção: A aba \"Relação DC-RC Ab 2025\" não foi encontrada na planilha.")});
    EXPECT_EQ(rec.shown()[0].icon, Icon::Warning);
    EXPECT_TRUE(bimestresLidos.isEmpty());
    EXPECT_EQ(e.salvos.size(), 1);
    EXPECT_EQ(abertos.size(), 1);
}

TEST_F(Anexo15Preenche, FailuresLeaveTheOriginalAndOpenNothing)
{
    struct Caso {
        const char *nome;
        std::function<void(Anexo15Preenche &)> prepara;
        QString mensagem;
        int motores; // engines created
    };
    // the reason goes below the message
    const auto erro = [](const char *motivo) {
        return QStringLiteral("Atenção: Erro ao preencher a Planilha, contate o suporte do Sistema!\n\n")
               + QString::fromUtf8(motivo);
    };
    const Caso casos[] = {
        {"salvar falha", [](Anexo15Preenche &t) { t.e.falhaAoSalvar = true; }, erro("Disco cheio."), 1},
        {"não é Excel 97-2003", [](Anexo15Preenche &t) { t.e.excel97 = false; },
         erro("O arquivo não é uma pasta de trabalho do Excel 97-2003."), 1},
        // the office would take it for a new workbook and write one over it
        {"arquivo vazio", [](Anexo15Preenche &t) { escreve(t.caminho, QByteArray()); },
         erro("O arquivo não é uma pasta de trabalho do Excel 97-2003."), 0},
        {"erro do banco", [](Anexo15Preenche &t) { t.erroBanco = true; }, erro("Lock conflict on no wait transaction."), 1},
        {"linha fora da planilha", [](Anexo15Preenche &t) { t.fonte = {linha(0)}; }, erro("Célula inválida."), 1},
        {"sem exercício",
         [](Anexo15Preenche &t) { t.ambiente.exercicio = []() -> QString { throw std::runtime_error("sem DM"); }; },
         erro("Sem DM."), 0},
        {"LibreOffice indisponível", [](Anexo15Preenche &t) { t.motorIndisponivel = true; },
         QStringLiteral("Atenção: O LibreOffice não respondeu em 120 segundos; a planilha não foi alterada."), 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        fonte = {linha(13)};
        motores = 0;
        c.prepara(*this);
        const QByteArray antes = le(caminho);
        EXPECT_EQ(preenche(1), Resultado::Erro);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
        EXPECT_EQ(le(caminho), antes);
        EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("anexo.xls")});
        EXPECT_TRUE(abertos.isEmpty());
        EXPECT_EQ(motores, c.motores);
        rec.clear();
        e = Estado{};
        erroBanco = motorIndisponivel = false;
    }
}

TEST_F(Anexo15Preenche, AProtectedOrOpenWorkbookIsRefusedBeforeAnythingOpensIt)
{
    struct Caso {
        const char *nome;
        std::function<void(Anexo15Preenche &)> prepara;
        QString mensagem;
        bool soRaiz = false;     // makes a file of another user's
        bool comoColega = false; // the fill runs as nobody (the superuser's test only)
    };
    // nobody's group in the user database
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    testsupport::TempDir casa;
    const QString particular = casa.file(QStringLiteral("minha planilha.xls"));
    const Caso casos[] = {
        // read-only for everyone: refused whoever asks, the superuser too
        {"somente leitura",
         [](Anexo15Preenche &t) {
             QFile::setPermissions(t.caminho, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         },
         QStringLiteral("Atenção: A planilha está protegida contra gravação.")},
        // an office holds it: it would later save its own copy over the fill
        {"aberta no escritório",
         [](Anexo15Preenche &t) {
             escreve(t.dir.file(QStringLiteral(".~lock.anexo.xls#")),
                     "Ana Souza,ana,estacao,15.12.2026 10:30,file:///home/ana/.config/libreoffice/4;");
         },
         QStringLiteral("Atenção: A planilha está aberta em outro programa; feche-a e tente de novo.\n\nO arquivo de "
                        "trava \"%1\" diz que ela foi aberta por Ana Souza (usuário \"ana\") no computador "
                        "\"estacao\" desde 15/12/2026 10:30. Se a planilha não estiver aberta em nenhum programa, apague "
                        "esse arquivo (ele fica oculto, na pasta da planilha) e tente de novo.")
             .arg(dir.file(QStringLiteral(".~lock.anexo.xls#")))},
        // a colleague's link at the workbook's name in a shared folder, to a private workbook of
        // the user's elsewhere: the checked save's rule, before the office starts
        {"link de outro usuário",
         [&](Anexo15Preenche &t) {
             escreve(particular, "a planilha particular do usuário");
             ASSERT_EQ(::chmod(QFile::encodeName(particular).constData(), 0600), 0);
             ASSERT_TRUE(QFile::remove(t.caminho));
             ASSERT_TRUE(QFile::link(particular, t.caminho));
             ASSERT_EQ(::lchown(QFile::encodeName(t.caminho).constData(), 65534, 65534), 0);
         },
         QStringLiteral("Atenção: A planilha não pode ser gravada: o nome é um link simbólico de outro usuário."), true},
        // the workbook open to the user's group, in a sticky shared folder, but a colleague's: the
        // rename over it would be refused only after the office's whole work
        {"pasta com sticky bit, planilha de um colega",
         [](Anexo15Preenche &t) {
             ASSERT_EQ(::chmod(QFile::encodeName(t.dir.path()).constData(), 01777), 0);
             ASSERT_EQ(::chown(QFile::encodeName(t.caminho).constData(), 4242, kNogroup), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(t.caminho).constData(), 0664), 0);
         },
         QStringLiteral("Atenção: A planilha não pode ser substituída nesta pasta: a pasta tem o sticky bit, e só o "
                        "dono do arquivo ou o da pasta pode substituir o arquivo."),
         true, true},
        // the user's own workbook in a folder the user may not write
        {"pasta sem gravação",
         [](Anexo15Preenche &t) {
             ASSERT_EQ(::chmod(QFile::encodeName(t.dir.path()).constData(), 0755), 0);
             ASSERT_EQ(::chown(QFile::encodeName(t.caminho).constData(), kNobody, kNogroup), 0);
         },
         QStringLiteral("Atenção: A planilha não pode ser substituída nesta pasta: o usuário não tem permissão de "
                        "gravação na pasta."),
         true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.soRaiz && ::geteuid() != 0)
            continue;
        SetUp();
        fonte = {linha(13)};
        motores = 0;
        c.prepara(*this);
        const QByteArray antes = le(caminho);
        const QFileDevice::Permissions modo = QFileInfo(caminho).permissions();
        const QStringList pasta = arquivosDaPasta();
        {
            std::optional<testsupport::EffectiveUser> colega;
            if (c.comoColega) {
                colega.emplace(kNobody, kNogroup, std::vector<gid_t>{kNogroup});
                ASSERT_TRUE(colega->ok());
            }
            EXPECT_EQ(preenche(1), Resultado::Recusada);
        }
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
        EXPECT_EQ(motores, 0);
        EXPECT_TRUE(bimestresLidos.isEmpty());
        EXPECT_EQ(le(caminho), antes);
        EXPECT_EQ(QFileInfo(caminho).permissions(), modo);
        EXPECT_EQ(arquivosDaPasta(), pasta);
        EXPECT_TRUE(abertos.isEmpty());
        rec.clear();
        QFile::remove(dir.file(QStringLiteral(".~lock.anexo.xls#")));
        // the next case's workbook is made anew (the link's case left a link there)
        QFile::remove(caminho);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }
}

// ---- the office's lock beside the workbook --------------------------------------------------

// This computer's name, as the office writes it where the name holds a dot or the resolver gives
// no longer one.
QString esteComputador()
{
    char nome[256] = {};
    ::gethostname(nome, sizeof nome - 1);
    return QString::fromLocal8Bit(nome);
}
QString esteUsuario() { return platform::userName(::geteuid()); }

// A lock line as the office writes it: full name, system user, computer, time, profile.
QByteArray linhaDeTrava(const QString &nome, const QString &usuario, const QString &computador,
                        const char *hora = "16.12.2026 17:25")
{
    return (nome + u',' + usuario + u',' + computador + u',' + QString::fromLatin1(hora)
            + QStringLiteral(",file:///home/perfil/.config/libreoffice/4;"))
        .toUtf8();
}

const QString kAberta = QStringLiteral("Atenção: A planilha está aberta em outro programa; feche-a e tente de novo.\n\n");
const QString kApague = QStringLiteral(" Se a planilha não estiver aberta em nenhum programa, apague esse arquivo (ele "
                                       "fica oculto, na pasta da planilha) e tente de novo.");

// The removals of the lock name fail for a while (a share that answers EBUSY for a file just
// closed, or one that refuses).
int g_recusasDaTrava = 0;
int g_erroDaTrava = 0;
int unlinkatComRecusas(int pasta, const char *nome, int opcoes)
{
    if (g_recusasDaTrava > 0 && std::strcmp(nome, ".~lock.anexo.xls#") == 0) {
        --g_recusasDaTrava;
        errno = g_erroDaTrava;
        return -1;
    }
    return ::unlinkat(pasta, nome, opcoes);
}

// The office's line as it writes it (a '\' before a ',', ';' or '\' of a value, UTF-8), the first
// entry only; anything else is no lock, never a crash.
TEST(Anexo15Trava, TheOfficesLineIsReadAsItWritesItAndAnythingElseIsNoLock)
{
    struct Caso {
        const char *dados;
        std::optional<std::array<const char *, 5>> campos;
    };
    const Caso casos[] = {
        // as LibreOffice 7.4 without a window left it beside the workbook
        {",root,vm,16.12.2026 17:38,file:///tmp/h3/prof2;",
         {{"", "root", "vm", "16.12.2026 17:38", "file:///tmp/h3/prof2"}}},
        {"Silva\\, Ana\\; \\\\,ana,pc.exemplo.org,01.02.2025 08:00,file:///home/ana/.config/libreoffice/4;\n",
         {{"Silva, Ana; \\", "ana", "pc.exemplo.org", "01.02.2025 08:00", "file:///home/ana/.config/libreoffice/4"}}},
        {"João Araújo,joão,estação,01.02.2025 08:00,file:///p;e mais uma entrada,x,y,z,w;",
         {{"João Araújo", "joão", "estação", "01.02.2025 08:00", "file:///p"}}},
        {",,,,;", {{"", "", "", "", ""}}},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"a,b,c,d;", std::nullopt},
        {"a,b,c,d,e", std::nullopt},
        {"a,b,c,d,e,f;", std::nullopt},
        {"a;b,c,d,e;", std::nullopt},
        {"a\\x,b,c,d,e;", std::nullopt},
        {"a,b,c,d,e\\", std::nullopt},
        {"\xff\xfe\x00\x01,,,,", std::nullopt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dados);
        const std::optional<screens::OfficeLockEntry> e = screens::parseOfficeLock(QByteArrayView(c.dados));
        ASSERT_EQ(e.has_value(), c.campos.has_value());
        if (!e)
            continue;
        const auto &f = *c.campos;
        EXPECT_EQ(e->fullName, QString::fromUtf8(f[0]));
        EXPECT_EQ(e->userName, QString::fromUtf8(f[1]));
        EXPECT_EQ(e->host, QString::fromUtf8(f[2]));
        EXPECT_EQ(e->time, QString::fromUtf8(f[3]));
        EXPECT_EQ(e->profile, QString::fromUtf8(f[4]));
    }
}

// The offices of this user that run on this computer are told by their processes: an office's
// (soffice.bin, here a shell under that name) is named with its number; a fill's own office, run
// with a profile in a private folder of this program and a connection of its own, opens only
// copies there and is not counted.
TEST(Anexo15Trava, AnOfficeOfThisUserIsSeenAndAFillsOwnIsNot)
{
    screens::setRunningOfficesForTests(nullptr);
    testsupport::TempDir dir;
    const QString programa = dir.file(QStringLiteral("soffice.bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), programa));
    const QString perfil =
        QUrl::fromLocalFile(QDir::tempPath() + u'/' + platform::privateFolderPrefix() + QStringLiteral("a1B2c3"))
            .toString(QUrl::FullyEncoded);
    QProcess office, doPreenchimento;
    office.start(programa, {QStringLiteral("-c"), QStringLiteral("read x")});
    doPreenchimento.start(programa, {QStringLiteral("-c"), QStringLiteral("read x"), QStringLiteral("soffice.bin"),
                                     QStringLiteral("-env:UserInstallation=") + perfil, QStringLiteral("--headless"),
                                     QStringLiteral("--accept=pipe,name=vazerav_1_0;urp;StarOffice.ComponentContext")});
    ASSERT_TRUE(office.waitForStarted(10000));
    ASSERT_TRUE(doPreenchimento.waitForStarted(10000));
    const QString doOffice = QStringLiteral("soffice.bin, processo %1").arg(office.processId());
    const QString proprio = QStringLiteral("soffice.bin, processo %1").arg(doPreenchimento.processId());
    // both run under the office's name once each has been started
    const auto nome = [](const QProcess &p) {
        QFile f(QStringLiteral("/proc/%1/comm").arg(p.processId()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    };
    QElapsedTimer t;
    t.start();
    while ((nome(office) != "soffice.bin" || nome(doPreenchimento) != "soffice.bin") && t.elapsed() < 10000)
        QThread::msleep(10);
    const std::optional<QStringList> lista = screens::runningOffices();
    office.kill();
    doPreenchimento.kill();
    office.waitForFinished(10000);
    doPreenchimento.waitForFinished(10000);
    ASSERT_TRUE(lista.has_value());
    EXPECT_TRUE(lista->contains(doOffice)) << lista->join(u'\n').toStdString();
    EXPECT_FALSE(lista->contains(proprio)) << lista->join(u'\n').toStdString();
}

// An office that ended with the workbook open (the window-less one the desktop's opener started
// after a fill: it cannot show the workbook and aborts) leaves its lock, naming this user and this
// computer. No office of this user holds it: the fill runs, as the office itself would open the
// workbook, and the lock goes once the workbook is saved. A share that answers EBUSY for a moment
// is waited for; one that refuses leaves the lock, and the next fill runs as well.
TEST_F(Anexo15Preenche, AStaleLockOfThisUserOnThisComputerDoesNotStopTheFillAndGoes)
{
    const QString trava = dir.file(QStringLiteral(".~lock.anexo.xls#"));
    struct Caso {
        const char *nome;
        QByteArray conteudo;
        int recusas = 0, erro = 0;
        bool fica = false;
    };
    const Caso casos[] = {
        {"do office sem janela", linhaDeTrava(QString(), esteUsuario(), esteComputador())},
        {"com nome completo", linhaDeTrava(QStringLiteral("Ana Souza"), esteUsuario(), esteComputador())},
        {"compartilhamento ocupado por um momento", linhaDeTrava(QString(), esteUsuario(), esteComputador()), 2, EBUSY},
        {"compartilhamento que não deixa apagar", linhaDeTrava(QString(), esteUsuario(), esteComputador()), 1000, EPERM,
         true},
    };
    auto &unlinkat = platform::SafeFile::system().unlinkat;
    const auto doSistema = unlinkat;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        fonte = {linha(13)};
        escreve(trava, c.conteudo);
        g_recusasDaTrava = c.recusas;
        g_erroDaTrava = c.erro;
        unlinkat = unlinkatComRecusas;
        // the next fill too, where the lock stays
        for (int vez = 0; vez < (c.fica ? 2 : 1); ++vez) {
            escreve(caminho, original);
            EXPECT_EQ(preenche(1), Resultado::Preenchida);
        }
        unlinkat = doSistema;
        EXPECT_EQ(mensagens(), QStringList(c.fica ? 2 : 1, QStringLiteral("Informação: Planilha preenchida com Sucesso!")));
        EXPECT_TRUE(le(caminho).startsWith("PASTA SALVA"));
        EXPECT_EQ(abertos.size(), c.fica ? 2 : 1);
        EXPECT_EQ(QFileInfo::exists(trava), c.fica);
        if (c.fica) {
            EXPECT_EQ(le(trava), c.conteudo);
        }
        QFile::remove(trava);
        rec.clear();
        abertos.clear();
    }
}

// A lock not proved this user's stale one on this computer stops the fill before the office
// starts, and the box names the lock file and who holds it (or why that cannot be told), with the
// way out; the lock stays as it is.
TEST_F(Anexo15Preenche, ALockNotProvedThisUsersStaleOneIsRefusedNamingTheLockFileAndWhoHoldsIt)
{
    const QString trava = dir.file(QStringLiteral(".~lock.anexo.xls#"));
    const QString eu = esteUsuario(), aqui = esteComputador();
    const QByteArray nossa = linhaDeTrava(QString(), eu, aqui);
    const QString porVoce = QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por você neste computador "
                                           "desde 16/12/2026 17:25, e ")
                                .arg(trava);
    testsupport::TempDir outra;
    struct Caso {
        const char *nome;
        std::function<void(Anexo15Preenche &)> prepara;
        QString motivo;
        bool soRaiz = false;
    };
    const auto escreveTrava = [trava](const QByteArray &conteudo) {
        return [trava, conteudo](Anexo15Preenche &) { escreve(trava, conteudo); };
    };
    const Caso casos[] = {
        {"outro computador", escreveTrava(linhaDeTrava(QStringLiteral("Ana Souza"), eu, QStringLiteral("outro-pc"))),
         QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por Ana Souza (usuário \"%2\") no computador "
                        "\"outro-pc\" desde 16/12/2026 17:25.")
                 .arg(trava, eu)
             + kApague},
        // a computer of the same name in another domain is another computer
        {"outro domínio", escreveTrava(linhaDeTrava(QString(), eu, aqui + QStringLiteral(".outro.invalid"))),
         QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta pelo usuário \"%2\" no computador \"%3\" desde "
                        "16/12/2026 17:25.")
                 .arg(trava, eu, aqui + QStringLiteral(".outro.invalid"))
             + kApague},
        {"outro usuário deste computador", escreveTrava(linhaDeTrava(QString(), QStringLiteral("colega-anexo"), aqui)),
         QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta pelo usuário \"colega-anexo\" no computador "
                        "\"%2\" desde 16/12/2026 17:25.")
                 .arg(trava, aqui)
             + kApague},
        {"LibreOffice aberto",
         [&](Anexo15Preenche &t) {
             escreve(trava, nossa);
             t.offices = QStringList{QStringLiteral("soffice.bin, processo 4321")};
         },
         porVoce
             + QStringLiteral("o LibreOffice está aberto (soffice.bin, processo 4321). Feche o LibreOffice e tente de "
                              "novo.")},
        {"processos desconhecidos",
         [&](Anexo15Preenche &t) {
             escreve(trava, nossa);
             t.offices = std::nullopt;
         },
         porVoce
             + QStringLiteral("não foi possível saber se o LibreOffice ainda está aberto (a lista de processos não pôde "
                              "ser lida).")
             + kApague},
        {"danificado", escreveTrava("isto não é uma trava\n"),
         QStringLiteral("O arquivo de trava \"%1\" não está no formato do LibreOffice: não se sabe quem abriu a planilha.")
                 .arg(trava)
             + kApague},
        {"vazio", escreveTrava(QByteArray()),
         QStringLiteral("O arquivo de trava \"%1\" está vazio: não se sabe quem abriu a planilha.").arg(trava) + kApague},
        {"grande demais", escreveTrava(nossa + QByteArray(5000, 'x')),
         QStringLiteral("O arquivo de trava \"%1\" não está no formato do LibreOffice: não se sabe quem abriu a planilha.")
                 .arg(trava)
             + kApague},
        // a link to a stale lock of the user's elsewhere: nothing through it is removed
        {"link",
         [&](Anexo15Preenche &) {
             escreve(outra.file(QStringLiteral("trava")), nossa);
             ASSERT_TRUE(QFile::link(outra.file(QStringLiteral("trava")), trava));
         },
         QStringLiteral("No lugar do arquivo de trava do LibreOffice, \"%1\", há um link simbólico.").arg(trava) + kApague},
        {"pasta", [&](Anexo15Preenche &) { ASSERT_TRUE(QDir().mkdir(trava)); },
         QStringLiteral("No lugar do arquivo de trava do LibreOffice, \"%1\", há uma pasta.").arg(trava) + kApague},
        {"dois nomes",
         [&](Anexo15Preenche &t) {
             escreve(trava, nossa);
             ASSERT_EQ(::link(QFile::encodeName(trava).constData(),
                              QFile::encodeName(t.dir.file(QStringLiteral("outro nome"))).constData()),
                       0);
         },
         QStringLiteral("O arquivo de trava \"%1\" tem mais de um nome.").arg(trava) + kApague},
        // the office makes its lock as the user it names
        {"de outro dono",
         [&](Anexo15Preenche &) {
             escreve(trava, nossa);
             ASSERT_EQ(::chown(QFile::encodeName(trava).constData(), 65534, 65534), 0);
         },
         QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta pelo usuário \"%2\" neste computador desde "
                        "16/12/2026 17:25, mas o arquivo é do usuário %3.")
                 .arg(trava, eu, platform::userName(65534))
             + kApague,
         true},
    };
    // a failing row stops itself only: the next one still runs, from a clean folder
    const auto confere = [&](const Caso &c) {
        SetUp();
        fonte = {linha(13)};
        motores = 0;
        c.prepara(*this);
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(trava).constData(), &antes), 0);
        const QByteArray conteudo = le(trava);
        const QStringList pasta = arquivosDaPasta();
        EXPECT_EQ(preenche(1), Resultado::Recusada);
        EXPECT_EQ(mensagens(), QStringList{kAberta + c.motivo});
        EXPECT_EQ(rec.shown().size() == 1 ? rec.shown()[0].icon : Icon::None, Icon::Error);
        EXPECT_EQ(motores, 0);
        EXPECT_EQ(le(caminho), original);
        EXPECT_EQ(arquivosDaPasta(), pasta);
        struct stat depois {};
        ASSERT_EQ(::lstat(QFile::encodeName(trava).constData(), &depois), 0);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        EXPECT_EQ(le(trava), conteudo);
        EXPECT_TRUE(abertos.isEmpty());
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.soRaiz && ::geteuid() != 0)
            continue;
        confere(c);
        rec.clear();
        abertos.clear();
        respostas.clear();
        offices = QStringList();
        QFile::remove(trava);
        QDir().rmdir(trava);
        QFile::remove(dir.file(QStringLiteral("outro nome")));
    }
    EXPECT_EQ(le(outra.file(QStringLiteral("trava"))), nossa);
}

// A lock that appears while the office works (someone opened the workbook meanwhile, or the
// user's own office took over the stale lock) stops the save: the workbook stays as it was and
// the box names the lock.
TEST_F(Anexo15Preenche, ALockThatAppearsDuringTheFillKeepsTheWorkbookAsItWas)
{
    const QString trava = dir.file(QStringLiteral(".~lock.anexo.xls#"));
    const QString eu = esteUsuario(), aqui = esteComputador();
    struct Caso {
        const char *nome;
        QByteArray antes; // empty: no lock before the fill
        QByteArray durante;
        QString motivo;
    };
    const Caso casos[] = {
        {"um colega abriu", QByteArray(),
         linhaDeTrava(QStringLiteral("Ana Souza"), QStringLiteral("ana"), QStringLiteral("estacao")),
         QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por Ana Souza (usuário \"ana\") no computador "
                        "\"estacao\" desde 16/12/2026 17:25.")
                 .arg(trava)
             + kApague},
        {"o office do usuário retomou a trava antiga", linhaDeTrava(QString(), eu, aqui),
         linhaDeTrava(QString(), eu, aqui, "16.12.2026 17:26"),
         QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por você neste computador desde 16/12/2026 "
                        "17:26.")
             .arg(trava)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        fonte = {linha(13)};
        if (!c.antes.isEmpty())
            escreve(trava, c.antes);
        e.aoSalvar = [&] {
            // a new file in its place, as the office writes it
            escreve(trava + QStringLiteral(".novo"), c.durante);
            ASSERT_EQ(::rename(QFile::encodeName(trava + QStringLiteral(".novo")).constData(),
                               QFile::encodeName(trava).constData()),
                      0);
        };
        EXPECT_EQ(preenche(1), Resultado::Recusada);
        EXPECT_EQ(mensagens(), QStringList{kAberta + c.motivo});
        EXPECT_EQ(le(caminho), original);
        EXPECT_EQ(le(trava), c.durante);
        EXPECT_TRUE(abertos.isEmpty());
        EXPECT_EQ(arquivosDaPasta(), (QStringList{QStringLiteral(".~lock.anexo.xls#"), QStringLiteral("anexo.xls")}));
        rec.clear();
        e = Estado{};
        QFile::remove(trava);
    }
}

TEST_F(Anexo15Preenche, ReplacedFileKeepsItsOwnerGroupAndModeAndALinkStaysALink)
{
    fonte = {linha(13)};
    struct stat antes {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &antes), 0);
    // a workbook shared with a group the program does not run as
    const gid_t grupo = ::getegid() + 4242;
    const bool raiz = ::geteuid() == 0;
    if (raiz) {
        ASSERT_EQ(::chown(QFile::encodeName(caminho).constData(), antes.st_uid, grupo), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0660), 0);
    const QString link = dir.file(QStringLiteral("atalho.xls"));
    ASSERT_TRUE(QFile::link(caminho, link));
    EXPECT_EQ(anexo15::Preenche(link, 1, ambiente), Resultado::Preenchida);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(le(caminho).startsWith("PASTA SALVA"));
    struct stat depois {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &depois), 0);
    EXPECT_EQ(depois.st_mode & 07777, 0660u);
    EXPECT_EQ(depois.st_uid, antes.st_uid);
    EXPECT_EQ(depois.st_gid, raiz ? grupo : antes.st_gid);
    EXPECT_EQ(arquivosDaPasta(), (QStringList{QStringLiteral("anexo.xls"), QStringLiteral("atalho.xls")}));
}

// A fill removes the private folders a killed fill of this program left, beside the workbook and
// in the temporary folder: only this user's, made on this computer, of a process that is gone.
// Another computer's, another user's, a running process's, and another user's file named like
// an older copy all stay.
TEST_F(Anexo15Preenche, OnlyTheFoldersAKilledFillLeftGo)
{
    // a process that ran and ended
    const pid_t morto = ::fork();
    if (morto == 0)
        ::_exit(0);
    ASSERT_GT(morto, 0);
    ASSERT_EQ(::waitpid(morto, nullptr, 0), morto);
    const QString m = QString::number(morto);
    const QString desteComputador =
        platform::privateFolderPrefix().chopped(QString::number(QCoreApplication::applicationPid()).size() + 1);
    const bool raiz = ::geteuid() == 0;

    const QString tmp = QDir::tempPath();
    const QString restoTmp = tmp + u'/' + desteComputador + m + QStringLiteral("-q1W2e3");
    const QString outroTmp = tmp + QStringLiteral("/.vazerav-tmp-outro-pc-%1-q1W2e3").arg(m);
    const QStringList vao{desteComputador + m + QStringLiteral("-a1B2c3")};
    QStringList ficam{QStringLiteral(".vazerav-tmp-outro-pc-%1-a1B2c3").arg(m),
                      desteComputador + QString::number(::getppid()) + QStringLiteral("-a1B2c3")};
    if (raiz)
        ficam << desteComputador + m + QStringLiteral("-d4E5f6");
    const QString salva = u'/' + QString::fromLatin1(platform::PrivateFolder::fileName());
    for (const QString &n : vao + ficam) {
        ASSERT_TRUE(QDir().mkpath(dir.file(n)));
        escreve(dir.file(n + salva), "x");
    }
    // the office's folder of a killed fill: one of the program's, under the dead process's name
    {
        platform::PrivateFolder doEscritorio(tmp, platform::PrivateFolder::OtherPrograms);
        ASSERT_TRUE(doEscritorio.isValid()) << qPrintable(doEscritorio.errorString());
        escreve(doEscritorio.path() + QStringLiteral("/lu1234.tmp"), "x");
        ASSERT_TRUE(QDir().rename(doEscritorio.path(), restoTmp));
    }
    ASSERT_TRUE(QDir().mkpath(outroTmp));
    escreve(outroTmp + QStringLiteral("/lu1234.tmp"), "x");
    // another user's file, named like a copy of the earlier fill
    const QString alheio = QStringLiteral(".~anexo15-%1-a1B2c3.xls").arg(m);
    escreve(dir.file(alheio), "do colega");
    ficam << alheio;
    if (raiz) {
        for (const QString &p : {dir.file(desteComputador + m + QStringLiteral("-d4E5f6")), dir.file(alheio)})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
    }
    fonte = {linha(13)};
    EXPECT_EQ(preenche(1), Resultado::Preenchida);
    QStringList esperado = ficam;
    esperado << QStringLiteral("anexo.xls");
    esperado.sort();
    QStringList agora = arquivosDaPasta();
    agora.sort();
    EXPECT_EQ(agora, esperado);
    EXPECT_EQ(le(dir.file(alheio)), QByteArray("do colega"));
    EXPECT_FALSE(QFileInfo::exists(restoTmp));
    EXPECT_TRUE(QFileInfo::exists(outroTmp + QStringLiteral("/lu1234.tmp")));
    QDir(outroTmp).removeRecursively();
    QDir(restoTmp).removeRecursively();
}

// No program opened the workbook: the user learns that it was filled (or only saved) and where
// it is, when the desktop answers, after the fill has returned.
TEST_F(Anexo15Preenche, AnOpenerThatFailsIsReportedWhenItAnswers)
{
    fonte = {linha(13)};
    EXPECT_EQ(preenche(1), Resultado::Preenchida);
    e.abas.removeAt(1);
    EXPECT_EQ(preenche(1), Resultado::SemAba);
    EXPECT_EQ(abertos, (QStringList{caminho, caminho}));
    const QString sucesso = QStringLiteral("Informação: Planilha preenchida com Sucesso!");
    const QString semAba = QStringLiteral("Atenção: A aba \"Relação DC-RC Fev 2025\" não foi encontrada na planilha.");
    EXPECT_EQ(mensagens(), (QStringList{sucesso, semAba}));
    ASSERT_EQ(respostas.size(), 2u);
    // the second answer first: each names its own fill
    respostas[1]();
    respostas[0]();
    EXPECT_EQ(mensagens(),
              (QStringList{sucesso, semAba,
                           QStringLiteral("Atenção: A planilha foi salva em \"%1\", mas nenhum programa deste computador "
                                          "a abriu; abra-a em um programa de planilhas.")
                               .arg(caminho),
                           QStringLiteral("Atenção: A planilha foi preenchida e salva em \"%1\", mas nenhum programa deste "
                                          "computador a abriu; abra-a em um programa de planilhas.")
                               .arg(caminho)}));
    EXPECT_EQ(rec.shown().back().icon, Icon::Warning);
}

// What is at the path is no workbook: something that is not a regular file (a named pipe would
// hold a reading fill for ever) or a file far larger than the court's workbook. Each is named in
// its box before anything reads it, and the office never starts.
TEST_F(Anexo15Preenche, APipeOrAFileFarLargerThanTheWorkbookIsRefusedBeforeAnythingReadsIt)
{
    const QString fifo = dir.file(QStringLiteral("planilha.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkFifo = dir.file(QStringLiteral("atalho.xls"));
    ASSERT_TRUE(QFile::link(fifo, linkFifo));
    // sparse: the size without the disk
    const auto grande = [this](const char *nome, qint64 tamanho) {
        const QString p = dir.file(QString::fromLatin1(nome));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(tamanho));
        return p;
    };
    const QString limite = grande("limite.xls", anexo15::kTamanhoMaximo + 1);
    const QString enorme = grande("colega.xls", qint64(1536) << 20);
    const auto naoComum = [](const QString &p, const char *tipo) {
        return QStringLiteral("Atenção: O Caminho da Planilha informado não é um arquivo comum: \"%1\" é %2, não uma "
                              "planilha.")
            .arg(p, QString::fromUtf8(tipo));
    };
    const auto muitoGrande = [](const QString &p, int mb) {
        return QStringLiteral("Atenção: O arquivo \"%1\" tem %2 MB, muito mais do que uma planilha do Anexo XV (até 64 "
                              "MB), e não foi lido. Confira o Caminho da Planilha informado.")
            .arg(p)
            .arg(mb);
    };
    struct Caso {
        QString caminho, mensagem;
        Resultado resultado;
    };
    const Caso casos[] = {
        {fifo, naoComum(fifo, "um pipe nomeado (FIFO)"), Resultado::CaminhoInvalido},
        {linkFifo, naoComum(linkFifo, "um pipe nomeado (FIFO)"), Resultado::CaminhoInvalido},
        {QStringLiteral("/dev/null"), naoComum(QStringLiteral("/dev/null"), "um dispositivo"), Resultado::CaminhoInvalido},
        {limite, muitoGrande(limite, 65), Resultado::Recusada},
        {enorme, muitoGrande(enorme, 1536), Resultado::Recusada},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        rec.clear();
        EXPECT_EQ(anexo15::Preenche(c.caminho, 1, ambiente), c.resultado);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        ASSERT_FALSE(rec.shown().empty());
        EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    }
    EXPECT_EQ(motores, 0);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(bimestresLidos.isEmpty());
    EXPECT_EQ(QFileInfo(limite).size(), anexo15::kTamanhoMaximo + 1);
}

// A workbook just under the limit is copied for the office in pieces: the fill runs in a child
// process whose address space has far less room than the file.
TEST_F(Anexo15Preenche, TheCopyForTheOfficeHoldsAPieceOfTheWorkbookNotAllOfIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "o AddressSanitizer reserva o espaço de endereços";
#endif
    constexpr qint64 tamanho = qint64(48) << 20;
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_TRUE(f.resize(tamanho));
    }
    fonte = {linha(13)};
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // the room the process takes now, and 24 MiB more: a copy read whole takes 48
        long paginas = 0, residentes = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
                paginas = 0;
            std::fclose(f);
        }
        if (paginas <= 0)
            ::_exit(90);
        const rlim_t limite = rlim_t(paginas) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(24) << 20);
        const rlimit r{limite, limite};
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            ::_exit(91);
        Resultado resultado = Resultado::Erro;
        try {
            resultado = preenche(1);
        } catch (...) {
            ::_exit(92);
        }
        ::_exit(resultado == Resultado::Preenchida ? 0 : 10 + int(resultado));
    }
    int estado = 0;
    QElapsedTimer t;
    t.start();
    pid_t fim = 0;
    while ((fim = ::waitpid(filho, &estado, WNOHANG)) == 0 && t.elapsed() < 120000)
        ::usleep(20000);
    if (fim == 0) {
        ::kill(filho, SIGKILL);
        ::waitpid(filho, &estado, 0);
        FAIL() << "o preenchimento não terminou em 120 s";
    }
    ASSERT_TRUE(WIFEXITED(estado)) << estado;
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "10 + Resultado, ou 90-92: a medida falhou";
    // the child's fill replaced the workbook
    EXPECT_TRUE(le(caminho).startsWith("PASTA SALVA\n"));
}

// ---- the source query ------------------------------------------------------------------------

class Anexo15Fonte : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new testsupport::FixtureDb(testsupport::accountingSql()
                                        << testsupport::fixture(QStringLiteral("accounting/seed_anexo15.sql"))
                                        << testsupport::fixture(QStringLiteral("screens/anexo15_fonte.sql")));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        conn.params().database = db->path();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
        conn.open();
    }
    static const LinhaFonte *comLinha(const std::vector<LinhaFonte> &ls, int l)
    {
        for (const auto &x : ls)
            if (x.LINHA == l)
                return &x;
        return nullptr;
    }

    static testsupport::FixtureDb *db;
    Intercept_FireDAC::TFDConnection conn;
};
testsupport::FixtureDb *Anexo15Fonte::db = nullptr;

TEST_F(Anexo15Fonte, ReadsTheBimesterRotatingTheMonthsAndCountingMissingMonthsAsZero)
{
    const auto ls = anexo15::LeFonte(conn, 1);
    // every revenue and expense row of the bimester, the report's totals included; no other type
    std::vector<int> linhas;
    for (const auto &l : ls)
        linhas.push_back(l.LINHA);
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, (std::vector<int>{12, 13, 14, 16, 18, 19, 20, 21}));

    const LinhaFonte *r13 = comLinha(ls, 13);
    ASSERT_NE(r13, nullptr);
    EXPECT_EQ(r13->B, (std::array<double, 6>{207, 211, 215, 219, 223, 203}));
    EXPECT_EQ(r13->TOTAL, 203);
    EXPECT_EQ(r13->RP_TOTAL, 0);
    EXPECT_EQ(r13->SALDO, 0);
    // months 11 and 12 are NULL
    const LinhaFonte *r16 = comLinha(ls, 16);
    ASSERT_NE(r16, nullptr);
    EXPECT_EQ(r16->B, (std::array<double, 6>{20, 20, 20, 20, 0, 20}));
    const LinhaFonte *r19 = comLinha(ls, 19);
    ASSERT_NE(r19, nullptr);
    EXPECT_DOUBLE_EQ(r19->B[5], 97.97 + 98.94);
    EXPECT_DOUBLE_EQ(r19->TOTAL, 196.91);
    EXPECT_EQ(r19->RP_TOTAL, 500);
    EXPECT_EQ(r19->RP_CANC, 20);
    EXPECT_DOUBLE_EQ(r19->SALDO, 676.91);
}

TEST_F(Anexo15Fonte, OtherBimestersAndNoRows)
{
    const auto cinco = anexo15::LeFonte(conn, 5);
    ASSERT_EQ(cinco.size(), 3u);
    const LinhaFonte *r13 = comLinha(cinco, 13);
    ASSERT_NE(r13, nullptr);
    EXPECT_EQ(r13->B, (std::array<double, 6>{2023, 2003, 2007, 2011, 2015, 2019}));
    const LinhaFonte *r19 = comLinha(cinco, 19);
    ASSERT_NE(r19, nullptr);
    EXPECT_EQ(r19->SALDO, 2025);
    EXPECT_TRUE(anexo15::LeFonte(conn, 3).empty());
}

TEST_F(Anexo15Fonte, AnAmountWithoutAValueCountsAsZeroInEveryColumn)
{
    const auto seis = anexo15::LeFonte(conn, 6);
    struct Caso {
        int linha;
        double total, rpTotal, rpCanc, saldo;
    };
    const Caso casos[] = {
        {19, 196.91, 0, 20, 176.91}, // no unpaid commitments
        {20, 0, 300, 5, 295},        // no accumulated amount
        {21, 30, 77, 0, 107},        // no cancellations
    };
    ASSERT_EQ(seis.size(), std::size(casos));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha);
        const LinhaFonte *l = comLinha(seis, c.linha);
        ASSERT_NE(l, nullptr);
        EXPECT_DOUBLE_EQ(l->TOTAL, c.total);
        EXPECT_DOUBLE_EQ(l->RP_TOTAL, c.rpTotal);
        EXPECT_DOUBLE_EQ(l->RP_CANC, c.rpCanc);
        EXPECT_DOUBLE_EQ(l->SALDO, c.saldo);
        EXPECT_EQ(l->B, (std::array<double, 6>{2, 2, 2, 2, 2, 2}));
    }
}

} // namespace
