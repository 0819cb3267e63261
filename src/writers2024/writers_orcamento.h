#pragma once
// Budget writers of the 2024 layout: the allocations (grouped on FONTE_STN) and their
// monthly changes.
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor DOTACAO();
generator::escritores::Escritor MOVDOTMENSAL();
} // namespace writers2024
