/*
 * Builds the fixed-width budget-execution writers by taking a twin writer from writers2024 or
 * writers2025 and giving it this edition's Leiaute through doLeiaute. A layout comes one of three
 * ways: camposDoGemeo takes the twin's fields at a stated length, comInicio puts one leading field
 * before all or the first n of them, or a literal list names the twin's fields through doGemeo and
 * adds empty or constant ones. Six settlement-related twins are built with kNumeroProprio, and
 * pagamentoRetencaoEmpenho swaps in its own query. The public functions rebuild the pair on each
 * call and return only its writer.
 */
#include "writers_earliest/writers_execucao.h"

#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "writers2024/writers_empenho.h"
#include "writers2024/writers_pagamento.h"
#include "writers2025/writers_empenho.h"
#include "writers2025/writers_pagamento.h"

using namespace Qt::StringLiterals;

namespace writers_earliest {

using namespace generator;
using namespace generator::escritores;

namespace {

// The settlement's own number, no court number, no payment document type.
const OpcoesConsulta kNumeroProprio{.colunasPortal = false, .numeroLiquidacaoTce = false, .tipoDocumento = false};

// `filler` (a raw text or an empty field) followed by every field of the twin.
Leiaute comInicio(const Escritor &g, Campo inicio, int comprimento)
{
    // The leading field goes first and the record type is copied from the twin, so the twin's
    // fields keep their own order after it. For estornoEmpenho that is the five-character "00000"
    // followed by every field of the 2025 reversal, 176 characters in all.
    Leiaute l{g.tipo, comprimento, {std::move(inicio)}};
    l.campos.insert(l.campos.end(), g.campos.begin(), g.campos.end());
    return l;
}

// `filler` followed by the twin's first `n` fields.
Leiaute comInicio(const Escritor &g, Campo inicio, std::size_t n, int comprimento)
{
    Leiaute l{g.tipo, comprimento, {std::move(inicio)}};
    // n must not exceed the twin's field count, since begin() + n past end() is undefined.
    // restosAPagarMovimentacao passes 6, keeping the twin's first six fields after a 10-wide empty
    // lead in a 40-character line.
    l.campos.insert(l.campos.end(), g.campos.begin(), g.campos.begin() + std::ptrdiff_t(n));
    return l;
}

EscritorFixo empenho()
{
    const Escritor g = writers2024::EMPENHO();
    // The lambda holds g by reference. This works because every call to it happens inside the
    // doLeiaute argument list below, while g is still alive.
    const auto G = [&g](const char *chave, const char *letra, int largura) { return doGemeo(g, chave, letra, largura); };
    // The 40 widths laid end to end give 1256; the 640-wide history, for instance, ends at column
    // 716. The fields built with campo and vazio() take nothing from the twin and are written
    // empty.
    return doLeiaute(g, {u"EMPENHO"_s,
                         1256,
                         {G("codSubFuncao", "N", 3),
                          G("ano", "N", 4),
                          G("codUnidadeOrcamentaria", "N", 6),
                          G("numEmpenho", "S", 10),
                          G("codCategoriaEconomica", "N", 1),
                          G("codGrupoNatureza", "N", 1),
                          G("codModalidadeAplicacao", "N", 2),
                          G("codElemento", "N", 2),
                          G("codFonteRecurso", "N", 10),
                          G("numProjetoAtividade", "N", 7),
                          G("numEmpenhoSup", "S", 10),
                          G("anoEmpenhoSup", "N", 4),
                          G("vlEmpenho", "V", 16),
                          G("historico", "C", 640),
                          G("tpEmpenho", "N", 1),
                          G("dtEmpenho", "D", 8),
                          campo("numProcessoLicitatorio", "S", 18, vazio()),
                          G("numContrato", "S", 16),
                          G("tpFonteRecurso", "N", 8),
                          G("tpPessoaCredor", "N", 1),
                          G("nomeCredor", "C", 50),
                          G("cpfCnpjCredor", "N", 14),
                          G("numMeta", "S", 34),
                          G("numTransferênciaVoluntaria", "S", 16),
                          campo("reservado1", "S", 33, vazio()),
                          G("tpProjetoAtividade", "N", 1),
                          G("recursoAntecipado", "N", 1),
                          G("numNotaLiberacao", "S", 16),
                          G("codProgramaGoverno", "N", 4),
                          G("codSubelemento", "N", 2),
                          G("codFuncao", "N", 2),
                          G("descSubelemento", "C", 150),
                          G("folhaPagamento", "N", 1),
                          G("despesaTransferenciaVoluntaria", "N", 1),
                          G("despesaLicitacao", "N", 1),
                          G("despesaContrato", "N", 1),
                          G("codFinalidadeAplicacao", "S", 6),
                          G("desFinalidadeAplicacao", "S", 150),
                          campo("reservado2", "S", 4, vazio()),
                          G("despesaObra", "N", 1)}});
}

EscritorFixo estornoEmpenho()
{
    const Escritor g = writers2025::ESTORNOEMPENHO();
    return doLeiaute(g, comInicio(g, bruto("inicio", texto("00000")), 176));
}

EscritorFixo reforcoEmpenho()
{
    const Escritor g = writers2024::REFORCOEMPENHO();
    // The 2024 reinforcement's fields are taken as camposDoGemeo gives them, in a 67-character
    // line.
    return doLeiaute(g, camposDoGemeo(g, 67));
}

EscritorFixo liquidacao()
{
    const Escritor g = writers2025::LIQUIDACAO(kNumeroProprio);
    const auto G = [&g](const char *chave, const char *letra, int largura) { return doGemeo(g, chave, letra, largura); };
    // The raw "00000" takes five columns, so 5 + 4 + 6 + 10 + 8 + 16 + 1 + 8 + 5 = 63, the length
    // given here. The eight-wide reserved field stays empty.
    return doLeiaute(g, {u"LIQUIDACAO"_s,
                         63,
                         {bruto("inicio", texto("00000")), G("anoEmpenho", "N", 4), G("codUnidadeOrcamentaria", "N", 6),
                          G("numEmpenho", "S", 10), G("dtLiquidacao", "D", 8), G("vlLiquidacao", "V", 16),
                          G("tpLiquidacao", "N", 1), campo("reservado", "S", 8, vazio()), G("numNotaLiquidacao", "N", 5)}});
}

// The invoice, invoice-cancellation, invoice-settlement and settlement-annulment writers below all
// take the twin's fields through camposDoGemeo and differ only in the length passed: 433, 194, 85
// and 54.
EscritorFixo notaFiscal()
{
    const Escritor g = writers2025::NOTAFISCAL();
    return doLeiaute(g, camposDoGemeo(g, 433));
}

EscritorFixo cancelamentoNotaFiscal()
{
    const Escritor g = writers2025::CANCELAMENTONOTAFISCAL();
    return doLeiaute(g, camposDoGemeo(g, 194));
}

EscritorFixo liquidacaoNotaFiscal()
{
    const Escritor g = writers2025::LIQUIDACAONOTAFISCAL(kNumeroProprio);
    return doLeiaute(g, camposDoGemeo(g, 85));
}

EscritorFixo anulacaoLiquidacao()
{
    const Escritor g = writers2025::ANULACAOLIQUIDACAO(kNumeroProprio);
    return doLeiaute(g, camposDoGemeo(g, 54));
}

// The parcel's settlement number, no receiving account, event code nor document type.
EscritorFixo pagamentoMensal()
{
    // The two options go straight to the 2025 twin, so they shape its selection rather than this
    // layout.
    const Escritor g = writers2025::PAGAMENTOMENSAL({.documentoPelaNota = false, .parcela = true});
    const auto G = [&g](const char *chave, const char *letra, int largura) { return doGemeo(g, chave, letra, largura); };
    // The widths add to 155: a five-wide lead, three paying accounts of 4 + 6 + 10 each, then the
    // receiving account held at "0", "0" and empty, since it is filled from no column.
    return doLeiaute(g, {u"PAGAMENTOMENSAL"_s,
                         155,
                         {campo("inicio", "N", 5, texto("0")),
                          G("anoEmpenho", "N", 4),
                          G("codUnidadeOrcamentaria", "N", 6),
                          G("numEmpenho", "S", 10),
                          G("vlPagamento", "V", 16),
                          G("dtPagamentoEmpenho", "D", 8),
                          G("codBancoPag1", "N", 4),
                          G("codAgenciaPag1", "N", 6),
                          G("numContaPag1", "S", 10),
                          G("codBancoPag2", "N", 4),
                          G("codAgenciaPag2", "N", 6),
                          G("numContaPag2", "S", 10),
                          G("codBancoPag3", "N", 4),
                          G("codAgenciaPag3", "N", 6),
                          G("numContaPag3", "S", 10),
                          campo("codBancoRec", "N", 4, texto("0")),
                          campo("codAgenciaRec", "N", 6, texto("0")),
                          campo("numContaRec", "S", 10, vazio()),
                          G("dtExigibilidade", "D", 8),
                          G("dtJustificativa", "D", 8),
                          G("numOrdemBancaria", "N", 5),
                          G("numNotaLiquidacao", "N", 5)}});
}

EscritorFixo anulacaoPagamentoMensal()
{
    const Escritor g = writers2025::ANULACAOPAGAMENTOMENSAL(kNumeroProprio);
    Leiaute l = camposDoGemeo(g, 61);
    // resize keeps only the first nine copied fields, so every later twin field is dropped from
    // the 61-character line. If the twin had fewer than nine, resize would append default Campo
    // values instead.
    l.campos.resize(9);
    return doLeiaute(g, std::move(l));
}

// The order before the settlement number, no document type nor event code.
EscritorFixo retencaoEmpenho()
{
    const Escritor g = writers2024::RETENCAOEMPENHO(kNumeroProprio);
    const auto G = [&g](const char *chave, const char *letra, int largura) { return doGemeo(g, chave, letra, largura); };
    // 5 + 4 + 6 + 10 + 4 + 34 + 16 + 8 + 5 + 5 = 97, with the order number placed before the
    // settlement number.
    return doLeiaute(
        g, {u"RETENCAOEMPENHO"_s,
            97,
            {bruto("inicio", texto("00000")), G("anoEmpenho", "N", 4), G("codUnidadeOrcamentaria", "N", 6),
             G("numEmpenho", "S", 10), G("dtAnoCriacao", "N", 4), G("codContaContabil", "S", 34), G("vlRetencao", "V", 16),
             G("dtPagamentoEmpenho", "D", 8), G("numOrdemBancaria", "N", 5), G("numNotaLiquidacao", "N", 5)}});
}

EscritorFixo liquidacaoUnidade()
{
    const Escritor g = writers2025::LIQUIDACAOUNIDADE(kNumeroProprio);
    return doLeiaute(g, camposDoGemeo(g, 51));
}

EscritorFixo restosAPagar()
{
    const Escritor g = writers2025::RESTOSAPAGAR();
    // A ten-wide empty lead plus every field of the 2025 twin make up the 78-character line.
    return doLeiaute(g, comInicio(g, campo("inicio", "S", 10, vazio()), 78));
}

EscritorFixo restosAPagarMovimentacao()
{
    const Escritor g = writers2025::RESTOSAPAGARMOVIMENTACAO();
    return doLeiaute(g, comInicio(g, campo("inicio", "S", 10, vazio()), 6, 40));
}

EscritorFixo adiantamento()
{
    const Escritor g = writers2025::ADIANTAMENTO();
    // A five-wide empty lead comes before all of the twin's fields, in 129 characters.
    return doLeiaute(g, comInicio(g, campo("inicio", "S", 5, vazio()), 129));
}

// Outside 2014: the payment split rows of ID -1 on extra-budgetary allocations (not carried-over
// unpaid commitments) that are no discount (a row without cheque text is none), one row per order, allocation account and date,
// with the exercise as the commitment's year and no settlement nor commitment number. Rows by
// unit, order, date and account.
Consulta consultaRetencoesExtra(const Periodo &p)
{
    // Before the text runs for the period, the ano, unidade and doMes placeholders are filled from
    // the sql helpers. COALESCE turns a null CHEQN into an empty string, so such a row passes the
    // DESCON test and is kept. GROUP BY 1 to 9 covers every column that is not summed, constant
    // zeros and the empty TIPODOC included. Rows sharing company, order, account, unit and date
    // therefore collapse into one VLR_RET sum. ORDER BY 6, 2, 9, 4, 1 sorts by unit, order, date,
    // account, then company.
    return consultaDoPeriodo(
        uR"(
        SELECT R.EMPRESA, R.ORDPG AS OPORIG, 0 AS LIQORIG, B.BALCO_TCE AS BALCO, {ano} AS ANO_EMPENHO,
               {unidade} AS UNIDADE, 0 AS EMPENHO, CAST('' AS VARCHAR(3)) AS TIPODOC, R.DTLAN AS DT_PAG,
               SUM(R.VALOR) AS VLR_RET
        FROM RATEIO_PAGAMENTO R
        INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN DESSUB D ON D.PKEMP = R.PKEMP AND D.NUMSUB = R.NUMSUB
        WHERE R.ID = -1 AND (B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) NOT IN ('3211', '3237'))
          AND COALESCE(R.CHEQN, '') NOT LIKE '%DESCON%' AND {doMes}
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
        ORDER BY 6, 2, 9, 4, 1
    )",
        {{u"ano", sql::anoCadcli()}, {u"unidade", sql::unidadeOrcamentaria(u"B"_s)}, {u"doMes", sql::mesAno(u"R.DTLAN"_s)}},
        p);
}

// The eleven pieces of the 2014 line, each filled to its width by this edition's Ret.
EscritorFixo pagamentoRetencaoEmpenho()
{
    Escritor g = writers2024::PAGAMENTORETENCAOEMPENHO();
    // The twin's selection is replaced by the extra-budgetary query above, while its fields are
    // kept. saida is cleared so the writer reaches doLeiaute with no output routine of its own.
    g.consulta = consultaRetencoesExtra;
    g.saida = nullptr;
    return doLeiaute(g, camposDoGemeo(g, 100));
}

} // namespace

// Each call builds the whole EscritorFixo again and keeps only its writer, so the layout is
// recomputed every time.
Escritor EMPENHO() { return empenho().escritor; }
Escritor ESTORNOEMPENHO() { return estornoEmpenho().escritor; }
Escritor REFORCOEMPENHO() { return reforcoEmpenho().escritor; }
Escritor LIQUIDACAO() { return liquidacao().escritor; }
Escritor NOTAFISCAL() { return notaFiscal().escritor; }
Escritor CANCELAMENTONOTAFISCAL() { return cancelamentoNotaFiscal().escritor; }
Escritor LIQUIDACAONOTAFISCAL() { return liquidacaoNotaFiscal().escritor; }
Escritor ANULACAOLIQUIDACAO() { return anulacaoLiquidacao().escritor; }
Escritor PAGAMENTOMENSAL() { return pagamentoMensal().escritor; }
Escritor ANULACAOPAGAMENTOMENSAL() { return anulacaoPagamentoMensal().escritor; }
Escritor RETENCAOEMPENHO() { return retencaoEmpenho().escritor; }
Escritor LIQUIDACAOUNIDADE() { return liquidacaoUnidade().escritor; }
Escritor RESTOSAPAGAR() { return restosAPagar().escritor; }
Escritor RESTOSAPAGARMOVIMENTACAO() { return restosAPagarMovimentacao().escritor; }
Escritor PAGAMENTORETENCAOEMPENHO() { return pagamentoRetencaoEmpenho().escritor; }
Escritor ADIANTAMENTO() { return adiantamento().escritor; }

std::vector<EscritorFixo> escritoresExecucao()
{
    // Writers come back in this list's order, which differs from the public functions above:
    // pagamentoRetencaoEmpenho follows retencaoEmpenho, and adiantamento comes before the two
    // carried-over files.
    return {empenho(),
            estornoEmpenho(),
            reforcoEmpenho(),
            liquidacao(),
            notaFiscal(),
            cancelamentoNotaFiscal(),
            liquidacaoNotaFiscal(),
            anulacaoLiquidacao(),
            pagamentoMensal(),
            anulacaoPagamentoMensal(),
            retencaoEmpenho(),
            pagamentoRetencaoEmpenho(),
            liquidacaoUnidade(),
            adiantamento(),
            restosAPagar(),
            restosAPagarMovimentacao()};
}

} // namespace writers_earliest
