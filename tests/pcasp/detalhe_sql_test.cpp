// The AM select and grouping lists spliced into the current-account detail statement of
// the writers, run on an embedded accounting database: a list that does not make valid
// SQL, or that selects a column it does not group, fails here.
#include "pcasp/uTPCASP_ContaCorrente.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pcasp;
using namespace Qt::StringLiterals;

namespace {

// One account per kind, "(nn) ..." in ESPECIFIC, and one journal line per kind in March of
// 2022, 2024 and 2025 with every detail column filled and a supplier, revenue, agreement
// and contract to join.
QString seed()
{
    QString sql = uR"(
INSERT INTO DESFOR (CODIF, CODTIP, NOME, AUDESP_NUMERO) VALUES (1, '1', 'PREFEITURA', '04312401000130');
INSERT INTO DESFOR (CODIF, CODTIP, NOME, AUDESP_NUMERO) VALUES (7, '2', 'FORNECEDOR LTDA', '11222333000181');
INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ANO, CODIF, CODIF_CONC) VALUES (1, 1, 'C-01', 2024, 7, 7);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF) VALUES (1, '15/2024', 1, 7);
)"_s;
    for (int kind = 0; kind <= 33; ++kind) {
        const QString balco = u"1.1.1.%1"_s.arg(kind, 2, 10, QLatin1Char('0'));
        sql +=
            u"INSERT INTO CONPLA_TCE (BALCO, TITCO, ESPECIFIC, IDENTIFICADOR_SUP_FINAN) VALUES ('%1', 'CONTA %2', '(%3) DETALHE', 'P');\n"_s
                .arg(balco)
                .arg(kind)
                .arg(kind, 2, 10, QLatin1Char('0'));
        for (const char *year : {"2022", "2024", "2025"})
            sql += uR"(INSERT INTO CONDIA_TCE (UG, CODLO, BALCO, ISF, IE, DATAE, DEBIT, CREDI, FONTE_STN, FONCODIGO,
  FONINDUSO, FONGRUPO, BANCO, AGENCIA, CONTA, CDCATEC, CODRE, FORN_IDENT, FORN_TIPO, CODIF, LICIT, NUMLIC,
  ANO_DOC, NDOC, DATA_XML, CONTRATO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO,
  CONTRATO_TIPO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FICHA_DES, ANO_CONV, NUMCONV)
VALUES (1, NULL, '%1', NULL, 5, '%2-03-15', 10.50, 0.25, '1500000', '0100', '1', '500', '001', '1234', '5678-9',
  '3.3.90.39', '1.1.1.2.50.01', '11222333000181', '2', 7, 'PREGÃO', '001/2024', '%2', '10', '%2-03-15',
  '15/2024', NULL, '%2', '1', '%2', '01', '10', '301', '0001', '2001', '0001', 8100, 2024, 'C-01');
)"_s.arg(balco, QLatin1String(year));
    }
    return sql;
}

// The writers' detail statement of one account, with its fixed columns and joins.
QString detailStatement(int year, int kind, const QString &select, const QString &grouping)
{
    const bool fonte = year >= 2023;
    return u"SELECT CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE) AS CODLO, CONDIA_TCE.BALCO,   "
           u"CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END AS UNID_GESTORA, "_s
           + (fonte ? u" CONDIA_TCE.FONTE_STN, "_s : u" "_s) + u" "_s + select + u", "_s
           + u"     SUM(CONDIA_TCE.DEBIT) AS DEBITO, SUM(CONDIA_TCE.CREDI) AS CREDITO "
             u"FROM CONDIA_TCE "
             u"LEFT JOIN RECTAB ON RECTAB.CODRE = CONDIA_TCE.CODRE "
             u"LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF "
             u"LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG "
             u"LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
             u"LEFT JOIN TABEMPRESA F ON F.CODIF = CONDIA_TCE.CODIF "
             u"LEFT JOIN CADCONV CV ON CV.NUMCONV = CONDIA_TCE.NUMCONV AND CV.ANO = CONDIA_TCE.ANO_CONV "
             u"LEFT JOIN DESFOR DF_CONC ON DF_CONC.CODIF = CV.CODIF_CONC "
             u"LEFT JOIN CONTRATOS C ON C.CODIGO = CONDIA_TCE.CONTRATO "
             u"LEFT JOIN DESFOR DF_CONTR ON DF_CONTR.CODIF = C.CODIF "_s
           + u"WHERE   EXTRACT(MONTH FROM CONDIA_TCE.DATAE) = 03 AND EXTRACT(YEAR FROM CONDIA_TCE.DATAE) = "_s
           + QString::number(year) + u"   AND COALESCE(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4),'(00)') =  '("_s
           + u"%1"_s.arg(kind, 2, 10, QLatin1Char('0')) + u")' "_s
           + u"  AND CONPLA_TCE.BALCO = '1.1.1.%1' "_s.arg(kind, 2, 10, QLatin1Char('0')) + u"  AND CONDIA_TCE.UG = '1'  "_s
           + u"GROUP BY CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE), "
             u"   CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END, "_s
           + (fonte ? u" CONDIA_TCE.FONTE_STN, "_s : u" "_s) + u" "_s + grouping + u";"_s;
}

} // namespace

TEST(ColumnListsAMOnTheDatabase, EveryKindMakesAValidGroupedDetailStatement)
{
    testsupport::FixtureDb db(testsupport::accountingSql());
    const QString seeded = testsupport::isql(db.path(), seed() + u"COMMIT;\n"_s);
    ASSERT_FALSE(seeded.contains(u"Statement failed"_s)) << seeded.toStdString();

    for (int year : {2022, 2024, 2025}) {
        for (int kind = 0; kind <= 33; ++kind) {
            SCOPED_TRACE("year " + std::to_string(year) + " kind " + std::to_string(kind));
            const QString ano = QString::number(year);
            const CamposValue s = GetCamposContaCorrente(u"AM"_s, ano, kind, u"S");
            const CamposValue g = GetCamposContaCorrente(u"AM"_s, ano, kind, u"G");
            ASSERT_TRUE(s.isText());
            ASSERT_TRUE(g.isText());
            const QString sql = detailStatement(year, kind, s.text(), g.text());
            const QString out = testsupport::isql(db.path(), u"SET LIST ON; SET COUNT ON;\n"_s + sql + u"\n"_s);
            ASSERT_FALSE(out.contains(u"Statement failed"_s) || out.contains(u"SQLSTATE"_s)) << out.toStdString() << "\n"
                                                                                             << sql.toStdString();
            // One journal line, one detail row, carrying its sums and every alias of the list.
            EXPECT_TRUE(out.contains(u"Records affected: 1"_s)) << out.toStdString();
            EXPECT_TRUE(out.contains(QRegularExpression(u"DEBITO\\s+10.50"_s))) << out.toStdString();
            EXPECT_TRUE(out.contains(QRegularExpression(u"CREDITO\\s+0.25"_s))) << out.toStdString();
            const auto aliases = QRegularExpression(u" AS ([A-Z_]+)"_s).globalMatch(s.text());
            for (auto it = aliases; it.hasNext();) {
                const QString alias = it.next().captured(1);
                EXPECT_TRUE(out.contains(QRegularExpression(u"(^|\\n)"_s + alias + u"\\s"_s))) << alias.toStdString() << "\n"
                                                                                               << out.toStdString();
            }
        }
    }
}
