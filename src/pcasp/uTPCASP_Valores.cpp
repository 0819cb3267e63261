/*
 * Keeps the per-state tables and turns a state code into a table index, and an expense or revenue
 * code into the digit string a state's plan stores. StringToUF and RequireUF map a text to a
 * TPCASPUF, and UFIndex checks that value before any table is read. TCatec splits a dotted
 * classification with splitDelimited and pads it with the state's default sub-item. TCodre keeps
 * only as many digits as CodreLength gives for the state and year.
 */
#include "pcasp/uTPCASP_Valores.h"

#include "platform/text/brformat.h"

#include <QStringList>

namespace pcasp {

const std::array<QString, kUFCount> &UFCodes()
{
    // Built once, on first use; the order must match TPCASPUF and the column order of every
    // per-state table below, since all of them are indexed by the same position.
    static const std::array<QString, kUFCount> codes = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return codes;
}

TPCASPUF StringToUF(QStringView Value)
{
    const auto &codes = UFCodes();
    // Compares the whole text untrimmed, so " RS" finds nothing.
    for (int i = 0; i < kUFCount; ++i)
        if (Value.compare(codes[std::size_t(i)], Qt::CaseInsensitive) == 0)
            return TPCASPUF(i);
    return TPCASPUF::UfNone;
}

TPCASPUF RequireUF(QStringView Value)
{
    // The length test runs on the trimmed text but the lookup does not: "rs" passes, " rs" has two
    // letters after trimming yet fails as unknown, and "R" fails as incomplete.
    if (Value.trimmed().size() < 2)
        throw EPCASPError(QStringLiteral("Código de estado incompleto: “%1”.").arg(Value));
    const TPCASPUF uf = StringToUF(Value);
    if (uf == TPCASPUF::UfNone)
        throw EPCASPError(QStringLiteral("Estado desconhecido no plano de contas: “%1”.").arg(Value));
    return uf;
}

int UFIndex(TPCASPUF Uf)
{
    const int i = int(Uf);
    // Rejects any value outside 0 to kUFCount - 1 before it can index a table.
    if (i < 0 || i >= kUFCount)
        throw EPCASPError(QStringLiteral("Estado inválido no plano de contas."));
    return i;
}

//                                                    AC  AL AM AP BA CE DF ES GO MA MG MS  MT  PA PB PE PI  PR RJ  RN  RO RR  RS SC SE  SP  TO
const std::array<int, kUFCount> TPCASPCodre = {
    {8, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 10, 10, 8, 8, 8, 12, 8, 8, 14, 8, 14, 8, 8, 8, 16}};
const std::array<int, kUFCount> TPCASPCodre2018 = {
    {10, 14, 8, 8, 12, 10, 8, 8, 8, 8, 8, 8, 14, 10, 8, 8, 8, 14, 8, 10, 14, 8, 14, 8, 8, 8, 16}};
const std::array<int, kUFCount> TPCASPCodre2019 = {
    {10, 14, 8, 8, 12, 10, 8, 8, 8, 8, 8, 8, 14, 10, 8, 8, 8, 14, 10, 10, 14, 8, 14, 8, 8, 10, 16}};
const std::array<int, kUFCount> TPCASPCodre2021 = {
    {10, 14, 8, 8, 12, 10, 8, 8, 8, 10, 8, 12, 14, 10, 8, 8, 8, 14, 10, 10, 14, 8, 14, 8, 8, 10, 16}};

// Each entry is the text TCatec::ToString appends when a classification has no sub-item;
// GetSubdesdobroLength reports its length.
const std::array<const char *, kUFCount> TPCASPSubdesdobroDespesa = {{
    "00",       // AC
    "00000000", // AL
    "00",       // AM
    "00",       // AP
    "00",       // BA
    "00",       // CE
    "00",       // DF
    "00",       // ES
    "00",       // GO
    "00",       // MA
    "00",       // MG
    "00",       // MS
    "0000",     // MT
    "0000",     // PA
    "00",       // PB
    "00",       // PE
    "00",       // PI
    "0000",     // PR
    "00",       // RJ
    "00",       // RN
    "000000",   // RO
    "00",       // RR
    "000000",   // RS
    "00",       // SC
    "00",       // SE
    "00",       // SP
    "00000000", // TO
}};

int CodreLength(TPCASPUF Uf, int Exercicio)
{
    // The newest table whose year the exercise reaches wins, and 2020 reads the 2019 table: SP
    // gives 8 before 2019 and 10 from 2019 on.
    const auto i = std::size_t(UFIndex(Uf));
    if (Exercicio >= 2021)
        return TPCASPCodre2021[i];
    if (Exercicio >= 2019)
        return TPCASPCodre2019[i];
    if (Exercicio == 2018)
        return TPCASPCodre2018[i];
    return TPCASPCodre[i];
}

namespace {

// The platform's delimited-text split: blanks and control characters also end a part and
// are skipped around the delimiter, a double-quoted part may hold them ("" is one quote),
// two delimiters in a row give an empty part and a trailing delimiter an empty last part.
QStringList splitDelimited(const QString &text, QChar delimiter)
{
    // With '.' as delimiter, "3.3.90" gives 3, 3, 90; "3..90" gives 3, an empty part, 90; "3."
    // gives 3 and an empty part; a quoted "a.b" followed by ".c" gives a.b and c.
    QStringList parts;
    const qsizetype n = text.size();
    auto isBlank = [&](qsizetype i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= 32; };
    qsizetype p = 0;
    while (isBlank(p))
        ++p;
    while (p < n && text[p].unicode() != 0) {
        QString part;
        if (text[p] == u'"') {
            ++p;
            while (p < n) {
                if (text[p] == u'"') {
                    if (p + 1 < n && text[p + 1] == u'"') {
                        part += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                part += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && text[p].unicode() > 32 && text[p] != delimiter)
                ++p;
            part = text.mid(start, p - start);
        }
        parts << part;
        while (isBlank(p))
            ++p;
        // A delimiter followed only by blanks, as in "3. ", adds no empty last part; only a
        // delimiter in the very last position does.
        if (p < n && text[p] == delimiter) {
            if (p + 1 >= n)
                parts << QString();
            do
                ++p;
            while (isBlank(p));
        }
    }
    return parts;
}

} // namespace

void TCatec::SetCatec(const QString &Value)
{
    // An empty text leaves every part empty, while a text of blanks only splits into no part and
    // throws.
    if (Value.isEmpty())
        return;
    const QStringList parts = splitDelimited(Value, u'.');
    if (parts.isEmpty())
        throw EStringListError(QStringLiteral("List index out of bounds (0)"));
    Categoria = parts[0];
    QString *fields[] = {&Grupo, &Modalidade, &Elemento, &Desdobro};
    // "3.3.90.39.00.01.02" gives Desdobro "00" and Subdesdobro "0102": the parts after the fifth
    // are joined without points and appended to Subdesdobro, not put in its place.
    for (int i = 1; i < parts.size() && i <= 4; ++i)
        *fields[i - 1] = parts[i];
    for (int i = 5; i < parts.size(); ++i)
        Subdesdobro += parts[i];
}

QString TCatec::ToString() const
{
    QString s = Categoria + u'.' + Grupo + u'.' + Modalidade + u'.' + Elemento;
    if (!Desdobro.isEmpty())
        s += u'.' + Desdobro;
    if (!Subdesdobro.isEmpty())
        s += u'.' + Subdesdobro;
    return s;
}

QString TCatec::ToString(TPCASPUF Uf, const QString &) const
{
    const auto i = std::size_t(UFIndex(Uf));
    // The exercise argument is ignored; a missing sub-item takes the state's default, so
    // "3.3.90.39.00" for RO gives "33903900000000".
    const QString sub = Subdesdobro.isEmpty() ? QString::fromLatin1(TPCASPSubdesdobroDespesa[i]) : Subdesdobro;
    return Categoria + Grupo + Modalidade + Elemento + Desdobro + sub;
}

QString TCodre::ToString(TPCASPUF Uf, const QString &_Exerc) const
{
    // A revenue code "1112.50.01.10.00.00.00" in MT for "2021" loses its points and keeps only its
    // first 14 digits.
    const int year = int(platform::br::strToInt(_Exerc));
    const int length = CodreLength(Uf, year);
    QString digits = Codre;
    digits.remove(u'.');
    return digits.left(length);
}

} // namespace pcasp
