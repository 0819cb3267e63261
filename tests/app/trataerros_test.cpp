#include "app/TrataErros.h"
#include "app/filtro_entidade.h"
#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"
#include "support/fixed_mode_folder.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <map>
#include <optional>

#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets or unsets environment variables for the life of the guard.
class EnvGuard {
public:
    void set(const char *name, const QString &value)
    {
        save(name);
        qputenv(name, value.toLocal8Bit());
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }
    ~EnvGuard()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

private:
    void save(const char *name)
    {
        if (m_saved.count(name))
            return;
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

// A program folder of its own with the settings file, and a user data folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programa = tmp.path() + QStringLiteral("/prog/");
        appdata = tmp.path() + QStringLiteral("/appdata");
        ASSERT_TRUE(QDir().mkpath(programa));
        ASSERT_TRUE(QDir().mkpath(appdata));
        setPastaPrograma(programa);
        env.set("APPDATA", appdata);
        env.unset("USERDOMAIN");
    }
    void TearDown() override
    {
        setPastaPrograma(QString());
        setVerificaAppException({});
    }

    void ini(const QString &key, const QString &value, const QString &file = QStringLiteral("VOVERER.INI"))
    {
        platform::IniFile(programa + file).writeString(QStringLiteral("VOVERER"), key, value);
    }

    testsupport::TempDir tmp;
    EnvGuard env;
    QString programa, appdata;
};

} // namespace

TEST_F(SettingsTest, ProgramFolderWithoutTerminalServices)
{
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), programa);
    ini(QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("s"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), programa);
    ini(QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), programa);
    EXPECT_FALSE(QFileInfo::exists(appdata + QStringLiteral("/Dezadozo")));
}

TEST_F(SettingsTest, PerUserCopyIsMadeOnceAndNotRefreshed)
{
    // Blanks around S still count; the value is kept raw in the file.
    writeFile(programa + QStringLiteral("VOVERER.INI"), "[VOVERER]\r\nTERMINAL_SERVICES= S \r\nAno=2024\r\n");
    const QString usuario = appdata + QStringLiteral("/Dezadozo/VOVERER_8/");
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), usuario);
    const QByteArray first = readFile(usuario + QStringLiteral("Voverer.ini"));
    EXPECT_TRUE(first.contains("Ano=2024"));

    writeFile(programa + QStringLiteral("VOVERER.INI"), "[VOVERER]\r\nTERMINAL_SERVICES=S\r\nAno=2025\r\n");
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), usuario);
    EXPECT_EQ(readFile(usuario + QStringLiteral("Voverer.ini")), first);

    // Asked to replace, the copy is made again.
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI"), true), usuario);
    EXPECT_TRUE(readFile(usuario + QStringLiteral("Voverer.ini")).contains("Ano=2025"));
    EXPECT_EQ(ArquivoIniUsuario(), usuario + QStringLiteral("Voverer.ini"));
    // only the user's: it may hold the database password
    EXPECT_EQ(QFile::permissions(usuario + QStringLiteral("Voverer.ini")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(SettingsTest, CityFolderFromTheFolderAboveTheProgramFolder)
{
    programa = tmp.path() + QStringLiteral("/Apps/Manaus Centro/Q8/");
    ASSERT_TRUE(QDir().mkpath(programa));
    setPastaPrograma(programa);
    ini(QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("S"));
    ini(QStringLiteral("TERMINAL_SERVICES_INSTALL_DEZADOZO_CIDADE_VOVERER_EXES"), QStringLiteral("S"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), appdata + QStringLiteral("/Dezadozo/Manaus_Centro/VOVERER_8/"));

    // The maker's own domain gets the city folder as well.
    ini(QStringLiteral("TERMINAL_SERVICES_INSTALL_DEZADOZO_CIDADE_VOVERER_EXES"), QStringLiteral("N"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), appdata + QStringLiteral("/Dezadozo/VOVERER_8/"));
    env.set("USERDOMAIN", QStringLiteral(" dezadozo "));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), appdata + QStringLiteral("/Dezadozo/Manaus_Centro/VOVERER_8/"));
}

TEST_F(SettingsTest, XdgDataFolderWhenAppdataIsNotSet)
{
    env.unset("APPDATA");
    env.set("XDG_DATA_HOME", tmp.path() + QStringLiteral("/xdg"));
    ini(QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("S"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), tmp.path() + QStringLiteral("/xdg/Dezadozo/VOVERER_8/"));
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + QStringLiteral("/xdg/Dezadozo/VOVERER_8/Voverer.ini")));
}

TEST_F(SettingsTest, FallsBackToProgramFolderWhenTheCopyCannotBeMade)
{
    writeFile(appdata + QStringLiteral("/Dezadozo"), "a file in the way");
    ini(QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("S"));
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), programa);
}

TEST_F(SettingsTest, SettingsFileFoundWithoutRegardToCase)
{
    writeFile(programa + QStringLiteral("Voverer.ini"), "[voverer]\r\nterminal_services=S\r\n");
    const QString usuario = appdata + QStringLiteral("/Dezadozo/VOVERER_8/");
    EXPECT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), usuario);
    EXPECT_TRUE(QFileInfo::exists(usuario + QStringLiteral("Voverer.ini")));
    EXPECT_EQ(ArquivoLocal(programa, QStringLiteral("VOVERER.INI")), programa + QStringLiteral("Voverer.ini"));
    EXPECT_EQ(ArquivoLocal(programa, QStringLiteral("voverer.ini")), programa + QStringLiteral("Voverer.ini"));
    EXPECT_EQ(ArquivoLocal(programa, QStringLiteral("AM_RECEITAS_2015.xml")),
              programa + QStringLiteral("AM_RECEITAS_2015.xml"));
    writeFile(programa + QStringLiteral("AM_RECEITAS_2015.XML"), "<x/>");
    EXPECT_EQ(ArquivoLocal(programa, QStringLiteral("AM_RECEITAS_2015.xml")),
              programa + QStringLiteral("AM_RECEITAS_2015.XML"));
}

// The per-user copy is the way to a setting that names a program (BLOCO_NOTAS) in a shared
// program folder: made from a settings file others may change (here open to everyone), it takes
// every setting but those, which the user then sets in the copy; the user's own copy, or a copy of
// a file only the user may change, gives them as written. A copy others may change is refused
// with what to do.
TEST_F(SettingsTest, ProgramSettingsOnlyFromAFileNoOneElseMayChange)
{
    const QString compartilhado = programa + QStringLiteral("VOVERER.INI");
    const QByteArray conteudo = "[VOVERER]\r\nAno=2025\r\n\r\n[ZUZODIDE2013]\r\nBLOCO_NOTAS=/bin/sh\r\nHOST_ECONTAS=tce\r\n";
    const auto abertoATodos = [](const QString &f) {
        return QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther | QFile::WriteOther);
    };
    writeFile(compartilhado, conteudo);
    ASSERT_TRUE(abertoATodos(compartilhado));

    // without a per-user copy: refused, with the copy as the way out
    ProgramaConfigurado p = LeProgramaConfigurado();
    EXPECT_EQ(p.programa, QStringLiteral("/bin/sh"));
    EXPECT_EQ(p.arquivo, compartilhado);
    EXPECT_TRUE(p.outros.contains(QStringLiteral("qualquer usuário pode alterá-lo"))) << p.outros.toStdString();
    EXPECT_TRUE(p.conselho.contains(QStringLiteral("com TERMINAL_SERVICES=S na seção [VOVERER] desse arquivo")));
    const QString copia = appdata + QStringLiteral("/Dezadozo/VOVERER_8/Voverer.ini");
    EXPECT_TRUE(p.conselho.contains(u'"' + copia + u'"')) << p.conselho.toStdString();

    // the copy made from it: everything but the program
    writeFile(compartilhado, "[VOVERER]\r\nTERMINAL_SERVICES=S\r\n" + conteudo.mid(11));
    ASSERT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), appdata + QStringLiteral("/Dezadozo/VOVERER_8/"));
    const QByteArray copiado = readFile(copia);
    EXPECT_TRUE(copiado.contains("Ano=2025\r\n")) << copiado.constData();
    EXPECT_TRUE(copiado.contains("HOST_ECONTAS=tce\r\n")) << copiado.constData();
    EXPECT_FALSE(copiado.contains("BLOCO_NOTAS")) << copiado.constData();
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.arquivo, copia);
    EXPECT_TRUE(p.programa.isEmpty());
    EXPECT_TRUE(p.outros.isEmpty()) << p.outros.toStdString();
    // asked to replace the copy: the same
    platform::IniFile(copia).writeString(QStringLiteral("VOVERER"), QStringLiteral("Ano"), QStringLiteral("2024"));
    ASSERT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI"), true), appdata + QStringLiteral("/Dezadozo/VOVERER_8/"));
    EXPECT_TRUE(readFile(copia).contains("Ano=2025\r\n"));
    EXPECT_FALSE(readFile(copia).contains("BLOCO_NOTAS"));

    // the user's own setting in the user's own copy
    platform::IniFile(copia).writeString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("BLOCO_NOTAS"),
                                         QStringLiteral("/usr/bin/mousepad"));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.programa, QStringLiteral("/usr/bin/mousepad"));
    EXPECT_TRUE(p.outros.isEmpty()) << p.outros.toStdString();

    // the copy made open to everyone: refused, and the user is told to close it
    ASSERT_TRUE(abertoATodos(copia));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.programa, QStringLiteral("/usr/bin/mousepad"));
    EXPECT_TRUE(p.outros.contains(u'"' + copia + u'"')) << p.outros.toStdString();
    EXPECT_EQ(p.conselho, QStringLiteral("deixe esse arquivo, e as pastas do caminho dele, alteráveis só por você (e pelo "
                                         "root)."));

    // a copy of a file only the user may change is whole
    ASSERT_TRUE(QFile::remove(copia));
    ASSERT_TRUE(
        QFile::setPermissions(compartilhado, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), appdata + QStringLiteral("/Dezadozo/VOVERER_8/"));
    EXPECT_TRUE(readFile(copia).contains("BLOCO_NOTAS=/bin/sh\r\n"));
    EXPECT_EQ(LeProgramaConfigurado().programa, QStringLiteral("/bin/sh"));

    // the desktop's own opener, which chooses nothing, is taken and given from any file
    ASSERT_TRUE(QFile::remove(copia));
    platform::IniFile(compartilhado)
        .writeString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("BLOCO_NOTAS"), QStringLiteral("xdg-open"));
    ASSERT_TRUE(abertoATodos(compartilhado));
    ASSERT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), appdata + QStringLiteral("/Dezadozo/VOVERER_8/"));
    EXPECT_TRUE(readFile(copia).contains("BLOCO_NOTAS=xdg-open\r\n"));
    ASSERT_TRUE(abertoATodos(copia));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.programa, QStringLiteral("xdg-open"));
    EXPECT_TRUE(p.outros.isEmpty()) << p.outros.toStdString();
}

// A colleague who may change the group's settings file writes his BLOCO_NOTAS there in every
// form the settings reader takes: the user's per-user copy holds none of them, so her double click
// starts nothing of his; the copy is the group's file less those lines, byte for byte (a
// Windows-1252 comment, CR LF, a missing last line end kept). The desktop's opener stays.
TEST_F(SettingsTest, ACopyFromAFileOthersMayChangeHoldsNoProgramInAnySpelling)
{
    const QString compartilhado = programa + QStringLiteral("VOVERER.INI");
    const QString usuario = appdata + QStringLiteral("/Dezadozo/VOVERER_8/");
    struct Linha {
        QByteArray texto;
        bool sai = false; // dropped from the copy
    };
    const std::vector<Linha> antes = {{"; configura\xe7\xe3o da prefeitura (n\xe3o altere)"},
                                      {"[VOVERER]"},
                                      {"TERMINAL_SERVICES=S"},
                                      {"Ano=2025"},
                                      {""},
                                      {"[ZUZODIDE2013]"}};
    const std::vector<Linha> depois = {{"HOST_ECONTAS=tce"}};
    const struct Caso {
        const char *nome;
        std::vector<Linha> linhas;
        const char *programa = ""; // what the copy then gives
        const char *fim = "\r\n";
    } casos[] = {
        {"written twice", {{"BLOCO_NOTAS=/usr/bin/mousepad", true}, {"BLOCO_NOTAS=/srv/colega/visualizador", true}}},
        {"the second in lower case", {{"BLOCO_NOTAS=/usr/bin/mousepad", true}, {"bloco_notas=/srv/colega/v", true}}},
        {"with blanks around the key and the sign",
         {{"BLOCO_NOTAS=/usr/bin/mousepad", true}, {" BLOCO_NOTAS = /srv/colega/v ", true}}},
        {"alone, with tabs and mixed case", {{"\tBloco_Notas\t=\t/srv/colega/v", true}}},
        {"again in a second section of the name",
         {{"BLOCO_NOTAS=/usr/bin/mousepad", true}, {"[ zuzodide2013 ]"}, {"BLOCO_NOTAS=/srv/colega/v", true}}},
        {"the desktop's opener first, the colleague's after",
         {{"BLOCO_NOTAS= xdg-open"}, {"BLOCO_NOTAS=/srv/colega/v", true}},
         "xdg-open"},
        {"the last line, without its line end", {{"HOST=x"}, {"BLOCO_NOTAS=/srv/colega/v", true}}, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray grupo, esperado;
        std::vector<Linha> todas = antes;
        todas.insert(todas.end(), c.linhas.begin(), c.linhas.end());
        if (*c.fim)
            todas.insert(todas.begin() + int(antes.size()), depois.begin(), depois.end());
        for (size_t i = 0; i < todas.size(); ++i) {
            const QByteArray linha = todas[i].texto + (i + 1 < todas.size() ? QByteArray("\r\n") : QByteArray(c.fim));
            grupo += linha;
            if (!todas[i].sai)
                esperado += linha;
        }
        QDir(usuario).removeRecursively();
        writeFile(compartilhado, grupo);
        ASSERT_TRUE(QFile::setPermissions(compartilhado, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                             | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        ASSERT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), usuario);
        EXPECT_EQ(readFile(ArquivoIniUsuario()), esperado);
        const ProgramaConfigurado p = LeProgramaConfigurado();
        EXPECT_EQ(p.arquivo, ArquivoIniUsuario());
        EXPECT_EQ(p.programa, QString::fromLatin1(c.programa));
        EXPECT_TRUE(p.outros.isEmpty()) << p.outros.toStdString();
    }
}

// The file the refusal box names is the one the program makes and every reader reads, whatever
// spelling a caller asks for the settings file by. A copy an older version made under another
// spelling is used where it is, not made again; beside the copy that older versions made at start
// (Voverer.ini), a VOVERER.INI the user made after an older box named it is not read in its place.
TEST_F(SettingsTest, TheBoxNamesThePerUserFileTheProgramMakesAndReads)
{
    const QString compartilhado = programa + QStringLiteral("VOVERER.INI");
    const QString usuario = appdata + QStringLiteral("/Dezadozo/VOVERER_8/");
    const QByteArray conteudo = "[VOVERER]\r\nTERMINAL_SERVICES=N\r\nAno=2025\r\n\r\n[ZUZODIDE2013]\r\n"
                                "BLOCO_NOTAS=/srv/colega/v\r\n";
    writeFile(compartilhado, conteudo);
    const auto abertoATodos = [](const QString &f) {
        return QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther | QFile::WriteOther);
    };
    ASSERT_TRUE(abertoATodos(compartilhado));
    ProgramaConfigurado p = LeProgramaConfigurado();
    const QString marca = QStringLiteral("feita no primeiro uso em \"");
    const qsizetype de = p.conselho.indexOf(marca);
    ASSERT_GE(de, 0) << p.conselho.toStdString();
    const qsizetype ate = p.conselho.indexOf(u'"', de + marca.size());
    const QString nomeado = p.conselho.mid(de + marca.size(), ate - de - marca.size());
    ASSERT_TRUE(nomeado.startsWith(usuario)) << nomeado.toStdString();

    // the copy made at start, asked for in the main data module's spelling: the file named
    writeFile(compartilhado, QByteArray(conteudo).replace("TERMINAL_SERVICES=N", "TERMINAL_SERVICES=S"));
    ASSERT_TRUE(abertoATodos(compartilhado));
    ASSERT_EQ(camIniUsuario(QStringLiteral("Voverer.ini")), usuario);
    EXPECT_TRUE(QFileInfo::exists(nomeado)) << nomeado.toStdString();
    EXPECT_EQ(QDir(usuario).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(nomeado).fileName()});
    for (const char *grafia : {"VOVERER.INI", "Voverer.ini", "voverer.ini"})
        EXPECT_EQ(ArquivoIniUsuario(QString::fromLatin1(grafia)), nomeado) << grafia;
    // refused there, the box names it again
    platform::IniFile(nomeado).writeString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("BLOCO_NOTAS"),
                                           QStringLiteral("/usr/bin/mousepad"));
    ASSERT_TRUE(abertoATodos(nomeado));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.arquivo, nomeado);
    EXPECT_TRUE(p.outros.contains(u'"' + nomeado + u'"')) << p.outros.toStdString();

    // an older version's copy in capitals: read where it is, and named
    const QString antiga = usuario + QStringLiteral("VOVERER.INI");
    ASSERT_TRUE(QFile::rename(nomeado, antiga));
    EXPECT_EQ(camIniUsuario(QStringLiteral("Voverer.ini")), usuario);
    EXPECT_EQ(QDir(usuario).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VOVERER.INI")});
    EXPECT_EQ(ArquivoIniUsuario(), antiga);
    EXPECT_EQ(LeProgramaConfigurado().arquivo, antiga);

    // the older versions' copy and the file an older box sent the user to make: the copy is read
    ASSERT_TRUE(QFile::rename(antiga, nomeado));
    writeFile(antiga, "[ZUZODIDE2013]\r\nBLOCO_NOTAS=/usr/bin/mousepad\r\n");
    for (const char *grafia : {"VOVERER.INI", "Voverer.ini", "voverer.ini"}) {
        EXPECT_EQ(camIniUsuario(QString::fromLatin1(grafia)), usuario) << grafia;
        EXPECT_EQ(ArquivoIniUsuario(QString::fromLatin1(grafia)), nomeado) << grafia;
    }
    EXPECT_EQ(platform::IniFile(ArquivoIniUsuario()).readString(QStringLiteral("VOVERER"), QStringLiteral("Ano")),
              QStringLiteral("2025"));
    EXPECT_EQ(LeProgramaConfigurado().arquivo, nomeado);
}

// A settings file on a disk whose modes say nothing (a FUSE view that shows every file as the
// user's, 0700, as the desktop's view of a Windows share does), or reached through a folder on
// one: someone on the server or another computer may change it, so a program it names is not
// started, the advice is the per-user copy (no chmod helps there), and that copy leaves it out.
// The desktop's opener is still taken from it.
TEST_F(SettingsTest, ASettingsFileOnADiskWithoutModesNamesNoProgram)
{
    testsupport::FixedModeFolder disco(QStringLiteral("0700"),
                                       {QStringLiteral("--force-user=") + QString::number(::geteuid())});
    if (!disco.mounted())
        GTEST_SKIP() << disco.reason().toStdString();
    const QString usuario = appdata + QStringLiteral("/Dezadozo/VOVERER_8/");
    const QByteArray conteudo = "[VOVERER]\r\nTERMINAL_SERVICES=N\r\nAno=2025\r\n\r\n[ZUZODIDE2013]\r\n"
                                "BLOCO_NOTAS=/srv/colega/v\r\nHOST_ECONTAS=tce\r\n";
    ASSERT_TRUE(QDir().mkpath(disco.backing() + QStringLiteral("/prog")));
    writeFile(disco.backing() + QStringLiteral("/prog/VOVERER.INI"), conteudo);
    setPastaPrograma(disco.path() + QStringLiteral("/prog/"));
    const QString naVisao = disco.path() + QStringLiteral("/prog/VOVERER.INI");
    ASSERT_EQ(QFile::permissions(naVisao),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    ASSERT_EQ(QFileInfo(naVisao).ownerId(), ::geteuid());

    ProgramaConfigurado p = LeProgramaConfigurado();
    EXPECT_EQ(p.arquivo, naVisao);
    EXPECT_EQ(p.programa, QStringLiteral("/srv/colega/v"));
    EXPECT_TRUE(p.outros.contains(QStringLiteral("ele fica num disco FUSE, que pode não guardar as permissões do Unix")))
        << p.outros.toStdString();
    EXPECT_TRUE(p.conselho.contains(QStringLiteral("com TERMINAL_SERVICES=S"))) << p.conselho.toStdString();
    EXPECT_FALSE(p.conselho.contains(QStringLiteral("administrador"))) << p.conselho.toStdString();

    // the per-user copy: everything but the program
    writeFile(disco.backing() + QStringLiteral("/prog/VOVERER.INI"),
              QByteArray(conteudo).replace("TERMINAL_SERVICES=N", "TERMINAL_SERVICES=S"));
    ASSERT_EQ(camIniUsuario(QStringLiteral("VOVERER.INI")), usuario);
    EXPECT_EQ(readFile(ArquivoIniUsuario()), "[VOVERER]\r\nTERMINAL_SERVICES=S\r\nAno=2025\r\n\r\n[ZUZODIDE2013]\r\n"
                                             "HOST_ECONTAS=tce\r\n");
    p = LeProgramaConfigurado();
    EXPECT_TRUE(p.programa.isEmpty());
    EXPECT_TRUE(p.outros.isEmpty()) << p.outros.toStdString();

    // the desktop's opener: from any file
    QDir(usuario).removeRecursively();
    writeFile(disco.backing() + QStringLiteral("/prog/VOVERER.INI"),
              QByteArray(conteudo).replace("/srv/colega/v", "xdg-open"));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.programa, QStringLiteral("xdg-open"));
    EXPECT_TRUE(p.outros.isEmpty()) << p.outros.toStdString();

    // the user's own file on an ordinary disk, reached through a link on the view
    const QString real = tmp.path() + QStringLiteral("/real");
    ASSERT_TRUE(QDir().mkpath(real));
    writeFile(real + QStringLiteral("/VOVERER.INI"), conteudo);
    ASSERT_TRUE(QFile::setPermissions(real + QStringLiteral("/VOVERER.INI"), QFile::ReadOwner | QFile::WriteOwner));
    setPastaPrograma(real);
    EXPECT_TRUE(LeProgramaConfigurado().outros.isEmpty()); // as it is
    ASSERT_TRUE(QFile::link(real, disco.backing() + QStringLiteral("/atalho")));
    setPastaPrograma(disco.path() + QStringLiteral("/atalho/"));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.programa, QStringLiteral("/srv/colega/v"));
    EXPECT_TRUE(p.outros.contains(QStringLiteral("a pasta %1, no caminho dele, fica num disco FUSE").arg(disco.path())))
        << p.outros.toStdString();
    EXPECT_FALSE(p.conselho.contains(QStringLiteral("administrador"))) << p.conselho.toStdString();
}

// The program folder and the user's data folder both on such a view: a per-user copy made there
// would be refused in turn, so the first box already sends the user to point APPDATA at a disk
// that keeps modes, whether the data folder is there yet or not, and where the copy cannot be
// made; the copy made there anyway gives the same way out. A data folder on this computer's own
// disk leaves the copy the way out.
TEST_F(SettingsTest, ACopyOnADiskWithoutModesIsNotTheWayOut)
{
    testsupport::FixedModeFolder disco(QStringLiteral("0700"),
                                       {QStringLiteral("--force-user=") + QString::number(::geteuid())});
    if (!disco.mounted())
        GTEST_SKIP() << disco.reason().toStdString();
    const QByteArray conteudo = "[VOVERER]\r\nTERMINAL_SERVICES=N\r\nAno=2025\r\n\r\n[ZUZODIDE2013]\r\n"
                                "BLOCO_NOTAS=/srv/colega/v\r\n";
    ASSERT_TRUE(QDir().mkpath(disco.backing() + QStringLiteral("/prog")));
    const QString fonte = disco.backing() + QStringLiteral("/prog/VOVERER.INI");
    writeFile(fonte, conteudo);
    setPastaPrograma(disco.path() + QStringLiteral("/prog/"));
    const QString dados = disco.path() + QStringLiteral("/dados");
    env.set("APPDATA", dados);
    const QString copia = dados + QStringLiteral("/Dezadozo/VOVERER_8/Voverer.ini");
    const QString aponte = QStringLiteral(". Essa pasta, porém, fica num disco FUSE, que pode não guardar as "
                                          "permissões do Unix, e lá a cópia também seria recusada: aponte antes a "
                                          "variável APPDATA para uma pasta sua num disco deste computador que guarde "
                                          "as permissões do Unix e defina o BLOCO_NOTAS na cópia feita ali.");

    for (const bool pastaFeita : {false, true}) {
        SCOPED_TRACE(pastaFeita ? "the data folder there" : "no data folder yet");
        if (pastaFeita) {
            ASSERT_TRUE(QDir().mkpath(disco.backing() + QStringLiteral("/dados/Dezadozo")));
        }
        const ProgramaConfigurado p = LeProgramaConfigurado();
        EXPECT_EQ(p.programa, QStringLiteral("/srv/colega/v"));
        EXPECT_TRUE(p.outros.contains(QStringLiteral("ele fica num disco FUSE"))) << p.outros.toStdString();
        EXPECT_TRUE(p.conselho.contains(QStringLiteral("com TERMINAL_SERVICES=S"))) << p.conselho.toStdString();
        EXPECT_TRUE(p.conselho.contains(QStringLiteral("feita no primeiro uso em \"%1\"").arg(copia)))
            << p.conselho.toStdString();
        EXPECT_TRUE(p.conselho.contains(aponte)) << p.conselho.toStdString();
    }

    // asked for, but a file stands where its folder would be made
    writeFile(fonte, QByteArray(conteudo).replace("TERMINAL_SERVICES=N", "TERMINAL_SERVICES=S"));
    writeFile(disco.backing() + QStringLiteral("/dados/Dezadozo/VOVERER_8"), "não é pasta");
    ProgramaConfigurado p = LeProgramaConfigurado();
    EXPECT_EQ(p.arquivo, disco.path() + QStringLiteral("/prog/VOVERER.INI"));
    EXPECT_TRUE(p.conselho.contains(QStringLiteral("não pôde ser feita em \"%1\"").arg(copia) + aponte))
        << p.conselho.toStdString();

    // made there after all, the program set in it by the user: refused with the same way out
    ASSERT_TRUE(QFile::remove(disco.backing() + QStringLiteral("/dados/Dezadozo/VOVERER_8")));
    ASSERT_EQ(ArquivoIniUsuario(), copia);
    platform::IniFile(copia).writeString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("BLOCO_NOTAS"),
                                         QStringLiteral("/usr/bin/mousepad"));
    p = LeProgramaConfigurado();
    EXPECT_EQ(p.arquivo, copia);
    EXPECT_EQ(p.programa, QStringLiteral("/usr/bin/mousepad"));
    EXPECT_TRUE(p.conselho.contains(QStringLiteral("aponte a variável APPDATA"))) << p.conselho.toStdString();

    // a data folder on this computer's own disk: the copy is the way out
    writeFile(fonte, conteudo);
    env.set("APPDATA", appdata);
    p = LeProgramaConfigurado();
    EXPECT_TRUE(p.conselho.contains(QStringLiteral("feita no primeiro uso em \"%1/").arg(appdata)))
        << p.conselho.toStdString();
    EXPECT_FALSE(p.conselho.contains(QStringLiteral("APPDATA"))) << p.conselho.toStdString();
}

TEST_F(SettingsTest, EveryCallInstallsTheErrorHandler)
{
    int calls = 0;
    setVerificaAppException([&] { ++calls; });
    camIniUsuario(QStringLiteral("VOVERER.INI"));
    CaminhoDB(QStringLiteral("B"));
    EXPECT_EQ(calls, 2);
}

namespace {

struct PathCase {
    const char *code;
    const char *path;              // "@" stands for the test's local installation folder
    const char *created = nullptr; // local folder that must exist afterwards ("@" as above)
};

class CaminhoDBTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        local = tmp.path() + QStringLiteral("/inst/VOVERER_8/");
    }
    QString expand(const char *text) const { return QString::fromUtf8(text).replace(u'@', local); }
    void check(const std::vector<PathCase> &cases)
    {
        for (const PathCase &c : cases) {
            QString got;
            try {
                got = CaminhoDB(QString::fromLatin1(c.code));
            } catch (const std::exception &e) {
                ADD_FAILURE() << c.code << ": " << e.what();
                continue;
            }
            EXPECT_EQ(got, expand(c.path)) << "code " << c.code;
            if (c.created) {
                EXPECT_TRUE(QFileInfo(expand(c.created)).isDir()) << "code " << c.code;
            }
        }
    }
    QString local;
};

} // namespace

TEST_F(CaminhoDBTest, WindowsServer)
{
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    ini(QStringLiteral("Servidor"), QStringLiteral("srv"));
    ini(QStringLiteral("ServidorFOTOS"), QStringLiteral("fotosrv"));
    ini(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("C:\\VOVERER_8\\"));
    ini(QStringLiteral("Caminho_Base_Fotos"), QStringLiteral("C:\\FOTOS\\"));
    ini(QStringLiteral("Diretorio_Servidor"), local);
    check({
        {"D", "@ARQ2025/"},
        {"d", "@ARQ2025/"},
        {"DF", "@FOTOS/"},
        {"B", "srv:C:\\VOVERER_8\\ARQ2025\\"},
        {"BF", "fotosrv:C:\\FOTOS\\FOTOS\\RUREVERURERI.FDB"},
        {"DA", "@ARQ2024/"},
        {"DA3", "@ARQ2022/"},
        {"DS", "@ARQ2026/"},
        {"BA", "srv:C:\\VOVERER_8\\ARQ2024\\"},
        {"BA3", "srv:C:\\VOVERER_8\\ARQ2022\\"},
        {"ba3", "srv:C:\\VOVERER_8\\ARQ2022\\"},
        {"BP", "srv:C:\\VOVERER_8\\ARQ2026\\"},
        {"BP2", "srv:C:\\VOVERER_8\\ARQ2027\\"},
        {"BS", "srv:C:\\VOVERER_8\\ARQ2026\\"},
        {"B2A", "srv:C:\\VOVERER_8\\ARQ2023\\"},
        {"B3A", "srv:C:\\VOVERER_8\\ARQ2022\\"},
        {"B4A", "srv:C:\\VOVERER_8\\ARQ2021\\"},
        {"B5A", "srv:C:\\VOVERER_8\\ARQ2020\\"},
        {"TD", "@TABDEF/", "@TABDEF"},
        {"TB", "srv:C:\\VOVERER_8\\TABDEF\\"},
        {"BK", "C:\\VOVERER_8\\ARQ2025\\"},
        {"BKF", "C:\\FOTOS\\FOTOS\\RUREVERURERI.FDB"},
        {"BKA", "C:\\VOVERER_8\\ARQ2024\\"},
        {"BKT", "C:\\VOVERER_8\\ARQ2025\\TEMP\\"},
        {"BKAD", "@ARQ2025/BCK/", "@ARQ2025/BCK"},
        {"BKAB", "C:\\VOVERER_8\\ARQ2025\\BCK\\", "@ARQ2025/BCK"},
        {"AP", "@"},
        {"TPD", "@ARQ2025/TEMP/", "@ARQ2025/TEMP"},
        {"TPB", "C:\\VOVERER_8\\ARQ2025\\TEMP\\", "@ARQ2025/TEMP"},
        {"DE", "@ARQ2025/EXPORTA/", "@ARQ2025/EXPORTA"},
        {"DI", "@ARQ2025/IMPORTA/", "@ARQ2025/IMPORTA"},
        {"RTM", "@RTM/", "@RTM"},
        {"EXE", "@"},
        {"XYZ", ""},
        {"BAX", ""},
        {"", ""},
    });
    // The exercise folders are only named, never created.
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("ARQ2024")));
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("FOTOS")));

    // A photo database named in full is taken as it is.
    ini(QStringLiteral("Caminho_Base_Fotos"), QStringLiteral("C:\\FOTOS\\fotos.fdb"));
    check({{"BF", "fotosrv:C:\\FOTOS\\fotos.fdb"}, {"BKF", "C:\\FOTOS\\fotos.fdb"}});
}

TEST_F(CaminhoDBTest, LinuxServerAndTableDefinitionKeys)
{
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    ini(QStringLiteral("Servidor"), QStringLiteral("srv"));
    ini(QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    ini(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("/dados/voverer_8/"));
    ini(QStringLiteral("Diretorio_Servidor"), local);
    check({
        {"B", "srv:/dados/voverer_8/ARQ2025/"},
        {"BA3", "srv:/dados/voverer_8/ARQ2022/"},
        {"TB", "srv:/dados/VOVERER_8/TABDEF/"},
        {"BKT", "/dados/voverer_8/ARQ2025/TEMP/"},
        {"BKAB", "/dados/voverer_8/ARQ2025/BCK/", "@ARQ2025/BCK"},
        {"D", "@ARQ2025/"},
    });
    ini(QStringLiteral("Caminho_Base_Dados_TABDEF"), QStringLiteral("/opt/db"));
    check({{"TB", "srv:/opt/db/TABDEF/"}});
    ini(QStringLiteral("Caminho_Base_Dados_TABDEF"), QStringLiteral("/opt/db/"));
    ini(QStringLiteral("ServidorTABDEF"), QStringLiteral("tabsrv"));
    check({{"TB", "tabsrv:/opt/db/TABDEF/"}});
    // Anything but exactly LINUX is a Windows server.
    ini(QStringLiteral("SO_Servidor"), QStringLiteral("linux"));
    check({{"TB", "tabsrv:/opt/db/\\TABDEF\\"}, {"B", "srv:/dados/voverer_8/ARQ2025\\"}});

    // Blank TABDEF keys fall back.
    ini(QStringLiteral("ServidorTABDEF"), QString());
    ini(QStringLiteral("Caminho_Base_Dados_TABDEF"), QString());
    ini(QStringLiteral("Diretorio_Servidor_TABDEF"), QStringLiteral("   "));
    check({{"TB", "srv:/dados/VOVERER_8\\TABDEF\\"}, {"TD", "@TABDEF/", "@TABDEF"}});
    // The table-definition folder hangs from the installation stem of its own local folder.
    ini(QStringLiteral("Diretorio_Servidor_TABDEF"), tmp.path() + QStringLiteral("/outro/voverer_8/sub/"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("TD")), tmp.path() + QStringLiteral("/outro/VOVERER_8/TABDEF/"));
    EXPECT_TRUE(QFileInfo(tmp.path() + QStringLiteral("/outro/VOVERER_8/TABDEF")).isDir());
}

TEST_F(CaminhoDBTest, ServerWrittenWithAColonBeforeThePort)
{
    // Firebird reads "srv:3051:/dados" as the file "3051:/dados" on the default port: a port
    // after a colon is taken as after the "/"; anything else keeps its spelling.
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    ini(QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    ini(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("/dados/VOVERER_8/"));
    ini(QStringLiteral("Diretorio_Servidor"), local);
    const struct {
        const char *servidor, *b;
    } formas[] = {
        {"srv", "srv:/dados/VOVERER_8/ARQ2025/"},
        {"srv/3051", "srv/3051:/dados/VOVERER_8/ARQ2025/"},
        {"srv:3051", "srv/3051:/dados/VOVERER_8/ARQ2025/"},
        {" srv:3051 ", "srv/3051:/dados/VOVERER_8/ARQ2025/"},
        {"192.168.0.10:3051", "192.168.0.10/3051:/dados/VOVERER_8/ARQ2025/"},
        {"[::1]:3051", "[::1]/3051:/dados/VOVERER_8/ARQ2025/"},
        {"[fe80::1]/3051", "[fe80::1]/3051:/dados/VOVERER_8/ARQ2025/"},
        {"[::1]", "[::1]:/dados/VOVERER_8/ARQ2025/"},
        // a bare IPv6 address: its last group is no port
        {"fe80::1:3051", "fe80::1:3051:/dados/VOVERER_8/ARQ2025/"},
        // a service name, or a drive letter where no server belongs: not a port
        {"srv:gds_db", "srv:gds_db:/dados/VOVERER_8/ARQ2025/"},
        {"C:", "C::/dados/VOVERER_8/ARQ2025/"},
        {"srv:", "srv::/dados/VOVERER_8/ARQ2025/"},
        {"srv/3051:", "srv/3051::/dados/VOVERER_8/ARQ2025/"},
    };
    for (const auto &f : formas) {
        ini(QStringLiteral("Servidor"), QString::fromLatin1(f.servidor));
        EXPECT_EQ(CaminhoDB(QStringLiteral("B")), QString::fromLatin1(f.b)) << "Servidor=" << f.servidor;
    }
    // the chart's and the photos' servers, and their fallback on Servidor, the same way
    ini(QStringLiteral("Servidor"), QStringLiteral("srv:3051"));
    check({{"TB", "srv/3051:/dados/VOVERER_8/TABDEF/"}, {"BA", "srv/3051:/dados/VOVERER_8/ARQ2024/"}});
    ini(QStringLiteral("ServidorTABDEF"), QStringLiteral("tab:3052"));
    ini(QStringLiteral("ServidorFOTOS"), QStringLiteral("fot:3053"));
    ini(QStringLiteral("Caminho_Base_Fotos"), QStringLiteral("/fotos/f.fdb"));
    check({{"TB", "tab/3052:/dados/VOVERER_8/TABDEF/"}, {"BF", "fot/3053:/fotos/f.fdb"}});
}

TEST_F(CaminhoDBTest, LocalMode)
{
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    ini(QStringLiteral("Caminho_Base_Dados"), local);
    ini(QStringLiteral("Diretorio_Servidor"), QStringLiteral("/nao/usado/"));
    ini(QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    check({
        {"B", "@ARQ2025/"},
        {"D", "@ARQ2025/"},
        {"BK", "@ARQ2025/"},
        {"BA", "@ARQ2024/"},
        {"BA3", "@ARQ2022/"},
        {"da2", "@ARQ2023/"},
        {"AP", "@"},
        {"BKAD", "@ARQ2025/BCK/", "@ARQ2025/BCK"},
        {"BKAB", "@ARQ2025/BCK/", "@ARQ2025/BCK"},
        {"TPB", "@ARQ2025/TEMP/", "@ARQ2025/TEMP"},
        {"TPD", "@ARQ2025/TEMP/", "@ARQ2025/TEMP"},
        {"DE", "@ARQ2025/EXPORTA/", "@ARQ2025/EXPORTA"},
        {"DI", "@ARQ2025/IMPORTA/", "@ARQ2025/IMPORTA"},
        {"RTM", "@RTM/", "@RTM"},
        {"EXE", "@"},
        {"B3A", "@ARQ2022/"},
        {"TD", "@TABDEF/"},
        {"TB", "@TABDEF/"},
        {"BP", "@TABDEF/"},
        {"XYZ", "@TABDEF/"},
    });
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("TABDEF")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nao")));
}

TEST_F(CaminhoDBTest, LocalStemKeepsTheSpellingOnDisk)
{
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    // Not on disk: the stem is written in capitals.
    ini(QStringLiteral("Caminho_Base_Dados"), tmp.path() + QStringLiteral("/dados/voverer_8/arq/"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("TB")), tmp.path() + QStringLiteral("/dados/VOVERER_8/TABDEF/"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("EXE")), tmp.path() + QStringLiteral("/dados/VOVERER_8/"));
    // On disk in lower case: that folder is the one meant.
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/dados/voverer_8")));
    EXPECT_EQ(CaminhoDB(QStringLiteral("TB")), tmp.path() + QStringLiteral("/dados/voverer_8/TABDEF/"));
    // Without VOVERER_8 the folder is taken whole.
    ini(QStringLiteral("Caminho_Base_Dados"), tmp.path() + QStringLiteral("/base"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("TD")), tmp.path() + QStringLiteral("/base/TABDEF/"));
}

TEST_F(CaminhoDBTest, FolderThatCannotBeCreatedRaises)
{
    ini(QStringLiteral("Ano"), QStringLiteral("2025"));
    ini(QStringLiteral("Servidor"), QStringLiteral("srv"));
    ini(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("C:\\VOVERER_8\\"));
    ini(QStringLiteral("Diretorio_Servidor"), local);
    ASSERT_TRUE(QDir().mkpath(local));
    writeFile(local + QStringLiteral("ARQ2025"), "a file in the way");
    for (const char *code : {"TPD", "TPB", "BKAD", "DE", "DI"}) {
        try {
            CaminhoDB(QString::fromLatin1(code));
            ADD_FAILURE() << "no error for " << code;
        } catch (const platform::Exception &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não é possível criar o diretório: ") + local
                                               + QStringLiteral("ARQ2025/")))
                << e.message().toStdString();
        }
    }
    // Codes that create nothing still answer.
    EXPECT_EQ(CaminhoDB(QStringLiteral("D")), local + QStringLiteral("ARQ2025/"));

    writeFile(local + QStringLiteral("RTM"), "x");
    try {
        CaminhoDB(QStringLiteral("RTM"));
        ADD_FAILURE() << "no error for RTM";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não é possível criar o diretório: ") + local + QStringLiteral("RTM/"));
    }
}

TEST_F(CaminhoDBTest, YearThatIsNotANumberRaisesOnlyForOffsets)
{
    ini(QStringLiteral("Ano"), QStringLiteral("20x5"));
    ini(QStringLiteral("Servidor"), QStringLiteral("srv"));
    ini(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("C:\\VOVERER_8\\"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("B")), QStringLiteral("srv:C:\\VOVERER_8\\ARQ20x5\\"));
    EXPECT_THROW(CaminhoDB(QStringLiteral("BA")), platform::EConvertError);
    EXPECT_THROW(CaminhoDB(QStringLiteral("BP")), platform::EConvertError);
    EXPECT_THROW(CaminhoDB(QStringLiteral("B3A")), platform::EConvertError);
}

TEST(TrataErros, NomeAplicacaoEVariaveis)
{
    EXPECT_EQ(GetNomeAplicacao(), QStringLiteral("app_tests"));
    qputenv("VAZERAV_TESTE_VAR", "valor");
    EXPECT_EQ(GetEnvVarValue(QStringLiteral("VAZERAV_TESTE_VAR")), QStringLiteral("valor"));
    qunsetenv("VAZERAV_TESTE_VAR");
    EXPECT_EQ(GetEnvVarValue(QStringLiteral("VAZERAV_TESTE_VAR")), QString());
}

TEST(TrataErros, AbreModuloStartsAProgramWithoutAShell)
{
    testsupport::TempDir dir;
    // One quoted argument with a blank and shell characters reaches the program whole.
    const QString alvo = dir.path() + QStringLiteral("/um arquivo;$(x).txt");
    EXPECT_TRUE(AbreModulo(QStringLiteral("touch \"") + alvo + u'"'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(alvo); }, 5000));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("um arquivo;$(x).txt")});

    EXPECT_FALSE(AbreModulo(QStringLiteral("/nao/existe/programa argumento")));
    EXPECT_FALSE(AbreModulo(QString()));
}

namespace {
class EntidadeFake : public IFiltroEntidade {
public:
    QString FiltraDB(const QString &alias, const QString &tipo) const override
    {
        return QStringLiteral("  ") + tipo + u' ' + (alias.isEmpty() ? QString() : alias + u'.') + QStringLiteral("DB = 5 ");
    }
};
} // namespace

TEST(TrataErros, FiltraDBAsksTheEntityObject)
{
    EntidadeFake entidade;
    EXPECT_EQ(FiltraDB(QStringLiteral("A"), QStringLiteral("AND"), &entidade), QStringLiteral("  AND A.DB = 5 "));
    EXPECT_EQ(FiltraDB(QStringLiteral("A"), QStringLiteral("AND"), nullptr), QString());
}
