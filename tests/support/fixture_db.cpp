/*
 * Turns a test's SQL file list into a database the build already made. recipes() reads recipes.txt
 * once into a static list of names, each with canonical SQL paths. recipeFor matches a
 * canonicalised list against that list exactly and in order, prebuiltDb turns the name into the
 * built file's path, and copyDatabase copies that file into the test's folder. createDatabase and
 * both FixtureDb constructors chain these steps, while runCreateDb and isql run the outside tools
 * themselves.
 */
#include "support/fixture_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>
#include <stdexcept>

namespace testsupport {

QString sourceDir() { return QStringLiteral(VAZERAV_SOURCE_DIR); }
QString fixturesDir() { return QStringLiteral(VAZERAV_FIXTURES_DIR); }
QString fixture(const QString &relative) { return fixturesDir() + u'/' + relative; }

QStringList accountingSql()
{
    return {fixture(QStringLiteral("accounting/schema.sql")), fixture(QStringLiteral("accounting/schema_writers.sql")),
            fixture(QStringLiteral("accounting/seed.sql"))};
}

QStringList referenceSql()
{
    return {fixture(QStringLiteral("reference/schema.sql")), fixture(QStringLiteral("reference/seed.sql"))};
}

namespace {

QString dbsDir() { return QStringLiteral(VAZERAV_FIXTURE_DBS_DIR); }

// canonicalFilePath resolves symlinks but is empty for a file that does not exist; such a file
// falls back to its cleaned absolute path, so "a/../b.sql" still compares as "<cwd>/b.sql".
QString canonical(const QString &file)
{
    const QFileInfo fi(file);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

struct Recipes {
    std::vector<std::pair<QString, QStringList>> list; // name, canonical SQL files; file order
    QString error;
};

// recipes.txt, written by CMake: name TAB sql-file TAB ..., one recipe a line.
const Recipes &recipes()
{
    // The lambda runs only on the first call; a read failure is kept in `error` rather than
    // thrown, so every later call throws the same message again.
    static const Recipes r = [] {
        Recipes r;
        QFile f(dbsDir() + QStringLiteral("/recipes.txt"));
        if (!f.open(QIODevice::ReadOnly)) {
            r.error = QStringLiteral("cannot read %1: configure the build again").arg(f.fileName());
            return r;
        }
        // The first tab field is the name and the rest are files, so a line holding only a name
        // gives a recipe with no files.
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            QStringList parts = line.split(u'\t');
            const QString name = parts.takeFirst();
            for (QString &p : parts)
                p = canonical(p);
            r.list.emplace_back(name, parts);
        }
        return r;
    }();
    if (!r.error.isEmpty())
        throw std::runtime_error(r.error.toStdString());
    return r;
}

} // namespace

QString recipeFor(const QStringList &sqlFiles)
{
    QStringList wanted;
    for (const QString &f : sqlFiles)
        wanted << canonical(f);
    // Whole lists are compared, so the same files in another order, or with one more or one fewer,
    // do not match; with duplicate lists the first recipe listed wins.
    for (const auto &[name, files] : recipes().list)
        if (files == wanted)
            return name;
    throw std::runtime_error(
        "no fixture database recipe has exactly these SQL files, in this order:\n  "
        + wanted.join(QStringLiteral("\n  ")).toStdString()
        + "\nadd one line vazerav_fixture_db(NAME file...) to tests/CMakeLists.txt (see tests/support/README.md)");
}

QString prebuiltDb(const QString &recipe)
{
    bool known = false;
    for (const auto &r : recipes().list)
        known = known || r.first == recipe;
    if (!known)
        throw std::runtime_error("no fixture database recipe named " + recipe.toStdString() + " in tests/CMakeLists.txt");
    // The recipe name alone makes the path, e.g. "contabil" gives "<dbs dir>/contabil.fdb".
    const QString p = dbsDir() + u'/' + recipe + QStringLiteral(".fdb");
    if (!QFileInfo::exists(p))
        throw std::runtime_error("fixture database " + p.toStdString()
                                 + " not built: cmake --build build --target fixture_dbs");
    return p;
}

void copyDatabase(const QString &from, const QString &dbPath)
{
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    // a plain kernel copy: the copy is thrown away with the test, so it is never flushed to
    // disk (QFile::copy syncs it, which costs more than the copy on a busy disk)
    std::error_code erro;
    // copy_options::none makes the copy fail when dbPath already exists; the failure lands in
    // `erro` instead of throwing, and is rethrown with its message.
    if (!std::filesystem::copy_file(QFile::encodeName(from).toStdString(), QFile::encodeName(dbPath).toStdString(),
                                    std::filesystem::copy_options::none, erro))
        throw std::runtime_error("cannot copy " + from.toStdString() + " to " + dbPath.toStdString() + ": "
                                 + erro.message());
    // Sets the copy to owner read and write, so a test can open it for writing whatever mode the
    // prebuilt file had.
    QFile(dbPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void createDatabase(const QString &dbPath, const QStringList &sqlFiles)
{
    copyDatabase(prebuiltDb(recipeFor(sqlFiles)), dbPath);
}

void runCreateDb(const QString &dbPath, const QStringList &sqlFiles, bool forcedWrites)
{
    QStringList args{sourceDir() + QStringLiteral("/scripts/create_db.sh")};
    if (!forcedWrites)
        args << QStringLiteral("--no-forced-writes");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The script gets, in order, the optional flag, the database path, then each SQL file.
    p.start(QStringLiteral("bash"), args << dbPath << sqlFiles);
    // Channels are merged, so the thrown text holds both the script's standard output and its
    // errors.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("create_db.sh failed for " + dbPath.toStdString() + ":\n" + p.readAll().toStdString());
}

QString isql(const QString &dbPath, const QString &sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                        QStringLiteral("-user"), QString::fromLatin1(kDbUser), dbPath});
    // Writing the SQL to standard input and then closing it lets isql reach end of input and exit;
    // its output is returned as is, with no check of exit code.
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        throw std::runtime_error("isql timed out");
    return QString::fromUtf8(p.readAll());
}

// The six X's become a unique suffix; QTemporaryDir removes the folder and its contents when it is
// destroyed.
TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/vazerav-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

// m_dir is declared before m_path, so the folder exists by the time m_path is built from it.
FixtureDb::FixtureDb(const Recipe &recipe, const QString &fileName) : m_path(m_dir.file(fileName))
{
    copyDatabase(prebuiltDb(QString::fromLatin1(recipe.name)), m_path);
}

FixtureDb::FixtureDb(const QStringList &sqlFiles, const QString &fileName) : m_path(m_dir.file(fileName))
{
    createDatabase(m_path, sqlFiles);
}

} // namespace testsupport
