#pragma once
// A folder on a file system that shows one fixed mode for every entry, as a FAT pen drive or a
// Windows share mounted without Unix extensions does: a FUSE view (bindfs --perms) of a
// temporary folder, mounted by the superuser and unmounted at the end. `motivo()` says why
// there is none (not root, no bindfs, no FUSE), for a skip.
#include "support/fixture_db.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testsupport {

class PastaSemModos {
public:
    // `opcoes`: more of bindfs's, such as another owner shown ("--force-user=nobody")
    explicit PastaSemModos(const QString &modo, const QStringList &opcoes = {})
    {
        if (::geteuid() != 0) {
            m_motivo = QStringLiteral("montar uma pasta FUSE pede o superusuário");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty()) {
            m_motivo = QStringLiteral("sem bindfs (pacote de teste de scripts/deps.sh)");
            return;
        }
        QProcess p;
        p.start(QStringLiteral("bindfs"),
                QStringList{QStringLiteral("--perms=") + modo} + opcoes + QStringList{m_fundo.path(), m_ponto.path()});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_motivo =
                QStringLiteral("bindfs não montou (sem FUSE aqui?): ") + QString::fromLocal8Bit(p.readAllStandardError());
            return;
        }
        m_montada = true;
    }
    ~PastaSemModos()
    {
        if (m_montada)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_ponto.path()});
    }
    PastaSemModos(const PastaSemModos &) = delete;
    PastaSemModos &operator=(const PastaSemModos &) = delete;

    bool montada() const { return m_montada; }
    const QString &motivo() const { return m_motivo; }
    // the mounted view, and the folder behind it
    QString path() const { return m_ponto.path(); }
    QString fundo() const { return m_fundo.path(); }

private:
    TempDir m_fundo;
    TempDir m_ponto;
    bool m_montada = false;
    QString m_motivo;
};

} // namespace testsupport
