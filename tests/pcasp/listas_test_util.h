#pragma once
// Helpers of the column-list tests: asking the dispatcher, writing an expected list in the
// plans' own notation, and comparing lists whose blanks carry no meaning.
#include "pcasp/uTPCASP_ContaCorrente.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace listas {

using namespace Qt::StringLiterals;

inline pcasp::CamposValue ask(const QString &plan, const QString &year, int kind, QStringView mode)
{
    return pcasp::GetCamposContaCorrente(plan, year, kind, mode);
}

// "CONDIA_TCE.A, CONDIA_TCE.B, ..." of the journal columns given.
inline QString journal(const QStringList &columns)
{
    QStringList items;
    for (const QString &c : columns)
        items << u"CONDIA_TCE."_s + c;
    return items.join(u", "_s);
}

// A list with no blanks around its commas and single blanks elsewhere, trimmed.
inline QString normalised(QString list)
{
    static const QRegularExpression comma(u"\\s*,\\s*"_s);
    list.replace(comma, u","_s);
    return list.simplified();
}

// The names of a names answer; an empty list for any other answer.
inline QStringList names(const pcasp::CamposValue &v) { return v.isNames() ? v.names() : QStringList{u"<not names>"_s}; }

} // namespace listas
