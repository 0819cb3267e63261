/*
 * A Qt window for the file generator, and the screen that the generation engine TdmGerar25 drives.
 * The constructor builds four tabs (the file list with per-row progress bars, the error-log grid,
 * the checklist of files, the query text) and a bottom bar. The engine is created only on the
 * first show, by FormShow. It then drives the window through small accessors that map enum values
 * to widgets and fill the lists, combos and progress bars. Buttons and closing are routed back to
 * the engine. Module-level hooks can replace the folder dialog, the viewer launch and log
 * printing. The global pointers FrmGerar25 and FrmGerar track the live instance of each class.
 */
#include "generator/UGerar25.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "app/UPrincipal.h"
#include "app/uAppException.h"
#include "generator/execucao_gerar.h"
#include "platform/db/gridmodel.h"
#include "platform/text/inifile.h"
#include "platform/ui/desktop.h"
#include "platform/ui/gridlines.h"
#include "platform/ui/groupbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using generator::Aba;
using generator::Caixa;
using generator::Combo;
using generator::ImagemArquivo;
using generator::ListaMarcavel;
using generator::Rotulo;

// Set by the constructors and cleared by the destructors only while they still point at the object
// being destroyed, so a newer window is never unregistered.
TFrmGerar25 *FrmGerar25 = nullptr;
TFrmGerar *FrmGerar = nullptr;

namespace {

QString S(const char16_t *s) { return QString::fromUtf16(s); }

// Hooks shared by every window; when empty, the folder dialog, QProcess::startDetached and the
// engine's own printing are used instead.
std::function<QString(QWidget *, const QString &)> g_escolhePasta;
std::function<bool(const QString &, const QStringList &)> g_abreVisualizador;
std::function<void(TdmGerarBase &, QWidget *)> g_imprimeLog;

// CbMes lists these in order, so combo index i holds the entry for month i + 1.
const QStringList kMeses = {
    QStringLiteral("01 - Janeiro "), QStringLiteral("02 - Fevereiro"), S(u"03 - Março "),
    QStringLiteral("04 - Abril"),    QStringLiteral("05 - Maio "),     QStringLiteral("06 - Junho"),
    QStringLiteral("07 - Julho "),   QStringLiteral("08 -  Agosto"),   QStringLiteral("09 - Setembro "),
    QStringLiteral("10 - Outubro "), QStringLiteral("11 - Novembro "), QStringLiteral("12 - Dezembro"),
};

// Each group list fills a hidden checkable list widget whose items start unchecked; the checklist
// shown to the user comes from the engine through the lista accessors.
const QStringList kContabil = {QStringLiteral("CONTAS"), QStringLiteral("MOVCONINICIAL"), QStringLiteral("MOVCONMENSAL"),
                               QStringLiteral("MOVCONFINAL"), QStringLiteral("MOVCONDETALHE")};
const QStringList kOrcamento = {
    QStringLiteral("INDICADORPROGRAMA"), QStringLiteral("ACAOGOVERNO"), QStringLiteral("METAACAOGOVERNOPNE"),
    QStringLiteral("PROGRAMATRABALHO"),  QStringLiteral("DOTACAO"),     QStringLiteral("MOVDOTMENSAL"),
    QStringLiteral("PREVISAORECEITA")};
const QStringList kExecucao = {QStringLiteral("EMPENHO"),
                               QStringLiteral("ESTORNOEMPENHO"),
                               QStringLiteral("REFORCOEMPENHO"),
                               QStringLiteral("LIQUIDACAO"),
                               QStringLiteral("ANULACAOLIQUIDACAO"),
                               QStringLiteral("PAGAMENTOMENSAL"),
                               QStringLiteral("ANULACAOPAGAMENTOMENSAL"),
                               QStringLiteral("RETENCAOEMPENHO"),
                               QStringLiteral("PAGAMENTORETENCAOEMPENHO (Vetado)"),
                               QStringLiteral("RECEITALANCADA"),
                               QStringLiteral("NOTAFISCAL"),
                               QStringLiteral("CANCELAMENTONOTAFISCAL"),
                               QStringLiteral("LIQUIDACAONOTAFISCAL"),
                               QStringLiteral("LIQUIDACAOUNIDADE"),
                               QStringLiteral("ADIANTAMENTO"),
                               QStringLiteral("RESTOSAPAGAR"),
                               QStringLiteral("RESTOSAPAGARMOVIMENTACAO")};
const QStringList kJuridico = {QStringLiteral("CONTRATO"),
                               QStringLiteral("RESPONSAVELCONTRATO"),
                               QStringLiteral("ITEMADESAOATA"),
                               QStringLiteral("ADESAOATAEMPENHO"),
                               QStringLiteral("ADESAOATALICITACAO"),
                               QStringLiteral("LICITACAO"),
                               QStringLiteral("LICITACAOHISTORICO"),
                               QStringLiteral("LICITACAOEMPENHO"),
                               QStringLiteral("DISPENSAEMPENHO"),
                               QStringLiteral("ITEMLICITACAO"),
                               QStringLiteral("COTACAO"),
                               QStringLiteral("LICITACAODISPENSA"),
                               QStringLiteral("ITEMLICITACAODISPENSA"),
                               QStringLiteral("CERTIDAO"),
                               QStringLiteral("CERTIDAOLICITACAO"),
                               QStringLiteral("CERTIDAODISPENSA"),
                               QStringLiteral("PARTICIPANTELICITACAO"),
                               QStringLiteral("CONTRATOEMPENHO"),
                               QStringLiteral("CONVENIOEMPENHO (Vetado)"),
                               QStringLiteral("PUBLICACAO"),
                               QStringLiteral("TRANSFERENCIAVOLUNTARIA"),
                               QStringLiteral("CRONOGRAMATRANSFERENCIAVOLUNTARIA"),
                               QStringLiteral("CONVENENTETV"),
                               QStringLiteral("CERTIDAOTV"),
                               QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO")};
const QStringList kObras = {QStringLiteral("OBRA"), QStringLiteral("OBRARESPONSAVEL"), QStringLiteral("OBRALOCALIZACAO"),
                            QStringLiteral("OBRAMEDICAO"), QStringLiteral("UNIDADE")};

// The row's progress bar covers the "Status" column while its file is written, so that the
// "Tipo de Arquivo" beside it stays readable; "Concluído!" shows once the bar is gone.
constexpr int kColunaBarra = 1;

// The window itself, or the main window's frame around it: what the user closes.
QWidget *moldura(QWidget *janela)
{
    QWidget *pai = janela->parentWidget();
    // qobject_cast yields null when the parent is not an MDI subwindow, and then the window itself
    // is what gets closed.
    return qobject_cast<QMdiSubWindow *>(pai) ? pai : janela;
}

QLabel *barraTitulo(const QString &texto, QWidget *pai)
{
    // The label is parented to pai, so Qt deletes it together with the tab.
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("QLabel { background: rgb(0,125,125); color: white; font: bold 10pt 'Tahoma';"
                                    " padding: 4px; }"));
    return l;
}

// The status column of the log shows its icon instead of the text.
class DelegateStatus : public QStyledItemDelegate {
public:
    DelegateStatus(const platform::ui::TImageList &imagens, QObject *pai) : QStyledItemDelegate(pai), m_imagens(imagens) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The base brush is painted over the cell's whole rect, so selection highlighting does not
        // show in this column.
        p->fillRect(opcao.rect, opcao.palette.base());
        const bool erro = indice.data(Qt::DisplayRole).toString().trimmed() == QStringLiteral("ERRO");
        // Indices refer to the image list built in the window constructor: 0 is the critical icon
        // for "ERRO", and any other status gets the warning icon at 4.
        const QIcon icone = m_imagens.icon(erro ? 0 : 4);
        // The icon is at most 16 pixels square and shrinks to the row height, so a 12-pixel row
        // draws a 12×12 icon, 10 pixels from the left edge.
        const int lado = qMin(16, opcao.rect.height());
        icone.paint(p, QRect(opcao.rect.left() + 10, opcao.rect.top(), lado, lado));
    }

private:
    // Only a reference is kept, so the window's image list must outlive the delegate.
    const platform::ui::TImageList &m_imagens;
};

} // namespace

// These setters are static and replace the hook for every window, existing ones included.
void TFrmGerar25::setEscolhePasta(std::function<QString(QWidget *, const QString &)> f) { g_escolhePasta = std::move(f); }
void TFrmGerar25::setAbreVisualizador(std::function<bool(const QString &, const QStringList &)> f)
{
    g_abreVisualizador = std::move(f);
}
void TFrmGerar25::setImprimeLog(std::function<void(TdmGerarBase &, QWidget *)> f) { g_imprimeLog = std::move(f); }

TFrmGerar25::TFrmGerar25(QWidget *parent) : QWidget(parent)
{
    // The global is set here; the TFrmGerar constructor clears it again for its own instances.
    FrmGerar25 = this;
    setObjectName(QStringLiteral("FrmGerar25"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos E-CONTAS"));
    resize(999, 486);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(236, 233, 216));
    setPalette(pal);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // The order of the adds sets the image indices that ImagemArquivo values, the legend and
    // DelegateStatus refer to by number.
    QStyle *st = style();
    Imagens.add(st->standardIcon(QStyle::SP_MessageBoxCritical)); // file with findings
    Imagens.add(st->standardIcon(QStyle::SP_DialogApplyButton));  // written
    Imagens.add(st->standardIcon(QStyle::SP_FileIcon));           // no rows
    Imagens.add(st->standardIcon(QStyle::SP_BrowserReload));      // being written
    Imagens.add(st->standardIcon(QStyle::SP_MessageBoxWarning));  // warning, stopped

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    raiz->addWidget(PageGeral, 1);

    // ---- 1. generation
    TabGeracao = new QWidget;
    TabGeracao->setObjectName(QStringLiteral("TabGeracao"));
    auto *lg = new QVBoxLayout(TabGeracao);
    lg->addWidget(barraTitulo(QStringLiteral("Gerar Arquivos E-CONTAS"), TabGeracao));
    PnSelecao = new QFrame(TabGeracao);
    PnSelecao->setObjectName(QStringLiteral("PnSelecao"));
    auto *ls = new QHBoxLayout(PnSelecao);
    auto *colEsq = new QVBoxLayout;
    colEsq->addWidget(new QLabel(QStringLiteral("Entidade"), PnSelecao));
    Cbent = new QComboBox(PnSelecao);
    Cbent->setObjectName(QStringLiteral("Cbent"));
    Cbent->setMinimumWidth(400);
    colEsq->addWidget(Cbent);
    colEsq->addWidget(new QLabel(S(u"Mês de Referência"), PnSelecao));
    CbMes = new QComboBox(PnSelecao);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    CbMes->addItems(kMeses);
    colEsq->addWidget(CbMes);
    colEsq->addWidget(new QLabel(S(u"Pasta onde os arquivos serão salvos"), PnSelecao));
    auto *linhaPasta = new QHBoxLayout;
    EdPasta = new QLineEdit(PnSelecao);
    EdPasta->setObjectName(QStringLiteral("EdPasta"));
    BtnAbre = new QToolButton(PnSelecao);
    BtnAbre->setObjectName(QStringLiteral("BtnAbre"));
    BtnAbre->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    linhaPasta->addWidget(EdPasta, 1);
    linhaPasta->addWidget(BtnAbre);
    colEsq->addLayout(linhaPasta);
    CkPastas = new QCheckBox(S(u"Pastas Automáticas?"), PnSelecao);
    CkPastas->setObjectName(QStringLiteral("CkPastas"));
    // Hidden, but still reachable through caixa(), so the engine can read or set it.
    CkPastas->hide();
    CheckVazio = new QCheckBox(QStringLiteral("Gerar Arquivos sem Registros"), PnSelecao);
    CheckVazio->setObjectName(QStringLiteral("CheckVazio"));
    CheckVazio->hide();
    colEsq->addWidget(CkPastas);
    colEsq->addWidget(CheckVazio);
    ls->addLayout(colEsq, 1);
    GrSelecione = new QGroupBox(QStringLiteral("Selecione o que será gerado"), PnSelecao);
    auto *lgr = new QVBoxLayout(GrSelecione);
    // Each group box starts checked and carries an object name, so it can be found by name.
    const auto novaCaixa = [&](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, GrSelecione);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(true);
        lgr->addWidget(c);
        return c;
    };
    CkOrcam = novaCaixa("CkOrcam", S(u"ORÇAMENTO"));
    CkContab = novaCaixa("CkContab", S(u"CONTÁBIL"));
    CkExecucao = novaCaixa("CkExecucao", S(u"EXECUÇÃO ORÇAMENTÁRIA"));
    CkJurid = novaCaixa("CkJurid", S(u"ATOS JURÍDICOS"));
    CkObras = novaCaixa("CkObras", QStringLiteral("OBRAS"));
    ls->addWidget(GrSelecione);
    lg->addWidget(PnSelecao);

    LstArqs = new QTreeWidget(TabGeracao);
    LstArqs->setObjectName(QStringLiteral("LstArqs"));
    LstArqs->setRootIsDecorated(false);
    LstArqs->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstArqs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Status"), QStringLiteral("Tipo de Arquivo"),
                              QStringLiteral("Linhas"), QStringLiteral("Data"), QStringLiteral("Tamanho"),
                              QStringLiteral("Status")});
    LstArqs->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    LstArqs->setItemDelegate(new platform::ui::GridLineDelegate(LstArqs));
    // each column as wide as its texts (file and group names are never cut), the last one takes the rest
    LstArqs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LstArqs->header()->setStretchLastSection(true);
    {
        // the status column holds the rows' bars in turn: one width for both, so that it does not jump
        const QProgressBar medida(LstArqs);
        // One fixed width that fits the widest of three: 120 pixels, the "Concluído!" text plus
        // 24, and a progress bar's size hint, so neither the bar nor the text is cut off.
        const int status =
            std::max({120, LstArqs->fontMetrics().horizontalAdvance(S(u"Concluído!")) + 24, medida.sizeHint().width()});
        LstArqs->header()->setSectionResizeMode(kColunaBarra, QHeaderView::Fixed);
        LstArqs->setColumnWidth(kColunaBarra, status);
    }
    lg->addWidget(LstArqs, 1);

    auto *legenda = new QHBoxLayout;
    const QString textosLegenda[] = {QStringLiteral("Sendo Preenchido"), QStringLiteral("Gerado com Sucesso"),
                                     QStringLiteral("Criado com Erros"), S(u"Com Advertências"),
                                     QStringLiteral("Sem Registros")};
    // Paired by position with textosLegenda: "Sendo Preenchido" gets image 3, "Gerado com Sucesso"
    // gets 1, and so on.
    const int iconesLegenda[] = {3, 1, 0, 4, 2};
    for (int i = 0; i < 5; ++i) {
        auto *icone = new QLabel(TabGeracao);
        icone->setPixmap(Imagens.icon(iconesLegenda[i]).pixmap(16, 16));
        legenda->addWidget(icone);
        legenda->addWidget(new QLabel(textosLegenda[i], TabGeracao));
    }
    legenda->addStretch(1);
    LabContaErros = new QLabel(QStringLiteral("..."), TabGeracao);
    LabContaErros->setObjectName(QStringLiteral("LabContaErros"));
    LabContaErros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabContaErros->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    legenda->addWidget(LabContaErros);
    lg->addLayout(legenda);
    PageGeral->addTab(TabGeracao, QStringLiteral("Gerador de Arquivos E-CONTAS"));

    // ---- 2. error log
    TabErros = new QWidget;
    TabErros->setObjectName(QStringLiteral("TabErros"));
    auto *le = new QVBoxLayout(TabErros);
    le->addWidget(barraTitulo(QStringLiteral("Log de Erros"), TabErros));
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtrar por: "), TabErros));
    ComboFiltroErro = new QComboBox(TabErros);
    ComboFiltroErro->setObjectName(QStringLiteral("ComboFiltroErro"));
    ComboFiltroErro->addItems({QStringLiteral("Erros"), S(u"Advertências"), S(u"Erros e Advertências"), QString()});
    // Index 2 ("Erros e Advertências") is selected at start; the fourth entry is an empty string.
    ComboFiltroErro->setCurrentIndex(2);
    filtro->addWidget(ComboFiltroErro);
    filtro->addWidget(new QLabel(QStringLiteral("Arquivo:"), TabErros));
    ComboXML = new QComboBox(TabErros);
    ComboXML->setObjectName(QStringLiteral("ComboXML"));
    ComboXML->addItem(QStringLiteral("TODOS"));
    filtro->addWidget(ComboXML);
    filtro->addStretch(1);
    le->addLayout(filtro);
    DBGrid1 = new QTableView(TabErros);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFont(QFont(QStringLiteral("Courier New"), 8));
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; background: rgb(0,125,125); font: 8pt 'Tahoma'; }"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 is STATUS once FormShow sets the log columns, so the status text is drawn as an
    // icon.
    DBGrid1->setItemDelegateForColumn(0, new DelegateStatus(Imagens, DBGrid1));
    le->addWidget(DBGrid1, 1);
    Memo3 = new QPlainTextEdit(TabErros);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setMaximumHeight(80);
    le->addWidget(Memo3);
    RzBitBtn1 = new QPushButton(QStringLiteral("Imprimir"), TabErros);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    le->addWidget(RzBitBtn1, 0, Qt::AlignLeft);
    PageGeral->addTab(TabErros, QStringLiteral("LOG de Erros"));

    // ---- 3. file checklist
    TabEscolha = new QWidget;
    TabEscolha->setObjectName(QStringLiteral("TabEscolha"));
    auto *lc = new QVBoxLayout(TabEscolha);
    lc->addWidget(barraTitulo(QStringLiteral("Escolha de Arquivos REM (E-Contas) a serem gerados."), TabEscolha));
    CheckREM = new QListWidget(TabEscolha);
    CheckREM->setObjectName(QStringLiteral("CheckREM"));
    // Items run top to bottom in 240×18 cells and wrap into more columns as the list widens.
    CheckREM->setFlow(QListView::TopToBottom);
    CheckREM->setWrapping(true);
    CheckREM->setResizeMode(QListView::Adjust);
    CheckREM->setGridSize(QSize(240, 18));
    lc->addWidget(CheckREM, 1);
    const auto listaOculta = [&](const char *nome, const QStringList &itens) {
        auto *l = new QListWidget(TabEscolha);
        l->setObjectName(QString::fromLatin1(nome));
        for (const QString &t : itens) {
            auto *it = new QListWidgetItem(t, l);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        l->hide();
        return l;
    };
    CheckContabil = listaOculta("CheckContabil", kContabil);
    CheckOrcamento = listaOculta("CheckOrcamento", kOrcamento);
    CheckExecucao = listaOculta("CheckExecucao", kExecucao);
    CheckJuridico = listaOculta("CheckJuridico", kJuridico);
    CheckObras = listaOculta("CheckObras", kObras);
    auto *rodapeEscolha = new QHBoxLayout;
    rodapeEscolha->addWidget(
        new QLabel(
            S(u"  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem referentes ao Tipo escolhido."),
            TabEscolha),
        1);
    CheckBoxREM = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."), TabEscolha);
    CheckBoxREM->setObjectName(QStringLiteral("CheckBoxREM"));
    CheckBoxREM->setChecked(true);
    rodapeEscolha->addWidget(CheckBoxREM);
    lc->addLayout(rodapeEscolha);
    PageGeral->addTab(TabEscolha, QStringLiteral("Escolha os Arquivos"));

    // ---- 4. query texts
    TabSQL = new QWidget;
    TabSQL->setObjectName(QStringLiteral("TabSQL"));
    auto *lq = new QVBoxLayout(TabSQL);
    Memo1 = new QPlainTextEdit(TabSQL);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lq->addWidget(Memo1);
    PageGeral->addTab(TabSQL, QStringLiteral("SQL dos Arquivos"));

    // ---- bottom bar
    auto *rodape = new QHBoxLayout;
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *lp = new QHBoxLayout(Panel2);
    lp->addWidget(new QLabel(QStringLiteral("Progresso Geral"), Panel2));
    P1 = new QProgressBar(Panel2);
    P1->setObjectName(QStringLiteral("P1"));
    // A 0–0 range shows a busy indicator until totalGeral gives a real total.
    P1->setRange(0, 0);
    lp->addWidget(P1);
    Panel2->hide();
    rodape->addWidget(Panel2);
    LabErroIgnorado = new QLabel(QStringLiteral("..."), this);
    LabErroIgnorado->setObjectName(QStringLiteral("LabErroIgnorado"));
    LabErroIgnorado->hide();
    LabUsuario = new QLabel(QStringLiteral("Usuario"), this);
    LabUsuario->setObjectName(QStringLiteral("LabUsuario"));
    LabUsuario->hide();
    rodape->addWidget(LabErroIgnorado);
    rodape->addWidget(LabUsuario);
    rodape->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Gerar Arquivos"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    rodape->addWidget(BtnOk);
    rodape->addWidget(BtnCancel);
    raiz->addLayout(rodape);
    // Esc presses "Cancela&r"
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut context lets Esc work while focus is on any child widget of this window.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, BtnCancel, &QPushButton::click);

    // ---- handlers
    connect(BtnOk, &QPushButton::clicked, this, &TFrmGerar25::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmGerar25::BtnCancelClick);
    // All five group boxes share one handler, which rebuilds the checklist from the current group
    // choice.
    for (QCheckBox *c : {CkOrcam, CkContab, CkExecucao, CkJurid, CkObras})
        connect(c, &QCheckBox::clicked, this, &TFrmGerar25::CkOrcamClick);
    connect(CheckBoxREM, &QCheckBox::clicked, this, &TFrmGerar25::CheckBoxREMClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmGerar25::RzBitBtn1Click);
    connect(BtnAbre, &QToolButton::clicked, this, &TFrmGerar25::BtnAbreClick);
    connect(LstArqs, &QTreeWidget::itemDoubleClicked, this, &TFrmGerar25::LstArqsDblClick);
    // A click shows the clicked cell's full text in Memo3; FormShow also wires changes of the
    // current cell to the same method.
    connect(DBGrid1, &QTableView::clicked, this, [this] { mostraCelula(); });
}

TFrmGerar25::~TFrmGerar25()
{
    // FormDestroy: the grid lets go of the log before the engine goes
    if (DsLog)
        DsLog->setDataSet(nullptr);
    _dmGerar25.reset();
    if (FrmGerar25 == this)
        FrmGerar25 = nullptr;
}

TFrmGerar::TFrmGerar(QWidget *parent) : TFrmGerar25(parent)
{
    setObjectName(QStringLiteral("FrmGerar"));
    // The base constructor has just registered this object as FrmGerar25; clearing it leaves only
    // FrmGerar pointing at a TFrmGerar.
    if (FrmGerar25 == this)
        FrmGerar25 = nullptr;
    FrmGerar = this;
}

TFrmGerar::~TFrmGerar()
{
    if (FrmGerar == this)
        FrmGerar = nullptr;
}

// ---------------------------------------------------------------- handlers

void TFrmGerar25::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_mostrado makes FormShow run only on the first show, even if the window is hidden and shown
    // again.
    if (!m_mostrado) {
        m_mostrado = true;
        // nothing may leave an event handler: the application-wide handler shows it
        try {
            FormShow();
        } catch (...) {
            // Exceptions are passed to the application-wide handler instead of escaping the Qt
            // event handler.
            TfrmAppException::instance().AppException(std::current_exception());
        }
    }
}

void TFrmGerar25::FormShow()
{
    // Without DM no engine is created, so every handler that tests _dmGerar25 then does nothing.
    if (!DM)
        return;
    // Closing and reopening rereads the client row; a "Mexer" value that is not a number becomes 0
    // through toInt.
    DM->CdsCliente.close();
    DM->CdsCliente.open();
    MEXER = int(DM->CdsCliente.fieldByName(QStringLiteral("Mexer")).asString().trimmed().toInt());
    DM->CdsCliente.close();

    // the other editions' engines come with their own runs; this one stands in meanwhile
    _dmGerar25 = std::make_unique<TdmGerar25>();

    DsLog = new platform::db::DataSetModel(&_dmGerar25->CdsLog, DBGrid1);
    DsLog->setReadOnly(true);
    // This column order fixes the grid indices used below: 0 STATUS, 1 ARQUIVO, 2 DESCRICAO, 3
    // RESOLVER.
    DsLog->setColumns({
        {QStringLiteral("STATUS"), QStringLiteral("MSG")},
        {QStringLiteral("ARQUIVO"), QStringLiteral("Arquivo REM")},
        {QStringLiteral("DESCRICAO"), S(u"Descrição do Erro / Advertência")},
        {QStringLiteral("RESOLVER"), QStringLiteral("Como Resolver")},
        {QStringLiteral("REGISTRO"), S(u"N.º da Linha")},
        {QStringLiteral("TIPOARQUIVO"), QStringLiteral("Tipo de Arquivo")},
        {QStringLiteral("DATA"), S(u"Data de Geração")},
        {QStringLiteral("HORA"), QStringLiteral("Hora")},
    });
    // Clicking a title sorts CdsLog itself, so the printed log follows the same order as the grid.
    DsLog->onTitleClick = [this](int coluna) { ORDENA_GRID(&_dmGerar25->CdsLog, DsLog, coluna); };
    DBGrid1->setModel(DsLog);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, DsLog, &platform::db::DataSetModel::titleClicked);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mostraCelula(); });
    // within the window: the description and its solution share what the other columns leave
    // and wrap; the rows grow with them
    QHeaderView *titulos = DBGrid1->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::ResizeToContents);
    titulos->setSectionResizeMode(0, QHeaderView::Fixed);
    // 34 pixels fits the status icon, drawn 10 pixels in and 16 wide.
    DBGrid1->setColumnWidth(0, 34);
    titulos->setSectionResizeMode(2, QHeaderView::Stretch);
    titulos->setSectionResizeMode(3, QHeaderView::Stretch);
    DBGrid1->setWordWrap(true);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // tela must point at this window before iniciaForm, which drives the screen through it.
    _dmGerar25->tela = this;
    _dmGerar25->iniciaForm();
}

void TFrmGerar25::BtnOkClick()
{
    // the run's answer is kept only for those who drive the window (the test driver)
    const bool concluida = _dmGerar25 && _dmGerar25->botaoGerar();
    m_concluida = concluida;
}

void TFrmGerar25::BtnCancelClick()
{
    // An enabled selection panel means no run is active (ativaSelecao toggles it), so Cancel
    // closes the window like its close box.
    if (PnSelecao->isEnabled()) {
        // as the close box: the main window's frame goes with the window
        moldura(this)->close();
        return;
    }
    // a run acts on the cancel at its next row
    if (_dmGerar25 && _dmGerar25->Cancelar())
        return;
    cursorPadrao();
    PnSelecao->setEnabled(true);
    ativaBarraLateral(true);
}

void TFrmGerar25::CkOrcamClick() { generator::PreencheEscolheArq(*this); }

void TFrmGerar25::CheckBoxREMClick() { generator::CheckBoxREMClick(*this); }

void TFrmGerar25::RzBitBtn1Click()
{
    if (!_dmGerar25)
        return;
    // A set hook takes the place of the engine's own printing.
    if (g_imprimeLog)
        g_imprimeLog(*_dmGerar25, this);
    else
        _dmGerar25->imprimirLOG(this);
}

void TFrmGerar25::BtnAbreClick()
{
    const QString inicial = EdPasta->text();
    const QString escolhida =
        g_escolhePasta
            ? g_escolhePasta(this, inicial)
            : QFileDialog::getExistingDirectory(this, S(u"Selecione a pasta onde os arquivos serão salvos"), inicial);
    // An empty result means the dialog was cancelled, and the folder field keeps its text.
    if (escolhida.isEmpty())
        return;
    EdPasta->setText(escolhida.endsWith(u'/') || escolhida.endsWith(u'\\') ? escolhida : escolhida + u'/');
}

void TFrmGerar25::LstArqsDblClick()
{
    try {
        QTreeWidgetItem *it = LstArqs->currentItem();
        if (!it || it->text(0).trimmed().isEmpty())
            return;
        // The viewer comes from key BLOCO_NOTAS in the user's VOVERER.INI; the file is column 0 of
        // the row, joined to the folder field.
        const platform::IniFile ini(ArquivoIniUsuario(QStringLiteral("VOVERER.INI")));
        const QString programa = ini.readString(QStringLiteral("ZUZODIDE2013"), QStringLiteral("BLOCO_NOTAS"), QString());
        const QString arquivo = QDir(EdPasta->text()).filePath(it->text(0));
        // An empty setting or a file not on disk makes the double-click do nothing, with no
        // message.
        if (programa.trimmed().isEmpty() || !QFileInfo::exists(arquivo))
            return;
        // a name without folder ("xdg-open") is looked up on PATH; never through a shell
        const QString executavel = platform::ui::localizaPrograma(programa);
        if (executavel.isEmpty()) {
            platform::ui::messageDlg(S(u"O programa \"%1\", indicado para abrir os arquivos gerados (chave BLOCO_NOTAS "
                                       u"de VOVERER.INI), não foi encontrado.")
                                         .arg(programa.trimmed()),
                                     platform::ui::DlgType::Error, platform::ui::Ok);
            return;
        }
        const bool iniciado =
            g_abreVisualizador ? g_abreVisualizador(executavel, {arquivo}) : QProcess::startDetached(executavel, {arquivo});
        if (!iniciado)
            platform::ui::messageDlg(S(u"Não foi possível iniciar o programa \"%1\".").arg(executavel),
                                     platform::ui::DlgType::Error, platform::ui::Ok);
    } catch (...) {
        // the viewer is a convenience: nothing to report
    }
}

void TFrmGerar25::closeEvent(QCloseEvent *event)
{
    // during a run the window stays until the run has stopped; the engine closes it then
    if (_dmGerar25 && !_dmGerar25->pedeFechamento()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFrmGerar25::mostraCelula()
{
    const QModelIndex i = DBGrid1->currentIndex();
    // An invalid index, such as an empty grid, clears the memo.
    Memo3->setPlainText(i.isValid() ? i.data(Qt::DisplayRole).toString() : QString());
}

// ---------------------------------------------------------------- TTela

QComboBox *TFrmGerar25::combo(Combo c) const
{
    switch (c) {
    case Combo::Ent:
        return Cbent;
    case Combo::Mes:
        return CbMes;
    case Combo::XML:
        return ComboXML;
    }
    // Reached only by a value outside the enum; it falls back to the entity combo.
    return Cbent;
}

QCheckBox *TFrmGerar25::caixa(Caixa c) const
{
    switch (c) {
    case Caixa::Vazio:
        return CheckVazio;
    case Caixa::Orcam:
        return CkOrcam;
    case Caixa::Contab:
        return CkContab;
    case Caixa::Obras:
        return CkObras;
    case Caixa::Jurid:
        return CkJurid;
    case Caixa::Execucao:
        return CkExecucao;
    case Caixa::MarcarTodos:
        return CheckBoxREM;
    }
    return CheckBoxREM;
}

QListWidget *TFrmGerar25::lista(ListaMarcavel l) const
{
    switch (l) {
    case ListaMarcavel::REM:
        return CheckREM;
    case ListaMarcavel::Contabil:
        return CheckContabil;
    case ListaMarcavel::Orcamento:
        return CheckOrcamento;
    case ListaMarcavel::Execucao:
        return CheckExecucao;
    case ListaMarcavel::Juridico:
        return CheckJuridico;
    case ListaMarcavel::Obras:
        return CheckObras;
    }
    return CheckREM;
}

// Returns null for an out-of-range row; the callers below check for that.
QTreeWidgetItem *TFrmGerar25::linhaArquivo(int linha) const { return LstArqs->topLevelItem(linha); }

void TFrmGerar25::limpaArquivos()
{
    LstArqs->clear();
    // The counts are cleared along with the rows, so m_subItens[i] always belongs to top-level row
    // i.
    m_subItens.clear();
}

int TFrmGerar25::adicionaArquivo(const QString &arquivo, ImagemArquivo imagem)
{
    auto *it = new QTreeWidgetItem(LstArqs);
    it->setText(0, arquivo);
    // The ImagemArquivo value is used directly as an index into the image list.
    it->setIcon(0, Imagens.icon(int(imagem)));
    // One counter per row, starting at 0, records how many of the columns 1–6 have been filled.
    m_subItens.push_back(0);
    LstArqs->scrollToItem(it);
    return LstArqs->indexOfTopLevelItem(it);
}

void TFrmGerar25::adicionaSubItem(int linha, const QString &texto)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    // A missing row, a row without a counter, or a row whose six columns are already filled
    // ignores the call.
    if (!it || linha >= int(m_subItens.size()) || m_subItens[linha] >= 6)
        return;
    // Each call fills the next column, so the third call for a row writes column 3.
    const int coluna = ++m_subItens[linha];
    it->setText(coluna, texto);
    if (coluna == 1)
        it->setTextAlignment(1, Qt::AlignCenter);
    pintaLinha(it);
}

void TFrmGerar25::pintaLinha(QTreeWidgetItem *it)
{
    const int linha = LstArqs->indexOfTopLevelItem(it);
    // A row turns pink only once all six columns are filled and column 6 ends with "COM ERROS!";
    // in every other case the background is cleared.
    const bool comErros = m_subItens[linha] == 6 && it->text(6).endsWith(QStringLiteral("COM ERROS!"));
    for (int c = 0; c < 7; ++c)
        it->setBackground(c, comErros ? QBrush(QColor(255, 230, 230)) : QBrush());
}

void TFrmGerar25::mudaImagem(int linha, ImagemArquivo imagem)
{
    if (QTreeWidgetItem *it = linhaArquivo(linha))
        it->setIcon(0, Imagens.icon(int(imagem)));
}

void TFrmGerar25::focaArquivos() { LstArqs->setFocus(); }

void TFrmGerar25::criaBarraArquivo(int linha)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (!it)
        return;
    auto *barra = new QProgressBar;
    barra->setRange(0, 1);
    barra->setValue(0);
    barra->setFormat(QStringLiteral("%p%"));
    // The bar starts hidden at 0 of 1; the list takes ownership of it through setItemWidget.
    barra->hide();
    LstArqs->setItemWidget(it, kColunaBarra, barra);
}

void TFrmGerar25::mostraBarraArquivo(int linha, int partes)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (auto *barra = it ? qobject_cast<QProgressBar *>(LstArqs->itemWidget(it, kColunaBarra)) : nullptr) {
        // A count of zero or less still gives a 0–1 range.
        barra->setRange(0, qMax(1, partes));
        barra->setValue(0);
        barra->show();
    }
}

void TFrmGerar25::avancaBarraArquivo(int linha)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    // The value stops at the maximum, so extra calls cannot overrun the bar.
    if (auto *barra = it ? qobject_cast<QProgressBar *>(LstArqs->itemWidget(it, kColunaBarra)) : nullptr)
        barra->setValue(qMin(barra->maximum(), barra->value() + 1));
}

void TFrmGerar25::escondeBarraArquivo(int linha)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (!it)
        return;
    // the list frees the bar only once the run gives the event loop back: out of sight now
    if (QWidget *barra = LstArqs->itemWidget(it, kColunaBarra))
        barra->hide();
    LstArqs->removeItemWidget(it, kColunaBarra);
}

void TFrmGerar25::totalGeral(int partes)
{
    // A negative total is clamped to 0, which brings back the 0–0 busy indicator.
    P1->setRange(0, qMax(0, partes));
    P1->setValue(0);
}

void TFrmGerar25::incrementaGeral()
{
    // The value stops at the maximum, so extra increments are dropped.
    if (P1->value() < P1->maximum())
        P1->setValue(P1->value() + 1);
}

void TFrmGerar25::ativaSelecao(bool ativo) { PnSelecao->setEnabled(ativo); }

void TFrmGerar25::ativaBarraLateral(bool ativo)
{
    // Without the main window or its side bar, nothing changes.
    if (FrmPrincipal && FrmPrincipal->GrPrinc)
        FrmPrincipal->GrPrinc->setEnabled(ativo);
}

void TFrmGerar25::mudaTexto(Rotulo rotulo, const QString &texto)
{
    (rotulo == Rotulo::ContaErros ? LabContaErros : LabErroIgnorado)->setText(texto);
}

void TFrmGerar25::limpaCombo(Combo c) { combo(c)->clear(); }

void TFrmGerar25::adicionaItem(Combo c, const QString &texto, std::optional<qint64> dado)
{
    QComboBox *cb = combo(c);
    // Entity names are stored in upper case; the optional number becomes the item's data, or an
    // invalid QVariant when absent.
    cb->addItem(c == Combo::Ent ? texto.toUpper() : texto, dado ? QVariant(*dado) : QVariant());
    // adding to an empty list selects nothing, as the list's verbs expect
    if (cb->count() == 1)
        cb->setCurrentIndex(-1);
}

void TFrmGerar25::mudaIndice(Combo c, int i)
{
    QComboBox *cb = combo(c);
    // An out-of-range index clears the selection instead of being ignored.
    cb->setCurrentIndex(i >= 0 && i < cb->count() ? i : -1);
}

int TFrmGerar25::indice(Combo c) const { return combo(c)->currentIndex(); }

QString TFrmGerar25::texto(Combo c) const
{
    const QComboBox *cb = combo(c);
    // With nothing selected this returns an empty string rather than the text of the first item.
    return cb->currentIndex() < 0 ? QString() : cb->currentText();
}

std::optional<qint64> TFrmGerar25::dado(Combo c) const
{
    const QComboBox *cb = combo(c);
    if (cb->currentIndex() < 0)
        return std::nullopt;
    const QVariant v = cb->currentData();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // With no selection, no stored data, or data not convertible to a number, this returns no
    // value.
    return v.isValid() && ok ? std::optional<qint64>(n) : std::nullopt;
}

void TFrmGerar25::ativaAba(int i)
{
    // An out-of-range index is ignored.
    if (i >= 0 && i < PageGeral->count())
        PageGeral->setCurrentIndex(i);
}

void TFrmGerar25::mostraAba(Aba aba, bool visivel)
{
    // Only the SQL and error-log tabs can be hidden; any value other than Aba::SQL hides or shows
    // the error-log tab.
    PageGeral->setTabVisible(PageGeral->indexOf(aba == Aba::SQL ? TabSQL : TabErros), visivel);
}

void TFrmGerar25::clicaCaixa(Caixa c)
{
    // setChecked does not emit clicked, so the engine calls the handler for a box here after
    // changing it.
    switch (c) {
    case Caixa::MarcarTodos:
        CheckBoxREMClick();
        break;
    case Caixa::Orcam:
    case Caixa::Contab:
    case Caixa::Obras:
    case Caixa::Jurid:
    case Caixa::Execucao:
        CkOrcamClick();
        break;
    case Caixa::Vazio:
        break;
    }
}

bool TFrmGerar25::marcada(Caixa c) const { return caixa(c)->isChecked(); }

void TFrmGerar25::marcaCaixa(Caixa c, bool m) { caixa(c)->setChecked(m); }

void TFrmGerar25::limpaLista(ListaMarcavel l) { lista(l)->clear(); }

int TFrmGerar25::contagem(ListaMarcavel l) const { return lista(l)->count(); }

void TFrmGerar25::adicionaItem(ListaMarcavel l, const QString &texto)
{
    auto *it = new QListWidgetItem(texto, lista(l));
    // Items added by the engine are also selectable, unlike the hidden lists built in the
    // constructor.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    it->setCheckState(Qt::Unchecked);
}

QString TFrmGerar25::item(ListaMarcavel l, int i) const
{
    const QListWidgetItem *it = lista(l)->item(i);
    return it ? it->text() : QString();
}

int TFrmGerar25::indiceDe(ListaMarcavel l, const QString &texto) const
{
    const QListWidget *w = lista(l);
    for (int i = 0; i < w->count(); ++i)
        if (w->item(i)->text().compare(texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TFrmGerar25::marcado(ListaMarcavel l, int i) const
{
    const QListWidgetItem *it = lista(l)->item(i);
    return it && it->checkState() == Qt::Checked;
}

void TFrmGerar25::marcaItem(ListaMarcavel l, int i, bool m)
{
    if (QListWidgetItem *it = lista(l)->item(i))
        it->setCheckState(m ? Qt::Checked : Qt::Unchecked);
}

void TFrmGerar25::habilitaItem(ListaMarcavel l, int i, bool h)
{
    if (QListWidgetItem *it = lista(l)->item(i))
        it->setFlags(h ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
}

void TFrmGerar25::limpaMemo() { Memo1->clear(); }

void TFrmGerar25::adicionaLinhaMemo(const QString &linha) { Memo1->appendPlainText(linha); }

QString TFrmGerar25::pasta() const { return EdPasta->text(); }

void TFrmGerar25::mudaPasta(const QString &p) { EdPasta->setText(p); }

void TFrmGerar25::abrePasta() { BtnAbreClick(); }

void TFrmGerar25::mensagem(const QString &texto, platform::ui::DlgType tipo)
{
    platform::ui::messageDlg(texto, tipo, platform::ui::Ok);
}

void TFrmGerar25::processaEventos()
{
    QCoreApplication::processEvents();
    // Restarting the timer lets processaEventosEntreLinhas wait another 25 ms from here.
    m_ultimosEventos.start();
}

void TFrmGerar25::processaEventosEntreLinhas()
{
    // between rows, events at most every 25 ms: processing them on every row costs more than
    // the row itself, and a click still takes effect between two rows
    if (!m_ultimosEventos.isValid() || m_ultimosEventos.elapsed() >= 25)
        processaEventos();
}

void TFrmGerar25::cursorPadrao()
{
    // Override cursors stack, so they are popped until none remains.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TFrmGerar25::fecha()
{
    // queued: the engine is still on the stack when it asks
    QMetaObject::invokeMethod(moldura(this), &QWidget::close, Qt::QueuedConnection);
}
