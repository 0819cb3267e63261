// Current-account column lists of the AL plan, written for a query of its own: the journal
// lines are A, their chart entry B, and the entity C, which the "L" list joins. A select
// list ends with ", " (its caller puts further columns behind it) and a grouping list
// begins with " ," (its caller appends it to its own items). Nothing before 2022; from 2025
// kinds 2 and 3 add the two parts of the source of funds.
#include "pcasp/uTPCASP_ContaCorrente.h"

namespace pcasp {

namespace {

constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;

// An item of a select list: its expression and its alias.
template<ListText Expression, ListText Alias>
inline constexpr auto Item = ColumnListJoinText<u" AS ", Expression, Alias>;

template<ListText... Items>
inline constexpr std::u16string_view Select = ColumnListJoin<u"", u" ", ColumnListJoinText<u", ", Items...>, u", ">;

template<ListText... Expressions>
inline constexpr std::u16string_view Grouping = ColumnListJoin<u"", u" ,", ColumnListJoinText<u", ", Expressions...>, u"  ">;

// The expressions of the items.
constexpr ListText kPO{u"CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' "
                       u"ELSE '10131' END"};
constexpr ListText kFP{u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
                       u"B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end"};
constexpr ListText kDC3{u"'0'"};
constexpr ListText kDC8{u"case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND coalesce(a.isf, "
                        u"B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end"};
constexpr ListText kFR{u"SUBSTRING(A.FONRO FROM 1 FOR 4)"};
constexpr ListText kCO{u"CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN "
                       u"NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL "
                       u"  ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END"};
constexpr ListText kNR{u"SUBSTRING(A.CODRE FROM 1 FOR 8)"};
constexpr ListText kFuncao{u"A.CDFUNCAO"};
constexpr ListText kSubfuncao{u"A.CDSUBFUNCAO"};
constexpr auto kFS = ColumnListJoinText<u"||", kFuncao, kSubfuncao>;
constexpr ListText kND{u"A.CDCATEC"};
constexpr ListText kAI{u"A.ANO_DOC"};

constexpr auto kPOItem = Item<kPO, u"PO">;
constexpr auto kFPItem = Item<kFP, u"FP">;
constexpr auto kDC3Item = Item<kDC3, u"DC">;
constexpr auto kDC8Item = Item<kDC8, u"DC">;
constexpr auto kFRItem = Item<kFR, u"FR">;
constexpr auto kCOItem = Item<kCO, u"CO">;
constexpr auto kNRItem = Item<kNR, u"NR">;
constexpr auto kFSItem = Item<kFS, u"FS">;
constexpr auto kNDItem = Item<kND, u"ND">;
constexpr auto kAIItem = Item<kAI, u"AI">;

constexpr std::u16string_view kJoin = u" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";

// The function and subfunction are grouped as their two columns; the constant of kind 3 is
// not grouped.
const ColumnListEntry kAL2022a2024[] = {
    {0, u"A", Names, u"UG,BALCO"},
    {0, u"S", Text, u""},
    {0, u"L", Text, u""},
    {0, u"G", Text, u""},
    {1, u"A", Names, u"UG,BALCO"},
    {1, u"S", Text, Select<kPOItem>},
    {1, u"L", Text, kJoin},
    {1, u"G", Text, Grouping<kPO>},
    {2, u"A", Names, u"UG,BALCO,ISF"},
    {2, u"S", Text, Select<kPOItem, kFPItem>},
    {2, u"L", Text, kJoin},
    {2, u"G", Text, Grouping<kPO, kFP>},
    {3, u"A", Names, u"UG,BALCO,ISF"},
    {3, u"S", Text, Select<kPOItem, kFPItem, kDC3Item>},
    {3, u"L", Text, kJoin},
    {3, u"G", Text, Grouping<kPO, kFP>},
    {4, u"A", Names, u"UG,BALCO,ISF,FONRO"},
    {4, u"S", Text, Select<kPOItem, kFPItem, kFRItem, kCOItem>},
    {4, u"L", Text, kJoin},
    {4, u"G", Text, Grouping<kPO, kFP, kFR, kCO>},
    {5, u"A", Names, u"UG,BALCO,FONRO"},
    {5, u"S", Text, Select<kPOItem, kFRItem, kCOItem>},
    {5, u"L", Text, kJoin},
    {5, u"G", Text, Grouping<kPO, kFR, kCO>},
    {6, u"A", Names, u"UG,BALCO,CODRE,FONRO"},
    {6, u"S", Text, Select<kPOItem, kFRItem, kCOItem, kNRItem>},
    {6, u"L", Text, kJoin},
    {6, u"G", Text, Grouping<kPO, kFR, kCO, kNR>},
    {7, u"A", Names, u"UG,BALCO,CDCATEC,CDFUNCAO,CDSUBFUNCAO,FONRO"},
    {7, u"S", Text, Select<kPOItem, kFSItem, kFRItem, kCOItem, kNDItem>},
    {7, u"L", Text, kJoin},
    {7, u"G", Text, Grouping<kPO, kFuncao, kSubfuncao, kFR, kCO, kND>},
    {8, u"A", Names, u"UG,BALCO,ISF,FONRO"},
    {8, u"S", Text, Select<kPOItem, kFPItem, kFRItem, kDC8Item>},
    {8, u"L", Text, kJoin},
    {8, u"G", Text, Grouping<kPO, kFP, kFR, kDC8>},
    {9, u"A", Names, u"UG,BALCO,CDCATEC,CDFUNCAO,CDSUBFUNCAO,FONRO,ANO_DOC,NDOC"},
    {9, u"S", Text, Select<kPOItem, kFSItem, kFRItem, kCOItem, kNDItem, kAIItem>},
    {9, u"L", Text, kJoin},
    {9, u"G", Text, Grouping<kPO, kFuncao, kSubfuncao, kFR, kCO, kND, kAI>},
};

const ColumnListEntry kALDesde2025[] = {
    {2, u"A", Names, u"UG,BALCO,ISF"},
    {2, u"S", Text, Select<kPOItem, kFPItem, kFRItem, kCOItem>},
    {2, u"L", Text, kJoin},
    {2, u"G", Text, Grouping<kPO, kFP, kFR, kCO>},
    {3, u"A", Names, u"UG,BALCO,ISF"},
    {3, u"S", Text, Select<kPOItem, kFPItem, kDC3Item, kFRItem, kCOItem>},
    {3, u"L", Text, kJoin},
    {3, u"G", Text, Grouping<kPO, kFP, kFR, kCO>},
};

const ColumnListVariant kALVariants[] = {
    {2022, 2024, kAL2022a2024},
    {2025, INT_MAX, kALDesde2025, &kALVariants[0]},
};

} // namespace

const ColumnListPlan kColumnListAL{kALVariants};

} // namespace pcasp
