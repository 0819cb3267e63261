// The output file written by a thread of its own: every byte in order across the blocks, a
// write that fails midway reported and the file dropped, no temporary file left behind.
#include "generator/gravador_arquivo.h"

#include "generator/limite_arquivo.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using generator::GravadorArquivo;

namespace {

class GravadorTest : public ::testing::Test {
protected:
    std::unique_ptr<GravadorArquivo> abre(qsizetype bloco, bool direto = true)
    {
        auto arquivo = std::make_unique<QSaveFile>(caminho());
        EXPECT_TRUE(arquivo->open(QIODevice::WriteOnly));
        return std::make_unique<GravadorArquivo>(std::move(arquivo), bloco, direto);
    }
    // whether the folder's file system takes direct writes at all
    bool aceitaDireto() const
    {
        const QByteArray nome = QFile::encodeName(pasta.file(u"sonda"_s));
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_DIRECT | O_CLOEXEC, 0600);
        bool ok = false;
        if (fd >= 0) {
            if (void *p = std::aligned_alloc(GravadorArquivo::kAlinhamento, GravadorArquivo::kAlinhamento)) {
                std::memset(p, 'x', GravadorArquivo::kAlinhamento);
                ok = ::pwrite(fd, p, GravadorArquivo::kAlinhamento, 0) == GravadorArquivo::kAlinhamento;
                std::free(p);
            }
            ::close(fd);
        }
        ::unlink(nome.constData()); // an open refused after the file was made leaves it behind
        return ok;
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

// Blocks of a multiple of the alignment go to the disk directly where the file system takes it
// and the last, partial block the usual way: the bytes are the same whichever way they went.
TEST_F(GravadorTest, EveryByteReachesTheFileInOrder)
{
    struct Caso {
        const char *nome;
        qsizetype bloco;
        std::vector<qsizetype> pedacos;
        bool blocoCheio; // at least one whole block of an aligned size is written
    };
    const Caso casos[] = {
        {"arquivo pequeno, sem thread", GravadorArquivo::kBlocoPadrao, {0, 1, 5, 100000, 2}, false},
        {"vazio", 8, {}, false},
        {"pedaços que enchem o bloco exatamente", 8, {8, 8, 4, 4, 8}, false},
        {"pedaços que cruzam blocos", 7, {1, 6, 8, 20, 0, 13, 3, 7}, false},
        {"um pedaço de muitos blocos", 4096, {1, 1 << 20, 4095, 3}, true},
        {"muitos blocos seguidos", 64, std::vector<qsizetype>(5000, 37), false},
        {"blocos alinhados, o último inteiro", 8192, std::vector<qsizetype>(64, 1024), true},
        {"blocos alinhados e uma cauda curta", 8192, {8192 * 3, 100, 8092, 8192, 4095}, true},
        {"bloco padrão, muitos blocos", GravadorArquivo::kBlocoPadrao, {(qsizetype(9) << 20) + 17}, true},
        {"blocos diretos sincronizados no caminho", GravadorArquivo::kBlocoPadrao,
         {GravadorArquivo::kSincronizaCada + 5000}, true},
    };
    const bool direto = aceitaDireto();
    for (const Caso &c : casos) {
        for (const bool permite : {true, false}) {
            SCOPED_TRACE(c.nome);
            SCOPED_TRACE(permite ? "escrita direta permitida" : "sem escrita direta");
            QByteArray esperado;
            auto g = abre(c.bloco, permite);
            int semente = 0;
            for (qsizetype n : c.pedacos) {
                const QByteArray p = pedaco(n, ++semente);
                esperado += p;
                ASSERT_TRUE(g->grava(p));
                EXPECT_EQ(g->pos(), esperado.size());
            }
            EXPECT_TRUE(g->esvazia());
            if (permite && direto && c.blocoCheio) {
                EXPECT_GT(g->escritoDireto(), 0);
            } else {
                EXPECT_EQ(g->escritoDireto(), 0);
            }
            EXPECT_EQ(g->escritoDireto() % GravadorArquivo::kAlinhamento, 0);
            EXPECT_TRUE(g->confirma());
            g.reset();
            EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
            EXPECT_TRUE(conteudo() == esperado) << conteudo().size() << " bytes, esperados " << esperado.size();
        }
    }
}

TEST_F(GravadorTest, ALineCutOffAfterManyBlocksLeavesWhatCameBeforeIt)
{
    // the cut falls inside the usual tail, inside a direct block, and on a block's edge
    const struct Caso {
        qsizetype bloco;
        qsizetype antes;
        qsizetype depois;
    } casos[] = {{16, 1000, 333}, {4096, 4096 * 5 + 100, 4096 * 3}, {4096, 4096 * 2, 4096 * 4 + 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.antes);
        auto g = abre(c.bloco);
        const QByteArray antes = pedaco(c.antes, 1);
        ASSERT_TRUE(g->grava(antes));
        const qint64 inicio = g->pos();
        ASSERT_TRUE(g->grava(pedaco(c.depois, 2)));
        EXPECT_TRUE(g->esvazia());
        EXPECT_TRUE(g->corta(inicio));
        EXPECT_TRUE(g->confirma());
        g.reset();
        EXPECT_TRUE(conteudo() == antes) << conteudo().size();
    }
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
        {"na thread, num limite alinhado", 4096, 4096 * 20, 1000},
        {"na thread, blocos que não são diretos", 1000, 100000, 1000},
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

namespace {

// The system calls of the direct path answered by the test: the k-th write or sync fails with
// the given error, or a write goes only halfway (and says so, or says less than went).
struct Falsas {
    static inline int escritas = 0;
    static inline int falhaEscrita = -1, erroEscrita = 0;
    // the syncs of the syncing thread and the one before the commit, told apart by the thread
    enum Onde { Nenhuma, NaThread, NaConfirmacao };
    static inline Onde falhaSincronia = Nenhuma;
    static inline int erroSincronia = 0;
    static inline std::atomic<int> sincroniasNaThread{0};
    static inline std::thread::id principal;
    enum Curta { Inteira, Metade, MetadeDitaMenos };
    static inline Curta escritaCurta = Inteira;
    static ssize_t pwrite(int fd, const void *p, size_t n, off_t off)
    {
        if (++escritas == falhaEscrita) {
            if (escritaCurta != Inteira) {
                const ssize_t r = ::pwrite(fd, p, n / 2, off);
                return escritaCurta == Metade || r <= 0 ? r : r - 1000;
            }
            errno = erroEscrita;
            return -1;
        }
        return ::pwrite(fd, p, n, off);
    }
    static int fdatasync(int fd)
    {
        const bool naThread = std::this_thread::get_id() != principal;
        if (naThread)
            ++sincroniasNaThread;
        if (falhaSincronia == (naThread ? NaThread : NaConfirmacao)) {
            errno = erroSincronia;
            return -1;
        }
        return ::fdatasync(fd);
    }
};

class GravadorFalhasTest : public GravadorTest {
protected:
    void SetUp() override
    {
        m_antes = GravadorArquivo::sistema();
        Falsas::escritas = 0;
        Falsas::sincroniasNaThread = 0;
        Falsas::principal = std::this_thread::get_id();
        GravadorArquivo::sistema() = {&Falsas::pwrite, &Falsas::fdatasync, 3 * kBloco};
    }
    void TearDown() override { GravadorArquivo::sistema() = m_antes; }
    static constexpr qsizetype kBloco = 8192;
    GravadorArquivo::Sistema m_antes;
};

// A direct write the file system refuses, or cuts short, sends the block and the rest the
// usual way and the file comes out whole; the disk's own error, from a direct write or from any
// sync up to the commit, fails the file, which never takes its name.
TEST_F(GravadorFalhasTest, ADirectWriteRefusedGoesTheUsualWayAndADiskErrorFailsTheFile)
{
    if (!aceitaDireto())
        GTEST_SKIP() << "o sistema de arquivos da pasta temporária recusa escrita direta";
    const struct Caso {
        const char *nome;
        int falhaEscrita, erroEscrita;
        Falsas::Curta curta;
        Falsas::Onde falhaSincronia;
        int erroSincronia;
        bool inteiro;          // the file comes out whole and takes its name
        qint64 blocosDiretos;  // when whole
    } casos[] = {
        {"recusada no primeiro bloco", 1, EINVAL, Falsas::Inteira, Falsas::Nenhuma, 0, true, 0},
        {"recusada no meio", 4, EOPNOTSUPP, Falsas::Inteira, Falsas::Nenhuma, 0, true, 3},
        // a short write of whole sectors goes on from where it stopped
        {"escrita curta alinhada", 2, 0, Falsas::Metade, Falsas::Nenhuma, 0, true, 7},
        {"escrita curta desalinhada", 2, 0, Falsas::MetadeDitaMenos, Falsas::Nenhuma, 0, true, 1},
        {"erro de E/S numa escrita direta", 3, EIO, Falsas::Inteira, Falsas::Nenhuma, 0, false, 0},
        {"disco cheio numa escrita direta", 1, ENOSPC, Falsas::Inteira, Falsas::Nenhuma, 0, false, 0},
        {"a sincronia no caminho falha", -1, 0, Falsas::Inteira, Falsas::NaThread, EIO, false, 0},
        {"a sincronia da confirmação falha", -1, 0, Falsas::Inteira, Falsas::NaConfirmacao, EDQUOT, false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        Falsas::falhaEscrita = c.falhaEscrita;
        Falsas::erroEscrita = c.erroEscrita;
        Falsas::escritaCurta = c.curta;
        Falsas::falhaSincronia = c.falhaSincronia;
        Falsas::erroSincronia = c.erroSincronia;
        QByteArray esperado;
        auto g = abre(kBloco);
        bool aceito = true;
        for (int i = 0; i < 20 && aceito; ++i) {
            const QByteArray p = pedaco(3000, i);
            esperado += p;
            aceito = g->grava(p);
        }
        if (c.falhaSincronia == Falsas::NaThread) {
            // the thread's sync comes while the blocks go on: wait for it, so that the failure
            // is the thread's own and not the commit's
            for (int i = 0; i < 1000 && Falsas::sincroniasNaThread == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_GT(Falsas::sincroniasNaThread, 0);
        }
        const bool esvaziou = g->esvazia();
        const bool confirmou = esvaziou && g->confirma();
        if (c.falhaSincronia != Falsas::Nenhuma) {
            // the thread's failure shows by the end of the writes, the last sync's only at the commit
            EXPECT_EQ(esvaziou, c.falhaSincronia == Falsas::NaConfirmacao);
        }
        if (c.inteiro) {
            EXPECT_TRUE(confirmou) << qPrintable(g->erro());
            EXPECT_EQ(g->escritoDireto(), c.blocosDiretos * kBloco);
            g.reset();
            EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
            EXPECT_TRUE(conteudo() == esperado) << conteudo().size() << " bytes, esperados " << esperado.size();
        } else {
            EXPECT_FALSE(confirmou);
            EXPECT_TRUE(g->falhou());
            EXPECT_EQ(g->erro(), qt_error_string(c.erroEscrita ? c.erroEscrita : c.erroSincronia));
            EXPECT_FALSE(g->grava("x"));
            g->cancela();
            g.reset();
            EXPECT_EQ(arquivos(), QStringList());
        }
        QFile::remove(caminho());
        TearDown();
    }
}

} // namespace
