/*
 * Builds the fixed-width public-works writers: the work, its measurements, its location and the
 * unit file. Each pairs a writer from writers2025 with a column table made by Tabela and joined to
 * it by comTabela. The layout functions place fields by start column and width, each start being
 * the previous start plus the previous width. The public functions rebuild each pair per call and
 * return its writer. escritoresObras returns all four, in work, measurement, location, unit order.
 */
#include "writers_earliest/writers_obras.h"

#include "writers2025/writers_contratos.h"
#include "writers_earliest/tabela.h"

namespace writers_earliest {

using namespace generator::escritores;

namespace {

// The first inspector's columns come from the twin's selection; the inspectors 2 to 5 have no
// source and are written as blanks.
Leiaute leiauteObra(const Escritor &gemeo)
{
    // Fields end at column 944: anoProcessoCompra fills 940 to 943, and the one-character
    // tpProcessoCompra takes 944.
    Tabela t(gemeo, 944);
    // From 199 on the responsible pairs repeat every 135 columns (120 name + 15 registration), so
    // the fifth pair spans 739 to 873. f gives each field its source explicitly: col reads a named
    // column of the selection for the first pair, and vazio leaves the rest empty.
    t.g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numeroProcessoCompra", "S", 18)
        .g(25, "numeroContrato", "C", 16)
        .g(41, "numeroSequencialObra", "N", 2)
        .g(43, "nomeBemPublico", "C", 120)
        .g(163, "tpObra", "N", 2)
        .g(165, "codNaturezaObra", "N", 2)
        .g(167, "codSituacaoObra", "C", 2)
        .g(169, "numeroART_RRT", "C", 30)
        .f(199, "nomeResponsavel1", "C", 120, col("NOME_F1"))
        .f(319, "registroResponsavel1", "C", 15, col("CREA_F1"))
        .f(334, "nomeResponsavel2", "C", 120, vazio())
        .f(454, "registroResponsavel2", "C", 15, vazio())
        .f(469, "nomeResponsavel3", "C", 120, vazio())
        .f(589, "registroResponsavel3", "C", 15, vazio())
        .f(604, "nomeResponsavel4", "C", 120, vazio())
        .f(724, "registroResponsavel4", "C", 15, vazio())
        .f(739, "nomeResponsavel5", "C", 120, vazio())
        .f(859, "registroResponsavel5", "C", 15, vazio())
        .g(874, "codOrigemRecurso", "N", 1)
        .g(875, "percentualCustoObra", "V", 3)
        .g(878, "vlEstimado", "V", 18)
        .g(896, "numConvenio", "S", 20)
        .g(916, "anoConvenio", "S", 4)
        .g(920, "cnpjConcedente", "N", 14)
        .g(934, "competencia", "N", 6)
        .g(940, "anoProcessoCompra", "N", 4)
        .g(944, "tpProcessoCompra", "N", 1);
    return t.leiaute();
}

Leiaute leiauteMedicao(const Escritor &gemeo)
{
    // The 200-wide observation spans 29 to 228. The three dates follow at eight columns each from
    // 229, and competencia ends on 328.
    return Tabela(gemeo, 328)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numContrato", "C", 16)
        .g(23, "numeroSequencialObra", "N", 2)
        .g(25, "tpMedicao", "N", 2)
        .g(27, "tpSituacaoObra", "C", 2)
        .g(29, "observacao", "S", 200)
        .g(229, "dtInicioMedicao", "D", 8)
        .g(237, "dtFinalmedicao", "D", 8)
        .g(245, "dtMedicao", "D", 8)
        .g(253, "vlMedicao", "V", 16)
        .g(269, "numeroNF", "S", 20)
        .g(289, "serieNF", "N", 8)
        .g(297, "dtEmissaoNF", "D", 8)
        .g(305, "tpPessoa", "N", 1)
        .g(306, "documento", "N", 14)
        .g(320, "tpNotaFiscalMercadoriaServico", "N", 3)
        .g(323, "competencia", "N", 6)
        .leiaute();
}

Leiaute leiauteLocalizacao(const Escritor &gemeo)
{
    // Latitude and longitude are 15-character texts at 205 and 220, ahead of a 250-wide
    // georeference that ends at 484.
    return Tabela(gemeo, 490)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numContrato", "C", 16)
        .g(23, "numeroSequencialObra", "N", 2)
        .g(25, "endereco", "S", 120)
        .g(145, "bairro", "S", 30)
        .g(175, "municipio", "S", 30)
        .g(205, "latitude", "S", 15)
        .g(220, "longitude", "S", 15)
        .g(235, "georeferencia", "S", 250)
        .g(485, "competencia", "N", 6)
        .leiaute();
}

Leiaute leiauteUnidade(const Escritor &gemeo)
{
    // After the unit code and type, only the 11-wide telephone is numeric. The 60-wide email
    // starts at 359 and ends the line at 418.
    return Tabela(gemeo, 418)
        .g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "codUnidade", "S", 10)
        .g(17, "tpUnidade", "N", 1)
        .g(18, "nomeUnidade", "S", 120)
        .g(138, "endereço", "S", 120)
        .g(258, "bairro", "S", 30)
        .g(288, "município", "S", 30)
        .g(318, "latitude", "S", 15)
        .g(333, "longitude", "S", 15)
        .g(348, "telefone", "N", 11)
        .g(359, "email", "S", 60)
        .leiaute();
}

EscritorFixo obra() { return comTabela(writers2025::OBRA(), leiauteObra); }
EscritorFixo medicao() { return comTabela(writers2025::OBRAMEDICAO(), leiauteMedicao); }
EscritorFixo localizacao() { return comTabela(writers2025::OBRALOCALIZACAO(), leiauteLocalizacao); }
EscritorFixo unidade() { return comTabela(writers2025::UNIDADE(), leiauteUnidade); }

} // namespace

// Each call builds the pair again and keeps only its writer.
Escritor OBRA() { return obra().escritor; }
Escritor OBRAMEDICAO() { return medicao().escritor; }
Escritor OBRALOCALIZACAO() { return localizacao().escritor; }
Escritor UNIDADE() { return unidade().escritor; }

std::vector<EscritorFixo> escritoresObras() { return {obra(), medicao(), localizacao(), unidade()}; }

} // namespace writers_earliest
