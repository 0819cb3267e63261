// Current-account column lists of the PE plan. Each grouping list is one composite key
// built of the surplus code and a source piece that changes at 2015 and 2021, kept as the
// plan writes it: it names VINCODIGO, which the detail statements do not join, and kind
// 0's ends in an alias. The select lists of kinds 2 to 5 and 7 change at 2021 and kind 3's
// key at 2018; only those kinds read the exercise.
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;

// The surplus indicator as a code: F 1, P 2, anything else 99.
constexpr ListText kPECodigoSuperavit{
    u"CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN "
    u"coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END"};
// The source piece of the keys.
constexpr ListText kPEFonteAte2014{u"VINCODIGO.VINCODIGO_TCE"};
constexpr ListText kPEFonte2015a2020{u"(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)"};
constexpr ListText kPEFonteDesde2021{u"(CONDIA_TCE.FONRO)"};
// The openings of the keys, each closed by the source piece and the end of its REPLACE.
constexpr ListText kPEAbertura2{
    u"REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||"};
constexpr ListText kPEAbertura3Ate2017{u"REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||"};
constexpr ListText kPEAbertura3Desde2018{u"REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||"};
constexpr ListText kPEAbertura4{u"REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING("
                                u"CONDIA_TCE.CDCATEC from 1 for 9)||"};
constexpr auto kPEChave0 = ColumnListJoinText<u"", u"CONDIA_TCE.UG||CONDIA_TCE.BALCO||", kPECodigoSuperavit, u"  AS ISF">;
constexpr auto kPEChave6 = ColumnListJoinText<
    u"",
    ColumnListJoinText<u"||", u"REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)", u"RIGHT(('000000'||CONDIA_TCE.AGENCIA),5)",
                       u"RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1)", u"RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11)",
                       u"RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1)", kPECodigoSuperavit>,
    u"),'.','')">;

const ColumnListEntry kPETodosOsAnos[] = {
    {0, u"A", Names, u"UG,BALCO,ISF"},
    {0, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {0, u"G", Text, kPEChave0},
    {1, u"A", Names, u"UG,BALCO,ISF"},
    {1, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {1, u"G", Text, kPECodigoSuperavit},
    {6, u"A", Names, u"UG,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,ISF"},
    {6, u"S", Text,
     ColumnListJoin<u", ",
                    u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, "
                    u"CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML",
                    kSurplus>},
    {6, u"G", Text, kPEChave6},
};

const ColumnListEntry kPEAte2014[] = {
    {2, u"A", Names, u"UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {2, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, "
     u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {2, u"G", Text, ColumnListJoin<u"", kPEAbertura2, kPEFonteAte2014, u"),'.','')">},
    {3, u"A", Names, u"UG,BALCO,CODRE,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Text, ColumnListJoin<u"", kPEAbertura3Ate2017, kPEFonteAte2014, u"), '.', '')">},
    {4, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {4, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {4, u"G", Text, ColumnListJoin<u"", kPEAbertura4, kPEFonteAte2014, u"),'.','')">},
    {5, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {5, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {5, u"G", Text, ColumnListJoin<u"", kPEAbertura2, kPEFonteAte2014, u"||CONDIA_TCE.ANO_DOC),'.','')">},
    {7, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {7, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {7, u"G", Text, kPEFonteAte2014},
};

const ColumnListEntry kPE2015a2017[] = {
    {2, u"A", Names, u"UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {2, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, "
     u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {2, u"G", Text, ColumnListJoin<u"", kPEAbertura2, kPEFonte2015a2020, u"),'.','')">},
    {3, u"A", Names, u"UG,BALCO,CODRE,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Text, ColumnListJoin<u"", kPEAbertura3Ate2017, kPEFonte2015a2020, u"), '.', '')">},
    {4, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {4, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {4, u"G", Text, ColumnListJoin<u"", kPEAbertura4, kPEFonte2015a2020, u"),'.','')">},
    {5, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {5, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {5, u"G", Text, ColumnListJoin<u"", kPEAbertura2, kPEFonte2015a2020, u"||CONDIA_TCE.ANO_DOC),'.','')">},
    {7, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {7, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {7, u"G", Text, kPEFonte2015a2020},
};

const ColumnListEntry kPE2018a2020[] = {
    {3, u"A", Names, u"UG,BALCO,CODRE,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Text, ColumnListJoin<u"", kPEAbertura3Desde2018, kPEFonte2015a2020, u"), '.', '')">},
};

const ColumnListEntry kPEDesde2021[] = {
    {2, u"A", Names, u"UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {2, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, CONDIA_TCE.FONRO"},
    {2, u"G", Text, ColumnListJoin<u"", kPEAbertura2, kPEFonteDesde2021, u"),'.','')">},
    {3, u"A", Names, u"UG,BALCO,CODRE,FONRO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONRO"},
    {3, u"G", Text, ColumnListJoin<u"", kPEAbertura3Desde2018, kPEFonteDesde2021, u"), '.', '')">},
    {4, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {4, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.FONRO"},
    {4, u"G", Text, ColumnListJoin<u"", kPEAbertura4, kPEFonteDesde2021, u"),'.','')">},
    {5, u"A", Names, u"UG,BALCO,ANO_DOC,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {5, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
     u"CONDIA_TCE.CDCATEC, CONDIA_TCE.FONRO"},
    {5, u"G", Text, ColumnListJoin<u"", kPEAbertura2, kPEFonteDesde2021, u"||CONDIA_TCE.ANO_DOC),'.','')">},
    {7, u"A", Names, u"UG,BALCO,FONRO"},
    {7, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONRO"},
    {7, u"G", Text, kPEFonteDesde2021},
};

const ColumnListVariant kPEVariants[] = {
    {INT_MIN, 2014, kPEAte2014},
    {2015, 2017, kPE2015a2017},
    {2018, 2020, kPE2018a2020, &kPEVariants[1]},
    {2021, INT_MAX, kPEDesde2021},
};

} // namespace

const ColumnListPlan kColumnListPE{kPEVariants, false, kPETodosOsAnos};

} // namespace pcasp
