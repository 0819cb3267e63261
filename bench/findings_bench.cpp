// findings_bench [ACHADOS ...]: a month of many findings through the generation window. For each
// number of findings asked (2,000 and 20,000 by default) it builds the synthetic accounting
// database (tests/fixtures/sintetica, as generation_bench does) large enough for about that many
// findings and runs the whole 2025 month of entity 1, January, twice on a program folder of its
// own:
//   - the engine alone: botaoGerar on a window without widgets (tests/support/fake_tela.h), all
//     types ticked;
//   - the real window offscreen (TFrmGerar25, 1366 x 768), all types ticked, "&Gerar Arquivos".
// The two sides take turns, twice each (FINDINGS_BENCH_PASSADAS=K: K times), and the better
// time of each is kept. It prints, per month: rows per large table, findings, the two times and
// their ratio ("window/engine"), and checks that every finding reached the window's grid.
//
// The findings of the synthetic database grow with its size, about FINDINGS_BENCH_POR_LINHA
// (0.046 by default) per row of a large table; with FINDINGS_BENCH_N=N the size is N whatever
// the findings asked. A month of 20,000 findings is a database of some 430,000 rows per large
// table: building it takes a while.
#include "bench_isql.h"
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator_janela/UGerar25.h"
#include "support/fake_tela.h"
#include "main/programa.h"
#include "platform/db/connection.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// A part of the synthetic database with its placeholders filled (as generation_bench fills them).
QString parteSintetica(const char *nome, qint64 n, int ano)
{
    QFile f(QStringLiteral(VAZERAV_FIXTURES_DIR "/sintetica/") + QString::fromLatin1(nome) + u".sql.in"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Exception(u"Sem o arquivo "_s + f.fileName());
    QString t = QString::fromUtf8(f.readAll());
    const std::pair<const char *, qint64> valores[] = {
        {"@N@", n},
        {"@D@", std::max<qint64>(10, n / 10)},
        {"@P@", std::clamp<qint64>(n / 100, 10, 9999)},
        {"@POUCOS@", std::max<qint64>(10, n / 100)},
        {"@ANO_3@", ano - 3},
        {"@ANO_2@", ano - 2},
        {"@ANO_1@", ano - 1},
        {"@ANO@", ano},
        {"@ANO1@", ano + 1},
        {"@ANO2@", ano + 2},
    };
    for (const auto &[marca, valor] : valores)
        t.replace(QLatin1String(marca), QString::number(valor));
    return t;
}

void constroiBase(const QString &base, qint64 n)
{
    testsupport::runCreateDb(base, testsupport::accountingSql());
    platform::db::Connection conn;
    conn.params().database = base;
    conn.params().user = QString::fromLatin1(testsupport::kDbUser);
    conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    conn.setParamCheck(false);
    for (const char *parte : {"1_orcamento", "2_execucao", "3_licitacao", "4_indices"})
        for (const QString &c : comandos(parteSintetica(parte, n, 2025)))
            conn.execute(c);
    conn.close();
}

class TelaBench : public testgen::FakeTela {
public:
    void adicionaLinhaMemo(const QString &) override {}
};

struct Medida {
    double segundos = 0;
    int achados = 0;
    int linhasGrade = -1; // the window's grid
};

// The engine alone, on a window without widgets.
Medida soMotor(const QString &saida)
{
    platform::ui::RecordingMessageService mensagens;
    platform::ui::ScopedMessageService guarda{mensagens};
    TDM dm;
    std::unique_ptr<TdmGerarBase> motor = programa::motorDaEdicao(2025, nullptr);
    TelaBench tela;
    motor->defineExercicio(2025);
    motor->tela = &tela;
    motor->iniciaForm();
    tela.pastaAtual = saida + u'/';
    auto &ent = tela.combos[generator::Combo::Ent];
    ent.indice = int(std::find(ent.dados.begin(), ent.dados.end(), std::optional<qint64>(1)) - ent.dados.begin());
    tela.combos[generator::Combo::Mes] = testgen::ComboFake{{u"01 - Janeiro "_s}, {std::nullopt}, 0};
    tela.listas[generator::ListaMarcavel::REM].clear();
    for (const auto &grupo : motor->edicao().plano())
        for (const auto &e : grupo.escritores)
            tela.tipos({e.escritor.tipo});
    QElapsedTimer t;
    t.start();
    if (!motor->botaoGerar())
        throw platform::Exception(u"O motor não terminou o mês: "_s + tela.textosMensagens().join(u" | "_s));
    return {t.nsecsElapsed() / 1e9, motor->ErrosGeral, -1};
}

// The real window, offscreen.
Medida janela(const QString &saida)
{
    platform::ui::RecordingMessageService mensagens;
    platform::ui::ScopedMessageService guarda{mensagens};
    TDM dm;
    TFrmGerar25 j(&programa::motorDaEdicao);
    j.setAttribute(Qt::WA_DontShowOnScreen);
    j.resize(1366, 768);
    j.show();
    QCoreApplication::processEvents();
    j.Cbent->setCurrentIndex(j.Cbent->findData(QVariant(qint64(1))));
    j.CbMes->setCurrentIndex(0);
    j.EdPasta->setText(saida + u'/');
    QElapsedTimer t;
    t.start();
    j.BtnOk->click();
    QCoreApplication::processEvents(); // the grid as the user first sees it
    const double s = t.nsecsElapsed() / 1e9;
    if (!j.geracaoConcluida() || !j.motor())
        throw platform::Exception(u"A janela não terminou o mês."_s);
    return {s, j.motor()->ErrosGeral, j.DBGrid1->model()->rowCount()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setEncerraPrograma([](int codigo) { std::exit(codigo); });
    TDM::setVerificaBibliotecaCliente(nullptr);

    std::vector<qint64> alvos;
    for (int i = 1; i < argc; ++i)
        alvos.push_back(std::atoll(argv[i]));
    if (alvos.empty())
        alvos = {2000, 20000};
    const double porLinha = qEnvironmentVariableIsSet("FINDINGS_BENCH_POR_LINHA")
                                ? qEnvironmentVariable("FINDINGS_BENCH_POR_LINHA").toDouble()
                                : 0.046;
    const qint64 nFixo = qEnvironmentVariableIntValue("FINDINGS_BENCH_N");
    const int passadas = std::max(1, qEnvironmentVariableIsSet("FINDINGS_BENCH_PASSADAS")
                                         ? qEnvironmentVariableIntValue("FINDINGS_BENCH_PASSADAS")
                                         : 2);

    try {
        std::printf("%10s %10s %10s %12s %12s %14s\n", "N", "findings", "in grid", "engine s", "window s", "window/engine");
        for (const qint64 alvo : alvos) {
            const qint64 n = nFixo > 0 ? nFixo : std::max<qint64>(1000, std::llround(double(alvo) / porLinha));
            testsupport::TempDir pasta;
            const QString base = pasta.file(u"SINTETICA.FDB"_s);
            QElapsedTimer t;
            t.start();
            constroiBase(base, n);
            std::fprintf(stderr, "N %lld: database built in %.1f s\n", n, t.nsecsElapsed() / 1e9);
            testapp::Instalacao inst(true, base);
            testsupport::TempDir saidaMotor, saidaJanela;
            // the two sides take turns, the better time of each kept: the first run of a month
            // also warms the database's caches
            Medida motor, tela;
            motor.segundos = tela.segundos = 1e30;
            for (int passada = 0; passada < passadas; ++passada) {
                const Medida m = soMotor(saidaMotor.path());
                std::fprintf(stderr, "  engine: %d findings in %.2f s\n", m.achados, m.segundos);
                if (m.segundos < motor.segundos)
                    motor = m;
                const Medida j = janela(saidaJanela.path());
                std::fprintf(stderr, "  window: %d findings in %.2f s\n", j.achados, j.segundos);
                if (j.segundos < tela.segundos)
                    tela = j;
            }
            std::printf("%10lld %10d %10d %12.2f %12.2f %14.2f\n", n, tela.achados, tela.linhasGrade, motor.segundos,
                        tela.segundos, tela.segundos / motor.segundos);
            if (tela.linhasGrade != tela.achados || tela.achados != motor.achados)
                std::printf("  (the grid or the engine disagree: %d findings through the engine)\n", motor.achados);
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
