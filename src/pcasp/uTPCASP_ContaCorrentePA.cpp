// Current-account column lists of the PA plan: one table for every year, so the exercise
// is never read. Every "G" is the select list without its aliases.
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

// Short aliases for the three forms so that each row of the table reads as kind, key, form and
// text on one line.
constexpr auto Text = ColumnListForm::Text;
// Names rows are bare column names joined by "," with no table prefix, for example
// "UG,BALCO,ISF,EVTCE,HISTOTCE" for kind 1.
constexpr auto Names = ColumnListForm::Names;
// Derived rows carry empty text ({}); the table supplies no text of its own for them.
constexpr auto Derived = ColumnListForm::Derived;

// Holds three rows for each kind, in the order "A" (Names), "S" (Text) and "G" (Derived). The
// kinds run 0 to 15, then 17 and 18; there is no row for kind 16. ColumnListJoin glues its pieces
// with its first argument: "," for names and ", " for the qualified select text. For example, kind
// 9's "S" is "CONDIA_TCE.UG, CONDIA_TCE.BALCO" followed by kShortSourceRun and then kSurplus. Its
// "A" also ends in EVTCE,HISTOTCE, which no "S" entry in this table selects. Any edit to one list
// must keep the "A" and "S" of that kind in step.
const ColumnListEntry kPA[] = {
    {0, u"A", Names, u"UG,BALCO,EVTCE,HISTOTCE"},
    {0, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
    {0, u"G", Derived, {}},
    {1, u"A", Names, u"UG,BALCO,ISF,EVTCE,HISTOTCE"},
    {1, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {1, u"G", Derived, {}},
    {2, u"A", Names, u"UG,BALCO,BANCO,AGENCIA,CONTA_XML,EVTCE,HISTOTCE"},
    {2, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA_XML"},
    {2, u"G", Derived, {}},
    {3, u"A", Names, ColumnListJoin<u",", u"UG,BALCO,BANCO,AGENCIA,CONTA_XML", kShortSourceRunNames, u"EVTCE,HISTOTCE">},
    {3, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA_XML",
                    kShortSourceRun>},
    {3, u"G", Derived, {}},
    {4, u"A", Names,
     ColumnListJoin<u",", u"UG,BALCO,CODLO", kProgrammeRunNames, kNatureNames, kShortSourceRunNames, u"EVTCE,HISTOTCE">},
    {4, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO", kProgrammeRun, kNature, kShortSourceRun>},
    {4, u"G", Derived, {}},
    {5, u"A", Names, ColumnListJoin<u",", u"UG,BALCO,CODRE", kShortSourceRunNames, u"EVTCE,HISTOTCE">},
    {5, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE", kShortSourceRun>},
    {5, u"G", Derived, {}},
    {6, u"A", Names, ColumnListJoin<u",", u"UG,BALCO", kCreditorPairNames>},
    {6, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kCreditorPair>},
    {6, u"G", Derived, {}},
    {7, u"A", Names, u"UG,BALCO,FORN_TIPO,FORN_IDENT,,"},
    {7, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
    {7, u"G", Derived, {}},
    {8, u"A", Names,
     ColumnListJoin<u",", u"UG,BALCO,CDCATEC,CODLO,UO,UE", kProgrammeRunNames, kShortSourceRunNames,
                    u"DATA_XML,ANO_DOC,NDOC,TPEM_NDOC,LICIT,NUMLIC,REGIMEDESPESA", kCreditorPairNames, u"EVTCE,HISTOTCE">},
    {8, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.UE",
                    kProgrammeRun, kShortSourceRun,
                    u"CONDIA_TCE.DATA_XML, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.TPEM_NDOC, CONDIA_TCE.LICIT, "
                    u"CONDIA_TCE.NUMLIC, CONDIA_TCE.REGIMEDESPESA",
                    kCreditorPair>},
    {8, u"G", Derived, {}},
    {9, u"A", Names, ColumnListJoin<u",", u"UG,BALCO", kShortSourceRunNames, u"ISF,EVTCE,HISTOTCE">},
    {9, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kShortSourceRun, kSurplus>},
    {9, u"G", Derived, {}},
    {10, u"A", Names, ColumnListJoin<u",", u"UG,BALCO", kShortSourceRunNames, u"EVTCE,HISTOTCE">},
    {10, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kShortSourceRun>},
    {10, u"G", Derived, {}},
    {11, u"A", Names, ColumnListJoin<u",", u"UG,BALCO", kShortSourceRunNames, u"EVTCE,HISTOTCE">},
    {11, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kShortSourceRun>},
    {11, u"G", Derived, {}},
    {12, u"A", Names, u"UG,BALCO,EVTCE,HISTOTCE"},
    {12, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
    {12, u"G", Derived, {}},
    {13, u"A", Names,
     ColumnListJoin<u",", u"UG,BALCO,MES,EXERC_COMPET,CODLO", kProgrammeRunNames, kNatureNames, kShortSourceRunNames,
                    u"EVTCE,HISTOTCE">},
    {13, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.MES, CONDIA_TCE.EXERC_COMPET, CONDIA_TCE.CODLO",
                    kProgrammeRun, kNature, kShortSourceRun>},
    {13, u"G", Derived, {}},
    {14, u"A", Names, ColumnListJoin<u",", u"UG,BALCO", kProgrammeRunNames, u"EXERC_COMPET,EVTCE,HISTOTCE">},
    {14, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kProgrammeRun, u"CONDIA_TCE.EXERC_COMPET">},
    {14, u"G", Derived, {}},
    {15, u"A", Names, u"UG,BALCO,ISF,EVTCE,HISTOTCE"},
    {15, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {15, u"G", Derived, {}},
    {17, u"A", Names, u"UG,BALCO,ISF,EVTCE,HISTOTCE"},
    {17, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {17, u"G", Derived, {}},
    {18, u"A", Names, u"UG,BALCO,ISF,EVTCE,HISTOTCE"},
    {18, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {18, u"G", Derived, {}},
};

} // namespace

// The first member is empty, so there are no year-ranged variant tables and kPA is the only source
// of entries. Adding a kind or changing a list means editing kPA directly.
const ColumnListPlan kColumnListPA{{}, false, kPA};

} // namespace pcasp
