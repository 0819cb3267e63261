/*
 * Maps exercises to generator editions and wires the main window's actions. edicoes holds each
 * edition's exercise range and module maker. motorDaEdicao picks the first listed edition whose
 * range opens the exercise, so list order settles any overlap. janelas hands that picker to the
 * generation window and the log viewer.
 */
#include "main/programa.h"

#include "generator_janela/UGerar25.h"
#include "generator_janela/visualiza_log.h"
#include "screens/UAnexo15.h"
#include "screens/UConfigREC.h"
#include "screens/UConfigRestos.h"
#include "screens/UEntidade.h"
#include "writers2024/uDm_Gerar24.h"
#include "writers2025/uDm_Gerar25.h"
#include "writers_earliest/uDm_Gerar.h"

#include <QWidget>

namespace programa {

using namespace Qt::StringLiterals;

const std::vector<Edicao> &edicoes()
{
    static const std::vector<Edicao> lista{
        {u"anterior a 2000"_s, generator::antesDe(2000), generator::EdicaoFixa,
         [](QObject *dono) { return std::make_unique<TdmGerar>(dono); }},
        {u"2024"_s, generator::Porta{2000, 2024}, generator::Edicao2024,
         [](QObject *dono) { return std::make_unique<TdmGerar24>(dono); }},
        {u"2025"_s, generator::aPartirDe(2025), generator::Edicao2025,
         [](QObject *dono) { return std::make_unique<TdmGerar25>(dono); }},
    };
    return lista;
}

std::unique_ptr<TdmGerarBase> motorDaEdicao(int exercicio, QObject *dono)
{
    // The first match wins; an exercise that no range opens yields no engine, and
    // VisualizaLogErros then raises.
    for (const Edicao &e : edicoes())
        if (e.exercicios.abre(exercicio))
            return e.cria(dono);
    return nullptr;
}

JanelasPrincipal janelas()
{
    JanelasPrincipal j;
    j.geracao = [](int exercicio) -> QWidget * { return TFrmGerar25::criaAberta(exercicio, motorDaEdicao); };
    // The log and its report are the same in every edition: below 2025 the module of the
    // earliest edition's exercises reads it, from 2025 on the 2025 module.
    j.logErros = [](int exercicio, QObject *dono) {
        // Every exercise below 2025 is asked as 1999, so exercise 2024 uses the earliest edition's
        // module while 2026 is passed on unchanged.
        generator::VisualizaLogErros(motorDaEdicao, exercicio < 2025 ? 1999 : exercicio, dono);
    };
    j.anexo15 = &AbreAnexo15;
    j.entidades = &MostraEntidade;
    j.receitas = &MostraConfigREC;
    j.restos = &MostraConfigRestos;
    return j;
}

} // namespace programa
