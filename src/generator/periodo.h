#pragma once
// The period of a run as typed values, and the year gates of the run plans. The run frame
// checks the window's choices once, at the start of a run; from then on the engine, its
// writers and their query builders read these numbers, never the texts of the window.
#include <QtGlobal>

#include <limits>

namespace generator {

struct Periodo {
    qint64 empresa = 0; // the chosen entity
    int mes = 0;        // 1 to 12
    int ano = 0;        // the exercise (the entity row's MEXER)
};

// The exercises in which a writer of a plan runs, both ends included.
struct Porta {
    int de = std::numeric_limits<int>::min();
    int ate = std::numeric_limits<int>::max();

    constexpr bool abre(int exercicio) const { return exercicio >= de && exercicio <= ate; }
    friend constexpr bool operator==(const Porta &, const Porta &) = default;
};

inline constexpr Porta sempre{};
constexpr Porta aPartirDe(int ano) { return {ano, std::numeric_limits<int>::max()}; }
constexpr Porta antesDe(int ano) { return {std::numeric_limits<int>::min(), ano - 1}; }
constexpr Porta somenteEm(int ano) { return {ano, ano}; }

} // namespace generator
