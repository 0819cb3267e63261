// Current-account column lists of the AL and MG plans, checked by hand against the plans'
// tables.
#include "listas_test_util.h"
#include "pcasp/uTPCASP.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;
using pcasp::GetCamposContaCorrenteAL;

namespace {

// Expected pieces of the AL lists. Comparisons go through normalised, so the pieces must match the
// generated text apart from what normalised discards.
const QString kPO =
    u"CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END"_s;
const QString kFP = u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
                    u"B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end"_s;
const QString kFR = u"SUBSTRING(A.FONRO FROM 1 FOR 4)"_s;
// The runs of spaces inside this expression are part of the expected text.
const QString kCO = u"CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN "
                    u"NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL  "
                    u" ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END"_s;
const QString kISF = u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s;
// Default source expression passed to the MG lists. It has a space on each side, and the TCES
// lists append " AS FONTERECURSO" to it.
const QString kFonte = u" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo "_s;

// Returns the text of the AL list for a year given as a UTF-16 literal.
QString al(const char16_t *year, int kind, const char16_t *mode)
{
    return GetCamposContaCorrenteAL(QString::fromUtf16(year), kind, mode).text();
}

// Queries plan MG. The source expression defaults to kFonte, and any other value can be passed to
// see how it flows into the TCES and TCEG lists.
pcasp::CamposValue mg(const char16_t *year, int kind, const char16_t *mode, const QString &fonte = kFonte)
{
    return pcasp::GetCamposContaCorrente(u"MG"_s, QString::fromUtf16(year), kind, mode, fonte);
}

} // namespace

TEST(ColumnListsAL, NothingBefore2022)
{
    // Before 2022 the AL lists are empty for kinds 0 to 9 in all four modes.
    for (int kind = 0; kind <= 9; ++kind)
        for (const char16_t *mode : {u"A", u"S", u"G", u"L"})
            EXPECT_TRUE(GetCamposContaCorrenteAL(u"2021"_s, kind, mode).isEmpty()) << kind;
}

TEST(ColumnListsAL, KindOneAsQuotedAndTheJoinOfEveryKind)
{
    EXPECT_EQ(normalised(al(u"2022", 1, u"S")), normalised(kPO + u" AS PO,"_s));
    // The S list ends with ", " so the caller can append further select items.
    EXPECT_TRUE(al(u"2022", 1, u"S").endsWith(u", "_s));
    EXPECT_EQ(normalised(al(u"2022", 1, u"G")), normalised(u" ,"_s + kPO));
    // The G list starts with " ," so it can follow an existing GROUP BY list.
    EXPECT_TRUE(al(u"2022", 1, u"G").startsWith(u" ,"_s));
    for (const char16_t *year : {u"2022", u"2025"}) {
        for (int kind = 1; kind <= 9; ++kind)
            EXPECT_EQ(al(year, kind, u"L"), u" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "_s) << kind;
        for (const char16_t *mode : {u"S", u"L", u"G"})
            EXPECT_EQ(GetCamposContaCorrenteAL(QString::fromUtf16(year), 0, mode), pcasp::CamposValue::fromText(QString()));
        EXPECT_EQ(names(GetCamposContaCorrenteAL(QString::fromUtf16(year), 0, u"A")), (QStringList{u"UG"_s, u"BALCO"_s}));
    }
}

TEST(ColumnListsAL, KindsTwoAndThreeAddTheSourceFrom2025)
{
    EXPECT_EQ(normalised(al(u"2022", 2, u"S")), normalised(kPO + u" AS PO, "_s + kFP + u" AS FP,"_s));
    // Kind 2 is unchanged from 2022 to 2024. The FR and CO items appear from 2025 on.
    EXPECT_EQ(normalised(al(u"2024", 2, u"S")), normalised(al(u"2022", 2, u"S")));
    EXPECT_EQ(normalised(al(u"2025", 2, u"S")),
              normalised(kPO + u" AS PO, "_s + kFP + u" AS FP, "_s + kFR + u" AS FR, "_s + kCO + u" AS CO,"_s));
    // The constant of kind 3 is selected but not grouped.
    EXPECT_EQ(normalised(al(u"2022", 3, u"S")), normalised(kPO + u" AS PO, "_s + kFP + u" AS FP, '0' AS DC,"_s));
    EXPECT_EQ(normalised(al(u"2022", 3, u"G")), normalised(u" ,"_s + kPO + u", "_s + kFP));
    EXPECT_EQ(normalised(al(u"2025", 3, u"G")), normalised(u" ,"_s + kPO + u", "_s + kFP + u", "_s + kFR + u", "_s + kCO));
    // The names list for kind 3 in 2025 has only three entries, although the select list carries
    // PO, FP, FR and CO.
    EXPECT_EQ(names(GetCamposContaCorrenteAL(u"2025"_s, 3, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));
    // The other kinds are the same in both variants.
    EXPECT_EQ(al(u"2025", 7, u"S"), al(u"2022", 7, u"S"));
}

TEST(ColumnListsAL, KindSevenGroupsFunctionAndSubfunctionApart)
{
    // The select list joins function and subfunction into one FS item. The grouping list below
    // keeps them as two separate columns.
    EXPECT_EQ(normalised(al(u"2022", 7, u"S")), normalised(kPO + u" AS PO, A.CDFUNCAO||A.CDSUBFUNCAO AS FS, "_s + kFR
                                                           + u" AS FR, "_s + kCO + u" AS CO, A.CDCATEC AS ND,"_s));
    EXPECT_EQ(normalised(al(u"2022", 7, u"G")),
              normalised(u" ,"_s + kPO + u", A.CDFUNCAO, A.CDSUBFUNCAO, "_s + kFR + u", "_s + kCO + u", A.CDCATEC"_s));
    // The names follow their own order, not the order of the select list.
    EXPECT_EQ(names(GetCamposContaCorrenteAL(u"2022"_s, 7, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CDCATEC"_s, u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s, u"FONRO"_s}));
    // Kind 10 has no AL list. A lower-case mode matches nothing, and a year that is not a number
    // throws EConvertError.
    EXPECT_TRUE(GetCamposContaCorrenteAL(u"2022"_s, 10, u"S").isEmpty());
    EXPECT_TRUE(GetCamposContaCorrenteAL(u"2022"_s, 1, u"s").isEmpty());
    EXPECT_THROW(GetCamposContaCorrenteAL(u"20x2"_s, 1, u"S"), platform::EConvertError);
}

TEST(ColumnListsMG, KindsAndTheYearsThatAnswerThem)
{
    // Kind 29 answers from 2021 and kind 32 from 2023. Kinds 1 to 10 and kind 33 answer nothing in
    // any of the years and modes tried.
    for (const char16_t *mode : {u"A", u"S", u"G", u"TCES", u"TCEG"}) {
        EXPECT_TRUE(mg(u"2020", 29, mode).isEmpty());
        EXPECT_FALSE(mg(u"2021", 29, mode).isEmpty());
        EXPECT_TRUE(mg(u"2022", 32, mode).isEmpty());
        EXPECT_FALSE(mg(u"2023", 32, mode).isEmpty());
        for (const char16_t *year : {u"2015", u"2021", u"2023", u"2025"}) {
            for (int kind = 1; kind <= 10; ++kind)
                EXPECT_TRUE(mg(year, kind, mode).isEmpty()) << kind;
            EXPECT_TRUE(mg(year, 33, mode).isEmpty());
        }
    }
    EXPECT_EQ(
        normalised(mg(u"2021", 29, u"S").text()),
        normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, "_s + kISF + u" AS ISF"_s));
    // By 2025 kind 29 has grown with debt, act and source columns. FONRO is coalesced to 0 and
    // keeps its own alias.
    EXPECT_EQ(normalised(mg(u"2025", 29, u"S").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.DIVIDACONSOLIDADA, CONDIA_TCE.PROCESSO, "
                         u"CONDIA_TCE.DTREF, CONDIA_TCE.NUMEROATO, CONDIA_TCE.ATO_DATA, CONDIA_TCE.FONINDUSO, "
                         u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0) AS FONRO, "
                         u"CONDIA_TCE.VINGRUPO, "_s
                         + kISF + u" AS ISF"_s));
    // MG reads the year even for kind 0, so a non-numeric year throws.
    EXPECT_THROW(mg(u"20x3", 0, u"S"), platform::EConvertError);
}

TEST(ColumnListsMG, KindZeroIsTheFallbackSelectList)
{
    for (const char16_t *year : {u"2015", u"2021", u"2023", u"2025"}) {
        const QString s = mg(year, 0, u"S").text();
        // Kind 0 S equals the CE plan's kind 0 in every year tried. TCES repeats S, and TCEG
        // repeats G.
        EXPECT_EQ(s, pcasp::GetCamposContaCorrente(u"CE"_s, QString::fromUtf16(year), 0, u"S").text());
        EXPECT_EQ(mg(year, 0, u"TCES").text(), s);
        EXPECT_EQ(normalised(mg(year, 0, u"G").text()), normalised(u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, "_s + kISF));
        EXPECT_EQ(mg(year, 0, u"TCEG"), mg(year, 0, u"G"));
        EXPECT_EQ(names(mg(year, 0, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));
    }
}

TEST(ColumnListsMG, GroupingListsQualifyEveryColumnAndReorderKinds14And16)
{
    // A grouping list qualifies each column with CONDIA_TCE. The names list of kind 21 puts
    // FONCODIGO and VINGRUPO before the FORN columns.
    EXPECT_EQ(normalised(mg(u"2020", 21, u"G").text()),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"FORN_IDENT"_s, u"FORN_TIPO"_s, u"FONCODIGO"_s, u"VINGRUPO"_s})));
    EXPECT_EQ(names(mg(u"2020", 21, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"FONCODIGO"_s, u"VINGRUPO"_s, u"FORN_IDENT"_s, u"FORN_TIPO"_s}));
    // In the kind 16 grouping list, the ISF expression comes right after BALCO, ahead of the
    // source columns.
    EXPECT_EQ(normalised(mg(u"2020", 16, u"G").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF
                         + u", CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.VINGRUPO"_s));
    // The COALESCE wrappers of CDACAO and FONRO stay in the 2023 kind 14 grouping list, without
    // their aliases.
    EXPECT_EQ(normalised(mg(u"2023", 14, u"G").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                         u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
                         u"COALESCE(CONDIA_TCE.CDACAO, '0000'), CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
                         u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0), "
                         u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"_s));
}

TEST(ColumnListsMG, NamesListsThatDepartFromTheSelectList)
{
    // Kind 15 names only three columns, whatever its select list holds.
    EXPECT_EQ(names(mg(u"2020", 15, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));
    EXPECT_EQ(names(mg(u"2020", 19, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"FORN_IDENT"_s, u"FORN_TIPO"_s}));
    // CONTA stays named where the list up to 2020 had it.
    EXPECT_EQ(names(mg(u"2022", 22, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s, u"CONTA"_s}));
    EXPECT_FALSE(mg(u"2022", 22, u"S").text().contains(u"CONTA"_s));
    EXPECT_EQ(names(mg(u"2023", 16, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s, u"FONINDUSO"_s, u"FONGRUPO"_s,
                                                         u"FONCODIGO"_s, u"FONRO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s}));
    // Kind 30 names TIPO_MOV, while its select list exposes that column as TIPOEMP_RPPS.
    EXPECT_EQ(names(mg(u"2022", 30, u"A")).last(), u"TIPO_MOV"_s);
    EXPECT_TRUE(mg(u"2022", 30, u"S").text().endsWith(u"CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS"_s));
    EXPECT_EQ(names(mg(u"2023", 32, u"A")).last(), u"CONTA"_s);
    // Kind 17 answers "AP" from 2023 only.
    EXPECT_TRUE(mg(u"2022", 17, u"AP").isEmpty());
    EXPECT_EQ(names(mg(u"2023", 17, u"AP")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s, u"CONTA"_s}));
}

TEST(ColumnListsMG, SelectListsWithTheEntitysSourceExpression)
{
    // Keeps FONRO only when it is one of the listed codes, and gives 0 otherwise. The TCES form
    // carries the alias FONRO.
    const QString restrito = u"CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN (3110,3120,3210,3220,7000,7001) THEN 0 "
                             u"ELSE COALESCE(CONDIA_TCE.FONRO,0) end  AS FONRO"_s;
    const QString s2023 = mg(u"2023", 17, u"TCES").text();
    // On a mismatch the generated text is printed, so the difference can be seen.
    EXPECT_TRUE(s2023.contains(restrito)) << s2023.toStdString();
    EXPECT_TRUE(s2023.contains(kFonte + u" AS FONTERECURSO"_s)) << s2023.toStdString();
    EXPECT_EQ(normalised(s2023), normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF
                                            + u" AS ISF, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, "_s
                                            + restrito + u", CONDIA_TCE.VINGRUPO, "_s + kFonte + u" AS FONTERECURSO"_s));
    // TCEG is the same list without the aliases, and it ends with the bare source expression.
    EXPECT_EQ(normalised(mg(u"2023", 17, u"TCEG").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF
                         + u", CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CASE WHEN "
                           u"COALESCE(CONDIA_TCE.FONRO,0) not IN (3110,3120,3210,3220,7000,7001) THEN 0 ELSE "
                           u"COALESCE(CONDIA_TCE.FONRO,0) end, CONDIA_TCE.VINGRUPO, "_s
                         + kFonte));
    // Up to 2022 the source item stands where the source columns were.
    EXPECT_EQ(normalised(mg(u"2020", 17, u"TCES").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF + u" AS ISF, "_s + kFonte
                         + u" AS FONTERECURSO, CONDIA_TCE.CONTA"_s));
    // Kind 16 takes the source only for lines of the financial surplus from 2021.
    const QString condicional =
        u"CASE   WHEN "_s + kISF + u" = 'F' THEN "_s + kFonte + u"   ELSE NULL END AS FONTERECURSO"_s;
    // In 2020 kind 16 selects the source unconditionally. From 2021 it selects it only when the
    // ISF expression equals 'F'.
    EXPECT_EQ(normalised(mg(u"2020", 16, u"TCES").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF + u" AS ISF, "_s + kFonte + u" AS FONTERECURSO"_s));
    EXPECT_EQ(normalised(mg(u"2021", 16, u"TCES").text()),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF + u" AS ISF, "_s + condicional));
    EXPECT_TRUE(mg(u"2021", 16, u"TCES").text().contains(condicional));
    // Kinds without a source column answer their select list.
    for (int kind : {13, 15, 19, 22, 23, 24, 25, 26})
        EXPECT_EQ(mg(u"2023", kind, u"TCES"), mg(u"2023", kind, u"S")) << kind;
    // An entity without a source expression still gets the alias after the comma.
    EXPECT_TRUE(mg(u"2020", 12, u"TCES", QString()).text().endsWith(u",  AS FONTERECURSO"_s));
}

TEST(ColumnListsMG, KindTwentyGroupsItsYearOfResourceByTheDocumentYear)
{
    // Gives '10000' when the document year equals the MEXER value of the first CADCLI row, or when
    // it is null. Otherwise it gives '2' followed by that year. It is aliased TIPORECURSO.
    const QString ano = u"CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) OR "
                        u"(CONDIA_TCE.ANO_DOC IS NULL)) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS  TIPORECURSO"_s;
    EXPECT_TRUE(mg(u"2020", 20, u"TCES").text().endsWith(ano));
    // The grouping list groups by ANO_DOC in place of the CASE expression.
    EXPECT_TRUE(mg(u"2020", 20, u"TCEG").text().endsWith(u"CONDIA_TCE.ANO_DOC"_s));
    EXPECT_TRUE(mg(u"2023", 20, u"TCES").text().contains(kFonte + u" AS FONTERECURSO, "_s + ano));
    EXPECT_TRUE(mg(u"2023", 20, u"TCEG").text().contains(kFonte + u", CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO"_s));
    // From 2024 the stored TIPO_RECURSO column replaces the CASE expression, aliased TIPORECURSO
    // without AS.
    EXPECT_TRUE(
        mg(u"2024", 20, u"TCES").text().contains(kFonte + u" AS FONTERECURSO, CONDIA_TCE.TIPO_RECURSO TIPORECURSO"_s));
    EXPECT_TRUE(mg(u"2024", 20, u"TCEG").text().contains(kFonte + u", CONDIA_TCE.TIPO_RECURSO, "_s));
    // The select list is the same both years.
    EXPECT_EQ(mg(u"2024", 20, u"S"), mg(u"2023", 20, u"S"));
}

TEST(ColumnListsMG, TheObjectOfAnMGEntityPassesItsSourceExpression)
{
    // Data access returning empty packets, so the object finds no CADCLI row.
    class Acesso : public pcasp::IPCASPDataAccess {
    public:
        platform::db::DataPacket getData(const QString &, const platform::db::Params &) override { return {}; }
        platform::db::DataPacket getDataVoverer(const QString &, const platform::db::Params &) override { return {}; }
    };
    // No CADCLI row: not the entity of the old form; from 2023 every entity's expression.
    pcasp::TPCASP obj(u"MG"_s, u"2023"_s, std::make_shared<Acesso>());
    EXPECT_EQ(obj.GetPlanoUFPadrao(), u"MG"_s);
    EXPECT_EQ(obj.FiltroFonte(), pcasp::TPCASP::kFiltroFonteDesde2023);
    // The object's list equals the free function called with kFiltroFonteDesde2023. This shows the
    // object passes its own FiltroFonte as the source expression.
    EXPECT_EQ(obj.GetCampos_ContaCorrente(17, u"TCES"_s), mg(u"2023", 17, u"TCES", pcasp::TPCASP::kFiltroFonteDesde2023));
    // The AL lists through the interface, whatever the plan state.
    EXPECT_EQ(obj.GetCampos_ContaCorrenteAL(7, u"G"_s), GetCamposContaCorrenteAL(u"2023"_s, 7, u"G"));
    // MG has no kind 7 list, as the empty answers for kinds 1 to 10 above show. That empty answer
    // equals a default-constructed CamposValue.
    EXPECT_EQ(obj.GetCampos_ContaCorrente(7, u"G"_s), pcasp::CamposValue());
}
