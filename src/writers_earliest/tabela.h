#pragma once
// A layout written as the court's table: each field with its first position, letter and width,
// its value the twin's source for the same key (or a source of its own). The positions are
// checked against the widths as the table is built, so a slip in a width or a position of a
// long record fails at once instead of shifting every field after it.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {

class Tabela {
public:
    // `gemeo` gives the sources of the keys it has; the table's type is its type.
    Tabela(const generator::escritores::Escritor &gemeo, int comprimento);

    // The twin's source of `chave`, written with this layout's letter and width.
    Tabela &g(int posicao, const char *chave, const char *letra, int largura);
    // A field whose value the twin does not have under that key.
    Tabela &f(int posicao, const char *chave, const char *letra, int largura, generator::escritores::Fonte fonte);

    // The layout; the widths must fill the record's length.
    Leiaute leiaute() const;

private:
    void confere(int posicao, const char *chave) const;

    const generator::escritores::Escritor &m_gemeo;
    Leiaute m_leiaute;
    int m_proxima = 1;
};

// A writer of this edition from its twin and a layout table built on that twin.
template<typename Construtor>
EscritorFixo comTabela(generator::escritores::Escritor gemeo, Construtor tabela)
{
    Leiaute l = tabela(gemeo);
    return doLeiaute(std::move(gemeo), std::move(l));
}

} // namespace writers_earliest
