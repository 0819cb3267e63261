/*
 * Wires the fixed-width edition into the generation engine. The constructor hands TdmGerarBase a
 * TEdicaoFixa built with this file's run plan and the address of the edition's chart-of-accounts
 * global. documentoValido applies the 2024 current-account document rule. Plano lists the groups
 * and their writers in run order. Most writers come from this edition's own factories, but the
 * transfer schedule and the work-plan events are taken from the 2025 writers as they stand.
 */
#include "writers_earliest/uDm_Gerar.h"

#include "writers2024/movcondetalhe_tipos.h"
#include "writers_earliest/edicao_fixa.h"
#include "writers_earliest/writers_contabeis.h"
#include "writers_earliest/writers_contratos.h"
#include "writers_earliest/writers_licitacao.h"
#include "writers_earliest/writers_obras.h"
#include "writers_earliest/writers_transferencias.h"
#include "writers2025/writers_transferencias.h"
#include "writers_earliest/writers_execucao.h"
#include "writers_earliest/writers_orcamento.h"

using namespace Qt::StringLiterals;

namespace writers_earliest {
// Only its address is handed out, to the edition and to MOVCONDETALHE, so both see whatever object
// is stored here at the time they read it.
pcasp::IPCASPPtr PCASP_OBJ;
} // namespace writers_earliest

// Plano() is called anew for each engine, so every TdmGerar gets its own set of writer objects.
TdmGerar::TdmGerar(QObject *owner)
    : TdmGerarBase(std::make_shared<writers_earliest::TEdicaoFixa>(Plano(), &writers_earliest::PCASP_OBJ), owner)
{}

bool TdmGerar::documentoValido(const QString &doc, const QString &tipo)
{
    return writers2024::contacorrente::documentoValido(doc, tipo, erroCPFouCNPJ);
}

// The writers in the order of this edition's run (the execution group's differs from 2024's).
generator::PlanoGeracao TdmGerar::Plano()
{
    namespace we = writers_earliest;
    using generator::Caixa;
    // Each group is a caption, a Caixa value and its writers in the order they run. Within ATOS
    // JURÍDICOS, the voluntary-transfer writers come after the commitment links of contracts,
    // price registers, bids and waivers.
    return {
        {u"ORÇAMENTO"_s,
         Caixa::Orcam,
         {we::ACAOGOVERNO(), we::PROGRAMATRABALHO(), we::INDICADORPROGRAMA(), we::METAACAOGOVERNOPNE(), we::DOTACAO(),
          we::MOVDOTMENSAL(), we::PREVISAORECEITA()}},
        {u"CONTÁBEIS"_s, Caixa::Contab, {we::CONTAS(), we::MOVCONINICIAL(), we::MOVCONMENSAL(), we::MOVCONFINAL()}},
        {u"EXECUÇÃO ORÇAMENTÁRIA"_s,
         Caixa::Execucao,
         {we::EMPENHO(), we::ESTORNOEMPENHO(), we::REFORCOEMPENHO(), we::LIQUIDACAO(), we::ANULACAOLIQUIDACAO(),
          we::NOTAFISCAL(), we::CANCELAMENTONOTAFISCAL(), we::LIQUIDACAONOTAFISCAL(), we::PAGAMENTOMENSAL(),
          we::ANULACAOPAGAMENTOMENSAL(), we::RETENCAOEMPENHO(), we::LIQUIDACAOUNIDADE(), we::RECEITALANCADA(),
          we::RESTOSAPAGAR(), we::RESTOSAPAGARMOVIMENTACAO()}},
        {u"ATOS JURÍDICOS"_s,
         Caixa::Jurid,
         {we::CONTRATO(),
          we::ITEMADESAOATA(),
          we::ADESAOATALICITACAO(),
          we::LICITACAO(),
          we::ITEMLICITACAO(),
          we::LICITACAOHISTORICO(),
          we::COTACAO(),
          we::LICITACAODISPENSA(),
          we::ITEMLICITACAODISPENSA(),
          we::CERTIDAOLICITACAO(),
          we::CERTIDAODISPENSA(),
          we::PARTICIPANTELICITACAO(),
          we::CONTRATOEMPENHO(),
          we::PUBLICACAO(),
          we::ADESAOATAEMPENHO(),
          we::LICITACAOEMPENHO(),
          we::DISPENSAEMPENHO(),
          we::TRANSFERENCIAVOLUNTARIA(),
          writers2025::CRONOGRAMATRANSFERENCIAVOLUNTARIA(),
          writers2025::EVENTOSPLANOTRABALHO(),
          we::CONVENENTETV(),
          we::CERTIDAOTV(),
          we::TRANSFERENCIAVOLUNTARIAEMPENHO()}},
        {u"OBRAS"_s, Caixa::Obras, {we::OBRA(), we::OBRAMEDICAO(), we::OBRALOCALIZACAO(), we::UNIDADE()}},
    };
}
