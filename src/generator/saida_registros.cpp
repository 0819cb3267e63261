#include "generator/saida_registros.h"

#include "generator/json_array_writer.h"
#include "generator/uDm_GerarBase.h"
#include "platform/text/win1252.h"

#include <vector>

namespace generator {

namespace {

class SaidaJson final : public SaidaRegistros {
public:
    explicit SaidaJson(TdmGerarBase &g) : m_g(g), m_linhas([&g](QByteArrayView trecho) { g.GravaTrecho(trecho); }) {}
    void campo(const QString &chave, const QString &valor) override
    {
        if (chave.isEmpty())
            return; // a member with an empty key is dropped
        m_linhas.AddMember(inicioDoMembro(chave), valor);
    }
    void fimRegistro() override
    {
        abreRegistro(); // a row without members is "{}" all the same
        m_linhas.EndElement();
        m_aberto = false;
        m_campo = 0;
    }
    void fim() override { m_g.GravaFimLinha(m_linhas.finish()); }

private:
    void abreRegistro()
    {
        if (!m_aberto) {
            m_linhas.StartElement();
            m_aberto = true;
        }
    }

    // Every row brings the same keys in the same order: the comma, the escaped key and the
    // colon of each are made once, by its place.
    const QByteArray &inicioDoMembro(const QString &chave)
    {
        abreRegistro();
        if (m_campo == m_chaves.size())
            m_chaves.push_back({chave, {}});
        Chave &c = m_chaves[m_campo++];
        if (c.inicio.isEmpty() || !(c.texto.isSharedWith(chave) || c.texto == chave)) {
            c.texto = chave;
            c.inicio = QByteArray(1, ',');
            json::appendQuoted(c.inicio, chave);
            c.inicio += ':';
        }
        return c.inicio;
    }

    TdmGerarBase &m_g;
    json::StreamedArray m_linhas;
    struct Chave {
        QString texto;
        QByteArray inicio; // ,"key":
    };
    std::vector<Chave> m_chaves; // the keys of a row by place
    std::size_t m_campo = 0;     // place of the next key in the row
    bool m_aberto = false;       // the row's "{" written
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
    void fim() override {}

private:
    TdmGerarBase &m_g;
    QString m_linha;
};

} // namespace

std::unique_ptr<SaidaRegistros> saidaJson(TdmGerarBase &g) { return std::make_unique<SaidaJson>(g); }

std::unique_ptr<SaidaRegistros> saidaLinhas(TdmGerarBase &g) { return std::make_unique<SaidaLinhas>(g); }

} // namespace generator
