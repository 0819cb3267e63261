// The chart-of-accounts service object over a fake data access that plays both databases
// and records every statement with its parameters.
#include "pcasp/uTPCASP.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::DataPacket;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::Value;

namespace {

// Builds a packet whose field definitions keep the given order and whose rows are all marked
// Unmodified. Most callers pass no rows and append one afterwards, only when the fake holds a
// matching record, so a missing record yields a packet with fields but zero rows.
DataPacket packet(const QList<std::pair<QString, FieldType>> &fields, const QList<QList<Value>> &rows)
{
    DataPacket p;
    for (const auto &[name, type] : fields) {
        platform::db::FieldDef f;
        f.name = name;
        f.type = type;
        p.fields << f;
    }
    for (const auto &r : rows)
        p.rows << platform::db::PacketRow{platform::db::packetrow::Unmodified, r};
    return p;
}

// One ESTADOS_PCASP row of the fake reference database: the three default-plan flags and the first
// exercise. A null Value stands for a NULL column.
struct Estado {
    Value receita, despesa, plano, exercInicial;
};

// getData plays the reference database and getDataVoverer plays the accounting database. Both
// recognise a statement only by its leading text and throw on anything else, so an unexpected
// query makes the test fail instead of returning empty data.
class FakeDataAccess : public IPCASPDataAccess {
public:
    struct Call {
        // True for calls made through getData (reference), false for calls through getDataVoverer
        // (accounting).
        bool reference;
        QString sql;
        Params params;
    };

    // accounting database: CADCLI rows (CGC, PCASP)
    QList<std::pair<Value, Value>> cadcli{{Value(u"04.312.401/0001-30"_s), Value(u"N"_s)}};
    // reference database
    std::map<QString, Estado> estados;
    // When empty, the VERSAO query answers with zero rows rather than a null value.
    std::optional<qint64> versao;
    // Makes every reference call throw after it has been recorded; accounting calls are
    // unaffected.
    bool referenceFails = false;
    std::vector<Call> calls;

    DataPacket getData(const QString &sql, const Params &params) override
    {
        // Recorded before the failure check, so failed attempts still count in referenceCalls and
        // in calls.size().
        calls.push_back({true, sql, params});
        if (referenceFails)
            throw platform::Exception(u"Unable to complete network request to host"_s);
        // A missing or null UF parameter becomes an empty string, which matches no entry in
        // estados, so the query returns no row.
        const QString uf = params.value(u"UF"_s).isNull() ? QString() : params.value(u"UF"_s).get<QString>();
        const auto it = estados.find(uf);
        if (sql.startsWith(u"select UTILIZA_RECEITA_PADRAO"_s)) {
            auto p = packet({{u"UTILIZA_RECEITA_PADRAO"_s, FieldType::FixedChar},
                             {u"UTILIZA_DESPESA_PADRAO"_s, FieldType::FixedChar},
                             {u"UTILIZA_PLANO_PADRAO"_s, FieldType::FixedChar}},
                            {});
            if (it != estados.end())
                p.rows << platform::db::PacketRow{0, {it->second.receita, it->second.despesa, it->second.plano}};
            return p;
        }
        if (sql.startsWith(u"select exerc_inicial from ESTADOS_PCASP"_s)) {
            auto p = packet({{u"EXERC_INICIAL"_s, FieldType::String}}, {});
            if (it != estados.end())
                p.rows << platform::db::PacketRow{0, {it->second.exercInicial}};
            return p;
        }
        if (sql.startsWith(u"SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO"_s)) {
            auto p = packet({{u"VERSAO"_s, FieldType::Integer}}, {});
            if (versao)
                p.rows << platform::db::PacketRow{0, {Value(*versao)}};
            return p;
        }
        // The message carries the statement text, so a failing test shows which query was not
        // expected.
        throw platform::Exception(u"unexpected reference statement: "_s + sql);
    }

    DataPacket getDataVoverer(const QString &sql, const Params &params) override
    {
        calls.push_back({false, sql, params});
        // Counts only rows with a non-null CGC, as SQL count(column) does. For example {CGC, null}
        // gives 1, and {CGC, CGC} gives 2.
        if (sql.startsWith(u"select count(CGC) from cadcli"_s)) {
            qint64 n = 0;
            for (const auto &r : cadcli)
                n += r.first.isNull() ? 0 : 1;
            return packet({{u"COUNT"_s, FieldType::LargeInt}}, {{Value(n)}});
        }
        // Returns one row per cadcli entry whatever the parameters are. An FDB entity filter is
        // recorded in calls but not applied here.
        if (sql.startsWith(u"select pcasp from cadcli"_s)) {
            auto p = packet({{u"PCASP"_s, FieldType::FixedChar}}, {});
            for (const auto &r : cadcli)
                p.rows << platform::db::PacketRow{0, {r.second}};
            return p;
        }
        if (sql.startsWith(u"select cgc from cadcli"_s)) {
            auto p = packet({{u"CGC"_s, FieldType::String}}, {});
            for (const auto &r : cadcli)
                p.rows << platform::db::PacketRow{0, {r.first}};
            return p;
        }
        throw platform::Exception(u"unexpected accounting statement: "_s + sql);
    }

    // Counts recorded reference calls, so tests can prove whether an answer came from a cached
    // value or from a new query.
    int referenceCalls() const
    {
        int n = 0;
        for (const auto &c : calls)
            n += c.reference ? 1 : 0;
        return n;
    }
};

// A null pointer gives a null Value, i.e. a NULL flag column; the first exercise defaults to
// "2015".
Estado flags(const char16_t *r, const char16_t *d, const char16_t *p, Value exerc = Value(u"2015"_s))
{
    auto v = [](const char16_t *s) { return s ? Value(QString::fromUtf16(s)) : Value(); };
    return {v(r), v(d), v(p), exerc};
}

// Seeds the reference table. PE has every flag NULL, GO uses the default plan only for expenses,
// and SP and MA use it for all three. States such as TO, PI, PB, MG and CE are left out to test
// the no-row path.
std::shared_ptr<FakeDataAccess> fakeWithStates()
{
    auto fake = std::make_shared<FakeDataAccess>();
    fake->estados[u"AM"_s] = flags(u"N", u"N", u"N");
    fake->estados[u"SP"_s] = flags(u"S", u"S", u"S");
    fake->estados[u"MA"_s] = flags(u"S", u"S", u"S");
    fake->estados[u"RJ"_s] = flags(u"N", u"N", u"N");
    fake->estados[u"PE"_s] = flags(nullptr, nullptr, nullptr);
    fake->estados[u"RR"_s] = flags(u"N", u"N", u"N");
    fake->estados[u"GO"_s] = flags(u"N", u"S", u"N");
    fake->estados[u"PA"_s] = flags(u"N", u"N", u"N", Value(u"2015"_s));
    return fake;
}

// Message expected when more than one entity has a CNPJ and no entity number is given.
const QString kUmaEntidade = u"Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"_s;

} // namespace

// The EPCASPError handler comes first, so a service error fails the test instead of reaching the
// message check on the general platform exception.
TEST(TPCASPCreate, TwoEntitiesWithACnpjNeedTheEntityNumber)
{
    auto fake = fakeWithStates();
    // Two rows with a CGC make the count 2. With no entity number, the constructor must refuse.
    fake->cadcli = {{Value(u"04.312.401/0001-30"_s), Value(u"S"_s)}, {Value(u"04.312.402/0001-85"_s), Value(u"N"_s)}};
    try {
        TPCASP obj(u"AM"_s, u"2024"_s, fake);
        FAIL() << "created without the entity number";
    } catch (const EPCASPError &) {
        FAIL() << "wrong error class";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), kUmaEntidade);
    }
    // Given the entity number, the count is not asked and the flag query filters the entity.
    fake->calls.clear();
    // Entity 5. The fake ignores FDB and returns both PCASP rows, and PCASPAtivo comes out true,
    // matching the first row's "S".
    TPCASP obj(u"AM"_s, u"2024"_s, fake, 5);
    ASSERT_GE(fake->calls.size(), 1u);
    // The spacing inside the statement is compared exactly, trailing spaces included.
    EXPECT_EQ(fake->calls[0].sql, u"select pcasp from cadcli   WHERE DB = :FDB "_s);
    EXPECT_EQ(fake->calls[0].params.value(u"FDB"_s), Value(5));
    EXPECT_TRUE(obj.PCASPAtivo());
}

TEST(TPCASPCreate, OneEntityWithACnpjIsEnough)
{
    auto fake = fakeWithStates();
    // The second row has a null CGC, so the count is 1 and no entity number is required.
    fake->cadcli = {{Value(u"04.312.401/0001-30"_s), Value(u"S"_s)}, {Value(), Value(u"N"_s)}};
    TPCASP obj(u"AM"_s, u"2024"_s, fake);
    // Three calls in order: the CGC count, then the unfiltered PCASP read, then the reference flag
    // query.
    ASSERT_EQ(fake->calls.size(), 3u);
    EXPECT_EQ(fake->calls[0].sql, u"select count(CGC) from cadcli "_s);
    EXPECT_EQ(fake->calls[1].sql, u"select pcasp from cadcli "_s);
    EXPECT_TRUE(fake->calls[1].params.isEmpty());
    EXPECT_TRUE(obj.PCASPAtivo());
    EXPECT_EQ(obj.GetPlanoUFPadrao(), u"AM"_s);
}

TEST(TPCASPCreate, WithoutDataAccessRaisesTheServiceError)
{
    // A null data access is rejected with the service's own error type.
    EXPECT_THROW(TPCASP(u"AM"_s, u"2024"_s, nullptr), EPCASPError);
}

TEST(TPCASPCreate, StateGoesToTheReferenceDatabaseAsAParameter)
{
    auto fake = fakeWithStates();
    TPCASP obj(u"am"_s, u"2024"_s, fake);
    // The last call is the flag query; the state code is bound as :UF, never concatenated into the
    // statement.
    const auto &c = fake->calls.back();
    EXPECT_TRUE(c.reference);
    EXPECT_EQ(
        c.sql,
        u"select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = :UF"_s);
    // The code is taken in upper case: "am" finds the AM row and the AM lists.
    EXPECT_EQ(c.params.value(u"UF"_s), Value(u"AM"_s));
    EXPECT_EQ(obj.GetPlanoUFPadrao(), u"AM"_s);
    EXPECT_FALSE(obj.GetEstadoUtilizaPlanoPadrao());
    // The own-plan AM list is used here, showing the lower-case "am" selected AM's lists too.
    EXPECT_EQ(obj.GetCampos_ContaCorrente(1, u"S"_s).text(), u" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "_s);
    auto sp = fakeWithStates();
    TPCASP padrao(u"sp"_s, u"2024"_s, sp);
    EXPECT_EQ(padrao.GetPlanoUFPadrao(), u"SP"_s);
    EXPECT_TRUE(padrao.GetEstadoUtilizaPlanoPadrao());
}

TEST(TPCASPCreate, ShortOrUnknownStateCodesAreRefusedBeforeAnyQuery)
{
    // Empty, one letter, an unknown code and a code with quotes. An empty calls list afterwards
    // proves validation happens before any query.
    for (const QString &bad : {QString(), u"A"_s, u"XX"_s, u"AM' OR '1'='1"_s}) {
        auto fake = fakeWithStates();
        EXPECT_THROW(TPCASP(bad, u"2024"_s, fake), EPCASPError) << bad.toStdString();
        EXPECT_TRUE(fake->calls.empty());
    }
}

// Each case gives state, year, the expected revenue, expense and plan states, and whether the
// default plan is in use.
TEST(TPCASPCreate, PlanStatesFollowTheStateRules)
{
    struct Case {
        const char16_t *uf, *year, *receita, *despesa, *plano;
        bool padrao;
    };
    const Case cases[] = {
        {u"MA", u"2019", u"SP", u"SP", u"SP", true},  {u"MA", u"2020", u"MA", u"MA", u"MA", false}, // whatever its row says
        {u"RJ", u"2024", u"SP", u"SP", u"SP", true},  {u"RJ", u"2025", u"RJ", u"RJ", u"RJ", false},
        {u"PE", u"2013", u"PE", u"PE", u"SP", true}, // the account plan only
        {u"PE", u"2014", u"PE", u"PE", u"PE", false}, {u"RR", u"2013", u"SP", u"SP", u"SP", true},
        {u"RR", u"2014", u"RR", u"RR", u"RR", false}, {u"PI", u"2013", u"SP", u"SP", u"SP", true},  // no row at all
        {u"PB", u"2014", u"PB", u"PB", u"PB", false}, {u"GO", u"2024", u"GO", u"SP", u"GO", false}, // expense flag only
        {u"SP", u"2024", u"SP", u"SP", u"SP", true},  {u"AM", u"2024", u"AM", u"AM", u"AM", false},
        {u"TO", u"2024", u"TO", u"TO", u"TO", false}, // no row
        {u"RO", u"2025", u"RO", u"RO", u"RO", false}, // no row: every year its own
    };
    // Worked case GO 2024: the row is N,S,N, so revenue and plan stay GO, expense becomes SP, and
    // padrao is false.
    for (const auto &c : cases) {
        const QString uf = QString::fromUtf16(c.uf), year = QString::fromUtf16(c.year);
        SCOPED_TRACE((uf + u' ' + year).toStdString());
        TPCASP obj(uf, year, fakeWithStates());
        EXPECT_EQ(obj.GetReceitaUFPadrao(), QString::fromUtf16(c.receita));
        EXPECT_EQ(obj.GetDespesaUFPadrao(), QString::fromUtf16(c.despesa));
        EXPECT_EQ(obj.GetPlanoUFPadrao(), QString::fromUtf16(c.plano));
        EXPECT_EQ(obj.GetEstadoUtilizaPlanoPadrao(), c.padrao);
    }
    // A state of the default plan without its flag: plan "SP", but not taken as the default.
    auto fake = fakeWithStates();
    // SP with every flag N: the plan is still "SP" by identity, but GetEstadoUtilizaPlanoPadrao
    // follows the flag.
    fake->estados[u"SP"_s] = flags(u"N", u"N", u"N");
    TPCASP sp(u"SP"_s, u"2024"_s, fake);
    EXPECT_EQ(sp.GetPlanoUFPadrao(), u"SP"_s);
    EXPECT_FALSE(sp.GetEstadoUtilizaPlanoPadrao());
    // Only rules that need the year convert it.
    EXPECT_NO_THROW(TPCASP(u"AM"_s, u"abc"_s, fakeWithStates()));
    EXPECT_THROW(TPCASP(u"MA"_s, u"abc"_s, fakeWithStates()), platform::EConvertError);
}

TEST(TPCASPCreate, MGSourceExpressionDependsOnEntityAndYear)
{
    const QString old = u" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo "_s;
    const QString three = u" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo "_s;
    const QString substr = u"SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                           u"SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)"_s;
    struct Case {
        bool fixedCnpj;
        const char16_t *year;
        QString expected;
    };
    // Fixed CNPJ: the old expression in 2017, substr from 2018, three fields from 2023. Any other
    // CNPJ gets substr until 2022 and three fields from 2023.
    const Case cases[] = {{true, u"2017", old},     {true, u"2018", substr},  {true, u"2023", three},
                          {false, u"2017", substr}, {false, u"2022", substr}, {false, u"2023", three}};
    for (const auto &c : cases) {
        auto fake = fakeWithStates();
        fake->cadcli = {{Value(c.fixedCnpj ? TPCASP::kCNPJFonteAntiga : u"04.312.401/0001-30"_s), Value(u"S"_s)}};
        TPCASP obj(u"MG"_s, QString::fromUtf16(c.year), fake);
        EXPECT_EQ(obj.FiltroFonte(), c.expected) << c.fixedCnpj << QString::fromUtf16(c.year).toStdString();
    }
    // Non-MG states get an empty source expression.
    TPCASP am(u"AM"_s, u"2023"_s, fakeWithStates());
    EXPECT_TRUE(am.FiltroFonte().isEmpty());
}

TEST(TPCASPFiltraDB, AliasesAreAcceptedOnlyAsPlainIdentifiers)
{
    auto fake = fakeWithStates();
    TPCASP five(u"AM"_s, u"2024"_s, fake, 5);
    Params p;
    // With entity 5, the connector prefixes the clause (two leading spaces) and FDB is bound to 5.
    EXPECT_EQ(five.FiltraDB(u"C"_s, u"AND"_s, p), u"  AND C.DB = :FDB "_s);
    EXPECT_EQ(p.value(u"FDB"_s), Value(5));
    Params q;
    // Surrounding spaces of the alias are trimmed, and an empty connector adds no keyword.
    EXPECT_EQ(five.FiltraDB(u" tab_1 "_s, QString(), q), u" tab_1.DB = :FDB "_s);
    TPCASP none(u"AM"_s, u"2024"_s, fake);
    Params r;
    // Without an entity number, FiltraDB returns an empty clause and binds nothing.
    EXPECT_TRUE(none.FiltraDB(u"C"_s, u"WHERE"_s, r).isEmpty());
    EXPECT_TRUE(r.isEmpty());
    // Both objects reject each bad alias, so validation runs even when no clause would be
    // produced.
    for (const QString &bad : {u"C;"_s, u"C.X"_s, u"C D"_s, u"'"_s, u"C--"_s, u"C/*"_s})
        for (const TPCASP *obj : {&five, &none}) {
            Params s;
            EXPECT_THROW(obj->FiltraDB(bad, u"AND"_s, s), EPCASPError) << bad.toStdString();
        }
    Params s;
    // The connector is validated too; a connector carrying extra SQL is refused.
    EXPECT_THROW(five.FiltraDB(u"C"_s, u"AND 1=1 OR"_s, s), EPCASPError);
}

TEST(TPCASPQueries, EstadoUtilizaPcaspComparesTheFirstExerciseAsText)
{
    struct Case {
        Value exercInicial;
        bool hasRow;
        const char16_t *year;
        bool expected;
    };
    // Compared as text, "2014" vs "2013" is false and vs "2025" is true. A NULL first exercise
    // acts as empty text, so any year passes, and a missing row also answers true.
    const Case cases[] = {
        {Value(u"2014"_s), true, u"2013", false}, {Value(u"2014"_s), true, u"2014", true},
        {Value(u"2014"_s), true, u"2025", true},  {Value(), true, u"2013", true}, // NULL is the empty text
        {Value(), false, u"2013", true},                                          // no row
    };
    for (const auto &c : cases) {
        auto fake = fakeWithStates();
        if (c.hasRow)
            fake->estados[u"AM"_s].exercInicial = c.exercInicial;
        else
            fake->estados.erase(u"AM"_s);
        TPCASP obj(u"AM"_s, QString::fromUtf16(c.year), fake);
        EXPECT_EQ(obj.GetEstadoUtilizaPcasp(), c.expected) << QString::fromUtf16(c.year).toStdString();
        // Every read binds the upper-case state code.
        EXPECT_EQ(fake->calls.back().params.value(u"UF"_s), Value(u"AM"_s));
    }
}

TEST(TPCASPQueries, PA2014WithTheFlagAnswersWithoutReading)
{
    auto fake = fakeWithStates();
    fake->cadcli = {{Value(u"1"_s), Value(u"S"_s)}};
    // PA, 2014, with the accounting flag "S": true is returned with no new reference query.
    TPCASP ativo(u"PA"_s, u"2014"_s, fake);
    const int before = fake->referenceCalls();
    EXPECT_TRUE(ativo.GetEstadoUtilizaPcasp());
    EXPECT_EQ(fake->referenceCalls(), before);

    // Flag "N" in 2014, or year 2015, reads ESTADOS_PCASP with first exercise 2015. 2014 gives
    // false and 2015 gives true, each with exactly one extra reference call.
    for (const auto &[pcasp, year] : {std::pair{u"N"_s, u"2014"_s}, std::pair{u"S"_s, u"2015"_s}}) {
        auto f = fakeWithStates();
        f->cadcli = {{Value(u"1"_s), Value(pcasp)}};
        TPCASP obj(u"PA"_s, year, f);
        const int n = f->referenceCalls();
        EXPECT_EQ(obj.GetEstadoUtilizaPcasp(), year == u"2015"_s); // exerc_inicial 2015
        EXPECT_EQ(f->referenceCalls(), n + 1);
    }
}

TEST(TPCASPQueries, EstadoUtilizaPcaspIsCachedOnlyAfterASuccess)
{
    auto fake = fakeWithStates();
    TPCASP obj(u"AM"_s, u"2024"_s, fake);
    fake->referenceFails = true;
    // A failed read propagates and leaves nothing cached, so the next call queries again.
    EXPECT_THROW(obj.GetEstadoUtilizaPcasp(), platform::Exception);
    fake->referenceFails = false;
    const int before = fake->referenceCalls();
    EXPECT_TRUE(obj.GetEstadoUtilizaPcasp());
    EXPECT_EQ(fake->referenceCalls(), before + 1);
    // Later calls keep the answer even when the table changes.
    fake->estados[u"AM"_s].exercInicial = Value(u"2099"_s);
    // After one success the answer is kept: the later change to 2099 is not seen and no query is
    // made.
    EXPECT_TRUE(obj.GetEstadoUtilizaPcasp());
    EXPECT_EQ(fake->referenceCalls(), before + 1);
}

TEST(TPCASPQueries, NovoEmentarioReceita)
{
    struct Case {
        const char16_t *uf, *year;
        bool expected;
    };
    // The new revenue list starts in 2018 for AM and in 2019 for TO; SP in 2025 is also true.
    const Case cases[] = {{u"AM", u"2017", false},
                          {u"TO", u"2018", false},
                          {u"AM", u"2018", true},
                          {u"TO", u"2019", true},
                          {u"SP", u"2025", true}};
    for (const auto &c : cases)
        EXPECT_EQ(TPCASP(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), fakeWithStates()).GetNovoEmentarioReceita(),
                  c.expected)
            << QString::fromUtf16(c.uf).toStdString() << QString::fromUtf16(c.year).toStdString();
    // The year is converted only when GetNovoEmentarioReceita is called, so construction succeeds
    // and the call throws.
    TPCASP bad(u"AM"_s, u"20x8"_s, fakeWithStates());
    EXPECT_THROW(bad.GetNovoEmentarioReceita(), platform::EConvertError);
}

TEST(TPCASPQueries, EventVersion)
{
    auto fake = fakeWithStates();
    TPCASP obj(u"AM"_s, u"2024"_s, fake);
    // No row in VERSAO gives 0.
    EXPECT_EQ(obj.GetVersaoEvento(), 0); // empty table
    fake->versao = 7;
    EXPECT_EQ(obj.GetVersaoEvento(), 7);
    EXPECT_TRUE(obj.GetValidaVersaoEvento(7));
    EXPECT_FALSE(obj.GetValidaVersaoEvento(8));
    fake->referenceFails = true;
    // GetVersaoEvento propagates the failure, while GetValidaVersaoEvento answers false instead of
    // throwing.
    EXPECT_THROW(obj.GetVersaoEvento(), platform::Exception);
    EXPECT_FALSE(obj.GetValidaVersaoEvento(0));
}

TEST(TPCASPColumnLists, TheEntityPlanStateChoosesTheLists)
{
    TPCASP am(u"AM"_s, u"2024"_s, fakeWithStates());
    EXPECT_EQ(am.GetCampos_ContaCorrente(1, u"S"_s).text(), u" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "_s);
    // Account type 34 has no column list for this state.
    EXPECT_TRUE(am.GetCampos_ContaCorrente(34, u"S"_s).isEmpty());
    TPCASP am25(u"AM"_s, u"2025"_s, fakeWithStates());
    // From 2025, AM's list for the same account adds FONINDUSO and FONGRUPO before FONCODIGO.
    EXPECT_EQ(am25.GetCampos_ContaCorrente(1, u"G"_s).text(),
              u" CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s);
    TPCASP ce(u"CE"_s, u"2024"_s, fakeWithStates());
    EXPECT_EQ(ce.GetCampos_ContaCorrente(19, u"A"_s).names(), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));

    // RR keeps its own plan from 2014 and takes the default plan's lists before; a state
    // that follows the default plan (SP here, GO through its own code) gets the SP lists.
    TPCASP rr(u"RR"_s, u"2020"_s, fakeWithStates());
    EXPECT_EQ(rr.GetCampos_ContaCorrente(9, u"A"_s).names(),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"UO"_s, u"NDOC"_s, u"ANO_DOC"_s}));
    TPCASP rr13(u"RR"_s, u"2013"_s, fakeWithStates());
    EXPECT_EQ(rr13.GetPlanoUFPadrao(), u"SP"_s);
    EXPECT_EQ(rr13.GetCampos_ContaCorrente(4, u"S"_s).text(), u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"_s);
    TPCASP go(u"GO"_s, u"2020"_s, fakeWithStates());
    // GO in 2020 gets the same list as RR in 2013, which uses the SP plan.
    EXPECT_EQ(go.GetCampos_ContaCorrente(4, u"S"_s), rr13.GetCampos_ContaCorrente(4, u"S"_s));
}

TEST(TPCASPAssign, CopiesEveryFieldAndSharesTheDataAccess)
{
    auto fake = fakeWithStates();
    fake->cadcli = {{Value(u"1"_s), Value(u"S"_s)}};
    // PE 2013 with entity flag "S": revenue stays PE while the plan is SP, per the state rules
    // above.
    TPCASP src(u"PE"_s, u"2013"_s, fake);
    IPCASPPtr copy;
    src.Assign(copy);
    ASSERT_TRUE(copy);
    auto *t = dynamic_cast<TPCASP *>(copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Estado(), u"PE"_s);
    EXPECT_EQ(t->Exercicio(), u"2013"_s);
    // An object built without an entity number reports -1.
    EXPECT_EQ(t->DB(), -1);
    EXPECT_TRUE(t->PCASPAtivo());
    EXPECT_EQ(copy->GetReceitaUFPadrao(), u"PE"_s);
    EXPECT_EQ(copy->GetPlanoUFPadrao(), u"SP"_s);
    EXPECT_TRUE(copy->GetEstadoUtilizaPlanoPadrao());
    const auto before = fake->calls.size();
    copy->GetVersaoEvento();
    // One extra call on the same fake proves the copy shares the data access instead of opening
    // its own.
    EXPECT_EQ(fake->calls.size(), before + 1); // the same data access
    // The copy has its own cache state: still to be worked out, like the source.
    EXPECT_FALSE(copy->GetEstadoUtilizaPcasp()); // PE's exerc_inicial 2015 > 2013
    EXPECT_EQ(fake->calls.size(), before + 2);

    // Into an existing object: overwritten.
    IPCASPPtr other = std::make_shared<TPCASP>(u"AM"_s, u"2024"_s, fakeWithStates());
    // Assigning into an existing AM object replaces its state, so its plan becomes SP instead of
    // AM.
    src.Assign(other);
    EXPECT_EQ(other->GetPlanoUFPadrao(), u"SP"_s);
}
