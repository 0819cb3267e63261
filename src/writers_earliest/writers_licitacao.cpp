/*
 * Gives each procurement writer this edition's record by pairing a twin from writers2024 or
 * writers2025 with a column table built by Tabela. Every layout function lists fields by start
 * column, name, type letter and width, each start being the previous start plus the previous
 * width. It returns the Leiaute for comTabela to join with the twin. Two tables serve two files
 * each: leiauteEmpenho for the tender and waiver commitments, and leiauteCertidao for both
 * certificate files. The public functions rebuild the pair per call and return its writer, and
 * escritoresLicitacao returns all fifteen pairs.
 */
#include "writers_earliest/writers_licitacao.h"

#include "writers2024/writers_licitacao.h"
#include "writers2025/writers_licitacao.h"
#include "writers_earliest/tabela.h"

namespace writers_earliest {

using namespace generator::escritores;

namespace {

// ---- adhesions

Leiaute leiauteAdesao(const Escritor &gemeo)
{
    // Positions run 1, 7, 25, 43 and on up to competencia at 110. Its six characters end on column
    // 115, the record length.
    return Tabela(gemeo, 115)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numProcessoCompra", "S", 18)
        .g(25, "numAta", "S", 18)
        .g(43, "numProcessoLicitatorio", "S", 18)
        .g(61, "dtPublicacao", "D", 8)
        .g(69, "dtValidadeAta", "D", 8)
        .g(77, "numDiarioOficial", "N", 6)
        .g(83, "dtAdesao", "D", 8)
        .g(91, "codTipoAdesaoAta", "N", 2)
        .g(93, "cnpjGerenciadorRP", "N", 14)
        .g(107, "codEsferaGerenciadorRP", "N", 1)
        .g(108, "ufGerenciadorRP", "S", 2)
        .g(110, "competencia", "N", 6)
        .leiaute();
}

Leiaute leiauteItemAdesao(const Escritor &gemeo)
{
    // The 300-wide description runs from 110 to 409 and codItemLote starts at 410. The 14-wide
    // winner's document then fills 420 to 433.
    return Tabela(gemeo, 433)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numProcessoCompra", "S", 18)
        .g(25, "numAta", "S", 18)
        .g(43, "quantidade", "V", 16)
        .g(59, "sequencial", "N", 5)
        .g(64, "valor", "V", 16)
        .g(80, "unidade", "C", 30)
        .g(110, "descricao", "C", 300)
        .g(410, "codItemLote", "S", 10)
        .g(420, "cpfCnpjVencedor", "S", 14)
        .leiaute();
}

Leiaute leiauteAdesaoEmpenho(const Escritor &gemeo)
{
    // Here the process number leads and the unit comes last: 18 + 18 + 10 + 4 + 6 = 56.
    return Tabela(gemeo, 56)
        .g(1, "numProcessoCompra", "S", 18)
        .g(19, "numAdesaoAta", "S", 18)
        .g(37, "numEmpenho", "S", 10)
        .g(47, "anoEmpenho", "N", 4)
        .g(51, "codUnidadeOrcamentaria", "N", 6)
        .leiaute();
}

// ---- competitive processes

Leiaute leiauteLicitacao(const Escritor &gemeo)
{
    // The 300-wide object fills 31 to 330, so the one-character works regime sits at 331 and the
    // total at 332 to 347.
    return Tabela(gemeo, 354)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numProcessoLicitatorio", "S", 18)
        .g(25, "codModalidadeLicitacao", "N", 2)
        .g(27, "codTipoLicitacao", "N", 1)
        .g(28, "codNaturezaObjeto", "S", 2)
        .g(30, "codNaturezaProcedimento", "N", 1)
        .g(31, "desObjetoLicitacao", "C", 300)
        .g(331, "codRegimeObra", "S", 1)
        .g(332, "vlTotalPrevisto", "V", 16)
        .g(348, "tpItemLote", "S", 1)
        .g(349, "competencia", "N", 6)
        .leiaute();
}

Leiaute leiauteItemLicitacao(const Escritor &gemeo)
{
    // This record has no unit code and opens with the process number. The notice number and date
    // follow at 19 and 35, and the widths total 421.
    return Tabela(gemeo, 421)
        .g(1, "numProcessoLicitatorio", "S", 18)
        .g(19, "numEditalLicitacao", "C", 16)
        .g(35, "dtPublicacaoEdital", "D", 8)
        .g(43, "numSequencialItem", "N", 5)
        .g(48, "desItemLicitacao", "C", 300)
        .g(348, "qtItemLicitado", "V", 16)
        .g(364, "dtHomologacaoItem", "D", 8)
        .g(372, "dtPublicacaoHomologacao", "D", 8)
        .g(380, "unidadeMedida", "C", 30)
        .g(410, "status", "N", 2)
        .g(412, "codItemLote", "S", 10)
        .leiaute();
}

Leiaute leiauteHistorico(const Escritor &gemeo)
{
    // Six fields: 6 + 18 + 16 + 8 + 6 + 8 = 62 characters.
    return Tabela(gemeo, 62)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numProcessoLicitatorio", "S", 18)
        .g(25, "numEditalLicitacao", "N", 16)
        .g(41, "dtPublicacaoEdital", "D", 8)
        .g(49, "numDiarioOficial", "N", 6)
        .g(55, "dtLimitePropostas", "D", 8)
        .leiaute();
}

Leiaute leiauteCotacao(const Escritor &gemeo)
{
    // tpValor takes the first column, which shifts every later field by one. The process number
    // therefore starts at 2 and ends at 19.
    return Tabela(gemeo, 106)
        .g(1, "tpValor", "S", 1)
        .g(2, "numProcessoLicitatorio", "S", 18)
        .g(20, "numEditalLicitacao", "C", 16)
        .g(36, "dtPublicacaoEdital", "D", 8)
        .g(44, "tpPessoa", "N", 1)
        .g(45, "cpfCnpjParticipante", "N", 14)
        .g(59, "numSequencialItem", "N", 5)
        .g(64, "vlTotalCotadoItem", "V", 16)
        .g(80, "codVencedorPerdedor", "S", 1)
        .g(81, "qtItemCotado", "V", 16)
        .g(97, "codItemLote", "S", 10)
        .leiaute();
}

// The tender and waiver commitment files: one layout, "1" or "2" in position 39 from the twin.
Leiaute leiauteEmpenho(const Escritor &gemeo)
{
    // Only the last column differs between the two files: 18 + 10 + 4 + 6 + 1 = 39.
    return Tabela(gemeo, 39)
        .g(1, "numProcessoLicitatorio", "S", 18)
        .g(19, "numEmpenho", "S", 10)
        .g(29, "anoEmpenho", "N", 4)
        .g(33, "codUnidadeOrcamentaria", "N", 6)
        .g(39, "tpProcesso", "N", 1)
        .leiaute();
}

// ---- direct purchases

Leiaute leiauteDispensa(const Escritor &gemeo)
{
    // The three long texts take 300 + 250 + 250 columns, from 35 to 834. competencia closes the
    // line at 910 to 915.
    return Tabela(gemeo, 915)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numProcessoLicitatorio", "S", 18)
        .g(25, "dtAberturaProcesso", "D", 8)
        .g(33, "tpProcedimento", "N", 1)
        .g(34, "tpNaturezaObjeto", "S", 1)
        .g(35, "objeto", "C", 300)
        .g(335, "justificativa", "C", 250)
        .g(585, "razao", "C", 250)
        .g(835, "dtPublicacao", "D", 8)
        .g(843, "veiculoPublicacao", "C", 50)
        .g(893, "vlTotalDespesa", "V", 16)
        .g(909, "tpAquisicao", "S", 1)
        .g(910, "competencia", "N", 6)
        .leiaute();
}

Leiaute leiauteItemDispensa(const Escritor &gemeo)
{
    // Each item line carries its supplier, document and name from 20 to 83. The two-wide status
    // ends the line at 457.
    return Tabela(gemeo, 457)
        .g(1, "numProcessoDispensa", "S", 18)
        .g(19, "tpPessoa", "N", 1)
        .g(20, "cpfCnpj", "N", 14)
        .g(34, "nomeFornecedor", "C", 50)
        .g(84, "descricaoItem", "C", 300)
        .g(384, "qtItemLicitado", "V", 16)
        .g(400, "codItemLote", "S", 10)
        .g(410, "unidadeMedida", "C", 30)
        .g(440, "vlUnitario", "V", 16)
        .g(456, "status", "N", 2)
        .leiaute();
}

// ---- certificates, participants and publications

// Both certificate files: 112 characters.
Leiaute leiauteCertidao(const Escritor &gemeo)
{
    // 18 + 1 + 14 + 2 + 1 + 60 + 8 + 8 = 112. Both certificate twins share every position because
    // they use this one table.
    return Tabela(gemeo, 112)
        .g(1, "numProcessoLicitatorio", "S", 18)
        .g(19, "tpProcesso", "N", 1)
        .g(20, "cpfCnpjParticipante", "N", 14)
        .g(34, "tpCertidao", "N", 2)
        .g(36, "tpPessoa", "N", 1)
        .g(37, "numCertidao", "C", 60)
        .g(97, "dtEmissaoCertidao", "D", 8)
        .g(105, "dtValidadeCertidao", "D", 8)
        .leiaute();
}

Leiaute leiauteParticipante(const Escritor &gemeo)
{
    // convidado is the single character at column 99 that ends the line, after the 14-wide
    // consortium document at 85.
    return Tabela(gemeo, 99)
        .g(1, "numProcessoLicitatorio", "S", 18)
        .g(19, "cpfCnpjParticipante", "N", 14)
        .g(33, "tpPessoa", "N", 1)
        .g(34, "nomeParticipante", "C", 50)
        .g(84, "tpParticipacao", "N", 1)
        .g(85, "cnpjConsorcio", "N", 14)
        .g(99, "convidado", "C", 1)
        .leiaute();
}

Leiaute leiautePublicacao(const Escritor &gemeo)
{
    // 18 + 8 + 50 = 76 characters.
    return Tabela(gemeo, 76)
        .g(1, "numProcessoLicitatorio", "S", 18)
        .g(19, "dtPublicacaoEdital", "D", 8)
        .g(27, "nomeVeiculoComunicacao", "C", 50)
        .leiaute();
}

// The twins come from writers2025, except for the adhesion, tender, tender-item, quotation and
// waiver records, which use the 2024 writers.
EscritorFixo itemAdesaoAta() { return comTabela(writers2025::ITEMADESAOATA(), leiauteItemAdesao); }
EscritorFixo adesaoAtaEmpenho() { return comTabela(writers2025::ADESAOATAEMPENHO(), leiauteAdesaoEmpenho); }
EscritorFixo adesaoAtaLicitacao() { return comTabela(writers2024::ADESAOATALICITACAO(), leiauteAdesao); }
EscritorFixo licitacao() { return comTabela(writers2024::LICITACAO(), leiauteLicitacao); }
EscritorFixo itemLicitacao() { return comTabela(writers2024::ITEMLICITACAO(), leiauteItemLicitacao); }
EscritorFixo licitacaoHistorico() { return comTabela(writers2025::LICITACAOHISTORICO(), leiauteHistorico); }
EscritorFixo cotacao() { return comTabela(writers2024::COTACAO(), leiauteCotacao); }
EscritorFixo licitacaoEmpenho() { return comTabela(writers2025::LICITACAOEMPENHO(), leiauteEmpenho); }
EscritorFixo licitacaoDispensa() { return comTabela(writers2024::LICITACAODISPENSA(), leiauteDispensa); }
EscritorFixo itemLicitacaoDispensa() { return comTabela(writers2025::ITEMLICITACAODISPENSA(), leiauteItemDispensa); }
EscritorFixo dispensaEmpenho() { return comTabela(writers2025::DISPENSAEMPENHO(), leiauteEmpenho); }
EscritorFixo certidaoLicitacao() { return comTabela(writers2025::CERTIDAOLICITACAO(), leiauteCertidao); }
EscritorFixo certidaoDispensa() { return comTabela(writers2025::CERTIDAODISPENSA(), leiauteCertidao); }
EscritorFixo participanteLicitacao() { return comTabela(writers2025::PARTICIPANTELICITACAO(), leiauteParticipante); }
EscritorFixo publicacao() { return comTabela(writers2025::PUBLICACAO(), leiautePublicacao); }

} // namespace

Escritor ITEMADESAOATA() { return itemAdesaoAta().escritor; }
Escritor ADESAOATAEMPENHO() { return adesaoAtaEmpenho().escritor; }
Escritor ADESAOATALICITACAO() { return adesaoAtaLicitacao().escritor; }
Escritor LICITACAO() { return licitacao().escritor; }
Escritor ITEMLICITACAO() { return itemLicitacao().escritor; }
Escritor LICITACAOHISTORICO() { return licitacaoHistorico().escritor; }
Escritor COTACAO() { return cotacao().escritor; }
Escritor LICITACAOEMPENHO() { return licitacaoEmpenho().escritor; }
Escritor LICITACAODISPENSA() { return licitacaoDispensa().escritor; }
Escritor ITEMLICITACAODISPENSA() { return itemLicitacaoDispensa().escritor; }
Escritor DISPENSAEMPENHO() { return dispensaEmpenho().escritor; }
Escritor CERTIDAOLICITACAO() { return certidaoLicitacao().escritor; }
Escritor CERTIDAODISPENSA() { return certidaoDispensa().escritor; }
Escritor PARTICIPANTELICITACAO() { return participanteLicitacao().escritor; }
Escritor PUBLICACAO() { return publicacao().escritor; }

std::vector<EscritorFixo> escritoresLicitacao()
{
    // Writers come back in this order, the same as the public functions above.
    return {itemAdesaoAta(),
            adesaoAtaEmpenho(),
            adesaoAtaLicitacao(),
            licitacao(),
            itemLicitacao(),
            licitacaoHistorico(),
            cotacao(),
            licitacaoEmpenho(),
            licitacaoDispensa(),
            itemLicitacaoDispensa(),
            dispensaEmpenho(),
            certidaoLicitacao(),
            certidaoDispensa(),
            participanteLicitacao(),
            publicacao()};
}

} // namespace writers_earliest
