#pragma once
// Fixture databases for the tests. The build makes each recipe of tests/CMakeLists.txt once
// (scripts/create_db.sh, forced writes off) into build/tests/fixture_dbs/NAME.fdb; a test copies
// the finished file into its own temporary folder, so no database is created or shared at run
// time. Adding a recipe is one line there: see tests/support/README.md.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// The program's database login (the suite's default).
inline constexpr const char *kDbUser = "REVIZEDIVU8";
inline constexpr const char *kDbPassword = "lurn";

QString sourceDir();
QString fixturesDir();
QString fixture(const QString &relative); // fixturesDir() + "/" + relative

// The SQL files of the standard accounting and reference databases (schema then seed).
QStringList accountingSql();
QStringList referenceSql();

// The recipe made from exactly these SQL files, in this order; throws std::runtime_error naming
// the files when there is none.
QString recipeFor(const QStringList &sqlFiles);

// The file that the build made for a recipe; throws when the recipe is unknown or not built.
// Read-only source: copy it (copyDatabase, FixtureDb) and never open it.
QString prebuiltDb(const QString &recipe);

// Copies a database file to dbPath (which must not exist) and makes the copy writable.
void copyDatabase(const QString &from, const QString &dbPath);

// Puts at dbPath the database made from these SQL files: a copy of their recipe's build output;
// throws when no recipe has exactly these files.
void createDatabase(const QString &dbPath, const QStringList &sqlFiles);

// Runs scripts/create_db.sh itself (forced writes off unless asked); throws with its output on
// failure. Only for the tests of that routine: every other test copies a recipe.
void runCreateDb(const QString &dbPath, const QStringList &sqlFiles, bool forcedWrites = false);

// Runs SQL text through isql on an existing database and returns its output (UTF-8).
QString isql(const QString &dbPath, const QString &sql);

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A recipe named in tests/CMakeLists.txt: FixtureDb db(Recipe{"contabil_escritores"}).
struct Recipe {
    const char *name;
};

// A copy of a recipe's database in its own temporary folder.
class FixtureDb {
public:
    explicit FixtureDb(const Recipe &recipe, const QString &fileName = QStringLiteral("TEST.FDB"));
    // The recipe made from exactly these SQL files; throws when there is none.
    explicit FixtureDb(const QStringList &sqlFiles, const QString &fileName = QStringLiteral("TEST.FDB"));
    const QString &path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

private:
    TempDir m_dir;
    QString m_path;
};

} // namespace testsupport
