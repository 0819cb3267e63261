// Test main: Firebird lock files and Qt's settings isolated per run, a QApplication for the
// widget tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Each test process gets its own lock folder, so parallel runs never share the
    // embedded engine's lock files; it is removed with the process.
    QTemporaryDir lockDir(QDir::tempPath() + QStringLiteral("/vazerav-fblock-XXXXXX"));
    if (!std::getenv("VAZERAV_KEEP_FIREBIRD_LOCK") && lockDir.isValid()) {
        setenv("FIREBIRD_LOCK", QDir::toNativeSeparators(lockDir.path()).toLocal8Bit().constData(), 1);
        setenv("FIREBIRD_TMP", QDir::toNativeSeparators(lockDir.path()).toLocal8Bit().constData(), 1);
    }
    if (!std::getenv("XDG_RUNTIME_DIR") && lockDir.isValid())
        setenv("XDG_RUNTIME_DIR", lockDir.path().toLocal8Bit().constData(), 1);
    // Qt's dialogs keep their state in the user's configuration folder, and the office's runtime
    // makes ~/.config unless this one exists: the process's own instead
    const QString config = lockDir.path() + QStringLiteral("/config");
    if (lockDir.isValid() && QDir().mkpath(config))
        setenv("XDG_CONFIG_HOME", config.toLocal8Bit().constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
