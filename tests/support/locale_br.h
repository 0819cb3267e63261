#pragma once
// The desktops of the program's users run under a Brazilian locale (decimal comma). These
// helpers put a test process, or a program it starts, under pt_BR.UTF-8. When the system has
// no compiled pt_BR locale, one is made once per build tree with localedef (the Debian
// package "locales" holds its source) into build/tests/locales and found through LOCPATH.
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// The locale name to use ("pt_BR.UTF-8"), with LOCPATH set in this process when the locale
// had to be made. Empty when there is none and none can be made; *why then says why.
QString brazilianLocale(QString *why);

// The environment for a child process under the Brazilian locale (LC_ALL, and LOCPATH when
// needed). Call brazilianLocale first.
QProcessEnvironment brazilianEnvironment();

// The whole process under the Brazilian locale (setlocale LC_ALL) while it lives, as a Qt
// application is once it applies the desktop's settings; the previous locale comes back at
// the end. ok() is false (and why() says why) when the locale could not be set.
class BrazilianProcessLocale {
public:
    BrazilianProcessLocale();
    ~BrazilianProcessLocale();
    BrazilianProcessLocale(const BrazilianProcessLocale &) = delete;
    BrazilianProcessLocale &operator=(const BrazilianProcessLocale &) = delete;
    bool ok() const { return m_ok; }
    const QString &why() const { return m_why; }

private:
    QByteArray m_previous;
    bool m_ok = false;
    QString m_why;
};

} // namespace testsupport
