// A file of a run in a folder colleagues share: whether this user may write it, and the refusal.
// The files belong to a colleague (uid 4242) and the check runs as nobody, a member of a common
// group (gid 4243) or not: root only.
#include "generator/pasta_compartilhada.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t kColega = 4242;
constexpr gid_t kComum = 4243;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// nobody, in the common group, as long as it lives; root again after it
class ComoNobody {
public:
    ComoNobody()
    {
        m_grupos.resize(size_t(::getgroups(0, nullptr)));
        m_grupos.resize(size_t(::getgroups(int(m_grupos.size()), m_grupos.data())));
        const gid_t grupos[] = {kComum};
        m_ok = ::setgroups(1, grupos) == 0 && ::setegid(kNogroup) == 0 && ::seteuid(kNobody) == 0;
    }
    ~ComoNobody()
    {
        // back to root: the rest of the program depends on it
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_grupos.size(), m_grupos.data()) != 0)
            std::abort();
    }
    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_grupos;
    bool m_ok = false;
};

struct No {
    const char *nome; // under the test's folder; ending with "/" a folder
    uid_t dono;
    gid_t grupo;
    mode_t modo;
};

struct Caso {
    const char *titulo;
    std::vector<No> nos;
    const char *arquivo;
    // empty: may be written; otherwise what the refusal names (after the test's folder)
    std::optional<const char *> recusa;
    const char *permissoes = nullptr;
};

} // namespace

TEST(PastaCompartilhada, AColleaguesFileIsRefusedWithItsOwnerAndWhatTheFolderNeeds)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives files to a colleague and checks as another user";
    const Caso casos[] = {
        {"umask 022: the colleague's file and folder",
         {{"ARQ2025/", kColega, kColega, 0755}, {"ARQ2025/DIDAVIVOZIZU.INI", kColega, kColega, 0644}},
         "ARQ2025/DIDAVIVOZIZU.INI",
         "ARQ2025",
         "0755"},
        {"a common group's folder, the file not group-writable",
         {{"ARQ2025/", kColega, kComum, 02775}, {"ARQ2025/DIDAVIVOZIZU.INI", kColega, kComum, 0644}},
         "ARQ2025/DIDAVIVOZIZU.INI",
         "ARQ2025/DIDAVIVOZIZU.INI",
         "0644"},
        {"a common group's folder and file, umask 002",
         {{"ARQ2025/", kColega, kComum, 02775}, {"ARQ2025/DIDAVIVOZIZU.INI", kColega, kComum, 0664}},
         "ARQ2025/DIDAVIVOZIZU.INI",
         std::nullopt},
        {"a common group's folder, no file yet",
         {{"ARQ2025/", kColega, kComum, 02775}},
         "ARQ2025/DIDAVIVOZIZU.INI",
         std::nullopt},
        {"the colleague's folder, no file yet",
         {{"ARQ2025/", kColega, kColega, 0755}},
         "ARQ2025/DIDAVIVOZIZU.INI",
         "ARQ2025",
         "0755"},
        {"a folder with the sticky bit: the colleague's file, writable by all",
         {{"ARQ2025/", 0, 0, 01777}, {"ARQ2025/LOG_ERROS.XML", kColega, kColega, 0666}},
         "ARQ2025/LOG_ERROS.XML",
         "ARQ2025/LOG_ERROS.XML",
         "0666"},
        {"a folder still to be made, in the colleague's folder",
         {{"VOVERER_8/", kColega, kColega, 0755}},
         "VOVERER_8/ARQ2025/DIDAVIVOZIZU.INI",
         "VOVERER_8",
         "0755"},
        {"a folder still to be made, in a common group's folder",
         {{"VOVERER_8/", kColega, kComum, 02775}},
         "VOVERER_8/ARQ2025/DIDAVIVOZIZU.INI",
         std::nullopt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
        const QString base = tmp.path() + u'/';
        for (const No &n : c.nos) {
            const QByteArray caminho = QFile::encodeName(base + QString::fromUtf8(n.nome));
            if (caminho.endsWith('/'))
                ASSERT_EQ(::mkdir(caminho.constData(), 0700), 0);
            else
                ASSERT_TRUE(QFile(QString::fromUtf8(caminho)).open(QIODevice::WriteOnly));
            ASSERT_EQ(::chown(caminho.constData(), n.dono, n.grupo), 0);
            ASSERT_EQ(::chmod(caminho.constData(), n.modo), 0);
        }
        QString recusa;
        {
            ComoNobody nobody;
            ASSERT_TRUE(nobody.ok());
            recusa = generator::recusaArquivoCompartilhado(base + QString::fromUtf8(c.arquivo));
        }
        if (!c.recusa) {
            EXPECT_EQ(recusa, QString());
            continue;
        }
        EXPECT_TRUE(recusa.contains(u"\"%1%2\""_s.arg(base, QString::fromUtf8(*c.recusa)))) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"do usuário 4242"_s)) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"permissões %1"_s.arg(QString::fromUtf8(c.permissoes)))) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"o usuário nobody"_s)) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"Nada foi gerado."_s)) << recusa.toStdString();
        for (const QString &conselho : {u"grupo comum"_s, u"set-group-ID"_s, u"chmod 2775"_s, u"umask 002"_s})
            EXPECT_TRUE(recusa.contains(conselho)) << recusa.toStdString();
    }
}
