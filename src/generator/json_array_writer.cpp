#include "generator/json_array_writer.h"

#include "platform/text/win1252.h"

#include <algorithm>
#include <cstdint>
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

// Appends what `escreve` writes within `maximo` bytes (it answers its end): one resize for the
// worst case and one cut, in place of an append per piece.
template<class F>
void appendWritten(QByteArray &out, qsizetype maximo, F escreve)
{
    const qsizetype base = out.size();
    out.resize(base + maximo);
    char *const begin = out.data();
    out.truncate(escreve(begin + base) - begin);
}

// A member's start: the comma between members, its quoted key and the colon.
void writeMemberStart(char *p, bool virgula, QByteArrayView quotedKey)
{
    if (virgula)
        *p++ = ',';
    std::memcpy(p, quotedKey.data(), std::size_t(quotedKey.size()));
    p[quotedKey.size()] = ':';
}
} // namespace

void appendQuoted(QByteArray &out, QStringView text)
{
    const qsizetype base = out.size();
    out.resize(base + 2 + 6 * text.size()); // room for the worst case, every unit escaped
    char *const begin = out.data();
    out.truncate(writeQuoted(begin + base, text) - begin);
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

Object &Object::AddPairQuotedKey(QByteArrayView quotedKey, QStringView value)
{
    const bool virgula = m_count++ > 0;
    const qsizetype inicio = (virgula ? 1 : 0) + quotedKey.size() + 1;
    appendWritten(m_members, inicio + 2 + 6 * value.size(), [&](char *p) {
        writeMemberStart(p, virgula, quotedKey);
        return writeQuoted(p + inicio, value);
    });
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
    cresce(m_trecho + 4096);
}

void StreamedArray::cresce(qsizetype n)
{
    const qsizetype capacidade = std::max(m_fim + n, 2 * m_capacidade);
    std::unique_ptr<char[]> novos(new char[std::size_t(capacidade)]);
    if (m_fim > 0)
        std::memcpy(novos.get(), m_bytes.get(), std::size_t(m_fim));
    m_bytes = std::move(novos);
    m_capacidade = capacidade;
}

void StreamedArray::entrega()
{
    if (m_fim >= m_trecho && m_saida) {
        m_saida(pendente());
        m_fim = 0;
    }
}

void StreamedArray::AddElement(const Object &element)
{
    StartElement();
    const qsizetype n = element.m_members.size();
    std::memcpy(room(n), element.m_members.constData(), std::size_t(n));
    m_fim += n;
    EndElement();
}

void StreamedArray::StartElement()
{
    char *p = room(2);
    p[0] = m_count++ > 0 ? ',' : '[';
    p[1] = '{';
    m_fim += 2;
    m_primeiroMembro = true;
}

char *StreamedArray::abreMembro(QByteArrayView memberStart, qsizetype valor)
{
    if (m_primeiroMembro)
        memberStart = memberStart.sliced(1);
    m_primeiroMembro = false;
    char *const inicio = room(memberStart.size() + valor);
    std::memcpy(inicio, memberStart.data(), std::size_t(memberStart.size()));
    return inicio + memberStart.size();
}

void StreamedArray::AddMember(QByteArrayView memberStart, QStringView value)
{
    m_fim = writeQuoted(abreMembro(memberStart, 2 + 6 * value.size()), value) - m_bytes.get();
}

void StreamedArray::EndElement()
{
    *room(1) = '}';
    ++m_fim;
    entrega();
}

QByteArray StreamedArray::finish()
{
    QByteArray resto = pendente().toByteArray();
    resto += m_count > 0 ? QByteArrayView("]") : QByteArrayView("[]");
    m_bytes.reset();
    m_fim = m_capacidade = 0;
    return resto;
}

} // namespace generator::json
