#include "generator/json_array_writer.h"

namespace generator::json {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

void appendUnicodeEscape(QString &out, char16_t unit)
{
    out += QLatin1String("\\u");
    out += QChar(kHex[(unit >> 12) & 0xF]);
    out += QChar(kHex[(unit >> 8) & 0xF]);
    out += QChar(kHex[(unit >> 4) & 0xF]);
    out += QChar(kHex[unit & 0xF]);
}
} // namespace

QString quoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case 8: out += QLatin1String("\\b"); break;
        case 9: out += QLatin1String("\\t"); break;
        case 10: out += QLatin1String("\\n"); break;
        case 12: out += QLatin1String("\\f"); break;
        case 13: out += QLatin1String("\\r"); break;
        default:
            // the court reads ASCII only: controls and everything above DEL are escaped
            if (u < 32 || u > 127)
                appendUnicodeEscape(out, u);
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

Object &Object::AddPair(const QString &key, const QString &value)
{
    if (key.isEmpty())
        return *this;
    if (m_count++ > 0)
        m_members += u',';
    m_members += quoted(key);
    m_members += u':';
    m_members += quoted(value);
    return *this;
}

void Array::AddElement(const Object &element)
{
    if (m_count++ > 0)
        m_elements += u',';
    m_elements += element.ToString();
}

QByteArray Array::fileBytes() const
{
    // ToString holds nothing above 127, so Latin-1 is the ASCII text itself
    QByteArray bytes = ToString().toLatin1();
    bytes += "\r\n";
    return bytes;
}

} // namespace generator::json
