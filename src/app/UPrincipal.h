#pragma once
// TFrmPrincipal: the program's main window. An MDI parent with the banner and the exit
// button on top, the side bar that opens every other part of the program and the status
// bar; its first showing runs the start-up checks and the amendment numbering.
#include <QDate>
#include <QMainWindow>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace platform::ui {
class Group;
class GroupBar;
class Marquee;
class TEvFocusColor;
} // namespace platform::ui

// The windows that the side bar opens. The start routine supplies them, so that the shell
// does not depend on the generator or the maintenance screens; a missing one leaves its
// button without action.
struct JanelasPrincipal {
    // The generation window for the exercise year, its opening step already run, made an MDI
    // child by the main window; none when the opening failed (the factory told why).
    std::function<QWidget *(int exercicio)> geracao;
    // The error-log preview for the exercise year; called once LOG_ERROS.XML exists. The
    // owner keeps whatever the preview leaves alive.
    std::function<void(int exercicio, QObject *dono)> logErros;
    // The modal windows: each creates its window, shows it modally and frees it.
    std::function<void()> entidades, receitas, restos, anexo15;
};
void setJanelasPrincipal(JanelasPrincipal janelas);
JanelasPrincipal &janelasPrincipal();

// Opens an address in the default browser; tests put a recorder in its place.
void setAbreEndereco(std::function<bool(const QUrl &)> abre);

class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget *parent = nullptr);
    ~TFrmPrincipal() override;

    QMdiArea *AreaMDI;
    QWidget *PnTopo;
    QLabel *ImgBanner;
    QToolButton *SbSair;
    QWidget *PnBotoes;
    platform::ui::GroupBar *GrPrinc;
    platform::ui::Group *GrGerar, *RzGroup1, *RzGroup2;
    QToolButton *BtnGerar, *BtnErros, *BtnSite, *BtnEntidade, *BtnRec, *btnRestos, *btnPlanilha;
    QToolButton *btnClassif, *btnDotacao;
    platform::ui::Marquee *Tribunal;
    QLabel *Exercicio, *Data, *Hora, *Versao, *Layout, *Cliente, *Fabricante;
    platform::ui::TEvFocusColor *EvFocusColor1;
    QTimer Relogio;

    // The show step ran (it runs on the first showing only) and whether it ended the
    // program, with the exit code.
    bool mostrado() const { return m_mostrado; }
    bool encerrado() const { return m_encerrado; }
    int codigoSaida() const { return m_codigoSaida; }

    // Start-up checks and repair; raises on a database error and EProgramaEncerrado when a
    // check ends the program.
    void FormShow();
    void SEQTERMO_CONTRATOSADITAMENTO();

    // "VOVERER 8.0 - MÓDULO RIVAR-AM Versão : " and the version when the program file is in
    // the program folder, else empty.
    static QString TituloPrincipal();
    // The e-Contas login page on the host of the settings (ZUZODIDE2013, HOST_ECONTAS);
    // empty when the setting is not a usable web address.
    static QString EnderecoEContas();
    static QString EnderecoEContas(const QString &host);
    inline static const QString kHostEContasPadrao = QStringLiteral("https://econtas.tce.am.gov.br");
    // The status-bar clocks: "sexta-feira, 3 de janeiro de 2025" and "9:05:07".
    static QString DataPorExtenso(const QDate &data);
    static QString HoraCurta(const QTime &hora);

public slots:
    void BtnGerarClick();
    void BtnErrosClick();
    void btnSite_Click();
    void BtnEntidadeClick();
    void BtnRecClick();
    void btnRestosClick();
    void btnPlanilhaClick();
    void SbSairClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void atualizaRelogio();
    void executaFormShow();
    QMdiSubWindow *filhaAtiva() const;
    // Closes the current MDI child; false when it refused to close.
    bool fechaFilhaAtiva();
    int exercicioCliente() const;

    bool m_mostrado = false;
    bool m_encerrado = false;
    int m_codigoSaida = 0;
};

extern TFrmPrincipal *FrmPrincipal;
