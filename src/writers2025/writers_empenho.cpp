#include "writers2025/writers_empenho.h"

#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"

namespace writers2025 {

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

// Kind of commitment by TPEM: 'OR' and 'AD' 1, 'ES' 2, 'GL' 3, anything else 1.
QString tipoEmpenho(const QString &tpem)
{
    return u"CASE %1 WHEN 'OR' THEN '1' WHEN 'AD' THEN '1' WHEN 'ES' THEN '2' WHEN 'GL' THEN '3' ELSE '1' END"_s.arg(tpem);
}

// The kind of the commitment an annulment belongs to. With tipoEmpenhoSemOriginalVazio the
// mapping runs inside the sub-select, so a movement without its commitment reads NULL.
QString tipoDoOriginal(const OpcoesConsulta &o)
{
    static const QString kDe = u"FROM DESPES DES INNER JOIN DESDIS DESD ON DESD.FICHA = DES.FICHA "
                               u"WHERE DES.PKEMP = A.PKEMPA AND DES.VADEM > 0 AND DESD.EXTRA = 'N' ORDER BY DES.PKEMP"_s;
    if (o.tipoEmpenhoSemOriginalVazio)
        return u"(SELECT FIRST 1 %1 %2)"_s.arg(tipoEmpenho(u"DES.TPEM"_s), kDe);
    return tipoEmpenho(u"(SELECT FIRST 1 DES.TPEM "_s + kDe + u')');
}

// Source-of-funds columns of the allocation B: the 2025 split, or FONCODIGO and FONTE_STN.
QString colunasFonte(const OpcoesConsulta &o)
{
    return o.fonteStn ? u"B.FONCODIGO, B.FONTE_STN"_s : u"B.FONINDUSO, B.FONGRUPO, B.FONCODIGO"_s;
}

// ---- the invoice writers

// Columns every invoice writer reads, after its SELECT (and DISTINCT).
QString colunasNota(const QString &serie)
{
    return sql::comando(uR"(
        C.EMPRESA, REPLACE(A.NOTA, ',', '') AS NOTA, {serie} AS SERIE, NULLIF(A.DTLAN, '30.12.1899') AS DTLAN,
        {tipoPessoa} AS TIPO_FORNEC, D.INSMF,
        CASE WHEN COALESCE(NULLIF(SUBSTRING(E.CATEC_ANT FROM 8 FOR 2), ''), C.ELEMENTO) IN ('30', '32', '52')
             THEN '1' ELSE '2' END AS TIPO_NOTA
    )",
                        {{u"serie", serie}, {u"tipoPessoa", sql::tipoPessoaFornecedor(u"D"_s)}});
}

const QString kSerieNota = u"REPLACE(A.SERIE, ',', '')"_s;

// FROM and WHERE every invoice writer shares, up to its own conditions. With `pelaNota`
// (NOTAFISCAL) the invoices lead the join: the liquidation's keys are compared with an
// expression of the invoice's, which no index of NOTA answers, so the invoices the conditions on
// NOTA keep are read first and each finds its liquidation; and the entities and suppliers are
// read once into a hash (their keys compared through an expression no index answers) instead of
// being looked up by index per invoice.
QString origemNota(bool pelaNota = false)
{
    return sql::comando(uR"(
        FROM NOTA A
        INNER JOIN VIEWLIQ L ON L.PKEMP = A.PKEMP{semIndice} AND L.NUMSUB = A.NUMSUB{semIndice}
        INNER JOIN DESPES E ON E.PKEMP = L.PKEMP
        INNER JOIN DESDIS C ON C.FICHA = E.FICHA
        INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA{semIndice} = C.EMPRESA
        INNER JOIN DESFOR D ON D.CODIF{semIndice} = E.CODIF
        WHERE {doMes} AND ((C.EXTRA = 'N') OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%'))
          AND (A.NOTA <> '000000000000')
    )",
                        {{u"semIndice", pelaNota ? u" + 0"_s : QString()}, {u"doMes", sql::mesAno(u"L.DATAE"_s)}});
}

// An invoice with an electronic access key is written without its series. The series is
// read through this source rather than emptied in the dataset row by row: an edit and a post
// decode and encode the whole record and, in a view ordered after the query, take the row out
// of the view and put it back, moving the rest of the view twice.
Fonte serieSemNotaEletronica()
{
    return [serie = col("SERIE"), estadual = col("CHAVE_ESTADUAL")](const TdmGerarBase &g) {
        return estadual(g).isEmpty() ? serie(g) : QString();
    };
}

} // namespace

Escritor EMPENHO() { return EMPENHO(OpcoesConsulta{}); }

Escritor EMPENHO(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"EMPENHO"_s;
    // Rows in the order of the file's key: year, unit, commitment number, then the row's key.
    // The movement's commitment is read once, the first by its key. The layout's left join of
    // DESHIS (D.HISTO = A.HISTO) is left out: no column is read from it, and a history code
    // held by several DESHIS rows would repeat the commitment in the file.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT B.EMPRESA, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, {fonte},
                   A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.DATAE, A.VADEM, A.PROCLIC, C.NOME,
                   EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, {empenho} AS EMPENHO,
                   CAST(SUBSTRING(A.PRODU FROM 1 FOR 254) AS VARCHAR(254)) AS HISTO,
                   CASE WHEN A.FOLHA_CTRL_ID IS NOT NULL THEN 'S' ELSE 'N' END AS EMPENHO_FOLHA,
                   CASE WHEN A.TPEM IN ('AN', 'DA') THEN {tipoDoOriginal} ELSE {tipo} END AS TIPO_EMPENHO,
                   {tipoPessoa} AS TIPO_FORNEC, C.INSMF AS DOC,
                   CASE WHEN PA.TIPO = 3 THEN 0 WHEN PA.TIPO = 4 THEN 9 ELSE PA.TIPO END AS TIPO_PROJATIV,
                   CA.NOME AS NOME_DESDOBRO, CAST('S' AS VARCHAR(1)) AS PRESTACAO,
                   CASE WHEN E.CONVENIO IS NOT NULL THEN '1' WHEN A.TRANSFENTIDADE IS NOT NULL THEN '2' ELSE '3' END
                   AS DECORRENTE_TRANSF_VOLUNT,
                   CASE WHEN A.LICIT LIKE '%DISPEN%' OR A.LICIT LIKE '%INEXIGIBILIDADE%' THEN '3'
                        WHEN A.NUMLIC IS NOT NULL THEN '2' ELSE '1' END AS DECORRENTE_LICITACAO,
                   CASE WHEN A.CONTRATO IS NOT NULL THEN CASE WHEN B.EMPRESA <> E.EMPRESA THEN '3' ELSE '1' END
                        ELSE '2' END AS DECORRENTE_CONTRATO,
                   CASE WHEN A.CODOBRA IS NOT NULL THEN 'S' ELSE 'N' END AS EMPENHO_OBRA
            FROM DESPES A
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN DESFOR C ON C.CODIF = A.CODIF
            LEFT JOIN CADCONV E ON E.CONVENIO = A.CONVENIO
            LEFT JOIN CADLICITACAO CL ON CL.NLICITACAO = A.NUMLIC
            LEFT JOIN CADLIC F ON F.NUMLIC = CL.NUMLIC
            LEFT JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV
            LEFT JOIN TABCATEC CA ON CA.CATEC = COALESCE(A.CATEC_ANT, A.CATEC)
            WHERE B.EXTRA = 'N' AND COALESCE(A.REFORCO, 'N') = 'N' AND {doMes} AND A.VADEM > 0 AND A.TPEM <> 'RD'
            ORDER BY ANO_EMPENHO, UNIDADE, EMPENHO, A.PKEMP
        )",
                                 {{u"fonte", colunasFonte(opcoes)},
                                  {u"unidade", sql::unidadeOrcamentaria(u"B"_s)},
                                  {u"empenho", sql::numeroEmpenho(u"A"_s)},
                                  {u"tipoDoOriginal", tipoDoOriginal(opcoes)},
                                  {u"tipo", tipoEmpenho(u"A.TPEM"_s)},
                                  {u"tipoPessoa", sql::tipoPessoaFornecedor(u"C"_s)},
                                  {u"doMes", sql::mesAno(u"A.DATAE"_s)}},
                                 p);
    };
    const Fonte remedio = textoCom("MÓDULO RARAZ - EMPENHO - (EMPENHO N° ", "EMPENHO", ")");
    e.verificacoes = {
        verifica(vazia("FONCODIGO"), texto("NÚMERO DA FONTE DE RECURSO(Código) NÃO PODE SER VAZIO"), remedio),
        verifica(vazia("FONINDUSO"), texto("NÚMERO DA FONTE DE RECURSO(Induso) NÃO PODE SER VAZIO"), remedio),
        verifica(vazia("FONGRUPO"), texto("NÚMERO DA FONTE DE RECURSO(Grupo) NÃO PODE SER VAZIO"), remedio),
    };
    e.campos = {
        campo("codSubFuncao", "N", 3, col("SUBFUNCAO")),
        campo("ano", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),
        campo("codCategoriaEconomica", "N", 1, col("CATEGORIA")),
        campo("codGrupoNatureza", "N", 1, col("GRUPO")),
        campo("codModalidadeAplicacao", "N", 2, col("MODALIDADE")),
        campo("codElemento", "N", 2, col("ELEMENTO")),
        campo("codFonteRecurso", "S", 10, fonteRecurso()),
        campo("numProjetoAtividade", "N", 7, col("PROJATIV")),
        campo("numEmpenhoSup", "S", 10, vazio()),
        campo("anoEmpenhoSup", "N", 4, vazio()),
        campo("vlEmpenho", "V", 16, col("VADEM")),
        campo("historico", "C", 640, col("HISTO")),
        campo("tpEmpenho", "N", 1, col("TIPO_EMPENHO")),
        campo("dtEmpenho", "D", 8, col("DATAE")),
        campo("numProcessoLicitatorio", "S", 21,
              [licitacao = col("DECORRENTE_LICITACAO"), processo = col("PROCLIC")](const TdmGerarBase &g) {
                  return licitacao(g) == u"2"_s ? processo(g) : QString();
              }),
        campo("numContrato", "S", 16, vazio()),
        campo("tpFonteRecurso", "N", 8, texto("710")),
        campo("tpPessoaCredor", "N", 1, col("TIPO_FORNEC")),
        campo("nomeCredor", "C", 50, col("NOME")),
        campo("cpfCnpjCredor", "N", 14, col("DOC")),
        campo("numMeta", "S", 34, vazio()),
        campo("numTransferênciaVoluntaria", "S", 16, vazio()),
        campo("tpProjetoAtividade", "N", 1, col("TIPO_PROJATIV")),
        campo("recursoAntecipado", "N", 1, col("PRESTACAO")),
        campo("numNotaLiberacao", "S", 16, vazio()),
        campo("codProgramaGoverno", "N", 4, col("PROGRAMA")),
        campo("codSubelemento", "N", 2, col("DESDOBRO")),
        campo("codFuncao", "N", 2, col("FUNCAO")),
        campo("descSubelemento", "C", 150, col("NOME_DESDOBRO")),
        campo("folhaPagamento", "N", 1, col("EMPENHO_FOLHA")),
        campo("despesaTransferenciaVoluntaria", "N", 1, col("DECORRENTE_TRANSF_VOLUNT")),
        campo("despesaLicitacao", "N", 1, col("DECORRENTE_LICITACAO")),
        campo("despesaContrato", "N", 1, col("DECORRENTE_CONTRATO")),
        campo("codFinalidadeAplicacao", "S", 6, vazio()),
        campo("desFinalidadeAplicacao", "S", 150, vazio()),
        campo("despesaObra", "N", 1, col("EMPENHO_OBRA")),
        campo("codUnidadeOrcamentariaOrigem", "N", 6, col("UNIDADE")),
        campo("desFonteRecurso", "S", 150, vazio()),
    };
    return e;
}

Escritor LIQUIDACAOUNIDADE() { return LIQUIDACAOUNIDADE(OpcoesConsulta{}); }

Escritor LIQUIDACAOUNIDADE(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"LIQUIDACAOUNIDADE"_s;
    // Rows by commitment number and liquidation number, then the rest of the row so that
    // equal numbers come out in a fixed order.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT DISTINCT B.EMPRESA, B.CODLO AS UNIDADE, {empenho} AS EMPENHO,
                   EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, B.CODLO AS UNIDADE_BENEFICIADA, V.VADEM AS VALOR,
                   {liquidacao} AS NUMERO_LIQ
            FROM VIEWLIQ V
            INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            WHERE B.EXTRA = 'N' AND COALESCE(A.REFORCO, 'N') = 'N' AND {doMes} AND V.VADEM > 0 AND A.TPEM <> 'RD'
              AND ((B.FUNCAO = '10') OR (B.FUNCAO = '12') OR (B.FUNCAO = '06'))
            ORDER BY EMPENHO, V.NUMSUB, NUMERO_LIQ, ANO_EMPENHO, UNIDADE, VALOR
        )",
                                 {{u"empenho", sql::numeroEmpenho(u"A"_s)},
                                  {u"liquidacao", sql::numeroLiquidacao(u"V"_s, opcoes)},
                                  {u"doMes", sql::mesAno(u"V.DATAE"_s)}},
                                 p);
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("unidadeBeneficiada", "S", 10, col("UNIDADE_BENEFICIADA")),
        campo("valor", "V", 16, col("VALOR")),
        campo("numNotaLiquidacao", "N", 5, col("NUMERO_LIQ")),
    };
    return e;
}

Escritor REFORCOEMPENHO() { return REFORCOEMPENHO(OpcoesConsulta{}); }

Escritor REFORCOEMPENHO(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"REFORCOEMPENHO"_s;
    // Rows in the order of the file's key: unit, commitment, year, reinforcement, date.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT B.EMPRESA, {original} AS NEMPG, {reforco} AS NEMPG_REFORCO, {unidade} AS UNIDADE, A.DATAE,
                   EXTRACT(YEAR FROM ORIG.DATAE) AS ANO_EMPENHO, {fonte},
                   SUM(A.VADEM) AS VADEM
            FROM DESPES A
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA
            INNER JOIN DESFOR C ON C.CODIF = A.CODIF
            INNER JOIN DESPES ORIG ON ORIG.PKEMP = A.PKEMPA
            WHERE (A.VADEM > 0) AND (B.EXTRA = 'N') AND (A.REFORCO = 'S') AND {doMes}
            GROUP BY {grupo}
            ORDER BY {ordem}
        )",
                                 {{u"fonte", colunasFonte(opcoes)},
                                  {u"grupo", opcoes.fonteStn ? u"1, 2, 3, 4, 5, 6, 7, 8"_s : u"1, 2, 3, 4, 5, 6, 7, 8, 9"_s},
                                  {u"ordem", opcoes.fonteStn ? u"4, 2, 6, 3, 5, 7, 8"_s : u"4, 2, 6, 3, 5, 7, 8, 9"_s},
                                  {u"original", sql::numeroEmpenho(u"ORIG"_s)},
                                  {u"reforco", sql::numeroEmpenho(u"A"_s)},
                                  {u"unidade", sql::unidadeOrcamentaria(u"B"_s)},
                                  {u"doMes", sql::mesAno(u"A.DATAE"_s)}},
                                 p);
    };
    const Fonte remedio = texto("MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA");
    e.verificacoes = {
        verifica(vazia("FONINDUSO"), texto("A FONTE DE RECURSO(Induso) NÃO PODE SER VAZIO"), remedio),
        verifica(vazia("FONGRUPO"), texto("A FONTE DE RECURSO(Grupo) NÃO PODE SER VAZIO"), remedio),
        verifica(vazia("FONCODIGO"), texto("A FONTE DE RECURSO(Código) NÃO PODE SER VAZIO"), remedio),
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NEMPG")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("numReforcoEmpenho", "S", 10, col("NEMPG_REFORCO")),
        campo("dtReforcoEmpenho", "D", 8, col("DATAE")),
        campo("codFonteRecurso", "S", 10, fonteRecurso()),
        campo("vlReforco", "V", 16, col("VADEM")),
        campo("tpFonteRecurso", "N", 3, texto("710")),
    };
    return e;
}

Escritor LIQUIDACAO() { return LIQUIDACAO(OpcoesConsulta{}); }

Escritor LIQUIDACAO(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"LIQUIDACAO"_s;
    // Rows in the order of the file's key: year, unit, commitment, liquidation, date, kind.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT C.EMPRESA, EXTRACT(YEAR FROM B.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, {empenho} AS NEMPG,
                   {liquidacao} AS NUMSUB, A.DATAE,
                   CASE WHEN (C.EXTRA = 'S' AND C.BALCO LIKE '3211%' AND C.RPROC = 'N') THEN '2' ELSE '1' END
                   AS TIPO_LIQ, SUM(A.VADEM) AS VALOR
            FROM VIEWLIQ A
            INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
            INNER JOIN DESDIS C ON C.FICHA = B.FICHA
            WHERE {doMes} AND (C.EXTRA = 'N' OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%')) AND A.VADEM > 0
            GROUP BY 1, 2, 3, 4, 5, 6, 7
            ORDER BY 2, 3, 4, 5, 6, 7
        )",
                                 {{u"unidade", sql::unidadeDoEmpenho(u"B"_s, u"C"_s)},
                                  {u"empenho", sql::numeroEmpenho(u"B"_s)},
                                  {u"liquidacao", sql::numeroLiquidacao(u"A"_s, opcoes)},
                                  {u"doMes", sql::mesAno(u"A.DATAE"_s)}},
                                 p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),   campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NEMPG")),        campo("dtLiquidacao", "D", 8, col("DATAE")),
        campo("vlLiquidacao", "V", 16, col("VALOR")),      campo("tpLiquidacao", "N", 1, col("TIPO_LIQ")),
        campo("numNotaLiquidacao", "N", 5, col("NUMSUB")),
    };
    return e;
}

Escritor ESTORNOEMPENHO()
{
    Escritor e;
    e.tipo = u"ESTORNOEMPENHO"_s;
    // Rows in the order of the file's key: year, unit, commitment, cancellation.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT B.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE,
                   COALESCE(C.NEMPG_XML, C.NEMPG, A.NEMPG) AS EMPENHO, A.PKEMP AS NUMESTORNO, A.DATAE AS DT_ESTORNO,
                   A.VADEM * -1 AS VALOR, CAST(SUBSTRING(A.PRODU FROM 1 FOR 120) AS VARCHAR(120)) AS MOTIVO,
                   CASE WHEN EXISTS (SELECT 1 FROM VIEWLIQ V WHERE V.PKEMP = C.PKEMP AND V.VADEM > 0)
                        THEN 'S' ELSE 'N' END AS LIQUIDADA
            FROM DESPES A
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            LEFT JOIN DESPES C ON C.PKEMP = A.PKEMPA
            WHERE B.EXTRA = 'N' AND A.TPEM IN ('AN', 'DA') AND A.VADEM < 0 AND {doMes}
            ORDER BY ANO_EMPENHO, UNIDADE, EMPENHO, NUMESTORNO
        )",
                                 {{u"unidade", sql::unidadeOrcamentaria(u"B"_s)}, {u"doMes", sql::mesAno(u"A.DATAE"_s)}}, p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")), campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),    campo("numEstorno", "N", 6, col("NUMESTORNO")),
        campo("dtEstorno", "D", 8, col("DT_ESTORNO")),   campo("vlEstorno", "V", 16, col("VALOR")),
        campo("motivoEstorno", "S", 120, col("MOTIVO")), campo("despesaLiquidada", "S", 1, col("LIQUIDADA")),
    };
    return e;
}

Escritor ANULACAOLIQUIDACAO() { return ANULACAOLIQUIDACAO(OpcoesConsulta{}); }

Escritor ANULACAOLIQUIDACAO(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"ANULACAOLIQUIDACAO"_s;
    // Rows in the order of the file's key: year, unit, commitment, liquidation, annulment,
    // date. The liquidation row pointing at the annulment is joined once, the first by its
    // key, so that a second one can neither double the annulled amount nor split the row.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT C.EMPRESA, EXTRACT(YEAR FROM B.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, {empenho} AS NEMPG,
                   {liquidada} AS LIQORIG, {anulacao} AS NUMANULACAO, A.DATAE, (SUM(A.VADEM) * -1) AS VALOR
            FROM VIEWLIQ A
            INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
            INNER JOIN DESDIS C ON C.FICHA = B.FICHA
            LEFT JOIN VIEWLIQ D ON D.PKEMP = A.PKEMP AND D.NUMSUBA = A.NUMSUB
                 AND NOT EXISTS (SELECT 1 FROM VIEWLIQ D2 WHERE D2.PKEMP = D.PKEMP
                                 AND D2.NUMSUBA = D.NUMSUBA AND D2.PK_VIEWLIQ < D.PK_VIEWLIQ)
            WHERE {doMes} AND (C.EXTRA = 'N') AND A.VADEM < 0
            GROUP BY 1, 2, 3, 4, 5, 6, 7
            ORDER BY 2, 3, 4, 5, 6, 7
        )",
                                 {{u"unidade", sql::unidadeDoEmpenho(u"B"_s, u"C"_s)},
                                  {u"empenho", sql::numeroEmpenho(u"B"_s)},
                                  {u"liquidada", sql::numeroLiquidacao(u"D"_s, opcoes)},
                                  {u"anulacao", sql::numeroLiquidacao(u"A"_s, opcoes)},
                                  {u"doMes", sql::mesAno(u"A.DATAE"_s)}},
                                 p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NEMPG")),
        campo("numNotaLiquidacao", "N", 5, col("LIQORIG")),
        campo("dtAnulacaoLiquidacao", "D", 8, col("DATAE")),
        campo("vlAnulacaoLiquidacao", "V", 16, col("VALOR")),
        campo("numAnulacaoLiquidacao", "N", 5, col("NUMANULACAO")),
    };
    return e;
}

Escritor NOTAFISCAL()
{
    Escritor e;
    e.tipo = u"NOTAFISCAL"_s;
    // Rows in the order of the file's key: unit, issuer, invoice number, series, date, then
    // the rest of the grouped columns. The invoices lead: the month's liquidations without a
    // positive invoice are then never joined to their commitment, supplier and allocation.
    // The statement sorts the invoices by every grouped column, the entity last, and the
    // amounts are summed over each run of alike rows once read (gruposVizinhos): Firebird's
    // GROUP BY sorted the same wide rows (supplier's name, city and keys at their full length)
    // a second time.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT {colunasNota}, {unidade} AS UNIDADE, D.NOME, D.INEST, D.UF, D.INSCIM AS INSCR_MUNICIPAL,
                   D.CEPCI AS CIDADE, REPLACE(A.CHAVE_NOTA, ASCII_CHAR(39), '') AS CHAVE_MUNICIPAL,
                   A.NFE_CHAVE_ACESSO AS CHAVE_ESTADUAL, A.VALOR, A.VLR_DESCONTO AS DESCONTO, A.VLR_BRUTO AS BRUTO
            {origem} AND A.VALOR > 0
            ORDER BY 8, 5, 6, 2, 3, 4, 9, 10, 11, 12, 13, 7, 14, 15, 1
        )",
                                 {{u"colunasNota", colunasNota(kSerieNota)},
                                  {u"unidade", sql::unidadeDoEmpenho(u"E"_s, u"C"_s)},
                                  {u"origem", origemNota(true)}},
                                 p);
    };
    e.arranjo = gruposVizinhos({u"VALOR"_s, u"DESCONTO"_s, u"BRUTO"_s});
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numNotaFiscal", "N", 20, col("NOTA")),
        campo("serieNotaFiscal", "N", 8, serieSemNotaEletronica()),
        campo("dtEmissaoNF", "D", 8, col("DTLAN")),
        campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("documento", "N", 14, col("INSMF")),
        campo("nomeEmitente", "S", 120, col("NOME")),
        campo("inscricaoEstadual", "N", 30, col("INEST")),
        campo("inscricaoMunicipal", "S", 30, col("INSCR_MUNICIPAL")),
        campo("municipio", "S", 30, col("CIDADE")),
        campo("UF", "S", 2, col("UF")),
        campo("tpNotaFiscalEletronica", "N", 3,
              [estadual = col("CHAVE_ESTADUAL"), municipal = col("CHAVE_MUNICIPAL")](const TdmGerarBase &g) {
                  if (!estadual(g).isEmpty())
                      return u"1"_s;
                  return municipal(g).isEmpty() ? u"3"_s : u"2"_s;
              }),
        campo("chaveAcesso", "S", 44, col("CHAVE_ESTADUAL")),
        campo("chaveAcessoMunicipal", "S", 60, col("CHAVE_MUNICIPAL")),
        campo("vlBruto", "V", 16, col("BRUTO")),
        campo("vlDesconto", "V", 16, col("DESCONTO")),
        campo("vlLiquido", "V", 16, col("VALOR")),
        campo("tpNotaFiscalMercadoriaServico", "N", 3, col("TIPO_NOTA")),
        campo("competencia", "N", 6, competencia()),
    };
    return e;
}

Escritor LIQUIDACAONOTAFISCAL() { return LIQUIDACAONOTAFISCAL(OpcoesConsulta{}); }

Escritor LIQUIDACAONOTAFISCAL(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"LIQUIDACAONOTAFISCAL"_s;
    // Rows in the order of the file's key: invoice number, series, date, unit, year,
    // commitment, liquidation, then issuer and kind.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT DISTINCT {colunasNota}, COALESCE(E.CODLO_ANT, {unidade}) AS UNIDADE,
                   COALESCE(E.ANO_RESTO, EXTRACT(YEAR FROM E.DATAE)) AS ANO_EMPENHO, {empenho} AS EMPENHO,
                   {liquidacao} AS NUMSUB, A.NFE_CHAVE_ACESSO AS CHAVE_ESTADUAL
            {origem}
            ORDER BY 2, 3, 4, 8, 9, 10, 11, 5, 6, 7, 12
        )",
                                 {{u"colunasNota", colunasNota(kSerieNota)},
                                  {u"unidade", sql::unidadeOrcamentaria(u"C"_s)},
                                  {u"empenho", sql::numeroEmpenho(u"E"_s)},
                                  {u"liquidacao", sql::numeroLiquidacao(u"L"_s, opcoes)},
                                  {u"origem", origemNota()}},
                                 p);
    };
    e.campos = {
        campo("numeroNotaFiscal", "N", 20, col("NOTA")),   campo("serieNF", "N", 8, serieSemNotaEletronica()),
        campo("dtEmissaoNF", "D", 8, col("DTLAN")),        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),   campo("nuEmpenho", "S", 10, col("EMPENHO")),
        campo("numNotaLiquidacao", "N", 5, col("NUMSUB")), campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("documento", "N", 14, col("INSMF")),         campo("tpNotaFiscalMercadoriaServico", "N", 3, col("TIPO_NOTA")),
        campo("competencia", "N", 6, competencia()),
    };
    return e;
}

Escritor CANCELAMENTONOTAFISCAL()
{
    Escritor e;
    e.tipo = u"CANCELAMENTONOTAFISCAL"_s;
    // Rows in the order of the file's key: unit, invoice number, series, date, issuer, then
    // the cancellation's date and reason.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT DISTINCT {colunasNota}, {unidade} AS UNIDADE, L.DATAE AS DATA_CANCELAMENTO,
                   CAST(SUBSTRING(L.PRODU FROM 1 FOR 120) AS VARCHAR(120)) AS MOTIVO
            {origem} AND A.VALOR < 0
            ORDER BY 8, 2, 3, 4, 5, 6, 7, 9, 10
        )",
                                 {{u"colunasNota", colunasNota(u"CASE WHEN NULLIF(A.NFE_CHAVE_ACESSO, '') "
                                                               u"IS NOT NULL THEN NULL ELSE "
                                                               u"REPLACE(A.SERIE, ',', '') END"_s)},
                                  {u"unidade", sql::unidadeDoEmpenho(u"E"_s, u"C"_s)},
                                  {u"origem", origemNota()}},
                                 p);
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numeroNF", "N", 20, col("NOTA")),
        campo("serieNF", "N", 8, col("SERIE")),
        campo("dtEmissaoNF", "D", 8, col("DTLAN")),
        campo("tpPessoa", "N", 1, col("TIPO_FORNEC")),
        campo("documento", "N", 14, col("INSMF")),
        campo("tpNotaFiscalMercadoriaServico", "N", 3, col("TIPO_NOTA")),
        campo("dtCancelamentoNF", "D", 8, col("DATA_CANCELAMENTO")),
        campo("motivoCancelamento", "S", 120, col("MOTIVO")),
        campo("competencia", "N", 6, competencia()),
    };
    return e;
}

} // namespace writers2025
