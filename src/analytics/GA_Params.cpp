/*
 * Finds a name by a linear search of the list. Every write goes through setValue, so the
 * empty-value rule also applies to the initializer list, where a repeated name keeps its first
 * position with its last value.
 */
#include "analytics/GA_Params.h"

TGAParams::TGAParams(std::initializer_list<Pair> pairs)
{
    for (const Pair &p : pairs)
        setValue(p.first, p.second);
}

qsizetype TGAParams::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_pairs.size(); ++i)
        if (m_pairs[i].first == name)
            return i;
    return -1;
}

void TGAParams::setValue(const QString &name, const QString &value)
{
    const qsizetype i = indexOf(name);
    // For example, setValue("a", "") on {a=1, b=2} leaves {b=2}; on a list without "a" it does
    // nothing.
    if (value.isEmpty()) {
        if (i >= 0)
            m_pairs.removeAt(i);
    } else if (i >= 0) {
        m_pairs[i].second = value;
    } else {
        m_pairs.append({name, value});
    }
}

QString TGAParams::value(const QString &name) const
{
    const qsizetype i = indexOf(name);
    return i >= 0 ? m_pairs[i].second : QString();
}

bool TGAParams::contains(const QString &name) const { return indexOf(name) >= 0; }
