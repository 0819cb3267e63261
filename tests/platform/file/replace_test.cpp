// May a user replace a file in a folder: the answer for the process itself and for another user
// by the modes, checked against what the kernel then does with a rename as that user. Folders
// and files belong to a colleague (uid 4242) or to nobody, in nobody's group or another (4243):
// root only.
#include "platform/file/replace.h"

#include "support/effective_user.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::Replace;

namespace {

// Raw numeric ids, used directly by chown, lchown and the effective-user switch. Root may give an
// entry to any id, whether or not the user database names it.
constexpr uid_t kColega = 4242;
constexpr gid_t kOutroGrupo = 4243;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534; // nobody's group in the user database

// What sits under the name before the rename. Nenhuma leaves the folder empty. For Link, modo
// stays unused, and lchown gives the link itself its owner and group.
struct Entrada {
    enum Tipo { Nenhuma, Arquivo, Link } tipo = Nenhuma;
    uid_t dono = 0;
    gid_t grupo = 0;
    mode_t modo = 0;
};

// Turns each answer into text, so an EXPECT_STREQ failure prints the name rather than a number. A
// value outside the four cases reads "?".
const char *nomeDe(Replace r)
{
    switch (r) {
    case Replace::Allowed:
        return "Allowed";
    case Replace::FolderClosed:
        return "FolderClosed";
    case Replace::FileClosed:
        return "FileClosed";
    case Replace::Sticky:
        return "Sticky";
    }
    return "?";
}

} // namespace

TEST(ReplaceTest, TheAnswerIsTheKernelsForTheUserAndForAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "pastas e arquivos de outros usuários pedem o superusuário";
    // A worked case: a folder of nobody's at 0577 refuses nobody even though the others' bits are
    // rwx. The owner's class lacks w, and the owner is judged by that class alone. "u+w" lifts it;
    // likewise 0644 lacks the owner's x, so "u+x" lifts that one.
    const struct Caso {
        const char *nome;
        uid_t donoPasta;
        gid_t grupoPasta;
        mode_t modoPasta;
        Entrada entrada;
        Replace esperado; // for nobody
        // the user's own protection: the chmod that lifts it, for nobody
        const char *chmod = "";
    } casos[] = {
        {"pasta de um colega, fechada", kColega, kOutroGrupo, 0755, {}, Replace::FolderClosed},
        {"pasta aberta a todos, sem arquivo", kColega, kOutroGrupo, 0777, {}, Replace::Allowed},
        {"pasta aberta ao grupo do usuário", kColega, kNogroup, 0775, {}, Replace::Allowed},
        {"pasta do usuário sem gravação para o dono, aberta aos outros",
         kNobody,
         kOutroGrupo,
         0577,
         {},
         Replace::FolderClosed,
         "u+w"},
        {"pasta do usuário sem busca para o dono", kNobody, kNogroup, 0644, {}, Replace::FolderClosed, "u+x"},
        {"pasta gravável mas sem busca para os outros", kColega, kOutroGrupo, 0776, {}, Replace::FolderClosed},
        {"arquivo de um colega só de leitura",
         kColega,
         kOutroGrupo,
         0777,
         {Entrada::Arquivo, kColega, kOutroGrupo, 0644},
         Replace::FileClosed},
        {"arquivo de um colega aberto a todos",
         kColega,
         kOutroGrupo,
         0777,
         {Entrada::Arquivo, kColega, kOutroGrupo, 0666},
         Replace::Allowed},
        {"arquivo e pasta do grupo do usuário",
         kColega,
         kNogroup,
         0775,
         {Entrada::Arquivo, kColega, kNogroup, 0664},
         Replace::Allowed},
        {"arquivo do usuário sem gravação para o dono, aberto ao grupo",
         kColega,
         kOutroGrupo,
         0777,
         {Entrada::Arquivo, kNobody, kNogroup, 0464},
         Replace::FileClosed,
         "u+w"},
        {"sticky: arquivo de um colega aberto a todos",
         kColega,
         kOutroGrupo,
         01777,
         {Entrada::Arquivo, kColega, kOutroGrupo, 0666},
         Replace::Sticky},
        {"sticky: o arquivo é do usuário",
         kColega,
         kOutroGrupo,
         01777,
         {Entrada::Arquivo, kNobody, kNogroup, 0644},
         Replace::Allowed},
        {"sticky: a pasta é do usuário",
         kNobody,
         kNogroup,
         01777,
         {Entrada::Arquivo, kColega, kOutroGrupo, 0666},
         Replace::Allowed},
        {"sticky: um link de um colega",
         kColega,
         kOutroGrupo,
         01777,
         {Entrada::Link, kColega, kOutroGrupo, 0},
         Replace::Sticky},
        {"um link de um colega para um arquivo fechado, fora do sticky",
         kColega,
         kOutroGrupo,
         0777,
         {Entrada::Link, kColega, kOutroGrupo, 0},
         Replace::Allowed},
    };
    const QByteArray nome = "empenho.json";
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh tree per case, so an entry renamed in by an earlier case never meets a later
        // one.
        testsupport::TempDir raiz;
        const QByteArray pasta = QFile::encodeName(raiz.file(u"pasta"_s));
        const QByteArray fonte = QFile::encodeName(raiz.file(u"fonte"_s));
        // The link cases point here: a root-owned 0600 file nobody cannot write. Outside a sticky
        // folder the answer is still Allowed, because the rename replaces the link and never
        // touches its target.
        const QByteArray fechado = QFile::encodeName(raiz.file(u"fechado"_s));
        ASSERT_EQ(::mkdir(pasta.constData(), 0700), 0);
        ASSERT_EQ(::mkdir(fonte.constData(), 0777), 0);
        // mkdir applies the umask to 0777, so the chmod makes the source folder open to nobody
        // whatever the mask is.
        ASSERT_EQ(::chmod(fonte.constData(), 0777), 0);
        ASSERT_TRUE(QFile(raiz.file(u"fechado"_s)).open(QIODevice::WriteOnly));
        ASSERT_EQ(::chmod(fechado.constData(), 0600), 0);
        const QByteArray alvo = pasta + '/' + nome;
        if (c.entrada.tipo == Entrada::Arquivo) {
            ASSERT_TRUE(QFile(QFile::decodeName(alvo)).open(QIODevice::WriteOnly));
            ASSERT_EQ(::chown(alvo.constData(), c.entrada.dono, c.entrada.grupo), 0);
            ASSERT_EQ(::chmod(alvo.constData(), c.entrada.modo), 0);
        } else if (c.entrada.tipo == Entrada::Link) {
            ASSERT_EQ(::symlink(fechado.constData(), alvo.constData()), 0);
            ASSERT_EQ(::lchown(alvo.constData(), c.entrada.dono, c.entrada.grupo), 0);
        }
        ASSERT_EQ(::chown(pasta.constData(), c.donoPasta, c.grupoPasta), 0);
        ASSERT_EQ(::chmod(pasta.constData(), c.modoPasta), 0);
        // Opened as root, before the switch, so the descriptors exist even where the folder's mode
        // would bar nobody. Every later call is made relative to them.
        const int pastaFd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int fonteFd = ::open(fonte.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(pastaFd, 0);
        ASSERT_GE(fonteFd, 0);

        // the superuser may do all of it
        EXPECT_STREQ(nomeDe(platform::mayReplace(pastaFd, nome)), "Allowed");
        EXPECT_STREQ(nomeDe(platform::userMayReplace(pastaFd, nome, 0)), "Allowed");
        // The answer for another user must come from the modes alone, with no switch of identity,
        // and match what nobody later gets from the kernel.
        EXPECT_STREQ(nomeDe(platform::userMayReplace(pastaFd, nome, kNobody)), nomeDe(c.esperado));
        Replace comoNobody = Replace::Allowed;
        QString chmodComoNobody, motivoComoNobody;
        bool renomeou = false;
        {
            // nobody's group list holds kNogroup, so the cases with that group reach the folder or
            // file through the group bits.
            testsupport::EffectiveUser nobody(kNobody, kNogroup, {kNogroup});
            ASSERT_TRUE(nobody.ok());
            comoNobody = platform::mayReplace(pastaFd, nome);
            struct stat recusado {};
            // The stat that ownProtectionChmod reads: the entry itself, not followed through a
            // link, when the file is refused; otherwise the folder.
            ASSERT_EQ(comoNobody == Replace::FileClosed
                          ? ::fstatat(pastaFd, nome.constData(), &recusado, AT_SYMLINK_NOFOLLOW)
                          : ::fstat(pastaFd, &recusado),
                      0);
            chmodComoNobody = platform::ownProtectionChmod(comoNobody, recusado);
            motivoComoNobody = platform::replaceRefusalReason(pastaFd, nome, comoNobody);
            // what the kernel does with the rename the save would make
            const int novo = ::openat(fonteFd, "novo", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            EXPECT_GE(novo, 0);
            ::close(novo);
            // The kernel's verdict. It needs write and search on both folders and, in a sticky
            // folder, nobody to own the replaced entry or the folder. It never needs write on the
            // replaced file.
            renomeou = ::renameat(fonteFd, "novo", pastaFd, nome.constData()) == 0;
        }
        EXPECT_STREQ(nomeDe(comoNobody), nomeDe(c.esperado));
        // a file the user may not write is refused by the save, though the rename would pass
        EXPECT_EQ(renomeou, c.esperado == Replace::Allowed || c.esperado == Replace::FileClosed);
        // The reason without a descriptor is empty only for Allowed, and each refusal has some
        // text.
        EXPECT_EQ(platform::replaceRefusalReason(c.esperado).isEmpty(), c.esperado == Replace::Allowed);
        // the user's own protection says how to lift it; a colleague's refusal reads as before
        EXPECT_EQ(chmodComoNobody, QString::fromLatin1(c.chmod));
        // A refusal of nobody's own protection must name it and quote the exact chmod, e.g. "chmod
        // u+w".
        if (*c.chmod) {
            EXPECT_TRUE(motivoComoNobody.contains(u"do próprio usuário"_s)) << motivoComoNobody.toStdString();
            EXPECT_TRUE(motivoComoNobody.contains(u"contra gravação"_s)) << motivoComoNobody.toStdString();
            EXPECT_TRUE(motivoComoNobody.contains(u"chmod "_s + QString::fromLatin1(c.chmod)))
                << motivoComoNobody.toStdString();
        } else {
            // A colleague's refusal read through the descriptor must be word for word the same as
            // the plain reason for that answer.
            EXPECT_EQ(motivoComoNobody, platform::replaceRefusalReason(c.esperado));
        }
        ::close(pastaFd);
        ::close(fonteFd);
    }
}
