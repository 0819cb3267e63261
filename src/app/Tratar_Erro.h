#pragma once
// Portuguese boxes for the text of a row that the database refused when a maintenance
// window applied its changes. Each matching test shows its box; the general box only when
// none matched. Always answers true.
#include <QString>

bool Tratar_Erro(const QString &erro);
