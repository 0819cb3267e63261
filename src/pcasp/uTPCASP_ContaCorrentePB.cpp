// Current-account column lists of the PB plan. Each grouping list is one composite key,
// kept as the plan writes it although it does not group the select list's columns and
// names tables the detail statements do not join (VINCODIGO, DESCON, DESCON_DETALHE).
// Only kinds 3 and 4 (up to 2021, from 2022) and the keys of kinds 4, 5 and 6 (up to 2016,
// from 2017) read the exercise; kind 3's select list is the same in both periods.
#include "pcasp/uTPCASP_ContaCorrenteItens.h"

namespace pcasp {

namespace {

using namespace itens;

constexpr auto Text = ColumnListForm::Text;
constexpr auto Names = ColumnListForm::Names;

// Grouping keys of the PB plan, each one expression over the kind's columns.
constexpr ListText kPBChave0{u"'Sem conta corrente'"};
constexpr ListText kPBChave1{u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
constexpr ListText kPBChave2{u"COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)"};
constexpr ListText kPBChave3Ate2021{u"COALESCE(VINCODIGO.VINCODIGO_TCE, '00')"};
constexpr ListText kPBChave3Desde2022{u"CONDIA_TCE.FONCODIGO"};
constexpr ListText kPBChave4Ate2016{u"REPLACE(CONDIA_TCE.CODRE,'.','')"};
// Deductions (codes beginning with 95) by their own code, points removed before the cut;
// other revenue by the court code of its distribution, else its code cut before the points
// are removed; then the source code twice.
constexpr ListText kPBChave4Desde2017{
    u"CASE WHEN CONDIA_TCE.CODRE like '95%' THEN (select first 1 left(replace(D.CODRE, '.', ''), 8) from RECORC_DEDUCOES D "
    u"where D.COD_TCE = CONDIA_TCE.CODRE) ELSE COALESCE((select first 1 RECDIS.COD_TCE from RECDIS inner join RECTAB on "
    u"RECDIS.CODRE = RECTAB.CODRE where RECTAB.CODRENUMERO = CONDIA_TCE.CODRE), (replace(left(CONDIA_TCE.CODRE, 8), '.', "
    u"''))) END || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE"};
constexpr ListText kPBChave5Ate2016{
    u"RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
constexpr ListText kPBChave5Desde2017{
    u"DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||replace(CONDIA_TCE.CONTA, "
    u"'-', ''),13)||CASE DESCON_DETALHE.BALCO_TCE WHEN '111115000' THEN 2 WHEN '111115001' THEN 3 WHEN '111115002' THEN 4 "
    u"WHEN '111115003' THEN 5 WHEN '111115004' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_TCE.ISF, "
    u"CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
constexpr ListText kPBChave6Ate2016{u"REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE."
                                    u"CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE."
                                    u"CDPROGRAMA,4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||CONDIA_TCE.CDCATEC,'.','')"};
constexpr ListText kPBChave6Desde2017{
    u"REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNCAO,2)||RIGHT('000'||CONDIA_"
    u"TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||LEFT(CONDIA_TCE."
    u"CDCATEC,9),'.','')||VINCODIGO.VINCODIGO_TCE"};
constexpr ListText kPBChave7{u"COALESCE(RIGHT('00000000000000'||CONDIA_TCE.FORN_IDENT,14), "
                             u"'00000000000000')||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
constexpr ListText kPBChave8{
    u"CONDIA_TCE.ANO_DOC||COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)||RIGHT('"
    u"0000000'||CONDIA_TCE.NUMLIQ,7)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"};
constexpr ListText kPBChave9{u"COALESCE(RIGHT('00000'||CONDIA_TCE.CODLO,5),'XXXXX')||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_DOC"};
constexpr ListText kPBChave10{u"CONDIA_TCE.EXERC_COMPET||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV"};

const ColumnListEntry kPBTodosOsAnos[] = {
    {0, u"A", Names, u"UG,BALCO"},
    {0, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
    {0, u"G", Text, kPBChave0},
    {1, u"A", Names, u"UG,BALCO,ISF"},
    {1, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO", kSurplus>},
    {1, u"G", Text, kPBChave1},
    {2, u"A", Names, u"UG,BALCO,CODLO,NDOC,ANO_DOC"},
    {2, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC"},
    {2, u"G", Text, kPBChave2},
    {5, u"A", Names, u"UG,BALCO,CONTA,ISF"},
    {5, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA", kSurplus>},
    {6, u"A", Names, ColumnListJoin<u",", u"UG,BALCO,CODLO", kProgrammeRunNames, u"CDCATEC,VINCODIGO_TCE">},
    {6, u"S", Text,
     ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO", kProgrammeRun,
                    u"CONDIA_TCE.CDCATEC, VINCODIGO.VINCODIGO_TCE">},
    {7, u"A", Names, u"UG,BALCO,FORN_IDENT,ISF"},
    {7, u"S", Text, ColumnListJoin<u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT", kSurplus>},
    {7, u"G", Text, kPBChave7},
    {8, u"A", Names, u"UG,BALCO,CODLO,NDOC,NUMLIQ,ISF"},
    {8, u"S", Text,
     ColumnListJoin<
         u", ", u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.NUMLIQ",
         kSurplus>},
    {8, u"G", Text, kPBChave8},
    {9, u"A", Names, u"UG,BALCO,CODLO,NDOC,ANO_DOC"},
    {9, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"},
    {9, u"G", Text, kPBChave9},
    {10, u"A", Names, u"UG,BALCO,CDPROGRAMA,CDPROJATIV,EXERC_COMPET"},
    {10, u"S", Text,
     u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.EXERC_COMPET"},
    {10, u"G", Text, kPBChave10},
};

const ColumnListEntry kPBAte2016[] = {
    {3, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Text, kPBChave3Ate2021},
    {4, u"A", Names, u"UG,BALCO,CODRE,VINCODIGO_TCE"},
    {4, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE"},
    {4, u"G", Text, kPBChave4Ate2016},
    {5, u"G", Text, kPBChave5Ate2016},
    {6, u"G", Text, kPBChave6Ate2016},
};

const ColumnListEntry kPB2017a2021[] = {
    {4, u"A", Names, u"UG,BALCO,CODRE,VINCODIGO_TCE"},
    {4, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE"},
    {4, u"G", Text, kPBChave4Desde2017},
    {5, u"G", Text, kPBChave5Desde2017},
    {6, u"G", Text, kPBChave6Desde2017},
};

const ColumnListEntry kPBDesde2022[] = {
    {3, u"A", Names, u"UG,BALCO,VINGRUPO,VINCODIGO"},
    {3, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"},
    {3, u"G", Text, kPBChave3Desde2022},
    {4, u"A", Names, u"UG,BALCO,CODRE,FONCODIGO"},
    {4, u"S", Text, u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONCODIGO"},
    {4, u"G", Text, kPBChave4Desde2017},
};

const ColumnListVariant kPBVariants[] = {
    {INT_MIN, 2016, kPBAte2016},
    {2017, 2021, kPB2017a2021, &kPBVariants[0]},
    {2022, INT_MAX, kPBDesde2022, &kPBVariants[1]},
};

} // namespace

const ColumnListPlan kColumnListPB{kPBVariants, false, kPBTodosOsAnos};

} // namespace pcasp
