#include "writers_earliest/ret_fixo.h"

#include "generator/ret_formatter.h"

using namespace Qt::StringLiterals;

namespace writers_earliest {

namespace {

// From this width a field holds an amount whose cents count; below it (the work's 3-wide
// cost percentage) the decimals that do not fit are the layout's own.
constexpr int kLarguraValorExato = 4;

// Pad on the right with blanks to the width, then keep the first `Tamanho` characters.
QString texto(const QString &s, int Tamanho) { return Tamanho <= 0 ? QString() : s.leftJustified(Tamanho, u' ', true); }

QString cincoDecimais(const QString &Campo)
{
    QString s = Campo;
    s.replace(u',', u'.');
    const qsizetype p = s.indexOf(u'.');
    if (p >= 0 && p < s.size() - 1) {
        QString inteiro = s.left(p);
        if (inteiro.size() < 10)
            inteiro = inteiro.rightJustified(10, u'0');
        return inteiro + u'.' + s.mid(p + 1, 5);
    }
    return s.left(10).rightJustified(10, u'0') + u".00000"_s;
}

} // namespace

ValorFixo valorFixo(const QString &Campo, int Tamanho)
{
    // the whole text is read (sign included): nothing is cut before the number is known
    ValorFixo r;
    // the JSON editions' reading decides whether the amount is a number and its sign; their
    // negative text keeps 16 characters, so the magnitude is read again without the sign
    const QString json = generator::json::formatAmount(Campo);
    const bool negativo = json.startsWith(u'-');
    const QString modulo = negativo ? generator::json::formatAmount(QStringView(Campo).trimmed().mid(1).toString()) : json;
    r.valor = negativo ? u'-' + modulo : modulo;
    if (Tamanho <= 0)
        return r;
    r.campo = modulo.left(Tamanho).rightJustified(Tamanho, u'0');
    if (negativo)
        r.campo[0] = u'-';
    // the integer part without its leading zero ("0.50" has none that counts)
    const QString inteiro = modulo.left(modulo.indexOf(u'.'));
    const bool temInteiro = inteiro != u"0"_s;
    if (Tamanho >= kLarguraValorExato)
        // an amount field: any digit or the point cut off is an amount the file does not hold
        r.excede = modulo.size() > Tamanho || (negativo && temInteiro && modulo.size() == Tamanho);
    else if (negativo)
        r.excede = temInteiro && modulo.size() >= Tamanho; // its first digit is under the sign
    else
        r.excede = temInteiro && inteiro.size() > Tamanho;
    return r;
}

QString Ret(QStringView Tipo, const QString &Campo, int Tamanho)
{
    namespace json = generator::json;
    if (Tipo == u"N" || Tipo == u"I" || Tipo == u"D" || Tipo == u"NDIR")
        return json::Ret(Tipo, Campo, Tamanho); // the same rules in both layouts
    if (Tipo == u"C")
        return texto(json::Ret(Tipo, Campo, Tamanho), Tamanho);
    if (Tipo == u"S")
        return texto(Campo, Tamanho);
    if (Tipo == u"V")
        return valorFixo(Campo, Tamanho).campo;
    if (Tipo == u"V5")
        return cincoDecimais(Campo);
    return Campo;
}

} // namespace writers_earliest
