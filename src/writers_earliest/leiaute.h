#pragma once
// The record layouts of the fixed-width edition as data, and how a writer of the edition is
// made: its twin's writer (the JSON edition's selection, checks, edit of the row and row
// output, called, never copied) with the layout's fields in place of the twin's keys.
#include "generator/writers_base.h"

#include <QString>
#include <vector>

namespace writers_earliest {

// A record: the fields in order, each Ret(letra, fonte, largura); a raw piece (empty letter)
// is written as its source gives it. `nome` names the field in findings: the twin's key where
// the twin has the value, else a name of the layout's own.
struct Leiaute {
    QString tipo;    // "MOVCONMENSAL"
    int comprimento; // the length of every record, counting a raw exercise as four characters
    std::vector<generator::escritores::Campo> campos;
};

// A raw piece: the exercise as stored, a fixed filler.
generator::escritores::Campo bruto(const char *nome, generator::escritores::Fonte fonte);

// The twin's field `chave` with this layout's letter and width, its source (a column, a
// lookup, a value the twin computes) reused; std::logic_error when the twin lacks the key.
generator::escritores::Campo doGemeo(const generator::escritores::Escritor &gemeo, const char *chave, const char *letra,
                                     int largura);

// A layout whose fields are the twin's own (same order, letters, widths and sources): the
// fixed-width Ret alone makes the difference.
Leiaute camposDoGemeo(const generator::escritores::Escritor &gemeo, int comprimento);

// A writer of this edition and its layout: the twin with the layout's fields in place of its
// keys. The twin must be of the layout's type and have fields to replace (no pending entry, no
// loop of its own, no fixed lines); otherwise std::logic_error names both.
struct EscritorFixo {
    Leiaute leiaute;
    generator::escritores::Escritor escritor;
};
EscritorFixo doLeiaute(generator::escritores::Escritor gemeo, Leiaute leiaute);

// Every writer of the edition that has a layout table, also those the run never calls. The
// layout test checks each table; every writer of the plan with fields is here.
std::vector<EscritorFixo> escritoresFixos();

} // namespace writers_earliest
