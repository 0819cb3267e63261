#pragma once
// TFrmGerar25 / TFrmGerar: the generation window. One window under two class names: the
// main window opens TFrmGerar below the exercise 2025 and TFrmGerar25 from 2025 on. It
// owns its engine, which it asks of the engine factory of the program (by the exercise read
// when it is first shown), and is the engine's TTela.
#include "generator/tela_gerar.h"
#include "generator/uDm_GerarBase.h"
#include "platform/ui/imagelist.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::db {
class DataSetModel;
}

class TFrmGerar25 : public QWidget, public generator::TTela {
    Q_OBJECT
public:
    explicit TFrmGerar25(generator::FabricaMotor fabrica, QWidget *parent = nullptr);
    ~TFrmGerar25() override;

    // The window of the exercise (TFrmGerar below 2025, TFrmGerar25 from 2025 on) with its
    // opening step run, ready to be shown; none when the opening failed (the error was shown,
    // once, and nothing of the window is left).
    static TFrmGerar25 *criaAberta(int exercicio, generator::FabricaMotor fabrica);
    // The opening step (FormShow), run once: true when the window is whole. A failure goes to
    // the application-wide handler and leaves no engine behind; such a window is not shown
    // (shown anyway, it closes at once).
    bool abre();

    // The exercise read when the window is shown; 0 before.
    int MEXER = 0;
    // The engine of the exercise's edition (owned; freed with the window); none before the
    // window is shown.
    TdmGerarBase *motor() const { return m_motor.get(); }
    // Whether the last click of "&Gerar Arquivos" ran to the end of its run.
    bool geracaoConcluida() const { return m_concluida; }

    // ---- controls
    QTabWidget *PageGeral;
    QWidget *TabGeracao, *TabErros, *TabEscolha, *TabSQL;
    QFrame *PnSelecao;
    QComboBox *Cbent, *CbMes;
    QLineEdit *EdPasta;
    QToolButton *BtnAbre;
    QCheckBox *CkPastas, *CheckVazio;
    QGroupBox *GrSelecione;
    QCheckBox *CkOrcam, *CkContab, *CkExecucao, *CkJurid, *CkObras;
    QTreeWidget *LstArqs;
    QLabel *LabContaErros;
    QComboBox *ComboFiltroErro, *ComboXML;
    QTableView *DBGrid1;
    platform::db::DataSetModel *DsLog = nullptr;
    QPlainTextEdit *Memo3;
    QPushButton *RzBitBtn1;
    QListWidget *CheckREM;
    QListWidget *CheckContabil, *CheckOrcamento, *CheckExecucao, *CheckJuridico, *CheckObras;
    QCheckBox *CheckBoxREM;
    QPlainTextEdit *Memo1;
    QFrame *Panel2;
    QProgressBar *P1;
    QLabel *LabErroIgnorado, *LabUsuario;
    QPushButton *BtnOk, *BtnCancel;
    platform::ui::TImageList Imagens;

    // ---- what the window asks of the machine; tests put recorders here
    // The folder dialog: the chosen folder, empty when the user cancelled.
    static void setEscolhePasta(std::function<QString(QWidget *pai, const QString &inicial)> f);
    // Starts the text viewer with the file as its one argument, without a shell.
    static void setAbreVisualizador(std::function<bool(const QString &programa, const QStringList &args)> f);
    // "Imprimir": in place of the engine's imprimirLOG (tests record the click).
    static void setImprimeLog(std::function<void(TdmGerarBase &motor, QWidget *pai)> f);

    // ---- generator::TTela
    void limpaArquivos() override;
    int adicionaArquivo(const QString &arquivo, generator::ImagemArquivo imagem) override;
    void adicionaSubItem(int linha, const QString &texto) override;
    void mudaSubItem(int linha, int coluna, const QString &texto) override;
    void mudaImagem(int linha, generator::ImagemArquivo imagem) override;
    void focaArquivos() override;
    void criaBarraArquivo(int linha) override;
    void mostraBarraArquivo(int linha, int partes) override;
    void avancaBarraArquivo(int linha) override;
    void escondeBarraArquivo(int linha) override;
    void totalGeral(int partes) override;
    void incrementaGeral() override;
    void ativaSelecao(bool ativo) override;
    void ativaBarraLateral(bool ativo) override;
    void mudaTexto(generator::Rotulo rotulo, const QString &texto) override;
    void limpaCombo(generator::Combo combo) override;
    void adicionaItem(generator::Combo combo, const QString &texto, std::optional<qint64> dado) override;
    void mudaIndice(generator::Combo combo, int indice) override;
    int indice(generator::Combo combo) const override;
    QString texto(generator::Combo combo) const override;
    std::optional<qint64> dado(generator::Combo combo) const override;
    void ativaAba(int indice) override;
    void mostraAba(generator::Aba aba, bool visivel) override;
    void clicaCaixa(generator::Caixa caixa) override;
    bool marcada(generator::Caixa caixa) const override;
    void marcaCaixa(generator::Caixa caixa, bool marcada) override;
    void limpaLista(generator::ListaMarcavel lista) override;
    int contagem(generator::ListaMarcavel lista) const override;
    void adicionaItem(generator::ListaMarcavel lista, const QString &texto) override;
    QString item(generator::ListaMarcavel lista, int indice) const override;
    int indiceDe(generator::ListaMarcavel lista, const QString &texto) const override;
    bool marcado(generator::ListaMarcavel lista, int indice) const override;
    void marcaItem(generator::ListaMarcavel lista, int indice, bool marcado) override;
    void habilitaItem(generator::ListaMarcavel lista, int indice, bool habilitado) override;
    void limpaMemo() override;
    void adicionaLinhaMemo(const QString &linha) override;
    QString pasta() const override;
    void mudaPasta(const QString &pasta) override;
    void abrePasta() override;
    void mensagem(const QString &texto, platform::ui::DlgType tipo) override;
    void processaEventos() override;
    void processaEventosEntreLinhas() override;
    void cursorPadrao() override;
    void fecha() override;

public slots:
    void FormShow();
    void BtnOkClick();
    void BtnCancelClick();
    void CkOrcamClick();
    void CheckBoxREMClick();
    void RzBitBtn1Click();
    void BtnAbreClick();
    void LstArqsDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *event) override;

private:
    // The window's parts, built once by the constructor: each tab, the bottom bar, the handlers.
    QWidget *criaAbaGeracao();
    QFrame *criaSelecao();
    QTreeWidget *criaListaArquivos();
    QWidget *criaAbaErros();
    QWidget *criaAbaEscolha();
    QWidget *criaAbaSQL();
    QLayout *criaRodape();
    void ligaSinais();

    QElapsedTimer m_ultimosEventos; // the last event processing of the window
    QElapsedTimer m_ultimoLote;     // the last findings handed to the log grid
    // The log grid takes the findings of a run in batches; its rows are measured only when in
    // view, again once the columns change.
    void entregaAchados();
    void ajustaLinhasVisiveis();
    void agendaAjusteLinhas(bool remedir);
    QTimer m_ajusteLinhas;
    std::vector<char> m_linhaMedida; // log-grid rows measured for the columns as they are
    QComboBox *combo(generator::Combo c) const;
    QCheckBox *caixa(generator::Caixa c) const;
    QListWidget *lista(generator::ListaMarcavel l) const;
    QTreeWidgetItem *linhaArquivo(int linha) const;
    void aplicaAvancos(); // the waiting advances onto their file's bar
    void pintaLinha(QTreeWidgetItem *item);
    void mostraCelula();
    void desfazAbertura();
    // The log grid's columns in the width of its viewport (see ajustaColunasLog in the .cpp).
    void ajustaColunasLog();
    std::array<int, 8> m_larguraNatural{}; // each log column's width when there is room
    std::array<int, 8> m_larguraMinima{};  // and the least it may give way to

    generator::FabricaMotor m_fabrica;
    std::unique_ptr<TdmGerarBase> m_motor;
    std::optional<bool> m_aberta; // the opening step's outcome, once it ran
    bool m_concluida = false;
    std::vector<int> m_subItens; // sub-items of each file-list row
    int m_barraPendente = -1;    // the file-list row whose bar has advances waiting
    qint64 m_avancosPendentes = 0;
};

// The same window for the exercises below 2025.
class TFrmGerar : public TFrmGerar25 {
    Q_OBJECT
public:
    explicit TFrmGerar(generator::FabricaMotor fabrica, QWidget *parent = nullptr);
    ~TFrmGerar() override;
};

extern TFrmGerar25 *FrmGerar25;
extern TFrmGerar *FrmGerar;
