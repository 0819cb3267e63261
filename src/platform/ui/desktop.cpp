#include "platform/ui/desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QListView>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <QTranslator>

namespace platform::ui {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Where Debian puts the Wine project's Tahoma (fonts-wine).
const char *const kTahomaFolders[] = {"/usr/share/wine/fonts", "/usr/lib/wine/fonts", "/opt/wine/fonts"};

// Texts of Qt 6 that its Brazilian catalogue (made for an older Qt) does not hold under their
// present context: the kinds of entry of the file dialogs.
class ExtraTranslations : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *text, const char * = nullptr, int = -1) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const std::pair<const char *, const char *> table[] = {
            {"Folder", "Pasta"},         {"Drive", "Unidade"}, {"Shortcut", "Atalho"},
            {"Unknown", "Desconhecido"}, {"File", "Arquivo"},
        };
        for (const auto &[en, pt] : table)
            if (qstrcmp(text, en) == 0)
                return QString::fromUtf8(pt);
        return QString();
    }
};

// The dialog's list through this: its dates in the display locale (the dialog's own model
// writes them in the system's, which on most Linux machines is C: "15 Dec 2026").
class DisplayLocaleDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 3)
            if (const auto *fs = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(fs->lastModified(mapToSource(index)), QStringLiteral("dd/MM/yyyy HH:mm"));
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QTranslator *installQtTranslations()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_pt_BR gathers the modules' catalogues (qtbase among them); qtbase alone where it is missing
    for (const QString &name : {QStringLiteral("qt_pt_BR"), QStringLiteral("qtbase_pt_BR")}) {
        auto *translation = new QTranslator(app);
        if (translation->load(name, folder) && QCoreApplication::installTranslator(translation)) {
            // consulted before the catalogue, for the few texts it lacks
            QCoreApplication::installTranslator(new ExtraTranslations(translation));
            return translation;
        }
        delete translation;
    }
    return nullptr;
}

void setDisplayLocale() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

bool registerTahomaFont()
{
    if (QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive))
        return true;
    bool registered = false;
    for (const char *folder : kTahomaFolders) {
        for (const char *file : {"tahoma.ttf", "tahomabd.ttf"}) {
            const QString path = QString::fromLatin1(folder) + u'/' + QString::fromLatin1(file);
            if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
                registered = true;
        }
        if (registered)
            break;
    }
    if (registered && QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive))
        return true;
    // metrics closer to Tahoma's than the default sans font's, which clips the windows' texts
    QFont::insertSubstitution(kTahoma, QStringLiteral("Liberation Sans"));
    return false;
}

void prepareDesktop()
{
    installQtTranslations();
    setDisplayLocale();
    registerTahomaFont();
}

QString findProgram(const QString &program)
{
    const QString name = program.trimmed();
    if (name.isEmpty())
        return QString();
    if (name.contains(u'/')) {
        const QFileInfo f(name);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

QString startFolder(const QString &field, const QString &fallback)
{
    const QString text = field.trimmed();
    if (!text.isEmpty()) {
        const QFileInfo f(text);
        if (!f.isAbsolute())
            return fallback; // relative to nothing the user knows
        if (f.isDir())
            return QDir::cleanPath(f.absoluteFilePath());
        if (!text.endsWith(u'/') && QFileInfo(f.absolutePath()).isDir())
            return QDir::cleanPath(f.absolutePath());
    }
    return fallback;
}

void prepareFileDialog(QFileDialog &dialog)
{
    // Qt's own dialog, which the program's translation and locale reach
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new DisplayLocaleDates(&dialog));
    // the places ("Computador", the home folder) whole in the side bar
    if (auto *sideBar = dialog.findChild<QListView *>(QStringLiteral("sidebar"))) {
        int width = 0;
        for (int i = 0; sideBar->model() && i < sideBar->model()->rowCount(); ++i)
            width = std::max(width, sideBar->sizeHintForIndex(sideBar->model()->index(i, 0)).width());
        sideBar->setMinimumWidth(width + 2 * sideBar->frameWidth() + 8);
    }
}

QString chooseFolder(QWidget *parent, const QString &title, const QString &initial)
{
    QFileDialog dialog(parent, title, initial);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    prepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

namespace {

// xdg-open with one argument and no terminal, started; null where it is missing or does not start.
QProcess *startXdgOpen(const QString &argument)
{
    const QString program = findProgram(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return nullptr;
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return nullptr;
    }
    return process;
}

bool succeeded(const QProcess &process) { return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0; }

} // namespace

bool openInBrowser(const QUrl &url, int wait)
{
    if (!url.isValid())
        return false;
    QProcess *process = startXdgOpen(url.toString(QUrl::FullyEncoded));
    if (!process)
        return false;
    if (process->waitForFinished(wait)) {
        const bool opened = succeeded(*process);
        delete process;
        return opened;
    }
    // the browser runs in xdg-open's place: it goes on, and the object goes when it ends
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (QCoreApplication *app = QCoreApplication::instance())
        process->setParent(app);
    return true;
}

void openFile(const QString &path, std::function<void(bool opened)> answered)
{
    QCoreApplication *app = QCoreApplication::instance();
    QProcess *process = path.isEmpty() || !app ? nullptr : startXdgOpen(QFileInfo(path).absoluteFilePath());
    if (!process) {
        if (answered)
            answered(false);
        return;
    }
    // the application's, so that it goes with it at the latest
    process->setParent(app);
    QObject::connect(process, &QProcess::finished, process, [process, answered = std::move(answered)] {
        process->deleteLater();
        // xdg-open ended by the program's own end, not by its answer
        if (answered && !QCoreApplication::closingDown())
            answered(succeeded(*process));
    });
}

} // namespace platform::ui
