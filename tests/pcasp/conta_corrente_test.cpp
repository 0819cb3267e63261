// Current-account column lists: the AM tables, the grouping rule, the dispatcher and the
// fallback lists.
#include "pcasp/uTPCASP_ContaCorrente.h"
#include "support/qt_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pcasp;
using namespace Qt::StringLiterals;

namespace {

// One expected row of the AM table. It holds the exercise passed as year text, the kind number,
// the names expected for mode "A" and the exact text expected for mode "S". The mode "G" text is
// not stored; it is derived from select by groupingOf, so changing a select entry also changes the
// expected grouping.
struct AMCase {
    // Kept as text because GetCamposContaCorrente takes the exercise as a string and converts it
    // itself; a non-numeric value throws instead of choosing a variant.
    QString year;
    // The table covers kinds 0 to 33 in each year; kind 34 and negative kinds give an empty value.
    int kind;
    // Compared as an ordered QStringList, so order counts. It is independent of the select text:
    // kind 1 of 2024 names CODLO, but its select has only UG and FONCODIGO.
    QStringList names;
    QString select;
};

// Names and select lists of every AM kind, in both year variants, as the court's plan
// writes them.
const AMCase kAMCases[] = {
    {u"2024"_s,
     0,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"ISF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "_s},
    {u"2024"_s, 1, {u"UG"_s, u"CODLO"_s, u"FONCODIGO"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "_s},
    {u"2024"_s,
     2,
     {u"FONCODIGO"_s, u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s},
     u"CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA "_s},
    {u"2024"_s,
     3,
     {u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA "_s},
    {u"2024"_s, 4, {u"CODLO"_s, u"CDCATEC"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.CDCATEC "_s},
    {u"2024"_s, 5, {u"CODRE"_s}, u"CONDIA_TCE.UG, CONDIA_TCE.CODRE "_s},
    {u"2024"_s,
     6,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF "_s},
    {u"2024"_s,
     7,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"NUMLIC"_s, u"LICIT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.LICIT, CONDIA_TCE.NUMLIC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.CODIF "_s},
    {u"2024"_s,
     8,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"DATA_XML"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF, CONDIA_TCE.DATA_XML "_s},
    {u"2024"_s,
     9,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"DATA_XML"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.DATA_XML "_s},
    {u"2024"_s,
     10,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     11,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     12,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODLO"_s, u"NDOC"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.CODIF, CONDIA_TCE.CODLO "_s},
    {u"2024"_s,
     13,
     {u"UG"_s, u"BALCO"_s, u"CONTRATO"_s, u"ANO_CONTRATO"_s, u"CONTRATO_ADIT"_s, u"CONTRATO_ADIT_ANO"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT, COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO, COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME "_s},
    {u"2024"_s,
     14,
     {u"UG"_s, u"BALCO"_s, u"CONTRATO"_s, u"ANO_CONTRATO"_s, u"CONTRATO_TIPO"_s, u"CONTRATO_ADIT"_s, u"CONTRATO_ADIT_ANO"_s},
     u" CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO "_s},
    {u"2024"_s, 15, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2024"_s,
     16,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF "_s},
    {u"2024"_s,
     17,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"FONCODIGO"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF, CONDIA_TCE.FONCODIGO"_s},
    {u"2024"_s,
     18,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF "_s},
    {u"2024"_s,
     19,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FONCODIGO"_s, u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s, u"CDCATEC"_s, u"ANO_DOC"_s,
      u"NDOC"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,  SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO "_s},
    {u"2024"_s,
     20,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     21,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     22,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME "_s},
    {u"2024"_s,
     23,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     24,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     25,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     26,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     27,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s,
     28,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODLO"_s, u"NDOC"_s},
     u" CONDIA_TCE.UG, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC "_s},
    {u"2024"_s,
     29,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2024"_s, 30, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2024"_s, 31, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2024"_s, 32, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2024"_s,
     33,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"CDPROGRAMA"_s, u"CDPROJATIV"_s, u"CDACAO"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO "_s},
    {u"2025"_s,
     0,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"ISF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "_s},
    {u"2025"_s,
     1,
     {u"UG"_s, u"CODLO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s},
     u" CONDIA_TCE.UG,  CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s},
    {u"2025"_s,
     2,
     {u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s},
     u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA "_s},
    {u"2025"_s,
     3,
     {u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA "_s},
    {u"2025"_s, 4, {u"CODLO"_s, u"CDCATEC"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.CDCATEC "_s},
    {u"2025"_s, 5, {u"CODRE"_s}, u"CONDIA_TCE.UG, CONDIA_TCE.CODRE "_s},
    {u"2025"_s,
     6,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF "_s},
    {u"2025"_s,
     7,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"NUMLIC"_s, u"LICIT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.LICIT, CONDIA_TCE.NUMLIC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.CODIF "_s},
    {u"2025"_s,
     8,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"DATA_XML"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF, CONDIA_TCE.DATA_XML "_s},
    {u"2025"_s,
     9,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"DATA_XML"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.DATA_XML "_s},
    {u"2025"_s,
     10,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     11,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     12,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODLO"_s, u"NDOC"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.CODIF, CONDIA_TCE.CODLO "_s},
    {u"2025"_s,
     13,
     {u"UG"_s, u"BALCO"_s, u"CONTRATO"_s, u"ANO_CONTRATO"_s, u"CONTRATO_ADIT"_s, u"CONTRATO_ADIT_ANO"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT, COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO, COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME "_s},
    {u"2025"_s,
     14,
     {u"UG"_s, u"BALCO"_s, u"CONTRATO"_s, u"ANO_CONTRATO"_s, u"CONTRATO_TIPO"_s, u"CONTRATO_ADIT"_s, u"CONTRATO_ADIT_ANO"_s},
     u" CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO "_s},
    {u"2025"_s, 15, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2025"_s,
     16,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF "_s},
    {u"2025"_s,
     17,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s, u"FONINDUSO"_s, u"FONGRUPO"_s,
      u"FONCODIGO"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s},
    {u"2025"_s,
     18,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODIF"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF "_s},
    {u"2025"_s,
     19,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s,
      u"CDCATEC"_s, u"ANO_DOC"_s, u"NDOC"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,  SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO "_s},
    {u"2025"_s,
     20,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     21,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     22,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME "_s},
    {u"2025"_s,
     23,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     24,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     25,
     {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     26,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     27,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s,
     28,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"CODLO"_s, u"NDOC"_s},
     u" CONDIA_TCE.UG, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC "_s},
    {u"2025"_s,
     29,
     {u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME "_s},
    {u"2025"_s, 30, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2025"_s, 31, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2025"_s, 32, {u"UG"_s, u"BALCO"_s, u"CODRE"_s}, u" CONDIA_TCE.UG, RECTAB.NOMRE AS RECTAB_NOME "_s},
    {u"2025"_s,
     33,
     {u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"CDPROGRAMA"_s, u"CDPROJATIV"_s, u"CDACAO"_s},
     u" CONDIA_TCE.UG, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO "_s},
};

// The grouping counterpart of a select list: aliases dropped, blank runs made one.
QString groupingOf(QString select)
{
    // Removes each alias together with its leading space. The alias must be upper-case letters or
    // underscores: " AS DESFOR_NOME" goes, leaving "DESFOR.NOME," in place. A lower-case alias
    // would survive here, and the no-" AS " check in the test below would then fail.
    select.remove(QRegularExpression(u" AS [A-Z_]+"_s));
    // Collapses runs of two or more spaces into one. Kind 19's ",  SUBSTRING" becomes ",
    // SUBSTRING", and the 2025 kind 1 "UG,  CONDIA_TCE.FONINDUSO" likewise. Single leading and
    // trailing spaces are kept, so the grouping keeps the select's padding.
    select.replace(QRegularExpression(u" {2,}"_s), u" "_s);
    return select;
}

} // namespace

// Walks every table row and asks all three modes. For each mode it checks the variant type before
// the contents. ASSERT_TRUE inside the loop returns from the whole test body, so a wrong type
// stops the walk at the first bad row.
TEST(ColumnListsAM, EveryKindAndYearVariantGivesTheQuotedLists)
{
    for (const auto &c : kAMCases) {
        // Tags every failure in this iteration with year and kind, since the expectations below
        // carry no message of their own.
        SCOPED_TRACE(("year " + c.year + " kind " + QString::number(c.kind)).toStdString());
        // Mode "A" must give a name list, not text.
        const CamposValue a = GetCamposContaCorrente(u"AM"_s, c.year, c.kind, u"A");
        ASSERT_TRUE(a.isNames());
        EXPECT_EQ(a.names(), c.names);
        // Mode "S" must give text, compared character for character, including leading, trailing
        // and doubled spaces.
        const CamposValue s = GetCamposContaCorrente(u"AM"_s, c.year, c.kind, u"S");
        ASSERT_TRUE(s.isText());
        EXPECT_EQ(s.text(), c.select);
        // The expected grouping is computed from the row's select rather than quoted, so the
        // select and grouping lists cannot drift apart unnoticed.
        const CamposValue g = GetCamposContaCorrente(u"AM"_s, c.year, c.kind, u"G");
        ASSERT_TRUE(g.isText());
        EXPECT_EQ(g.text(), groupingOf(c.select));
        // Checks the result directly, not only through groupingOf, so an alias that the pattern
        // above fails to strip shows up here.
        EXPECT_FALSE(g.text().contains(u" AS "_s));
        // Any doubled space left over would show that the collapse step was skipped.
        EXPECT_FALSE(g.text().contains(u"  "_s));
    }
}

// The exercise picks the variant by range. 1999, 2016 and 2024 all get the kind-1 list with
// FONCODIGO only, and 2025 and the later 2031 get the list split into FONINDUSO, FONGRUPO and
// FONCODIGO, so the later variant has no upper bound.
TEST(ColumnListsAM, YearVariantsAreChosenByTheExercise)
{
    // The variant up to 2024 serves every earlier year; from 2025 on the source splits.
    for (const QString &year : {u"1999"_s, u"2016"_s, u"2024"_s})
        EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, year, 1, u"S").text(), u" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "_s)
            << year.toStdString();
    // Covers the first year of the later variant and a later year, to show that its range stays
    // open.
    for (const QString &year : {u"2025"_s, u"2031"_s}) {
        // The select keeps its double space after "UG,".
        EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, year, 1, u"S").text(),
                  u" CONDIA_TCE.UG,  CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s);
        // The grouping of the same kind has that double space collapsed to one, following the rule
        // groupingOf mirrors.
        EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, year, 1, u"G").text(),
                  u" CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s);
        // Kinds the 2025 variant does not change come from the earlier one.
        EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, year, 22, u"S"), GetCamposContaCorrente(u"AM"_s, u"2024"_s, 22, u"S"));
    }
}

// Spells out two grouping texts literally instead of deriving them, so an error in groupingOf
// cannot make both sides of the comparison wrong in the same way.
TEST(ColumnListsAM, QuotedGroupingExamples)
{
    // Kind 6 of 2024: " AS DESFOR_NOME" is dropped while DESFOR.NOME stays as the grouped
    // expression.
    EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, u"2024"_s, 6, u"G").text(),
              u" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME, CONDIA_TCE.CODIF "_s);
    // Kind 19 of 2024 loses both aliases, CATEC_GRUPO and TIPO_RECURSO, and the double space
    // before SUBSTRING. The three adjacent u"" literals join into one string before the _s suffix
    // applies.
    EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, u"2024"_s, 19, u"G").text(),
              u" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
              u"SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1), CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, "
              u"CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END "_s);
}

// Questions with no entry return an empty value instead of throwing. Kind 34 lies one past the
// last kind, 33. Modes match exactly and case-sensitively: "s", "g", "", " S", "A2" and "TCES"
// give nothing for AM.
TEST(ColumnListsAM, QuestionsWithoutAnEntryGiveNoValue)
{
    // Local case type. The mode is a raw UTF-16 pointer, wrapped in a QStringView at the call, so
    // the empty mode u"" is passed as a zero-length view.
    struct Case {
        int kind;
        const char16_t *mode;
    };
    // Nine cases, each run for both year variants below, give eighteen checks.
    const Case cases[] = {{34, u"S"}, {-1, u"A"}, {-1, u"S"}, {6, u"s"},   {6, u"g"},
                          {6, u""},   {6, u" S"}, {6, u"A2"}, {6, u"TCES"}};
    // Every case is tried in both year variants, so an empty answer does not depend on which
    // variant's table is consulted.
    for (const auto &c : cases)
        for (const QString &year : {u"2024"_s, u"2025"_s})
            EXPECT_TRUE(GetCamposContaCorrente(u"AM"_s, year, c.kind, QStringView(c.mode)).isEmpty())
                << c.kind << " " << QString::fromUtf16(c.mode).toStdString() << " " << year.toStdString();
    // A control: a valid kind with mode "A" still answers in the same variant, so the empty
    // results above do not come from a call that fails for every question.
    EXPECT_EQ(GetCamposContaCorrente(u"AM"_s, u"2024"_s, 5, u"A").names(), QStringList{u"CODRE"_s});
}

// For AM the exercise is converted to a number before any lookup. Both a malformed year and a null
// QString raise platform::EConvertError.
TEST(ColumnListsAM, ANonNumericExerciseRaisesTheConversionError)
{
    // Both calls use kind 1 and mode "S", which answer normally for a numeric year, so only the
    // year conversion can cause the throw.
    EXPECT_THROW(GetCamposContaCorrente(u"AM"_s, u"20x4"_s, 1, u"S"), platform::EConvertError);
    EXPECT_THROW(GetCamposContaCorrente(u"AM"_s, QString(), 1, u"S"), platform::EConvertError);
}

// Plans with no member of their own all get the same fallback lists. These include AL, CE, RJ and
// TO, a null string, lower-case "ce" and an unknown "XX". The kind and year do not change the
// answer.
TEST(ColumnListsDispatcher, PlanStatesWithoutAMemberGetTheFallbackLists)
{
    // The fallback select, quoted exactly: no space after the first comma and one trailing space.
    const QString select =
        u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "_s;
    // the select list's items without the alias, so that every selected column is grouped
    const QString grouping =
        u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "_s;
    // "am" is AM in upper case, so no fallback. The fallback never reads the year.
    EXPECT_NE(GetCamposContaCorrente(u"am"_s, u"2024"_s, 1, u"S").text(), select);
    // Seven plans, four kinds and two years make 56 combinations. The kinds include 99 and -5,
    // which AM rejects, and the year includes text that is not a number. None of them throws,
    // unlike the AM path.
    for (const QString &plan : {u"AL"_s, u"CE"_s, u"RJ"_s, u"TO"_s, QString(), u"ce"_s, u"XX"_s})
        for (int kind : {0, 19, 99, -5})
            for (const QString &year : {u"2024"_s, u"não é ano"_s}) {
                // The year is left out of the trace because both years must give identical
                // answers.
                SCOPED_TRACE(plan.toStdString() + " " + std::to_string(kind));
                // Mode "A" gives the three fallback names.
                EXPECT_EQ(GetCamposContaCorrente(plan, year, kind, u"A").names(),
                          (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));
                EXPECT_EQ(GetCamposContaCorrente(plan, year, kind, u"S").text(), select);
                EXPECT_EQ(GetCamposContaCorrente(plan, year, kind, u"G").text(), grouping);
                // The fallback answers only modes A, S and G; "L" gives an empty value.
                EXPECT_TRUE(GetCamposContaCorrente(plan, year, kind, u"L").isEmpty());
            }
}

// Members are matched in the order ColumnListMembers returns them. The test records that order and
// checks that SP and GO share one plan pointer.
TEST(ColumnListsDispatcher, MembersAreComparedInTheirOrderAndSPServesGO)
{
    QStringList order;
    // Starts as null, so an SP member with a plan must be found for the final check to pass.
    const ColumnListPlan *sp = nullptr;
    // Starts as the dummy address 1, which is only compared and never dereferenced. If GO is
    // missing, the final comparison then fails instead of passing on two nulls.
    const ColumnListPlan *go = reinterpret_cast<const ColumnListPlan *>(1);
    for (const auto &m : ColumnListMembers()) {
        // planState is read through data() and size() with an explicit length, so it does not need
        // to be null-terminated.
        const QString state = QString::fromUtf16(m.planState.data(), qsizetype(m.planState.size()));
        order << state;
        if (state == u"SP"_s)
            sp = m.plan;
        if (state == u"GO"_s)
            go = m.plan;
    }
    // Checks the whole sequence, so a reordered, dropped or added member fails here.
    EXPECT_EQ(order.join(u','), u"AC,AM,BA,MT,MG,MS,PA,PB,PR,PE,PI,RO,RR,SE,SP,GO"_s);
    // GO's member points at SP's plan object, so GO is answered with SP's lists.
    EXPECT_EQ(sp, go);
}
