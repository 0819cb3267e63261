// Value types of the chart-of-accounts service: state codes, expense classifications,
// revenue codes and the per-state tables behind them.
#include "pcasp/Voverer_Types.h"
#include "pcasp/uTPCASP_Valores.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace pcasp;
using namespace Qt::StringLiterals;

// StringToUF matches state codes without regard to case. Each malformed input tried gives UfNone:
// an unknown pair, an empty string, one letter, three letters and a leading blank.
TEST(StringToUF, FindsTheCodeWithoutRegardToCase)
{
    EXPECT_EQ(StringToUF(u"mt"), TPCASPUF::UfMT);
    EXPECT_EQ(StringToUF(u"AC"), TPCASPUF::UfAC);
    EXPECT_EQ(StringToUF(u"to"), TPCASPUF::UfTO);
    EXPECT_EQ(StringToUF(u"Am"), TPCASPUF::UfAM);
    for (const char16_t *bad : {u"XX", u"", u"A", u"AMX", u" AM"})
        EXPECT_EQ(StringToUF(bad), TPCASPUF::UfNone) << QString::fromUtf16(bad).toStdString();
    // The codes are in alphabetical order, one per unit.
    const auto &codes = UFCodes();
    // The loop starts at 1 so each code is compared with the one before it; strictly increasing
    // codes also show that no code appears twice.
    for (int i = 1; i < kUFCount; ++i)
        EXPECT_LT(codes[std::size_t(i - 1)], codes[std::size_t(i)]);
}

// RequireUF returns the state for a known code and throws EPCASPError otherwise. The message
// differs between a code shorter than two characters and a two-letter code that is not known.
TEST(RequireUF, ShortAndUnknownCodesRaiseTheServiceError)
{
    EXPECT_EQ(RequireUF(u"rs"), TPCASPUF::UfRS);
    for (const char16_t *bad : {u"", u"A", u" ", u"XX", u"AMA"})
        EXPECT_THROW(RequireUF(bad), EPCASPError) << QString::fromUtf16(bad).toStdString();
    try {
        RequireUF(u"A");
        // FAIL() marks the test failed when no exception is thrown, so the message check in the
        // catch block runs only for a call that raised.
        FAIL();
    } catch (const EPCASPError &e) {
        EXPECT_EQ(e.message(), u"Código de estado incompleto: “A”."_s);
    }
    try {
        RequireUF(u"ZZ");
        FAIL();
    } catch (const EPCASPError &e) {
        EXPECT_EQ(e.message(), u"Estado desconhecido no plano de contas: “ZZ”."_s);
    }
    // UFIndex rejects UfNone as well as an enumeration value built from an integer outside the
    // states.
    EXPECT_THROW(UFIndex(TPCASPUF::UfNone), EPCASPError);
    EXPECT_THROW(UFIndex(TPCASPUF(27)), EPCASPError);
}

// ToString drops the points and keeps a number of digits set by the state and the exercise year.
// For AM the code "1.1.1.2.01.00.00" gives 8 digits in 2015, 2018 and 2025. For SP it gives 8
// digits in 2018 and 10 from 2019.
TEST(TCodre, CutsTheCodeToTheStateLengthOfTheExercise)
{
    struct Case {
        const char16_t *code;
        TPCASPUF uf;
        const char16_t *year;
        const char16_t *expected;
    };
    // For the longer code, MS gives 8 digits in 2020 and 12 in 2021, MA gives 8 then 10, and BA
    // gives 8 in 2017 and 12 in 2018; TO keeps all 16 digits in 2010.
    const Case cases[] = {
        {u"1.1.1.2.01.00.00", TPCASPUF::UfAM, u"2015", u"11120100"},
        {u"1.1.1.2.01.00.00", TPCASPUF::UfAM, u"2018", u"11120100"},
        {u"1.1.1.2.01.00.00", TPCASPUF::UfAM, u"2025", u"11120100"},
        {u"1.1.1.2.01.00.00", TPCASPUF::UfSP, u"2018", u"11120100"},
        {u"1.1.1.2.01.00.00", TPCASPUF::UfSP, u"2019", u"1112010000"},
        {u"1.1.1.2.01.00.00", TPCASPUF::UfSP, u"2024", u"1112010000"},
        {u"1.1.1.2.50.0.1.00.00.00.00", TPCASPUF::UfMS, u"2020", u"11125001"},
        {u"1.1.1.2.50.0.1.00.00.00.00", TPCASPUF::UfMS, u"2021", u"111250010000"},
        {u"1.1.1.2.50.0.1.00.00.00.00", TPCASPUF::UfMA, u"2020", u"11125001"},
        {u"1.1.1.2.50.0.1.00.00.00.00", TPCASPUF::UfMA, u"2021", u"1112500100"},
        {u"1.1.1.2.50.0.1.00.00.00.00", TPCASPUF::UfBA, u"2017", u"11125001"},
        {u"1.1.1.2.50.0.1.00.00.00.00", TPCASPUF::UfBA, u"2018", u"111250010000"},
        {u"1.1.1.2.50.0.1.00.00.00.00.00.00", TPCASPUF::UfTO, u"2010", u"1112500100000000"},
        // A shorter code is returned whole, never filled up.
        {u"1.1.1", TPCASPUF::UfRO, u"2025", u"111"},
        {u"", TPCASPUF::UfAM, u"2025", u""},
    };
    // The code, the state as a number and the year are streamed so that a failing case can be told
    // apart.
    for (const auto &c : cases)
        EXPECT_EQ(TCodre(QString::fromUtf16(c.code)).ToString(c.uf, QString::fromUtf16(c.year)),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.code).toStdString() << " " << int(c.uf) << " "
            << QString::fromUtf16(c.year).toStdString();
}

// A year that is not a number raises the platform's conversion error, while UfNone raises the
// service's own error.
TEST(TCodre, BadExerciseOrStateRaises)
{
    EXPECT_THROW(TCodre(u"1.1.1"_s).ToString(TPCASPUF::UfAM, u"dois mil"_s), platform::EConvertError);
    EXPECT_THROW(TCodre(u"1.1.1"_s).ToString(TPCASPUF::UfNone, u"2025"_s), EPCASPError);
}

// The sixth field joins every part after the fifth, so "01" and "02" become Subdesdobro "0102".
// ToString with no arguments puts the points back between the six fields; with a state and a year
// it joins them with no points.
TEST(TCatec, SplitsTheClassificationAtItsPoints)
{
    TCatec c(u"3.3.90.39.00.01.02"_s);
    EXPECT_EQ(c.Categoria, u"3"_s);
    EXPECT_EQ(c.Grupo, u"3"_s);
    EXPECT_EQ(c.Modalidade, u"90"_s);
    EXPECT_EQ(c.Elemento, u"39"_s);
    EXPECT_EQ(c.Desdobro, u"00"_s);
    EXPECT_EQ(c.Subdesdobro, u"0102"_s);
    EXPECT_EQ(c.ToString(), u"3.3.90.39.00.0102"_s);
    // A full classification gives the same 12 digits for every state in 2025.
    for (int uf = 0; uf < kUFCount; ++uf)
        EXPECT_EQ(c.ToString(TPCASPUF(uf), u"2025"_s), u"339039000102"_s);

    // A five-part classification is padded with zeros to a length that depends on the state: AM
    // gives 10 digits, RO 14 and TO 16.
    TCatec five(u"3.3.90.39.00"_s);
    EXPECT_EQ(five.ToString(TPCASPUF::UfAM, u"2025"_s), u"3390390000"_s);
    EXPECT_EQ(five.ToString(TPCASPUF::UfRO, u"2025"_s), u"33903900000000"_s);
    EXPECT_EQ(five.ToString(TPCASPUF::UfTO, u"x"_s), u"3390390000000000"_s); // the year is not read

    // With four parts the last two fields stay empty, and the PA form pads "339030" with four
    // zeros to 10 digits.
    TCatec four(u"3.3.90.30"_s);
    EXPECT_TRUE(four.Desdobro.isEmpty());
    EXPECT_TRUE(four.Subdesdobro.isEmpty());
    EXPECT_EQ(four.ToString(), u"3.3.90.30"_s);
    EXPECT_EQ(four.ToString(TPCASPUF::UfPA, u"2025"_s), u"339030"_s + u"0000"_s);
}

TEST(TCatec, FollowsThePlatformDelimitedTextRule)
{
    struct Case {
        const char16_t *value;
        QStringList fields;
    };
    const Case cases[] = {
        // two points give an empty part, a trailing point an empty last part
        {u"3..90", {u"3"_s, u""_s, u"90"_s, u""_s, u""_s, u""_s}},
        {u"3.3.", {u"3"_s, u"3"_s, u""_s, u""_s, u""_s, u""_s}},
        // blanks end a part and are skipped around the points
        {u"  3 . 3 .90", {u"3"_s, u"3"_s, u"90"_s, u""_s, u""_s, u""_s}},
        {u"3 3", {u"3"_s, u"3"_s, u""_s, u""_s, u""_s, u""_s}},
        // a quoted part keeps blanks and points; "" is one quote
        {u"\"3 .1\".2.\"a\"\"b\"", {u"3 .1"_s, u"2"_s, u"a\"b"_s, u""_s, u""_s, u""_s}},
        // sixth and later parts are joined
        {u"1.2.3.4.5.6.7.8", {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"678"_s}},
    };
    for (const auto &c : cases) {
        TCatec t(QString::fromUtf16(c.value));
        // The six fields are gathered in order into one list so that each case compares all of
        // them at once.
        EXPECT_EQ((QStringList{t.Categoria, t.Grupo, t.Modalidade, t.Elemento, t.Desdobro, t.Subdesdobro}), c.fields)
            << QString::fromUtf16(c.value).toStdString();
    }
}

// An empty string passed to SetCatec leaves the fields as they were. A string of blanks only
// raises EStringListError. UfNone raises the service error even for a two-part classification.
TEST(TCatec, EmptyChangesNothingAndBlanksOnlyRaise)
{
    TCatec t(u"3.3.90.39.00.01"_s);
    t.SetCatec(QString());
    EXPECT_EQ(t.ToString(), u"3.3.90.39.00.01"_s);
    // A second split appends the new sub-item parts to the old ones.
    t.SetCatec(u"4.4.90.51.00.02"_s);
    EXPECT_EQ(t.Categoria, u"4"_s);
    // Categoria is replaced by "4", but Subdesdobro keeps "01" from the first split and adds "02"
    // from the second.
    EXPECT_EQ(t.Subdesdobro, u"0102"_s);
    EXPECT_THROW(TCatec(u"   "_s), EStringListError);
    EXPECT_THROW(TCatec(u"3.3"_s).ToString(TPCASPUF::UfNone, u"2025"_s), EPCASPError);
}

// Both holders start with all four texts empty. Each setter changes only its own text, as shown by
// setting "1" to "4" and reading them back in the same order.
TEST(ResultHolders, StartEmptyAndKeepEachTextApart)
{
    TPCASPDespesaResult d;
    EXPECT_TRUE(d.ContaDebito().isEmpty() && d.FiltroDebito().isEmpty() && d.ContaCredito().isEmpty()
                && d.FiltroCredito().isEmpty());
    d.SetContaDebito(u"1"_s);
    d.SetFiltroDebito(u"2"_s);
    d.SetContaCredito(u"3"_s);
    d.SetFiltroCredito(u"4"_s);
    EXPECT_EQ((QStringList{d.ContaDebito(), d.FiltroDebito(), d.ContaCredito(), d.FiltroCredito()}),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    TPCASPReceitaResult r;
    EXPECT_TRUE(r.CONTA_BALCO_PATRIM_V().isEmpty() && r.FILTRO_BALCO_PATRIM_C().isEmpty());
    r.SetContaBALCO_PATRIM_V(u"1"_s);
    r.SetContaBALCO_PATRIM_C(u"2"_s);
    r.SetFiltroBALCO_PATRIM_V(u"3"_s);
    r.SetFiltroBALCO_PATRIM_C(u"4"_s);
    EXPECT_EQ((QStringList{r.CONTA_BALCO_PATRIM_V(), r.CONTA_BALCO_PATRIM_C(), r.FILTRO_BALCO_PATRIM_V(),
                           r.FILTRO_BALCO_PATRIM_C()}),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

// ToString gives a caption for each filter value tried, and an empty string for the
// index-component and list entries of every filter enumeration. MesNumero gives two digits for
// January and December and an empty string for TpAbertura and Tp14.
TEST(VovererTypes, CaptionsFollowTheEnumerationOrder)
{
    EXPECT_EQ(ToString(TypeFiltrosPadrao::TpEnsino25EICreche), u"Ensino Infantil - Creche (R.Próprios-25%)"_s);
    EXPECT_EQ(ToString(TypeFiltrosPadrao::TpEmendaBancada), u"Transf.União Emenda Parlam. bancada"_s);
    EXPECT_TRUE(ToString(TypeFiltrosPadrao::TpIndiceComponente).isEmpty());
    EXPECT_TRUE(ToString(TypeFiltrosPadrao::TpLista).isEmpty());
    EXPECT_EQ(ToString(TypeFiltrosPadraoCC::TpNaoVinculadoCC), u"Recurso não Vinculado"_s);
    EXPECT_TRUE(ToString(TypeFiltrosPadraoCC::TpListaCC).isEmpty());
    EXPECT_EQ(ToString(TypeFiltrosPadraoRec::TpEmendaIndividualRec), u"Transf.União Emenda Parlam. individual"_s);
    EXPECT_TRUE(ToString(TypeFiltrosPadraoRec::TpIndiceComponenteRec).isEmpty());
    EXPECT_EQ(MesNumero(TypeMeses::TpJaneiro), u"01"_s);
    EXPECT_EQ(MesNumero(TypeMeses::TpDezembro), u"12"_s);
    EXPECT_TRUE(MesNumero(TypeMeses::TpAbertura).isEmpty());
    EXPECT_TRUE(MesNumero(TypeMeses::Tp14).isEmpty());
}
