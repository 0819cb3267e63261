/*
 * Converts a table of typed fields and rows to and from an XML data packet, and loads and saves
 * such packets as files. toXml checks names and values, picks a byte form for each memo field,
 * then writes the field metadata, a PARAMS element holding a change log, and one ROW element per
 * row whose non-null values are attributes. fromXml decodes the bytes by byte-order mark or
 * declaration and streams the elements in document order: it expects METADATA before ROWDATA, and
 * it needs each FIELD parsed before its rows can be read. Each read error goes through invalid(),
 * which names the source in the message.
 */
#include "platform/db/datapacket.h"

#include "platform/file/safefile.h"
#include "platform/text/win1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <limits>

namespace platform::db {

namespace {

// Provider flags as the format stores them.
constexpr int kInUpdate = 1, kInWhere = 2, kInKey = 4;
// When this param is "FULL", fromXml takes modified rows as complete. toXml writes it only
// together with a change log and skips any copy in params. fromXml strips it after reading, so
// callers never see it.
constexpr const char *kFullRowsParam = "MODIFIED_ROWS";

// Error messages use this when no file name was given.
QString packetName(const QString &source) { return source.isEmpty() ? QStringLiteral("(pacote de dados)") : source; }

// Marked noreturn so that callers need no return after it. The message always carries the packet
// name.
[[noreturn]] void invalid(const QString &source, const QString &what)
{
    throw EDataPacketError(QStringLiteral("Arquivo \"%1\" inválido: %2").arg(packetName(source), what));
}

// ---- writing

bool isXmlNameAscii(const QString &name)
{
    // Field and param names are written raw as XML attribute names, so only a small ASCII subset
    // is allowed.
    if (name.isEmpty())
        return false;
    // The first character must be a letter or '_'; later ones may also be digits, '.' or '-'.
    // Example: "NAME-1" passes, while "1NAME" and any non-ASCII name fail.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool other = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
        if (!(letter || (i > 0 && other)))
            return false;
    }
    return true;
}

// A UTF-16 unit that XML 1.0 cannot carry at position i (a lone surrogate counts).
bool unitNotInXml(const QString &text, qsizetype i)
{
    // Inside a proper surrogate pair both units answer false. A high surrogate with no low one
    // after it, or a low one with no high one before it, answers true.
    const char16_t c = text.at(i).unicode();
    if (QChar::isHighSurrogate(c))
        return !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate());
    if (QChar::isLowSurrogate(c))
        return !(i > 0 && text.at(i - 1).isHighSurrogate());
    // Noncharacters U+FFFE and U+FFFF, and control codes other than tab, LF and CR.
    return c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != 9 && c != 10 && c != 13);
}

// Attribute value as pure ASCII; raises for characters that XML 1.0 cannot carry.
void appendEscaped(QByteArray &out, const QString &text, const QString &fieldName)
{
    // The output is pure ASCII, so the packet's declaration needs no encoding and any reader
    // decodes it the same way.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A valid pair is merged into one code point and emitted as a single reference. Example:
        // U+1F600 becomes "&#128512;".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i + 1).unicode());
            ++i;
        } else if (unitNotInXml(text, i)) {
            throw EDataPacketError(
                QStringLiteral("O campo '%1' tem um caractere (código %2) que não pode ser gravado em XML")
                    .arg(fieldName)
                    .arg(uint(c)));
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Everything outside printable ASCII becomes a decimal reference, e.g. 'é' gives
            // "&#233;" and tab gives "&#9;". A reference keeps tab, CR and LF intact, whereas
            // literal ones would be turned into spaces by attribute normalisation.
            if (c < 0x20 || c > 0x7E) {
                out += "&#";
                out += QByteArray::number(uint(c));
                out += ';';
            } else {
                out += char(c);
            }
        }
    }
}

// fieldName only feeds the error message of appendEscaped.
void appendAttr(QByteArray &out, const char *name, const QString &value, const QString &fieldName = QString())
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value, fieldName);
    out += '"';
}

QString timeText(const QTime &t)
{
    // Milliseconds follow the seconds directly, with no separator. Example: 13:05:09.042 gives
    // "13:05:09042", which parseTime reads back.
    return t.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

// Text form of one value for its field type. A value whose type does not fit the field falls
// through to the raise at the end. Float and Decimal also take a qint64.
QString valueText(const Value &v, const FieldDef &def, bool wideMemo)
{
    switch (def.type) {
    case FieldType::Date:
        if (auto d = v.getIf<QDate>())
            return d->toString(QStringLiteral("yyyyMMdd"));
        break;
    case FieldType::Time:
        if (auto t = v.getIf<QTime>())
            return timeText(*t);
        break;
    case FieldType::DateTime:
        if (auto dt = v.getIf<QDateTime>())
            return dt->date().toString(QStringLiteral("yyyyMMdd")) + u'T' + timeText(dt->time());
        if (auto d = v.getIf<QDate>())
            return d->toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T00:00:00000");
        break;
    case FieldType::Boolean:
        if (auto b = v.getIf<bool>())
            return *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        break;
    case FieldType::Float:
        if (auto d = v.getIf<double>())
            return QString::number(*d, 'g', 17);
        if (auto i = v.getIf<qint64>())
            return QString::number(*i);
        break;
    case FieldType::Decimal:
        if (auto d = v.getIf<Decimal>()) {
            // The value is rescaled to the field's scale. If the result does not compare equal to
            // the original, as when digits past def.scale would be lost, writing fails rather than
            // rounding.
            const Decimal r = d->rescaled(def.scale);
            if (!(r == *d))
                throw EDataPacketError(QStringLiteral("O valor %1 do campo '%2' tem mais de %3 casas decimais")
                                           .arg(d->toString(), def.name)
                                           .arg(def.scale));
            return r.toString();
        }
        if (auto i = v.getIf<qint64>())
            return QString::number(*i);
        break;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (auto i = v.getIf<qint64>())
            return QString::number(*i);
        break;
    case FieldType::Memo:
        if (auto s = v.getIf<QString>()) {
            // A wide memo stores its raw UTF-16 units in the machine's byte order, and parseValue
            // rebuilds them the same way. Otherwise the Win1252 bytes are stored. Either form is
            // Base64.
            QByteArray bytes =
                wideMemo ? QByteArray(reinterpret_cast<const char *>(s->utf16()), s->size() * 2) : text::toWin1252(*s);
            return QString::fromLatin1(bytes.toBase64());
        }
        break;
    case FieldType::Blob:
        if (auto b = v.getIf<QByteArray>())
            return QString::fromLatin1(b->toBase64());
        break;
    case FieldType::String:
    case FieldType::FixedChar:
        if (auto s = v.getIf<QString>())
            return *s;
        break;
    case FieldType::Unknown:
        break;
    }
    throw EDataPacketError(QStringLiteral("O campo '%1' (%2) tem um valor de outro tipo")
                               .arg(def.name, QString::fromLatin1(fieldTypeName(def.type))));
}

// ---- reading

QString decodeFile(const QByteArray &bytes, const QString &source)
{
    // A UTF-8 byte-order mark wins over any declaration and is stripped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringDecoder::Utf8);
        QString s = dec.decode(bytes.mid(3));
        if (dec.hasError())
            invalid(source, QStringLiteral("texto UTF-8 inválido"));
        return s;
    }
    // A UTF-16 mark selects little or big endian from its byte order. The rest is decoded
    // strictly.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString s = dec.decode(bytes.mid(2));
        if (dec.hasError())
            invalid(source, QStringLiteral("texto UTF-16 inválido"));
        return s;
    }
    // Leading whitespace is skipped so that a declaration after blank lines is still found.
    qsizetype start = 0;
    while (start < bytes.size()
           && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    if (!bytes.mid(start, 5).startsWith("<?xml"))
        return text::fromWin1252(bytes); // ANSI without a declaration
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        invalid(source, QStringLiteral("declaração XML incompleta"));
    const QByteArray decl = bytes.mid(start, end - start);
    QByteArray encoding;
    // Scans the declaration for "encoding", skips spaces and '=', then takes the quoted value in
    // lower case. Example: encoding = 'UTF-8' gives "utf-8". An unquoted value leaves encoding
    // empty.
    const qsizetype e = decl.indexOf("encoding");
    if (e >= 0) {
        qsizetype q = e + 8;
        while (q < decl.size() && (decl[q] == ' ' || decl[q] == '='))
            ++q;
        if (q < decl.size() && (decl[q] == '"' || decl[q] == '\'')) {
            const char quote = decl[q];
            const qsizetype close = decl.indexOf(quote, q + 1);
            if (close > q)
                encoding = decl.mid(q + 1, close - q - 1).toLower();
        }
    }
    // Only the text after "?>" is decoded and handed to the XML reader, so the reader never sees a
    // declaration that could contradict the decoding already done.
    const QByteArray body = bytes.mid(end + 2);
    // Without a declared encoding, invalid UTF-8 falls back to Win1252. When UTF-8 was declared,
    // invalid bytes are an error.
    if (encoding.isEmpty() || encoding == "utf-8" || encoding == "utf8") {
        QStringDecoder dec(QStringDecoder::Utf8);
        QString s = dec.decode(body);
        if (!dec.hasError())
            return s;
        if (!encoding.isEmpty())
            invalid(source, QStringLiteral("texto UTF-8 inválido"));
        return text::fromWin1252(body); // declared without an encoding but written in ANSI
    }
    // Each single-byte name listed here goes through the Win1252 decoder.
    if (encoding == "windows-1252" || encoding == "cp1252" || encoding == "iso-8859-1" || encoding == "latin1"
        || encoding == "iso8859-1" || encoding == "us-ascii" || encoding == "ascii")
        return text::fromWin1252(body);
    // Any other declared encoding is refused, including UTF-16 declared without a byte-order mark.
    invalid(source, QStringLiteral("codificação não suportada '%1'").arg(QString::fromLatin1(encoding)));
}

// Maps the stored type and subtype, compared case-insensitively, onto a FieldDef. It answers false
// for an unknown pair, and fromXml raises on that.
bool parseFieldType(const QString &type, const QString &subType, int width, FieldDef &def)
{
    const QString t = type.toLower();
    const QString st = subType.toLower();
    if (t == u"string" || t == u"string.uni") {
        def.type = st == u"fixedchar" || st == u"fixedwidechar" ? FieldType::FixedChar : FieldType::String;
        // "string.uni" gives its width in bytes, so WIDTH 40 becomes a size of 20 characters.
        def.size = t == u"string.uni" ? width / 2 : width;
    } else if (t == u"i1" || t == u"ui1" || t == u"i2") {
        def.type = FieldType::SmallInt;
    } else if (t == u"ui2" || t == u"i4") {
        def.type = FieldType::Integer;
    } else if (t == u"ui4" || t == u"i8") {
        def.type = FieldType::LargeInt;
    } else if (t == u"r8" || t == u"r4") {
        def.type = FieldType::Float;
    } else if (t == u"fixed" || t == u"fixedfmt") {
        def.type = FieldType::Decimal;
        // For fixed types WIDTH is the precision; fromXml reads the scale separately from
        // DECIMALS.
        def.precision = width;
    } else if (t == u"date") {
        def.type = FieldType::Date;
    } else if (t == u"time") {
        def.type = FieldType::Time;
    } else if (t == u"datetime" || t == u"sqldatetime" || t == u"sqldatetimeoffset") {
        def.type = FieldType::DateTime;
    } else if (t == u"boolean") {
        def.type = FieldType::Boolean;
    } else if (t == u"bin.hex") {
        // Text subtypes become Memo, binary subtypes or no subtype become Blob, and any other
        // subtype is rejected.
        if (st == u"text" || st == u"widetext" || st == u"formatted")
            def.type = FieldType::Memo;
        else if (st.isEmpty() || st == u"binary" || st == u"graphics" || st == u"typed")
            def.type = FieldType::Blob;
        else
            return false;
    } else {
        return false;
    }
    return true;
}

// Accepts "hh:mm:ss", then optional milliseconds of one to three digits, with or without a '.'
// before them. Fewer digits are scaled up: ".5" gives 500 ms and "042" gives 42 ms. Four or more
// digits fail.
QTime parseTime(QStringView s, bool &ok)
{
    // hh:mm:ss followed by optional milliseconds digits
    ok = false;
    if (s.size() < 8 || s[2] != u':' || s[5] != u':')
        return {};
    bool a = false, b = false, c = false;
    const int h = s.mid(0, 2).toInt(&a), m = s.mid(3, 2).toInt(&b), sec = s.mid(6, 2).toInt(&c);
    if (!a || !b || !c)
        return {};
    int ms = 0;
    QStringView rest = s.mid(8);
    if (rest.startsWith(u'.'))
        rest = rest.mid(1);
    if (!rest.isEmpty()) {
        bool d = false;
        ms = rest.left(3).toInt(&d);
        if (!d || rest.size() > 3)
            return {};
        for (qsizetype k = rest.size(); k < 3; ++k)
            ms *= 10;
    }
    // QTime checks the ranges, so "25:00:00" leaves ok false.
    QTime t(h, m, sec, ms);
    ok = t.isValid();
    return t;
}

QDate parseDate(QStringView s, bool &ok)
{
    // A '-' anywhere selects the yyyy-MM-dd form; otherwise the compact yyyyMMdd form is used. ok
    // is false for any text that does not match.
    QDate d = QDate::fromString(s.toString(), s.contains(u'-') ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMdd"));
    ok = d.isValid();
    return d;
}

// Raises a message (without the file part) when the text does not fit the field.
Value parseValue(const QString &text, const FieldDef &def, bool wideMemo, QString &error)
{
    // On failure, error is set and an empty Value is returned, so the caller must test error
    // rather than the value.
    auto fail = [&](const QString &what) {
        error = what;
        return Value();
    };
    switch (def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
        // A size of 0 means no length limit.
        if (def.size > 0 && text.size() > def.size)
            return fail(QStringLiteral("o texto tem %1 caracteres e o campo admite %2").arg(text.size()).arg(def.size));
        return Value(text);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = false;
        // The text is trimmed, then checked against the field's range: SmallInt is 16-bit and
        // Integer 32-bit. Example: "40000" fails for SmallInt but passes for Integer.
        const qint64 v = text.trimmed().toLongLong(&ok);
        qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
        if (def.type == FieldType::SmallInt)
            lo = -32768, hi = 32767;
        if (def.type == FieldType::Integer)
            lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
        if (!ok || v < lo || v > hi)
            return fail(QStringLiteral("'%1' não é um inteiro válido para o campo (%2)")
                            .arg(text, QString::fromLatin1(fieldTypeName(def.type))));
        return Value(v);
    }
    case FieldType::Float: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("'%1' não é um número válido").arg(text));
        return Value(v);
    }
    case FieldType::Decimal: {
        // The packet always uses '.' as its decimal separator.
        auto d = Decimal::parse(text, u'.');
        if (!d)
            return fail(QStringLiteral("'%1' não é um número decimal válido").arg(text));
        // Extra digits are accepted only when rescaling keeps an equal value. A negative def.scale
        // skips this branch.
        if (d->scale() > def.scale && def.scale >= 0) {
            Decimal r = d->rescaled(def.scale);
            if (!(r == *d))
                return fail(QStringLiteral("'%1' tem mais de %2 casas decimais").arg(text).arg(def.scale));
            d = r;
        } else if (d->scale() < def.scale) {
            try {
                d = d->rescaled(def.scale);
            } catch (const platform::EOverflowError &) {
                return fail(QStringLiteral("'%1' não cabe no campo com %2 casas decimais").arg(text).arg(def.scale));
            }
        }
        // Precision limits the unscaled units. Example: with precision 5 and scale 2 the limit is
        // 100000, so 999.99 (99999 units) fits but 1000.00 (100000 units) fails. A precision of 19
        // or more is not checked, since 10^19 would overflow qint64.
        if (def.precision > 0 && def.precision < 19) {
            qint64 limit = 1;
            for (int k = 0; k < def.precision; ++k)
                limit *= 10;
            if (d->units() >= limit || d->units() <= -limit)
                return fail(QStringLiteral("'%1' não cabe em %2 dígitos").arg(text).arg(def.precision));
        }
        return Value(*d);
    }
    case FieldType::Date: {
        bool ok = false;
        QDate d = parseDate(text.trimmed(), ok);
        if (!ok)
            return fail(QStringLiteral("'%1' não é uma data válida").arg(text));
        return Value(d);
    }
    case FieldType::Time: {
        bool ok = false;
        QTime t = parseTime(text.trimmed(), ok);
        if (!ok)
            return fail(QStringLiteral("'%1' não é uma hora válida").arg(text));
        return Value(t);
    }
    case FieldType::DateTime: {
        const QString s = text.trimmed();
        const qsizetype tpos = s.indexOf(u'T');
        bool dateOk = false, timeOk = true;
        // The date is what comes before 'T' and the time what comes after it. Without a 'T' the
        // time is midnight, and timeOk starts true for that case.
        QDate d = parseDate(QStringView(s).left(tpos < 0 ? s.size() : tpos), dateOk);
        QTime t(0, 0);
        if (tpos >= 0)
            t = parseTime(QStringView(s).mid(tpos + 1), timeOk);
        if (!dateOk || !timeOk)
            return fail(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
        return Value(QDateTime(d, t));
    }
    case FieldType::Boolean: {
        // Accepts TRUE/FALSE in any case, or 1/0.
        const QString s = text.trimmed().toUpper();
        if (s == u"TRUE" || s == u"1")
            return Value(true);
        if (s == u"FALSE" || s == u"0")
            return Value(false);
        return fail(QStringLiteral("'%1' não é um valor lógico válido").arg(text));
    }
    case FieldType::Memo:
    case FieldType::Blob: {
        QString compact = text;
        // Whitespace is stripped because Base64 content may be wrapped. Decoding then aborts on
        // any other invalid character.
        compact.remove(u' ').remove(u'\n').remove(u'\r').remove(u'\t');
        auto r = QByteArray::fromBase64Encoding(compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return fail(QStringLiteral("conteúdo binário inválido"));
        if (def.type == FieldType::Blob)
            return Value(r.decoded);
        if (wideMemo) {
            // UTF-16 needs whole 2-byte units, so an odd byte count is rejected.
            if (r.decoded.size() % 2)
                return fail(QStringLiteral("texto UTF-16 inválido"));
            return Value(QString(reinterpret_cast<const QChar *>(r.decoded.constData()), r.decoded.size() / 2));
        }
        return Value(text::fromWin1252(r.decoded));
    }
    case FieldType::Unknown:
        break;
    }
    return fail(QStringLiteral("tipo de campo desconhecido"));
}

} // namespace

// Each flagged unit is replaced on its own, so a lone surrogate becomes one standIn while a valid
// pair is kept. The test reads the unchanged text, so replacing one unit does not change how its
// neighbour is judged.
QString replaceNonXmlCharacters(const QString &text, QChar standIn)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (unitNotInXml(text, i))
            out[i] = standIn;
    return out;
}

// Finds the first field whose name matches case-insensitively, or answers -1. fromXml uses it to
// reject names that differ only in case.
int DataPacket::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Names a field type for writing. Each name is one that parseFieldType accepts again, and Unknown
// answers an empty pair, which toXml raises on.
PacketFieldType packetFieldType(const FieldDef &def)
{
    switch (def.type) {
    case FieldType::String:
        return {QStringLiteral("string"), {}};
    case FieldType::FixedChar:
        return {QStringLiteral("string"), QStringLiteral("FixedChar")};
    case FieldType::SmallInt:
        return {QStringLiteral("i2"), {}};
    case FieldType::Integer:
        return {QStringLiteral("i4"), {}};
    case FieldType::LargeInt:
        return {QStringLiteral("i8"), {}};
    case FieldType::Float:
        return {QStringLiteral("r8"), {}};
    case FieldType::Decimal:
        return {QStringLiteral("fixed"), {}};
    case FieldType::Date:
        return {QStringLiteral("date"), {}};
    case FieldType::Time:
        return {QStringLiteral("time"), {}};
    case FieldType::DateTime:
        return {QStringLiteral("dateTime"), {}};
    case FieldType::Boolean:
        return {QStringLiteral("boolean"), {}};
    case FieldType::Memo:
        return {QStringLiteral("bin.hex"), QStringLiteral("Text")};
    case FieldType::Blob:
        return {QStringLiteral("bin.hex"), QStringLiteral("Binary")};
    case FieldType::Unknown:
        break;
    }
    return {};
}

QByteArray DataPacket::toXml() const
{
    // Memo fields whose text has no ANSI form are written as wide text.
    QList<bool> wide(fields.size(), false);
    for (int f = 0; f < fields.size(); ++f) {
        if (fields.at(f).type != FieldType::Memo)
            continue;
        for (const PacketRow &r : rows)
            if (f < r.values.size())
                if (auto s = r.values.at(f).getIf<QString>(); s && !text::isWin1252(*s)) {
                    wide[f] = true;
                    break;
                }
    }

    QByteArray out;
    // The declaration names no encoding, because escaping leaves only ASCII, and decodeFile reads
    // a packet without an encoding as UTF-8 first.
    out += "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int f = 0; f < fields.size(); ++f) {
        const FieldDef &d = fields.at(f);
        if (!isXmlNameAscii(d.name))
            throw EDataPacketError(QStringLiteral("O nome de campo '%1' não pode ser gravado em XML").arg(d.name));
        PacketFieldType pt = packetFieldType(d);
        if (pt.fieldType.isEmpty())
            throw EDataPacketError(QStringLiteral("O campo '%1' tem um tipo desconhecido").arg(d.name));
        if (wide[f])
            pt.subType = QStringLiteral("WideText");
        out += "<FIELD";
        appendAttr(out, "attrname", d.name);
        appendAttr(out, "fieldtype", pt.fieldType);
        if (d.type == FieldType::Decimal) {
            if (d.precision > 0)
                appendAttr(out, "WIDTH", QString::number(d.precision));
            appendAttr(out, "DECIMALS", QString::number(d.scale));
        } else if ((d.type == FieldType::String || d.type == FieldType::FixedChar) && d.size > 0) {
            appendAttr(out, "WIDTH", QString::number(d.size));
        }
        if (!pt.subType.isEmpty())
            appendAttr(out, "SUBTYPE", pt.subType);
        if (d.required)
            appendAttr(out, "required", QStringLiteral("true"));
        if (d.readOnly)
            appendAttr(out, "readonly", QStringLiteral("true"));
        // Example: a key field that is also in update and where gives flags 7, so its PARAM is
        // written.
        const int flags = (d.inUpdate ? kInUpdate : 0) | (d.inWhere ? kInWhere : 0) | (d.inKey ? kInKey : 0);
        const bool hasOrigin = !d.originTable.isEmpty() || !d.originColumn.isEmpty();
        if (flags == (kInUpdate | kInWhere) && !hasOrigin) {
            out += "/>";
            continue;
        }
        // The flags param sits inside the FIELD element; the FIELD element is closed after the
        // optional ORIGIN param.
        out += "><PARAM Name=\"PROVFLAGS\" Value=\"" + QByteArray::number(flags) + "\" Type=\"i4\" Roundtrip=\"True\"/>";
        if (hasOrigin) {
            out += "<PARAM Name=\"ORIGIN\"";
            // Written as "table.column"; fromXml splits it at the last dot.
            appendAttr(out, "Value", d.originTable + u'.' + d.originColumn, d.name);
            out += " Roundtrip=\"True\"/>";
        }
        out += "</FIELD>";
    }
    out += "</FIELDS><PARAMS";
    // The change log: (row, original row, state) triples over the 1-based row numbers.
    QStringList changeLog;
    // Change-log triples use 1-based row numbers. Inserted and deleted rows give (r+1, 0, state).
    // A modified row names the row just before it as its original. Example: a modified row at
    // index 3 gives "4 3 state".
    for (int r = 0; r < rows.size(); ++r) {
        const int st = rows.at(r).state;
        if (st == packetrow::Inserted || st == packetrow::Deleted)
            changeLog << QString::number(r + 1) << QStringLiteral("0") << QString::number(st);
        else if (st == packetrow::Modified)
            changeLog << QString::number(r + 1) << QString::number(r) << QString::number(st);
    }
    // Written only when at least one row changed. MODIFIED_ROWS then tells fromXml not to fill in
    // absent values from the original row.
    if (!changeLog.isEmpty()) {
        appendAttr(out, "CHANGE_LOG", changeLog.join(u' '));
        // Our changed rows carry every value, so that a value changed to NULL stays NULL.
        appendAttr(out, kFullRowsParam, QStringLiteral("FULL"));
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
        // These two are produced above from the rows themselves, so caller copies are skipped to
        // avoid duplicates.
        if (it.key() == u"CHANGE_LOG" || it.key() == QLatin1String(kFullRowsParam))
            continue;
        if (!isXmlNameAscii(it.key()))
            throw EDataPacketError(QStringLiteral("O parâmetro '%1' não pode ser gravado em XML").arg(it.key()));
        // toLatin1 keeps the key intact because isXmlNameAscii has just checked it.
        out += ' ' + it.key().toLatin1() + "=\"";
        appendEscaped(out, it.value(), it.key());
        out += '"';
    }
    out += "/></METADATA><ROWDATA>";
    for (const PacketRow &r : rows) {
        out += "<ROW";
        // RowState is written only when the row is not Unmodified.
        if (r.state != packetrow::Unmodified)
            appendAttr(out, "RowState", QString::number(r.state));
        for (int f = 0; f < fields.size() && f < r.values.size(); ++f) {
            const Value &v = r.values.at(f);
            // A null is written as an absent attribute, which is why modified rows need the FULL
            // marker: otherwise the reader would fill the gap from the original row.
            if (v.isNull())
                continue;
            out += ' ';
            out += fields.at(f).name.toLatin1();
            out += "=\"";
            appendEscaped(out, valueText(v, fields.at(f), wide[f]), fields.at(f).name);
            out += '"';
        }
        out += "/>";
    }
    out += "</ROWDATA></DATAPACKET>\r\n";
    return out;
}

DataPacket DataPacket::fromXml(const QByteArray &bytes, const QString &source)
{
    // A file that is empty or only whitespace is rejected before decoding.
    if (bytes.trimmed().isEmpty())
        invalid(source, QStringLiteral("o arquivo está vazio"));
    // The whole file is decoded first, so the XML reader works on text and ignores byte encodings.
    QString textData = decodeFile(bytes, source);
    QXmlStreamReader xml(textData);
    DataPacket p;
    QList<bool> wide;
    bool sawRoot = false, sawMetadata = false, sawRowData = false;
    int depthInFields = 0;
    int rowNumber = 0;

    // Looks up an attribute by case-insensitive name and returns the first match. An absent
    // attribute and an empty one both give an empty string.
    auto attrValue = [](const QXmlStreamAttributes &a, const char *name) {
        for (const auto &x : a)
            if (x.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return x.value().toString();
        return QString();
    };

    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // Leaving FIELDS lowers the depth. All other non-start tokens are ignored.
            if (xml.isEndElement() && xml.name() == u"FIELDS")
                --depthInFields;
            continue;
        }
        const QStringView name = xml.name();
        const QXmlStreamAttributes attrs = xml.attributes();
        // The first start element must be DATAPACKET; nothing else is checked about it.
        if (!sawRoot) {
            if (name != u"DATAPACKET")
                invalid(source, QStringLiteral("não é um pacote de dados (elemento raiz '%1')").arg(name.toString()));
            sawRoot = true;
            continue;
        }
        if (name == u"METADATA") {
            sawMetadata = true;
        } else if (name == u"FIELDS") {
            // FIELD and PARAM count only at depth 1, and a FIELDS nested inside another is
            // refused.
            if (++depthInFields > 1)
                invalid(source, QStringLiteral("tabelas aninhadas não são suportadas"));
        } else if (name == u"FIELD" && depthInFields == 1) {
            FieldDef d;
            d.name = attrValue(attrs, "attrname");
            if (d.name.isEmpty())
                invalid(source, QStringLiteral("campo sem nome (attrname)"));
            const QString type = attrValue(attrs, "fieldtype");
            const QString subType = attrValue(attrs, "SUBTYPE");
            // A missing or non-numeric WIDTH gives 0, which means no length limit for strings.
            const int width = attrValue(attrs, "WIDTH").toInt();
            if (!parseFieldType(type, subType, width, d))
                invalid(source,
                        QStringLiteral("tipo de campo desconhecido '%1%2' no campo '%3'")
                            .arg(type, subType.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(subType), d.name));
            if (d.type == FieldType::Decimal) {
                bool ok = true;
                const QString decimals = attrValue(attrs, "DECIMALS");
                // DECIMALS defaults to 0 and must lie between 0 and Decimal::kMaxScale.
                d.scale = decimals.isEmpty() ? 0 : decimals.toInt(&ok);
                if (!ok || d.scale < 0 || d.scale > Decimal::kMaxScale)
                    invalid(source, QStringLiteral("casas decimais inválidas ('%1') no campo '%2'").arg(decimals, d.name));
            }
            d.required = attrValue(attrs, "required").compare(u"true", Qt::CaseInsensitive) == 0;
            d.readOnly = attrValue(attrs, "readonly").compare(u"true", Qt::CaseInsensitive) == 0;
            if (p.fieldIndex(d.name) >= 0)
                invalid(source, QStringLiteral("campo '%1' repetido").arg(d.name));
            p.fields.append(d);
            // wide is kept parallel to fields and feeds parseValue for each column.
            wide.append(subType.compare(u"WideText", Qt::CaseInsensitive) == 0);
        } else if (name == u"PARAM" && depthInFields == 1 && !p.fields.isEmpty()) {
            FieldDef &d = p.fields.last();
            const QString pname = attrValue(attrs, "Name"), pvalue = attrValue(attrs, "Value");
            if (pname == u"PROVFLAGS") {
                const int flags = pvalue.toInt();
                d.inUpdate = flags & kInUpdate;
                d.inWhere = flags & kInWhere;
                d.inKey = flags & kInKey;
            } else if (pname == u"ORIGIN") {
                // Splitting at the last dot lets the table part contain dots. Without a dot the
                // whole value is the column.
                const qsizetype dot = pvalue.lastIndexOf(u'.');
                d.originTable = dot < 0 ? QString() : pvalue.left(dot);
                d.originColumn = dot < 0 ? pvalue : pvalue.mid(dot + 1);
            }
        } else if (name == u"PARAMS" && depthInFields == 0) {
            for (const auto &a : attrs)
                p.params.insert(a.name().toString(), a.value().toString());
        } else if (name == u"ROWDATA") {
            // ROW elements are read only after ROWDATA, and ROWDATA only after METADATA.
            if (!sawMetadata)
                invalid(source, QStringLiteral("ROWDATA antes de METADATA"));
            sawRowData = true;
        } else if (name == u"ROW" && sawRowData) {
            ++rowNumber;
            PacketRow row;
            // values is sized to the field list, so a column without an attribute keeps a default
            // Value.
            row.values.resize(p.fields.size());
            QList<bool> present(p.fields.size(), false);
            for (const auto &a : attrs) {
                const QString an = a.name().toString();
                if (an.compare(u"RowState", Qt::CaseInsensitive) == 0) {
                    bool ok = false;
                    row.state = a.value().toInt(&ok);
                    // RowState must be a non-negative integer; its bits are tested below with '&'.
                    if (!ok || row.state < 0)
                        invalid(source, QStringLiteral("linha %1: RowState inválido").arg(rowNumber));
                    continue;
                }
                const int f = p.fieldIndex(an);
                // Every other attribute must name a declared field.
                if (f < 0)
                    invalid(source, QStringLiteral("linha %1: campo desconhecido '%2'").arg(rowNumber).arg(an));
                QString error;
                row.values[f] = parseValue(a.value().toString(), p.fields.at(f), wide.at(f), error);
                if (!error.isEmpty())
                    invalid(source,
                            QStringLiteral("linha %1, campo '%2': %3").arg(rowNumber).arg(p.fields.at(f).name, error));
                present[f] = true;
            }
            // A changed row of the platform carries only what changed; the rest is as in the
            // original before it. Our own packets say when their changed rows are complete.
            const bool fullRows = p.params.value(QLatin1String(kFullRowsParam)) == u"FULL";
            // Without FULL, a modified row that follows a row with the Original bit inherits each
            // absent value from that row. Example: Original has A=1, B=2 and the modified row
            // carries only B=5, giving A=1, B=5.
            if (!fullRows && (row.state & packetrow::Modified) && !p.rows.isEmpty()
                && (p.rows.last().state & packetrow::Original))
                for (int f = 0; f < p.fields.size(); ++f)
                    if (!present[f])
                        row.values[f] = p.rows.last().values.at(f);
            p.rows.append(std::move(row));
        }
    }
    // Malformed XML is only reported after the loop, with the reader's line and column.
    if (xml.hasError())
        invalid(source, QStringLiteral("XML malformado na linha %1, coluna %2: %3")
                            .arg(xml.lineNumber())
                            .arg(xml.columnNumber())
                            .arg(xml.errorString()));
    if (!sawRoot)
        invalid(source, QStringLiteral("não é um pacote de dados"));
    if (!sawMetadata)
        invalid(source, QStringLiteral("falta METADATA"));
    // These params describe the rows just read, so they are dropped; the row states carry the same
    // information.
    p.params.remove(QStringLiteral("CHANGE_LOG"));
    p.params.remove(QLatin1String(kFullRowsParam));
    return p;
}

void DataPacket::saveToFile(const QString &path) const
{
    // the checked save: a full disk fails here and the older file stays as it was
    platform::saveFile(path, toXml());
}

DataPacket DataPacket::loadFromFile(const QString &path)
{
    QFile file(path);
    // Open and read failures raise EFileError with the path; the path then names the source in
    // packet errors.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EFileError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll gives no status of its own, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw platform::EFileError(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, file.errorString()));
    return fromXml(bytes, path);
}

} // namespace platform::db
