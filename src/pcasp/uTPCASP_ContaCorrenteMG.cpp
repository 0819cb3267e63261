// Current-account column lists of the MG plan: up to 2020, 2021 to 2022 and from 2023, when
// the single source code becomes FONINDUSO, FONGRUPO, FONCODIGO and FONRO; kind 20 changes its
// "TCES" again in 2024 and kind 29 its lists in 2025. Kinds 1 to 10 are never answered.
// "TCES" is the select list with its source-of-funds columns replaced by the entity's source
// expression, spliced in by the lookup, and "TCEG" its grouping counterpart; their callers
// join TABUNIDADE. From 2023 the items that replace removed ones stand where the first
// removed one stood; kinds 27 and 28, which remove nothing, add the source at the end.
// Kind 0 answers every mode with the fallback's select list and its grouping form.
#include "pcasp/uTPCASP_ContaCorrente.h"

namespace pcasp {

namespace {

// Local names for the three row forms, used as the third field of the rows in the year tables
// below.
constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;
constexpr auto Derived = ColumnListForm::Derived;

// Kind 0's select list, used as both its S and its TCES row. Its G and TCEG rows are Derived with
// an empty value, so both come from S. Stripping the trailing " AS ISF" leaves
// "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
// as the grouping text, with the final space kept. Its A names end in ISF, matching the alias. No
// later variant lists kind 0, so every year reaches these rows through the base chain.
constexpr std::u16string_view kKind0Select =
    u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";

// The surplus indicator of the line, else of its account.
constexpr ListText kIsf{u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
// kIsf with " AS ISF" appended, for select lists. The hand-written grouping rows of kind 16 use
// the bare kIsf instead. kIsf is also what WithoutAliases leaves of this item when a Derived row
// strips it: the alias stands outside the COALESCE parentheses, so it is the trailing one that
// goes. Select and grouping therefore name the same expression.
constexpr auto kSurplus = ColumnListJoinText<u" AS ", kIsf, u"ISF">;
// A null action code becomes '0000'. Used by kind 14 in its S and TCES rows, in the table up to
// 2020 and in 2023. Kind 14's written G repeats "COALESCE(CONDIA_TCE.CDACAO, '0000')" without the
// alias. Its TCEG, Derived from TCES, drops " AS CDACAO" and reaches the same expression, so lines
// with a null code group together under '0000'.
constexpr ListText kAcao14{u"COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO"};
// Like kAcao14, but NULLIF first turns an empty code into null, so both '' and null come out as
// '0000'. Kind 20 uses it from 2021 on; up to 2020, kind 20 selects the raw CDACAO. The
// written-out TCEG rows of kind 20 in 2021 to 2022, 2023 and 2024 group by the same
// COALESCE(NULLIF(...)) expression without the alias.
constexpr ListText kAcao20{u"COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000') AS CDACAO"};
// The source code with null read as 0, bare, for the hand-written grouping lists from 2023: kind
// 14's G, kind 16's G and kind 20's TCEG. Because the grouping uses the COALESCE value, a line
// whose FONRO is null falls into the same group as one whose FONRO is 0, matching what the select
// column shows.
constexpr ListText kFonro{u"COALESCE(CONDIA_TCE.FONRO,0)"};
// kFonro aliased as FONRO. From 2023 it follows FONINDUSO, FONGRUPO and FONCODIGO in every select
// list where it appears. A row Derived from such a list strips " AS FONRO" and groups by kFonro.
constexpr auto kFonroItem = ColumnListJoinText<u" AS ", kFonro, u"FONRO">;
// Only six codes pass; any other, and none, is 0.
constexpr ListText kFonroRestrito{u"CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN (3110,3120,3210,3220,7000,7001) THEN 0 "
                                  u"ELSE COALESCE(CONDIA_TCE.FONRO,0) end  AS FONRO"};
// The entity's source expression.
constexpr auto kFonte = ColumnListJoinText<u" AS ", kFiltroFonte, u"FONTERECURSO">;
// The source only for lines whose surplus indicator is F.
constexpr auto kFonteSeSuperavit = ColumnListJoinText<u"", u"CASE   WHEN ", kIsf, u" = 'F' THEN ", kFiltroFonte, u" ",
                                                      u"  ELSE NULL ", u"END AS FONTERECURSO">;
// 10000 for documents of the exercise or without a year, else 2 and the document's year.
constexpr ListText kTipoRecurso{u"CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) OR "
                                u"(CONDIA_TCE.ANO_DOC IS NULL)) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS  "
                                u"TIPORECURSO"};
// TIPO_RECURSO read straight from the line, aliased without the AS keyword. Only kind 20's TCES of
// 2024 uses it. That kind's TCEG there is written out with CONDIA_TCE.TIPO_RECURSO, so this item
// is never passed to WithoutAliases, which looks for " AS NAME".
constexpr ListText kTipoRecurso2024{u"CONDIA_TCE.TIPO_RECURSO TIPORECURSO"};

// The root of the year chain, for every exercise up to 2020, with no base. Kinds 1 to 10, and any
// kind above 28, get nothing in these years. Each kind has the five modes A, S, G, TCES and TCEG.
// Where TCES only repeats S, TCEG is Derived from S. Where TCES splices in kFonte, TCEG is Derived
// from "TCES". For example, kind 12's TCEG becomes "CONDIA_TCE.UG, CONDIA_TCE.BALCO,
// CONDIA_TCE.CODRE, " plus the source expression, without " AS FONTERECURSO". Kind 20 writes its
// TCEG out instead, grouping ANO_DOC where its TCES ends with kTipoRecurso.
const ColumnListEntry kMGAte2020[] = {
    {0, u"A", Names, u"UG,BALCO,ISF"},
    {0, u"S", Text, kKind0Select},
    {0, u"G", Derived, {}},
    {0, u"TCES", Text, kKind0Select},
    {0, u"TCEG", Derived, {}},
    {11, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO"},
    {11, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, "
     u"CONDIA_TCE.VINCODIGO"},
    {11, u"G", Derived, {}},
    {11, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO",
                    kFonte>},
    {11, u"TCEG", Derived, u"TCES"},
    {12, u"A", Names, u"UG,BALCO,CODRE,FONCODIGO,VINGRUPO,VINCODIGO"},
    {12, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {12, u"G", Derived, {}},
    {12, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE", kFonte>},
    {12, u"TCEG", Derived, u"TCES"},
    {13, u"A", Names, u"UG,BALCO,CDPROGRAMA,CDPROJATIV,CDACAO"},
    {13, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO"},
    {13, u"G", Derived, {}},
    {13, u"TCES", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO"},
    {13, u"TCEG", Derived, {}},
    {14, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,NDOC,ANO_DOC"},
    {14, u"S", Text,
     ColumnListJoin<
         u", ",
         u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
         u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
         kAcao14, u"CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC">},
    {14, u"G", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000'), CONDIA_TCE.VINGRUPO, "
     u"CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"},
    {14, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao14, kFonte, u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC">},
    {14, u"TCEG", Derived, u"TCES"},
    {15, u"A", Names, u"UG,BALCO,ISF"},
    {15, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, u"CONDIA_TCE.IE">},
    {15, u"G", Derived, {}},
    {15, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, u"CONDIA_TCE.IE">},
    {15, u"TCEG", Derived, {}},
    {16, u"A", Names, u"UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO"},
    {16, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO">},
    {16, u"G", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kIsf,
                    u"CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.VINGRUPO">},
    {16, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, kFonte>},
    {16, u"TCEG", Derived, u"TCES"},
    {17, u"A", Names, u"UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO,CONTA"},
    {17, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.CONTA">},
    {17, u"G", Derived, {}},
    {17, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, kFonte, u"CONDIA_TCE.CONTA">},
    {17, u"TCEG", Derived, u"TCES"},
    {18, u"A", Names, u"UG,BALCO,FONCODIGO,VINGRUPO,VINCODIGO"},
    {18, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {18, u"G", Derived, {}},
    {18, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kFonte>},
    {18, u"TCEG", Derived, u"TCES"},
    {19, u"A", Names, u"UG,BALCO,FORN_IDENT,FORN_TIPO"},
    {19, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
    {19, u"G", Derived, {}},
    {19, u"TCES", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
    {19, u"TCEG", Derived, {}},
    {20, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,FORN_IDENT,"
     u"FORN_TIPO,ANO_DOC"},
    {20, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, "
     u"CONDIA_TCE.VINCODIGO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC"},
    {20, u"G", Derived, {}},
    {20, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO",
                    kFonte, u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO", kTipoRecurso>},
    {20, u"TCEG", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO",
                    kFiltroFonte, u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
    {21, u"A", Names, u"UG,BALCO,FONCODIGO,VINGRUPO,FORN_IDENT,FORN_TIPO"},
    {21, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FONCODIGO, "
     u"CONDIA_TCE.VINGRUPO"},
    {21, u"G", Derived, {}},
    {21, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO", kFonte>},
    {21, u"TCEG", Derived, u"TCES"},
    {22, u"A", Names, u"UG,BALCO,ISF,CONTA"},
    {22, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, u"CONDIA_TCE.CONTA">},
    {22, u"G", Derived, {}},
    {22, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, u"CONDIA_TCE.CONTA">},
    {22, u"TCEG", Derived, {}},
    {23, u"A", Names, u"UG,BALCO,CODRE"},
    {23, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"},
    {23, u"G", Derived, {}},
    {23, u"TCES", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"},
    {23, u"TCEG", Derived, {}},
    {24, u"A", Names, u"UG,BALCO,CODLO"},
    {24, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO"},
    {24, u"G", Derived, {}},
    {24, u"TCES", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO"},
    {24, u"TCEG", Derived, {}},
    {25, u"A", Names, u"UG,BALCO,CODRE,ISF"},
    {25, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE", kSurplus>},
    {25, u"G", Derived, {}},
    {25, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE", kSurplus>},
    {25, u"TCEG", Derived, {}},
    {26, u"A", Names, u"UG,BALCO,FORN_TIPO,FORN_IDENT,ISF"},
    {26, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT", kSurplus>},
    {26, u"G", Derived, {}},
    {26, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT", kSurplus>},
    {26, u"TCEG", Derived, {}},
    {27, u"A", Names, u"UG,BALCO,CODLO,FONCODIGO,VINGRUPO,ISF"},
    {27, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO",
                    kSurplus>},
    {27, u"G", Derived, {}},
    {27, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO", kFonte, kSurplus>},
    {27, u"TCEG", Derived, u"TCES"},
    {28, u"A", Names, u"UG,BALCO,CONTA,FONCODIGO,VINGRUPO"},
    {28, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO"},
    {28, u"G", Derived, {}},
    {28, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA", kFonte>},
    {28, u"TCEG", Derived, u"TCES"},
};

// Base: the table up to 2020, which answers kinds 0, 11 to 15, 18, 19, 21 and 23 to 27 in these
// years. Kind 16's TCES uses kFonteSeSuperavit. Its derived TCEG keeps the whole CASE and loses
// only " AS FONTERECURSO", so a line whose surplus indicator is not F groups under a null source.
// Kinds 17, 22 and 28 keep CONTA in their names lists but leave it out of S and TCES. Kind 20
// switches to kAcao20. Kinds 29 to 31 appear for the first time, and kind 30's derived G and TCEG
// strip " AS TIPOEMP_RPPS" to group by CONDIA_TCE.TIPO_MOV.
const ColumnListEntry kMG2021a2022[] = {
    {16, u"A", Names, u"UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO"},
    {16, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO">},
    {16, u"G", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kIsf,
                    u"CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.VINGRUPO">},
    {16, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, kFonteSeSuperavit>},
    {16, u"TCEG", Derived, u"TCES"},
    {17, u"A", Names, u"UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO,CONTA"},
    {17, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO">},
    {17, u"G", Derived, {}},
    {17, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, kFonte>},
    {17, u"TCEG", Derived, u"TCES"},
    {20, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,FORN_IDENT,"
     u"FORN_TIPO,ANO_DOC"},
    {20, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao20,
                    u"CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FORN_IDENT, "
                    u"CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
    {20, u"G", Derived, {}},
    {20, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao20, kFonte, u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO", kTipoRecurso>},
    {20, u"TCEG", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
                    u"COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000')",
                    kFiltroFonte, u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
    {22, u"A", Names, u"UG,BALCO,ISF,CONTA"},
    {22, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {22, u"G", Derived, {}},
    {22, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {22, u"TCEG", Derived, {}},
    {28, u"A", Names, u"UG,BALCO,CONTA,FONCODIGO,VINGRUPO"},
    {28, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO"},
    {28, u"G", Derived, {}},
    {28, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kFonte>},
    {28, u"TCEG", Derived, u"TCES"},
    {29, u"A", Names, u"UG,BALCO,FONCODIGO,VINGRUPO,ISF"},
    {29, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO", kSurplus>},
    {29, u"G", Derived, {}},
    {29, u"TCES", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kFonte, kSurplus>},
    {29, u"TCEG", Derived, u"TCES"},
    {30, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,TIPO_MOV"},
    {30, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, "
     u"CONDIA_TCE.VINCODIGO, CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS"},
    {30, u"G", Derived, {}},
    {30, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO",
                    kFonte, u"CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS">},
    {30, u"TCEG", Derived, u"TCES"},
    {31, u"A", Names, u"UG,BALCO,CODRE,FONCODIGO,VINGRUPO,VINCODIGO,COMPFR_STN"},
    {31, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
     u"CONDIA_TCE.COMPFR_STN"},
    {31, u"G", Derived, {}},
    {31, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ano_contrato, "
                    u"CONDIA_TCE.contrato",
                    kFonte, u"CONDIA_TCE.COMPFR_STN">},
    {31, u"TCEG", Derived, u"TCES"},
};

// Base: 2021 to 2022, whose own base is the table up to 2020. Kind 22 comes from the former, and
// kinds 0, 13, 15, 19 and 23 to 26 from the latter. Only kind 17 has an AP row, a names list
// without the source columns. Years before 2023 have no AP row, so that mode finds nothing there,
// while 2024 and later reach this row through their bases. Kinds 16, 17, 31 and 32 select
// kFonroRestrito in TCES: a FONRO of 3110 stays 3110, while 1500 or null gives 0. Kinds 14 and 16
// write their G out, with the bare kIsf and kFonro. Kind 32 starts here.
const ColumnListEntry kMG2023[] = {
    {11, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,"
     u"VINCODIGO"},
    {11, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, "
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO">},
    {11, u"G", Derived, {}},
    {11, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, "
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, kFonte>},
    {11, u"TCEG", Derived, u"TCES"},
    {12, u"A", Names, u"UG,BALCO,CODRE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO"},
    {12, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                    u"CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO">},
    {12, u"G", Derived, {}},
    {12, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                    u"CONDIA_TCE.FONCODIGO",
                    kFonroItem, kFonte>},
    {12, u"TCEG", Derived, u"TCES"},
    {14, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,"
     u"VINCODIGO,NDOC,ANO_DOC"},
    {14, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao14, u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC">},
    {14, u"G", Text,
     ColumnListJoin<
         u", ",
         u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
         u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000'), "
         u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
         kFonro, u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC">},
    {14, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao14, u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO", kFonte, u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC">},
    {14, u"TCEG", Derived, u"TCES"},
    {16, u"A", Names, u"UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO"},
    {16, u"S", Text,
     ColumnListJoin<
         u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
         u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
         kFonroItem>},
    {16, u"G", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kIsf,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonro,
                    u"CONDIA_TCE.VINCODIGO, CONDIA_TCE.VINGRUPO">},
    {16, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus, u"CONDIA_TCE.VINGRUPO", kFonteSeSuperavit,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroRestrito>},
    {16, u"TCEG", Derived, u"TCES"},
    {17, u"A", Names, u"UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,CONTA"},
    {17, u"AP", Names, u"UG,BALCO,ISF,CONTA"},
    {17, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.CONTA">},
    {17, u"G", Derived, {}},
    {17, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroRestrito,
                    u"CONDIA_TCE.VINGRUPO", kFonte>},
    {17, u"TCEG", Derived, u"TCES"},
    {18, u"A", Names, u"UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO"},
    {18, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO">},
    {18, u"G", Derived, {}},
    {18, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kFonte>},
    {18, u"TCEG", Derived, u"TCES"},
    {20, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,"
     u"VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC,TIPO_RECURSO"},
    {20, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao20, u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, "
                    u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO">},
    {20, u"G", Derived, {}},
    {20, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao20, u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO", kFonte, kTipoRecurso,
                    u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
    {20, u"TCEG", Text,
     ColumnListJoin<
         u", ",
         u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
         u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), "
         u"'0000'), CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
         kFonro, u"CONDIA_TCE.VINGRUPO", kFiltroFonte,
         u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
    {21, u"A", Names, u"UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,FORN_IDENT,FORN_TIPO"},
    {21, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FONINDUSO, "
                    u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO">},
    {21, u"G", Derived, {}},
    {21, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FONINDUSO, "
                    u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, kFonte>},
    {21, u"TCEG", Derived, u"TCES"},
    {27, u"A", Names, u"UG,BALCO,CODLO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,ISF"},
    {27, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                    u"CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kSurplus>},
    {27, u"G", Derived, {}},
    {27, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                    u"CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kSurplus, kFonte>},
    {27, u"TCEG", Derived, u"TCES"},
    {28, u"A", Names, u"UG,BALCO,CONTA,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO"},
    {28, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO">},
    {28, u"G", Derived, {}},
    {28, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kFonte>},
    {28, u"TCEG", Derived, u"TCES"},
    {29, u"A", Names, u"UG,BALCO,DIVIDACONSOLIDADA,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,ISF"},
    {29, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.DIVIDACONSOLIDADA, CONDIA_TCE.FONINDUSO, "
                    u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kSurplus>},
    {29, u"G", Derived, {}},
    {29, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kFonte,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem, u"CONDIA_TCE.VINGRUPO",
                    kSurplus>},
    {29, u"TCEG", Derived, u"TCES"},
    {30, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,"
     u"VINCODIGO,TIPO_MOV"},
    {30, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, "
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS">},
    {30, u"G", Derived, {}},
    {30, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, "
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kFonte, u"CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS">},
    {30, u"TCEG", Derived, u"TCES"},
    {31, u"A", Names, u"UG,BALCO,CODRE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,COMPFR_STN"},
    {31, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                    u"CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.COMPFR_STN">},
    {31, u"G", Derived, {}},
    {31, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                    u"CONDIA_TCE.FONCODIGO",
                    kFonroRestrito,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ano_contrato, CONDIA_TCE.contrato", kFonte,
                    u"CONDIA_TCE.COMPFR_STN">},
    {31, u"TCEG", Derived, u"TCES"},
    {32, u"A", Names, u"UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,CONTA"},
    {32, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO">},
    {32, u"G", Derived, {}},
    {32, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroRestrito,
                    u"CONDIA_TCE.VINGRUPO", kFonte>},
    {32, u"TCEG", Derived, u"TCES"},
};

// Only kind 20 changes from 2023. Its TCES selects kTipoRecurso2024 where 2023 had the
// kTipoRecurso CASE, and its TCEG groups CONDIA_TCE.TIPO_RECURSO after the spliced source. The A,
// S and G rows repeat 2023's unchanged: a base answers only the kinds a variant does not list, so
// leaving them out would leave those modes of kind 20 unanswered in 2024. Every other kind falls
// through to 2023 and earlier.
const ColumnListEntry kMG2024[] = {
    {20, u"A", Names,
     u"UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,"
     u"VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC,TIPO_RECURSO"},
    {20, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao20, u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, "
                    u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO">},
    {20, u"G", Derived, {}},
    {20, u"TCES", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
                    u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV",
                    kAcao20, u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO", kFonroItem,
                    u"CONDIA_TCE.VINGRUPO", kFonte, kTipoRecurso2024,
                    u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
    {20, u"TCEG", Text,
     ColumnListJoin<
         u", ",
         u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
         u"CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), "
         u"'0000'), CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
         kFonro, u"CONDIA_TCE.VINGRUPO", kFiltroFonte,
         u"CONDIA_TCE.TIPO_RECURSO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC">},
};

// From 2025 only kind 29 changes. S adds PROCESSO, DTREF, NUMEROATO and ATO_DATA after
// DIVIDACONSOLIDADA. TCES adds the same four after the spliced source and, as in 2023, leaves
// DIVIDACONSOLIDADA out. G strips the FONRO and ISF aliases from S, and TCEG strips those and
// FONTERECURSO from TCES. Kind 20 comes from 2024, and every other kind comes from 2023 and
// earlier.
const ColumnListEntry kMGDesde2025[] = {
    {29, u"A", Names,
     u"UG,BALCO,DIVIDACONSOLIDADA,PROCESSO,DTREF,NUMEROATO,ATO_DATA,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,ISF"},
    {29, u"S", Text,
     ColumnListJoin<
         u", ",
         u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.DIVIDACONSOLIDADA, CONDIA_TCE.PROCESSO, CONDIA_TCE.DTREF, "
         u"CONDIA_TCE.NUMEROATO, CONDIA_TCE.ATO_DATA, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
         kFonroItem, u"CONDIA_TCE.VINGRUPO", kSurplus>},
    {29, u"G", Derived, {}},
    {29, u"TCES", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kFonte,
                    u"CONDIA_TCE.PROCESSO, CONDIA_TCE.DTREF, CONDIA_TCE.NUMEROATO, CONDIA_TCE.ATO_DATA, "
                    u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO",
                    kFonroItem, u"CONDIA_TCE.VINGRUPO", kSurplus>},
    {29, u"TCEG", Derived, u"TCES"},
};

// Year ranges are inclusive and meet end to end from INT_MIN to INT_MAX, so every converted year
// selects exactly one variant: 2022 the second, 2023 the third, 2031 the last. Each base points at
// the element before it, so a lookup walks back through the earlier tables. For example, kind 13
// asked for 2025 passes the 2025, 2024, 2023 and 2021 to 2022 tables before the table up to 2020
// answers. No table lists kinds 1 to 10. unansweredIsEmptyText stays false throughout, so those
// kinds get nothing rather than an empty text.
const ColumnListVariant kMGVariants[] = {
    {INT_MIN, 2020, kMGAte2020},
    {2021, 2022, kMG2021a2022, &kMGVariants[0]},
    {2023, 2023, kMG2023, &kMGVariants[1]},
    {2024, 2024, kMG2024, &kMGVariants[2]},
    {2025, INT_MAX, kMGDesde2025, &kMGVariants[3]},
};

} // namespace

// readsYear keeps its default of true, so each call converts the exercise. A non-numeric exercise
// raises the conversion error even for kind 0, whose rows are the same in every year. There are no
// yearFree rows, and the variant is chosen by the converted year, never by the exercise text.
const ColumnListPlan kColumnListMG{kMGVariants};

} // namespace pcasp
