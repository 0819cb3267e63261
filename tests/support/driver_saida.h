#pragma once
// What the test drivers (gerar_driver, anexo15_driver) print for the tests that run them: their
// standard output, and the message boxes as "mensagem: ..." lines, one a box (or under another
// label: gerar_driver's window opening, "abertura: ...").
#include "platform/ui/messages.h"

#include <QString>
#include <QTextStream>

namespace testdriver {

inline QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

inline void imprimeMensagens(const platform::ui::RecordingMessageService &rec, const char *rotulo = "mensagem")
{
    using namespace Qt::StringLiterals;
    for (const auto &m : rec.shown()) {
        QString t = m.text;
        t.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
        saida() << rotulo << ": " << t << Qt::endl;
    }
}

} // namespace testdriver
