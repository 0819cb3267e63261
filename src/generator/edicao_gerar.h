#pragma once
// What a layout edition brings to the one generation engine: the extension of its files,
// its field formatter Ret, its run plan (groups and writers in order, with year gates) and
// the unit global that keeps its chart-of-accounts object.
#include "generator/tela_gerar.h"
#include "pcasp/uIPCASP.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class TdmGerarBase;

namespace generator {

// One writer of the plan: it sets ArqJSON and calls the engine's operations.
struct EscritorPlano {
    QString nome; // the remittance type, as the writer names its file
    std::function<void(TdmGerarBase &)> escreve;
    // Year gate on the exercise (Mexer read as a number, 0 when it is not one); none: always.
    std::function<bool(int exercicio)> porta;
};

// A group of the run: its name goes into TipoREM, and it runs only when its box is checked.
struct GrupoPlano {
    QString TipoREM;
    Caixa caixa;
    std::vector<EscritorPlano> escritores;
};

using PlanoGeracao = std::vector<GrupoPlano>;

class TEdicaoGerar {
public:
    virtual ~TEdicaoGerar() = default;

    // ".JSON" or ".REM": what the writers append to the type, and what VerificaSeFazREM cuts.
    virtual QString extensao() const = 0;
    virtual QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const = 0;
    virtual PlanoGeracao plano() const = 0;
    // The edition's unit global PCASP_OBJ, which the engine's creation step replaces; none:
    // the object is built and dropped.
    virtual pcasp::IPCASPPtr *PCASP_OBJ() const { return nullptr; }
};

// The two JSON editions (2024 and 2025): ".JSON" files and the JSON field formatter; the
// plan and the unit global are the edition's own.
class TEdicaoJson : public TEdicaoGerar {
public:
    TEdicaoJson(PlanoGeracao plano = {}, pcasp::IPCASPPtr *global = nullptr) : m_plano(std::move(plano)), m_global(global) {}
    QString extensao() const override { return QStringLiteral(".JSON"); }
    QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const override;
    PlanoGeracao plano() const override { return m_plano; }
    pcasp::IPCASPPtr *PCASP_OBJ() const override { return m_global; }

private:
    PlanoGeracao m_plano;
    pcasp::IPCASPPtr *m_global;
};

} // namespace generator
