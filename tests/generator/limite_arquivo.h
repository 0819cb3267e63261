#pragma once
// The tests' file-size limit, under the engine tests' own name.
#include "support/limite_arquivo.h"

namespace testgen {
using testsupport::LimiteDeArquivo;
}
