#pragma once
// What a layout edition brings to the one generation engine: the extension of its files,
// its field formatter Ret, its row output, its run plan (groups and writers in order, with
// year gates) and the unit global that keeps its chart-of-accounts object.
#include "generator/periodo.h"
#include "generator/saida_registros.h"
#include "generator/tela_gerar.h"
#include "generator/writers_base.h"
#include "pcasp/uIPCASP.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class TdmGerarBase;

namespace generator {

// One writer of the plan and the exercises in which it runs.
struct EntradaPlano {
    EntradaPlano(escritores::Escritor e, Porta p = sempre) : escritor(std::move(e)), porta(p) {}
    escritores::Escritor escritor;
    Porta porta;
};

// A group of the run: its name goes into TipoREM, and it runs only when its box is checked.
struct GrupoPlano {
    QString TipoREM;
    Caixa caixa;
    std::vector<EntradaPlano> escritores;
};

using PlanoGeracao = std::vector<GrupoPlano>;

class TEdicaoGerar {
public:
    virtual ~TEdicaoGerar() = default;

    // ".JSON" or ".REM": what the writers append to the type, and what VerificaSeFazREM cuts.
    virtual QString extensao() const = 0;
    virtual QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const = 0;
    // The value of one field of a record as the file receives it: Ret, and what the edition
    // checks on the way (the fixed-width edition reports an amount too wide for its field).
    // `nome` names the field in a finding, `registro` is the row number the finding carries.
    // An empty letter is a raw piece: Ret gives it back unchanged.
    virtual QString formataCampo(TdmGerarBase &g, const QString &nome, QStringView Tipo, const QString &Campo, int Tamanho,
                                 int registro) const;
    // Where a writer's rows go (saida_registros.h).
    virtual std::unique_ptr<SaidaRegistros> saidaRegistros(TdmGerarBase &g) const = 0;
    virtual const PlanoGeracao &plano() const = 0;
    // The edition's unit global PCASP_OBJ, which the engine's creation step replaces; none:
    // the object is built and dropped.
    virtual pcasp::IPCASPPtr *PCASP_OBJ() const { return nullptr; }
};

// The two JSON editions (2024 and 2025): ".JSON" files, the JSON field formatter and one
// object per row; the plan and the unit global are the edition's own. Final: its formataCampo
// is json::Ret, and no edition formats a JSON field otherwise.
class TEdicaoJson final : public TEdicaoGerar {
public:
    explicit TEdicaoJson(PlanoGeracao plano = {}, pcasp::IPCASPPtr *global = nullptr)
        : m_plano(std::move(plano)), m_global(global)
    {}
    QString extensao() const override;
    QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const override;
    std::unique_ptr<SaidaRegistros> saidaRegistros(TdmGerarBase &g) const override { return saidaJson(g); }
    const PlanoGeracao &plano() const override { return m_plano; }
    pcasp::IPCASPPtr *PCASP_OBJ() const override { return m_global; }

private:
    PlanoGeracao m_plano;
    pcasp::IPCASPPtr *m_global;
};

} // namespace generator
