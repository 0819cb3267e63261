/*
 * Keeps an INI file as the list of its decoded text lines, together with the encoding it was read
 * in and whether it ended with a line feed. Reads search those lines linearly for the first header
 * and key that match, ignoring case. Each write edits the lines, re-encodes the whole file and
 * hands it to saveFile through saveOrRevert, which restores the lines if saving throws.
 * withoutKeyLines works on raw bytes instead, dropping chosen key lines and leaving every other
 * byte unchanged.
 */
#include "platform/text/inifile.h"
#include "platform/file/safefile.h"
#include "platform/text/blank.h"
#include "platform/text/exceptions.h"
#include "platform/text/win1252.h"

#include <QFile>
#include <algorithm>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
// Any trimmed line that begins with '[' and holds a ']' is a header; text after the ']' is
// ignored, and "[]" gives an empty name.
bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || t.front() != u'[')
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// key and value of a "key=value" line; false for comments, blanks and lines without '='
bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.front() == u';' || t.front() == u'#' || t.front() == u'[')
        return false;
    // The first '=' splits, so "a=b=c" gives key "a" and value "b=c"; a line starting with '=' has
    // no key and is skipped.
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}
// Section and key names as this class compares them.
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The lines of a file's text: split at each line feed, a carriage return before it dropped; a
// last line without a line feed counts when it holds anything.
std::vector<QString> splitLines(const QString &text, bool *endsWithNewline)
{
    // Only a carriage return directly before a line feed goes: "a\r\nb" gives "a" and "b" with
    // endsWithNewline false, and empty text gives no lines with it true.
    std::vector<QString> lines;
    *endsWithNewline = true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype nl = text.indexOf(u'\n', start);
        if (nl < 0) {
            lines.push_back(text.mid(start));
            *endsWithNewline = false;
            break;
        }
        qsizetype end = nl;
        if (end > start && text[end - 1] == u'\r')
            --end;
        lines.push_back(text.mid(start, end - start));
        start = nl + 1;
    }
    return lines;
}

QString decodeUtf(const QByteArray &bytes, qsizetype start, QStringConverter::Encoding e, bool *ok = nullptr)
{
    // Stateless decoding of the whole slice, so hasError reports any invalid sequence in it.
    QStringDecoder d(e, QStringConverter::Flag::Stateless);
    QString text = d.decode(QByteArrayView(bytes).sliced(start));
    if (ok)
        *ok = !d.hasError();
    return text;
}
} // namespace

QString IniFile::decode(const QByteArray &bytes, TextEncoding *encoding)
{
    // a byte-order mark says the encoding, and is not part of the first line
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *encoding = TextEncoding::Utf8Bom;
        return decodeUtf(bytes, 3, QStringConverter::Utf8);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        *encoding = TextEncoding::Utf16LE;
        return decodeUtf(bytes, 2, QStringConverter::Utf16LE);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *encoding = TextEncoding::Utf16BE;
        return decodeUtf(bytes, 2, QStringConverter::Utf16BE);
    }
    // without a mark: valid UTF-8 that holds bytes above 127 is UTF-8 (what Linux editors
    // save); anything else is Windows-1252 (pure ASCII reads the same either way)
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    // Pure ASCII skips the UTF-8 check and is labelled Win1252, which save() keeps unless a later
    // value has no Windows-1252 letter.
    if (!ascii) {
        bool ok = false;
        QString text = decodeUtf(bytes, 0, QStringConverter::Utf8, &ok);
        if (ok) {
            *encoding = TextEncoding::Utf8;
            return text;
        }
    }
    *encoding = TextEncoding::Win1252;
    return text::fromWin1252(bytes);
}

IniFile::IniFile(QString path) : m_path(std::move(path)) { reload(); }

IniFile::IniFile(QString path, const QByteArray &content) : m_path(std::move(path)) { parse(content); }

void IniFile::reload()
{
    QFile f(m_path);
    // missing or unreadable: empty
    parse(f.exists() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
}

void IniFile::parse(const QByteArray &bytes)
{
    m_encoding = TextEncoding::Win1252;
    m_lines = splitLines(decode(bytes, &m_encoding), &m_endsWithNewline);
}

int IniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < int(m_lines.size()); ++i)
        if (isSectionLine(m_lines[i], &name) && sameName(name, section))
            return i;
    return -1;
}

// Only the lines up to the next header are searched and the first matching key wins; a later
// duplicate in the section, or in a second section of the same name, is never read.
int IniFile::findKey(int header, const QString &key) const
{
    QString k;
    for (int i = header + 1; i < int(m_lines.size()); ++i) {
        if (isSectionLine(m_lines[i]))
            break;
        if (splitKeyLine(m_lines[i], &k, nullptr) && sameName(k, key))
            return i;
    }
    return -1;
}

// Returns the line after the section's last non-blank line, so a new key goes before the blank
// lines that separate it from the next header: for "[A]", "x=1", "", "[B]" it returns 2.
int IniFile::sectionEnd(int header) const
{
    int last = header;
    for (int i = header + 1; i < int(m_lines.size()); ++i) {
        if (isSectionLine(m_lines[i]))
            break;
        if (!platform::text::isBlank(m_lines[i]))
            last = i;
    }
    return last + 1;
}

// A key present with an empty value returns an empty string, not def; the value comes back
// trimmed.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int h = findSection(section);
    if (h < 0)
        return def;
    const int k = findKey(h, key);
    if (k < 0)
        return def;
    QString value;
    splitKeyLine(m_lines[k], nullptr, &value);
    return value;
}

// A missing key reads as empty, which fails both parses and yields def. Decimal is tried first,
// then a "0x" prefix as hexadecimal: "0x1F" gives 31.
int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString s = readString(section, key);
    bool ok = false;
    int v = s.toInt(&ok, 10);
    if (!ok && s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    return ok ? v : def;
}

// Any non-zero integer is true; text that is not an integer gives def.
bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const int h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

// Only the first section of the name is listed, duplicate keys included.
QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    const int h = findSection(section);
    if (h < 0)
        return keys;
    QString k;
    for (int i = h + 1; i < int(m_lines.size()); ++i) {
        if (isSectionLine(m_lines[i]))
            break;
        if (splitKeyLine(m_lines[i], &k, nullptr))
            keys << k;
    }
    return keys;
}

QStringList IniFile::sections() const
{
    QStringList out;
    QString name;
    for (const QString &l : m_lines)
        if (isSectionLine(l, &name))
            out << name;
    return out;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // one line per key: a line break would end the line and start another (even a section)
    const auto hasLineBreak = [](const QString &s) { return s.contains(u'\r') || s.contains(u'\n'); };
    // Refused before any line changes, so both the object and the file stay as they were.
    if (hasLineBreak(value) || hasLineBreak(key) || hasLineBreak(section))
        throw EFileError(QStringLiteral("Não foi possível gravar a chave %1 da seção [%2] no arquivo %3: "
                                        "o valor não pode conter quebra de linha")
                             .arg(QString(key).replace(u'\r', u' ').replace(u'\n', u' '),
                                  QString(section).replace(u'\r', u' ').replace(u'\n', u' '), m_path));
    // The snapshot lets saveOrRevert undo every edit below if saving fails.
    const std::vector<QString> before = m_lines;
    int h = findSection(section);
    if (h < 0) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends in a blank line.
        if (!m_lines.empty() && !platform::text::isBlank(m_lines.back()))
            m_lines.push_back(QString());
        m_lines.push_back(u'[' + section + u']');
        m_lines.push_back(key + u'=' + value);
    } else {
        const int k = findKey(h, key);
        if (k >= 0) {
            // keep the key as it is spelt in the file
            QString existing;
            // The rewritten line keeps the key's spelling but loses any indentation and spacing
            // around '='.
            splitKeyLine(m_lines[k], &existing, nullptr);
            m_lines[k] = existing + u'=' + value;
        } else {
            // A new key in an existing section is placed by sectionEnd, before any trailing blank
            // lines.
            m_lines.insert(m_lines.begin() + sectionEnd(h), key + u'=' + value);
        }
    }
    saveOrRevert(before);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    // A missing section or key changes nothing and writes nothing; only the first matching line is
    // removed.
    const int h = findSection(section);
    if (h < 0)
        return;
    const int k = findKey(h, key);
    if (k < 0)
        return;
    const std::vector<QString> before = m_lines;
    m_lines.erase(m_lines.begin() + k);
    saveOrRevert(before);
}

// Each pass decodes the bytes as IniFile would, marks every key line in every section of the name
// whose value drop accepts, then rebuilds the bytes from the unmarked lines. It repeats until a
// pass marks nothing, because removing lines can change which encoding decode picks. When the byte
// lines and decoded lines do not pair one to one, nullopt comes back so no wrong bytes are
// dropped.
std::optional<QByteArray> IniFile::withoutKeyLines(const QByteArray &content, const QString &section, const QString &key,
                                                   const std::function<bool(const QString &value)> &drop)
{
    QByteArray bytes = content;
    for (;;) {
        TextEncoding encoding = TextEncoding::Win1252;
        bool endsWithNewline = true;
        const std::vector<QString> lines = splitLines(decode(bytes, &encoding), &endsWithNewline);
        // the lines readString() may take the key from, in any section of the name
        std::vector<bool> gone(lines.size(), false);
        bool any = false;
        bool inSection = false;
        QString name, value;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (isSectionLine(lines[i], &name))
                inSection = sameName(name, section);
            else if (inSection && splitKeyLine(lines[i], &name, &value) && sameName(name, key) && drop(value)) {
                gone[i] = true;
                any = true;
            }
        }
        if (!any)
            return bytes;
        // the same lines in the bytes: each up to and with its line feed, in the encoding's units
        const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
        // Byte ranges start after the mark and step in 2-byte units for UTF-16, so a line feed
        // counts only as a whole code unit in that byte order.
        const qsizetype lead = encoding == TextEncoding::Utf8Bom ? 3 : utf16 ? 2 : 0;
        const qsizetype unit = utf16 ? 2 : 1;
        const auto lineFeed = [&](qsizetype i) {
            if (!utf16)
                return bytes[i] == '\n';
            return encoding == TextEncoding::Utf16LE ? bytes[i] == '\n' && bytes[i + 1] == 0
                                                     : bytes[i] == 0 && bytes[i + 1] == '\n';
        };
        std::vector<std::pair<qsizetype, qsizetype>> ranges;
        qsizetype from = lead;
        for (qsizetype i = lead; i + unit <= bytes.size(); i += unit)
            if (lineFeed(i)) {
                ranges.emplace_back(from, i + unit);
                from = i + unit;
            }
        if (from < bytes.size())
            ranges.emplace_back(from, bytes.size());
        if (ranges.size() != lines.size())
            return std::nullopt;
        QByteArray kept = bytes.left(lead);
        for (size_t i = 0; i < ranges.size(); ++i)
            if (!gone[i])
                kept += QByteArrayView(bytes).sliced(ranges[i].first, ranges[i].second - ranges[i].first);
        // what is left may be read in another encoding, and show a line it did not show before
        bytes = kept;
    }
}

// Catches anything save throws, restores the snapshot and rethrows, so the caller still sees the
// original error.
void IniFile::saveOrRevert(const std::vector<QString> &before)
{
    try {
        save();
    } catch (...) {
        m_lines = before; // the file was left as it was: so is what this object holds
        throw;
    }
}

void IniFile::save()
{
    QString text;
    // Lines are joined with CRLF whatever the file used before; the last line gets one only if the
    // file ended with a line feed when read, and a file read as empty gives every line one.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i];
        if (i + 1 < m_lines.size() || m_endsWithNewline)
            text += QLatin1String("\r\n");
    }
    // a value Windows-1252 has no letter for would come back as "?": the file goes to UTF-8,
    // which this class reads back as it was written
    if (m_encoding == TextEncoding::Win1252 && !text::isWin1252(text))
        m_encoding = TextEncoding::Utf8;
    // A switch to UTF-8 above stays in m_encoding, so later saves of this object keep UTF-8.
    QByteArray bytes;
    switch (m_encoding) {
    case TextEncoding::Win1252:
        bytes = text::toWin1252(text);
        break;
    case TextEncoding::Utf8:
        bytes = text.toUtf8();
        break;
    case TextEncoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // Each UTF-16 file is written back with the mark of its byte order, which decode needs to
        // recognise it on the next read.
        const bool le = m_encoding == TextEncoding::Utf16LE;
        QStringEncoder e(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        bytes = (le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(e.encode(text));
        break;
    }
    }
    // Any exception from here reaches saveOrRevert, which puts the lines back.
    saveFile(m_path, bytes);
}

} // namespace platform
