#pragma once
// A folder on a file system that shows one fixed mode for every entry, as a FAT pen drive or a
// Windows share mounted without Unix extensions does: a FUSE view (bindfs --perms) of a
// temporary folder, mounted by the superuser and unmounted at the end. With no mode, the view
// keeps the modes and owners it is given, as sshfs does: a FUSE disk that is not mode-less.
// `reason()` says why there is none (not root, no bindfs, no FUSE), for a skip.
#include "support/fixture_db.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testsupport {

class FixedModeFolder {
public:
    // `options`: more of bindfs's, such as another owner shown ("--force-user=nobody") or a group
    // share's group bits given to new entries ("--create-with-perms=g+rwD,o+rD", with no mode)
    explicit FixedModeFolder(const QString &mode, const QStringList &options = {})
    {
        if (::geteuid() != 0) {
            m_reason = QStringLiteral("montar uma pasta FUSE pede o superusuário");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty()) {
            m_reason = QStringLiteral("sem bindfs (pacote de teste de scripts/deps.sh)");
            return;
        }
        QProcess p;
        QStringList arguments = options;
        if (!mode.isEmpty())
            arguments.prepend(QStringLiteral("--perms=") + mode);
        p.start(QStringLiteral("bindfs"), arguments + QStringList{m_backing.path(), m_mountPoint.path()});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_reason =
                QStringLiteral("bindfs não montou (sem FUSE aqui?): ") + QString::fromLocal8Bit(p.readAllStandardError());
            return;
        }
        m_mounted = true;
    }
    ~FixedModeFolder()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint.path()});
    }
    FixedModeFolder(const FixedModeFolder &) = delete;
    FixedModeFolder &operator=(const FixedModeFolder &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &reason() const { return m_reason; }
    // the mounted view, and the folder behind it
    QString path() const { return m_mountPoint.path(); }
    QString backing() const { return m_backing.path(); }

private:
    TempDir m_backing;
    TempDir m_mountPoint;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace testsupport
