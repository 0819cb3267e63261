#include "platform/ui/desktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QTranslator>

namespace platform::ui {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Where Debian puts the Wine project's Tahoma (fonts-wine).
const char *const kPastasTahoma[] = {"/usr/share/wine/fonts", "/usr/lib/wine/fonts", "/opt/wine/fonts"};

} // namespace

QTranslator *instalaTraducoesQt()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_pt_BR gathers the modules' catalogues (qtbase among them); qtbase alone where it is missing
    for (const QString &nome : {QStringLiteral("qt_pt_BR"), QStringLiteral("qtbase_pt_BR")}) {
        auto *traducao = new QTranslator(app);
        if (traducao->load(nome, pasta) && QCoreApplication::installTranslator(traducao))
            return traducao;
        delete traducao;
    }
    return nullptr;
}

void localeDeExibicao() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

bool registraFonteTahoma()
{
    if (QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive))
        return true;
    bool registrada = false;
    for (const char *pasta : kPastasTahoma) {
        for (const char *arquivo : {"tahoma.ttf", "tahomabd.ttf"}) {
            const QString caminho = QString::fromLatin1(pasta) + u'/' + QString::fromLatin1(arquivo);
            if (QFileInfo::exists(caminho) && QFontDatabase::addApplicationFont(caminho) >= 0)
                registrada = true;
        }
        if (registrada)
            break;
    }
    if (registrada && QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive))
        return true;
    // metrics closer to Tahoma's than the default sans font's, which clips the windows' texts
    QFont::insertSubstitution(kTahoma, QStringLiteral("Liberation Sans"));
    return false;
}

void preparaDesktop()
{
    instalaTraducoesQt();
    localeDeExibicao();
    registraFonteTahoma();
}

QString localizaPrograma(const QString &programa)
{
    const QString nome = programa.trimmed();
    if (nome.isEmpty())
        return QString();
    if (nome.contains(u'/')) {
        const QFileInfo f(nome);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(nome);
}

bool abreNavegador(const QUrl &url, int espera)
{
    const QString xdgOpen = localizaPrograma(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty() || !url.isValid())
        return false;
    auto *processo = new QProcess;
    processo->setProgram(xdgOpen);
    processo->setArguments({url.toString(QUrl::FullyEncoded)});
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());
    processo->start();
    if (!processo->waitForStarted()) {
        delete processo;
        return false;
    }
    if (processo->waitForFinished(espera)) {
        const bool aberto = processo->exitStatus() == QProcess::NormalExit && processo->exitCode() == 0;
        delete processo;
        return aberto;
    }
    // the browser runs in xdg-open's place: it goes on, and the object goes when it ends
    QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
    if (QCoreApplication *app = QCoreApplication::instance())
        processo->setParent(app);
    return true;
}

} // namespace platform::ui
