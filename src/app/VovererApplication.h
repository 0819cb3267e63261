#pragma once
// The program's application object: an error that escapes an event handler reaches
// AppException once it is installed, the platform's plain box before that; nothing
// escapes the event loop.
//
// Qt's plugins come from Qt's own installed folders only. The program's folder may be one a
// group writes (a shared program folder), and Qt would load a plugin put there, or follow a
// qt.conf there to someone else's folder, as whoever starts the program. The qt.conf compiled
// in (resources/qt.conf) is read in place of the folder's and keeps Qt's own paths, and the
// program's folder leaves the library paths before the application object loads its platform
// plugin and theme. The user's own QT_PLUGIN_PATH is honoured.
#include <QApplication>

class VovererApplication : public QApplication {
public:
    VovererApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    // The program's folder as Qt adds it to the library paths (the executable's, links
    // resolved); empty when it cannot be told.
    static QString pastaDoPrograma();
    // Runs before QApplication's constructor: takes the program's folder out of the library
    // paths it is about to build. Answers `argc`.
    static int &semPluginsDaPasta(int &argc);
};
