#include "generator/json_array_writer.h"

#include "platform/text/win1252.h"

#include <cstring>

namespace generator::json {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

// Writes the escape of one UTF-16 unit the court does not take as it is and answers its end.
char *writeEscape(char *p, char16_t u)
{
    *p++ = '\\';
    switch (u) {
    case u'"':
        *p++ = '"';
        break;
    case u'\\':
        *p++ = '\\';
        break;
    case 8:
        *p++ = 'b';
        break;
    case 9:
        *p++ = 't';
        break;
    case 10:
        *p++ = 'n';
        break;
    case 12:
        *p++ = 'f';
        break;
    case 13:
        *p++ = 'r';
        break;
    default:
        *p++ = 'u';
        *p++ = kHex[(u >> 12) & 0xF];
        *p++ = kHex[(u >> 8) & 0xF];
        *p++ = kHex[(u >> 4) & 0xF];
        *p++ = kHex[u & 0xF];
    }
    return p;
}

// Writes the literal of text at p (room for 2 + 6 * size bytes) and answers its end.
char *writeQuoted(char *p, QStringView text)
{
    *p++ = '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // the court reads ASCII only: controls and everything above DEL are escaped
        if (u >= 32 && u <= 127 && u != u'"' && u != u'\\')
            *p++ = char(u);
        else
            p = writeEscape(p, u);
    }
    *p++ = '"';
    return p;
}

// A byte the literal takes as it is: printable ASCII (DEL too) but the quote and the backslash.
inline bool simples(unsigned char b) { return b >= 32 && b <= 127 && b != '"' && b != '\\'; }
} // namespace

void appendQuoted(QByteArray &out, QStringView text)
{
    const qsizetype base = out.size();
    out.resize(base + 2 + 6 * text.size()); // room for the worst case, every unit escaped
    char *const begin = out.data();
    out.truncate(writeQuoted(begin + base, text) - begin);
}

void appendQuotedWin1252(QByteArray &out, QByteArrayView text)
{
    const auto *src = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    qsizetype limpos = 0;
    while (limpos < n && simples(src[limpos]))
        ++limpos;
    if (limpos == n) {
        // nearly every text of a file: copied between its quotes as it stands
        const qsizetype base = out.size();
        out.resize(base + 2 + n);
        char *p = out.data() + base;
        *p++ = '"';
        if (n > 0)
            std::memcpy(p, src, std::size_t(n));
        p[n] = '"';
        return;
    }
    const qsizetype base = out.size();
    out.resize(base + 2 + 6 * n);
    char *const begin = out.data();
    char *p = begin + base;
    *p++ = '"';
    std::memcpy(p, src, std::size_t(limpos));
    p += limpos;
    // the rest a character at a time, through the one escape of appendQuoted
    for (qsizetype i = limpos; i < n; ++i) {
        if (simples(src[i]))
            *p++ = char(src[i]);
        else
            p = writeEscape(p, platform::text::win1252ToUnicode(src[i]));
    }
    *p++ = '"';
    out.truncate(p - begin);
}

QString quoted(QStringView text)
{
    QByteArray bytes;
    appendQuoted(bytes, text);
    return QString::fromLatin1(bytes);
}

Object &Object::AddPair(const QString &key, const QString &value)
{
    if (key.isEmpty())
        return *this;
    if (m_count++ > 0)
        m_members += ',';
    appendQuoted(m_members, key);
    m_members += ':';
    appendQuoted(m_members, value);
    return *this;
}

Object &Object::AddPairQuotedKeyWin1252(QByteArrayView quotedKey, QByteArrayView value)
{
    if (m_count++ > 0)
        m_members += ',';
    m_members += quotedKey;
    m_members += ':';
    appendQuotedWin1252(m_members, value);
    return *this;
}

Object &Object::AddPairQuotedKey(QByteArrayView quotedKey, QStringView value)
{
    if (m_count++ > 0)
        m_members += ',';
    m_members += quotedKey;
    m_members += ':';
    appendQuoted(m_members, value);
    return *this;
}

QString Object::ToString() const
{
    QByteArray bytes;
    bytes.reserve(m_members.size() + 2);
    bytes += '{';
    bytes += m_members;
    bytes += '}';
    return QString::fromLatin1(bytes);
}

void Object::clear()
{
    m_members.truncate(0);
    m_count = 0;
}

void Array::AddElement(const Object &element)
{
    m_elements += m_count++ > 0 ? QByteArrayView(",{") : QByteArrayView("{");
    m_elements += element.m_members;
    m_elements += '}';
}

QString Array::ToString() const
{
    QByteArray bytes;
    bytes.reserve(m_elements.size() + 2);
    bytes += '[';
    bytes += m_elements;
    bytes += ']';
    return QString::fromLatin1(bytes);
}

QByteArray Array::fileBytes() const
{
    QByteArray bytes;
    bytes.reserve(m_elements.size() + 4);
    bytes += '[';
    bytes += m_elements;
    bytes += "]\r\n";
    return bytes;
}

StreamedArray::StreamedArray(Saida saida, qsizetype trecho) : m_saida(std::move(saida)), m_trecho(trecho)
{
    m_pendente.reserve(m_trecho + 4096);
}

void StreamedArray::AddElement(const Object &element)
{
    m_pendente += m_count++ > 0 ? QByteArrayView(",{") : QByteArrayView("[{");
    m_pendente += element.m_members;
    m_pendente += '}';
    if (m_pendente.size() >= m_trecho && m_saida) {
        m_saida(m_pendente);
        m_pendente.truncate(0);
    }
}

QByteArray StreamedArray::finish()
{
    m_pendente += m_count > 0 ? QByteArrayView("]") : QByteArrayView("[]");
    QByteArray resto = std::move(m_pendente);
    m_pendente = QByteArray();
    return resto;
}

} // namespace generator::json
