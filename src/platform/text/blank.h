#pragma once
// Blank as the platform's Trim sees it: every character up to and including the space
// (U+0000 to U+0020: the control characters, TAB, CR, LF and the blank). A no-break space
// (U+00A0) and the other Unicode spaces are text. Every "empty after trimming" check uses this
// notion, as the field formatter does, so that a finding agrees with what the file shows.
#include <QString>
#include <QStringView>

namespace platform::text {

inline bool isBlankChar(QChar c) { return c.unicode() <= u' '; }

// The text without its leading and trailing blanks.
inline QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlankChar(s[b]))
        ++b;
    while (e > b && isBlankChar(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// True when the text is empty after trimming its blanks.
inline bool isBlank(QStringView s)
{
    for (QChar c : s)
        if (!isBlankChar(c))
            return false;
    return true;
}

} // namespace platform::text
