#pragma once
// The program on the Linux desktop: Qt's own texts in Brazilian Portuguese, the locale for
// display, the font the windows ask for, and the programs that the settings name.
#include <QString>

#include <functional>

class QFileDialog;
class QTranslator;
class QUrl;
class QWidget;

namespace platform::ui {

// Loads Qt's Brazilian Portuguese translation (qt_pt_BR, else qtbase_pt_BR) from Qt's
// translations folder into the application: its dialogs, menus, tool tips and file error
// texts. Answers the translator, which the application owns; null when no translation was
// found (the texts stay in English).
QTranslator *installQtTranslations();

// pt_BR as the default QLocale, for what Qt shows (dialogs, calendars). The program's own
// number and date conversions never read it: they use fixed formats.
void setDisplayLocale();

// The windows ask for "Tahoma". Where no font of that family is installed, Debian's metric
// copy of it (fonts-wine, kept outside fontconfig's folders) is registered with Qt; without
// it, "Tahoma" is replaced by "Liberation Sans". True when "Tahoma" resolves to a font of
// that name.
bool registerTahomaFont();

// The three above, once at start, after the application object exists.
void prepareDesktop();

// The executable that a setting names: a name with a folder is taken as it is, when it is an
// executable file; a bare name is looked up on PATH. Empty when there is none. No shell is
// involved, so the name never runs as a command line.
QString findProgram(const QString &program);

// The folder a file or folder dialog opens in: the folder that a field's text names (the folder
// itself, or the folder of the file it names), when it exists; else `fallback` (the program folder),
// never the process's working folder.
QString startFolder(const QString &field, const QString &fallback);

// Qt's own file dialog as the program shows it: Portuguese names of its kinds of entry ("Pasta"),
// dates in the display locale (dd/MM/yyyy), and a side bar wide enough for its places.
void prepareFileDialog(QFileDialog &dialog);

// A folder chosen in that dialog, starting at `initial`; empty when the user cancels.
QString chooseFolder(QWidget *parent, const QString &title, const QString &initial);

// Opens a web address in the desktop's browser through xdg-open (found on PATH, never through a
// shell). True only when it opened: xdg-open missing, failing to start or ending in failure (no
// browser on the machine) is false. xdg-open ends as soon as the browser has started, except
// where it runs the browser itself: still running after `wait` milliseconds counts as opened,
// and it is left running on its own.
bool openInBrowser(const QUrl &url, int wait = 5000);

// Hands a file to the desktop's program for its type, through xdg-open as above, and returns at
// once: the window goes on painting and answering while the desktop looks for the program. Its
// answer comes through `answered`, from the event loop, however long it takes (a busy desktop
// took many seconds to say it has none): false where there is no program for the type (only a
// window-less office installed) or the program it ran failed, true where it opened. No time
// counts as an answer: where xdg-open runs the program itself, it answers when the program ends.
// xdg-open missing or not starting, or no application object: false at once, before the return.
void openFile(const QString &path, std::function<void(bool opened)> answered);

} // namespace platform::ui
