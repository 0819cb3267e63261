#pragma once
// The statements of a script written for isql with the terminator "^" alone on its line (the
// synthetic database's SQL files), one string each, without the SET TERM lines.
#include <QString>
#include <QStringList>

inline QStringList comandos(const QString &script)
{
    QStringList r;
    QString atual;
    for (const QString &linha : script.split(u'\n')) {
        if (linha.trimmed().startsWith(QStringLiteral("SET TERM")))
            continue;
        if (linha.trimmed() == QStringLiteral("^")) {
            if (!atual.trimmed().isEmpty())
                r << atual;
            atual.clear();
        } else {
            atual += linha + u'\n';
        }
    }
    return r;
}
