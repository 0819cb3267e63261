#pragma once
// Where the rows of a writer go. The edition decides (TEdicaoGerar::saidaRegistros): the JSON
// editions put one object per row into the one array of the file, the fixed-width edition
// writes one line per row. The writer's loop hands over each field's formatted value in the
// order of its fields, then the end of the row; after the last row, the end of the file.
#include <QByteArrayView>
#include <QString>
#include <memory>

class TdmGerarBase;

namespace generator {

class SaidaRegistros {
public:
    virtual ~SaidaRegistros() = default;
    virtual void campo(const QString &chave, const QString &valor) = 0;
    virtual void fimRegistro() = 0;
    // After the last row; a cancel in between makes the engine write nothing more.
    virtual void fim() = 0;
};

// One JSON object per row (its members the keys and values in order) in one array written
// as one line, "[]" without rows. The array goes to the file in pieces as it grows
// (GravaTrecho), so that neither the rows nor the whole line are held in memory.
std::unique_ptr<SaidaRegistros> saidaJson(TdmGerarBase &g);

// One line per row: the values one after the other, without keys or separators (the
// fixed-width records, whose values Ret already fits to their widths). No rows, no bytes.
std::unique_ptr<SaidaRegistros> saidaLinhas(TdmGerarBase &g);

} // namespace generator
