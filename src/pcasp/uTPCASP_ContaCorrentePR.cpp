// Current-account column lists of the PR plan: one table for every year, so the exercise
// is never read. Every "G" is the select list without its aliases (for kinds 0 and 3 that
// is the plan's own grouping list).
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

// A single table, kPR, gives the PR plan's current-account column lists and is wrapped in
// kColumnListPR with no year variants. Kinds 0, 2, 3, 9, 14 and 15 each have three rows: an "A"
// name list, an "S" CONDIA_TCE select text and a Derived "G". The shared pieces kSurplus,
// kEarmarkRun, kCreditorPair and kProgrammeRun, and their Names twins, come from the itens header.
constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;
constexpr auto Derived = ColumnListForm::Derived;

// Where an "S" text splices a shared piece, the "A" list of the same kind splices the matching
// Names piece at the same position. Kind 9 does this three times, in the order programme, earmark,
// creditor.
const ColumnListEntry kPR[] = {
    {0, u"A", Names, u"UG,BALCO,ISF"},
    {0, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO", kSurplus>},
    {0, u"G", Derived, {}},
    {2, u"A", Names,
     ColumnListJoin<u",", u"UG,BALCO,BANCO,AGENCIA,CONTA,DVAGENCIA,CONTA_XML,DVCONTA_XML", kEarmarkRunNames>},
    {2, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA, "
                    u"CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML",
                    kEarmarkRun>},
    {2, u"G", Derived, {}},
    {3, u"A", Names, ColumnListJoin<u",", u"UG,BALCO", kCreditorPairNames, u"VINGRUPO,VINCODIGO,ISF">},
    {3, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kCreditorPair, u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO",
                    kSurplus>},
    {3, u"G", Derived, {}},
    {9, u"A", Names,
     ColumnListJoin<u",", u"UG,BALCO,CDCATEC,CODLO,UO,UE", kProgrammeRunNames, kEarmarkRunNames,
                    u"DATA_XML,ANO_DOC,NDOC,TPEM_NDOC,LICIT,NUMLIC,REGIMEDESPESA", kCreditorPairNames>},
    {9, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.UE",
                    kProgrammeRun, kEarmarkRun,
                    u"CONDIA_TCE.DATA_XML, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.TPEM_NDOC, CONDIA_TCE.LICIT, "
                    u"CONDIA_TCE.NUMLIC, CONDIA_TCE.REGIMEDESPESA",
                    kCreditorPair>},
    {9, u"G", Derived, {}},
    {14, u"A", Names, u"UG,BALCO,UO,UE,DATA_XML,ANO_DOC,NDOC"},
    {14, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.UO, CONDIA_TCE.UE, CONDIA_TCE.DATA_XML, CONDIA_TCE.ANO_DOC, "
     u"CONDIA_TCE.NDOC"},
    {14, u"G", Derived, {}},
    {15, u"A", Names, u"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"},
    {15, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.UE, CONDIA_TCE.DATA_XML, "
     u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC"},
    {15, u"G", Derived, {}},
};

} // namespace

// The empty braces leave the plan without variants, so kPR is the only table consulted.
const ColumnListPlan kColumnListPR{{}, false, kPR};

} // namespace pcasp
