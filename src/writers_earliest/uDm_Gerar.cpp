#include "writers_earliest/uDm_Gerar.h"

#include "writers2024/movcondetalhe_tipos.h"
#include "writers_earliest/edicao_fixa.h"
#include "writers_earliest/pendente.h"
#include "writers_earliest/writers_contabeis.h"
#include "writers_earliest/writers_execucao.h"
#include "writers_earliest/writers_orcamento.h"

using namespace Qt::StringLiterals;

namespace writers_earliest {
pcasp::IPCASPPtr PCASP_OBJ;
} // namespace writers_earliest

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
    using we::pendente;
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
         {pendente("CONTRATO"),
          pendente("ITEMADESAOATA"),
          pendente("ADESAOATALICITACAO"),
          pendente("LICITACAO"),
          pendente("ITEMLICITACAO"),
          pendente("LICITACAOHISTORICO"),
          pendente("COTACAO"),
          pendente("LICITACAODISPENSA"),
          pendente("ITEMLICITACAODISPENSA"),
          pendente("CERTIDAOLICITACAO"),
          pendente("CERTIDAODISPENSA"),
          pendente("PARTICIPANTELICITACAO"),
          pendente("CONTRATOEMPENHO"),
          pendente("PUBLICACAO"),
          pendente("ADESAOATAEMPENHO"),
          pendente("LICITACAOEMPENHO"),
          pendente("DISPENSAEMPENHO"),
          pendente("TRANSFERENCIAVOLUNTARIA"),
          pendente("CRONOGRAMATRANSFERENCIAVOLUNTARIA"),
          pendente("EVENTOSPLANOTRABALHO"),
          pendente("CONVENENTETV"),
          pendente("CERTIDAOTV"),
          pendente("TRANSFERENCIAVOLUNTARIAEMPENHO")}},
        {u"OBRAS"_s,
         Caixa::Obras,
         {pendente("OBRA"), pendente("OBRAMEDICAO"), pendente("OBRALOCALIZACAO"), pendente("UNIDADE")}},
    };
}
