/*
 * Two row outputs. SaidaJson fills one reusable object per row, appends it to a streamed array
 * whose pieces reach the file through GravaTrecho, and writes the closing piece through
 * GravaFimLinha in fim. SaidaLinhas joins each row's values into one reusable line and writes it
 * with GravaLinha at the row's end. Both hold the engine by reference, so it must outlive them.
 */
#include "generator/saida_registros.h"

#include "generator/uDm_GerarBase.h"
#include "platform/text/json_array_writer.h"

namespace generator {

namespace {

class SaidaJson final : public SaidaRegistros {
public:
    explicit SaidaJson(TdmGerarBase &g) : m_g(g), m_linhas([&g](QByteArrayView trecho) { g.GravaTrecho(trecho); }) {}
    void campo(const QString &chave, const QString &valor) override { m_registro.AddPair(chave, valor); }
    void fimRegistro() override
    {
        m_linhas.AddElement(m_registro);
        m_registro.clear(); // the memory stays for the next row
    }
    void fim() override { m_g.GravaFimLinha(m_linhas.finish()); }

private:
    TdmGerarBase &m_g;
    platform::json::Object m_registro;
    platform::json::StreamedArray m_linhas;
};

class SaidaLinhas final : public SaidaRegistros {
public:
    explicit SaidaLinhas(TdmGerarBase &g) : m_g(g) {}
    void campo(const QString &, const QString &valor) override { m_linha += valor; }
    void fimRegistro() override
    {
        m_g.GravaLinha(m_linha);
        m_linha.truncate(0); // the memory stays for the next row
    }
    // Nothing to close, since each line was written whole at its row's end.
    void fim() override {}

private:
    TdmGerarBase &m_g;
    QString m_linha;
};

} // namespace

std::unique_ptr<SaidaRegistros> saidaJson(TdmGerarBase &g) { return std::make_unique<SaidaJson>(g); }

std::unique_ptr<SaidaRegistros> saidaLinhas(TdmGerarBase &g) { return std::make_unique<SaidaLinhas>(g); }

} // namespace generator
