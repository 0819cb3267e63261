#include "writers2025/writers_pagamento.h"

#include "app/BaseDados.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "platform/db/fieldconv.h"
#include "platform/text/exceptions.h"

namespace generator::escritores {

namespace {

const QString kS = QStringLiteral("S");
const QString kN = QStringLiteral("N");
const QString kV = QStringLiteral("V");
const QString kD = QStringLiteral("D");

Fonte dataCol(const char *nome) { return data(QString::fromLatin1(nome)); }

qint64 inteiro(const TdmGerarBase &g, const char *nome)
{
    return platform::db::valueAsInteger(g.CDS.fieldByName(QString::fromLatin1(nome)).value());
}

// Invoices of each liquidation, one row per commitment and sub-number however many invoices
// it has: joined to a payment, retention or annulment row it decides the document type
// ('NL' with an invoice, else 'OB') without repeating the row, so no amount is summed twice.
QString notasDe(const QString &alias)
{
    return QStringLiteral("LEFT JOIN (SELECT DISTINCT NN.PKEMP, NN.NUMSUB FROM NOTA NN) N "
                          "ON N.PKEMP = %1.PKEMP AND N.NUMSUB = %1.NUMSUB ")
        .arg(alias);
}
const QString kTipoDocumento = QStringLiteral("CASE WHEN N.PKEMP > 0 THEN 'NL' ELSE 'OB' END");

// The first ITEM (lowest, NULL last) of the other distribution rows of the payment order,
// commitment and liquidation of a retention whose account passes `teste`; 0 when none.
QString primeiroItem(const QString &teste)
{
    return QStringLiteral("COALESCE((SELECT FIRST 1 RA.ITEM FROM RATEIO_PAGAMENTO RA "
                          "INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP "
                          "WHERE RA.ORDPG = R.ORDPG AND ")
           + sql::numeroEmpenho(QStringLiteral("DESPES")) + QStringLiteral(" = ") + sql::numeroEmpenho(QStringLiteral("A"))
           + QStringLiteral(" AND RA.NUMSUB = ") + sql::numeroLiquidacao(QStringLiteral("V"))
           + QStringLiteral(" AND RA.CONTA ") + teste
           + QStringLiteral(" DES.CONTA AND RA.CHEQN <> 'DESCONTO' ORDER BY RA.ITEM NULLS LAST), 0)");
}

// ---- PAGAMENTOMENSAL

// Distribution rows of the same order and commitment on another account.
QString quantidadeItens()
{
    return QStringLiteral("(SELECT COUNT(RA.ITEM) FROM RATEIO_PAGAMENTO RA "
                          "INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP "
                          "WHERE RA.ORDPG = R.ORDPG AND ")
           + sql::numeroEmpenho(QStringLiteral("DESPES")) + QStringLiteral(" = ") + sql::numeroEmpenho(QStringLiteral("A"))
           + QStringLiteral(" AND RA.CONTA <> C.CONTA)");
}

Intercept_Tclientdataset::TClientDataSet &auxiliar()
{
    if (!DM)
        throw platform::Exception(QStringLiteral("O módulo de dados principal não foi criado."));
    return DM->CdsAUXILIAR;
}

// A payment split over several accounts: the item of this account's distribution row, read
// into CdsAUXILIAR with the row's values bound.
void buscaItem(TdmGerarBase &g)
{
    if (inteiro(g, "QTDITENS") <= 0)
        return;
    auto &aux = auxiliar();
    aux.close();
    if (aux.commandText() != consultaItemPagamento())
        aux.setCommandText(consultaItemPagamento());
    // prepared once for the whole file, the row's values bound at each open, each open in a
    // read-only transaction (nothing written when it ends)
    aux.setKeepPrepared(true);
    aux.setReadOnly(true);
    aux.params().clear();
    for (const char *nome : {"NEMPG", "ORDPG", "CONTA", "AGENCIA", "BANCO"})
        aux.params().set(QString::fromLatin1(nome), col(nome)(g));
    aux.open();
}

// The order number, followed by the item of the account's distribution row when the payment
// is split and that item is above 0.
QString eventoPagamento(const TdmGerarBase &g)
{
    const QString ordem = col("ORDPG")(g);
    if (inteiro(g, "QTDITENS") <= 0)
        return ordem;
    auto &aux = auxiliar();
    if (!aux.active() || aux.eof())
        return ordem;
    const qint64 item = platform::db::valueAsInteger(aux.fieldByName(QStringLiteral("ITEM")).value());
    return item > 0 ? ordem + QString::number(item) : ordem;
}

// Receiving bank data: the paying account's for an order without invoice ("OB").
Fonte seOB(const char *nome, const QString &senao)
{
    return [f = col(nome), senao](const TdmGerarBase &g) {
        return col("TPDOCUMENTO")(g).trimmed() == QStringLiteral("OB") ? f(g) : senao;
    };
}

Escritor pagamentoMensal()
{
    Escritor e;
    e.tipo = QStringLiteral("PAGAMENTOMENSAL");
    // Rows by commitment (year, unit, number), liquidation, order, date and paying account.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(QStringLiteral("SELECT R.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
                                     + sql::unidadeDoEmpenho(QStringLiteral("A"), QStringLiteral("B"))
                                     + QStringLiteral(" AS UNIDADE, R.ORDPG, ") + sql::numeroLiquidacao(QStringLiteral("E"))
                                     + QStringLiteral(" AS NUMLIQ, ") + sql::numeroEmpenho(QStringLiteral("A"))
                                     + QStringLiteral(" AS NEMPG, R.DTLAN, C.BANCO, C.AGENCIA, C.CONTA, ") + kTipoDocumento
                                     + QStringLiteral(" AS TPDOCUMENTO, ") + quantidadeItens()
                                     + QStringLiteral(" AS QTDITENS, SUM(R.VALOR) AS VAPAG "
                                                      "FROM RATEIO_PAGAMENTO R "
                                                      "INNER JOIN DESPES A ON A.PKEMP = R.PKEMP "
                                                      "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                                      "INNER JOIN DESCON C ON C.CONTA = R.CONTA "
                                                      "INNER JOIN DESSUB D ON D.PKEMP = R.PKEMP AND D.NUMSUB = R.NUMSUB "
                                                      "INNER JOIN VIEWLIQ E ON E.PK_VIEWLIQ = D.FK_VIEWLIQ ")
                                     + notasDe(QStringLiteral("R"))
                                     + QStringLiteral("WHERE (B.EXTRA = 'N') AND R.VALOR > 0 AND ")
                                     + sql::mesAno(QStringLiteral("R.DTLAN"))
                                     + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 "
                                                      "ORDER BY 2, 3, 6, 5, 4, 7, 8, 9, 10, 11, 12"),
                                 p);
    };
    e.edita = buscaItem;
    const Fonte zero = constante(QStringLiteral("0"));
    const Fonte vazio = constante(QString());
    e.campos = {
        campo("anoEmpenho", kN, 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", kN, 6, col("UNIDADE")),
        campo("numEmpenho", kS, 10, col("NEMPG")),
        campo("vlPagamento", kV, 16, col("VAPAG")),
        campo("dtPagamentoEmpenho", kD, 8, dataCol("DTLAN")),
        campo("codBancoPag1", kN, 4, col("BANCO")),
        campo("codAgenciaPag1", kN, 6, col("AGENCIA")),
        campo("numContaPag1", kS, 10, col("CONTA")),
        campo("codBancoPag2", kN, 4, zero),
        campo("codAgenciaPag2", kN, 6, zero),
        campo("numContaPag2", kS, 10, vazio),
        campo("codBancoPag3", kN, 4, zero),
        campo("codAgenciaPag3", kN, 6, zero),
        campo("numContaPag3", kS, 10, vazio),
        campo("codBancoRec", kN, 4, seOB("BANCO", QStringLiteral("0"))),
        campo("codAgenciaRec", kN, 6, seOB("AGENCIA", QStringLiteral("0"))),
        campo("numContaRec", kS, 10, seOB("CONTA", QString())),
        campo("dtExigibilidade", kD, 8, dataCol("DTLAN")),
        campo("dtJustificativa", kD, 8, dataCol("DTLAN")),
        campo("numOrdemBancaria", kN, 5, col("ORDPG")),
        campo("numNotaLiquidacao", kN, 5, col("NUMLIQ")),
        campo("codEvento", kN, 6, eventoPagamento),
        campo("tpDocumento", kS, 2, col("TPDOCUMENTO")),
    };
    return e;
}

// ---- RETENCAOEMPENHO

// One of the two selects of the retentions: `juncoes` reach the retention's liquidation (V),
// commitment (A), allocation (B) and payment order (R), `data` is the column that dates it.
// ITEM_EVENTO depends on grouped columns only (account, order, commitment, liquidation), so
// grouping on it as well leaves the groups as they are.
QString selectRetencao(const QString &juncoes, const QString &data, const QString &condicoes)
{
    const QString outroItem = primeiroItem(QStringLiteral("<>"));
    return QStringLiteral("SELECT DES.CONTA, R.EMPRESA, R.ORDPG AS OPORIG, ") + sql::numeroLiquidacao(QStringLiteral("V"))
           + QStringLiteral(" AS LIQORIG, CASE WHEN C.EXTRA = 'S' THEN C.BALCO_TCE ELSE REC.BALCO_PATRIM END AS BALCO_TCE, "
                            "EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
           + sql::unidadeOrcamentaria(QStringLiteral("B")) + QStringLiteral(" AS UNIDADE, ")
           + sql::numeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS EMPENHO, ") + data
           + QStringLiteral(" AS DT_PAG, ") + kTipoDocumento + QStringLiteral(" AS TPDOCUMENTO, CASE WHEN ") + outroItem
           + QStringLiteral(" > 0 THEN ") + primeiroItem(QStringLiteral("="))
           + QStringLiteral(" END AS ITEM_EVENTO, SUM(DES.VALOR) AS VLR_RET FROM DESCSUB DES ") + juncoes
           + QStringLiteral(
               "INNER JOIN RECDIS C ON C.FICHA = DES.FICHA "
               "LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE "
               "LEFT JOIN RECEIT REC ON REC.PKEMP = DES.PKEMP AND REC.NUMSUB = DES.NUMSUB AND REC.FICHA = DES.FICHA ")
           + notasDe(QStringLiteral("DES")) + QStringLiteral("WHERE B.EXTRA = 'N' AND ") + condicoes
           + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
}

Escritor retencaoEmpenho()
{
    Escritor e;
    e.tipo = QStringLiteral("RETENCAOEMPENHO");
    // Rows by commitment (year, unit, number), liquidation, order, date, account of the
    // retention, paying account and document type.
    e.consulta = [](const Periodo &p) {
        const QString retidas = selectRetencao(
            QStringLiteral("INNER JOIN DESSUB P ON P.PKEMP = DES.PKEMP AND P.NUMSUB = DES.NUMSUB "
                           "INNER JOIN VIEWLIQ V ON V.PKEMP = P.PKEMP AND V.NUMSUB = P.NUMLIQ "
                           "INNER JOIN DESPES A ON A.PKEMP = V.PKEMP "
                           "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                           "LEFT JOIN SUBORD G ON G.PKEMP = P.PKEMP AND G.NUMSUB = P.NUMSUB "
                           "LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG "),
            QStringLiteral("R.DTPAG"), QStringLiteral("DES.VALOR > 0 AND ") + sql::mesAno(QStringLiteral("R.DTPAG")));
        const QString anuladas = selectRetencao(
            QStringLiteral("INNER JOIN DESSUB PARC_AN ON PARC_AN.PKEMP = DES.PKEMP AND PARC_AN.NUMSUB = DES.NUMSUB "
                           "INNER JOIN DESSUB PARC_ORIG ON PARC_ORIG.PKEMP = PARC_AN.PKEMP "
                           "AND PARC_ORIG.NUMSUB = PARC_AN.NUMSUBA "
                           "INNER JOIN VIEWLIQ V ON V.PKEMP = PARC_ORIG.PKEMP AND V.NUMSUB = PARC_ORIG.NUMLIQ "
                           "INNER JOIN DESPES A ON A.PKEMP = V.PKEMP "
                           "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                           "LEFT JOIN SUBORD G ON G.PKEMP = PARC_ORIG.PKEMP AND G.NUMSUB = PARC_ORIG.NUMSUB "
                           "LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG "),
            QStringLiteral("PARC_AN.DTPAG"),
            QStringLiteral("DES.VALOR < 0 AND ") + sql::mesAno(QStringLiteral("PARC_AN.DTPAG")));
        return consultaDoPeriodo(
            QStringLiteral("SELECT CONTA, EMPRESA, OPORIG, LIQORIG, BALCO_TCE, ANO_EMPENHO, UNIDADE, EMPENHO, DT_PAG, "
                           "TPDOCUMENTO, AVG(ITEM_EVENTO) AS ITEM_EVENTO, SUM(VLR_RET) AS VLR_RET FROM (")
                + retidas + QStringLiteral(" UNION ALL ") + anuladas
                + QStringLiteral(") GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
                                 "ORDER BY 6, 7, 8, 4, 3, 9, 5, 1, 10"),
            p);
    };
    e.campos = {
        campo("anoEmpenho", kN, 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", kN, 6, col("UNIDADE")),
        campo("numEmpenho", kS, 10, col("EMPENHO")),
        campo("dtAnoCriacao", kN, 4, exercicio()),
        campo("codContaContabil", kS, 34, col("BALCO_TCE")),
        campo("vlRetencao", kV, 16, col("VLR_RET")),
        campo("dtPagamentoEmpenho", kD, 8, dataCol("DT_PAG")),
        campo("numNotaLiquidacao", kN, 5, col("LIQORIG")),
        campo("numOrdemBancaria", kN, 5, col("OPORIG")),
        campo("tpDocumento", kS, 2, col("TPDOCUMENTO")),
        campo("codEventoPagamento", kN, 6,
              [](const TdmGerarBase &g) {
                  const qint64 item = inteiro(g, "ITEM_EVENTO");
                  const QString ordem = col("OPORIG")(g);
                  return item <= 0 ? ordem : ordem + QString::number(item);
              }),
    };
    return e;
}

// ---- ANULACAOPAGAMENTOMENSAL

Escritor anulacaoPagamentoMensal()
{
    Escritor e;
    e.tipo = QStringLiteral("ANULACAOPAGAMENTOMENSAL");
    // Rows by commitment (year, unit, number), liquidation, annulled order, annulling order
    // and date.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT R.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
                + sql::unidadeDoEmpenho(QStringLiteral("A"), QStringLiteral("B"))
                + QStringLiteral(" AS UNIDADE, R.ORDPG AS OPESTORNO, COALESCE(E.NUMSUB_TCE, E.NUMSUB, 0) AS LIQORIG, "
                                 "F.ORDPG AS OPORIG, ")
                + sql::numeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS NEMPG, R.DTLAN, ") + kTipoDocumento
                + QStringLiteral(" AS TPDOCUMENTO, (SUM(R.VALOR) * -1) AS VAPAG "
                                 "FROM RATEIO_PAGAMENTO R "
                                 "INNER JOIN DESPES A ON A.PKEMP = R.PKEMP "
                                 "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                 "INNER JOIN DESCON C ON C.CONTA = R.CONTA "
                                 "INNER JOIN DESSUB D ON D.PKEMP = R.PKEMP AND D.NUMSUB = R.NUMSUB "
                                 "INNER JOIN VIEWLIQ E ON E.PKEMP = D.PKEMP AND E.NUMSUB = D.NUMLIQ "
                                 "INNER JOIN SUBORD F ON F.PKEMP = A.PKEMP AND F.NUMSUB = D.NUMSUBA ")
                + notasDe(QStringLiteral("R")) + QStringLiteral("WHERE (B.EXTRA = 'N') AND R.VALOR < 0 AND ")
                + sql::mesAno(QStringLiteral("R.DTLAN"))
                + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 "
                                 "ORDER BY 2, 3, 7, 5, 6, 4, 8, 9"),
            p);
    };
    e.campos = {
        campo("anoEmpenho", kN, 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", kN, 6, col("UNIDADE")),
        campo("numEmpenho", kS, 10, col("NEMPG")),
        campo("numNotaLiquidacao", kN, 5, col("LIQORIG")),
        campo("numOrdemBancaria", kN, 5, col("OPORIG")),
        campo("numAnulacaoPagamento", kN, 5, col("OPESTORNO")),
        campo("vlAnulacaoPagamento", kV, 16, col("VAPAG")),
        campo("dtAnulacaoPagamento", kD, 8, dataCol("DTLAN")),
        campo("tpDocumentoCancelamento", kS, 2, constante(QStringLiteral("NS"))),
        campo("codEventoPagamento", kN, 6, col("OPORIG")),
        campo("tpDocumentoPagamento", kS, 2, col("TPDOCUMENTO")),
    };
    return e;
}

// ---- ADIANTAMENTO

Escritor adiantamento()
{
    Escritor e;
    e.tipo = QStringLiteral("ADIANTAMENTO");
    // Rows by commitment (year, unit, number), date of the advance, parcel and amount.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT D.EMPRESA, EXTRACT(YEAR FROM C.DATAE) AS ANO_EMPENHO, ")
                + sql::unidadeOrcamentaria(QStringLiteral("D"))
                + QStringLiteral(" AS UNIDADE, C.NEMPG AS NRO_EMPENHO, E.NOME AS NOME_TOMADOR, "
                                 "E.AUDESP_NUMERO AS CPF_CNPJ_TOMADOR, A.DATAADIANT AS DATA_CREDITO_RECURSO, "
                                 "(A.VALOR_ADIANT - COALESCE(A.VALOR_DEVOL, 0)) AS VALOR, "
                                 "B.DATAFIMGASTOS AS PRAZO_APLICACAO, B.DT_PREST_AD AS PRAZO_PRESTACAO "
                                 "FROM ADIANTAMENTO A "
                                 "INNER JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
                                 "INNER JOIN DESPES C ON C.PKEMP = B.PKEMP "
                                 "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                                 "INNER JOIN DESFOR E ON E.CODIF = C.CODIF "
                                 "WHERE ")
                + sql::mesAno(QStringLiteral("A.DATAADIANT")) + QStringLiteral(" ORDER BY 2, 3, 4, 7, A.NUMSUB, 8"),
            p);
    };
    e.campos = {
        campo("anoEmpenho", kN, 4, col("ANO_EMPENHO")),
        campo("codUnidadeOrcamentaria", kN, 6, col("UNIDADE")),
        campo("numEmpenho", kS, 10, col("NRO_EMPENHO")),
        campo("nomeTomador", kS, 50, col("NOME_TOMADOR")),
        campo("cpfCnpj", kN, 14, col("CPF_CNPJ_TOMADOR")),
        campo("dtCredito", kD, 8, dataCol("DATA_CREDITO_RECURSO")),
        campo("valor", kV, 16, col("VALOR")),
        campo("dtPrazoAplicacao", kD, 8, dataCol("PRAZO_APLICACAO")),
        campo("dtPrazoPC", kD, 8, dataCol("PRAZO_PRESTACAO")),
    };
    return e;
}

// ---- RESTOSAPAGAR and RESTOSAPAGARMOVIMENTACAO

// Unpaid commitments of earlier years (A, DESPES) on extra-budgetary allocations (B): entity,
// year of origin, unit and number, then the writer's own columns.
QString consultaRestos(const QString &colunas, const QString &condicoes, const QString &ordem)
{
    return QStringLiteral("SELECT DISTINCT B.EMPRESA, A.ANO_RESTO, COALESCE(A.CODLO_ANT, ")
           + sql::unidadeOrcamentaria(QStringLiteral("B")) + QStringLiteral(") AS UNIDADE, ")
           + sql::numeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS NRO_EMPENHO, ") + colunas
           + QStringLiteral(" FROM DESPES A "
                            "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                            "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                            "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
                            "WHERE ")
           + condicoes + QStringLiteral(" ORDER BY 1, 2, 4, ") + ordem;
}

Escritor restosAPagar()
{
    Escritor e;
    e.tipo = QStringLiteral("RESTOSAPAGAR");
    // Rows by entity, year of origin and number, then unit and amounts.
    e.consulta = [](const Periodo &) {
        return Consulta{consultaRestos(QStringLiteral("A.VAORIGINAL, IIF(B.RPROC = 'S', A.VADEM, 0) AS PROCESSADO, "
                                                      "IIF(B.RPROC = 'N', A.VADEM, 0) AS NAO_PROCESSADO"),
                                       QStringLiteral("(A.VADEM > 0) AND (B.EXTRA = 'S')   AND (A.ANO_RESTO IS NOT NULL)"),
                                       QStringLiteral("3, 5, 6, 7")),
                        {}};
    };
    e.campos = {
        campo("anoEmpenho", kN, 4, col("ANO_RESTO")),
        campo("unidadeOrcamentariaEmpenho", kN, 6, col("UNIDADE")),
        campo("numEmpenho", kS, 10, col("NRO_EMPENHO")),
        campo("valorOriginalEmpenho", kV, 16, col("VAORIGINAL")),
        campo("valorEmpenhoProcessado", kV, 16, col("PROCESSADO")),
        campo("valorEmpenhoNaoProcessado", kV, 16, col("NAO_PROCESSADO")),
    };
    return e;
}

Escritor restosAPagarMovimentacao()
{
    Escritor e;
    e.tipo = QStringLiteral("RESTOSAPAGARMOVIMENTACAO");
    // Rows by entity, year of origin and number, then date, unit and kind.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            consultaRestos(QStringLiteral("IIF(B.RPROC = 'S', 1, 2) AS TIPO_RP, 1 AS TIPO_MOV, A.DATAE"),
                           QStringLiteral("A.TPEM IN ('AN', 'DA') AND (A.VADEM < 0) AND (B.EXTRA = 'S') "
                                          "AND (A.ANO_RESTO IS NOT NULL) AND ")
                               + sql::mesAno(QStringLiteral("A.DATAE")),
                           QStringLiteral("7, 3, 5")),
            p);
    };
    const Fonte vazio = constante(QString());
    e.campos = {
        campo("anoEmpenho", kN, 4, col("ANO_RESTO")),    campo("unidadeOrcamentariaEmpenho", kN, 6, col("UNIDADE")),
        campo("numEmpenho", kS, 10, col("NRO_EMPENHO")), campo("tpRestosAPagar", kN, 1, col("TIPO_RP")),
        campo("tpMovimentacao", kN, 1, col("TIPO_MOV")), campo("dtMovimentacao", kD, 8, dataCol("DATAE")),
        campo("cnpjOrgaoResponsavel", kS, 14, vazio),    campo("codUnidadeOrcamentariaResposavel", kS, 6, vazio),
    };
    return e;
}

} // namespace

const QString &consultaItemPagamento()
{
    // The first item in item order (NULL last), so that the answer never depends on how the
    // database happens to return the rows.
    static const QString texto =
        QStringLiteral("SELECT FIRST 1 R.ITEM FROM RATEIO_PAGAMENTO R "
                       "INNER JOIN DESPES A ON A.PKEMP = R.PKEMP "
                       "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                       "INNER JOIN DESCON C ON C.CONTA = R.CONTA "
                       "WHERE R.NEMPG = :NEMPG AND R.ORDPG = :ORDPG AND C.CONTA = :CONTA AND C.AGENCIA = :AGENCIA "
                       "AND C.BANCO = :BANCO AND R.CHEQN <> 'DESCONTO' "
                       "ORDER BY R.ITEM NULLS LAST");
    return texto;
}

const Escritor &escritorPAGAMENTOMENSAL()
{
    static const Escritor e = pagamentoMensal();
    return e;
}

const Escritor &escritorRETENCAOEMPENHO()
{
    static const Escritor e = retencaoEmpenho();
    return e;
}

const Escritor &escritorANULACAOPAGAMENTOMENSAL()
{
    static const Escritor e = anulacaoPagamentoMensal();
    return e;
}

const Escritor &escritorADIANTAMENTO()
{
    static const Escritor e = adiantamento();
    return e;
}

const Escritor &escritorRESTOSAPAGAR()
{
    static const Escritor e = restosAPagar();
    return e;
}

const Escritor &escritorRESTOSAPAGARMOVIMENTACAO()
{
    static const Escritor e = restosAPagarMovimentacao();
    return e;
}

} // namespace generator::escritores

namespace generator {
void PAGAMENTOMENSAL(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorPAGAMENTOMENSAL()); }
void RETENCAOEMPENHO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorRETENCAOEMPENHO()); }
void ANULACAOPAGAMENTOMENSAL(TdmGerarBase &g)
{
    escritores::executaEscritor(g, escritores::escritorANULACAOPAGAMENTOMENSAL());
}
void ADIANTAMENTO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorADIANTAMENTO()); }
void RESTOSAPAGAR(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorRESTOSAPAGAR()); }
void RESTOSAPAGARMOVIMENTACAO(TdmGerarBase &g)
{
    escritores::executaEscritor(g, escritores::escritorRESTOSAPAGARMOVIMENTACAO());
}
} // namespace generator
