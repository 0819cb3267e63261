// Every plan's select and grouping lists spliced into the current-account detail statement
// of the writers and run on an embedded accounting database: a list that does not make
// valid SQL, names a column the journal lacks, or selects a column it does not group,
// fails here.
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASP_ContaCorrente.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "pcasp_fake.h"
#include "support/detalhe_sql.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Value;

namespace {

constexpr int kFirstYear = 2013;
// The first exercise of the 2024 edition, whose writers ask the lists.
constexpr int kFirstExercise = 2000;
constexpr int kLastYear = 2026;
constexpr int kLastKind = 99;

// The writers that ask the MG lists with the entity's source expression join the budget units.
const QString kUnidade = u"LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO "_s;

QString stateName(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// The journal value of a column the seed below does not set: something of its type.
Value filler(const QString &type, int width, int year)
{
    if (type == u"DATE"_s)
        return Value(QDate(year, 3, 15));
    if (type == u"TEXT"_s)
        return Value(u"12345678901234567890"_s.left(std::max(width, 1)));
    return Value(1);
}

class ColumnListsOnTheDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new testsupport::FixtureDb(testsupport::accountingSql());
        conn = new Connection;
        conn->params().database = db->path();
        conn->params().user = QString::fromLatin1(testsupport::kDbUser);
        conn->params().password = QString::fromLatin1(testsupport::kDbPassword);
        conn->params().trimChar = true;
        conn->open();
        seed();
    }
    static void TearDownTestSuite()
    {
        delete conn;
        delete db;
        conn = nullptr;
        db = nullptr;
    }

    // One account per kind, "(nn) ..." in ESPECIFIC, and one journal line per kind in March
    // of every year with every column filled (ISF and CODLO left null so that the lists'
    // fallbacks to the account and the entity are read) and a supplier, revenue, agreement
    // and contract to join.
    static void seed()
    {
        conn->startTransaction();
        for (const char16_t *sql : {
                 u"INSERT INTO DESFOR (CODIF, CODTIP, NOME, AUDESP_NUMERO) VALUES (1, '1', 'PREFEITURA', '04312401000130')",
                 u"INSERT INTO DESFOR (CODIF, CODTIP, NOME, AUDESP_NUMERO) VALUES (7, '2', 'FORNECEDOR LTDA', "
                 u"'11222333000181')",
                 u"INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ANO, CODIF, CODIF_CONC) VALUES (1, 1, 'C-01', 2024, 7, "
                 u"7)",
                 u"INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF) VALUES (1, '15/2024', 1, 7)",
             })
            conn->execute(QString::fromUtf16(sql));
        auto conta = conn->prepare(u"INSERT INTO CONPLA_TCE (BALCO, TITCO, ESPECIFIC, IDENTIFICADOR_SUP_FINAN) "
                                   u"VALUES (:BALCO, :TITCO, :ESPECIFIC, 'P')"_s);
        for (int kind = 0; kind <= kLastKind; ++kind)
            conta->execute({{u"BALCO"_s, balco(kind)},
                            {u"TITCO"_s, u"CONTA %1"_s.arg(kind)},
                            {u"ESPECIFIC"_s, u"(%1) DETALHE"_s.arg(kind, 2, 10, QLatin1Char('0'))}});

        // The columns of the journal, as the database has them.
        const auto columns =
            conn->select(u"SELECT TRIM(RF.RDB$FIELD_NAME), CASE F.RDB$FIELD_TYPE WHEN 12 THEN 'DATE' WHEN 37 THEN 'TEXT' "
                         u"WHEN 14 THEN 'TEXT' ELSE 'NUMBER' END, COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                         u"FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         u"WHERE RF.RDB$RELATION_NAME = 'CONDIA_TCE' ORDER BY RF.RDB$FIELD_POSITION"_s);
        QStringList names;
        for (platform::db::RowId r = 0; r < columns->rowCount(); ++r)
            names << columns->value(r, 0).get<QString>();
        QStringList placeholders;
        for (const QString &n : names)
            placeholders << u":"_s + n;
        auto linha = conn->prepare(u"INSERT INTO CONDIA_TCE ("_s + names.join(u", "_s) + u") VALUES ("_s
                                   + placeholders.join(u", "_s) + u")"_s);
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            const QString ano = QString::number(year);
            const Params fixed{
                {u"UG"_s, 1},
                {u"CODLO"_s, Value()},
                {u"ISF"_s, Value()},
                {u"IE"_s, 5},
                {u"DATAE"_s, QDate(year, 3, 15)},
                {u"DEBIT"_s, *platform::Decimal::parse(u"10.50")},
                {u"CREDI"_s, *platform::Decimal::parse(u"0.25")},
                {u"FONTE_STN"_s, u"1500000"_s},
                {u"FONCODIGO"_s, u"0100"_s},
                {u"FONINDUSO"_s, u"1"_s},
                {u"FONGRUPO"_s, u"500"_s},
                {u"FONRO"_s, 15000001},
                {u"BANCO"_s, u"001"_s},
                {u"AGENCIA"_s, u"1234"_s},
                {u"CONTA"_s, u"5678-9"_s},
                {u"CDCATEC"_s, u"3.3.90.39"_s},
                {u"CODRE"_s, u"1.1.1.2.50.01"_s},
                {u"FORN_IDENT"_s, u"11222333000181"_s},
                {u"FORN_TIPO"_s, u"2"_s},
                {u"CODIF"_s, 7},
                {u"LICIT"_s, u"PREGÃO"_s},
                {u"NUMLIC"_s, u"001/2024"_s},
                {u"ANO_DOC"_s, ano},
                {u"NDOC"_s, u"10"_s},
                {u"CONTRATO"_s, u"15/2024"_s},
                {u"NUMCONTRATO"_s, Value()},
                {u"ANO_CONTRATO"_s, ano},
                {u"CONTRATO_ADIT"_s, u"1"_s},
                {u"CONTRATO_ADIT_ANO"_s, ano},
                {u"CONTRATO_TIPO"_s, u"01"_s},
                {u"CDFUNCAO"_s, u"10"_s},
                {u"CDSUBFUNCAO"_s, u"301"_s},
                {u"CDPROGRAMA"_s, u"0001"_s},
                {u"CDPROJATIV"_s, u"2001"_s},
                {u"CDACAO"_s, u"0001"_s},
                {u"FICHA_DES"_s, 8100},
                {u"ANO_CONV"_s, 2024},
                {u"NUMCONV"_s, u"C-01"_s},
            };
            for (int kind = 0; kind <= kLastKind; ++kind) {
                Params p;
                for (platform::db::RowId r = 0; r < columns->rowCount(); ++r) {
                    const QString name = names[int(r)];
                    if (fixed.contains(name))
                        p.set(name, fixed.value(name));
                    else
                        p.set(name, filler(columns->value(r, 1).get<QString>(),
                                           int(platform::db::valueAsInteger(columns->value(r, 2))), year));
                }
                p.set(u"BALCO"_s, balco(kind));
                linha->execute(p);
            }
        }
        conn->commit();
    }

    static QString balco(int kind) { return u"1.1.1.%1"_s.arg(kind, 2, 10, QLatin1Char('0')); }

    // Runs the detail statement of a kind and checks that it gives the one journal line of
    // the kind and year as one group, with its sums and every column the select list names.
    static void expectOneGroup(int year, int kind, const QString &select, const QString &grouping,
                               const QString &extraJoins = {})
    {
        const QString sql = testsupport::detailStatement(year, kind, select, grouping, extraJoins);
        platform::db::SelectOptions readOnly;
        readOnly.readOnly = true;
        std::shared_ptr<platform::db::RowStore> rows;
        try {
            rows = conn->select(sql, {}, readOnly);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what() << "\n" << sql.toStdString();
            return;
        }
        ASSERT_EQ(rows->liveRowCount(), 1) << sql.toStdString();
        EXPECT_EQ(rows->value(0, rows->fieldIndex(u"DEBITO"_s)), Value(*platform::Decimal::parse(u"10.50")));
        EXPECT_EQ(rows->value(0, rows->fieldIndex(u"CREDITO"_s)), Value(*platform::Decimal::parse(u"0.25")));
        for (const QString &alias : testsupport::selectAliases(select))
            EXPECT_GE(rows->fieldIndex(alias), 0) << alias.toStdString() << "\n" << sql.toStdString();
    }

    // The years to try for a plan: the first and last year of every year variant (open
    // ends clipped), and both ends of the range for the lists that hold for every year.
    static std::set<int> yearsOf(const ColumnListPlan &plan)
    {
        std::set<int> years;
        for (const auto &v : plan.variants) {
            years.insert(std::clamp(v.firstYear, kFirstYear, kLastYear));
            years.insert(std::clamp(v.lastYear, kFirstYear, kLastYear));
        }
        if (!plan.yearFree.empty()) {
            years.insert(kFirstYear);
            years.insert(kLastYear);
        }
        return years;
    }

    // Runs a statement that must give rows and name every alias of select among its columns.
    static void expectRowsWithAliases(const QString &sql, const QString &select)
    {
        std::shared_ptr<platform::db::RowStore> rows;
        try {
            rows = conn->select(sql);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what() << "\n" << sql.toStdString();
            return;
        }
        EXPECT_GT(rows->liveRowCount(), 0) << sql.toStdString();
        for (const QString &alias : testsupport::selectAliases(select))
            EXPECT_GE(rows->fieldIndex(alias), 0) << alias.toStdString() << "\n" << sql.toStdString();
    }

    static testsupport::FixtureDb *db;
    static Connection *conn;
};
testsupport::FixtureDb *ColumnListsOnTheDatabase::db = nullptr;
Connection *ColumnListsOnTheDatabase::conn = nullptr;

} // namespace

TEST_F(ColumnListsOnTheDatabase, EveryPlanMakesAValidGroupedDetailStatementForEveryKindAndYear)
{
    std::set<const ColumnListPlan *> walked;
    for (const auto &member : ColumnListMembers()) {
        if (!member.plan || !walked.insert(member.plan).second)
            continue;
        const QString plan = stateName(member.planState);
        int statements = 0;
        for (int year : yearsOf(*member.plan)) {
            const QString ano = QString::number(year);
            for (int kind = 0; kind <= kLastKind; ++kind) {
                const CamposValue s = GetCamposContaCorrente(plan, ano, kind, u"S");
                if (!s.isText() || s.text().isEmpty())
                    continue;
                SCOPED_TRACE((plan + u" "_s + ano + u" kind "_s + QString::number(kind)).toStdString());
                const CamposValue g = GetCamposContaCorrente(plan, ano, kind, u"G");
                ASSERT_TRUE(g.isText());
                expectOneGroup(year, kind, s.text(), g.text());
                ++statements;
            }
        }
        EXPECT_GT(statements, 0) << plan.toStdString();
    }
}

TEST_F(ColumnListsOnTheDatabase, TheFallbackListsMakeAValidGroupedDetailStatement)
{
    // every plan state without lists of its own, in any year and for any kind
    for (const QString &plan :
         {u"AL"_s, u"AP"_s, u"CE"_s, u"DF"_s, u"ES"_s, u"MA"_s, u"RJ"_s, u"RN"_s, u"RS"_s, u"SC"_s, u"TO"_s})
        for (int year : {kFirstYear, 2020, 2024, kLastYear})
            for (int kind : {0, 1, 19, kLastKind}) {
                SCOPED_TRACE((plan + u" "_s + QString::number(year) + u" kind "_s + QString::number(kind)).toStdString());
                const QString ano = QString::number(year);
                const CamposValue s = GetCamposContaCorrente(plan, ano, kind, u"S");
                const CamposValue g = GetCamposContaCorrente(plan, ano, kind, u"G");
                ASSERT_TRUE(s.isText() && g.isText());
                expectOneGroup(year, kind, s.text(), g.text());
            }
}

TEST_F(ColumnListsOnTheDatabase, TheMGListsWithTheEntitysSourceExpressionRunForEverySourceForm)
{
    // The source expressions that the object of an MG entity can hold.
    for (const QString &fonte :
         {pcasp::TPCASP::kFiltroFonteAntiga, pcasp::TPCASP::kFiltroFonteDesde2023, pcasp::TPCASP::kFiltroFonteVinculo}) {
        for (int year : yearsOf(kColumnListMG)) {
            const QString ano = QString::number(year);
            for (int kind = 0; kind <= kLastKind; ++kind) {
                const CamposValue s = GetCamposContaCorrente(u"MG"_s, ano, kind, u"TCES", fonte);
                if (!s.isText())
                    continue;
                SCOPED_TRACE((fonte + u" "_s + ano + u" kind "_s + QString::number(kind)).toStdString());
                EXPECT_FALSE(s.text().contains(u"{"_s)) << s.text().toStdString();
                const CamposValue g = GetCamposContaCorrente(u"MG"_s, ano, kind, u"TCEG", fonte);
                ASSERT_TRUE(g.isText());
                expectOneGroup(year, kind, s.text(), g.text(), kUnidade);
            }
        }
    }
}

TEST_F(ColumnListsOnTheDatabase, TheALListsRunInTheirOwnStatement)
{
    for (int year : yearsOf(kColumnListAL)) {
        const QString ano = QString::number(year);
        for (int kind = 0; kind <= kLastKind; ++kind) {
            const CamposValue s = GetCamposContaCorrenteAL(ano, kind, u"S");
            if (!s.isText())
                continue;
            SCOPED_TRACE((ano + u" kind "_s + QString::number(kind)).toStdString());
            const QString sql = u"SELECT A.UG, A.BALCO, "_s + s.text()
                                + u"SUM(A.DEBIT) AS DEBITO FROM CONDIA_TCE A LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO"_s
                                + GetCamposContaCorrenteAL(ano, kind, u"L").text() + u" GROUP BY A.UG, A.BALCO"_s
                                + GetCamposContaCorrenteAL(ano, kind, u"G").text();
            expectRowsWithAliases(sql, s.text());
        }
    }
}

TEST_F(ColumnListsOnTheDatabase, EveryStateAndYearPreparesItsDetailStatementForEveryKind)
{
    // The lists as the writers get them: from the service object of each state and exercise,
    // which picks the plan state (its own, the default plan's, or the fallback lists), with
    // the state's plan flag off and on.
    const QStringList states = {u"AC"_s, u"AL"_s, u"AM"_s, u"AP"_s, u"BA"_s, u"CE"_s, u"DF"_s, u"ES"_s, u"GO"_s,
                                u"MA"_s, u"MG"_s, u"MS"_s, u"MT"_s, u"PA"_s, u"PB"_s, u"PE"_s, u"PI"_s, u"PR"_s,
                                u"RJ"_s, u"RN"_s, u"RO"_s, u"RR"_s, u"RS"_s, u"SC"_s, u"SE"_s, u"SP"_s, u"TO"_s};
    // A statement depends on the year only through the month's bounds and the source column
    // from 2023: each pair of lists is prepared once on each side of that year.
    std::set<std::tuple<bool, QString, QString>> prepared;
    std::set<QString> planStates;
    for (const QString &uf : states)
        for (const char16_t *padrao : {u"N", u"S"})
            for (int year = kFirstExercise; year <= kLastYear; ++year) {
                auto data = std::make_shared<pcaspfake::RecordingDataAccess>();
                data->flags[uf] = {u"N"_s, u"N"_s, QString::fromUtf16(padrao)};
                const QString ano = QString::number(year);
                const TPCASP plano(uf, ano, data);
                planStates.insert(plano.GetPlanoUFPadrao());
                for (int kind = 0; kind <= kLastKind; ++kind) {
                    const CamposValue s = plano.GetCampos_ContaCorrente(kind, u"S"_s);
                    const CamposValue g = plano.GetCampos_ContaCorrente(kind, u"G"_s);
                    // the writers skip a kind without both lists
                    if (!s.isText() || !g.isText() || s.text().trimmed().isEmpty() || g.text().trimmed().isEmpty())
                        continue;
                    if (!prepared.insert({year >= 2023, s.text(), g.text()}).second)
                        continue;
                    const QString sql = testsupport::detailStatement(year, kind, s.text(), g.text());
                    try {
                        conn->prepare(sql);
                    } catch (const std::exception &e) {
                        ADD_FAILURE() << uf.toStdString() << " " << year << " plan "
                                      << plano.GetPlanoUFPadrao().toStdString() << " kind " << kind << ": " << e.what()
                                      << "\n"
                                      << sql.toStdString();
                    }
                }
            }
    // every member and the fallback lists were reached
    for (const auto &member : ColumnListMembers()) {
        if (member.plan) {
            EXPECT_TRUE(planStates.contains(stateName(member.planState))) << stateName(member.planState).toStdString();
        }
    }
    for (const QString &fallback : {u"AL"_s, u"CE"_s, u"MA"_s, u"RJ"_s})
        EXPECT_TRUE(planStates.contains(fallback)) << fallback.toStdString();
}
