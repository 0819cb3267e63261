// A file of a run in a folder colleagues share: whether this user may write it, and the refusal.
// The files belong to a colleague (uid 4242) and the check runs as nobody, a member of a common
// group (gid 4243) or not: root only.
#include "generator/pasta_compartilhada.h"

#include "support/effective_user.h"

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

// The colleague's uid and the shared group's gid. The expected refusals print both as bare numbers
// ("do usuário 4242", "grupo 4243"), so changing either constant means changing those texts too.
constexpr uid_t kColega = 4242;
constexpr gid_t kComum = 4243;
// The identity the check runs under. The expected texts print these ids as "nobody" and "nogroup",
// and an entry owned by kNobody counts as the user's own file or folder.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// One entry to create. The ownership fields are applied with chown and modo with a later chmod, so
// special bits such as set-group-ID (02775) or sticky (01777) reach the filesystem exactly as
// written here.
struct No {
    const char *nome; // under the test's folder; ending with "/" a folder
    uid_t dono;
    gid_t grupo;
    mode_t modo;
};

// The entries under `base`, made by root with their owner, group and mode, in order.
void criaNos(const QString &base, const std::vector<No> &nos)
{
    for (const No &n : nos) {
        // A trailing "/" survives the conversion to the local 8-bit encoding, and that slash is
        // what picks mkdir over creating a file.
        const QByteArray caminho = QFile::encodeName(base + QString::fromUtf8(n.nome));
        // Entries are made in vector order, so a folder must be listed before anything inside it.
        // Its 0700 creation mode is only temporary, because the chmod below replaces it.
        if (caminho.endsWith('/'))
            ASSERT_EQ(::mkdir(caminho.constData(), 0700), 0);
        else
            ASSERT_TRUE(QFile(QString::fromUtf8(caminho)).open(QIODevice::WriteOnly));
        // An ASSERT here returns only from criaNos, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test itself when creation fails.
        ASSERT_EQ(::chown(caminho.constData(), n.dono, n.grupo), 0);
        // chmod runs after chown so that the mode the check sees is the one asked for in the
        // table.
        ASSERT_EQ(::chmod(caminho.constData(), n.modo), 0);
    }
}

// The refusal for `arquivos` (under `base`) as nobody, a member of the common group.
QString recusaComoNobody(const QString &base, const std::vector<const char *> &arquivos)
{
    // Paths are built by plain concatenation, which relies on base ending in "/".
    QStringList caminhos;
    for (const char *a : arquivos)
        caminhos << base + QString::fromUtf8(a);
    // Every entry was already made as root before this point. The object lives only until this
    // function returns, so the refusal check is the only call made under the changed identity.
    testsupport::EffectiveUser nobody(kNobody, kNogroup, {kComum});
    // If the switch fails, the failure is recorded and a marker text is returned instead of
    // running the check as root. Root can write everything, so running as root would make every
    // case pass vacuously.
    EXPECT_TRUE(nobody.ok());
    return nobody.ok() ? generator::recusaArquivosCompartilhados(caminhos) : u"<não virou nobody>"_s;
}

// One scenario: the entries to create, the single path to check, and the expected refusal.
// permissoes is the four-digit octal mode the refusal must print. It is read only when recusa is
// set, so cases with std::nullopt may leave it null.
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
    // Both handing files to another uid and checking as another user need root, so without it the
    // test is skipped rather than failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives files to a colleague and checks as another user";
    // From the rows: when the folder is not writable by nobody, the refusal names the folder and
    // its mode (0755), whether or not the file exists. When the folder is group-writable but the
    // file is not, it names the file (0644). In a sticky 01777 folder even a 0666 file is refused.
    // For a path whose folders do not exist yet, the refusal names the nearest existing one
    // (VOVERER_8).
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
    // Each case gets its own fresh temporary folder, so entries from one case never affect
    // another.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        // Opened to 0755 so nobody can search the test folder itself; otherwise every case would
        // be refused at that level instead of at the entry under test.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
        const QString base = tmp.path() + u'/';
        // Stops this case when any chown, chmod, mkdir or open inside criaNos failed.
        ASSERT_NO_FATAL_FAILURE(criaNos(base, c.nos));
        const QString recusa = recusaComoNobody(base, {c.arquivo});
        // Cases with no refusal expected require an exactly empty string and skip the message
        // checks below.
        if (!c.recusa) {
            EXPECT_EQ(recusa, QString());
            continue;
        }
        // The named entry must appear quoted and absolute. For the first row that is base +
        // "ARQ2025", the folder, not the file.
        EXPECT_TRUE(recusa.contains(u"\"%1%2\""_s.arg(base, QString::fromUtf8(*c.recusa)))) << recusa.toStdString();
        // Parts every refusal of a colleague's entry must have: the owner as a number, the octal
        // mode, the user who was refused, and the closing sentence.
        EXPECT_TRUE(recusa.contains(u"do usuário 4242"_s)) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"permissões %1"_s.arg(QString::fromUtf8(c.permissoes)))) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"o usuário nobody"_s)) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(u"Nada foi gerado."_s)) << recusa.toStdString();
        // Each of these cases involves a colleague's entry, so each must carry the group advice,
        // with both the chmod and the umask way out.
        for (const QString &conselho : {u"grupo comum"_s, u"set-group-ID"_s, u"chmod 2775"_s, u"umask 002"_s})
            EXPECT_TRUE(recusa.contains(conselho)) << recusa.toStdString();
    }
}

// The files of one run in the program folder, the exercise folder and a sticky output folder:
// one box names every file the run would be refused for (alike ones of one folder together),
// each in the words of a single refusal, then "Nada foi gerado." and the advice once, for
// every folder named. Files the user may write are not named.
TEST(PastaCompartilhada, EveryFileARunWouldBeRefusedForIsNamedInOneBox)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives files to a colleague and checks as another user";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString base = tmp.path() + u'/';
    // Layout: a shared-group program folder holding the colleague's 0644 log, and an exercise
    // folder only the colleague can write. The sticky root-owned output folder holds two 0666
    // files and one 0644 file of the colleague, plus nobody's own 0644 unidade.json. contrato.json
    // is deliberately not created.
    ASSERT_NO_FATAL_FAILURE(criaNos(base, {
                                              {"programa/", kColega, kComum, 02775},
                                              {"programa/LOG_ERROS.XML", kColega, kComum, 0644},
                                              {"programa/VOVERER_8/", kColega, kComum, 02775},
                                              {"programa/VOVERER_8/ARQ2025/", kColega, kColega, 0755},
                                              {"saida/", 0, 0, 01777},
                                              {"saida/dotacao.json", kColega, kColega, 0666},
                                              {"saida/empenho.json", kColega, kColega, 0666},
                                              {"saida/obra.json", kColega, kColega, 0644},
                                              {"saida/unidade.json", kNobody, kNogroup, 0644},
                                          }));
    // Seven paths, but the expected box has four paragraphs. unidade.json is nobody's own writable
    // file, and contrato.json does not exist in a world-writable folder, so neither is named.
    const QString recusa = recusaComoNobody(base, {"programa/VOVERER_8/ARQ2025/DIDAVIVOZIZU.INI", "programa/LOG_ERROS.XML",
                                                   "saida/dotacao.json", "saida/empenho.json", "saida/obra.json",
                                                   "saida/unidade.json", "saida/contrato.json"});
    // Folder paths carry no trailing slash, matching how the refusal prints them.
    const QString programa = base + u"programa"_s, exercicio = base + u"programa/VOVERER_8/ARQ2025"_s,
                  saida = base + u"saida"_s;
    // Paragraphs follow the order of the requested paths, each ending in a blank line.
    // dotacao.json and empenho.json share one paragraph because they share folder, owner, mode and
    // reason. obra.json gets its own because its 0644 mode is a different reason from the
    // sticky-bit one. startsWith is used because the advice continues past this prefix.
    const QString esperado =
        u"Não foi possível gravar o arquivo \"%1/DIDAVIVOZIZU.INI\": a pasta \"%1\" é do usuário 4242 (grupo 4242, "
        u"permissões 0755) e o usuário nobody não pode gravar nela.\n\n"_s.arg(exercicio)
        + u"Não foi possível gravar o arquivo \"%1/LOG_ERROS.XML\": ele é do usuário 4242 (grupo 4243, permissões "
          u"0644), na pasta \"%1\", do usuário 4242 (grupo 4243, permissões 2775), e o usuário nobody não pode "
          u"substituí-lo.\n\n"_s.arg(programa)
        + u"Não foi possível gravar os arquivos \"dotacao.json\" e \"empenho.json\" da pasta \"%1\", do usuário "
          u"root (grupo root, permissões 1777): eles são do usuário 4242 (grupo 4242, permissões 0666), e o usuário "
          u"nobody não pode substituí-los: a pasta tem o sticky bit, e só o dono do arquivo ou o da pasta pode "
          u"substituir o arquivo.\n\n"_s.arg(saida)
        + u"Não foi possível gravar o arquivo \"%1/obra.json\": ele é do usuário 4242 (grupo 4242, permissões 0644), "
          u"na pasta \"%1\", do usuário root (grupo root, permissões 1777), e o usuário nobody não pode "
          u"substituí-lo.\n\n"_s.arg(saida)
        + u"Nada foi gerado. Para vários usuários gravarem na mesma pasta, o administrador do computador deve dar a "
          u"elas um grupo comum a todos eles"_s;
    EXPECT_TRUE(recusa.startsWith(esperado)) << recusa.toStdString();
    // The advice lists every folder named, each quoted and in order of first mention, in a single
    // chgrp and a single chmod. Here that is exercicio, programa, saida.
    const QString pastas = u"\"%1\" \"%2\" \"%3\""_s.arg(exercicio, programa, saida);
    EXPECT_TRUE(recusa.contains(u"(chgrp GRUPO %1 e chmod 2775 %1)"_s.arg(pastas))) << recusa.toStdString();
    // Four refused paragraphs, yet the closing sentence and the advice each appear once.
    EXPECT_EQ(recusa.count(u"Nada foi gerado."_s), 1);
    EXPECT_EQ(recusa.count(u"Para vários usuários"_s), 1);
}

// The user's own file or folder protected against writing (0444, 0555): the user frees it alone,
// so the box says it is protected and the chmod that frees it (or the file's removal), and gives
// no advice for several users; a file of the user's own in a colleague's group folder likewise.
TEST(PastaCompartilhada, TheUsersOwnProtectedFileOrFolderSaysHowToFreeIt)
{
    // Root is needed to give entries to nobody and then check as nobody.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives files to another user and checks as that user";
    // recusa holds the full expected text with %1 standing for base. Because base ends in "/", the
    // texts write "%1saida" with no slash between.
    struct CasoProprio {
        const char *titulo;
        std::vector<No> nos;
        const char *arquivo;
        std::optional<QString> recusa; // after the test's folder as %1
    };
    // Rows: a 0444 file gets "chmod u+w" or removal. A 0555 folder gets "chmod u+w". A 0444 folder
    // also lacks search permission, so it gets "u+wx". The user's own file inside a colleague's
    // group folder still gets the own-file wording. An own 0644 file in an own 0755 folder passes.
    const CasoProprio casos[] = {
        {"the user's own read-only file in the user's own folder",
         {{"saida/", kNobody, kNogroup, 0755}, {"saida/obra.json", kNobody, kNogroup, 0444}},
         "saida/obra.json",
         u"Não foi possível gravar o arquivo \"%1saida/obra.json\": ele é do usuário nobody (grupo nogroup, "
         u"permissões 0444), na pasta \"%1saida\", do usuário nobody (grupo nogroup, permissões 0755), e está "
         u"protegido contra gravação. O arquivo é do próprio usuário nobody: para liberá-lo, use chmod u+w "
         u"\"%1saida/obra.json\" ou apague-o. Nada foi gerado."_s},
        {"the user's own read-only folder, a folder still to be made in it",
         {{"saida/", kNobody, kNogroup, 0555}},
         "saida/2025/obra.json",
         u"Não foi possível gravar o arquivo \"%1saida/2025/obra.json\": a pasta \"%1saida\" é do usuário nobody "
         u"(grupo nogroup, permissões 0555) e está protegida contra gravação. A pasta é do próprio usuário nobody: "
         u"para liberá-la, use chmod u+w \"%1saida\". Nada foi gerado."_s},
        {"the user's own folder without write or search",
         {{"saida/", kNobody, kNogroup, 0444}},
         "saida/obra.json",
         u"Não foi possível gravar o arquivo \"%1saida/obra.json\": a pasta \"%1saida\" é do usuário nobody (grupo "
         u"nogroup, permissões 0444) e está protegida contra gravação. A pasta é do próprio usuário nobody: para "
         u"liberá-la, use chmod u+wx \"%1saida\". Nada foi gerado."_s},
        {"the user's own read-only file in a colleague's group folder",
         {{"saida/", kColega, kComum, 02775}, {"saida/obra.json", kNobody, kComum, 0444}},
         "saida/obra.json",
         u"Não foi possível gravar o arquivo \"%1saida/obra.json\": ele é do usuário nobody (grupo 4243, permissões "
         u"0444), na pasta \"%1saida\", do usuário 4242 (grupo 4243, permissões 2775), e está protegido contra "
         u"gravação. O arquivo é do próprio usuário nobody: para liberá-lo, use chmod u+w \"%1saida/obra.json\" ou "
         u"apague-o. Nada foi gerado."_s},
        {"the user's own file the user may write",
         {{"saida/", kNobody, kNogroup, 0755}, {"saida/obra.json", kNobody, kNogroup, 0644}},
         "saida/obra.json",
         std::nullopt},
    };
    for (const CasoProprio &c : casos) {
        SCOPED_TRACE(c.titulo);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
        const QString base = tmp.path() + u'/';
        ASSERT_NO_FATAL_FAILURE(criaNos(base, c.nos));
        const QString recusa = recusaComoNobody(base, {c.arquivo});
        // Exact equality, so no group advice may follow the own-entry text; arg(base) fills every
        // %1.
        EXPECT_EQ(recusa, c.recusa ? c.recusa->arg(base) : QString());
    }
}

// One run refused for files of several kinds: the user's own protected files and folder with the
// chmod in their own paragraphs, the colleague's file with the group advice, which names only the
// colleague's folder.
TEST(PastaCompartilhada, EachRefusalOfARunSaysItsOwnWayOut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives files to a colleague and checks as another user";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString base = tmp.path() + u'/';
    // Unlike the previous run, the exercise folder is nobody's own 02555 folder. The output folder
    // is nobody's 0755 folder with two own 0444 files and one colleague 0644 file, so own-entry
    // and colleague refusals mix in one box.
    ASSERT_NO_FATAL_FAILURE(criaNos(base, {
                                              {"programa/", kColega, kComum, 02775},
                                              {"programa/LOG_ERROS.XML", kColega, kComum, 0644},
                                              {"programa/VOVERER_8/", kColega, kComum, 02775},
                                              {"programa/VOVERER_8/ARQ2025/", kNobody, kComum, 02555},
                                              {"saida/", kNobody, kNogroup, 0755},
                                              {"saida/dotacao.json", kNobody, kNogroup, 0444},
                                              {"saida/empenho.json", kNobody, kNogroup, 0444},
                                              {"saida/obra.json", kColega, kComum, 0644},
                                              {"saida/unidade.json", kNobody, kNogroup, 0644},
                                          }));
    const QString recusa = recusaComoNobody(base, {"programa/VOVERER_8/ARQ2025/DIDAVIVOZIZU.INI", "programa/LOG_ERROS.XML",
                                                   "saida/dotacao.json", "saida/empenho.json", "saida/obra.json",
                                                   "saida/unidade.json", "saida/contrato.json"});
    const QString programa = base + u"programa"_s, exercicio = base + u"programa/VOVERER_8/ARQ2025"_s,
                  saida = base + u"saida"_s;
    // Own entries end with their own chmod sentence. The grouped pair gives one example chmod on
    // the first file only. Only the colleague's paragraphs lead to the shared closing and group
    // advice.
    const QString esperado =
        u"Não foi possível gravar o arquivo \"%1/DIDAVIVOZIZU.INI\": a pasta \"%1\" é do usuário nobody (grupo 4243, "
        u"permissões 2555) e está protegida contra gravação. A pasta é do próprio usuário nobody: para liberá-la, use "
        u"chmod u+w \"%1\".\n\n"_s.arg(exercicio)
        + u"Não foi possível gravar o arquivo \"%1/LOG_ERROS.XML\": ele é do usuário 4242 (grupo 4243, permissões "
          u"0644), na pasta \"%1\", do usuário 4242 (grupo 4243, permissões 2775), e o usuário nobody não pode "
          u"substituí-lo.\n\n"_s.arg(programa)
        + u"Não foi possível gravar os arquivos \"dotacao.json\" e \"empenho.json\" da pasta \"%1\", do usuário "
          u"nobody (grupo nogroup, permissões 0755): eles são do usuário nobody (grupo nogroup, permissões 0444) e "
          u"estão protegidos contra gravação. Os arquivos são do próprio usuário nobody: para liberá-los, use chmod "
          u"u+w em cada um deles (por exemplo chmod u+w \"%1/dotacao.json\") ou apague-os.\n\n"_s.arg(saida)
        + u"Não foi possível gravar o arquivo \"%1/obra.json\": ele é do usuário 4242 (grupo 4243, permissões 0644), "
          u"na pasta \"%1\", do usuário nobody (grupo nogroup, permissões 0755), e o usuário nobody não pode "
          u"substituí-lo.\n\n"_s.arg(saida)
        + u"Nada foi gerado. Para vários usuários gravarem na mesma pasta, o administrador do computador deve dar a "
          u"elas um grupo comum a todos eles"_s;
    EXPECT_TRUE(recusa.startsWith(esperado)) << recusa.toStdString();
    // The group advice names only programa and saida, the folders holding a colleague's file. The
    // exercise folder is left out although it is named first, because it is nobody's own.
    EXPECT_TRUE(recusa.contains(u"(chgrp GRUPO \"%1\" \"%2\" e chmod 2775 \"%1\" \"%2\")"_s.arg(programa, saida)))
        << recusa.toStdString();
    EXPECT_EQ(recusa.count(u"Para vários usuários"_s), 1);
}
