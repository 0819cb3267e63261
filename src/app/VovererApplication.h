#pragma once
// The program's application object: an error that escapes an event handler reaches
// AppException once it is installed, the platform's plain box before that; nothing
// escapes the event loop.
#include <QApplication>

class VovererApplication : public QApplication {
public:
    VovererApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
