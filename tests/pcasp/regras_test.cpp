// Revenue and expense code rules and the other plan rules over a data access that records
// every statement: what is bound, what is read, and the per-state tables.
#include "pcasp_fake.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace pcasp;
using namespace pcaspfake;
using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh fake. States listed here have plan flags; any other state gets a flags
// packet with no row. `answer` is left empty, so any statement past the object's creation throws
// unless the test sets it.
std::shared_ptr<RecordingDataAccess> fake()
{
    auto f = std::make_shared<RecordingDataAccess>();
    f->flags[u"SP"_s] = {u"S"_s, u"S"_s, u"S"_s};
    f->flags[u"MA"_s] = {u"S"_s, u"S"_s, u"S"_s};
    f->flags[u"AL"_s] = {u"N"_s, u"S"_s, u"N"_s}; // default expense list only
    return f;
}

// Builds one TABCATEC row with a fixed CATEC. The four account columns are given by the caller, so
// a test can see which column feeds which result.
DataPacket tabcatecRow(const QString &debito, const QString &credito, const QString &variacao, const QString &competen)
{
    return packet({{u"CATEC"_s, FieldType::String},
                   {u"EMPENHO_DEBITO"_s, FieldType::String},
                   {u"EMPENHO_CREDITO"_s, FieldType::String},
                   {u"CONTA_VARIACAO"_s, FieldType::String},
                   {u"CONTA_COMPETEN"_s, FieldType::String}},
                  {{Value(u"3390300100"_s), Value(debito), Value(credito), Value(variacao), Value(competen)}});
}

// Builds a packet with the given string columns and no rows, as returned by a query that finds
// nothing.
DataPacket noRows(const QStringList &columns)
{
    QList<std::pair<QString, FieldType>> fields;
    for (const QString &c : columns)
        fields << std::pair{c, FieldType::String};
    return packet(fields);
}

// Reads a bound parameter as text. A missing name gives whatever `valueAsString` makes of an empty
// value.
QString text(const Params &p, const QString &name) { return platform::db::valueAsString(p.value(name)); }

} // namespace

// Worked codes: 3.3.90.30.01 loses its points and becomes 33903001. It then gains zeros by the
// entity's state: 2 for SP (3390300100) and 8 for AL (3390300100000000). AL's flags select the
// default expense list, so its row is looked up under SP. AM has no flags row and keeps AM.
TEST(TPCASPFiltroDespesa, BindsThePlanFormTheExpenseStateAndTheYear)
{
    struct Case {
        const char16_t *uf, *catec, *codigo, *ufDespesa;
    };
    // The code takes the entity's own state's sub-item; the row is looked up under the
    // state whose expense list applies.
    const Case cases[] = {
        {u"SP", u"3.3.90.30.01", u"3390300100", u"SP"},
        {u"AL", u"3.3.90.30.01", u"3390300100000000", u"SP"},
        {u"AM", u"3.3.90.39.00.01.02", u"339039000102", u"AM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.uf).toStdString());
        auto f = fake();
        f->answer = [](const RecordingDataAccess::Call &) { return noRows({u"CATEC"_s}); };
        // Creating the object already runs the statements the fake answers itself. The call count
        // taken just after it isolates the lookup's own statements.
        TPCASP obj(QString::fromUtf16(c.uf), u"2025"_s, f);
        const auto before = f->calls.size();
        const IPCASPDespesaResultPtr r = obj.GetFiltroDespesa(QString::fromUtf16(c.catec));
        const auto calls = f->since(before);
        // Exactly one statement is run. Outside RS, a missing row leads to no further query.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].reference);
        // The whole text is compared, CAST included, so any change to the statement must be made
        // in this expected string too.
        EXPECT_EQ(calls[0].sql,
                  u"select * from TABCATEC where CATEC = CAST(:CATEC AS VARCHAR(32765)) and uf = :UF and ano = :ANO "_s);
        EXPECT_EQ(calls[0].params.value(u"CATEC"_s), Value(QString::fromUtf16(c.codigo)));
        EXPECT_EQ(calls[0].params.value(u"UF"_s), Value(QString::fromUtf16(c.ufDespesa)));
        EXPECT_EQ(calls[0].params.value(u"ANO"_s), Value(u"2025"_s));
        // No row outside RS: four empty texts, nothing else asked.
        EXPECT_TRUE(r->ContaDebito().isEmpty() && r->FiltroDebito().isEmpty() && r->ContaCredito().isEmpty()
                    && r->FiltroCredito().isEmpty());
    }
}

TEST(TPCASPFiltroDespesa, EveryAccountMarkerBecomesBalco)
{
    auto f = fake();
    f->answer = [](const RecordingDataAccess::Call &) {
        return tabcatecRow(u"(/*CONTA*/ LIKE '3311%') OR (/*CONTA*/ LIKE '3312%') OR /*CONTA*/=''"_s,
                           u"/*CONTA*/ = '213110101'"_s, u"331110101"_s, u"213110101"_s);
    };
    TPCASP obj(u"SP"_s, u"2025"_s, f);
    const auto r = obj.GetFiltroDespesa(u"3.3.90.30.01"_s);
    EXPECT_EQ(r->FiltroDebito(), u"(BALCO LIKE '3311%') OR (BALCO LIKE '3312%') OR BALCO=''"_s);
    EXPECT_EQ(r->FiltroCredito(), u"BALCO = '213110101'"_s);
    EXPECT_EQ(r->ContaDebito(), u"331110101"_s);
    EXPECT_EQ(r->ContaCredito(), u"213110101"_s);
}

TEST(TPCASPFiltroDespesa, RSFallsBackToItsOwnSubElementsOnTheAccountingDatabase)
{
    // Both outcomes of the RS fallback are run. The reference lookup always finds nothing here,
    // and only the sub-element query differs.
    for (bool subHasRow : {true, false}) {
        SCOPED_TRACE(subHasRow);
        auto f = fake();
        f->answer = [subHasRow](const RecordingDataAccess::Call &c) -> std::optional<DataPacket> {
            if (c.reference)
                return noRows({u"CATEC"_s});
            if (subHasRow)
                return tabcatecRow(u"/*CONTA*/ LIKE '3319%'"_s, QString(), u"331110199"_s, QString());
            return noRows({u"CATECSUB"_s});
        };
        TPCASP obj(u"RS"_s, u"2025"_s, f);
        const auto before = f->calls.size();
        const auto r = obj.GetFiltroDespesa(u"3.3.90.30.01"_s);
        const auto calls = f->since(before);
        ASSERT_EQ(calls.size(), 2u);
        // RS pads the 8 digits with six zeros, its sub-item length, before the reference lookup.
        EXPECT_EQ(calls[0].params.value(u"CATEC"_s), Value(u"33903001000000"_s)); // RS sub-item "000000"
        EXPECT_FALSE(calls[1].reference);
        EXPECT_EQ(calls[1].sql,
                  u"select * from tabcatec_sub where catecsub = CAST(:CATECSUB AS VARCHAR(32765)) and valido = 'S' "
                  u"and importado = 'N' "_s);
        EXPECT_EQ(calls[1].params.value(u"CATECSUB"_s), Value(u"3.3.90.30.01"_s)); // as given, with its points
        // The credit side stays empty in both cases: with no row there is nothing, and the
        // sub-element row given here has empty credit and competence columns.
        EXPECT_EQ(r->FiltroDebito(), subHasRow ? u"BALCO LIKE '3319%'"_s : QString());
        EXPECT_EQ(r->ContaDebito(), subHasRow ? u"331110199"_s : QString());
        EXPECT_TRUE(r->FiltroCredito().isEmpty() && r->ContaCredito().isEmpty());
    }
    // A row of the state's own list is used as found: the accounting database is not asked.
    auto f = fake();
    // The row given here makes the column mapping visible. ContaCredito returns "2", the
    // CONTA_COMPETEN value, while CONTA_VARIACAO feeds ContaDebito.
    f->answer = [](const RecordingDataAccess::Call &) { return tabcatecRow(u"x"_s, u"y"_s, u"1"_s, u"2"_s); };
    TPCASP rs(u"RS"_s, u"2025"_s, f);
    const auto before = f->calls.size();
    EXPECT_EQ(rs.GetFiltroDespesa(u"3.3.90.30.01"_s)->ContaCredito(), u"2"_s);
    EXPECT_EQ(f->since(before).size(), 1u);
}

TEST(TPCASPFiltroDespesa, AQuoteInTheClassificationStaysAParameter)
{
    auto f = fake();
    f->answer = [](const RecordingDataAccess::Call &c) -> std::optional<DataPacket> {
        return noRows({c.reference ? u"CATEC"_s : u"CATECSUB"_s});
    };
    TPCASP obj(u"RS"_s, u"2025"_s, f);
    const auto before = f->calls.size();
    // The classification carries a quote and an OR clause. Neither may appear in the statement
    // text; they must arrive only as parameter values.
    const QString hostile = u"3.3.90.30.01' OR '1'='1"_s;
    obj.GetFiltroDespesa(hostile);
    const auto calls = f->since(before);
    ASSERT_EQ(calls.size(), 2u);
    for (const auto &c : calls)
        EXPECT_FALSE(c.sql.contains(u"OR '1'"_s)) << c.sql.toStdString();
    // The points are stripped for CATEC, but the quote survives inside the bound value. The
    // sub-element query gets the input exactly as given.
    EXPECT_TRUE(text(calls[0].params, u"CATEC"_s).contains(u'\''));
    EXPECT_EQ(calls[1].params.value(u"CATECSUB"_s), Value(hostile));
}

// 1.1.1.2.50.0.1.00 loses its points and becomes ten digits, 1112500100. AM 2025 and MS 2020 cut
// it to its first eight digits (11125001), while MS 2021 and SP 2019 keep all ten. The state bound
// for the lookup is the object's own in each case.
TEST(TPCASPFiltroReceita, CutsTheCodeForTheOwnStateAndLooksItUpUnderTheRevenueState)
{
    struct Case {
        const char16_t *uf, *year, *codre, *ufReceita;
    };
    const Case cases[] = {
        {u"AM", u"2025", u"11125001", u"AM"},
        {u"MS", u"2021", u"1112500100", u"MS"}, // 12 digits from 2021: the ten stay whole
        {u"MS", u"2020", u"11125001", u"MS"},
        {u"SP", u"2019", u"1112500100", u"SP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.uf) + u' ' + QString::fromUtf16(c.year)).toStdString());
        auto f = fake();
        // The competence columns are NULL in this row. The markers in FILTRO_VARIACAO are replaced
        // by BALCO just as for expenses.
        f->answer = [](const RecordingDataAccess::Call &) {
            return packet({{u"CODRE"_s, FieldType::String},
                           {u"FILTRO_VARIACAO"_s, FieldType::String},
                           {u"FILTRO_COMPETEN"_s, FieldType::String},
                           {u"CONTA_VARIACAO"_s, FieldType::String},
                           {u"CONTA_COMPETEN"_s, FieldType::String}},
                          {{Value(u"x"_s), Value(u"/*CONTA*/ LIKE '4%' AND /*CONTA*/ <> '4'"_s), Value(),
                            Value(u"411250101"_s), Value()}});
        };
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), f);
        const auto before = f->calls.size();
        const auto r = obj.GetFiltroReceita(u"1.1.1.2.50.0.1.00"_s);
        const auto calls = f->since(before);
        ASSERT_EQ(calls.size(), 1u);
        // Unlike the TABCATEC lookup, CODRE is compared without a CAST.
        EXPECT_EQ(calls[0].sql, u"select * from tabreceita where codre = :CODRE and uf = :UF and ano = :ANO "_s);
        EXPECT_EQ(calls[0].params.value(u"CODRE"_s), Value(QString::fromUtf16(c.codre)));
        EXPECT_EQ(calls[0].params.value(u"UF"_s), Value(QString::fromUtf16(c.ufReceita)));
        EXPECT_EQ(calls[0].params.value(u"ANO"_s), Value(QString::fromUtf16(c.year)));
        EXPECT_EQ(r->FILTRO_BALCO_PATRIM_V(), u"BALCO LIKE '4%' AND BALCO <> '4'"_s);
        EXPECT_TRUE(r->FILTRO_BALCO_PATRIM_C().isEmpty()); // NULL
        EXPECT_EQ(r->CONTA_BALCO_PATRIM_V(), u"411250101"_s);
        EXPECT_TRUE(r->CONTA_BALCO_PATRIM_C().isEmpty());
    }
}

// The month statements run one by one and stop at the first that finds a row. February stops at
// the second: the bank query finds nothing and the commitment query finds one row.
TEST(TPCASPObrigaMovimentoDiario, StopsAtTheFirstStatementThatFindsARow)
{
    auto f = fake();
    // A commitment in the month: the bank statement finds nothing, the commitment one a row.
    f->answer = [](const RecordingDataAccess::Call &c) -> std::optional<DataPacket> {
        if (c.sql.contains(u"from despes a inner join desdis"_s))
            return packet({{u"PKEMP"_s, FieldType::Integer}}, {{Value(9201)}});
        return noRows({u"X"_s});
    };
    TPCASP obj(u"AM"_s, u"2025"_s, f);
    auto before = f->calls.size();
    EXPECT_TRUE(obj.GetObrigaMovimentoDiario(TypeMeses::TpFevereiro, u"1"_s));
    auto calls = f->since(before);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].sql.contains(u"from ordcai a"_s));
    EXPECT_TRUE(calls[0].sql.contains(u"where a.dtlan > :DATA and c.empresa  = :UG and (cast(a.debit"_s))
        << calls[0].sql.toStdString();
    EXPECT_TRUE(calls[1].sql.endsWith(u"extract(month from a.datae) = :MES and b.empresa  = :UG "_s))
        << calls[1].sql.toStdString();
    for (const auto &c : calls) {
        EXPECT_FALSE(c.reference);
        // DATA is 1 January of the exercise year, MES is the month as two digits, and UG is the
        // unit as given.
        EXPECT_EQ(c.params.value(u"DATA"_s), Value(QDate(2025, 1, 1)));
        EXPECT_EQ(c.params.value(u"MES"_s), Value(u"02"_s));
        EXPECT_EQ(c.params.value(u"UG"_s), Value(u"1"_s));
    }

    // No row anywhere: all five run, in order; a blank unit is no condition at all.
    f->answer = [](const RecordingDataAccess::Call &) { return noRows({u"X"_s}); };
    before = f->calls.size();
    // A unit of only spaces counts as blank. No `empresa` condition is added, UG is not bound, and
    // every one of the five tables is asked in the listed order.
    EXPECT_FALSE(obj.GetObrigaMovimentoDiario(TypeMeses::TpDezembro, u"  "_s));
    calls = f->since(before);
    ASSERT_EQ(calls.size(), 5u);
    const char16_t *tables[] = {u"from ordcai a", u"from despes a", u"from viewliq v", u"from desald a", u"from recalp a"};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_TRUE(calls[i].sql.contains(QString::fromUtf16(tables[i]))) << calls[i].sql.toStdString();
        EXPECT_FALSE(calls[i].sql.contains(u"empresa  ="_s));
        EXPECT_FALSE(calls[i].params.contains(u"UG"_s));
        EXPECT_EQ(calls[i].params.value(u"MES"_s), Value(u"12"_s));
    }

    // The closings have no journal of their own: nothing is asked.
    before = f->calls.size();
    // Months 13 and 14 return false without any statement, whatever the unit.
    EXPECT_FALSE(obj.GetObrigaMovimentoDiario(TypeMeses::Tp13, QString()));
    EXPECT_FALSE(obj.GetObrigaMovimentoDiario(TypeMeses::Tp14, u"1"_s));
    EXPECT_EQ(f->calls.size(), before);
}

// The opening month runs a single tabempresa query. A unit containing quotes is bound unchanged as
// UG, and the statement text ends with the placeholder only.
TEST(TPCASPObrigaMovimentoDiario, OpeningAsksTheUnitsAndAQuotedUnitStaysAParameter)
{
    auto f = fake();
    f->answer = [](const RecordingDataAccess::Call &) { return noRows({u"EMPRESA"_s}); };
    TPCASP obj(u"AM"_s, u"2025"_s, f);
    const auto before = f->calls.size();
    EXPECT_FALSE(obj.GetObrigaMovimentoDiario(TypeMeses::TpAbertura, u"1' OR '1'='1"_s));
    const auto calls = f->since(before);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].sql.startsWith(u"select first 1 a.empresa from tabempresa a"_s));
    EXPECT_TRUE(calls[0].sql.endsWith(u"or a.data_inicio is null) and a.empresa  = :UG "_s));
    EXPECT_EQ(calls[0].params.value(u"UG"_s), Value(u"1' OR '1'='1"_s));
    EXPECT_EQ(calls[0].params.value(u"DATA"_s), Value(QDate(2025, 1, 1)));
    // The year is needed for the date: a non-numeric exercise fails before any statement.
    TPCASP bad(u"AM"_s, u"20x5"_s, f);
    EXPECT_THROW(bad.GetObrigaMovimentoDiario(TypeMeses::TpMarco, QString()), platform::EConvertError);
}

// An SP 2025 object asks the reference database for 2024 under SP. With ORDER BY GRUPO, D_C DESC,
// CONTA, each group's D rows come before its C rows. So debit 01 of group 1 is followed by credit
// 01, and that credit account is the answer.
TEST(TPCASPRegras, PlanoRPViradaAsksThePreviousYearOfThePlanState)
{
    auto f = fake();
    f->answer = [](const RecordingDataAccess::Call &) {
        return packet({{u"GRUPO"_s, FieldType::Integer}, {u"CONTA"_s, FieldType::String}, {u"D_C"_s, FieldType::FixedChar}},
                      {{Value(1), Value(u"2.1.3.1.1.01.00"_s), Value(u"D"_s)},
                       {Value(1), Value(u"2.1.3.2.1.01.00"_s), Value(u"C"_s)},
                       {Value(2), Value(u"2.1.3.1.1.02.00"_s), Value(u"D"_s)},
                       {Value(3), Value(u"2.1.3.1.1.03.00"_s), Value(u"D"_s)}}); // last row, alone
    };
    TPCASP obj(u"SP"_s, u"2025"_s, f);
    const auto before = f->calls.size();
    EXPECT_EQ(obj.GetPlanoRP_Virada(u"2.1.3.1.1.01.00"_s), u"2.1.3.2.1.01.00"_s);
    const auto calls = f->since(before);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].reference);
    EXPECT_TRUE(calls[0].sql.endsWith(u"ORDER BY GRUPO, D_C DESC, CONTA"_s));
    EXPECT_EQ(calls[0].params.value(u"ANO"_s), Value(u"2024"_s));
    EXPECT_EQ(calls[0].params.value(u"UF"_s), Value(u"SP"_s));
    // The next row belongs to another group; the last row has none after it: no account.
    EXPECT_EQ(obj.GetPlanoRP_Virada(u"2.1.3.1.1.02.00"_s), QString());
    EXPECT_EQ(obj.GetPlanoRP_Virada(u"2.1.3.1.1.03.00"_s), QString());
    EXPECT_EQ(obj.GetPlanoRP_Virada(u"2.1.3.2.1.01.00"_s), QString()); // a credit row
    // A prefix of a known account does not match, because the account is compared in full.
    EXPECT_EQ(obj.GetPlanoRP_Virada(u"2.1.3.1.1.01.0"_s), QString());  // compared exactly
}

TEST(TPCASPRegras, ArqAuxAndNatureTableBindTheirValues)
{
    auto f = fake();
    f->answer = [](const RecordingDataAccess::Call &c) -> std::optional<DataPacket> {
        if (c.sql.contains(u"arq_aux"_s))
            return noRows({u"CODIGO"_s, u"DADOS"_s});
        return noRows({u"CATEC"_s, u"DESCRICAO"_s, u"TIPO"_s});
    };
    TPCASP obj(u"AM"_s, u"2025"_s, f);
    // The file name is upper-cased before binding (LAYOUT'.TXT) and its quote is kept. No row
    // gives a null value.
    EXPECT_TRUE(obj.GetArqAux(u"layout'.txt"_s).isNull());
    EXPECT_EQ(f->calls.back().sql, u"select codigo,dados from arq_aux where nomearq = CAST(:NOMEARQ AS VARCHAR(32765))"_s);
    EXPECT_EQ(f->calls.back().params.value(u"NOMEARQ"_s), Value(u"LAYOUT'.TXT"_s));
    const DataPacket p = obj.GetTabCatecMatriz();
    // The nature list is always read under the fixed state 'ZZ' written into the statement. Only
    // the year is bound.
    EXPECT_EQ(f->calls.back().sql, u"select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = :ANO "_s);
    EXPECT_EQ(f->calls.back().params.value(u"ANO"_s), Value(u"2025"_s));
    EXPECT_EQ(p.fields.size(), 3);
}

// The revenue level depends only on the state and the year. The fake has no `answer`, so any
// statement beyond creation would throw. For example, MS gives 8 in 2020 and 10 from 2021, and SP
// gives 8 in 2018 and 9 in 2019.
TEST(TPCASPRegras, NivelReceita)
{
    struct Case {
        const char16_t *uf, *year;
        int nivel;
    };
    const Case cases[] = {
        // the new revenue list
        {u"RS", u"2018", 11},
        {u"AL", u"2025", 11},
        {u"BA", u"2019", 10},
        {u"MS", u"2021", 10},
        {u"MS", u"2020", 8},
        {u"PA", u"2019", 9},
        {u"RN", u"2025", 9},
        {u"SP", u"2019", 9}, // by the revenue plan state, from 2019
        {u"SP", u"2018", 8},
        {u"MA", u"2019", 9}, // MA before 2020 takes the SP plan
        {u"MA", u"2020", 9},
        {u"AM", u"2025", 8},
        // the older list: before 2018, and TO in 2018
        {u"TO", u"2018", 11},
        {u"AL", u"2017", 11},
        {u"RO", u"2017", 10},
        {u"RS", u"2017", 10},
        {u"PR", u"2017", 9},
        {u"MT", u"2017", 8},
        {u"PA", u"2017", 8},
        {u"AC", u"2017", 8},
        {u"MS", u"2017", 7},
        {u"SP", u"2017", 7},
    };
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), fake());
        EXPECT_EQ(obj.GetNivelReceita(), c.nivel)
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.year).toStdString();
    }
}

// Revenue masks follow the state and the year: from RS down to AM in 2025, each case has one group
// fewer. The STN source mask depends on the year only: the long form for 2019 to 2021, the short
// form for 2018 and 2022.
TEST(TPCASPRegras, Masks)
{
    struct Case {
        const char16_t *uf, *year, *mascara;
    };
    const Case cases[] = {
        {u"RS", u"2025", uR"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)"},
        {u"BA", u"2025", uR"(0000\.00\.0\.0\.00\.00\.00;1;_)"},
        {u"PA", u"2025", uR"(0000\.00\.0\.0\.00\.00;1;_)"},
        {u"AM", u"2025", uR"(0000\.00\.0\.0\.00;1;_)"},
        {u"AL", u"2017", uR"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)"},
        {u"RO", u"2017", uR"(0000\.00\.00\.00\.00\.00\.00;1;_)"},
        {u"PR", u"2017", uR"(0000\.00\.00\.00\.00\.00;1;_)"},
        {u"MT", u"2017", uR"(0000\.00\.00\.00\.00;1;_)"},
        {u"AM", u"2017", uR"(0000\.00\.00\.00;1;_)"},
    };
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), fake());
        EXPECT_EQ(obj.GetMascaraReceita(), QString::fromUtf16(c.mascara))
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.year).toStdString();
    }
    const std::pair<const char16_t *, const char16_t *> fontes[] = {
        {u"2018", u"9.999;1;"}, {u"2019", u"9.999.9999;1;"}, {u"2021", u"9.999.9999;1;"}, {u"2022", u"9.999;1;"}};
    for (const auto &[year, mascara] : fontes)
        EXPECT_EQ(TPCASP(u"AM"_s, QString::fromUtf16(year), fake()).GetMascaraFonteSTN(), QString::fromUtf16(mascara));
}

// The length is looked up for the state passed in, not for the object's AM, and lower case is
// accepted. An unknown state, an empty text, one letter or a trailing space throws EPCASPError, so
// the input is not trimmed.
TEST(TPCASPRegras, SubdesdobroLengthIsThatOfTheGivenState)
{
    TPCASP am(u"AM"_s, u"2025"_s, fake());
    const std::pair<const char16_t *, int> cases[] = {{u"RO", 6}, {u"ro", 6}, {u"RS", 6}, {u"AL", 8}, {u"TO", 8},
                                                      {u"MT", 4}, {u"PA", 4}, {u"pr", 4}, {u"AM", 2}, {u"SP", 2}};
    for (const auto &[uf, n] : cases)
        EXPECT_EQ(am.GetSubdesdobroLength(QString::fromUtf16(uf)), n) << QString::fromUtf16(uf).toStdString();
    for (const QString &bad : {u"XX"_s, QString(), u"R"_s, u"RO "_s})
        EXPECT_THROW(am.GetSubdesdobroLength(bad), EPCASPError) << bad.toStdString();
}

// The object's year is 2016. PA and RS with a first exercise of 2015 use sub-items, but PA with
// 2020 does not, and AM does not even with 2015. Any statement other than the exerc_inicial query
// returns nullopt, so it throws.
TEST(TPCASPRegras, EstadoUtilizaSubdesdobroNeedsThePcaspInForce)
{
    struct Case {
        const char16_t *uf, *exercInicial;
        bool expected;
    };
    const Case cases[] = {{u"PA", u"2015", true}, {u"PA", u"2020", false}, {u"RS", u"2015", true}, {u"AM", u"2015", false}};
    for (const auto &c : cases) {
        auto f = fake();
        const QString inicial = QString::fromUtf16(c.exercInicial);
        f->answer = [inicial](const RecordingDataAccess::Call &call) -> std::optional<DataPacket> {
            if (!call.sql.startsWith(u"select exerc_inicial from ESTADOS_PCASP"_s))
                return std::nullopt;
            return packet({{u"EXERC_INICIAL"_s, FieldType::String}}, {{Value(inicial)}});
        };
        TPCASP obj(QString::fromUtf16(c.uf), u"2016"_s, f);
        EXPECT_EQ(obj.GetEstadoUtilizaSubdesdobro(), c.expected)
            << QString::fromUtf16(c.uf).toStdString() << ' ' << inicial.toStdString();
    }
}

// Element 30 under modality 90 counts, even as the short code 339030; modalities 71 and 50 do not.
// For element 32, MT counts from 2020 on, except under modality 71, and AM never counts. A code as
// short as 3.3.90, or an empty one, gives false without an error.
TEST(TPCASPRegras, ControlaEstoqueConsumoImediato)
{
    struct Case {
        const char16_t *uf, *year, *catec;
        bool expected;
    };
    const Case cases[] = {
        {u"AM", u"2025", u"3.3.90.30.01", true},  {u"AM", u"2025", u"339030", true},
        {u"AM", u"2025", u"3.3.71.30.01", false}, {u"AM", u"2025", u"3.3.50.30.01", false},
        {u"AM", u"2025", u"3.3.90.32.01", false}, {u"MT", u"2019", u"3.3.90.32.01", false},
        {u"MT", u"2020", u"3.3.90.32.01", true},  {u"MT", u"2025", u"3.3.71.32.01", false},
        {u"MT", u"2025", u"3.3.50.32.01", true}, // only 71 is excluded for element 32
        {u"AM", u"2025", u"3.3.90", false},       {u"AM", u"2025", u"", false},
    };
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), fake());
        EXPECT_EQ(obj.GetControlaEstoqueConsumoImediato(QString::fromUtf16(c.catec)), c.expected)
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.year).toStdString() << ' '
            << QString::fromUtf16(c.catec).toStdString();
    }
}

// Before 2022 the result is always false. From 2022 on it follows the plan state: SP, RS and AL
// give true, while BA and AM give false.
TEST(TPCASPRegras, ContaControleRenunciaByPlanStateFrom2022)
{
    struct Case {
        const char16_t *uf, *year;
        bool expected;
    };
    const Case cases[] = {
        {u"SP", u"2021", false}, {u"RS", u"2021", false}, {u"SP", u"2022", true}, {u"BA", u"2022", false},
        {u"AM", u"2025", false}, {u"RS", u"2025", true},  {u"AL", u"2022", true}}; // AL keeps its own account plan
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), fake());
        EXPECT_EQ(obj.GetContaControleRenuncia(), c.expected)
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.year).toStdString();
    }
}
