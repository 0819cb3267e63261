#pragma once
// Procurement of the fixed-width edition: adhesions to price-registration records, tenders and
// waivers with their items, quotations, certificates, participants, publications and
// commitments. Each is its twin's selection and checks with this edition's record, the process
// number 18 characters wide and no court's unique code.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
generator::escritores::Escritor ITEMADESAOATA();
generator::escritores::Escritor ADESAOATAEMPENHO();
generator::escritores::Escritor ADESAOATALICITACAO();
generator::escritores::Escritor LICITACAO();
generator::escritores::Escritor ITEMLICITACAO();
generator::escritores::Escritor LICITACAOHISTORICO();
generator::escritores::Escritor COTACAO();
generator::escritores::Escritor LICITACAOEMPENHO();
generator::escritores::Escritor LICITACAODISPENSA();
generator::escritores::Escritor ITEMLICITACAODISPENSA();
generator::escritores::Escritor DISPENSAEMPENHO();
generator::escritores::Escritor CERTIDAOLICITACAO();
generator::escritores::Escritor CERTIDAODISPENSA();
generator::escritores::Escritor PARTICIPANTELICITACAO();
generator::escritores::Escritor PUBLICACAO();

std::vector<EscritorFixo> escritoresLicitacao();
} // namespace writers_earliest
