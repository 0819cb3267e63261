/*
 * Builds a layout field by field from the court's position table. m_proxima holds the first free
 * position: each field must start there and moves it on by its width, and leiaute() checks that
 * the last position equals the record length. Fields under the twin's keys take the twin's source
 * through g, while f takes a source of its own.
 */
#include "writers_earliest/tabela.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace writers_earliest {

using namespace generator::escritores;

Tabela::Tabela(const Escritor &gemeo, int comprimento) : m_gemeo(gemeo), m_leiaute{gemeo.tipo, comprimento, {}} {}

void Tabela::confere(int posicao, const char *chave) const
{
    // Positions count from 1: after fields of widths 4 and 6 starting at 1, the next field must
    // start at 11.
    if (posicao != m_proxima)
        throw std::logic_error(
            (u"Leiaute %1: o campo %2 começa na posição %3, e não na %4."_s.arg(
                 m_leiaute.tipo, QString::fromUtf8(chave), QString::number(m_proxima), QString::number(posicao)))
                .toStdString());
}

Tabela &Tabela::g(int posicao, const char *chave, const char *letra, int largura)
{
    const QString nome = QString::fromUtf8(chave);
    const auto c =
        std::find_if(m_gemeo.campos.begin(), m_gemeo.campos.end(), [&](const Campo &x) { return x.chave == nome; });
    if (c == m_gemeo.campos.end())
        throw std::logic_error(
            (u"Leiaute %1: o escritor gêmeo não tem o campo %2."_s.arg(m_leiaute.tipo, nome)).toStdString());
    // Only the source comes from the twin; the letter and width are the table's.
    return f(posicao, chave, letra, largura, c->fonte);
}

Tabela &Tabela::f(int posicao, const char *chave, const char *letra, int largura, Fonte fonte)
{
    confere(posicao, chave);
    m_leiaute.campos.push_back(campo(chave, letra, largura, std::move(fonte)));
    // No check for a zero or negative width is made here; such a width only shows up through the
    // position of the next field or the total length.
    m_proxima += largura;
    return *this;
}

Leiaute Tabela::leiaute() const
{
    // m_proxima points one past the last character, so a 59-character record ends with m_proxima
    // at 60.
    if (m_proxima - 1 != m_leiaute.comprimento)
        throw std::logic_error((u"Leiaute %1: os campos somam %2 caracteres, e não %3."_s.arg(
                                    m_leiaute.tipo, QString::number(m_proxima - 1), QString::number(m_leiaute.comprimento)))
                                   .toStdString());
    return m_leiaute;
}

} // namespace writers_earliest
