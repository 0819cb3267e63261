// Current-account column lists of the AC plan: kinds 0 to 9, the same for every year
// (though the exercise is still read on every call); each grouping list is the select list.
// Kind 0 answers empty texts.
#include "pcasp/uTPCASP_ContaCorrente.h"

namespace pcasp {

namespace {

// Local names for the three row forms, used as the third field of every row in kAC.
constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;
constexpr auto Derived = ColumnListForm::Derived;

// Each of kinds 0 to 9 has three rows: A is a names list, S the select text, and G a Derived row
// with an empty value. G is therefore the S list of the same kind with each trailing alias
// removed. No S list here has an alias, so G comes out equal to S, trailing spaces and mixed ", "
// separators included. Kind 0's empty S gives an empty G. Modes match exactly, so "g", or any kind
// outside 0 to 9, finds no row. Kinds 4 and 7 carry identical lists, as do kinds 8 and 9.
const ColumnListEntry kAC[] = {
    {0, u"A", Names, u"UG,BALCO"},
    {0, u"S", Text, u""},
    {0, u"G", Derived, {}},
    {1, u"A", Names, u"UG,BALCO,FORN_TIPO,FORN_IDENT"},
    {1, u"S", Text, u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
    {1, u"G", Derived, {}},
    {2, u"A", Names, u"UG,BALCO,CODRE"},
    {2, u"S", Text, u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE"},
    {2, u"G", Derived, {}},
    {3, u"A", Names, u"UG,BALCO,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,FONGRUPO"},
    {3, u"S", Text,
     u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
     u"CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA,CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, CONDIA_TCE.FONGRUPO "},
    {3, u"G", Derived, {}},
    {4, u"A", Names,
     u"UG,BALCO,NDOC,ANO_DOC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,FONGRUPO,FORN_IDENT,FORN_TIPO"},
    {4, u"S", Text,
     u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
     u"CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA,CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, CONDIA_TCE.FONGRUPO, "
     u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO "},
    {4, u"G", Derived, {}},
    {5, u"A", Names, u"UG,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,FONGRUPO,VINGRUPO,VINCODIGO"},
    {5, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, "
     u"CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
    {5, u"G", Derived, {}},
    {6, u"A", Names, u"UG,BALCO,FONGRUPO,VINGRUPO,VINCODIGO"},
    {6, u"S", Text, u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
    {6, u"G", Derived, {}},
    {7, u"A", Names,
     u"UG,BALCO,NDOC,ANO_DOC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDCATEC,FONGRUPO,FORN_IDENT,FORN_TIPO"},
    {7, u"S", Text,
     u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, "
     u"CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA,CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC, CONDIA_TCE.FONGRUPO, "
     u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO "},
    {7, u"G", Derived, {}},
    {8, u"A", Names, u"UG,BALCO,CONTRATO,ANO_CONTRATO"},
    {8, u"S", Text, u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO"},
    {8, u"G", Derived, {}},
    {9, u"A", Names, u"UG,BALCO,CONTRATO,ANO_CONTRATO"},
    {9, u"S", Text, u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO"},
    {9, u"G", Derived, {}},
};

// One variant spanning INT_MIN to INT_MAX, so any year that converts picks it. It has no base and
// leaves unansweredIsEmptyText false, so a kind or mode missing from kAC gets nothing rather than
// an empty text.
const ColumnListVariant kACVariants[] = {{INT_MIN, INT_MAX, kAC}};

} // namespace

// readsYear keeps its default of true, so every call converts the exercise, and a non-numeric one
// raises the conversion error even though no answer here depends on the year. There are no
// yearFree rows, and the variant is not chosen by exercise text.
const ColumnListPlan kColumnListAC{kACVariants};

} // namespace pcasp
