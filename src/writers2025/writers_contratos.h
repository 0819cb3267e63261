#pragma once
// Contract writers of the 2025 layout (contracts and amendments of the month, the contracts'
// inspectors and managers, commitments of the month against a contract) and public-works
// writers (works contracted in the month, measurements of the month, the works' locations,
// their responsible persons and the budget units of health, education and public safety).
#include "generator/writers_base.h"

namespace writers2025 {
// The option colunasPortal (on by default) reads the national procurement portal's record of
// the contracts and amendments; off, the query neither joins nor selects it.
generator::escritores::Escritor CONTRATO();
generator::escritores::Escritor CONTRATO(const generator::escritores::OpcoesConsulta &opcoes);
// The selection's own switches: dispensaExcluiOutro off, a waiver or unenforceability
// (kind "3") is no longer excluded by an "OUTRO" modality (only by "ART. 24"); consorcio off,
// neither the consortium column nor its key.
struct OpcoesContrato {
    bool dispensaExcluiOutro = true;
    bool consorcio = true;
};
generator::escritores::Escritor CONTRATO(const generator::escritores::OpcoesConsulta &opcoes,
                                         const OpcoesContrato &contrato);
generator::escritores::Escritor RESPONSAVELCONTRATO();
generator::escritores::Escritor CONTRATOEMPENHO();
generator::escritores::Escritor OBRA();
generator::escritores::Escritor OBRAMEDICAO();
generator::escritores::Escritor OBRALOCALIZACAO();
// The works' responsible persons are not reported: the file is always an empty list.
generator::escritores::Escritor OBRARESPONSAVEL();
generator::escritores::Escritor UNIDADE();
} // namespace writers2025
