// Current-account column lists of the PE plan. The lists of kinds 2 to 5 and 7 change at
// 2021; only those kinds read the exercise.
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

using enum ColumnListForm;

// The plan keys every kind by one code built of the selected columns, which groups the
// code and not the columns themselves, so that the detail statement refuses it; those up to
// 2014 also read VINCODIGO, which the statement does not join, and kind 0's ends in an
// alias. Each such key is answered by the select list's items. Only kind 7's key from 2021,
// the source column itself, runs as it stands.
constexpr ListText kPEChave7Desde2021{u"(CONDIA_TCE.FONRO)"};

const ColumnListEntry kPETodosOsAnos[] = {
    {0, u"A", Names, u"UG,BALCO,ISF"},
    {0, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {0, u"G", Derived, {}},
    {1, u"A", Names, u"UG,BALCO,ISF"},
    {1, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {1, u"G", Derived, {}},
    {6, u"A", Names, u"UG,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,ISF"},
    {6, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, "
                    u"CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML",
                    kSurplus>},
    {6, u"G", Derived, {}},
};

const ColumnListEntry kPEAte2020[] = {
    {2, u"A", Names, u"UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {2, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, "
     u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {2, u"G", Derived, {}},
    {3, u"A", Names, u"UG,BALCO,CODRE,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Derived, {}},
    {4, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {4, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {4, u"G", Derived, {}},
    {5, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {5, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {5, u"G", Derived, {}},
    {7, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {7, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {7, u"G", Derived, {}},
};

const ColumnListEntry kPEDesde2021[] = {
    {2, u"A", Names, u"UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {2, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, CONDIA_TCE.FONRO"},
    {2, u"G", Derived, {}},
    {3, u"A", Names, u"UG,BALCO,CODRE,FONRO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO"},
    {3, u"G", Derived, {}},
    {4, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {4, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.FONRO"},
    {4, u"G", Derived, {}},
    {5, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {5, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.FONRO"},
    {5, u"G", Derived, {}},
    {7, u"A", Names, u"UG,BALCO,FONRO"},
    {7, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONRO"},
    {7, u"G", Text, kPEChave7Desde2021},
};

const ColumnListVariant kPEVariants[] = {
    {INT_MIN, 2020, kPEAte2020},
    {2021, INT_MAX, kPEDesde2021},
};

} // namespace

const ColumnListPlan kColumnListPE{kPEVariants, false, kPETodosOsAnos};

} // namespace pcasp
