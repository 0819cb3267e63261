#pragma once
// Procurement writers of the 2025 layout: the competitive processes opened in the month
// (process, publication history, items, quotations, certificates, participants,
// publications, commitments), the direct purchases (waivers and unenforceability:
// process, items, certificates, commitments) and the adhesions to price-registration records
// (items, adhesion, commitments).
#include "generator/writers_base.h"

namespace writers2025 {
// The option colunasPortal (on by default) reads the national procurement portal's record
// of LICITACAO, LICITACAODISPENSA and ADESAOATALICITACAO; off, their queries neither join nor
// select it (their idContratacaoPNCP field then has nothing to read).
generator::escritores::Escritor LICITACAO();
generator::escritores::Escritor LICITACAO(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor ITEMLICITACAO();
// Which publications may be an item's result publication (its date is the homologation
// publication's): NaoEdital every one not flagged as the notice, a publication without the
// flag included; ComMarcaNaoEdital only those whose flag is set and is not the notice's.
enum class PublicacaoResultado { NaoEdital, ComMarcaNaoEdital };
generator::escritores::Escritor ITEMLICITACAO(PublicacaoResultado resultado);
generator::escritores::Escritor LICITACAOHISTORICO();
generator::escritores::Escritor COTACAO();
generator::escritores::Escritor CERTIDAOLICITACAO();
generator::escritores::Escritor PARTICIPANTELICITACAO();
generator::escritores::Escritor PUBLICACAO();
generator::escritores::Escritor LICITACAOEMPENHO();
generator::escritores::Escritor LICITACAODISPENSA();
generator::escritores::Escritor LICITACAODISPENSA(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor ITEMLICITACAODISPENSA();
generator::escritores::Escritor CERTIDAODISPENSA();
generator::escritores::Escritor DISPENSAEMPENHO();
generator::escritores::Escritor ITEMADESAOATA();
generator::escritores::Escritor ADESAOATALICITACAO();
generator::escritores::Escritor ADESAOATALICITACAO(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor ADESAOATAEMPENHO();
} // namespace writers2025
