// Default source-of-funds filters: their texts by exercise and state, the modes that fill
// and combine a check list, the alias check, and every filter run on an embedded database.
#include "pcasp/uTPCASP.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>
#include <set>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::DataPacket;
using platform::db::Params;

namespace {

// Texts of the chart-of-accounts specification, with the aliases T, T1 and T2.
namespace parte {
// Expected Ensino 25 % current-account text for 2019 and 2021; from 2022 the next text is used.
// Leading and trailing blanks are part of the value, because every comparison is exact after
// entre() adds the outer parentheses.
const QString kEnsino25CC = u" ((T.FONTE_STN LIKE '_.111%') OR (T.FONTE_STN LIKE '_.001%' AND T.TIPO_MSC = 'ED'))"_s;
// The 2022 form groups three source patterns and also requires COMPFR_STN = '1001'. Without that
// second test, rows with those sources and any other complement would match.
const QString kEnsino25CC2022 =
    u" (((T.FONTE_STN LIKE '_.500%') OR (T.FONTE_STN LIKE '_.502%') OR (T.FONTE_STN LIKE '_.503%')) AND T.COMPFR_STN = '1001') "_s;
// Expected for 2021 only. The case for 2025 gets the 2022 text, so that text must hold for every
// year from 2022 on.
const QString kEnsino100CC =
    u"(T.FONTE_STN LIKE '_.120%' OR T.FONTE_STN LIKE '_.121%' OR T.FONTE_STN LIKE '_.122%' OR T.FONTE_STN LIKE '_.123%' OR T.FONTE_STN LIKE '_.124%' OR T.FONTE_STN LIKE '_.125%' OR T.FONTE_STN LIKE '_.130%' OR T.FONTE_STN LIKE '_.140%' OR T.FONTE_STN LIKE '_.150%' OR T.FONTE_STN LIKE '_.190%') "_s;
const QString kEnsino100CC2022 =
    u"(T.FONTE_STN LIKE '_.550%' OR T.FONTE_STN LIKE '_.551%' OR T.FONTE_STN LIKE '_.552%' OR T.FONTE_STN LIKE '_.553%' OR T.FONTE_STN LIKE '_.569%' OR T.FONTE_STN LIKE '_.570%' OR T.FONTE_STN LIKE '_.571%' OR T.FONTE_STN LIKE '_.572%' OR T.FONTE_STN LIKE '_.574%' OR T.FONTE_STN LIKE '_.573%' OR T.FONTE_STN LIKE '_.599%') "_s;
// Fundeb 60 % text shared by 2019 and 2020. The 2021 text below repeats its four patterns and adds
// two more.
const QString kFundeb60CC =
    u"((T.FONTE_STN LIKE '_.112%') OR (T.FONTE_STN LIKE '_.114%') OR (T.FONTE_STN LIKE '_.116.0060%') OR (T.FONTE_STN LIKE '_.117.0060%')) "_s;
// Also the second term when the combine test ticks index 2 at 2021, since the year decides which
// Fundeb text a ticked position yields.
const QString kFundeb60CC2021 =
    u"((T.FONTE_STN LIKE '_.112%') OR (T.FONTE_STN LIKE '_.114%') OR (T.FONTE_STN LIKE '_.116.0060%') OR (T.FONTE_STN LIKE '_.117.0060%') OR (T.FONTE_STN LIKE '_.118%') OR (T.FONTE_STN LIKE '_.129.0060%') ) "_s;
// The two trailing blanks matter. With a blank alias the expected result is "((.FONTE_STN LIKE
// '_.54%' AND .COMPFR_STN = '1070')  )", which is this text with "T" removed and wrapped once.
const QString kFundeb60CC2022 = u"(T.FONTE_STN LIKE '_.54%' AND T.COMPFR_STN = '1070')  "_s;
// Fundeb 40 % text for up to 2020. 2021 adds two patterns, and the seeded rows 1 to 6 are those
// six 2021 patterns.
const QString kFundeb40CC =
    u" ((T.FONTE_STN LIKE '_.113%') OR (T.FONTE_STN LIKE '_.115%') OR (T.FONTE_STN LIKE '_.116.0040%') OR (T.FONTE_STN LIKE '_.117.0040%')) "_s;
const QString kFundeb40CC2021 =
    u" ((T.FONTE_STN LIKE '_.113%') OR (T.FONTE_STN LIKE '_.115%') OR (T.FONTE_STN LIKE '_.116.0040%') OR (T.FONTE_STN LIKE '_.117.0040%') OR (T.FONTE_STN LIKE '_.119%') OR (T.FONTE_STN LIKE '_.129.0040%') ) "_s;
// Used for 2022 and later (the case is 2023). It compares COMPFR_STN as a number after COALESCE to
// 0, while the 60 % text compares the string '1070'.
const QString kFundeb40CC2022 = u"(T.FONTE_STN LIKE '_.54%' AND COALESCE(T.COMPFR_STN,0) <> 1070) "_s;
// COVID-19 current-account texts as returned up to 2021. MT and RS list FONRO values, SP and RN
// add one column test to the shared subquery, and any other state gets kCovidCCOutros.
const QString kCovidCCMT = u"(T.FONRO in (72000,73000,74000,75000,76000,77000,80000))"_s;
const QString kCovidCCRS = u"(T.FONRO in (3140,3150,3160))"_s;
// filtropadrao is left unqualified. When the alias is replaced it stays as it is; only
// placeholders written as "T." change.
const QString kCovidCCSP =
    u"((exists (select z.vingrupo from vincodigo z where z.vingrupo = T.vingrupo and z.vincodigo = T.vincodigo and upper(filtropadrao) = 'COVID19')) OR (T.VINGRUPO = '312'))"_s;
const QString kCovidCCRN =
    u"((exists (select z.vingrupo from vincodigo z where z.vingrupo = T.vingrupo and z.vincodigo = T.vincodigo and upper(filtropadrao) = 'COVID19')) OR (T.FONCODIGO = '919'))"_s;
const QString kCovidCCOutros =
    u"(exists (select z.vingrupo from vincodigo z where z.vingrupo = T.vingrupo and z.vincodigo = T.vincodigo and upper(filtropadrao) = 'COVID19'))"_s;
// Health 15 % for 2019 takes any first digit through '_'. The 2020 text, also expected for 2021,
// pins the first digit to '1'.
const QString kSaude15CC = u" ((T.fonte_stn like '_.211%') or (T.fonte_stn like '_.001%' and T.tipo_msc = 'SD')) "_s;
const QString kSaude15CC2020 = u" ((T.fonte_stn like '1.211%') or (T.fonte_stn like '1.001%' and T.tipo_msc = 'SD')) "_s;
// The runs of blanks inside are part of the expected value; they must be kept for the exact
// comparison and for the chopped(2) joint built in the first test.
const QString kSaude100CC =
    u" ((T.fonte_stn like '_.212%') or (T.fonte_stn like '_.213%') or (T.fonte_stn like '_.214%') or      (T.fonte_stn like '_.215%') or (T.fonte_stn like '_.220%') or (T.fonte_stn like '_.230%') or      (T.fonte_stn like '_.240%') or (T.fonte_stn like '_.250%') or (T.fonte_stn like '_.290%') ) "_s;
// Not a filter on its own. It is the tail appended to kSaude100CC after its last ") " is cut off;
// its own closing ") ) " closes the outer group again.
const QString kSaude100CC2020Final =
    u" OR      (T.fonte_stn like '2.211%') or      (T.fonte_stn like '_.560%') or      (T.fonte_stn like '2.001%' and coalesce(T.tipo_msc, 'N') = 'SD') ) "_s;
// Health 100 % from 2022. Its last group accepts the '2.500', '2.502' and '2.503' sources only
// when COMPFR_STN, defaulted to '0', equals '1002'.
const QString kSaude100CC2022 =
    u" ((T.fonte_stn like '_.622%') or   (T.fonte_stn like '_.621%') or   (T.fonte_stn like '_.600%') or   (T.fonte_stn like '_.601%') or   (T.fonte_stn like '_.631%') or   (T.fonte_stn like '_.632%') or   (T.fonte_stn like '_.633%') or   (T.fonte_stn like '_.634%') or   (T.fonte_stn like '_.635%') or   (T.fonte_stn like '_.659%') or   (T.fonte_stn like '_.707%') or   (((T.fonte_stn like '2.500%') OR (T.fonte_stn like '2.502%')  OR (T.fonte_stn like '2.503%')) and coalesce(T.COMPFR_STN, '0') = '1002') ) "_s;
const QString kNaoVinculadoCC =
    u" (T.CONTA IS NOT NULL and (T.fonte_stn like '_.001%' OR T.fonte_stn like '_.090%' OR T.fonte_stn like '_.910%') and coalesce(T.tipo_msc, 'N') = 'N') "_s;
// '_.50_%' matches any single character after "50", so one pattern covers every source starting
// with that prefix. It replaces the three '_.0xx' / '_.9xx' patterns of earlier years.
const QString kNaoVinculadoCC2022 =
    u" (T.CONTA IS NOT NULL and (T.fonte_stn like '_.50_%' OR T.fonte_stn like '_.880%')  and coalesce(T.compfr_stn, '0') = '0') "_s;
// Generic COVID-19 revenue text. It is expected for AM, and with "T." stripped it is also expected
// whenever the alias is empty, even for MT and RS.
const QString kCovidRec =
    u" (exists (select z.vingrupo from vincodigo z where z.vingrupo = T.vingrupo and z.vincodigo = T.vincodigo and upper(filtropadrao) = 'COVID19')) "_s;
const QString kCovidRecMT = u"(T.FONRO IN (72000,73000,74000,75000,76000,77000,80000) )"_s;
const QString kCovidRecRS = u"(T.FONRO IN (3140,3150,3160) )"_s;
const QString kCovidRecSP =
    u" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = T.vingrupo and z.vincodigo = T.vincodigo and upper(filtropadrao) = 'COVID19')) OR (T.vingrupo = '312')) "_s;
const QString kCovidRecRN =
    u" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = T.vingrupo and z.vincodigo = T.vincodigo and upper(filtropadrao) = 'COVID19')) OR (T.FONCODIGO = '919')) "_s;
// The amendment revenue texts depend on nothing else. The test expects the same text for every
// year in kAnos and for both states it tries.
const QString kEmendaIndividualRec = u" (T.compfr_stn = '3110') "_s;
const QString kEmendaBancadaRec = u" (T.compfr_stn = '3120') "_s;
// Budget part of the 2019 crèche filter: every column on T1.
const QString kCrecheOrcamento2019 =
    u" ((T1.CFPRO LIKE '12.365%' OR T1.CFPRO LIKE '12.367%' or T1.CFPRO LIKE '12.368%' or T1.CFPRO LIKE '12.122%' or T1.CFPRO LIKE '12.272%') AND (T1.TIPO_VOVERER IN ('CR')) AND ((T1.FONTE_STN LIKE '_.111%') OR (T1.FONTE_STN LIKE '_.001%' AND T1.TIPO_MSC = 'ED')))"_s;
// Commitment part: only BALCO is on T1, everything else on T2. With no budget alias, T1.BALCO is
// expected as a bare BALCO.
const QString kCrecheEmpenho2019 =
    u" ((T1.BALCO LIKE '3211%') AND (T2.CFPRO_ANT LIKE '12.365%' OR T2.CFPRO_ANT LIKE '12.367%' or T2.CFPRO_ANT LIKE '12.368%' or T2.CFPRO_ANT LIKE '12.122%' or T2.CFPRO_ANT LIKE '12.272%') AND (T2.TIPO_VOVERER IN ('CR')) AND ((T2.FONTE_STN LIKE '_.111%') OR (T2.FONTE_STN LIKE '_.001%' AND T2.TIPO_MSC = 'ED')))"_s;
// Base for three expectations. It is the 2022 budget part, the source of the commitment part
// through empenho(), and, after its source block is swapped, the 2021 budget part.
const QString kEnsino100Orcamento2022 =
    u" (T1.FUNCAO = '12' AND T1.SUBFUNCAO IN ('365','367','368','122','272','306') AND T1.TIPO_VOVERER IN ('CR', 'PE', 'EF') AND (T1.FONTE_STN LIKE '_.550%' OR T1.FONTE_STN LIKE '_.551%' OR T1.FONTE_STN LIKE '_.552%' OR T1.FONTE_STN LIKE '_.553%' OR T1.FONTE_STN LIKE '_.569%' OR T1.FONTE_STN LIKE '_.570%' OR T1.FONTE_STN LIKE '_.571%' OR T1.FONTE_STN LIKE '_.572%' OR T1.FONTE_STN LIKE '_.573%' OR T1.FONTE_STN LIKE '_.574%' OR T1.FONTE_STN LIKE '_.575%' OR T1.FONTE_STN LIKE '_.576%' OR T1.FONTE_STN LIKE '_.599%' OR (((T1.FONTE_STN LIKE '_.500%') OR (T1.FONTE_STN LIKE '_.502%') OR (T1.FONTE_STN LIKE '_.503%')) AND COALESCE(T1.COMPFR_STN,0) = 0)) OR (T1.FUNCAO = '12' AND T1.SUBFUNCAO IN ('362','363','364')) OR (T1.FUNCAO = '12' AND T1.SUBFUNCAO IN ('122','272','306') AND T1.TIPO_VOVERER IN ('EM', 'ES', 'EP'))) "_s;
// Never expected as it is. The run "... " is a marker that the 2020 case replaces with the eleven
// patterns of onze before comparing.
const QString kEnsino100Orcamento2020 =
    u" (T1.FUNCAO = '12' AND (T1.FONTE_STN LIKE '_.120%' OR ... OR T1.FONTE_STN LIKE '_.190%') OR (T1.FUNCAO = '12' AND T1.SUBFUNCAO NOT IN ('361','365','366','367','368','122','272') AND (T1.FONTE_STN LIKE '1.111%') OR (T1.FONTE_STN LIKE '1.001%' AND T1.TIPO_MSC = 'ED')) ) "_s;
// MT with both aliases. coalesce(T2.FONRO, T1.FONRO) prefers the commitment's FONRO and falls back
// to the budget's. For 77000 and 80000 it also needs a fonro row marked 'COVID19'.
const QString kCovidMTAmbos =
    u"((coalesce(T2.FONRO,T1.FONRO) IN (72000,73000,74000,75000,76000)) or (coalesce(T2.FONRO,T1.FONRO) IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = coalesce(T2.FONRO,T1.FONRO) and xf.filtropadrao = 'COVID19')))"_s;
// MT with only the commitment alias. It adds a third alternative on the evcodigo table that the
// budget-only text below does not have.
const QString kCovidMTEmpenho =
    u"((T2.FONRO IN (72000,73000,74000,75000,76000))  or (T2.FONRO IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = T2.FONRO and xf.filtropadrao = 'COVID19')) OR (exists(select zX.evgrupo from evcodigo zX where zX.evgrupo = T2.evgrupo and zX.evcodigo = T2.evcodigo and upper(zX.filtropadrao) = 'COVID19'))) "_s;
const QString kCovidMTOrcamento =
    u"((T1.FONRO IN (72000,73000,74000,75000,76000)) OR (T1.FONRO IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf where xf.fonro = T1.FONRO and xf.filtropadrao = 'COVID19')) )"_s;
// RS with both aliases. It uses the coalesced FONRO like MT, but its evcodigo subquery reads only
// T2.
const QString kCovidRSAmbos =
    u"((coalesce(T2.FONRO,T1.FONRO) IN (3140,3150,3160)) or (exists(select z.evgrupo from evcodigo z where z.evgrupo = T2.evgrupo and z.evcodigo = T2.evcodigo and upper(z.filtropadrao) = 'COVID19' and upper(z.filtropadrao) = 'COVID19')) )"_s;
const QString kCovidRSEmpenho = u"(T2.FONRO IN (3140,3150,3160) )"_s;
const QString kCovidRSOrcamento = u"(T1.FONRO IN (3140,3150,3160) )"_s;
// SP expense text. It is expected whether or not a budget alias is also given, and the RN case is
// derived from it by swapping one alternative.
const QString kCovidSPEmpenho =
    u" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = T2.vingrupo and z.vincodigo = T2.vincodigo and upper(filtropadrao) = 'COVID19')) OR (T2.vingrupo = '312') OR (exists (select z.evgrupo from evcodigo z where z.evgrupo = T2.evgrupo and z.evcodigo = T2.evcodigo and upper(z.filtropadrao) = 'COVID19'))) "_s;
const QString kCovidOutrosEmpenho =
    u" ((exists (select z.vingrupo from vincodigo z where z.vingrupo = T2.vingrupo and z.vincodigo = T2.vincodigo and upper(filtropadrao) = 'COVID19')) or (exists (select z.evgrupo from evcodigo z where z.evgrupo = T2.evgrupo and z.evcodigo = T2.evcodigo and upper(z.filtropadrao) = 'COVID19'))) "_s;
} // namespace parte

// Answers every data request with an empty packet, so a TPCASP can be built without a database for
// the tests that only compare texts.
class SemDados : public IPCASPDataAccess {
public:
    DataPacket getData(const QString &, const Params &) override { return {}; }
    DataPacket getDataVoverer(const QString &, const Params &) override { return {}; }
};

// The year is handed over as its decimal text, e.g. 2022 becomes "2022". The list-mode test builds
// one directly with "x" instead.
TPCASP pcaspDe(const QString &uf, int ano) { return TPCASP(uf, QString::number(ano), std::make_shared<SemDados>()); }

// Each single filter comes back as its text wrapped in exactly one pair of parentheses, e.g. "
// (T.compfr_stn = '3120') " becomes "( (T.compfr_stn = '3120') )".
QString entre(const QString &filtro) { return u'(' + filtro + u')'; }

// A check list held in memory.
struct CheckList : IPCASPCheckListBox {
    // Captions written by the list modes, in order.
    QStringList itens;
    // Ticked positions. They may name indices past the end of itens; Checked still reports them,
    // which lets the combine test try out-of-range positions.
    std::set<int> marcados;
    // Empties only the captions and keeps the ticks, so a list can be refilled without losing what
    // is ticked.
    void Clear() override { itens.clear(); }
    void Add(const QString &item) override { itens << item; }
    int Count() const override { return int(itens.size()); }
    bool Checked(int i) const override { return marcados.count(i) > 0; }
};

// A component that is neither a check list nor a list of whole numbers. It shows that the list and
// combine modes leave such a component unused.
struct Outro : IPCASPComponente {};

// Years and states swept on the database. AM stands for a state without texts of its own.
const int kAnos[] = {2019, 2020, 2021, 2022};
const char16_t *const kEstados[] = {u"MT", u"RS", u"SP", u"RN", u"AM"};

// The eight current-account filters in caption order. Their enum values are used directly as tick
// positions, so index 0 is Ensino 25 % and index 7 is non-linked.
const TypeFiltrosPadraoCC kFiltrosCC[] = {TypeFiltrosPadraoCC::TpEnsino25CC, TypeFiltrosPadraoCC::TpEnsino100CC,
                                          TypeFiltrosPadraoCC::TpFundeb60CC, TypeFiltrosPadraoCC::TpFundeb40CC,
                                          TypeFiltrosPadraoCC::TpCovid19CC,  TypeFiltrosPadraoCC::TpSaude15CC,
                                          TypeFiltrosPadraoCC::TpSaude100CC, TypeFiltrosPadraoCC::TpNaoVinculadoCC};
const TypeFiltrosPadraoRec kFiltrosRec[] = {TypeFiltrosPadraoRec::TpCovid19Rec, TypeFiltrosPadraoRec::TpEmendaIndividualRec,
                                            TypeFiltrosPadraoRec::TpEmendaBancadaRec};

} // namespace

TEST(FiltrosPadraoCC, EachFilterIsTheTextOfItsExercise)
{
    using V = TypeFiltrosPadraoCC;
    // The health filter of 2022 groups its three sources before the complement test.
    const QString saude15De2022 = u"(((T.FONTE_STN LIKE '1.500%') OR (T.FONTE_STN LIKE '1.502%') OR (T.FONTE_STN LIKE "
                                  u"'1.503%')) AND COALESCE(T.COMPFR_STN,0) = 1002)"_s;
    // Traced: kSaude100CC ends "'_.290%') ) ". chopped(2) leaves "'_.290%') ", and the tail starts
    // " OR", giving the two blanks checked below.
    const QString saude100De2020 = parte::kSaude100CC.chopped(2) + parte::kSaude100CC2020Final;
    struct Caso {
        V valor;
        int ano;
        QString esperado;
    };
    // Each case gives a filter, a year and the text expected for state AM. Years not listed for a
    // filter are only covered by the database sweep.
    const Caso casos[] = {
        {V::TpEnsino25CC, 2019, parte::kEnsino25CC},
        {V::TpEnsino25CC, 2021, parte::kEnsino25CC},
        {V::TpEnsino25CC, 2022, parte::kEnsino25CC2022},
        {V::TpEnsino100CC, 2021, parte::kEnsino100CC},
        {V::TpEnsino100CC, 2025, parte::kEnsino100CC2022},
        {V::TpFundeb60CC, 2019, parte::kFundeb60CC},
        {V::TpFundeb60CC, 2020, parte::kFundeb60CC},
        {V::TpFundeb60CC, 2021, parte::kFundeb60CC2021},
        {V::TpFundeb60CC, 2022, parte::kFundeb60CC2022},
        {V::TpFundeb40CC, 2020, parte::kFundeb40CC},
        {V::TpFundeb40CC, 2021, parte::kFundeb40CC2021},
        {V::TpFundeb40CC, 2023, parte::kFundeb40CC2022},
        {V::TpSaude15CC, 2019, parte::kSaude15CC},
        {V::TpSaude15CC, 2020, parte::kSaude15CC2020},
        {V::TpSaude15CC, 2021, parte::kSaude15CC2020},
        {V::TpSaude15CC, 2022, saude15De2022},
        {V::TpSaude100CC, 2019, parte::kSaude100CC},
        {V::TpSaude100CC, 2020, saude100De2020},
        {V::TpSaude100CC, 2021, saude100De2020},
        {V::TpSaude100CC, 2022, parte::kSaude100CC2022},
        {V::TpNaoVinculadoCC, 2021, parte::kNaoVinculadoCC},
        {V::TpNaoVinculadoCC, 2022, parte::kNaoVinculadoCC2022},
    };
    for (const Caso &c : casos) {
        // The enum is printed as its number, since it has no stream operator here.
        SCOPED_TRACE(testing::Message() << int(c.valor) << ' ' << c.ano);
        // A null component is enough, because these are single filters and not the list or combine
        // modes.
        EXPECT_EQ(pcaspDe(u"AM"_s, c.ano).GetFiltrosPadraoCC(u"T"_s, c.valor, nullptr), entre(c.esperado));
    }
    // Checks the joint between the two pieces, which an exact comparison of two values built the
    // same way would not pin down.
    EXPECT_TRUE(saude100De2020.contains(u"(T.fonte_stn like '_.290%')  OR      (T.fonte_stn like '2.211%')"_s));

    // COVID-19 by state; from 2022 wrapped with the national sources 602 and 603.
    const std::pair<const char16_t *, QString> covid[] = {{u"MT", parte::kCovidCCMT},     {u"RS", parte::kCovidCCRS},
                                                          {u"SP", parte::kCovidCCSP},     {u"RN", parte::kCovidCCRN},
                                                          {u"AM", parte::kCovidCCOutros}, {u"PA", parte::kCovidCCOutros}};
    // PA has no entry of its own, so it must give the same text as AM.
    for (const auto &[uf, w] : covid) {
        SCOPED_TRACE(QString::fromUtf16(uf).toStdString());
        EXPECT_EQ(pcaspDe(QString::fromUtf16(uf), 2021).GetFiltrosPadraoCC(u"T"_s, V::TpCovid19CC, nullptr), entre(w));
        // From 2022 the state text is wrapped in another group and two source patterns are added,
        // which also take the alias.
        EXPECT_EQ(pcaspDe(QString::fromUtf16(uf), 2022).GetFiltrosPadraoCC(u"T"_s, V::TpCovid19CC, nullptr),
                  entre(u"(("_s + w + u") OR T.FONTE_STN LIKE '_.602%' OR T.FONTE_STN LIKE '_.603%' )"_s));
    }
}

TEST(FiltrosPadraoCC, TheAliasTakesThePlaceOfEveryPlaceholderAndNothingElse)
{
    // Every "T." placeholder becomes "DET.", while words such as FONTE_STN and unqualified names
    // such as filtropadrao are untouched.
    const QString f = pcaspDe(u"SP"_s, 2022).GetFiltrosPadraoCC(u"DET"_s, TypeFiltrosPadraoCC::TpCovid19CC, nullptr);
    EXPECT_EQ(f, entre(u"((((exists (select z.vingrupo from vincodigo z where z.vingrupo = DET.vingrupo and z.vincodigo = "
                       u"DET.vincodigo and upper(filtropadrao) = 'COVID19')) OR (DET.VINGRUPO = '312'))) OR "
                       u"DET.FONTE_STN LIKE '_.602%' OR DET.FONTE_STN LIKE '_.603%' )"_s));
    // A blank alias leaves the point alone.
    EXPECT_EQ(pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoCC(u"  "_s, TypeFiltrosPadraoCC::TpFundeb60CC, nullptr),
              u"((.FONTE_STN LIKE '_.54%' AND .COMPFR_STN = '1070')  )"_s);
}

TEST(FiltrosPadraoReceita, CovidFollowsStateAliasAndExercise)
{
    using V = TypeFiltrosPadraoRec;
    // Builds the 2022 form for a given alias. With an empty alias t, it yields ".FONTE_STN",
    // matching the bare point left by a blank alias.
    const auto de2022 = [](const QString &w, const QString &t) {
        return u"(("_s + w + u") OR "_s + t + u".FONTE_STN LIKE '_.602%' OR "_s + t + u".FONTE_STN LIKE '_.603%' )"_s;
    };
    // Copies the constant before replace(), which changes the QString it is called on.
    const QString semAlias = QString(parte::kCovidRec).replace(u"T."_s, u"."_s);
    struct Caso {
        const char16_t *uf;
        QString alias;
        QString ate2021;
    };
    // MT and RS get their FONRO lists only with an alias. With an empty alias they fall back to
    // the generic subquery text, like AM.
    const Caso casos[] = {
        {u"MT", u"T"_s, parte::kCovidRecMT}, {u"MT", QString(), semAlias},        {u"RS", u"T"_s, parte::kCovidRecRS},
        {u"RS", QString(), semAlias},        {u"SP", u"T"_s, parte::kCovidRecSP}, {u"RN", u"T"_s, parte::kCovidRecRN},
        {u"AM", u"T"_s, parte::kCovidRec},   {u"AM", QString(), semAlias},
    };
    for (const Caso &c : casos) {
        const QString uf = QString::fromUtf16(c.uf);
        SCOPED_TRACE((uf + u' ' + c.alias).toStdString());
        // Up to 2021 the result is the state text, wrapped once.
        EXPECT_EQ(pcaspDe(uf, 2021).GetFiltrosPadraoReceita(c.alias, V::TpCovid19Rec, nullptr), entre(c.ate2021));
        // The same cases for 2022, built through de2022 with the case's own alias.
        EXPECT_EQ(pcaspDe(uf, 2022).GetFiltrosPadraoReceita(c.alias, V::TpCovid19Rec, nullptr),
                  entre(de2022(c.ate2021, c.alias)));
    }
    // Each year of kAnos must give the same amendment texts.
    for (int ano : kAnos) {
        EXPECT_EQ(pcaspDe(u"AM"_s, ano).GetFiltrosPadraoReceita(u"T"_s, V::TpEmendaIndividualRec, nullptr),
                  entre(parte::kEmendaIndividualRec));
        EXPECT_EQ(pcaspDe(u"MT"_s, ano).GetFiltrosPadraoReceita(u"T"_s, V::TpEmendaBancadaRec, nullptr),
                  entre(parte::kEmendaBancadaRec));
    }
}

TEST(FiltrosPadraoDespesa, BudgetAndCommitmentParts)
{
    using V = TypeFiltrosPadrao;
    const TPCASP p2019 = pcaspDe(u"AM"_s, 2019);
    // With both aliases, the budget part and the commitment part are joined by " OR " inside one
    // pair of parentheses.
    EXPECT_EQ(p2019.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpEnsino25EICreche, nullptr),
              entre(parte::kCrecheOrcamento2019 + u" OR "_s + parte::kCrecheEmpenho2019));
    // Without the commitment alias, only the budget part is returned, still wrapped.
    EXPECT_EQ(p2019.GetFiltrosPadraoDespesa(u"T1"_s, QString(), V::TpEnsino25EICreche, nullptr),
              entre(parte::kCrecheOrcamento2019));
    // With only the commitment alias: no leading OR, and the account column unqualified.
    EXPECT_EQ(p2019.GetFiltrosPadraoDespesa(QString(), u"T2"_s, V::TpEnsino25EICreche, nullptr),
              entre(QString(parte::kCrecheEmpenho2019).replace(u"T1.BALCO"_s, u"BALCO"_s)));
    // A budget alias of one blank counts as no alias. With neither alias present the result is an
    // empty string, not "()".
    EXPECT_EQ(p2019.GetFiltrosPadraoDespesa(u" "_s, QString(), V::TpEnsino25EICreche, nullptr), QString());

    // Pre-school in 2021 without the budget alias is its commitment part alone.
    EXPECT_EQ(pcaspDe(u"AM"_s, 2021).GetFiltrosPadraoDespesa(QString(), u"T2"_s, V::TpEnsino25EIPreEscola, nullptr),
              u"( ((BALCO LIKE '3211%') AND (T2.CFPRO_ANT LIKE '12.365%' OR T2.CFPRO_ANT LIKE '12.367%' or "
              u"T2.CFPRO_ANT LIKE '12.368%' or T2.CFPRO_ANT LIKE '12.122%' or T2.CFPRO_ANT LIKE '12.272%') AND "
              u"(T2.TIPO_VOVERER IN ('PE')) AND ((T2.FONTE_STN LIKE '1.111%') OR (T2.FONTE_STN LIKE '_.001%' AND "
              u"T2.TIPO_MSC = 'ED'))))"_s);

    // Health from 2022: the function test becomes the former classification, and the
    // account test leads the commitment part.
    EXPECT_EQ(pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpSaude15, nullptr),
              u"( ((T1.funcao = '10') AND (((T1.FONTE_STN LIKE '1.500%') OR (T1.FONTE_STN LIKE '1.502%') OR "
              u"(T1.FONTE_STN LIKE '1.503%')) AND COALESCE(T1.COMPFR_STN,0) = 1002)) OR  ((T1.BALCO LIKE '3211%') AND "
              u"(T2.CFPRO_ANT LIKE '10%') AND (((T2.FONTE_STN LIKE '1.500%') OR (T2.FONTE_STN LIKE '1.502%') OR "
              u"(T2.FONTE_STN LIKE '1.503%')) AND COALESCE(T2.COMPFR_STN,0) = 1002)))"_s);
    // FUNCAO IS NOT NULL gives way to the account test.
    EXPECT_EQ(pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpEmendaIndividual, nullptr),
              u"( ((T1.FUNCAO IS NOT NULL) AND (T1.compfr_stn = '3110')) OR  ((T1.BALCO LIKE '3211%') AND "
              u"(T2.compfr_stn = '3110')))"_s);
    // Budget-only non-linked text for 2021. It starts with the FUNCAO IS NOT NULL guard and
    // defaults tipo_msc to 'N'.
    EXPECT_EQ(pcaspDe(u"AM"_s, 2021).GetFiltrosPadraoDespesa(u"T1"_s, QString(), V::TpNaoVinculado, nullptr),
              u"( ((T1.FUNCAO IS NOT NULL) AND ((T1.FONTE_STN LIKE '_.001%' OR T1.FONTE_STN LIKE '_.090%' OR "
              u"T1.FONTE_STN LIKE '_.910%') AND COALESCE(T1.tipo_msc,'N') = 'N')))"_s);
    // Fundeb 40 % from 2022: no complement, but "not 1070" for the fundamental level.
    const QString f40 = pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoDespesa(u"T1"_s, QString(), V::TpFundeb40EICreche, nullptr);
    const QString f40EF = pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoDespesa(u"T1"_s, QString(), V::TpFundeb40EF, nullptr);
    // Crèche and pre-school require COMPFR_STN = 0, while the fundamental level (next check) only
    // excludes 1070.
    EXPECT_TRUE(f40.endsWith(u"AND (T1.FONTE_STN LIKE '_.54%' AND COALESCE(T1.COMPFR_STN,0) = 0)))"_s)) << f40.toStdString();
    EXPECT_TRUE(f40EF.endsWith(u"AND (T1.FONTE_STN LIKE '_.54%' AND COALESCE(T1.COMPFR_STN,0) <> 1070)))"_s))
        << f40EF.toStdString();
    // For the fundamental level, 12.361 and 12.366 count on their own, and the other four codes
    // only when TIPO_VOVERER is 'EF'.
    EXPECT_TRUE(f40EF.startsWith(u"( ((T1.CFPRO LIKE '12.361%' OR T1.CFPRO LIKE '12.366%' OR ((T1.CFPRO LIKE '12.367%' "
                                 u"OR T1.CFPRO LIKE '12.368%' OR T1.CFPRO LIKE '12.122%' OR T1.CFPRO LIKE '12.272%') AND "
                                 u"T1.TIPO_VOVERER = 'EF')) AND"_s))
        << f40EF.toStdString();
}

TEST(FiltrosPadraoDespesa, LinkedEducationIsWrittenWhole)
{
    using V = TypeFiltrosPadrao;
    // The commitment part reads the former classification and, from 2021, has no account test.
    const auto empenho = [](QString orcamento) {
        // The order of the replacements matters. FUNCAO and SUBFUNCAO are rewritten before the
        // general T1-to-T2 step; otherwise they would already read "T2.FUNCAO" and not match.
        // SUBSTRING of "12.365" from position 4 for 3 is "365".
        return orcamento.replace(u"T1.FUNCAO = '12'"_s, u"T2.CFPRO_ANT LIKE '12%'"_s)
            .replace(u"T1.SUBFUNCAO"_s, u"SUBSTRING(T2.CFPRO_ANT FROM 4 FOR 3)"_s)
            .replace(u"T1."_s, u"T2."_s);
    };
    // The 2022 text is also the commitment part after translation, with no account test.
    const TPCASP p2022 = pcaspDe(u"AM"_s, 2022);
    EXPECT_EQ(p2022.GetFiltrosPadraoDespesa(u"T1"_s, QString(), V::TpEnsino100, nullptr),
              entre(parte::kEnsino100Orcamento2022));
    EXPECT_EQ(p2022.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpEnsino100, nullptr),
              entre(parte::kEnsino100Orcamento2022 + u" OR "_s + empenho(parte::kEnsino100Orcamento2022)));

    // The eleven source patterns used by the 2019 to 2021 budget parts, in this exact order.
    const QString onze = u"T1.FONTE_STN LIKE '_.120%' OR T1.FONTE_STN LIKE '_.121%' OR T1.FONTE_STN LIKE '_.122%' OR "
                         u"T1.FONTE_STN LIKE '_.272%' OR T1.FONTE_STN LIKE '_.123%' OR T1.FONTE_STN LIKE '_.124%' OR "
                         u"T1.FONTE_STN LIKE '_.125%' OR T1.FONTE_STN LIKE '_.130%' OR T1.FONTE_STN LIKE '_.140%' OR "
                         u"T1.FONTE_STN LIKE '_.150%' OR T1.FONTE_STN LIKE '_.190%'"_s;
    // The 2021 budget part is the 2022 one with its source block swapped for onze plus an '_.001%'
    // test where TIPO_MSC defaults to 'N'.
    const QString orcamento2021 =
        QString(parte::kEnsino100Orcamento2022)
            .replace(u"T1.FONTE_STN LIKE '_.550%' OR T1.FONTE_STN LIKE '_.551%' OR T1.FONTE_STN LIKE '_.552%' OR "
                     u"T1.FONTE_STN LIKE '_.553%' OR T1.FONTE_STN LIKE '_.569%' OR T1.FONTE_STN LIKE '_.570%' OR "
                     u"T1.FONTE_STN LIKE '_.571%' OR T1.FONTE_STN LIKE '_.572%' OR T1.FONTE_STN LIKE '_.573%' OR "
                     u"T1.FONTE_STN LIKE '_.574%' OR T1.FONTE_STN LIKE '_.575%' OR T1.FONTE_STN LIKE '_.576%' OR "
                     u"T1.FONTE_STN LIKE '_.599%' OR (((T1.FONTE_STN LIKE '_.500%') OR (T1.FONTE_STN LIKE '_.502%') OR "
                     u"(T1.FONTE_STN LIKE '_.503%')) AND COALESCE(T1.COMPFR_STN,0) = 0)"_s,
                     onze + u" OR (T1.FONTE_STN LIKE '_.001%' AND COALESCE(T1.TIPO_MSC,'N') = 'N')"_s);
    // replace() leaves the text unchanged when the search text is absent, so this check makes sure
    // the swap really happened before comparing.
    ASSERT_NE(orcamento2021, parte::kEnsino100Orcamento2022);
    EXPECT_EQ(pcaspDe(u"AM"_s, 2021).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpEnsino100, nullptr),
              entre(orcamento2021 + u" OR "_s + empenho(orcamento2021)));

    // Up to 2020 the commitment part opens with the account test.
    const QString orcamento2020 = QString(parte::kEnsino100Orcamento2020)
                                      .replace(u"T1.FONTE_STN LIKE '_.120%' OR ... OR T1.FONTE_STN LIKE '_.190%'"_s, onze);
    // Traced: empenho() turns " (T1.FUNCAO = '12' AND (" into " (T2.CFPRO_ANT LIKE '12%' AND (".
    // mid(2) drops " (" and the prefix reopens it with the account test, which stays on T1.
    const QString empenho2020 = u" (T1.BALCO LIKE '3211%' AND "_s + empenho(orcamento2020).mid(2);
    EXPECT_EQ(pcaspDe(u"AM"_s, 2020).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpEnsino100, nullptr),
              entre(orcamento2020 + u" OR "_s + empenho2020));
    EXPECT_TRUE(empenho2020.startsWith(u" (T1.BALCO LIKE '3211%' AND T2.CFPRO_ANT LIKE '12%' AND ("_s));
    // The 2019 budget part is just the function test and the eleven sources; the same prefix trick
    // builds its commitment part.
    const QString orcamento2019 = u" (T1.FUNCAO = '12' AND ("_s + onze + u")) "_s;
    EXPECT_EQ(pcaspDe(u"AM"_s, 2019).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpEnsino100, nullptr),
              entre(orcamento2019 + u" OR "_s + u" (T1.BALCO LIKE '3211%' AND "_s + empenho(orcamento2019).mid(2)));
}

TEST(FiltrosPadraoDespesa, LinkedHealthKeepsItsCommitmentVariant)
{
    using V = TypeFiltrosPadrao;
    // Health 100 % of 2022 with both aliases. The budget and commitment parts carry different
    // source groups.
    const QString f2022 = pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpSaude100, nullptr);
    // Budget side: two patterns per group, with the '_.503%' pattern left out.
    EXPECT_TRUE(f2022.contains(u"(((T1.FONTE_STN LIKE '_.500%') OR (T1.FONTE_STN LIKE '_.502%')) AND "
                               u"COALESCE(T1.COMPFR_STN,0) = 0) OR (((T1.FONTE_STN LIKE '2.500%') OR (T1.FONTE_STN LIKE "
                               u"'2.502%')) AND COALESCE(T1.COMPFR_STN,0) = 1002)"_s))
        << f2022.toStdString();
    // Commitment side: three patterns per group, and the second group starts with '2.500' but uses
    // '_' for 502 and 503.
    EXPECT_TRUE(f2022.contains(u"(((T2.FONTE_STN LIKE '_.500%') OR (T2.FONTE_STN LIKE '_.502%') OR (T2.FONTE_STN LIKE "
                               u"'_.503%')) AND COALESCE(T2.COMPFR_STN,0) = 0) OR (((T2.FONTE_STN LIKE '2.500%') OR "
                               u"(T2.FONTE_STN LIKE '_.502%') OR (T2.FONTE_STN LIKE '_.503%')) AND "
                               u"COALESCE(T2.COMPFR_STN,0) = 1002)"_s))
        << f2022.toStdString();
    const QString f2021 = pcaspDe(u"AM"_s, 2021).GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, V::TpSaude100, nullptr);
    // In 2021 the '_.560%' source appears in the budget part only.
    EXPECT_TRUE(f2021.contains(u"T1.FONTE_STN LIKE '_.560%'"_s));
    EXPECT_FALSE(f2021.contains(u"T2.FONTE_STN LIKE '_.560%'"_s));
    // Up to 2020 the health budget part is the function test plus the nine source patterns, in
    // upper-case column names.
    const QString f2019 = pcaspDe(u"AM"_s, 2019).GetFiltrosPadraoDespesa(u"T1"_s, QString(), V::TpSaude100, nullptr);
    EXPECT_EQ(f2019, u"( ((T1.funcao = '10') AND ((T1.FONTE_STN LIKE '_.212%') OR (T1.FONTE_STN LIKE '_.213%') OR "
                     u"(T1.FONTE_STN LIKE '_.214%') OR (T1.FONTE_STN LIKE '_.215%') OR (T1.FONTE_STN LIKE '_.220%') OR "
                     u"(T1.FONTE_STN LIKE '_.230%') OR (T1.FONTE_STN LIKE '_.240%') OR (T1.FONTE_STN LIKE '_.250%') OR "
                     u"(T1.FONTE_STN LIKE '_.290%'))))"_s);
}

TEST(FiltrosPadraoDespesa, CovidByStateAndAliases)
{
    using V = TypeFiltrosPadrao;
    struct Caso {
        const char16_t *uf;
        QString t1, t2, esperado;
    };
    // SP and RN with only a budget alias return their revenue texts, moved onto T1.
    const QString receitaSP = QString(parte::kCovidRecSP).replace(u"T."_s, u"T1."_s);
    const QString receitaRN = QString(parte::kCovidRecRN).replace(u"T."_s, u"T1."_s);
    const QString receita = QString(parte::kCovidRec).replace(u"T."_s, u"T1."_s);
    // RN's expense text is the SP one with the VINGRUPO alternative replaced by one on FONCODIGO.
    const QString rnEmpenho =
        QString(parte::kCovidSPEmpenho).replace(u"(T2.vingrupo = '312') OR"_s, u"(T2.foncodigo = '919') or"_s);
    // For SP, RN and AM a case with both aliases expects the commitment text alone, so the budget
    // alias is then unused. Without either alias the result is empty.
    const Caso casos[] = {
        {u"MT", u"T1"_s, u"T2"_s, parte::kCovidMTAmbos},
        {u"MT", QString(), u"T2"_s, parte::kCovidMTEmpenho},
        {u"MT", u"T1"_s, QString(), parte::kCovidMTOrcamento},
        {u"MT", QString(), QString(), QString()},
        {u"RS", u"T1"_s, u"T2"_s, parte::kCovidRSAmbos},
        {u"RS", QString(), u"T2"_s, parte::kCovidRSEmpenho},
        {u"RS", u"T1"_s, QString(), parte::kCovidRSOrcamento},
        {u"RS", QString(), QString(), QString()},
        {u"SP", u"T1"_s, u"T2"_s, parte::kCovidSPEmpenho},
        {u"SP", QString(), u"T2"_s, parte::kCovidSPEmpenho},
        {u"SP", u"T1"_s, QString(), receitaSP},
        {u"RN", u"T1"_s, u"T2"_s, rnEmpenho},
        {u"RN", u"T1"_s, QString(), receitaRN},
        {u"AM", u"T1"_s, u"T2"_s, parte::kCovidOutrosEmpenho},
        {u"AM", u"T1"_s, QString(), receita},
        {u"AM", QString(), QString(), QString()},
    };
    for (const Caso &c : casos) {
        const QString uf = QString::fromUtf16(c.uf);
        SCOPED_TRACE((uf + u' ' + c.t1 + u'/' + c.t2).toStdString());
        // Two years far apart must agree, so no COVID-19 expense text may depend on the exercise.
        for (int ano : {2019, 2025}) // no dependence on the exercise
            EXPECT_EQ(pcaspDe(uf, ano).GetFiltrosPadraoDespesa(c.t1, c.t2, V::TpCovid19, nullptr),
                      c.esperado.isEmpty() ? QString() : entre(c.esperado));
    }
}

TEST(FiltrosPadrao, ListModeFillsTheCaptions)
{
    // 2025 is far outside the swept years; list mode still writes the same captions.
    const TPCASP pcasp = pcaspDe(u"AM"_s, 2025);
    CheckList lista;
    // A caption already present must be dropped. The count of 16 and not 17 shows the list is
    // cleared before it is filled.
    lista.itens = {u"anterior"_s};
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, TypeFiltrosPadrao::TpLista, &lista), QString());
    // Sixteen expense captions, so positions 0 to 15 are the expense filters.
    ASSERT_EQ(lista.Count(), 16);
    EXPECT_EQ(lista.itens.first(), u"Ensino Infantil - Creche (R.Próprios-25%)"_s);
    EXPECT_EQ(lista.itens.last(), u"Transf.União Emenda Parlam. bancada"_s);
    // Refilling the same list replaces the sixteen captions with the eight current-account ones.
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, TypeFiltrosPadraoCC::TpListaCC, &lista), QString());
    ASSERT_EQ(lista.Count(), 8);
    EXPECT_EQ(lista.itens.last(), u"Recurso não Vinculado"_s);
    // Exactly the three revenue captions, in enum order.
    EXPECT_EQ(pcasp.GetFiltrosPadraoReceita(u"T"_s, TypeFiltrosPadraoRec::TpListaRec, &lista), QString());
    EXPECT_EQ(lista.itens, (QStringList{u"COVID-19"_s, u"Transf.União Emenda Parlam. individual"_s,
                                        u"Transf.União Emenda Parlam. bancada"_s}));

    // Any other component is left alone; the mode builds no filter, so a bad year does not matter.
    Outro outro;
    // A list of whole numbers. List mode ignores it just as it ignores Outro.
    TPCASPListaInteiros inteiros({0, 1});
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, TypeFiltrosPadraoCC::TpListaCC, &outro), QString());
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, TypeFiltrosPadrao::TpLista, &inteiros), QString());
    // A null component in list mode returns an empty string.
    EXPECT_EQ(pcasp.GetFiltrosPadraoReceita(u"T"_s, TypeFiltrosPadraoRec::TpListaRec, nullptr), QString());
    // The year "x" is not a number, yet list mode still answers.
    EXPECT_EQ(TPCASP(u"AM"_s, u"x"_s, std::make_shared<SemDados>())
                  .GetFiltrosPadraoCC(u"T"_s, TypeFiltrosPadraoCC::TpListaCC, &lista),
              QString());
    // Eight again: the call with year "x" rewrote the current-account captions over the three
    // revenue ones.
    EXPECT_EQ(lista.Count(), 8);
}

TEST(FiltrosPadrao, CombineModeJoinsTheTickedFilters)
{
    using CC = TypeFiltrosPadraoCC;
    const TPCASP pcasp = pcaspDe(u"AM"_s, 2021);
    CheckList lista;
    // Fills the captions; only marcados matters for the combination.
    pcasp.GetFiltrosPadraoCC(u"T"_s, CC::TpListaCC, &lista);
    // With nothing ticked the result is empty, not "()".
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, CC::TpIndiceComponenteCC, &lista), QString()); // nothing ticked
    lista.marcados = {0, 2};
    // Ticked filters are joined by " OR " inside a single pair of parentheses, using their own
    // texts without the per-filter wrapping and taking the 2021 variant.
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, CC::TpIndiceComponenteCC, &lista),
              u'(' + parte::kEnsino25CC + u" OR "_s + parte::kFundeb60CC2021 + u')');
    // Positions past the filters (the modes) contribute nothing.
    lista.itens << u"extra"_s << u"extra"_s << u"extra"_s;
    // Positions 8 to 10 exist in itens but map to no filter, so the result is empty.
    lista.marcados = {8, 9, 10};
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, CC::TpIndiceComponenteCC, &lista), QString());
    // Only position 7 remains. A combination of one equals that filter wrapped once, as entre()
    // gives.
    lista.marcados = {7, 8};
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, CC::TpIndiceComponenteCC, &lista), entre(parte::kNaoVinculadoCC));

    CheckList receitas;
    pcasp.GetFiltrosPadraoReceita(u"T"_s, TypeFiltrosPadraoRec::TpListaRec, &receitas);
    receitas.marcados = {1, 2};
    // Revenue positions 1 and 2 are the two amendments, joined in position order.
    EXPECT_EQ(pcasp.GetFiltrosPadraoReceita(u"T"_s, TypeFiltrosPadraoRec::TpIndiceComponenteRec, &receitas),
              u'(' + parte::kEmendaIndividualRec + u" OR "_s + parte::kEmendaBancadaRec + u')');

    // The expense filter also takes whole numbers; values without a caption are skipped.
    using D = TypeFiltrosPadrao;
    const QString individual = pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, D::TpEmendaIndividual, nullptr);
    const QString bancada = pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, D::TpEmendaBancada, nullptr);
    // Only 14 and 15 have captions among the sixteen. 99, -1 and the two mode values are skipped,
    // and the order of the list decides the order of the join.
    TPCASPListaInteiros inteiros({14, 99, -1, int(D::TpIndiceComponente), int(D::TpLista), 15});
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, D::TpIndiceComponente, &inteiros),
              u'(' + individual.mid(1).chopped(1) + u" OR "_s + bancada.mid(1).chopped(1) + u')');
    TPCASPListaInteiros nenhum;
    // An empty list of numbers gives an empty string.
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, D::TpIndiceComponente, &nenhum), QString());
    // The current-account and revenue filters take no numbers; other components contribute nothing.
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"T"_s, CC::TpIndiceComponenteCC, &inteiros), QString());
    Outro outro;
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, D::TpIndiceComponente, &outro), QString());
    // A null component in combine mode also returns empty.
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, u"T2"_s, D::TpIndiceComponente, nullptr), QString());
    // Without either alias every expense filter is blank, and so is their combination.
    EXPECT_EQ(pcasp.GetFiltrosPadraoDespesa(QString(), QString(), D::TpIndiceComponente, &inteiros), QString());
}

TEST(FiltrosPadrao, AnAliasThatIsNotAPlainIdentifierIsRefused)
{
    const TPCASP pcasp = pcaspDe(u"AM"_s, 2022);
    CheckList lista;
    lista.itens = {u"anterior"_s};
    // Each value has a character other than letters, digits and "_": a semicolon, a point, blanks
    // inside, a quote or parentheses.
    for (const QString &mau : {u"T1; DELETE FROM CADCLI"_s, u"T.X"_s, u"T1 OR 1=1"_s, u"a b"_s, u"T'"_s, u"(T)"_s}) {
        SCOPED_TRACE(mau.toStdString());
        EXPECT_THROW(pcasp.GetFiltrosPadraoCC(mau, TypeFiltrosPadraoCC::TpEnsino25CC, nullptr), EPCASPError);
        // The refusal happens even in list mode, before the list is touched; the check after the
        // loop confirms the old caption survives.
        EXPECT_THROW(pcasp.GetFiltrosPadraoReceita(mau, TypeFiltrosPadraoRec::TpListaRec, &lista), EPCASPError);
        // Each alias is checked, here the commitment one alone.
        EXPECT_THROW(pcasp.GetFiltrosPadraoDespesa(u"T1"_s, mau, TypeFiltrosPadrao::TpCovid19, nullptr), EPCASPError);
        EXPECT_THROW(pcasp.GetFiltrosPadraoDespesa(mau, QString(), TypeFiltrosPadrao::TpSaude15, nullptr), EPCASPError);
    }
    EXPECT_EQ(lista.itens, QStringList{u"anterior"_s});
    try {
        pcasp.GetFiltrosPadraoCC(u"T X"_s, TypeFiltrosPadraoCC::TpEnsino25CC, nullptr);
        FAIL();
    } catch (const EPCASPError &e) {
        // The message quotes the alias exactly as given, inner blank included.
        EXPECT_EQ(e.message(), u"Apelido de tabela inválido: “T X”."_s);
    }
    // Blanks around an alias are dropped; digits and "_" are fine.
    EXPECT_EQ(pcasp.GetFiltrosPadraoReceita(u" R_2 "_s, TypeFiltrosPadraoRec::TpEmendaBancadaRec, nullptr),
              u"( (R_2.compfr_stn = '3120') )"_s);
}

// ---------------------------------------------------------------------------------------
// On an embedded database.

namespace {

class FiltrosNoBanco : public ::testing::Test {
protected:
    // One database for the whole suite, built from the three fixture scripts; it lives until
    // TearDownTestSuite.
    static void SetUpTestSuite()
    {
        banco = new testsupport::FixtureDb({testsupport::fixture(u"accounting/schema.sql"_s),
                                            testsupport::fixture(u"accounting/schema_writers.sql"_s),
                                            testsupport::fixture(u"pcasp/filtros_padrao.sql"_s)});
    }
    static void TearDownTestSuite()
    {
        delete banco;
        banco = nullptr;
    }
    // Each test opens its own connection to the shared database file with the fixture credentials.
    void SetUp() override
    {
        conexao.params().database = banco->path();
        conexao.params().user = QString::fromLatin1(testsupport::kDbUser);
        conexao.params().password = QString::fromLatin1(testsupport::kDbPassword);
    }

    // Prepares the statement; a syntax or name error fails the test with the text.
    void prepara(const QString &sql)
    {
        // A '{' anywhere in the statement fails the test, in addition to the prepare below.
        EXPECT_FALSE(sql.contains(u'{')) << sql.toStdString();
        try {
            // The statement is only prepared, never run. Unknown columns or tables and syntax
            // errors show up, but no rows are read.
            conexao.prepare(sql);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what() << "\n" << sql.toStdString();
        }
    }

    // Collects the first column of every row as an integer. Using a set means row order and
    // duplicates do not affect the comparison.
    std::set<int> ids(const QString &sql)
    {
        std::set<int> r;
        const auto rows = conexao.select(sql);
        for (platform::db::RowId i = 0; i < rows->rowCount(); ++i)
            r.insert(int(platform::db::valueAsInteger(rows->value(i, 0))));
        return r;
    }

    static testsupport::FixtureDb *banco;
    platform::db::Connection conexao;
};
testsupport::FixtureDb *FiltrosNoBanco::banco = nullptr;

} // namespace

TEST_F(FiltrosNoBanco, EveryFilterRunsForEveryExerciseStateAndAlias)
{
    struct Aliases {
        QString orcamento, empenho, from;
    };
    // The third case keeps FILTRO_DOTACAO in FROM without an alias. The bare BALCO that the
    // commitment part uses without a budget alias is then prepared against these two tables.
    const Aliases aliases[] = {{u"ORC"_s, u"EMP"_s, u"FILTRO_DOTACAO ORC, FILTRO_EMPENHO EMP"_s},
                               {u"ORC"_s, QString(), u"FILTRO_DOTACAO ORC"_s},
                               {QString(), u"EMP"_s, u"FILTRO_DOTACAO, FILTRO_EMPENHO EMP"_s}};
    for (int ano : kAnos) {
        for (const char16_t *ufTexto : kEstados) {
            const QString uf = QString::fromUtf16(ufTexto);
            SCOPED_TRACE((uf + u' ' + QString::number(ano)).toStdString());
            const TPCASP pcasp = pcaspDe(uf, ano);

            CheckList cc;
            // Fills the captions so the combination below can use the ticks.
            pcasp.GetFiltrosPadraoCC(u"DET"_s, TypeFiltrosPadraoCC::TpListaCC, &cc);
            for (TypeFiltrosPadraoCC v : kFiltrosCC) {
                prepara(u"SELECT 1 FROM FILTRO_DETALHE DET WHERE "_s + pcasp.GetFiltrosPadraoCC(u"DET"_s, v, nullptr));
                // Each filter's enum value is ticked, so after the loop the combination joins all
                // eight.
                cc.marcados.insert(int(v));
            }
            prepara(u"SELECT 1 FROM FILTRO_DETALHE DET WHERE "_s
                    + pcasp.GetFiltrosPadraoCC(u"DET"_s, TypeFiltrosPadraoCC::TpIndiceComponenteCC, &cc));

            for (TypeFiltrosPadraoRec v : kFiltrosRec)
                prepara(u"SELECT 1 FROM FILTRO_RECEITA REC WHERE "_s + pcasp.GetFiltrosPadraoReceita(u"REC"_s, v, nullptr));

            CheckList despesa;
            // Blank aliases are passed on purpose; list mode builds no filter and only the count
            // of captions is needed.
            pcasp.GetFiltrosPadraoDespesa(QString(), QString(), TypeFiltrosPadrao::TpLista, &despesa);
            for (int i = 0; i < despesa.Count(); ++i)
                despesa.marcados.insert(i);
            for (const Aliases &a : aliases) {
                SCOPED_TRACE(a.from.toStdString());
                const QString select = u"SELECT 1 FROM "_s + a.from + u" WHERE "_s;
                // Every caption position is cast to the enum and run as a single filter.
                for (int v = 0; v < despesa.Count(); ++v) {
                    const QString f = pcasp.GetFiltrosPadraoDespesa(a.orcamento, a.empenho, TypeFiltrosPadrao(v), nullptr);
                    // With one alias missing, no result may start or end with a bare OR left by
                    // the absent part.
                    EXPECT_FALSE(f.startsWith(u"( OR"_s) || f.endsWith(u"OR )"_s)) << f.toStdString();
                    prepara(select + f);
                }
                // All sixteen ticked, combined under each alias pair.
                prepara(select
                        + pcasp.GetFiltrosPadraoDespesa(a.orcamento, a.empenho, TypeFiltrosPadrao::TpIndiceComponente,
                                                        &despesa));
            }
        }
    }
}

TEST_F(FiltrosNoBanco, SeededRowsPassTheFiltersTheyShould)
{
    // Fundeb 40 % of 2021: its six patterns, not the Fundeb 60 % ones.
    EXPECT_EQ(ids(u"SELECT T.ID FROM FILTRO_DETALHE T WHERE "_s
                  + pcaspDe(u"AM"_s, 2021).GetFiltrosPadraoCC(u"T"_s, TypeFiltrosPadraoCC::TpFundeb40CC, nullptr)),
              (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Health with own revenue from 2022: a 1.500 row of the education complement is refused.
    EXPECT_EQ(ids(u"SELECT T.ID FROM FILTRO_DETALHE T WHERE "_s
                  + pcaspDe(u"AM"_s, 2022).GetFiltrosPadraoCC(u"T"_s, TypeFiltrosPadraoCC::TpSaude15CC, nullptr)),
              (std::set<int>{20, 23}));
    // COVID-19 revenue of MT: the FONRO list, from 2022 also the national sources 602 and 603.
    EXPECT_EQ(ids(u"SELECT T.ID FROM FILTRO_RECEITA T WHERE "_s
                  + pcaspDe(u"MT"_s, 2021).GetFiltrosPadraoReceita(u"T"_s, TypeFiltrosPadraoRec::TpCovid19Rec, nullptr)),
              (std::set<int>{1, 2}));
    // The same MT revenue filter for 2022 also takes rows 4 and 5.
    EXPECT_EQ(ids(u"SELECT T.ID FROM FILTRO_RECEITA T WHERE "_s
                  + pcaspDe(u"MT"_s, 2022).GetFiltrosPadraoReceita(u"T"_s, TypeFiltrosPadraoRec::TpCovid19Rec, nullptr)),
              (std::set<int>{1, 2, 4, 5}));
    // Pre-school of 2021 on the commitment part alone.
    EXPECT_EQ(ids(u"SELECT T2.ID FROM FILTRO_DOTACAO, FILTRO_EMPENHO T2 WHERE "_s
                  + pcaspDe(u"AM"_s, 2021)
                        .GetFiltrosPadraoDespesa(QString(), u"T2"_s, TypeFiltrosPadrao::TpEnsino25EIPreEscola, nullptr)),
              (std::set<int>{1, 2}));
}
