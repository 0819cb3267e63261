#pragma once
// The fixed-width edition as the engine sees it: ".REM" files (VerificaSeFazREM cuts those 4
// characters), its Ret, one line per row (Windows-1252, CR LF, no bytes without rows), its run
// plan and its chart-of-accounts global. Each field passes through formataCampo, which keeps
// the record on one line and reports an amount too wide for its field.
#include "generator/edicao_gerar.h"

namespace writers_earliest {

class TEdicaoFixa : public generator::TEdicaoGerar {
public:
    explicit TEdicaoFixa(generator::PlanoGeracao plano = {}, pcasp::IPCASPPtr *global = nullptr)
        : m_plano(std::move(plano)), m_global(global)
    {}
    QString extensao() const override;
    QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const override;
    QString formataCampo(TdmGerarBase &g, const QString &nome, QStringView Tipo, const QString &Campo, int Tamanho,
                         int registro) const override;
    std::unique_ptr<generator::SaidaRegistros> saidaRegistros(TdmGerarBase &g) const override;
    const generator::PlanoGeracao &plano() const override { return m_plano; }
    pcasp::IPCASPPtr *PCASP_OBJ() const override { return m_global; }

private:
    generator::PlanoGeracao m_plano;
    pcasp::IPCASPPtr *m_global;
};

// The finding of an amount whose integer digits do not fit its field.
inline constexpr char16_t kValorExcede[] = u"VALOR EXCEDE O TAMANHO DO CAMPO";

} // namespace writers_earliest
