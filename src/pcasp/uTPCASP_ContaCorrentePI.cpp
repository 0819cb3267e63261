// Current-account column lists of the PI plan. Only kinds 2 (up to 2022, from 2023), 15 and
// 16 (up to 2015, from 2016) and 20 (up to 2021, from 2022) read the exercise. Every "G" is
// the select list without its aliases, except kind 20's from 2022, which groups IE before
// FORN_IDENT; kind 0 gets one too.
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

// Constant tables hold the PI plan's current-account column lists, with three rows per kind keyed
// "A", "S" and "G". The "A" row is a comma-separated name list, the "S" row is select text on
// CONDIA_TCE, and the "G" row is Derived except where written out. kPITodosOsAnos serves every
// exercise. kPIVariants picks one of four narrower tables by year range, and each later variant
// links to the one before it. Both meet in kColumnListPI, the only name visible outside the file.
// ColumnListJoin and the shared pieces such as kSurplus, kIntegerGroup and kProgrammeRun come from
// the itens header.
constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;
constexpr auto Derived = ColumnListForm::Derived;

// The account type of kind 2: accounts beginning with 111110100 are type 0 up to 2022; from
// 2023 the stored type 5 is 1 and 6 is 2.
constexpr ListText kTipoContaAte2022{u"CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   "
                                     u"ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO"};
// Both CASE texts end in AS CONTA_TIPO and sit right after CONDIA_TCE.CONTA in kind 2's select.
// Worked values: before 2023, a BALCO beginning '111110100' gives '0' and any other BALCO keeps
// the stored type. From 2023, stored '5' gives '1', '6' gives '2', and '3' stays '3'.
constexpr ListText kTipoContaDesde2023{u"CASE     WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1'     WHEN CONDIA_TCE.CONTA_TIPO "
                                       u"= '6' THEN '2'     ELSE CONDIA_TCE.CONTA_TIPO   END AS CONTA_TIPO"};

// Holds rows for the kinds that do not change with the exercise: 0, 1, 3 to 14, 17 to 19 and 21.
// Kinds 2, 15, 16 and 20 appear only in the variant tables. ColumnListJoin's first argument is the
// separator placed between its pieces: "," for the "A" name lists and ", " for the "S" texts, so
// spliced pieces follow each list's own style.
const ColumnListEntry kPITodosOsAnos[] = {
    {0, u"A", Names, u"UG,BALCO"},
    {0, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
    {0, u"G", Derived, {}},
    {1, u"A", Names, u"UG,FONINDUSO,BALCO,FONRO,FONGRUPO,ISF"},
    {1, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.FONRO", kIntegerGroup,
                    kSurplus, u"CONDIA_TCE.IE">},
    {1, u"G", Derived, {}},
    {3, u"A", Names, u"UG,BALCO,FORN_TIPO,FORN_IDENT,ISF"},
    {3, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT", kSurplus>},
    {3, u"G", Derived, {}},
    {4, u"A", Names, u"UG,FONINDUSO,IE,BALCO,CODRE,FONRO,FONGRUPO,ISF"},
    {4, u"S", Text,
     ColumnListJoin<
         u", ", u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.IE, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO",
         kIntegerGroup, kSurplus>},
    {4, u"G", Derived, {}},
    {5, u"A", Names, u"UG,FONINDUSO,BALCO,CODRE,FONRO,FONGRUPO"},
    {5, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO",
                    kIntegerGroup>},
    {5, u"G", Derived, {}},
    {6, u"A", Names, u"UG,FONINDUSO,BALCO,CODRE,FONRO,FONGRUPO"},
    {6, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO",
                    kIntegerGroup>},
    {6, u"G", Derived, {}},
    {7, u"A", Names, ColumnListJoin<u",", u"UG,BALCO,CDCATEC,CODLO,UO", kProgrammeRunNames, u"FONRO,FONGRUPO,FONINDUSO">},
    {7, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.UO",
                    kProgrammeRun, u"CONDIA_TCE.FONRO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONINDUSO">},
    {7, u"G", Derived, {}},
    {8, u"A", Names,
     ColumnListJoin<u",", u"UG,IE,BALCO,NUMEROATO,CDCATEC,CODLO,UO,FONINDUSO", kProgrammeRunNames,
                    u"FONRO,FONGRUPO,DECRETO_TIPOALT">},
    {8, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.IE, CONDIA_TCE.BALCO, CONDIA_TCE.NUMEROATO, CONDIA_TCE.CDCATEC, "
                    u"CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.FONINDUSO",
                    kProgrammeRun, u"CONDIA_TCE.FONRO", kIntegerGroup, u"CONDIA_TCE.DECRETO_TIPOALT">},
    {8, u"G", Derived, {}},
    {9, u"A", Names, u"UG,BALCO,CODLO,UO,NDOC,ANO_DOC"},
    {9, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC"},
    {9, u"G", Derived, {}},
    {10, u"A", Names, u"UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NDOCA,TIPO_MOV"},
    {10, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
     u"CONDIA_TCE.NDOCA, CONDIA_TCE.TIPO_MOV"},
    {10, u"G", Derived, {}},
    {11, u"A", Names, u"UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NUMLIQ"},
    {11, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
     u"CONDIA_TCE.NUMLIQ, CONDIA_TCE.GRUPO"},
    {11, u"G", Derived, {}},
    {12, u"A", Names,
     u"UG,BALCO,CODLO,UO,NDOC,ANO_DOC,ORDPGSEQ,FONRO,FONGRUPO,VINGRUPO,VINCODIGO,DATA_XML,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,"
     u"DVCONTA_XML,CONTA_TIPO,FORN_IDENT,NUMLIQ,CONTA,FONINDUSO"},
    {12, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC, "
                    u"CONDIA_TCE.ORDPGSEQ, CONDIA_TCE.FONRO",
                    kIntegerGroup,
                    u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.DATA_XML, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                    u"CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA_TIPO, "
                    u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.NUMLIQ, CONDIA_TCE.CONTA, CONDIA_TCE.FONINDUSO, CONDIA_TCE.GRUPO">},
    {12, u"G", Derived, {}},
    {13, u"A", Names, u"UG,BALCO,CODLO,UO,DTREF,ANO_DOC,NDOC,NUMLIQ"},
    {13, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DTREF, CONDIA_TCE.NDOC, "
     u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.NUMLIQ"},
    {13, u"G", Derived, {}},
    {14, u"A", Names, u"UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NUMLIQ"},
    {14, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
     u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.NUMLIQ"},
    {14, u"G", Derived, {}},
    {17, u"A", Names, u"UG,BALCO,CODLO,UO,DATA_XML,DATAE,ANO_DOC,NDOC,FORN_TIPO,FORN_IDENT"},
    {17, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.DATAE, "
     u"CONDIA_TCE.NDOC, CONDIA_TCE.FORN_IDENT"},
    {17, u"G", Derived, {}},
    {18, u"A", Names, u"UG,BALCO,ORGAORECEBEDOR"},
    {18, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR"},
    {18, u"G", Derived, {}},
    {19, u"A", Names, u"UG,BALCO,ORGAOCONCESSOR"},
    {19, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ORGAOCONCESSOR"},
    {19, u"G", Derived, {}},
    {21, u"A", Names, u"UG,BALCO,ISF"},
    {21, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {21, u"G", Derived, {}},
};

// Covers kinds 2, 15, 16 and 20 for exercises up to 2015. Only kind 2 uses the pre-2023
// account-type CASE, placed after CONDIA_TCE.CONTA and before kSurplus.
const ColumnListEntry kPIAte2015[] = {
    {2, u"A", Names,
     u"UG,FONINDUSO,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,CONTA_TIPO,ISF,FONRO,FONGRUPO,TIPO_MOV"},
    {2, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                    u"CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA",
                    kTipoContaAte2022, kSurplus, u"CONDIA_TCE.FONRO", kIntegerGroup, u"CONDIA_TCE.TIPO_MOV, CONDIA_TCE.IE">},
    {2, u"G", Derived, {}},
    {15, u"A", Names, u"UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NUMLIQ"},
    {15, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
     u"CONDIA_TCE.ANO_DOC"},
    {15, u"G", Derived, {}},
    {16, u"A", Names,
     u"UG,BALCO,CODLO,UO,NDOC,ANO_DOC,DATA_XML,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,CONTA_TIPO,ORDPGSEQ"},
    {16, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, "
     u"CONDIA_TCE.DATA_XML, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, "
     u"CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA_TIPO, CONDIA_TCE.ORDPGSEQ"},
    {16, u"G", Derived, {}},
    {20, u"A", Names, u"UG,BALCO,ISF,ANO_DOC,DATA_XML,NUMLIQ"},
    {20, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, "
                    u"CONDIA_TCE.NUMLIQ, CONDIA_TCE.IE">},
    {20, u"G", Derived, {}},
};

// Replaces kinds 15 and 16 only. Kind 15 adds NDOC_TIPO to both lists. Kind 16 grows from fourteen
// names to twenty, adding NDOC_TIPO, NUMLIQ, FONRO, FONGRUPO, CONTA and FONINDUSO. The name
// DVCONTA_XML is split over two adjacent literals, which the compiler joins into one.
const ColumnListEntry kPI2016a2021[] = {
    {15, u"A", Names, u"UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NDOC_TIPO,NUMLIQ"},
    {15, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
     u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.NUMLIQ"},
    {15, u"G", Derived, {}},
    {16, u"A", Names,
     u"UG,BALCO,CODLO,UO,NDOC,NDOC_TIPO,ANO_DOC,DATA_XML,BANCO,AGENCIA,DVAGENCIA,NUMLIQ,FONRO,FONGRUPO,CONTA_XML,DVCONTA_"
     u"XML,CONTA_TIPO,ORDPGSEQ,CONTA,FONINDUSO"},
    {16, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, "
     u"CONDIA_TCE.DATA_XML, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, CONDIA_TCE.NUMLIQ, "
     u"CONDIA_TCE.FONRO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.ATO_DATA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, "
     u"CONDIA_TCE.CONTA_TIPO, CONDIA_TCE.ORDPGSEQ, CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CONTA, "
     u"CONDIA_TCE.FONINDUSO"},
    {16, u"G", Derived, {}},
};

// Replaces kind 20 for 2022 only and adds FORN_IDENT and TIPO_RECURSO to both lists. Its "G" row
// is written as Text because it differs from the alias-free select: it splices kIsf where the
// select has kSurplus, and it also changes the IE order noted above.
const ColumnListEntry kPI2022[] = {
    {20, u"A", Names, u"UG,BALCO,ISF,ANO_DOC,DATA_XML,NUMLIQ,TIPO_RECURSO,FORN_IDENT"},
    {20, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus,
                    u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, "
                    u"CONDIA_TCE.NUMLIQ, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.IE, CONDIA_TCE.TIPO_RECURSO">},
    {20, u"G", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kIsf,
                    u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, "
                    u"CONDIA_TCE.NUMLIQ, CONDIA_TCE.IE, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.TIPO_RECURSO">},
};

// Replaces kind 2 from 2023. The row is the same as kPIAte2015's kind 2 except that
// kTipoContaDesde2023 stands in place of kTipoContaAte2022.
const ColumnListEntry kPIDesde2023[] = {
    {2, u"A", Names,
     u"UG,FONINDUSO,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,CONTA_TIPO,ISF,FONRO,FONGRUPO,TIPO_MOV"},
    {2, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                    u"CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA",
                    kTipoContaDesde2023, kSurplus, u"CONDIA_TCE.FONRO", kIntegerGroup,
                    u"CONDIA_TCE.TIPO_MOV, CONDIA_TCE.IE">},
    {2, u"G", Derived, {}},
};

// The ranges are INT_MIN to 2015, 2016 to 2021, 2022, and 2023 to INT_MAX, so every exercise falls
// in exactly one. A new boundary must keep the ranges adjacent and non-overlapping. The fourth
// field points to the preceding element, which the array can name while it is being initialised.
// By the year ranges stated above, that link is how kind 2 from kPIAte2015 still reaches 2016 to
// 2022.
const ColumnListVariant kPIVariants[] = {
    {INT_MIN, 2015, kPIAte2015},
    {2016, 2021, kPI2016a2021, &kPIVariants[0]},
    {2022, 2022, kPI2022, &kPIVariants[1]},
    {2023, INT_MAX, kPIDesde2023, &kPIVariants[2]},
};

} // namespace

// Combines the year variants with the all-years table. kColumnListPR passes the same false with no
// variants.
const ColumnListPlan kColumnListPI{kPIVariants, false, kPITodosOsAnos};

} // namespace pcasp
