#include "writers2025/writers_pagamento.h"

#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"

namespace writers2025 {

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

qint64 inteiro(const TdmGerarBase &g, const QString &nome)
{
    return platform::db::valueAsInteger(g.CDS.fieldByName(nome).value());
}

QString notasDe(const QString &alias) { return notasDaParcela(alias); }
const QString kTipoDocumento = tipoDocumentoPelaNota();

// ---- PAGAMENTOMENSAL

// Whether the order has, for the row's commitment number, a distribution row with an item on
// another account (the layout counts those items and splits the payment when there is one):
// read once per grouped row, stopping at the first such row.
QString pagamentoDividido()
{
    return sql::comando(uR"(
        EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO RA
                INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP
                WHERE RA.ORDPG = P.ORDPG AND {empenhoRateio} = P.NEMPG AND RA.CONTA <> P.CONTA AND RA.ITEM IS NOT NULL)
    )",
                        {{u"empenhoRateio", sql::numeroEmpenho(u"DESPES"_s)}});
}

// The item of a split payment in the same statement: the lowest item of the distribution rows
// (alias RI) of the row's commitment number, order and account that pass `filtro`, whose
// commitment and allocation exist and whose account has its branch and bank (a value compared
// with a missing one matches nothing); NULL when there is none, and when the payment is not
// split.
QString itemDoEvento(const QString &filtro)
{
    return sql::comando(uR"(
        CASE WHEN {dividido} THEN
             (SELECT MIN(RI.ITEM) FROM RATEIO_PAGAMENTO RI
              INNER JOIN DESPES AI ON AI.PKEMP = RI.PKEMP
              INNER JOIN DESDIS BI ON BI.FICHA = AI.FICHA
              INNER JOIN DESCON CI ON CI.CONTA = RI.CONTA
              WHERE RI.ORDPG = P.ORDPG AND RI.NEMPG = COALESCE(P.NEMPG, '') AND RI.CONTA = P.CONTA
                AND CI.AGENCIA = COALESCE(P.AGENCIA, '') AND CI.BANCO = COALESCE(P.BANCO, '') AND {filtro})
        END
    )",
                        {{u"dividido", pagamentoDividido()}, {u"filtro", filtro}});
}

// 'NL' when the parcel of the row `alias` has an invoice, else 'OB': a look-up in the
// invoices' index that stops at the first one, however many the parcel has.
QString documentoDaParcela(const QString &alias)
{
    return sql::comando(uR"(
        CASE WHEN {a}.PKEMP > 0 AND EXISTS (SELECT 1 FROM NOTA NN WHERE NN.PKEMP = {a}.PKEMP AND NN.NUMSUB = {a}.NUMSUB)
             THEN 'NL' ELSE 'OB' END
    )",
                        {{u"a", alias}});
}

// The order number, followed by the item of the account's distribution row when the payment
// is split and that item is above 0.
QString eventoPagamento(const TdmGerarBase &g)
{
    const QString ordem = g.CDS.fieldByName(u"ORDPG"_s).asString();
    const qint64 item = inteiro(g, u"ITEM_EVENTO"_s);
    return item > 0 ? ordem + QString::number(item) : ordem;
}

// Receiving bank data: the paying account's for an order without invoice ("OB").
Fonte seOB(const char *nome, const QString &senao)
{
    return [f = col(nome), documento = col("TPDOCUMENTO"), senao](const TdmGerarBase &g) {
        return platform::text::trimBlanks(documento(g)) == u"OB" ? f(g) : senao;
    };
}

// ---- RETENCAOEMPENHO

// The item of the payment event of a retained amount: when the order's distribution rows of the
// amount's commitment number and liquidation (no discounts) on another account have a lowest
// item above 0, the lowest item of those on the amount's own account (0 when none has one); NULL
// otherwise. Both answers in one pass over the order's rows, read with each amount, in the order
// the amounts are read (once per grouped row was slower: the look-ups then jump about the table).
// That pass reads each row's commitment; it is skipped when no row of the order and liquidation
// on another account (no discount) has an item above 0, whatever its commitment: the answer is
// NULL then, and most orders are paid from a single account.
QString itemDaRetencao()
{
    return sql::comando(uR"(
        CASE WHEN EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO RB
                          WHERE RB.ORDPG = R.ORDPG AND RB.NUMSUB = {liquidacao} AND RB.CONTA <> DES.CONTA
                            AND RB.ITEM > 0 AND RB.CHEQN <> 'DESCONTO')
             THEN (SELECT CASE WHEN MIN(CASE WHEN RA.CONTA <> DES.CONTA THEN RA.ITEM END) > 0
                               THEN COALESCE(MIN(CASE WHEN RA.CONTA = DES.CONTA THEN RA.ITEM END), 0) END
                   FROM RATEIO_PAGAMENTO RA
                   INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP
                   WHERE RA.ORDPG = R.ORDPG AND {empenhoRateio} = {empenho} AND RA.NUMSUB = {liquidacao}
                     AND RA.CHEQN <> 'DESCONTO') END
    )",
                        {{u"empenhoRateio", sql::numeroEmpenho(u"DESPES"_s)},
                         {u"empenho", sql::numeroEmpenho(u"A"_s)},
                         {u"liquidacao", sql::numeroLiquidacao(u"V"_s)}});
}

// One of the two selects of the retentions, a row per retained amount: `juncoes` reach the
// retention's liquidation (V), commitment (A), allocation (B) and payment order (R), `data` is
// the column that dates it. The court's chart is not joined: no column of it is read and its
// key is unique, so it never repeats a row. The revenue allocations are read once into a hash
// (`+ 0` keeps their index out): looked up by key per amount they cost a page read for one amount
// in ten on a large base. The revenue entries are reached by the parcel's index
// (`+ 0` keeps the server off the allocation's): an allocation has many entries, a parcel few,
// but where the entries name no parcel the server takes the allocation's index, reading every
// entry of the allocation for each amount.
QString selectRetencao(const QString &juncoes, const QString &data, const QString &condicoes)
{
    return sql::comando(uR"(
        SELECT DES.CONTA, R.EMPRESA, R.ORDPG AS OPORIG, {liquidacao} AS LIQORIG,
               CASE WHEN C.EXTRA = 'S' THEN C.BALCO_TCE ELSE REC.BALCO_PATRIM END AS BALCO_TCE,
               EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, {empenho} AS EMPENHO,
               {data} AS DT_PAG, {tipoDocumento} AS TPDOCUMENTO, {item} AS ITEM_EVENTO, DES.VALOR
        FROM DESCSUB DES
        {juncoes}
        INNER JOIN RECDIS C ON C.FICHA + 0 = DES.FICHA
        LEFT JOIN RECEIT REC ON REC.PKEMP = DES.PKEMP AND REC.NUMSUB = DES.NUMSUB AND REC.FICHA + 0 = DES.FICHA
        WHERE B.EXTRA = 'N' AND {condicoes}
    )",
                        {{u"liquidacao", sql::numeroLiquidacao(u"V"_s)},
                         {u"unidade", sql::unidadeOrcamentaria(u"B"_s)},
                         {u"empenho", sql::numeroEmpenho(u"A"_s)},
                         {u"data", data},
                         {u"tipoDocumento", documentoDaParcela(u"DES"_s)},
                         {u"item", itemDaRetencao()},
                         {u"juncoes", juncoes},
                         {u"condicoes", condicoes}});
}

// ---- RESTOSAPAGAR and RESTOSAPAGARMOVIMENTACAO

// Unpaid commitments of earlier years (A, DESPES) on extra-budgetary allocations (B): entity,
// year of origin, unit and number, then the writer's own columns.
QString consultaRestos(const QString &colunas, const QString &condicoes, const QString &ordem)
{
    return sql::comando(uR"(
        SELECT DISTINCT B.EMPRESA, A.ANO_RESTO, COALESCE(A.CODLO_ANT, {unidade}) AS UNIDADE,
               {empenho} AS NRO_EMPENHO, {colunas}
        FROM DESPES A
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA
        INNER JOIN DESFOR C ON C.CODIF = A.CODIF
        WHERE {condicoes}
        ORDER BY 1, 2, 4, {ordem}
    )",
                        {{u"unidade", sql::unidadeOrcamentaria(u"B"_s)},
                         {u"empenho", sql::numeroEmpenho(u"A"_s)},
                         {u"colunas", colunas},
                         {u"condicoes", condicoes},
                         {u"ordem", ordem}});
}

} // namespace

const QString &filtroItemPagamento()
{
    static const QString texto = u"RI.CHEQN <> 'DESCONTO'"_s;
    return texto;
}

QString notasDaParcela(const QString &alias)
{
    return sql::comando(uR"(
        LEFT JOIN (SELECT DISTINCT NN.PKEMP, NN.NUMSUB FROM NOTA NN) N ON N.PKEMP = {alias}.PKEMP AND N.NUMSUB = {alias}.NUMSUB
    )",
                        {{u"alias", alias}});
}

const QString &tipoDocumentoPelaNota()
{
    static const QString texto = u"CASE WHEN N.PKEMP > 0 THEN 'NL' ELSE 'OB' END"_s;
    return texto;
}

Escritor PAGAMENTOMENSAL() { return PAGAMENTOMENSAL(FormaPagamento{}); }

Escritor PAGAMENTOMENSAL(const FormaPagamento &forma)
{
    Escritor e;
    e.tipo = u"PAGAMENTOMENSAL"_s;
    // Rows by commitment (year, unit, number), liquidation, order, date and paying account; the
    // item of a split payment read with its row (one statement, not one per row), once per
    // grouped row rather than per distribution row. The rows are grouped by order first and the
    // item read in the derived table Q, before the final sort: the look-ups then walk the
    // distribution rows in their order number's order and find their pages in the cache (read in
    // the final order they jumped about the table, over three times the disk reads). The
    // parcel's form reads no item and keeps its grouping.
    e.consulta = [forma](const Periodo &p) {
        return consultaDoPeriodo(
            uR"(
            SELECT *
            FROM (SELECT P.*{item}
                  FROM (SELECT EMPRESA, ANO_EMPENHO, UNIDADE, ORDPG, NUMLIQ, NEMPG, DTLAN, BANCO, AGENCIA, CONTA,
                               {tipo}SUM(VALOR) AS VAPAG
                        FROM (SELECT R.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, R.ORDPG,
                                     {liquidacao} AS NUMLIQ, {empenho} AS NEMPG, R.DTLAN, C.BANCO, C.AGENCIA, C.CONTA,
                                     {documento}R.VALOR
                              FROM RATEIO_PAGAMENTO R
                              INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
                              INNER JOIN DESDIS B ON B.FICHA = A.FICHA
                              INNER JOIN DESCON C ON C.CONTA = R.CONTA
                              INNER JOIN DESSUB D ON D.PKEMP = R.PKEMP AND D.NUMSUB = R.NUMSUB
                              {liquidacoes}
                              WHERE (B.EXTRA = 'N') AND R.VALOR > 0 AND {doMes}) X
                        GROUP BY {grupo}) P) Q
            ORDER BY {ordem}
        )",
            {{u"unidade", sql::unidadeDoEmpenho(u"A"_s, u"B"_s)},
             {u"liquidacao", forma.parcela ? u"D.NUMLIQ"_s : sql::numeroLiquidacao(u"E"_s)},
             {u"empenho", sql::numeroEmpenho(u"A"_s)},
             {u"documento", forma.parcela             ? QString()
                            : forma.documentoPelaNota ? documentoDaParcela(u"R"_s) + u" AS TPDOCUMENTO, "_s
                                                      : u"CASE WHEN A.PKEMP > 0 THEN 'NL' ELSE 'OB' END AS TPDOCUMENTO, "_s},
             {u"tipo", forma.parcela ? QString() : u"TPDOCUMENTO, "_s},
             {u"liquidacoes", forma.parcela ? QString() : u"INNER JOIN VIEWLIQ E ON E.PK_VIEWLIQ = D.FK_VIEWLIQ"_s},
             {u"grupo", forma.parcela ? u"1, 2, 3, 4, 5, 6, 7, 8, 9, 10"_s : u"4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11"_s},
             {u"ordem", forma.parcela ? u"2, 3, 6, 5, 4, 7, 8, 9, 10"_s : u"2, 3, 6, 5, 4, 7, 8, 9, 10, 11"_s},
             {u"doMes", sql::mesAno(u"R.DTLAN"_s)},
             {u"item", forma.parcela ? QString() : u", "_s + itemDoEvento(forma.filtroItem()) + u" AS ITEM_EVENTO"_s}},
            p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NEMPG")),
        campo("vlPagamento", "V", 16, col("VAPAG")),
        campo("dtPagamentoEmpenho", "D", 8, data("DTLAN")),
        campo("codBancoPag1", "N", 4, col("BANCO")),
        campo("codAgenciaPag1", "N", 6, col("AGENCIA")),
        campo("numContaPag1", "S", 10, col("CONTA")),
        campo("codBancoPag2", "N", 4, texto("0")),
        campo("codAgenciaPag2", "N", 6, texto("0")),
        campo("numContaPag2", "S", 10, vazio()),
        campo("codBancoPag3", "N", 4, texto("0")),
        campo("codAgenciaPag3", "N", 6, texto("0")),
        campo("numContaPag3", "S", 10, vazio()),
        campo("codBancoRec", "N", 4, seOB("BANCO", u"0"_s)),
        campo("codAgenciaRec", "N", 6, seOB("AGENCIA", u"0"_s)),
        campo("numContaRec", "S", 10, seOB("CONTA", QString())),
        campo("dtExigibilidade", "D", 8, data("DTLAN")),
        campo("dtJustificativa", "D", 8, data("DTLAN")),
        campo("numOrdemBancaria", "N", 5, col("ORDPG")),
        campo("numNotaLiquidacao", "N", 5, col("NUMLIQ")),
        campo("codEvento", "N", 6, eventoPagamento),
        campo("tpDocumento", "S", 2, col("TPDOCUMENTO")),
    };
    return e;
}

Escritor RETENCAOEMPENHO()
{
    Escritor e;
    e.tipo = u"RETENCAOEMPENHO"_s;
    // Rows by commitment (year, unit, number), liquidation, order, date, account of the
    // retention, paying account and document type. The retained amounts are summed in one
    // grouping (the order's rows joined inner where its date is demanded), in the order of the
    // rows so that the server sorts once; the event's item depends on grouped columns only
    // (account, order, commitment, liquidation), so grouping on it leaves the groups as they are.
    e.consulta = [](const Periodo &p) {
        const QString retidas = selectRetencao(sql::comando(uR"(
            INNER JOIN DESSUB P ON P.PKEMP = DES.PKEMP AND P.NUMSUB = DES.NUMSUB
            INNER JOIN VIEWLIQ V ON V.PKEMP = P.PKEMP AND V.NUMSUB = P.NUMLIQ
            INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN SUBORD G ON G.PKEMP = P.PKEMP AND G.NUMSUB = P.NUMSUB
            INNER JOIN ORDPAG R ON R.ORDPG = G.ORDPG
        )"),
                                               u"R.DTPAG"_s, u"DES.VALOR > 0 AND "_s + sql::mesAno(u"R.DTPAG"_s));
        // The annulled amounts are found among the retained ones (DES, the amounts below 0),
        // each reaching its annulling parcel by key: `+ 0` keeps the server from reading every
        // parcel of the month and looking its amounts up in the retentions' index instead.
        const QString anuladas =
            selectRetencao(sql::comando(uR"(
            INNER JOIN DESSUB PARC_AN ON PARC_AN.PKEMP = DES.PKEMP + 0 AND PARC_AN.NUMSUB = DES.NUMSUB + 0
            INNER JOIN DESSUB PARC_ORIG ON PARC_ORIG.PKEMP = PARC_AN.PKEMP AND PARC_ORIG.NUMSUB = PARC_AN.NUMSUBA
            INNER JOIN VIEWLIQ V ON V.PKEMP = PARC_ORIG.PKEMP AND V.NUMSUB = PARC_ORIG.NUMLIQ
            INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            LEFT JOIN SUBORD G ON G.PKEMP = PARC_ORIG.PKEMP AND G.NUMSUB = PARC_ORIG.NUMSUB
            LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG
        )"),
                           u"PARC_AN.DTPAG"_s, u"DES.VALOR < 0 AND "_s + sql::mesAno(u"PARC_AN.DTPAG"_s));
        return consultaDoPeriodo(uR"(
            SELECT CONTA, EMPRESA, OPORIG, LIQORIG, BALCO_TCE, ANO_EMPENHO, UNIDADE, EMPENHO, DT_PAG, TPDOCUMENTO,
                   ITEM_EVENTO, SUM(VALOR) AS VLR_RET
            FROM ({retidas} UNION ALL {anuladas})
            GROUP BY 6, 7, 8, 4, 3, 9, 5, 1, 10, 2, 11
            ORDER BY 6, 7, 8, 4, 3, 9, 5, 1, 10
        )",
                                 {{u"retidas", retidas}, {u"anuladas", anuladas}}, p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("EMPENHO")),
        campo("dtAnoCriacao", "N", 4, exercicio()),
        campo("codContaContabil", "S", 34, col("BALCO_TCE")),
        campo("vlRetencao", "V", 16, col("VLR_RET")),
        campo("dtPagamentoEmpenho", "D", 8, data("DT_PAG")),
        campo("numNotaLiquidacao", "N", 5, col("LIQORIG")),
        campo("numOrdemBancaria", "N", 5, col("OPORIG")),
        campo("tpDocumento", "S", 2, col("TPDOCUMENTO")),
        campo("codEventoPagamento", "N", 6,
              [ordem = col("OPORIG")](const TdmGerarBase &g) {
                  const qint64 item = inteiro(g, u"ITEM_EVENTO"_s);
                  return item <= 0 ? ordem(g) : ordem(g) + QString::number(item);
              }),
    };
    return e;
}

Escritor ANULACAOPAGAMENTOMENSAL() { return ANULACAOPAGAMENTOMENSAL(OpcoesConsulta{}); }

Escritor ANULACAOPAGAMENTOMENSAL(const OpcoesConsulta &opcoes)
{
    Escritor e;
    e.tipo = u"ANULACAOPAGAMENTOMENSAL"_s;
    // Rows by commitment (year, unit, number), liquidation, annulled order, annulling order
    // and date.
    e.consulta = [opcoes](const Periodo &p) {
        return consultaDoPeriodo(
            uR"(
            SELECT R.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, R.ORDPG AS OPESTORNO,
                   {liquidacao} AS LIQORIG, F.ORDPG AS OPORIG, {empenho} AS NEMPG, R.DTLAN,
                   {tipoDocumento}(SUM(R.VALOR) * -1) AS VAPAG
            FROM RATEIO_PAGAMENTO R
            INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN DESCON C ON C.CONTA = R.CONTA
            INNER JOIN DESSUB D ON D.PKEMP = R.PKEMP AND D.NUMSUB = R.NUMSUB
            INNER JOIN VIEWLIQ E ON E.PKEMP = D.PKEMP AND E.NUMSUB = D.NUMLIQ
            INNER JOIN SUBORD F ON F.PKEMP = A.PKEMP AND F.NUMSUB = D.NUMSUBA
            {notas}
            WHERE (B.EXTRA = 'N') AND R.VALOR < 0 AND {doMes}
            GROUP BY {grupo}
            ORDER BY {ordem}
        )",
            {{u"unidade", sql::unidadeDoEmpenho(u"A"_s, u"B"_s)},
             {u"empenho", sql::numeroEmpenho(u"A"_s)},
             {u"liquidacao",
              opcoes.numeroLiquidacaoTce ? u"COALESCE(E.NUMSUB_TCE, E.NUMSUB, 0)"_s : u"COALESCE(D.NUMLIQ, 0)"_s},
             {u"tipoDocumento", opcoes.tipoDocumento ? kTipoDocumento + u" AS TPDOCUMENTO, "_s : QString()},
             {u"notas", opcoes.tipoDocumento ? notasDe(u"R"_s) : QString()},
             {u"grupo", opcoes.tipoDocumento ? u"1, 2, 3, 4, 5, 6, 7, 8, 9"_s : u"1, 2, 3, 4, 5, 6, 7, 8"_s},
             {u"ordem", opcoes.tipoDocumento ? u"2, 3, 7, 5, 6, 4, 8, 9"_s : u"2, 3, 7, 5, 6, 4, 8"_s},
             {u"doMes", sql::mesAno(u"R.DTLAN"_s)}},
            p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NEMPG")),
        campo("numNotaLiquidacao", "N", 5, col("LIQORIG")),
        campo("numOrdemBancaria", "N", 5, col("OPORIG")),
        campo("numAnulacaoPagamento", "N", 5, col("OPESTORNO")),
        campo("vlAnulacaoPagamento", "V", 16, col("VAPAG")),
        campo("dtAnulacaoPagamento", "D", 8, data("DTLAN")),
        campo("tpDocumentoCancelamento", "S", 2, texto("NS")),
        campo("codEventoPagamento", "N", 6, col("OPORIG")),
        campo("tpDocumentoPagamento", "S", 2, col("TPDOCUMENTO")),
    };
    return e;
}

Escritor ADIANTAMENTO()
{
    Escritor e;
    e.tipo = u"ADIANTAMENTO"_s;
    // Rows by commitment (year, unit, number), date of the advance, parcel and amount.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            uR"(
            SELECT D.EMPRESA, EXTRACT(YEAR FROM C.DATAE) AS ANO_EMPENHO, {unidade} AS UNIDADE, C.NEMPG AS NRO_EMPENHO,
                   E.NOME AS NOME_TOMADOR, E.AUDESP_NUMERO AS CPF_CNPJ_TOMADOR, A.DATAADIANT AS DATA_CREDITO_RECURSO,
                   (A.VALOR_ADIANT - COALESCE(A.VALOR_DEVOL, 0)) AS VALOR, B.DATAFIMGASTOS AS PRAZO_APLICACAO,
                   B.DT_PREST_AD AS PRAZO_PRESTACAO
            FROM ADIANTAMENTO A
            INNER JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB
            INNER JOIN DESPES C ON C.PKEMP = B.PKEMP
            INNER JOIN DESDIS D ON D.FICHA = C.FICHA
            INNER JOIN DESFOR E ON E.CODIF = C.CODIF
            WHERE {doMes}
            ORDER BY 2, 3, 4, 7, A.NUMSUB, 8
        )",
            {{u"unidade", sql::unidadeOrcamentaria(u"D"_s)}, {u"doMes", sql::mesAno(u"A.DATAADIANT"_s)}}, p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NRO_EMPENHO")),
        campo("nomeTomador", "S", 50, col("NOME_TOMADOR")),
        campo("cpfCnpj", "N", 14, col("CPF_CNPJ_TOMADOR")),
        campo("dtCredito", "D", 8, data("DATA_CREDITO_RECURSO")),
        campo("valor", "V", 16, col("VALOR")),
        campo("dtPrazoAplicacao", "D", 8, data("PRAZO_APLICACAO")),
        campo("dtPrazoPC", "D", 8, data("PRAZO_PRESTACAO")),
    };
    return e;
}

Escritor RESTOSAPAGAR()
{
    Escritor e;
    e.tipo = u"RESTOSAPAGAR"_s;
    // Rows by entity, year of origin and number, then unit and amounts.
    e.consulta = [](const Periodo &) {
        return Consulta{consultaRestos(u"A.VAORIGINAL, IIF(B.RPROC = 'S', A.VADEM, 0) AS PROCESSADO, "
                                       u"IIF(B.RPROC = 'N', A.VADEM, 0) AS NAO_PROCESSADO"_s,
                                       u"(A.VADEM > 0) AND (B.EXTRA = 'S')   AND (A.ANO_RESTO IS NOT NULL)"_s,
                                       u"3, 5, 6, 7"_s),
                        {}};
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_RESTO")),
        campo("unidadeOrcamentariaEmpenho", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NRO_EMPENHO")),
        campo("valorOriginalEmpenho", "V", 16, col("VAORIGINAL")),
        campo("valorEmpenhoProcessado", "V", 16, col("PROCESSADO")),
        campo("valorEmpenhoNaoProcessado", "V", 16, col("NAO_PROCESSADO")),
    };
    return e;
}

Escritor RESTOSAPAGARMOVIMENTACAO()
{
    Escritor e;
    e.tipo = u"RESTOSAPAGARMOVIMENTACAO"_s;
    // Rows by entity, year of origin and number, then date, unit and kind.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            consultaRestos(
                u"IIF(B.RPROC = 'S', 1, 2) AS TIPO_RP, 1 AS TIPO_MOV, A.DATAE"_s,
                u"A.TPEM IN ('AN', 'DA') AND (A.VADEM < 0) AND (B.EXTRA = 'S') AND (A.ANO_RESTO IS NOT NULL) AND "_s
                    + sql::mesAno(u"A.DATAE"_s),
                u"7, 3, 5"_s),
            p);
    };
    e.campos = {
        campo("anoEmpenho", "N", 4, col("ANO_RESTO")),    campo("unidadeOrcamentariaEmpenho", "N", 6, col("UNIDADE")),
        campo("numEmpenho", "S", 10, col("NRO_EMPENHO")), campo("tpRestosAPagar", "N", 1, col("TIPO_RP")),
        campo("tpMovimentacao", "N", 1, col("TIPO_MOV")), campo("dtMovimentacao", "D", 8, data("DATAE")),
        campo("cnpjOrgaoResponsavel", "S", 14, vazio()),  campo("codUnidadeOrcamentariaResposavel", "S", 6, vazio()),
    };
    return e;
}

} // namespace writers2025
