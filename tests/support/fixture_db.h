#pragma once
// Fixture databases for the tests: a fresh embedded Firebird database in a temporary
// folder, built from the SQL kept in tests/fixtures, owned by the program's login.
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

// Creates dbPath from the SQL files; throws std::runtime_error with isql's output on failure.
void createDatabase(const QString &dbPath, const QStringList &sqlFiles);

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

// A fresh database in its own temporary folder.
class FixtureDb {
public:
    explicit FixtureDb(const QStringList &sqlFiles, const QString &fileName = QStringLiteral("TEST.FDB"));
    const QString &path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

private:
    TempDir m_dir;
    QString m_path;
};

} // namespace testsupport
