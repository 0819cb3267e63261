/*
 * Finds or makes the pt_BR.UTF-8 locale once per process and hands its name, the reason it is
 * missing and the LOCPATH it needs to the three public entry points. estado() does the work under
 * std::call_once: if setlocale already takes the name, that is the answer; otherwise gera compiles
 * the locale with localedef into a temporary folder and renames it into place, LOCPATH is set in
 * this process, and setlocale is tried again. brazilianLocale and brazilianEnvironment only read
 * that cached result, and BrazilianProcessLocale switches the process's C locale to it and
 * restores the previous one when destroyed.
 */
#include "support/locale_br.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <mutex>

namespace testsupport {

namespace {

constexpr const char *kName = "pt_BR.UTF-8";
constexpr const char *kSystemLocales = "/usr/lib/locale";

// Whether setlocale takes the name now; the process locale is left as it was.
bool accepted()
{
    // The previous name is copied because the string setlocale returns may be overwritten by the
    // next setlocale call.
    const QByteArray previous(std::setlocale(LC_ALL, nullptr));
    const bool ok = std::setlocale(LC_ALL, kName) != nullptr;
    std::setlocale(LC_ALL, previous.constData());
    return ok;
}

// nome is empty exactly when motivo says why; locpath stays empty unless the locale had to be
// generated.
struct Estado {
    QString nome, motivo, locpath;
};

// Makes pt_BR.UTF-8 under dir (once per build tree: a finished one is reused). A process that
// loses the race to another one takes the other's.
QString gera(const QString &dir)
{
    const QString destino = dir + u'/' + QLatin1String(kName);
    // A present LC_NUMERIC marks a finished locale; an empty return means success, and any other
    // text is the reason for failure.
    if (QFileInfo::exists(destino + QStringLiteral("/LC_NUMERIC")))
        return QString();
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return QStringLiteral("localedef não encontrado (pacote libc-bin)");
    if (!QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/pt_BR")))
        return QStringLiteral("sem a definição pt_BR em /usr/share/i18n/locales (pacote locales; scripts/deps.sh)");
    QDir().mkpath(dir);
    // Building in a uniquely named folder means destino never holds a half-written locale; tmp
    // removes whatever is left when it goes out of scope.
    QTemporaryDir tmp(dir + QStringLiteral("/gerando-XXXXXX"));
    if (!tmp.isValid())
        return QStringLiteral("não foi possível criar uma pasta em ") + dir;
    const QString saida = tmp.filePath(QLatin1String(kName));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(localedef,
            {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"), QStringLiteral("UTF-8"), saida});
    // Waits up to 600000 ms, ten minutes, for the compilation.
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("localedef não terminou");
    }
    // localedef may end with 1 for warnings only: what counts is the compiled locale
    if (!QFileInfo::exists(saida + QStringLiteral("/LC_NUMERIC")))
        return QStringLiteral("localedef falhou: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    // When the rename fails but destino is complete, another process finished first and its locale
    // is used.
    if (!QDir().rename(saida, destino) && !QFileInfo::exists(destino + QStringLiteral("/LC_NUMERIC")))
        return QStringLiteral("não foi possível mover o locale gerado para ") + destino;
    return QString();
}

const Estado &estado()
{
    static Estado e;
    static std::once_flag once;
    // Runs the check and any localedef only once, even when tests call from several threads; every
    // later caller gets the same Estado.
    std::call_once(once, [] {
        if (accepted()) {
            e.nome = QLatin1String(kName);
            return;
        }
        const QString dir = QStringLiteral(VAZERAV_LOCALES_DIR);
        const QString erro = gera(dir);
        if (!erro.isEmpty()) {
            e.motivo = QStringLiteral("o sistema não tem o locale pt_BR.UTF-8 e ele não pôde ser gerado: ") + erro;
            return;
        }
        // the system's compiled locales stay reachable next to the generated one
        e.locpath = dir + u':' + QLatin1String(kSystemLocales);
        // Set before the second check so setlocale also searches dir.
        qputenv("LOCPATH", e.locpath.toLocal8Bit());
        if (accepted())
            e.nome = QLatin1String(kName);
        else
            e.motivo = QStringLiteral("o locale gerado em ") + dir + QStringLiteral(" não foi aceito por setlocale");
    });
    return e;
}

} // namespace

QString brazilianLocale(QString *why)
{
    const Estado &e = estado();
    if (why)
        *why = e.motivo;
    return e.nome;
}

QProcessEnvironment brazilianEnvironment()
{
    const Estado &e = estado();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GNU gettext lets LANGUAGE take precedence over LC_ALL for messages; when nome is empty,
    // LC_ALL and LANG are set to empty strings.
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), e.nome);
    env.insert(QStringLiteral("LANG"), e.nome);
    if (!e.locpath.isEmpty())
        env.insert(QStringLiteral("LOCPATH"), e.locpath);
    return env;
}

// The locale in force is captured first, so the destructor restores it even when setting the new
// one failed.
BrazilianProcessLocale::BrazilianProcessLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
{
    const QString nome = brazilianLocale(&m_why);
    if (nome.isEmpty())
        return;
    m_ok = std::setlocale(LC_ALL, nome.toLatin1().constData()) != nullptr;
    if (!m_ok)
        m_why = QStringLiteral("setlocale recusou ") + nome;
}

BrazilianProcessLocale::~BrazilianProcessLocale() { std::setlocale(LC_ALL, m_previous.constData()); }

} // namespace testsupport
