#pragma once
// The chart-of-accounts service of one entity and one exercise year. Every answer comes
// from the reference database or the accounting database through its data access, or
// from constant per-state tables.
#include "pcasp/uIPCASP.h"
#include "pcasp/uTPCASP_Valores.h"

#include <optional>

namespace pcasp {

class TPCASP : public IPCASP {
public:
    // The bare object: every field empty; only Assign uses it.
    TPCASP();
    // Estado: the entity's state code, one of the 27 units (EPCASPError otherwise); Exercicio: the exercise year as text; _DB: the
    // entity number, -1 for a database of one entity. A database with more than one
    // entity must be given the number.
    TPCASP(const QString &Estado, const QString &Exercicio, IPCASPDataAccessPtr DataAccess, int _DB = -1);

    int GetVersaoEvento() override;
    bool GetValidaVersaoEvento(int FVersao) override;
    bool GetEstadoUtilizaPcasp() override;
    bool GetEstadoUtilizaPlanoPadrao() const override { return FUtilizaPlanoPadrao; }
    QString GetReceitaUFPadrao() const override { return F_UF_RECEITA; }
    QString GetDespesaUFPadrao() const override { return F_UF_DESPESA; }
    QString GetPlanoUFPadrao() const override { return F_UF_PLANO; }
    bool GetNovoEmentarioReceita() const override;

    // Revenue and expense code rules, and the other plan rules.
    IPCASPDespesaResultPtr GetFiltroDespesa(const QString &Catec) override;
    IPCASPReceitaResultPtr GetFiltroReceita(const QString &Codre) override;
    bool GetEstadoUtilizaSubdesdobro() override;
    int GetNivelReceita() const override;
    QString GetMascaraReceita() const override;
    QString GetMascaraFonteSTN() const override;
    int GetSubdesdobroLength(const QString &Uf) const override;
    QString GetPlanoRP_Virada(const QString &Balco) override;
    platform::db::Value GetArqAux(const QString &Arquivo) override;
    bool GetObrigaMovimentoDiario(TypeMeses _Ref, const QString &_UG) override;
    platform::db::DataPacket GetTabCatecMatriz() override;
    bool GetControlaEstoqueConsumoImediato(const QString &ACatec) const override;
    bool GetContaControleRenuncia() const override;

    CamposValue GetCampos_ContaCorrente(int ContaCorrente, const QString &Tipo) const override;

    // MSC matrix fragments, ordinary sources and nature checks.
    CamposValue GetCampos_Matriz(int ContaCorrente, const QString &Tipo) const override;
    QString GetFonteOrdinario(const QString &Tabela) const override;
    bool ValidaNaturezaMSC(const QString &N, bool Analitica) override;
    QString FiltroNaturezaMSC(const QString &N, const QString &DEMP) override;

    CamposValue GetCampos_ContaCorrenteAL(int ContaCorrente, const QString &Tipo) const override;
    void Assign(IPCASPPtr &pObj) const override;

    // Source complements of the national classification.
    bool GetComplementoFonteSTN(IPCASPComponente *AComponente, const QString &AFonteSTN, const QString &ADespesaReceita,
                                const QString &AFUNCAOSUBFUNCAO, const QString &ACODRE, int aTipoEntidade) const override;
    bool GetComplementoFonteSTNCC(IPCASPComponente *AComponente, const QString &AFonteSTN, int aTipoEntidade) const override;

    // Default source-of-funds filters.
    QString GetFiltrosPadraoReceita(const QString &TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                    IPCASPComponente *Componente) const override;
    QString GetFiltrosPadraoCC(const QString &TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                               IPCASPComponente *Componente) const override;
    QString GetFiltrosPadraoDespesa(const QString &TabelaDespesaOrc, const QString &TabelaDespesaEmpenho,
                                    TypeFiltrosPadrao Retorno, IPCASPComponente *Componente) const override;

    // Read by the per-state rules.
    const QString &Estado() const { return FEstado; }
    const QString &Exercicio() const { return FExercicio; }
    int DB() const { return FDB; }
    bool PCASPAtivo() const { return FPCASPAtivo; }
    const QString &FiltroFonte() const { return FFiltroFonte; }

    // The CNPJ of the one entity whose source expression keeps the old two-part form.
    static const QString kCNPJFonteAntiga;
    // The source-of-funds expressions of MG entities (FFiltroFonte): that entity's up to
    // 2017, every entity's from 2023, and the source and earmark form otherwise.
    static const QString kFiltroFonteAntiga;
    static const QString kFiltroFonteDesde2023;
    static const QString kFiltroFonteVinculo;

    // The entity filter of a statement on entity tables: empty while FDB is negative,
    // otherwise " [ TPFILTRO ][ALIAS.]DB = :FDB " with FDB given through params. ALIAS must be
    // a plain identifier and TPFILTRO a keyword, or EPCASPError is raised.
    QString FiltraDB(const QString &ALIAS, const QString &TPFILTRO, platform::db::Params &params) const;
    static QString Peganumero(const QString &X);

private:
    bool _getEstadoUtilizaPcasp();
    void _getEstadoPadrao();
    int ano() const; // FExercicio as a whole number; EConvertError otherwise

    IPCASPDataAccessPtr FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    int FDB = 0;
    // National expense-nature list of the MSC checks, read on first use.
    std::optional<platform::db::DataPacket> _CdsNMSC;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = false;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
};

} // namespace pcasp
