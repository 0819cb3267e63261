#pragma once
// TdmGerarBase: the generation engine of the three layout editions. It holds the window (as
// TTela), the client dataset through which each writer reads its rows, the remittance file
// being written, the counters of the file and of the run, the error log and the cancel flag,
// and offers what every writer calls: Cria_Arquivo, SQL, Log, Ret, Incrementa, GravaLinha,
// Fechar_Arquivo. The edition supplies what differs (TEdicaoGerar): extension, field formatter,
// row output and run plan; the run itself (botaoGerar) is the same in every edition.
//
// Everything runs on the user-interface thread. The engine processes window events at fixed
// points (a new file, every row, every finding, a closed file, a skipped type; between rows
// the window may let some pass, see TTela::processaEventosEntreLinhas); right after each, it
// acts on a cancel or close request that came in meanwhile.
#include "app/Intercept_Tclientdataset.h"
#include "app/uDm_Base.h"
#include "generator/RelLog.h"
#include "generator/edicao_gerar.h"
#include "generator/log_erros.h"
#include "generator/periodo.h"
#include "generator/tela_gerar.h"
#include "generator/writers_base.h"
#include "platform/db/value.h"
#include "platform/file/safefile.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class TdmGerarBase;

namespace generator {

// The lines of a file's bytes given in pieces, as Quantaslin counts them: a line ends at LF
// (CR LF included), a last line without its end counts too, and a file of one line of
// carriage returns alone (or nothing) has none.
class ContaLinhas {
public:
    void adiciona(QByteArrayView bytes);
    int linhas() const;

private:
    qint64 m_quebras = 0;
    bool m_primeiraVazia = true;
    bool m_naPrimeira = true;
    char m_ultimo = '\n';
};
} // namespace generator

namespace generator {
// The engine of the edition of an exercise, owned by `dono` while it lives. The program's
// start routine is the one place that knows every edition; the windows ask it through this.
using FabricaMotor = std::function<std::unique_ptr<TdmGerarBase>(int exercicio, QObject *dono)>;
} // namespace generator

class TdmGerarBase : public TdmBase {
public:
    // Runs the base creation step, then the engine's (DataModuleCreate); an error of the
    // latter goes to the error handler and the module is still created.
    explicit TdmGerarBase(std::shared_ptr<const generator::TEdicaoGerar> edicao, QObject *owner = nullptr);
    ~TdmGerarBase() override;

    const generator::TEdicaoGerar &edicao() const { return *m_edicao; }

    // ---- fields the writers and the run read and set
    QString erroCPFouCNPJ;
    QString Mexer;   // the exercise in decimal, the text of exercicio()
    QString ArqJSON; // upper-case name of the current file ("EMPENHO.JSON", "EMPENHO.REM"), set by each writer
    QString EMPRESA; // entity number in decimal, from the run's period
    QString MES;     // month as an SQL literal ('05'), from the run's period
    QString Arq;     // current file name in lower case, as on disk
    QString TipoREM; // group being run
    QString tipoERRO;
    bool Advertencia = false; // nothing sets it: every finding is an error
    bool ExisteErro = false;
    qint32 QtdLinha = 0;
    qint32 ErroIgnorado = 0;
    qint32 Erro = 0;
    qint32 ErrosGeral = 0;
    std::array<QString, 500> ErrosTabelas; // files with findings, in order of their first finding
    std::array<QString, 500> Lista;
    generator::TTela *tela = nullptr; // the window; outlives every run
    bool PararProgresso = false;      // cancel flag, set when a cancel is acted on
    bool TemRegistro = false;
    qint32 QtdErros = 0;

    // ---- datasets
    // The writer's rows: the whole result of its query, filtered in memory by entity.
    Intercept_Tclientdataset::TClientDataSet CDS;
    // First row of PPA_CADASTRO; the run opens it.
    Intercept_Tclientdataset::TClientDataSet cdsPPA;
    // The run's findings (generator/log_erros.h).
    platform::db::ClientDataSet CdsLog;
    // Its report; before printing, DM's logo and entity rows are read again.
    generator::TRelLog RelLog{CdsLog, [this] { RelLogBeforePrint(); }};

    // ---- the exercise and the run's period. The window reads the exercise once, when it
    // opens, chooses the edition by it and hands it over here; every run takes that year as it
    // is, never reading the entity row again. A run's period is checked once at its start;
    // EMPRESA, MES and Mexer are its texts: SQL filters by EMPRESA, nothing reads the other two.
    void defineExercicio(int ano);
    std::optional<int> exercicio() const { return m_exercicio; }
    const generator::Periodo &periodo() const { return m_periodo; }
    void definePeriodo(const generator::Periodo &p);

    // ---- operations of the writers
    bool Cria_Arquivo();
    // ARRANJO, when given, works on the whole result before the entity filter and decides the rows
    // shown and their order.
    void SQL(const QString &T, bool FILTER = true, const generator::escritores::Arranjo &ARRANJO = {});
    void Incrementa();
    void Log(const QString &DESCRICAO, const QString &RESOLVER, int REGISTRO);
    QString Ret(QStringView Tipo, const QString &Campo, int Tamanho) const;
    QString Ret(QStringView Tipo, const platform::db::Value &Campo, int Tamanho) const;
    void GravaLinha(const QString &Linha);
    // One long line written in pieces, so that it is never held whole in memory: GravaTrecho
    // appends bytes already in the file's code page to the line; GravaFimLinha appends the
    // last ones and the line end (then it counts as GravaLinha). Until the line is ended,
    // closing the file (a cancel, a failure) takes the unfinished line out again: the file
    // holds what it would hold had the line been written whole at its end.
    void GravaTrecho(QByteArrayView bytes);
    void GravaFimLinha(QByteArrayView bytes);
    void Fechar_Arquivo();
    // A writer that cannot make its file: the open file is dropped (nothing takes its name,
    // and the older file went at Cria_Arquivo) and its row completed; Fechar_Arquivo then has
    // nothing to do.
    void DescartaArquivo();

    // ---- other operations
    bool VerificaSeFazREM();
    // Whether the checklist ticks the type (its item, or the item with one of the suffixes).
    bool tipoMarcado(const QString &tipo) const;
    // Whether the plan, under the checked groups and the gates of the run's exercise, has a
    // writer whose type is ticked: without one a run would write nothing.
    bool temArquivoMarcado(const generator::PlanoGeracao &plano) const;
    // The types whose files a run of the exercise `ano` writes under the window's choices (the
    // checked groups, the ticked types, the open gates; no pending writer), in plan order.
    QStringList tiposPrevistos(const generator::PlanoGeracao &plano, int ano) const;
    QString getCaminho() const;        // EdPasta with a trailing separator
    static QString getCaminhoLogXML(); // program folder, with a trailing separator
    static int Quantaslin(const QString &NomeDoArquivo);
    // Byte size in kilobytes, halves to even (512 bytes: 0, 1536: 2, 2560: 2).
    static qint64 tamanhoKb(qint64 bytes);
    void PREENCHEPROGRESS();
    void ProcessMessages(); // window events, then the checkpoint
    void ProcedureVazia();
    void DESCON_BALCO_TCE(const QString &cod);
    static QString DoubleQuotedStr(const QString &S);
    bool arquivoAberto() const { return m_arquivo != nullptr; }

    // ---- the error log
    // Start of a run: LOG_ERROS.XML deleted and saved empty, CdsLog empty.
    void reiniciaLog();
    // What stopped a run before its end: the file being written then (empty: none) and the
    // reason. The run's log says it in a row of its own, saved when the run stops.
    struct Interrupcao {
        QString arquivo; // the file whose row was open
        QString tipo;
        QString motivo;
        QString remedio;
        bool cancelada = false;  // by the user; otherwise by a failure
        bool descartado = false; // the file was being written and is dropped
    };
    void salvaLog(); // CdsLog into LOG_ERROS.XML
    QString arquivoLog() const { return getCaminhoLogXML() + QString::fromUtf16(generator::kLogErrosXml); }
    // The report's before-print step; "Imprimir" (the screen preview) is the window's,
    // generator::imprimirLOG in generator_janela/visualiza_log.h.
    void RelLogBeforePrint();

    // ---- runs
    // Runs one generation under the run guard; false when a run is going already (nothing
    // happens then) or when the body raised. Whatever the body raises is handled here: the
    // open file is closed and its row completed, the selection panel and the side bar come
    // back, the error goes to the error handler; nothing after the failure runs (no lock).
    bool executaGeracao(const std::function<void()> &corpo);
    bool emExecucao() const { return m_emExecucao; }
    // The groups and writers of the edition's plan, in order, under their boxes and gates.
    void executaPlano(const generator::PlanoGeracao &plano);
    void executaPlano() { executaPlano(m_edicao->plano()); }

    // ---- the run frame of every edition (execucao_gerar.h): the window's opening, the
    // checklist, the parameter file and "&Gerar Arquivos" (true when the run reached its end)
    void iniciaForm();
    void leINI();
    void gravaIni();
    void PreencheEscolheArq();
    bool botaoGerar();

    // "Cancela&r" during a run: recorded; acted on at the next checkpoint. Answers false when
    // no run is going (the window then closes instead).
    bool Cancelar();
    // The window or the program asks to close. True: close now. False: a run is going; it is
    // cancelled at its next checkpoint and, once it has stopped, TTela::fecha is called.
    bool pedeFechamento();
    bool fechamentoPendente() const { return m_fecharPedido; }
    // The files of the run going on (or the last one): those its plan writes under the
    // window's choices, and those written whole so far.
    int arquivosPrevistos() const { return m_arquivosPrevistos; }
    int arquivosGerados() const { return int(m_arquivosGerados.size()); }

    // Where errors go: the application-wide handler unless a test puts something else here.
    std::function<void(std::exception_ptr)> aoErro;

protected:
    // Creation step of the engine: DM's CdsCliente opened, the edition's PCASP_OBJ built.
    void DataModuleCreate();
    void trataErro(std::exception_ptr erro);

private:
    void checkpoint();
    void executaCancelamento();
    // What a run that stopped midway left in the output folder: the files written of those it
    // was to write, and that the folder is not a remittance to send.
    QString estadoDaPasta() const;
    // A failed save's error with that said after its reason; any other error as it is.
    std::exception_ptr comEstadoDaPasta(std::exception_ptr erro) const;
    void completaLinha();
    // A cancel or a failure stops the run: its log gets the row that says so, once.
    void registraInterrupcao(bool cancelada, const QString &motivo, const QString &remedio);
    // At the end of a stopped run whose log was reset by it: the row goes in and the log is saved.
    void salvaLogInterrompido();
    void grava(QByteArrayView bytes, bool fimLinha);

    std::shared_ptr<const generator::TEdicaoGerar> m_edicao;
    std::optional<int> m_exercicio;
    generator::Periodo m_periodo;
    // ARQUIVO: written through the checked save in a private folder inside the target folder,
    // and renamed to its own name only when its writer closes it; a failure or a cancel drops it
    std::unique_ptr<platform::SafeFile> m_arquivo; // the open output file
    qint64 m_inicioLinha = -1;                     // where a line begun by GravaTrecho starts; -1: none
    // the lines of what went into the file, so that its row need not read it back
    generator::ContaLinhas m_linhasGravadas;
    std::optional<int> m_linhasDoArquivo; // the closed file's lines, when known without reading it
    int m_linha = -1;                     // ILst: the current file's row in the list
    bool m_temBarra = false;              // PB exists for m_linha
    bool m_emExecucao = false;
    bool m_cancelPedido = false;
    bool m_fecharPedido = false;
    bool m_cancelando = false;
    bool m_descartado = false;    // the open file was dropped by a cancel or a failure
    bool m_logDaExecucao = false; // the log was reset by the run going on
    std::optional<Interrupcao> m_interrupcao;
    int m_arquivosPrevistos = 0;
    QSet<QString> m_arquivosGerados;
};
