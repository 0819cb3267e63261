#pragma once
// The main window's "Log de Erros" once LOG_ERROS.XML exists: a temporary engine module of
// the exercise's edition loads the file and previews its report RelLog, or tells that the
// last run had no finding. The module belongs to dono while it lives and is freed before
// returning, whatever happened; an unreadable file raises (the application-wide handler
// shows it).
#include "generator/uDm_GerarBase.h"

class QObject;

namespace generator {
void VisualizaLogErros(const FabricaMotor &fabrica, int exercicio, QObject *dono);
} // namespace generator
