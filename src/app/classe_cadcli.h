#pragma once
// The entity record CADCLI of the accounting database: on creation the entity columns the
// program relies on are added when missing, the connection is told the entity number
// (SET_CONTEXTO) and the record is read. It also answers whether the database holds several
// entities (NROSCRIPT above 15343) and builds the entity filter of other statements.
#include "app/filtro_entidade.h"
#include "platform/db/clientdataset.h"

#include <QString>
#include <memory>

namespace platform::db {
class Connection;
}

class TCadCli : public IFiltroEntidade {
public:
    // The connection is not owned. Raises when the record cannot be read.
    TCadCli(platform::db::Connection *conexao, int db);
    ~TCadCli() override;
    TCadCli(const TCadCli &) = delete;
    TCadCli &operator=(const TCadCli &) = delete;

    void refreshConnection(int db);
    // Tells the database the entity number; never fails visibly.
    void setContextoDB(platform::db::Connection *conexao);
    // Column repair, then the record (once per entity number).
    void GetParametros();

    // " WHERE A.DB = 3 " style clause; empty while DB is negative.
    QString FiltraDB(const QString &alias, const QString &tipo) const override;
    // Trimmed VALOR of CONFIG_VOVERER for (module, parameter); empty when absent.
    QString RETORNA_PARAMETRO(const QString &modulo, const QString &parametro);
    void FECHA_CDS_PARAMETRO();

    // A column of the entity record as text; raises for a column that does not exist.
    QString GetCampo(const QString &campo);
    // Writes a column of the entity record; an empty value writes NULL.
    void SetCampo(const QString &campo, const QString &valor);

    const QString &Exercicio() const { return FExercicio; }
    const QString &Estado() const { return FEstado; }
    const QString &CNPJ() const { return FCNPJ; }
    const QString &CLNT1() const { return FCLNT1; }
    const QString &CIDADE() const { return FCidade; }
    const QString &ENDERECO() const { return FENDERECO; }
    const QString &Cidade_IBGE() const { return FCidade_IBGE; }
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCarregaXML; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    bool PCASP() const { return FPCASP; }
    bool GeraOrdemCreditoAutomatico() const { return FOrdcre; }
    int CICLO_PPA() const { return FCicloPPA; }
    int NROSCRIPT() const { return vNROSCRIPT; }

    bool EstruturaDB() const; // multi-entity structure
    int DB() const;           // the entity number when multi-entity, else -1
    QString Empresa();
    QString EmpresaTipo();
    bool Implantado();
    QString TRAVA();
    QString TRAVADIARIO();
    void SetTrava(const QString &valor);
    void SetTravaDiario(const QString &valor);
    QString LeiPPAInicial();
    QString LeiLDOInicial();
    QString LeiLOAInicial();
    QString PKLeiPPAInicial();
    QString PKLeiLDOInicial();

    // The statements that add the missing entity columns, in the order they are tested.
    struct ColunaGarantida {
        const char *tabela;
        const char *coluna;
        const char *ddl;
    };
    static const ColunaGarantida kColunas[13];

private:
    bool conectado() const;
    QString lerTexto(const QString &sql, const QString &coluna);
    QString leiInicial(const QString &coluna, const QString &tipoLei);
    void reparaColunas();
    void lerRegistro();

    mutable int vNROSCRIPT = -1;
    platform::db::Connection *FConexao;
    std::unique_ptr<platform::db::ClientDataSet> FCdsConfig_Voverer;
    bool FAtualizado = false;
    QString FExercicio, FEstado, FCNPJ, FCLNT1, FCidade, FENDERECO, FCidade_IBGE;
    bool FSEMXML = false, FCONTROLE_RESERVA = false, FPCASP = false, FCarregaXML = false, FOrdcre = false;
    int FCicloPPA = 0;
    mutable bool FEstruturaDB = false;
    int FDB;
    QString FTRAVA, FTRAVADIARIO;
};
