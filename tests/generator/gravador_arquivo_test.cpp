// The output file written by a thread of its own: every byte in order across the blocks, a
// write that fails midway reported and the file dropped, no temporary file left behind.
#include "generator/gravador_arquivo.h"

#include "generator/limite_arquivo.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using generator::GravadorArquivo;

namespace {

class GravadorTest : public ::testing::Test {
protected:
    std::unique_ptr<GravadorArquivo> abre(qsizetype bloco)
    {
        auto arquivo = std::make_unique<QSaveFile>(caminho());
        EXPECT_TRUE(arquivo->open(QIODevice::WriteOnly));
        return std::make_unique<GravadorArquivo>(std::move(arquivo), bloco);
    }
    QString caminho() const { return pasta.file(u"saida.json"_s); }
    QByteArray conteudo() const
    {
        QFile f(caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // every file of the folder, a hidden temporary one included
    QStringList arquivos() const
    {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // distinct bytes, so that a piece out of place or twice shows
    static QByteArray pedaco(qsizetype tamanho, int semente)
    {
        QByteArray b(tamanho, Qt::Uninitialized);
        for (qsizetype i = 0; i < tamanho; ++i)
            b[i] = char('!' + (semente * 31 + i) % 90);
        return b;
    }

    testsupport::TempDir pasta;
};

TEST_F(GravadorTest, EveryByteReachesTheFileInOrder)
{
    struct Caso {
        const char *nome;
        qsizetype bloco;
        std::vector<qsizetype> pedacos;
    };
    const Caso casos[] = {
        {"arquivo pequeno, sem thread", GravadorArquivo::kBlocoPadrao, {0, 1, 5, 100000, 2}},
        {"vazio", 8, {}},
        {"pedaços que enchem o bloco exatamente", 8, {8, 8, 4, 4, 8}},
        {"pedaços que cruzam blocos", 7, {1, 6, 8, 20, 0, 13, 3, 7}},
        {"um pedaço de muitos blocos", 4096, {1, 1 << 20, 4095, 3}},
        {"muitos blocos seguidos", 64, std::vector<qsizetype>(5000, 37)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray esperado;
        auto g = abre(c.bloco);
        int semente = 0;
        for (qsizetype n : c.pedacos) {
            const QByteArray p = pedaco(n, ++semente);
            esperado += p;
            ASSERT_TRUE(g->grava(p));
            EXPECT_EQ(g->pos(), esperado.size());
        }
        EXPECT_TRUE(g->esvazia());
        EXPECT_TRUE(g->confirma());
        g.reset();
        EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
        EXPECT_TRUE(conteudo() == esperado) << conteudo().size() << " bytes, esperados " << esperado.size();
    }
}

TEST_F(GravadorTest, ALineCutOffAfterManyBlocksLeavesWhatCameBeforeIt)
{
    auto g = abre(16);
    const QByteArray antes = pedaco(1000, 1);
    ASSERT_TRUE(g->grava(antes));
    const qint64 inicio = g->pos();
    ASSERT_TRUE(g->grava(pedaco(333, 2)));
    EXPECT_TRUE(g->esvazia());
    EXPECT_TRUE(g->corta(inicio));
    EXPECT_TRUE(g->confirma());
    g.reset();
    EXPECT_TRUE(conteudo() == antes);
}

// Nothing takes the file's name and no temporary file stays, however the file ends short of
// its close: the thread is joined before its file goes.
TEST_F(GravadorTest, AFileNotConfirmedLeavesNothingBehind)
{
    const struct Caso {
        const char *nome;
        bool cancela; // false: only destroyed
        bool esvazia;
    } casos[] = {
        {"cancelado com blocos a caminho", true, false},
        {"destruído com blocos a caminho", false, false},
        {"destruído depois de esvaziado", false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto g = abre(4096);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(g->grava(pedaco(1000, i)));
        if (c.esvazia) {
            EXPECT_TRUE(g->esvazia());
        }
        if (c.cancela)
            g->cancela();
        g.reset();
        EXPECT_EQ(arquivos(), QStringList());
    }
}

// A disk that fills up while the thread writes: the first failure is kept and reported by the
// next call or the close, nothing more is written, and the file can only be dropped.
TEST_F(GravadorTest, AWriteThatFailsMidwayIsReportedAndNeverConfirmed)
{
    const struct Caso {
        const char *nome;
        qsizetype bloco;
        rlim_t limite;
        int pedacos; // of 1000 bytes
    } casos[] = {
        {"na thread, muitos blocos depois", 4096, 100000, 1000},
        {"na thread, no primeiro bloco", 4096, 10, 1000},
        {"no fechamento, sem thread", GravadorArquivo::kBlocoPadrao, 100000, 200},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testgen::LimiteDeArquivo limite;
        auto g = abre(c.bloco);
        limite.aplica(c.limite);
        int aceitos = 0;
        while (aceitos < c.pedacos && g->grava(pedaco(1000, aceitos)))
            ++aceitos;
        EXPECT_FALSE(g->esvazia());
        limite.restaura();
        EXPECT_TRUE(g->falhou());
        EXPECT_FALSE(g->erro().isEmpty());
        // a failure is never taken back: a later write does not go through
        EXPECT_FALSE(g->grava("x"));
        g->cancela();
        g.reset();
        EXPECT_EQ(arquivos(), QStringList());
        if (c.bloco < 1000 * c.pedacos) {
            EXPECT_LT(aceitos, c.pedacos); // noticed while the rows were still coming
        }
    }
}

// The older file handed over still open is closed by the file's thread, whichever way the
// new file ends, and the new file is written as usual.
TEST_F(GravadorTest, TheOlderFileHandedOverIsClosedWithTheFile)
{
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "confirmado" : "cancelado");
        const QByteArray antigoNome = QFile::encodeName(pasta.file(u"antigo"_s));
        const int fd = ::open(antigoNome.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::unlink(antigoNome.constData()), 0);
        auto g = abre(16);
        g->soltaAntigo(fd);
        const QByteArray bytes = pedaco(100, 7);
        ASSERT_TRUE(g->grava(bytes));
        EXPECT_TRUE(g->esvazia());
        if (confirma) {
            EXPECT_TRUE(g->confirma());
        } else {
            g->cancela();
        }
        g.reset();
        EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
        EXPECT_EQ(arquivos(), confirma ? QStringList({u"saida.json"_s}) : QStringList());
        if (confirma) {
            EXPECT_TRUE(conteudo() == bytes);
        }
        QFile::remove(caminho());
    }
}

} // namespace
