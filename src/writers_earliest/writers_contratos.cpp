/*
 * Builds the fixed-width contract and contract-commitment writers by pairing a writer from
 * writers2025 with a column table drawn up in Tabela. Each layout function receives that twin and
 * returns the Leiaute its Tabela produces, and comTabela joins twin and layout into an
 * EscritorFixo. The public functions rebuild that pair on every call and hand back only its
 * writer. escritoresContratos returns both pairs, contract first.
 */
#include "writers_earliest/writers_contratos.h"

#include "writers2025/writers_contratos.h"
#include "writers_earliest/tabela.h"

namespace writers_earliest {

using namespace generator::escritores;

namespace {

Escritor gemeoContrato()
{
    // Turning off dispensaExcluiOutro and consorcio produces the two departures from the 2024
    // selection described in the header.
    return writers2025::CONTRATO(OpcoesConsulta{.colunasPortal = false, .fonteStn = true},
                                 writers2025::OpcoesContrato{.dispensaExcluiOutro = false, .consorcio = false});
}

// 46 fields, 1054 characters: the 2024 record without the court's unique code and the
// consortium, the process number 18 wide.
Leiaute leiauteContrato(const Escritor &gemeo)
{
    // Each start column is the previous start plus the previous width. The last field, competencia
    // at 1049, is six wide and ends exactly on column 1054.
    Tabela t(gemeo, 1054);
    t.g(1, "codUnidadeOrcamentaria", "N", 6)
        .g(7, "numContrato", "C", 16)
        .g(23, "vlContrato", "V", 16)
        .g(39, "dtAssinaturaContrato", "D", 8)
        .g(47, "desObjetivoContrato", "C", 300)
        .g(347, "numProcessoCompra", "C", 18)
        .g(365, "anoProcessoCompra", "C", 4)
        .g(369, "codMoeda", "N", 3)
        .g(372, "tpPessoaContratado", "N", 1)
        .g(373, "cpfCnpjContratado", "N", 14)
        .g(387, "nomeContratado", "C", 50)
        .g(437, "dtVencimentoContrato", "D", 8)
        .g(445, "numDiarioOficial", "N", 6)
        .g(451, "dtPublicacao", "D", 8)
        .g(459, "stRecebeValor", "C", 1);
    // the certificates: seven empty numbers, each with two empty dates
    int p = 460;
    // Each pass lays out 76 columns (60 + 8 + 8). INSS starts at 460 and the sixth, CNDT, at 840,
    // so p reaches 916, where the seventh group, Outras, is placed by hand below.
    for (const char *certidao : {"INSS", "FGTS", "FazendaEstadual", "FazendaMunicipal", "FazendaFederal", "CNDT"}) {
        const QByteArray nome(certidao);
        // The concatenated names are temporaries that last only until the end of this chained
        // statement, so g has to take what it needs from each constData pointer before then.
        t.g(p, ("numCertidao" + nome).constData(), "C", 60)
            .g(p + 60, ("dtCertidao" + nome).constData(), "D", 8)
            .g(p + 68, ("dtValidade" + nome).constData(), "D", 8);
        p += 76;
    }
    t.g(916, "numCertidaoOutras", "C", 60)
        .g(976, "dtCertidaoOutras", "D", 8)
        .g(984, "dtValidadeCertidaoOutras", "D", 8)
        .g(992, "tpContrato", "N", 2)
        .g(994, "numContratoSuperior", "C", 16)
        .g(1010, "numSequencialAditivo", "N", 2)
        .g(1012, "tpAditivo", "N", 1)
        .g(1013, "tpAditivoValor", "C", 1)
        .g(1014, "cnpjContratoSuperior", "N", 14)
        .g(1028, "codContratoDecorLicitacao", "N", 1)
        .g(1029, "codNaturezaObjeto", "N", 2)
        .g(1031, "numAta", "C", 18)
        .g(1049, "competencia", "N", 6);
    return t.leiaute();
}

// Four fields, 36 characters: the 2025 record without the original contract's document.
Leiaute leiauteContratoEmpenho(const Escritor &gemeo)
{
    // 16 + 10 + 4 + 6 = 36, with the unit code moved to the end of the line.
    return Tabela(gemeo, 36)
        .g(1, "numContrato", "C", 16)
        .g(17, "numEmpenho", "S", 10)
        .g(27, "anoEmpenho", "N", 4)
        .g(31, "codUnidadeOrcamentaria", "S", 6)
        .leiaute();
}

EscritorFixo contrato() { return comTabela(gemeoContrato(), leiauteContrato); }
EscritorFixo contratoEmpenho() { return comTabela(writers2025::CONTRATOEMPENHO(), leiauteContratoEmpenho); }

} // namespace

Escritor CONTRATO() { return contrato().escritor; }
Escritor CONTRATOEMPENHO() { return contratoEmpenho().escritor; }

std::vector<EscritorFixo> escritoresContratos() { return {contrato(), contratoEmpenho()}; }

} // namespace writers_earliest
