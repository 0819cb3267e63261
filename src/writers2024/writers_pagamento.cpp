#include "writers2024/writers_pagamento.h"

#include "generator/edicao_gerar.h"
#include "generator/saida_registros.h"
#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "writers2025/writers_pagamento.h"

namespace writers2024 {

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

// The 2024 item of a split payment: the lowest item above 1 of the account's distribution
// rows, whatever their cheque text.
const QString &filtroItem()
{
    static const QString texto = u"RI.ITEM > 1"_s;
    return texto;
}

// Columns every withholding row reads, the joins and conditions being the selection's own:
// entity, order, liquidation (V), account, commitment (A on allocation B), document type,
// payment date and amount, grouped by the nine first. Without the document type (option
// tipoDocumento false) grouped by eight; `parcela` is the parcel's own settlement number, read
// when the option numeroLiquidacaoTce is false.
QString selectRetencao(const QString &empresa, const QString &ordem, const QString &liquidacao, const QString &data,
                       const QString &origem, const QString &condicoes, const OpcoesConsulta &opcoes = {},
                       const QString &parcela = {})
{
    return sql::comando(uR"(
        SELECT {empresa} AS EMPRESA, {ordem} AS OPORIG, {liquidacao} AS LIQORIG,
               CASE WHEN C.EXTRA = 'S' THEN C.BALCO_TCE ELSE REC.BALCO_PATRIM END AS BALCO_TCE,
               EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, {empenho} AS EMPENHO,
               {tipoDocumento}{data} AS DT_PAG, SUM(DES.VALOR) AS VLR_RET
        FROM DESCSUB DES
        {origem}
        LEFT JOIN RECEIT REC ON REC.PKEMP = DES.PKEMP AND REC.NUMSUB = DES.NUMSUB AND REC.FICHA = DES.FICHA
        {notas}
        WHERE B.EXTRA = 'N' AND {condicoes}
        GROUP BY {grupo}
    )",
                        {{u"empresa", empresa},
                         {u"ordem", ordem},
                         {u"liquidacao", opcoes.numeroLiquidacaoTce ? sql::numeroLiquidacao(liquidacao) : parcela},
                         {u"unidade", sql::unidadeOrcamentaria(u"B"_s)},
                         {u"empenho", sql::numeroEmpenho(u"A"_s)},
                         {u"tipoDocumento",
                          opcoes.tipoDocumento ? writers2025::tipoDocumentoPelaNota() + u" AS TPDOCUMENTO, "_s : QString()},
                         {u"data", data},
                         {u"origem", origem},
                         {u"notas", opcoes.tipoDocumento ? writers2025::notasDaParcela(u"DES"_s) : QString()},
                         {u"grupo", opcoes.tipoDocumento ? u"1, 2, 3, 4, 5, 6, 7, 8, 9"_s : u"1, 2, 3, 4, 5, 6, 7, 8"_s},
                         {u"condicoes", condicoes}});
}

// The payment split rows of a parcel (alias R) that are no discount, once per entity, order and
// date however many accounts paid it, so that a parcel paid from two accounts of one order
// never counts its withholdings twice. A split row without cheque text is no discount.
QString pagamentosDaParcela(const QString &condicao)
{
    return sql::comando(uR"(
        INNER JOIN (SELECT DISTINCT RR.EMPRESA, RR.PKEMP, RR.NUMSUB, RR.ORDPG, RR.DTLAN FROM RATEIO_PAGAMENTO RR
                    WHERE COALESCE(RR.CHEQN, '') NOT LIKE '%DESCON%'{condicao}) R
              ON R.PKEMP = DES.PKEMP AND R.NUMSUB = DES.NUMSUB
    )",
                        {{u"condicao", condicao}});
}

// The withholdings of 2014: through the payment split of the parcel, dated by it.
QString retencoes2014()
{
    return selectRetencao(u"R.EMPRESA"_s, u"R.ORDPG"_s, u"E"_s, u"R.DTLAN"_s,
                          sql::comando(uR"(
        {pagamentos}
        INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN RECDIS C ON C.FICHA = DES.FICHA
        INNER JOIN DESSUB D ON D.PKEMP = DES.PKEMP AND D.NUMSUB = DES.NUMSUB
        INNER JOIN VIEWLIQ E ON E.PK_VIEWLIQ = D.FK_VIEWLIQ
        INNER JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE
    )",
                                       {{u"pagamentos", pagamentosDaParcela(QString())}}),
                          sql::mesAno(u"R.DTLAN"_s));
}

// The withholdings of other exercises: those paid in the month (dated by their order) and
// those annulled in the month (under the annulled parcel's order, dated by the annulment),
// summed again where they agree in all nine columns (eight without the document type).
QString retencoesPagasEAnuladas(const OpcoesConsulta &opcoes)
{
    const QString pagas = selectRetencao(u"R.EMPRESA"_s, u"R.ORDPG"_s, u"V"_s, u"R.DTPAG"_s, sql::comando(uR"(
        INNER JOIN DESSUB P ON P.PKEMP = DES.PKEMP AND P.NUMSUB = DES.NUMSUB
        INNER JOIN VIEWLIQ V ON V.PKEMP = P.PKEMP AND V.NUMSUB = P.NUMLIQ
        INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN RECDIS C ON C.FICHA = DES.FICHA
        LEFT JOIN SUBORD G ON G.PKEMP = P.PKEMP AND G.NUMSUB = P.NUMSUB
        LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG
        LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE
    )"),
                                         u"DES.VALOR > 0 AND "_s + sql::mesAno(u"R.DTPAG"_s), opcoes, u"P.NUMLIQ"_s);
    const QString anuladas =
        selectRetencao(u"R.EMPRESA"_s, u"R.ORDPG"_s, u"V"_s, u"PARC_AN.DTPAG"_s, sql::comando(uR"(
        INNER JOIN DESSUB PARC_AN ON PARC_AN.PKEMP = DES.PKEMP AND PARC_AN.NUMSUB = DES.NUMSUB
        INNER JOIN DESSUB PARC_ORIG ON PARC_ORIG.PKEMP = PARC_AN.PKEMP AND PARC_ORIG.NUMSUB = PARC_AN.NUMSUBA
        INNER JOIN VIEWLIQ V ON V.PKEMP = PARC_ORIG.PKEMP AND V.NUMSUB = PARC_ORIG.NUMLIQ
        INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN RECDIS C ON C.FICHA = DES.FICHA
        LEFT JOIN SUBORD G ON G.PKEMP = PARC_ORIG.PKEMP AND G.NUMSUB = PARC_ORIG.NUMSUB
        LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG
        LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE
    )"),
                       u"DES.VALOR < 0 AND "_s + sql::mesAno(u"PARC_AN.DTPAG"_s), opcoes, u"PARC_ORIG.NUMLIQ"_s);
    return sql::comando(uR"(
        SELECT EMPRESA, OPORIG, LIQORIG, BALCO_TCE, ANO_EMPENHO, UNIDADE, EMPENHO, {tipoDocumento}DT_PAG,
               SUM(VLR_RET) AS VLR_RET
        FROM ({pagas} UNION ALL {anuladas})
        GROUP BY {grupo}
    )",
                        {{u"pagas", pagas},
                         {u"anuladas", anuladas},
                         {u"tipoDocumento", opcoes.tipoDocumento ? u"TPDOCUMENTO, "_s : QString()},
                         {u"grupo", opcoes.tipoDocumento ? u"1, 2, 3, 4, 5, 6, 7, 8, 9"_s : u"1, 2, 3, 4, 5, 6, 7, 8"_s}});
}

} // namespace

Escritor PAGAMENTOMENSAL()
{
    // 'NL' for every commitment whose key is above 0 (so the receiving bank stays empty), no
    // invoice joined; the item above 1 of the account's split row
    Escritor e = writers2025::PAGAMENTOMENSAL({.documentoPelaNota = false, .filtroItem = filtroItem});
    // the window's SQL tab shows this query alone, as it was run
    e.saida = [](TdmGerarBase &g) {
        if (g.tela) {
            g.tela->limpaMemo();
            g.tela->adicionaLinhaMemo(g.CDS.commandText());
        }
        return g.edicao().saidaRegistros(g);
    };
    return e;
}

Escritor RETENCAOEMPENHO() { return RETENCAOEMPENHO(OpcoesConsulta{}); }

Escritor RETENCAOEMPENHO(const OpcoesConsulta &opcoes)
{
    Escritor e = writers2025::RETENCAOEMPENHO();
    // Rows by commitment (year, unit, number), liquidation, order, date, account and document
    // type.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(
            sql::comando(uR"(
            {selecao}
            ORDER BY {ordem}
        )",
                         {{u"selecao", p.ano == 2014 ? retencoes2014() : retencoesPagasEAnuladas(opcoes)},
                          {u"ordem", opcoes.tipoDocumento ? u"5, 6, 7, 3, 2, 9, 4, 8, 1"_s : u"5, 6, 7, 3, 2, 8, 4, 1"_s}}),
            p);
    };
    substitui(e, "codEventoPagamento", campo("codEventoPagamento", "N", 6, col("OPORIG")));
    return e;
}

Escritor PAGAMENTORETENCAOEMPENHO()
{
    Escritor e;
    e.tipo = u"PAGAMENTORETENCAOEMPENHO"_s;
    // Withholdings of 2014 paid through extra-budgetary allocations (not carried-over unpaid
    // commitments), from the payment split rows with ID -1 that are no discount. Rows by commitment (year, unit,
    // number), liquidation, order, date and account.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(uR"(
            SELECT R.EMPRESA, R.ORDPG AS OPORIG, {liquidacao} AS LIQORIG,
                   COALESCE(CP.CODIGO_TCE_SUP, CP.CODIGO_TCE) AS BALCO, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO,
                   {unidade} AS UNIDADE, {empenho} AS EMPENHO, R.DTLAN AS DT_PAG, SUM(DES.VALOR) AS VLR_RET
            FROM DESCSUB DES
            {pagamentos}
            INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN RECDIS C ON C.FICHA = DES.FICHA
            INNER JOIN DESSUB D ON D.PKEMP = DES.PKEMP AND D.NUMSUB = DES.NUMSUB
            INNER JOIN VIEWLIQ E ON E.PK_VIEWLIQ = D.FK_VIEWLIQ
            INNER JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE
            WHERE (B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) NOT IN ('3211', '3237')) AND {doMes}
            GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
            ORDER BY 5, 6, 7, 3, 2, 8, 4
        )",
                                 {{u"liquidacao", sql::numeroLiquidacao(u"E"_s)},
                                  {u"unidade", sql::unidadeOrcamentaria(u"B"_s)},
                                  {u"empenho", sql::numeroEmpenho(u"A"_s)},
                                  {u"pagamentos", pagamentosDaParcela(u" AND RR.ID = -1"_s)},
                                  {u"doMes", sql::mesAno(u"R.DTLAN"_s)}},
                                 p);
    };
    // one text line per row, its pieces side by side; no rows leave the file empty
    e.saida = [](TdmGerarBase &g) { return saidaLinhas(g); };
    e.campos = {
        campo("prefixo", "", 0, texto("00000")),
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),
        campo("dtAnoCriacao", "N", 4, exercicio()),
        campo("codContaContabil", "S", 34, col("BALCO")),
        campo("vlRetencao", "V", 16, col("VLR_RET")),
        campo("dtPagamento", "D", 8, data("DT_PAG")),
        campo("numOrdemBancaria", "N", 5, col("OPORIG")),
        campo("numNotaLiquidacao", "N", 5, col("LIQORIG")),
        campo("tpDocumento", "S", 3, vazio()),
    };
    return e;
}

} // namespace writers2024
