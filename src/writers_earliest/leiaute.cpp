/*
 * Builds the edition's fields and writers out of a twin writer. doGemeo and camposDoGemeo take the
 * twin's fields, and doLeiaute puts a layout's fields into a copy of the twin. Each throws
 * std::logic_error when twin and layout do not match, so a wrong table fails as the writer is
 * built and not in the file.
 */
#include "writers_earliest/leiaute.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace writers_earliest {

using namespace generator::escritores;

// With width 0 and an empty letter, Ret returns the source's text unchanged.
Campo bruto(const char *nome, Fonte fonte) { return campo(nome, "", 0, std::move(fonte)); }

Campo doGemeo(const Escritor &gemeo, const char *chave, const char *letra, int largura)
{
    const QString nome = QString::fromUtf8(chave);
    for (const Campo &c : gemeo.campos)
        if (c.chave == nome)
            return campo(chave, letra, largura, c.fonte);
    // Reached only when no field of the twin has the key; the message names the twin's type and
    // the missing key.
    throw std::logic_error((u"O escritor %1 não tem o campo %2."_s.arg(gemeo.tipo, nome)).toStdString());
}

Leiaute camposDoGemeo(const Escritor &gemeo, int comprimento) { return Leiaute{gemeo.tipo, comprimento, gemeo.campos}; }

EscritorFixo doLeiaute(Escritor gemeo, Leiaute leiaute)
{
    if (gemeo.tipo != leiaute.tipo)
        throw std::logic_error((u"O leiaute %1 foi aplicado ao escritor %2."_s.arg(leiaute.tipo, gemeo.tipo)).toStdString());
    if (gemeo.pendente || gemeo.laco || gemeo.linhasFixas || gemeo.campos.empty())
        throw std::logic_error(
            (u"O escritor %1 não tem campos que o leiaute possa substituir."_s.arg(gemeo.tipo)).toStdString());
    // The twin is taken by value, so replacing its fields here leaves the caller's writer as it
    // was.
    gemeo.campos = leiaute.campos;
    return EscritorFixo{std::move(leiaute), std::move(gemeo)};
}

} // namespace writers_earliest
