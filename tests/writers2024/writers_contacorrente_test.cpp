// The current-account detail file of the 2024 layout: the kinds table without a database (keys,
// letters, values and findings of every kind), then the writer on a 2024 exercise database
// whose chart carries the kinds, compared byte for byte with hand-checked files.
#include "writers2024/movcondetalhe_tipos.h"
#include "writers2024/uDm_Gerar24.h"
#include "writers2024/writers_contacorrente.h"

#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASP_ContaCorrente.h"
#include "writers2024/exercicio2024.h"
#include "support/escritores_teste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

using namespace Qt::StringLiterals;
namespace cc = writers2024::contacorrente;

namespace {

// ---------------------------------------------------------------- the kinds table

using Colunas = std::map<QString, QString>;

// One row of the kinds table: a kind and exercise year, the column values `preencheDetalhe` reads,
// and what the detail must hold afterwards. Leaving `semCpfCnpj` and `tpRegistro` at their
// defaults means the full key list and a record type equal to the kind.
struct Caso {
    const char *nome;
    int tipo;
    int ano;
    Colunas colunas;
    // Written the way the test formats each entry, as key, letter, width and value joined by
    // spaces. An entry with letter S and an empty value counts as unused and never appears here,
    // but an empty N or C entry does, as "codBanco N 4 " shows.
    QStringList preenchidos; // "key letter width value" of every key not written as an empty S
    QStringList achados;     // "problem | remedy"
    // When true, the expected key list drops cpfCnpj: the detail carries no cpfCnpj entry at all,
    // not even an empty one.
    bool semCpfCnpj = false;
    // Empty means the record type is the kind's number as text; the kind-7 case without a process
    // sets "12" because it is written with kind 12's keys.
    QString tpRegistro = {};
};

// The lookups answer from small tables; a call that no row answers gives none.
cc::Consultas consultasDeTeste(QStringList *chamadas)
{
    // Each lookup appends a line to `*chamadas` before it answers, so a test can check which
    // lookups ran and in what order. The returned lambdas keep the raw pointer, so the list must
    // outlive every use of the returned object.
    cc::Consultas c;
    // Only UG "20" with NUMLIC "001/2024" gets a modality ("05"). Any other pair gets nothing, and
    // the "7 processo sem linha" case then expects the LICIT column instead.
    c.modalidade = [chamadas](const QString &ug, const QString &numlic) -> std::optional<QString> {
        *chamadas << u"modalidade %1 %2"_s.arg(ug, numlic);
        if (ug == u"20"_s && numlic == u"001/2024"_s)
            return u"05"_s;
        return std::nullopt;
    };
    // Only one CNPJ has a supplier name here. Every other identifier gets no answer, so the name
    // stays empty and the kind reports it.
    c.nomeFornecedor = [chamadas](const QString &ident) -> std::optional<QString> {
        *chamadas << u"fornecedor "_s + ident;
        if (ident == u"11.222.333/0001-81"_s)
            return u"CONSTRUTORA RIO NEGRO LTDA"_s;
        return std::nullopt;
    };
    return c;
}

// The remedy for kind 7. The "7 sem processo" case is written as kind 12, yet its findings must
// still carry this kind-7 remedy, not `conta(12)`.
const QString R07 = cc::remedioConta(u"622920104"_s, 7);

// The remedy every finding of a kind carries for account 622920104, the same account the test
// passes to `preencheDetalhe`.
QString conta(int tipo) { return cc::remedioConta(u"622920104"_s, tipo); }

std::vector<Caso> casos()
{
    // FORN_TIPO "1" is expected as tpPessoa "2", "2" below as "1", and "3" as "3", as the cases "6
    // empresa", "6 sem identificador" and "6 outro" show.
    const Colunas cnpj{{u"FORN_TIPO"_s, u"1"_s},
                       {u"FORN_IDENT"_s, u"11.222.333/0001-81"_s},
                       {u"CODIF"_s, u"22001"_s},
                       {u"DESFOR_NOME"_s, u"CONSTRUTORA"_s}};
    const Colunas cpf{{u"FORN_TIPO"_s, u"2"_s},
                      {u"FORN_IDENT"_s, u"529.982.247-25"_s},
                      {u"CODIF"_s, u"22002"_s},
                      {u"DESFOR_NOME"_s, u"MARIA"_s}};
    // The third supplier type has an identifier with no valid document, so the kinds that write
    // cpfCnpj for it (7, 8, 9) show the raw text, while others write it under ig.
    const Colunas outro{{u"FORN_TIPO"_s, u"3"_s},
                        {u"FORN_IDENT"_s, u"X-77"_s},
                        {u"CODIF"_s, u"22003"_s},
                        {u"DESFOR_NOME"_s, u"ASSOCIAÇÃO"_s}};
    // `base` is taken by value, so the named column sets stay untouched. Keys of `mais` replace or
    // add entries; a `QString()` value stands for a column that reads as empty.
    const auto com = [](Colunas base, const Colunas &mais) {
        for (const auto &[k, v] : mais)
            base[k] = v;
        return base;
    };
    // FONTE_STN "1.500.0000" with its dots removed gives "15000000". This is the value kinds 1 and
    // 8 expect from 2023 and for 2024, as a zero-filled N of width 10.
    const QString fonte24 = u"codFonteRecurso N 10 15000000"_s;
    // Both sources are set so each case shows which one the year picks: FONCODIGO "1001" in 2022,
    // and the FONTE_STN digits from 2023.
    const Colunas stn{{u"FONTE_STN"_s, u"1.500.0000"_s}, {u"FONCODIGO"_s, u"1001"_s}};
    return {
        // source of funds: FONCODIGO before 2023 for kinds 1, 2, 17 and 19 only; the digits of
        // FONTE_STN from 2023 for every kind, kind 9 not zero-filled
        {"1 antes de 2023", 1, 2022, stn, {u"codFonteRecurso N 10 1001"_s}, {}},
        {"1 a partir de 2023", 1, 2023, stn, {fonte24}, {}},
        {"1 sem FONCODIGO", 1, 2024, {{u"FONTE_STN"_s, u"1.500.0000"_s}}, {fonte24}, {u"F. CÓDIGO VAZIO | "_s + conta(1)}},
        {"3 antes de 2023",
         3,
         2022,
         com(stn, {{u"BANCO"_s, u"001"_s}, {u"AGENCIA"_s, u"3563"_s}, {u"CONTA"_s, u"12345-6"_s}}),
         {u"codBanco N 4 001"_s, u"codAgencia N 6 3563"_s, u"numContaBancaria S 10 12345-6"_s},
         {}},
        {"2 vazio",
         2,
         2022,
         {},
         {u"codFonteRecurso N 10 "_s, u"codBanco N 4 "_s, u"codAgencia N 6 "_s},
         {u"F. CÓDIGO VAZIO | "_s + conta(2), u"BANCO VAZIO | "_s + conta(2), u"AGENCIA VAZIA | "_s + conta(2),
          u"CONTA VAZIA | "_s + conta(2)}},
        {"4",
         4,
         2022,
         {{u"CDCATEC"_s, u" "_s}},
         {u"codCedulaDespesa N 6  "_s},
         {u"CATEGORIA ECONÔMICA VAZIA | "_s + conta(4)}},
        {"5", 5, 2022, {}, {u"codCedulaReceita N 8 "_s}, {u"CÓD. RECEITA VAZIA | "_s + conta(5)}},
        // party rule A
        {"6 empresa",
         6,
         2022,
         com(cnpj, {{u"UNID_GESTORA"_s, u"N"_s}}),
         {u"tpPessoa N 1 2"_s, u"cpfCnpj N 14 11.222.333/0001-81"_s, u"credorUG C 1 N"_s, u"nome C 50 CONSTRUTORA"_s},
         {}},
        {"6 outro",
         6,
         2022,
         com(outro, {{u"UNID_GESTORA"_s, u"S"_s}}),
         {u"tpPessoa N 1 3"_s, u"ig N 15 22003"_s, u"credorUG C 1 S"_s, u"nome C 50 ASSOCIAÇÃO"_s},
         {}},
        {"6 sem identificador",
         6,
         2022,
         com(cpf, {{u"FORN_IDENT"_s, u"  "_s}}),
         {u"tpPessoa N 1 1"_s, u"credorUG C 1 "_s, u"nome C 50 MARIA"_s},
         {u"CPF/CNPJ VAZIO | "_s + conta(6)},
         true},
        // kind 7: a process found, one not found (LICIT), none (kind 12's keys, remedy 07)
        {"7 com processo",
         7,
         2022,
         com(cpf, {{u"UG"_s, u"20"_s}, {u"NUMLIC"_s, u"001/2024"_s}, {u"LICIT"_s, u"99"_s}}),
         {u"tpPessoa N 1 1"_s, u"cpfCnpj S 14 529.982.247-25"_s, u"nome C 50 MARIA"_s, u"codModalidadeLicitacao N 2 05"_s},
         {}},
        {"7 processo sem linha",
         7,
         2022,
         com(outro, {{u"UG"_s, u"20"_s}, {u"NUMLIC"_s, u"002/2024"_s}, {u"LICIT"_s, u"3"_s}}),
         {u"tpPessoa N 1 3"_s, u"cpfCnpj S 14 X-77"_s, u"nome C 50 ASSOCIAÇÃO"_s, u"codModalidadeLicitacao N 2 3"_s},
         {}},
        {"7 sem processo",
         7,
         2022,
         outro,
         {u"tpPessoa N 1 3"_s, u"cpfCnpj N 14 "_s, u"ig N 15 22003"_s, u"nome C 50 ASSOCIAÇÃO"_s, u"anoEmpenho N 4 "_s,
          u"numEmpenho C 10 "_s},
         {u"ANO DO DOCUMENTO VAZIO | "_s + R07, u"DOCUMENTO VAZIO | "_s + R07},
         false,
         u"12"_s},
        // rule B: ig from CODIF in kind 8 only; an empty date; no identifier: no cpfCnpj
        {"8 outro",
         8,
         2024,
         com(outro, {{u"DATA_XML"_s, u"15/03/2024"_s}, {u"FONTE_STN"_s, u"1.500.0000"_s}}),
         {fonte24, u"tpPessoa N 1 3"_s, u"cpfCnpj N 14 X-77"_s, u"ig N 15 22003"_s, u"nome C 50 ASSOCIAÇÃO"_s,
          u"dtApresentacaoPrecatorio D 8 15/03/2024"_s},
         {}},
        {"8 sem identificador",
         8,
         2022,
         com(cpf, {{u"FORN_IDENT"_s, QString()}, {u"DESFOR_NOME"_s, QString()}}),
         {u"tpPessoa N 1 1"_s, u"nome C 50 "_s, u"dtApresentacaoPrecatorio D 8 "_s},
         {u"CAMPO DATA_XML VAZIO | "_s + conta(8), u"CÓDIGO OU NOME DO FORNECEDOR VAZIO | "_s + conta(8),
          u"CPF/CNPJ VAZIO | "_s + conta(8)},
         true},
        {"9 a partir de 2023",
         9,
         2023,
         com(outro, {{u"DATA_XML"_s, u"15/03/2024"_s}, {u"FONTE_STN"_s, u"1.500.0000"_s}}),
         {u"codFonteRecurso S 10 15000000"_s, u"tpPessoa N 1 3"_s, u"cpfCnpj N 14 X-77"_s, u"nome C 50 ASSOCIAÇÃO"_s,
          u"dtApresentacaoPrecatorio D 8 15/03/2024"_s},
         {}},
        // rule C and the supplier-name lookup
        {"10 nome pelo identificador",
         10,
         2022,
         com(cnpj, {{u"DESFOR_NOME"_s, QString()}}),
         {u"tpPessoa N 1 2"_s, u"cpfCnpj N 14 11.222.333/0001-81"_s, u"nome C 50 CONSTRUTORA RIO NEGRO LTDA"_s},
         {}},
        {"11 outro sem identificador",
         11,
         2022,
         com(outro, {{u"FORN_IDENT"_s, QString()}, {u"DESFOR_NOME"_s, QString()}}),
         {u"tpPessoa N 1 3"_s, u"nome C 50 "_s},
         {u"DOC. FORNECEDOR VAZIO | "_s + conta(11), u"CÓDIGO OU NOME DO FORNECEDOR VAZIO | "_s + conta(11)}},
        {"26 outro", 26, 2022, outro, {u"tpPessoa N 1 3"_s, u"ig S 15 X-77"_s, u"nome C 50 ASSOCIAÇÃO"_s}, {}},
        {"27 cpf sem linha",
         27,
         2022,
         com(cpf, {{u"DESFOR_NOME"_s, QString()}}),
         {u"tpPessoa N 1 1"_s, u"cpfCnpj N 14 529.982.247-25"_s, u"nome C 50 "_s},
         {u"CÓDIGO OU NOME DO FORNECEDOR VAZIO | "_s + conta(27)}},
        // the document check: a wrong CNPJ, and an identifier without any digit is no CPF
        {"29 cnpj inválido",
         29,
         2022,
         com(cnpj, {{u"FORN_IDENT"_s, u"11.222.333/0001-80"_s}}),
         {u"tpPessoa N 1 2"_s, u"cpfCnpj N 14 11.222.333/0001-80"_s, u"nome C 50 CONSTRUTORA"_s},
         {u"CNPJ INVÁLIDO | MÓDULO DORETH RAZÃO >> LANÇAMENTO ROTINA >> MANUTENÇÃO >> CNPJ: 11.222.333/0001-80, CONTA "
          u"CONTÁBIL: 622920104, DETALHAMENTO: 29"_s}},
        {"10 cpf sem dígitos",
         10,
         2022,
         com(cpf, {{u"FORN_IDENT"_s, u"D'ÁVILA"_s}}),
         {u"tpPessoa N 1 1"_s, u"cpfCnpj N 14 D'ÁVILA"_s, u"nome C 50 MARIA"_s},
         {u"CPF INVÁLIDO | MÓDULO DORETH RAZÃO >> LANÇAMENTO ROTINA >> MANUTENÇÃO >> CPF: D'ÁVILA, CONTA CONTÁBIL: "
          u"622920104, DETALHAMENTO: 10"_s}},
        // rule D
        {"12 outro",
         12,
         2022,
         com(outro, {{u"ANO_DOC"_s, u"2024"_s}, {u"NDOC"_s, u"15"_s}}),
         {u"tpPessoa N 1 3"_s, u"cpfCnpj N 14 "_s, u"ig N 15 22003"_s, u"nome C 50 ASSOCIAÇÃO"_s, u"anoEmpenho N 4 2024"_s,
          u"numEmpenho C 10 15"_s},
         {}},
        // kind 13: the contract's supplier type '01' is a company; the number before the slash
        {"13 contrato",
         13,
         2022,
         com(cnpj, {{u"FORN_TIPO"_s, u"01"_s}, {u"CONTRATO"_s, u" 15 /2023"_s}, {u"CONTRATO_ADIT"_s, QString()}}),
         {u"tpPessoa N 1 2"_s, u"cpfCnpj N 14 11.222.333/0001-81"_s, u"nome C 50 CONSTRUTORA"_s, u"numContrato S 16 15"_s},
         {}},
        {"13 aditivo",
         13,
         2022,
         com(cpf, {{u"FORN_TIPO"_s, u"02"_s}, {u"CONTRATO"_s, u"15"_s}, {u"CONTRATO_ADIT"_s, u"2"_s}}),
         {u"tpPessoa N 1 1"_s, u"cpfCnpj N 14 529.982.247-25"_s, u"nome C 50 MARIA"_s, u"numContrato S 16 2"_s},
         {}},
        {"13 vazio",
         13,
         2022,
         com(outro, {{u"CONTRATO"_s, u" / "_s}}),
         {u"tpPessoa N 1 3"_s, u"ig S 15 X-77"_s, u"nome C 50 ASSOCIAÇÃO"_s},
         {u"CONTRATO OU ADITIVO VAZIO | "_s + conta(13)}},
        {"14 contrato", 14, 2022, {{u"CONTRATO"_s, u"7/2022"_s}}, {u"numTermoParceria S 20 7"_s}, {}},
        {"14 aditivo",
         14,
         2022,
         {{u"CONTRATO"_s, u"7/2022"_s}, {u"CONTRATO_ADIT"_s, u"3"_s}},
         {u"numTermoParceria S 20 3"_s},
         {}},
        {"15",
         15,
         2022,
         {{u"RECTAB_NOME"_s, u"IPTU"_s}},
         {u"sigla C 15 "_s, u"tributo C 50 IPTU"_s},
         {u"CÓD. RECEITA VAZIO | "_s + conta(15)}},
        // rule E
        {"16 outro", 16, 2022, outro, {u"tpPessoa N 1 3"_s, u"ig N 15 22003"_s, u"nome C 50 ASSOCIAÇÃO"_s}, {}},
        {"17",
         17,
         2022,
         {{u"CODIF"_s, u"22001"_s}},
         {u"codFonteRecurso N 10 "_s, u"codConsorcio C 20 22001"_s},
         {u"F. CÓDIGO VAZIO | "_s + conta(17)}},
        {"18", 18, 2022, {{u"CODIF"_s, u"22001"_s}}, {u"codConsorcio C 20 22001"_s}, {}},
        // kind 19: composed values; the list supplies no CODIF, so codConsorcio is empty
        {"19",
         19,
         2022,
         com(stn, {{u"CDFUNCAO"_s, u"04"_s},
                   {u"CDSUBFUNCAO"_s, u"122"_s},
                   {u"CATEC_GRUPO"_s, u"3"_s},
                   {u"TIPO_RECURSO"_s, u"1"_s},
                   {u"ANO_DOC"_s, u"2023"_s}}),
         {u"codFonteRecurso N 10 1001"_s, u"codConsorcio C 20 "_s, u"tpRecurso C 6 1.2023"_s,
          u"classificacaoFuncional C 6 04.122"_s, u"codNaturezaDespesa C 1 3"_s},
         {}},
        {"19 vazio",
         19,
         2022,
         {},
         {u"codFonteRecurso N 10 "_s, u"codConsorcio C 20 "_s, u"tpRecurso C 6 ."_s, u"classificacaoFuncional C 6 ."_s,
          u"codNaturezaDespesa C 1 "_s},
         {u"F. CÓDIGO VAZIO | "_s + conta(19), u"FUNÇÃO VAZIA | "_s + conta(19), u"SUBFUNÇÃO VAZIA | "_s + conta(19),
          u"CATEGORIA ECONÔMICA VAZIA | "_s + conta(19)}},
        {"20",
         20,
         2022,
         {{u"DESFOR_NOME"_s, u"MARIA"_s}, {u"NUMCONV"_s, u"050/2023"_s}},
         {u"nome C 50 MARIA"_s, u"codTermoCooperacao C 20 050/2023"_s},
         {}},
        {"21",
         21,
         2022,
         {{u"NUMCONV"_s, u"050/2023"_s}},
         {u"nome C 50 "_s, u"codDocumento C 20 050/2023"_s},
         {u"CÓDIGO OU NOME DO FORNECEDOR VAZIO | "_s + conta(21)}},
        // kind 22 reports an empty number twice
        {"22 vazio",
         22,
         2022,
         {{u"DESFOR_NOME"_s, u"MARIA"_s}},
         {u"nome C 50 MARIA"_s, u"codConvenio C 20 "_s},
         {u"NÚMERO DO CONVÊNIO VAZIO | "_s + conta(22), u"NÚMERO DO CONVÊNIO VAZIO | "_s + conta(22)}},
        {"23",
         23,
         2022,
         {{u"DESFOR_NOME"_s, u"A"_s}, {u"NUMCONV"_s, u"1"_s}},
         {u"nome C 50 A"_s, u"codTermoCooperacao C 20 1"_s},
         {}},
        {"24",
         24,
         2022,
         {{u"DESFOR_NOME"_s, u"A"_s}, {u"NUMCONV"_s, u"1"_s}},
         {u"nome C 50 A"_s, u"codDocumento C 20 1"_s},
         {}},
        {"25 vazio",
         25,
         2022,
         {{u"DESFOR_NOME"_s, u"A"_s}},
         {u"nome C 50 A"_s, u"codConvenio C 20 "_s},
         {u"NÚMERO DO CONVÊNIO VAZIO | "_s + conta(25), u"NÚMERO DO CONVÊNIO VAZIO | "_s + conta(25)}},
        {"28",
         28,
         2022,
         {{u"DESFOR_NOME"_s, u"A"_s}, {u"ANO_DOC"_s, u"2024"_s}},
         {u"nome C 50 A"_s, u"anoEmpenho N 4 2024"_s, u"numEmpenho C 10 "_s},
         {u"DOCUMENTO VAZIO | "_s + conta(28)}},
        {"30",
         30,
         2022,
         {{u"RECTAB_NOME"_s, u"ISS"_s}},
         {u"sigla C 15 "_s, u"nomeImposto C 50 ISS"_s},
         {u"CÓD. RECEITA VAZIO | "_s + conta(30)}},
        {"31", 31, 2022, {{u"RECTAB_NOME"_s, u"TAXA"_s}}, {u"nomeTaxa C 50 TAXA"_s}, {}},
        {"32", 32, 2022, {{u"RECTAB_NOME"_s, u"CIP"_s}}, {u"nomeContribuicaoEspecial C 50 CIP"_s}, {}},
        {"33",
         33,
         2022,
         {{u"CDPROGRAMA"_s, u"0020"_s}},
         {u"codProgramaGoverno N 4 0020"_s, u"codAcaoGoverno N 7 "_s},
         {u"PROJATIV VAZIO | "_s + conta(33)}},
        // blank is what the platform trims: up to the space, TAB and chr(1) included, chr(160) not
        {"1 FONCODIGO vazio", 1, 2024, com(stn, {{u"FONCODIGO"_s, u""_s}}), {fonte24}, {u"F. CÓDIGO VAZIO | "_s + conta(1)}},
        {"1 FONCODIGO espaço",
         1,
         2024,
         com(stn, {{u"FONCODIGO"_s, u" "_s}}),
         {fonte24},
         {u"F. CÓDIGO VAZIO | "_s + conta(1)}},
        {"1 FONCODIGO TAB", 1, 2024, com(stn, {{u"FONCODIGO"_s, u"\t"_s}}), {fonte24}, {u"F. CÓDIGO VAZIO | "_s + conta(1)}},
        {"1 FONCODIGO chr(1)",
         1,
         2024,
         com(stn, {{u"FONCODIGO"_s, u"\x01"_s}}),
         {fonte24},
         {u"F. CÓDIGO VAZIO | "_s + conta(1)}},
        {"1 FONCODIGO chr(160)", 1, 2024, com(stn, {{u"FONCODIGO"_s, u"\u00A0"_s}}), {fonte24}, {}},
        {"1 FONCODIGO a", 1, 2024, com(stn, {{u"FONCODIGO"_s, u"a"_s}}), {fonte24}, {}},
        {"6 empresa FORN_IDENT chr(1)",
         6,
         2022,
         com(cnpj, {{u"FORN_IDENT"_s, u"\x01"_s}, {u"UNID_GESTORA"_s, u"N"_s}}),
         {u"tpPessoa N 1 2"_s, u"credorUG C 1 N"_s, u"nome C 50 CONSTRUTORA"_s},
         {u"CPF/CNPJ VAZIO | "_s + conta(6)},
         true},
        {"6 empresa FORN_IDENT chr(160)",
         6,
         2022,
         com(cnpj, {{u"FORN_IDENT"_s, u"\u00A0"_s}, {u"UNID_GESTORA"_s, u"N"_s}}),
         {u"tpPessoa N 1 2"_s, u"cpfCnpj N 14 \u00A0"_s, u"credorUG C 1 N"_s, u"nome C 50 CONSTRUTORA"_s},
         {u"CNPJ INVÁLIDO | MÓDULO DORETH RAZÃO >> LANÇAMENTO ROTINA >> MANUTENÇÃO >> CNPJ: \u00A0, CONTA CONTÁBIL: "
          u"622920104, DETALHAMENTO: 06"_s}},
    };
}

// Every detail lists these keys, in this order, whatever its kind. The only exception is cpfCnpj,
// which is left out when a case sets `semCpfCnpj`. Keys a kind does not use come as an empty S
// entry.
const QStringList kChaves = {
    u"codFonteRecurso"_s,
    u"codBanco"_s,
    u"codAgencia"_s,
    u"numContaBancaria"_s,
    u"codCedulaDespesa"_s,
    u"codCedulaReceita"_s,
    u"tpPessoa"_s,
    u"cpfCnpj"_s,
    u"ig"_s,
    u"credorUG"_s,
    u"nome"_s,
    u"codModalidadeLicitacao"_s,
    u"dtApresentacaoPrecatorio"_s,
    u"anoEmpenho"_s,
    u"numEmpenho"_s,
    u"numContrato"_s,
    u"numTermoParceria"_s,
    u"sigla"_s,
    u"tributo"_s,
    u"codConsorcio"_s,
    u"tpRecurso"_s,
    u"classificacaoFuncional"_s,
    u"codNaturezaDespesa"_s,
    u"codTermoCooperacao"_s,
    u"codDocumento"_s,
    u"codConvenio"_s,
    u"nomeImposto"_s,
    u"nomeTaxa"_s,
    u"nomeContribuicaoEspecial"_s,
    u"codProgramaGoverno"_s,
    u"codAcaoGoverno"_s,
};

// Runs every case of `casos()` through `preencheDetalhe` with the test lookups and checks the
// record type, the full key order, the filled keys and the findings. It then checks that kinds 1
// to 33 all appear in the table.
TEST(DetalhamentoTipos, EveryKindFillsItsKeysAndReportsItsFindings)
{
    std::set<int> tipos;
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nome);
        tipos.insert(c.tipo);
        // A fresh call list per case. Its contents are not checked here, only in the lookup test
        // below.
        QStringList chamadas;
        const cc::Consultas consultas = consultasDeTeste(&chamadas);
        // A column the case does not set reads as a null `QString`, just as an empty database
        // value would.
        const cc::Coluna coluna = [&c](const QString &n) {
            const auto it = c.colunas.find(n);
            return it == c.colunas.end() ? QString() : it->second;
        };
        // Account 622920104 matches the one `conta()` and `R07` use, so the expected remedies line
        // up with the ones the detail builds.
        const cc::Detalhe d = cc::preencheDetalhe(c.tipo, c.ano, coluna, u"622920104"_s, consultas, cc::documentoValido);
        EXPECT_EQ(d.tpRegistro, c.tpRegistro.isEmpty() ? QString::number(c.tipo) : c.tpRegistro);
        QStringList chaves, preenchidos, achados;
        for (const cc::ValorDetalhe &v : d.campos) {
            chaves << v.chave;
            // Filters out the unused form, letter S with an empty value. For example "cpfCnpj S 14
            // X-77" is kept because its value is not empty.
            if (v.letra != u"S"_s || !v.valor.isEmpty())
                preenchidos << u"%1 %2 %3 %4"_s.arg(v.chave, v.letra).arg(v.largura).arg(v.valor);
        }
        for (const cc::Achado &a : d.achados)
            achados << a.problema + u" | "_s + a.remedio;
        QStringList esperadas = kChaves;
        if (c.semCpfCnpj)
            esperadas.removeOne(u"cpfCnpj"_s);
        // Compared as ordered lists, so a kind that adds, drops or reorders any key fails here
        // even when its values are right.
        EXPECT_EQ(chaves, esperadas);
        EXPECT_EQ(preenchidos, c.preenchidos);
        EXPECT_EQ(achados, c.achados);
    }
    // Guards against a kind being left untested: each number from 1 to 33 must be the kind of at
    // least one case.
    for (int t = 1; t <= 33; ++t)
        EXPECT_TRUE(tipos.contains(t)) << t;
}

TEST(DetalhamentoTipos, LookupsRunOnlyWhereTheKindNeedsThem)
{
    QStringList chamadas;
    const cc::Consultas consultas = consultasDeTeste(&chamadas);
    // Each run uses year 2024 and account "1"; only which lookups the kind calls matters, not its
    // output.
    const auto roda = [&](int tipo, const Colunas &cols) {
        const cc::Coluna coluna = [&cols](const QString &n) {
            const auto it = cols.find(n);
            return it == cols.end() ? QString() : it->second;
        };
        cc::preencheDetalhe(tipo, 2024, coluna, u"1"_s, consultas, cc::documentoValido);
    };
    roda(7, {{u"UG"_s, u"20"_s}, {u"NUMLIC"_s, u"001/2024"_s}});
    // A blank NUMLIC counts as no process, so kind 7 takes kind 12's keys and never asks for the
    // modality.
    roda(7, {{u"UG"_s, u"20"_s}, {u"NUMLIC"_s, u"  "_s}});                                       // kind 12's keys: no lookup
    roda(10, {{u"FORN_TIPO"_s, u"1"_s}, {u"FORN_IDENT"_s, u"1"_s}, {u"DESFOR_NOME"_s, u"X"_s}}); // has a name
    // Kind 29 with an identifier and no DESFOR_NOME asks for the supplier name by the identifier,
    // giving "fornecedor 123".
    roda(29, {{u"FORN_TIPO"_s, u"1"_s}, {u"FORN_IDENT"_s, u"123"_s}});
    roda(13, {{u"FORN_TIPO"_s, u"1"_s}, {u"FORN_IDENT"_s, u"123"_s}}); // kind 13 never looks up the name
    // Exactly two calls in this order: one from the kind-7 run with a process and one from the
    // kind-29 run. None come from the blank-process, named or kind-13 runs.
    EXPECT_EQ(chamadas, QStringList({u"modalidade 20 001/2024"_s, u"fornecedor 123"_s}));
}

TEST(DetalhamentoTipos, DocumentCheckByPersonType)
{
    struct {
        const char *doc;
        const char *tipo;
        bool valido;
        // The remaining fields give the document, the FORN_TIPO text, and whether
        // `documentoValido` accepts it.
        const char *erro; // erroCPFouCNPJ after the call, from "antes"
    } const casos[] = {
        {"11222333000181", "1", true, "CNPJ"},
        {"11222333000180", "1", false, "CNPJ"},
        {"", "1", false, "CNPJ"},
        {"52998224725", "2", true, "CPF"},
        {"52998224724", "2", false, "CPF"},
        {"", "2", true, "CPF"}, // the contract: an empty CPF passes (the kinds refuse a digit-less identifier)
        {"123", "3", true, "antes"},
        {"123", "01", true, "antes"}, // compared exactly
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.doc) + "/" + c.tipo);
        // Seeded with "antes" so the test can see whether the call wrote the error kind. Types "1"
        // and "2" set "CNPJ" or "CPF", while any other text, even "01", leaves it as it was.
        QString erro = u"antes"_s;
        EXPECT_EQ(cc::documentoValido(QString::fromLatin1(c.doc), QString::fromLatin1(c.tipo), erro), c.valido);
        EXPECT_EQ(erro, QString::fromLatin1(c.erro));
    }
}

// ---------------------------------------------------------------- on the database

// The chart-of-accounts object of an AM entity: the AM lists, or lists of the test's own.
class PlanoAM : public pcasp::TPCASP {
public:
    // When set, this replaces the AM 2024 column lists for every kind and mode. Tests use it to
    // hand the writer a list the database refuses, or no list at all.
    std::function<pcasp::CamposValue(int, const QString &)> outro;
    pcasp::CamposValue GetCampos_ContaCorrente(int tipo, const QString &modo) const override
    {
        if (outro)
            return outro(tipo, modo);
        return pcasp::GetCamposContaCorrente(u"AM"_s, u"2024"_s, tipo, modo);
    }
};

// A function-local static, so the fixture database is built once per process and shared by every
// test of the fixture. The returned reference points into that static.
const QString &baseDetalhe()
{
    static const testsupport::FixtureDb db(testsupport::Recipe{"contabil_2024_movcondetalhe"});
    return db.path();
}

class MovconDetalhe2024 : public testgen::EscritoresTest {
protected:
    MovconDetalhe2024() : EscritoresTest(baseDetalhe()) {}
    // The base setup runs first, then the test selects MOVCONDETALHE and installs a fresh
    // `PlanoAM` as the writer's chart object, so `plano->outro` starts unset in each test.
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({u"MOVCONDETALHE"_s});
        plano = std::make_shared<PlanoAM>();
        writers2024::PCASP_OBJ = plano;
    }
    // The global chart object is cleared before the base teardown, so no test leaves its chart, or
    // a replaced list, to the next.
    void TearDown() override
    {
        writers2024::PCASP_OBJ.reset();
        EscritoresTest::TearDown();
    }
    // `mes` arrives already quoted, as "'01'". The log is restarted each time because some tests
    // generate twice, and findings of the first run must not show in the second.
    void gera(int ano, const char *mes)
    {
        eng->Mexer = QString::number(ano);
        eng->EMPRESA = u"20"_s;
        eng->reiniciaLog();
        roda(writers2024::MOVCONDETALHE(), QString::fromLatin1(mes), u"CONTÁBEIS"_s);
    }
    // A missing expected file gives a marker text that cannot match any output, so the comparison
    // fails and shows it.
    static QByteArray esperado2024(const QString &nome)
    {
        QFile f(testsupport::fixture(u"accounting/expected_2024/"_s + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo esperado>");
    }
    QJsonArray objetos() const { return QJsonDocument::fromJson(conteudo(u"movcondetalhe.json"_s)).array(); }
    // The objects of one account.
    std::vector<QJsonObject> daConta(const QString &balco) const
    {
        std::vector<QJsonObject> r;
        for (const QJsonValue &v : objetos())
            if (v.toObject().value(u"codContaContabil"_s).toString() == balco)
                r.push_back(v.toObject());
        return r;
    }
    // Each finding becomes "row problem | remedy" from the second to fourth tuple elements; the
    // first element is not used.
    QStringList problemas()
    {
        QStringList r;
        for (const testgen::AchadoLinha &a : achados())
            r << u"%1 %2 | %3"_s.arg(std::get<1>(a)).arg(std::get<2>(a), std::get<3>(a));
        return r;
    }

    // Shared with `writers2024::PCASP_OBJ`, so a test can still set `plano->outro` after `SetUp`
    // and the writer sees it.
    std::shared_ptr<PlanoAM> plano;
};

// Starts with a space because it follows "DETALHAMENTO " plus the kind in the expected findings,
// e.g. "DETALHAMENTO 34".
const QString kSemColunas = u" SEM COLUNAS DE CONTA CORRENTE NO PLANO DO ESTADO"_s;
QString remedio(const char *balco, int tipo) { return cc::remedioConta(QString::fromLatin1(balco), tipo); }

TEST_F(MovconDetalhe2024, JanuaryIsTheHandCheckedFileWithItsFindings)
{
    gera(2024, "'01'");
    // Generation and comparison run before the findings are read, so the file must match even
    // where its rows produced findings.
    EXPECT_EQ(conteudo(u"movcondetalhe.json"_s), esperado2024(u"movcondetalhe_01.json"_s));
    // accounts in code order (as texts): 799990000 is the 9th, 899990000 the 12th; the kind-10
    // row without digits is the 3rd of its account, the kind-9 row the 1st of its own
    const QStringList esperados = {
        u"3 CÓDIGO OU NOME DO FORNECEDOR VAZIO | "_s + remedio("631100000", 10),
        u"3 CPF INVÁLIDO | MÓDULO DORETH RAZÃO >> LANÇAMENTO ROTINA >> MANUTENÇÃO >> CPF: D'ÁVILA, CONTA CONTÁBIL: "
        u"631100000, DETALHAMENTO: 10"_s,
        u"9 DETALHAMENTO 34"_s + kSemColunas + u" | "_s + remedio("799990000", 34),
        u"1 CAMPO DATA_XML VAZIO | "_s + remedio("821110200", 9),
        u"12 DETALHAMENTO CONT"_s + kSemColunas + u" | "_s + remedio("899990000", 0),
    };
    // The leading number is the row within its account. Account 899990000 has a kind-0 remedy
    // because its kind is "CONT", not a number.
    EXPECT_EQ(problemas(), esperados);
}

TEST_F(MovconDetalhe2024, MarchCountsTypesThreeToTwentyNine)
{
    gera(2024, "'03'");
    EXPECT_EQ(conteudo(u"movcondetalhe.json"_s), esperado2024(u"movcondetalhe_03.json"_s));
    // On failure the findings are printed one per line to show what March reported.
    EXPECT_TRUE(problemas().isEmpty()) << problemas().join(u'\n').toStdString();
}

TEST_F(MovconDetalhe2024, SourceOfFundsBeforeAndFrom2023)
{
    // 2022: grouped by FONCODIGO alone, "000"
    gera(2022, "'01'");
    std::vector<QJsonObject> o = daConta(u"821110100"_s);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].value(u"codFonteRecurso"_s).toString(), u"0000001001"_s);
    EXPECT_EQ(o[0].value(u"vlDebito"_s).toString(), u"33.00"_s);
    EXPECT_EQ(o[0].value(u"tpFonteRecursoUtilizada"_s).toString(), u"000"_s);
    EXPECT_EQ(o[0].count(), 40);
    // 2023: one object per FONTE_STN, "710"
    gera(2023, "'01'");
    o = daConta(u"821110100"_s);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].value(u"codFonteRecurso"_s).toString(), u"0015000000"_s);
    EXPECT_EQ(o[0].value(u"vlDebito"_s).toString(), u"11.00"_s);
    EXPECT_EQ(o[1].value(u"codFonteRecurso"_s).toString(), u"0015400000"_s);
    EXPECT_EQ(o[1].value(u"vlDebito"_s).toString(), u"22.00"_s);
    EXPECT_EQ(o[1].value(u"tpFonteRecursoUtilizada"_s).toString(), u"710"_s);
}

TEST_F(MovconDetalhe2024, JoinsNeverRepeatAJournalRowAndKindSevenWrittenWithAZero)
{
    gera(2024, "'01'");
    // "(07)" gets its row
    const std::vector<QJsonObject> sete = daConta(u"622920105"_s);
    ASSERT_EQ(sete.size(), 1u);
    EXPECT_EQ(sete[0].value(u"tpRegistro"_s).toString(), u"07"_s);
    EXPECT_EQ(sete[0].value(u"vlCredito"_s).toString(), u"45.00"_s);
    // agreement 050/2023 of two entities: the fund's grantee, counted once
    const std::vector<QJsonObject> convenio = daConta(u"218810100"_s);
    ASSERT_EQ(convenio.size(), 1u);
    EXPECT_EQ(convenio[0].value(u"vlDebito"_s).toString(), u"90.00"_s);
    EXPECT_EQ(convenio[0].value(u"nome"_s).toString(), u"CONSTRUTORA RIO NEGRO LTDA"_s);
    // contract 15/2023 of two entities: the fund's supplier ('01': a company), counted once
    const std::vector<QJsonObject> contrato = daConta(u"213110200"_s);
    ASSERT_EQ(contrato.size(), 1u);
    EXPECT_EQ(contrato[0].value(u"vlCredito"_s).toString(), u"700.00"_s);
    EXPECT_EQ(contrato[0].value(u"tpPessoa"_s).toString(), u"2"_s);
    // supplier code 2 of two entities: a managing unit, counted once
    const std::vector<QJsonObject> credor = daConta(u"213110110"_s);
    // Two objects for the account. The second is the supplier counted as a managing unit, whose
    // value must not be doubled by the two entities sharing its code.
    ASSERT_EQ(credor.size(), 2u);
    EXPECT_EQ(credor[1].value(u"credorUG"_s).toString(), u"S"_s);
    EXPECT_EQ(credor[1].value(u"vlDebito"_s).toString(), u"80.00"_s);
}

// A chart-of-accounts database without its tables leaves no chart object: the finding says the
// file was not generated, and no file (not even an empty one) takes its name.
TEST_F(MovconDetalhe2024, WithoutTheChartObjectNoFileIsLeft)
{
    // No chart object at all, as when the chart tables are missing. The writer must report this
    // and leave the output folder empty.
    writers2024::PCASP_OBJ.reset();
    gera(2024, "'01'");
    EXPECT_EQ(conteudo(u"movcondetalhe.json"_s), QByteArray("<ausente>"));
    // Hidden files are listed too, so even a hidden leftover file fails the check.
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(problemas(), QStringList({u"0 PLANO DE CONTAS DO TCE NÃO CARREGADO. O ARQUIVO MOVCONDETALHE NÃO FOI GERADO. | "
                                        u"VERIFIQUE O CADASTRO DA ENTIDADE (CADCLI) E O BANCO TCE_PCASP.FDB"_s}));
}

TEST_F(MovconDetalhe2024, AStatementTheDatabaseRefusesSkipsItsAccountOnly)
{
    // Kind 3 gets a column list naming a column the database refuses, and kind 6 gets an empty
    // list in mode "G". Every other kind and mode keeps the AM lists.
    plano->outro = [](int tipo, const QString &modo) {
        if (tipo == 3)
            return pcasp::CamposValue::fromText(u" CONDIA_TCE.UG, CONDIA_TCE.NAO_EXISTE "_s);
        if (tipo == 6 && modo == u"G"_s)
            return pcasp::CamposValue(); // a plan without the grouping list
        return pcasp::GetCamposContaCorrente(u"AM"_s, u"2024"_s, tipo, modo);
    };
    gera(2024, "'03'");
    const QStringList p = problemas();
    ASSERT_EQ(p.size(), 1);
    // Only the start and the end are checked, because the middle of the finding carries the
    // database's own error text.
    EXPECT_TRUE(p[0].startsWith(u"1 ERRO AO LER O DETALHAMENTO: "_s)) << p[0].toStdString();
    EXPECT_TRUE(p[0].endsWith(u" | "_s + remedio("111110610", 3))) << p[0].toStdString();
    // the other account of the month is written
    EXPECT_TRUE(daConta(u"111110610"_s).empty());
    EXPECT_EQ(daConta(u"622920104"_s).size(), 1u);

    gera(2024, "'01'");
    // An empty grouping list is reported as a kind without columns, at row 2 of its account, and
    // that account is not written either.
    EXPECT_TRUE(problemas().contains(u"2 DETALHAMENTO 6"_s + kSemColunas + u" | "_s + remedio("213110110", 6)));
    EXPECT_TRUE(daConta(u"213110110"_s).empty());
}

// The engine's own check stores the document kind it checked in `erroCPFouCNPJ`: "CPF" for type
// "2" and "CNPJ" for type "1". A type like "3" leaves the previous value, here the "CNPJ" from the
// call before.
TEST(Gerar24Documento, SetsTheDocumentItChecked)
{
    TdmGerar24 motor;
    motor.erroCPFouCNPJ = u"X"_s;
    EXPECT_FALSE(motor.documentoValido(u"52998224724"_s, u"2"_s));
    EXPECT_EQ(motor.erroCPFouCNPJ, u"CPF"_s);
    EXPECT_TRUE(motor.documentoValido(u"11222333000181"_s, u"1"_s));
    EXPECT_EQ(motor.erroCPFouCNPJ, u"CNPJ"_s);
    EXPECT_TRUE(motor.documentoValido(u"1"_s, u"3"_s));
    EXPECT_EQ(motor.erroCPFouCNPJ, u"CNPJ"_s);
}

} // namespace
