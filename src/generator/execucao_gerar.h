#pragma once
// What the three editions do alike around their writers: preparing the generation window
// (iniciaForm, leINI, the checklist), remembering the choices (gravaIni), the frame of a run
// (botaoGerar: checks, parameter file, the edition's plan, closing messages, log save) and
// the journal lock (TravaDiario). The engine reaches the window only through TTela.
#include "generator/edicao_gerar.h"

#include <QDate>
#include <QString>
#include <optional>

class TdmGerarBase;

namespace generator {

inline constexpr char16_t kArquivoIni[] = u"DIDAVIVOZIZU.INI";
inline constexpr char16_t kSecaoIni[] = u"ZEVIZUV";

// DIDAVIVOZIZU.INI in the local exercise folder (folder code "D").
QString arquivoIni();

// Checklist from the checked groups, in the fixed order CONTÁBIL, ORÇAMENTO, EXECUÇÃO
// ORÇAMENTÁRIA, ATOS JURÍDICOS, OBRAS; then the master box's click.
void PreencheEscolheArq(TTela &t);
// Master box: every item takes its state, except the vetoed ones, which are disabled and
// unchecked.
void CheckBoxREMClick(TTela &t);

void leINI(TTela &t);
void gravaIni(const TTela &t);
void iniciaForm(TdmGerarBase &g);

// The values a run is made of, checked before anything is written: the window's entity and
// month, and the exercise the window handed the engine when it opened (none: not handed), which
// must be the year of the database the program opened (`anoBase`, the settings' Ano that named
// its file) where Ano named one; without Ano (blank) any exercise goes. A bad value gives the
// message that stops the run.
struct ParametrosRun {
    Periodo periodo;
    QString erro; // empty: all good
};
ParametrosRun verificaParametros(const TTela &t, std::optional<int> exercicio, const QString &anoBase);
// The entity row's exercise (MEXER) as a year: four digits, blanks around them aside; none
// otherwise. The edition is chosen by it, so nothing else may stand in for a year.
std::optional<int> exercicioValido(const QString &mexer);
// The message for an exercise that is not one.
QString mensagemExercicioInvalido(const QString &mexer);

// The journal lock after a run without findings, for the run's period: its entity, month and
// exercise. Answers the lock message, or empty when the lock stays as it is; when another user
// holds the entity's row past the lock timeout (or changed it meanwhile), mensagemTravaOcupada().
QString TravaDiario(const Periodo &p);
// The files were written but the journal could not be locked: another user holds the entity.
QString mensagemTravaOcupada();
// Opening the window could not clear the chart's empty court codes: another user holds them.
QString mensagemPlanoOcupado();
// The rule itself: the new TRAVADIARIO for a TRAVA (none: empty) and the generated month;
// none when nothing changes.
std::optional<QDate> dataTrava(const std::optional<QDate> &trava, int mes, int ano);

// The run: steps around the edition's plan, under the engine's run guard. True when the run
// reached its end (a cancelled run too); false when a check stopped it, a second run was
// refused, or something raised.
bool botaoGerar(TdmGerarBase &g, const PlanoGeracao &plano);

} // namespace generator
