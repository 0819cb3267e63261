#pragma once
// The error log on the screen, the windows' side of the engine's report RelLog.
//
// VisualizaLogErros: the main window's "Log de Erros" once LOG_ERROS.XML exists: a temporary
// engine module of the exercise's edition loads the file and previews its report RelLog, or
// tells that the last run had no finding. The module belongs to dono while it lives and is
// freed before returning, whatever happened; an unreadable file raises (the application-wide
// handler shows it).
#include "generator/uDm_GerarBase.h"

class QObject;
class QWidget;

namespace generator {
void VisualizaLogErros(const FabricaMotor &fabrica, int exercicio, QObject *dono);

// Printing the report is its screen preview, from which the user prints or saves; the
// before-print event runs first.
void imprimeRelLog(TRelLog &relatorio, QWidget *parent = nullptr);
// The generation window's "Imprimir": the report of an open log with rows, else the warning
// that there is none.
void imprimirLOG(TdmGerarBase &motor, QWidget *parent = nullptr);
} // namespace generator
