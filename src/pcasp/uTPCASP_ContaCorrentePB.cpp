// Current-account column lists of the PB plan. Only kinds 3 and 4 (up to 2021, from 2022)
// read the exercise; kind 3's lists are the same in both periods.
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

using enum ColumnListForm;

// The plan keys kinds 0 and 1 by one expression, which the detail statement runs as it
// stands. Its keys of the other kinds group a code built of the selected columns instead of
// the columns themselves, and some read VINCODIGO, DESCON and DESCON_DETALHE, which the
// statement does not join: refused whole, they are answered by the select list's items.
constexpr ListText kPBChave0{u"'Sem conta corrente'"};
constexpr ListText kPBChave1{u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
// The court's source code, read by the plan from VINCODIGO, which the detail statement does
// not join: the line's own earmark group and code, as the PE keys of 2015 to 2020 read it.
constexpr ListText kPBVinculoTce{u"CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO AS VINCODIGO_TCE"};

const ColumnListEntry kPBTodosOsAnos[] = {
    {0, u"A", Names, u"UG,BALCO"},
    {0, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
    {0, u"G", Text, kPBChave0},
    {1, u"A", Names, u"UG,BALCO,ISF"},
    {1, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {1, u"G", Text, kPBChave1},
    {2, u"A", Names, u"UG,BALCO,CODLO,NDOC,ANO_DOC"},
    {2, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC"},
    {2, u"G", Derived, {}},
    {5, u"A", Names, u"UG,BALCO,CONTA,ISF"},
    {5, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA", kSurplus>},
    {5, u"G", Derived, {}},
    {6, u"A", Names, ColumnListJoin<u",", u"UG,BALCO,CODLO", kProgrammeRunNames, u"CDCATEC,VINCODIGO_TCE">},
    {6, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO", kProgrammeRun, u"CONDIA_TCE.CDCATEC",
                    kPBVinculoTce>},
    {6, u"G", Derived, {}},
    {7, u"A", Names, u"UG,BALCO,FORN_IDENT,ISF"},
    {7, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT", kSurplus>},
    {7, u"G", Derived, {}},
    {8, u"A", Names, u"UG,BALCO,CODLO,NDOC,NUMLIQ,ISF"},
    {8, u"S", Text,
     ColumnListJoin<
         u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.NUMLIQ",
         kSurplus>},
    {8, u"G", Derived, {}},
    {9, u"A", Names, u"UG,BALCO,CODLO,NDOC,ANO_DOC"},
    {9, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"},
    {9, u"G", Derived, {}},
    {10, u"A", Names, u"UG,BALCO,CDPROGRAMA,CDPROJATIV,EXERC_COMPET"},
    {10, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.EXERC_COMPET"},
    {10, u"G", Derived, {}},
};

const ColumnListEntry kPBAte2021[] = {
    {3, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Derived, {}},
    {4, u"A", Names, u"UG,BALCO,CODRE,VINCODIGO_TCE"},
    {4, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE", kPBVinculoTce>},
    {4, u"G", Derived, {}},
};

const ColumnListEntry kPBDesde2022[] = {
    {3, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Derived, {}},
    {4, u"A", Names, u"UG,BALCO,CODRE,FONCODIGO"},
    {4, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONCODIGO"},
    {4, u"G", Derived, {}},
};

const ColumnListVariant kPBVariants[] = {
    {INT_MIN, 2021, kPBAte2021},
    {2022, INT_MAX, kPBDesde2022},
};

} // namespace

const ColumnListPlan kColumnListPB{kPBVariants, false, kPBTodosOsAnos};

} // namespace pcasp
