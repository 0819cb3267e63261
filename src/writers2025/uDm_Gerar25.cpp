#include "writers2025/uDm_Gerar25.h"

#include "generator/execucao_gerar.h"

#include <QHash>

namespace {

QHash<QString, TdmGerar25::Escritor> &registro()
{
    static QHash<QString, TdmGerar25::Escritor> r;
    return r;
}

QString S(const char16_t *s) { return QString::fromUtf16(s); }

generator::EscritorPlano entrada(const QString &tipo, std::function<bool(int)> porta = {})
{
    // looked up at run time, so that writers registered later take part
    return {tipo,
            [tipo](TdmGerarBase &g) {
                if (const TdmGerar25::Escritor e = TdmGerar25::escritor(tipo))
                    e(g);
            },
            std::move(porta)};
}

std::vector<generator::EscritorPlano> entradas(std::initializer_list<const char *> tipos)
{
    std::vector<generator::EscritorPlano> r;
    for (const char *t : tipos)
        r.push_back(entrada(QString::fromLatin1(t)));
    return r;
}

void junta(std::vector<generator::EscritorPlano> &a, std::vector<generator::EscritorPlano> b)
{
    for (auto &e : b)
        a.push_back(std::move(e));
}

} // namespace

TdmGerar25::TdmGerar25(QObject *owner) : TdmGerarBase(std::make_shared<generator::TEdicaoJson>(Plano()), owner) {}

void TdmGerar25::registraEscritor(const QString &tipo, Escritor escritor)
{
    if (escritor)
        registro().insert(tipo.toUpper(), std::move(escritor));
    else
        registro().remove(tipo.toUpper());
}

TdmGerar25::Escritor TdmGerar25::escritor(const QString &tipo) { return registro().value(tipo.toUpper()); }

void TdmGerar25::limpaEscritores() { registro().clear(); }

generator::PlanoGeracao TdmGerar25::Plano()
{
    using generator::Caixa;
    const auto aPartirDe = [](int ano) { return [ano](int exercicio) { return exercicio >= ano; }; };
    const auto antesDe = [](int ano) { return [ano](int exercicio) { return exercicio < ano; }; };

    auto execucao = entradas({"EMPENHO", "LIQUIDACAOUNIDADE", "REFORCOEMPENHO", "LIQUIDACAO", "PAGAMENTOMENSAL",
                              "RETENCAOEMPENHO", "ESTORNOEMPENHO", "ANULACAOLIQUIDACAO", "ANULACAOPAGAMENTOMENSAL",
                              "NOTAFISCAL", "LIQUIDACAONOTAFISCAL", "CANCELAMENTONOTAFISCAL", "RECEITALANCADA"});
    execucao.push_back(entrada(QStringLiteral("ADIANTAMENTO"), aPartirDe(2021)));
    junta(execucao, entradas({"RESTOSAPAGAR", "RESTOSAPAGARMOVIMENTACAO"}));

    auto juridicos = entradas({"CONTRATO", "RESPONSAVELCONTRATO", "ITEMADESAOATA", "ADESAOATALICITACAO", "LICITACAO",
                               "ITEMLICITACAO", "LICITACAOHISTORICO", "COTACAO", "LICITACAODISPENSA",
                               "ITEMLICITACAODISPENSA", "CERTIDAOLICITACAO", "CERTIDAODISPENSA", "PARTICIPANTELICITACAO",
                               "CONTRATOEMPENHO", "PUBLICACAO", "ADESAOATAEMPENHO", "LICITACAOEMPENHO"});
    juridicos.push_back(entrada(QStringLiteral("DISPENSAEMPENHO"), antesDe(2024)));
    junta(juridicos, entradas({"TRANSFERENCIAVOLUNTARIA", "CRONOGRAMATRANSFERENCIAVOLUNTARIA", "EVENTOSPLANOTRABALHO",
                               "CONVENENTETV", "CERTIDAOTV", "TRANSFERENCIAVOLUNTARIAEMPENHO"}));

    auto obras = entradas({"OBRA", "OBRAMEDICAO", "OBRALOCALIZACAO"});
    obras.push_back(entrada(QStringLiteral("OBRARESPONSAVEL"), aPartirDe(2024)));
    junta(obras, entradas({"UNIDADE"}));

    return {
        {S(u"ORÇAMENTO"), Caixa::Orcam,
         entradas({"ACAOGOVERNO", "PROGRAMATRABALHO", "INDICADORPROGRAMA", "METAACAOGOVERNOPNE", "DOTACAO", "MOVDOTMENSAL",
                   "PREVISAORECEITA"})},
        {S(u"CONTÁBEIS"), Caixa::Contab, entradas({"MOVCONINICIAL", "MOVCONMENSAL", "MOVCONFINAL"})},
        {S(u"EXECUÇÃO ORÇAMENTÁRIA"), Caixa::Execucao, std::move(execucao)},
        {S(u"ATOS JURÍDICOS"), Caixa::Jurid, std::move(juridicos)},
        {S(u"OBRAS"), Caixa::Obras, std::move(obras)},
    };
}

void TdmGerar25::iniciaForm() { generator::iniciaForm(*this); }

void TdmGerar25::leINI()
{
    if (tela)
        generator::leINI(*tela);
}

void TdmGerar25::gravaIni()
{
    if (tela)
        generator::gravaIni(*tela);
}

void TdmGerar25::PreencheEscolheArq()
{
    if (tela)
        generator::PreencheEscolheArq(*tela);
}

bool TdmGerar25::botaoGerar() { return generator::botaoGerar(*this, edicao().plano()); }

QString TdmGerar25::TravaDiario(const QString &Mes, const QString &COD) { return generator::TravaDiario(Mes, COD); }
