#pragma once
// The 2024 current-account detail statement of one account, as the writers put it together
// around the column lists of the chart-of-accounts service, and the names a select list
// gives its columns. Shared by the tests that run the lists on a database.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testsupport {

using namespace Qt::StringLiterals;

// The FROM and WHERE clauses of the writers' detail statement of account '1.1.1.<kind>' of
// entity 1 in March of year: their fixed joins, then extraJoins (left joins).
inline QString detailFromWhere(int year, int kind, const QString &extraJoins = {})
{
    return u"FROM CONDIA_TCE "
           u"LEFT JOIN RECTAB ON RECTAB.CODRE = CONDIA_TCE.CODRE "
           u"LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF "
           u"LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG "
           u"LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
           u"LEFT JOIN TABEMPRESA F ON F.CODIF = CONDIA_TCE.CODIF "
           u"LEFT JOIN CADCONV CV ON CV.NUMCONV = CONDIA_TCE.NUMCONV AND CV.ANO = CONDIA_TCE.ANO_CONV "
           u"LEFT JOIN DESFOR DF_CONC ON DF_CONC.CODIF = CV.CODIF_CONC "
           u"LEFT JOIN CONTRATOS C ON C.CODIGO = CONDIA_TCE.CONTRATO "
           u"LEFT JOIN DESFOR DF_CONTR ON DF_CONTR.CODIF = C.CODIF "_s
           + extraJoins + u"WHERE   EXTRACT(MONTH FROM CONDIA_TCE.DATAE) = 03 AND EXTRACT(YEAR FROM CONDIA_TCE.DATAE) = "_s
           + QString::number(year) + u"   AND COALESCE(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4),'(00)') =  '("_s
           + u"%1"_s.arg(kind, 2, 10, QLatin1Char('0')) + u")' "_s
           + u"  AND CONPLA_TCE.BALCO = '1.1.1.%1' "_s.arg(kind, 2, 10, QLatin1Char('0')) + u"  AND CONDIA_TCE.UG = '1'  "_s;
}

// The writers' detail statement of that account with their fixed columns, the select list
// and the grouping list spliced in.
inline QString detailStatement(int year, int kind, const QString &select, const QString &grouping,
                               const QString &extraJoins = {})
{
    const bool fonte = year >= 2023;
    return u"SELECT CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE) AS CODLO, CONDIA_TCE.BALCO,   "
           u"CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END AS UNID_GESTORA, "_s
           + (fonte ? u" CONDIA_TCE.FONTE_STN, "_s : u" "_s) + u" "_s + select + u", "_s
           + u"     SUM(CONDIA_TCE.DEBIT) AS DEBITO, SUM(CONDIA_TCE.CREDI) AS CREDITO "_s
           + detailFromWhere(year, kind, extraJoins)
           + u"GROUP BY CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE), "
             u"   CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END, "_s
           + (fonte ? u" CONDIA_TCE.FONTE_STN, "_s : u" "_s) + u" "_s + grouping + u";"_s;
}

// The items of a column list: split at the commas outside parentheses and quotes, trimmed.
inline QStringList listItems(const QString &list)
{
    QStringList items;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',') {
            items << list.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << list.mid(start).trimmed();
    return items;
}

// The names that a select list gives its aliased items: "expr AS NAME", and "expr NAME"
// after a parenthesis or a column ("(SELECT ...) NOME", "CONDIA_TCE.X NOME").
inline QStringList selectAliases(const QString &select)
{
    static const QRegularExpression alias(u"(?:\\s+AS|(?<=[)A-Z0-9_])\\s+)\\s*([A-Z_][A-Z0-9_]*)$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &item : listItems(select)) {
        const QRegularExpressionMatch m = alias.match(item);
        if (m.hasMatch() && m.captured(1).compare(u"END"_s, Qt::CaseInsensitive) != 0)
            names << m.captured(1).toUpper();
    }
    return names;
}

} // namespace testsupport
