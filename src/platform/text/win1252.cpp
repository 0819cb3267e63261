#include "platform/text/win1252.h"

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {
// 0x80..0x9F
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline int encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}
} // namespace

char16_t win1252ToUnicode(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kHigh[byte - 0x80] : char16_t(byte);
}

QString fromWin1252(const char *data, qsizetype size)
{
    // Windows-1252 is Latin-1 but for 0x80..0x9F: a text without those bytes (nearly every
    // text the program reads) takes Qt's Latin-1 conversion, which runs many bytes at a time
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    // eight bytes at a time while they are all below 0x80, the common case
    for (; i + 8 <= size; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, src + i, sizeof eight);
        if (eight & 0x8080808080808080u)
            break;
    }
    while (i < size && (src[i] < 0x80 || src[i] > 0x9F))
        ++i;
    if (i == size && size > 0)
        return QString::fromLatin1(data, size);
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype k = 0; k < size; ++k)
        dst[k] = QChar(win1252ToUnicode(src[k]));
    return out;
}

QByteArray toWin1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    const qsizetype len = text.size();
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < len && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // one character outside the BMP, one '?'
            dst[n++] = '?';
            continue;
        }
        const int b = encodeOne(c);
        dst[n++] = b < 0 ? '?' : char(b);
    }
    out.truncate(n);
    return out;
}

bool isWin1252(QStringView text)
{
    for (QChar ch : text)
        if (encodeOne(ch.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform::text
