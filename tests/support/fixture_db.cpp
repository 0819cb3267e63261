#include "support/fixture_db.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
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

void createDatabase(const QString &dbPath, const QStringList &sqlFiles)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{sourceDir() + QStringLiteral("/scripts/create_db.sh"), dbPath} + sqlFiles);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("create_db.sh failed for " + dbPath.toStdString() + ":\n" + p.readAll().toStdString());
}

QString isql(const QString &dbPath, const QString &sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                        QStringLiteral("-user"), QString::fromLatin1(kDbUser), dbPath});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        throw std::runtime_error("isql timed out");
    return QString::fromUtf8(p.readAll());
}

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/vazerav-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

FixtureDb::FixtureDb(const QStringList &sqlFiles, const QString &fileName) : m_path(m_dir.file(fileName))
{
    createDatabase(m_path, sqlFiles);
}

} // namespace testsupport
