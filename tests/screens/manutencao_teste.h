#pragma once
// The maintenance windows on a fixture installation: the accounting database of the tests, the
// chart-of-accounts database with the court's revenue tables, the court revenue table file, and
// a main data module opened on them. Messages are recorded instead of shown.
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace testscreens {

inline QString S(const char16_t *s) { return QString::fromUtf16(s); }

// The reference database with the court's revenue tables of the demo (a recipe of the build).
inline QString referenciaReceitas() { return testsupport::prebuiltDb(QStringLiteral("referencia_receitas")); }

class ManutencaoTest : public ::testing::Test {
protected:
    explicit ManutencaoTest(const QString &contabil = testapp::Modelos::contabil()) : inst{false, contabil}
    {
        testsupport::copyDatabase(referenciaReceitas(), referencia());
        QFile::copy(testsupport::fixture(QStringLiteral("tabdef/AM_RECEITAS_2015.xml")),
                    inst.base() + QStringLiteral("TABDEF/AM_RECEITAS_2015.xml"));
    }
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
    }
    void TearDown() override
    {
        dm.reset();
        setEncerraPrograma(nullptr);
    }

    QString referencia() const { return inst.base() + QStringLiteral("TABDEF/TCE_PCASP.FDB"); }

    // Changes the databases before the program opens them; a failed statement fails the test.
    void preparaContabil(const QString &sql) const { confere(inst.isql(sql)); }
    void preparaReferencia(const QString &sql) const { confere(testsupport::isql(referencia(), sql)); }
    static void confere(const QString &saida)
    {
        ASSERT_FALSE(saida.contains(QStringLiteral("Statement failed")) || saida.contains(QStringLiteral("SQLSTATE")))
            << saida.toStdString();
    }

    void abre()
    {
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
    }
    // The exercise year of the entity row, as the windows read it.
    void exercicio(int ano)
    {
        platform::db::Params p;
        p.set(QStringLiteral("M"), platform::db::Value(QString::number(ano)));
        dm->Conexao.execute(QStringLiteral("UPDATE CADCLI SET MEXER = :M"), p);
        dm->QRCliente.close();
        dm->QRCliente.open();
    }

    // Rows of a statement on a connection of its own to the accounting database (what is
    // stored and committed), one text per row with the columns joined by "|"; NULL as "<null>".
    QStringList banco(const QString &sql) const
    {
        platform::db::Connection c;
        c.params().database = inst.exercicio();
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        c.params().password = QString::fromLatin1(testsupport::kDbPassword);
        c.open();
        const auto rows = c.select(sql);
        QStringList out;
        for (platform::db::RowId r = 0; r < rows->rowCount(); ++r) {
            QStringList cols;
            for (int f = 0; f < rows->fieldCount(); ++f)
                cols << (rows->isNull(r, f) ? QStringLiteral("<null>") : platform::db::valueAsString(rows->value(r, f)));
            out << cols.join(u'|');
        }
        c.close();
        return out;
    }

    // The texts of the recorded messages, "caption: text".
    QStringList mensagens() const
    {
        QStringList t;
        for (const auto &m : rec.shown())
            t << m.caption + QStringLiteral(": ") + m.text;
        return t;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guard{rec};
    testapp::Instalacao inst;
    std::unique_ptr<TDM> dm;
};

// Runs fn on the modal window that opens next (the window of a click or key), as soon as it is
// shown; fn closes it.
inline void naJanelaModal(std::function<void(QWidget *)> fn)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fn(w);
    });
    timer->start();
}

} // namespace testscreens
