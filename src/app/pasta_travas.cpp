#include "app/pasta_travas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNome = QStringLiteral("vazerav-firebird");

QString variavel(const char *nome)
{
    const QString v = qEnvironmentVariable(nome);
    // only an absolute folder counts, as the XDG rules say
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : QString();
}

QStringList candidatas()
{
    QStringList r;
    const QString runtime = variavel("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        r << runtime + u'/' + kNome;
    QString cache = variavel("XDG_CACHE_HOME");
    if (cache.isEmpty() && !variavel("HOME").isEmpty())
        cache = variavel("HOME") + QStringLiteral("/.cache");
    if (!cache.isEmpty())
        r << cache + u'/' + kNome;
    r << QDir::cleanPath(QDir::tempPath()) + u'/' + kNome + u'-' + QString::number(::geteuid());
    return r;
}

} // namespace

bool PastaPrivada(const QString &pasta)
{
    const QByteArray p = QFile::encodeName(pasta);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat: a symbolic link planted there by someone else is never followed
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return ::access(p.constData(), R_OK | W_OK | X_OK) == 0;
}

QString PreparaPastaTravas()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return QString();
    for (const QString &pasta : candidatas()) {
        // the cache folder itself may not exist yet in a fresh home
        const QString pai = QFileInfo(pasta).path();
        if (!QFileInfo(pai).isDir() && !QDir().mkpath(pai))
            continue;
        if (!PastaPrivada(pasta))
            continue;
        const QByteArray nativo = QFile::encodeName(pasta);
        qputenv("FIREBIRD_LOCK", nativo);
        if (qEnvironmentVariableIsEmpty("FIREBIRD_TMP"))
            qputenv("FIREBIRD_TMP", nativo);
        return pasta;
    }
    return QString();
}
