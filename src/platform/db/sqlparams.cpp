/*
 * Rewrites SQL text so each ":NAME" outside literals, quoted identifiers and comments becomes "?",
 * and records the names upper-cased in the order they appear. parseSqlParams scans once from left
 * to right, and copyUntil copies each skipped region unchanged. Params stores values by
 * case-insensitive name in a list, searched linearly and kept in first-set order.
 */
#include "platform/db/sqlparams.h"

namespace platform::db {

namespace {

// Only ASCII letters count, so a colon before a non-ASCII letter stays plain text; '$' may
// continue a name but never start one.
bool isNameStart(QChar c) { return (c.unicode() < 128 && c.isLetter()) || c == u'_'; }
bool isNameChar(QChar c) { return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_' || c == u'$'; }

// An opening bracket pairs with its closer and any other delimiter closes itself, so q'!it's!'
// ends at "!'".
QChar closingQuoteOf(QChar open)
{
    switch (open.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return open;
    }
}

} // namespace

ParsedSql parseSqlParams(const QString &sql)
{
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Moves i to `end` as it copies, so nothing inside a skipped region is scanned for parameters.
    auto copyUntil = [&](qsizetype end) {
        out.text.append(QStringView(sql).mid(i, end - i));
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // literal or quoted identifier; a doubled quote stays inside
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote such as 'it''s' is skipped as a pair and the literal
                    // continues.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When no closing quote is found, j reaches n, so the copy takes the rest of the text.
            copyUntil(qMin(j + 1, n));
        } else if ((c == u'q' || c == u'Q') && i + 2 < n && sql[i + 1] == u'\'' && (i == 0 || !isNameChar(sql[i - 1]))) {
            // alternative literal q'{...}'
            const QChar close = closingQuoteOf(sql[i + 2]);
            qsizetype j = i + 3;
            // Stops on the closer followed by a quote; if none is found, j ends at n-1 and the
            // copy below is capped at n.
            while (j + 1 < n && !(sql[j] == close && sql[j + 1] == u'\''))
                ++j;
            copyUntil(qMin(j + 2, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline itself is not copied here; the default branch copies it on the next
            // pass.
            qsizetype j = sql.indexOf(u'\n', i);
            copyUntil(j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // Names may repeat: ":id = :Id" gives two "?" and names ["ID", "ID"].
            out.names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.text.append(u'?');
            i = j;
        } else {
            out.text.append(c);
            ++i;
        }
    }
    return out;
}

Params::Params(std::initializer_list<std::pair<QString, Value>> values)
{
    // A name given twice keeps the later value, at the first one's position.
    for (const auto &[name, value] : values)
        set(name, value);
}

void Params::set(const QString &name, const Value &value)
{
    for (auto &item : m_items) {
        // The stored name keeps the spelling it was first set with.
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

const Value *Params::find(const QString &name) const
{
    for (const auto &item : m_items)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return &item.second;
    return nullptr;
}

bool Params::contains(const QString &name) const { return find(name) != nullptr; }

Value Params::value(const QString &name) const
{
    const Value *v = find(name);
    // Returns a copy, or a NULL (monostate) Value when the name is not set.
    return v ? *v : Value();
}

} // namespace platform::db
