#include "generator_janela/UGerar25.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "app/UPrincipal.h"
#include "app/uAppException.h"
#include "generator/execucao_gerar.h"
#include "generator/itens_gerar.h"
#include "generator_janela/visualiza_log.h"
#include "platform/db/fieldconv.h"
#include "platform/db/gridmodel.h"
#include "platform/text/blank.h"
#include "platform/text/exceptions.h"
#include "platform/ui/desktop.h"
#include "platform/ui/gridlines.h"
#include "platform/ui/groupbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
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
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

using generator::Aba;
using generator::Caixa;
using generator::Combo;
using generator::ImagemArquivo;
using generator::ListaMarcavel;
using generator::Rotulo;

TFrmGerar25 *FrmGerar25 = nullptr;
TFrmGerar *FrmGerar = nullptr;

namespace {

std::function<QString(QWidget *, const QString &)> g_escolhePasta;
std::function<bool(const QString &, const QStringList &)> g_abreVisualizador;
std::function<void(TdmGerarBase &, QWidget *)> g_imprimeLog;

const QStringList kMeses = {
    u"01 - Janeiro "_s,  u"02 - Fevereiro"_s, u"03 - Março "_s,    u"04 - Abril"_s,
    u"05 - Maio "_s,     u"06 - Junho"_s,     u"07 - Julho "_s,    u"08 -  Agosto"_s,
    u"09 - Setembro "_s, u"10 - Outubro "_s,  u"11 - Novembro "_s, u"12 - Dezembro"_s,
};

// Every remittance type a list names, without its suffix ("CONVENIOEMPENHO (Vetado)": CONVENIOEMPENHO).
QStringList tiposDasListas()
{
    QStringList r;
    for (const generator::ItemGerar &i : generator::kItensGerar)
        if (i.naJanela)
            r << i.tipo();
    return r;
}

// The groups' names as the runs record them.
const QStringList kGruposRun = {u"ORÇAMENTO"_s,      u"CONTÁBEIS"_s, u"CONTÁBIL"_s, u"EXECUÇÃO ORÇAMENTÁRIA"_s,
                                u"ATOS JURÍDICOS"_s, u"OBRAS"_s};

// The widget with its object name, by which the tests and the style sheets find it.
template<class W>
W *nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The widest of the texts in the font.
QString maisLargo(const QFontMetrics &fm, const QStringList &textos)
{
    QString r;
    int largura = -1;
    for (const QString &t : textos)
        if (const int w = fm.horizontalAdvance(t); w > largura) {
            largura = w;
            r = t;
        }
    return r;
}

// The row's progress bar covers the "Status" column while its file is written, so that the
// "Tipo de Arquivo" beside it stays readable; "Concluído!" shows once the bar is gone.
constexpr int kColunaBarra = 1;

// The window itself, or the main window's frame around it: what the user closes.
QWidget *moldura(QWidget *janela)
{
    QWidget *pai = janela->parentWidget();
    return qobject_cast<QMdiSubWindow *>(pai) ? pai : janela;
}

QLabel *barraTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(u"QLabel { background: rgb(0,125,125); color: white; font: bold 10pt 'Tahoma';"
                     " padding: 4px; }"_s);
    return l;
}

// The status column of the log shows its icon instead of the text.
class DelegateStatus : public QStyledItemDelegate {
public:
    DelegateStatus(const platform::ui::TImageList &imagens, QObject *pai) : QStyledItemDelegate(pai), m_imagens(imagens) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        p->fillRect(opcao.rect, opcao.palette.base());
        const bool erro = platform::text::trimBlanks(indice.data(Qt::DisplayRole).toString()) == u"ERRO";
        const QIcon icone = m_imagens.icon(erro ? 0 : 4);
        const int lado = qMin(16, opcao.rect.height());
        icone.paint(p, QRect(opcao.rect.left() + 10, opcao.rect.top(), lado, lado));
    }

private:
    const platform::ui::TImageList &m_imagens;
};

} // namespace

void TFrmGerar25::setEscolhePasta(std::function<QString(QWidget *, const QString &)> f) { g_escolhePasta = std::move(f); }
void TFrmGerar25::setAbreVisualizador(std::function<bool(const QString &, const QStringList &)> f)
{
    g_abreVisualizador = std::move(f);
}
void TFrmGerar25::setImprimeLog(std::function<void(TdmGerarBase &, QWidget *)> f) { g_imprimeLog = std::move(f); }

TFrmGerar25::TFrmGerar25(generator::FabricaMotor fabrica, QWidget *parent)
    : QWidget(parent), Imagens(u"Imagens"_s, 16), m_fabrica(std::move(fabrica))
{
    FrmGerar25 = this;
    setObjectName(u"FrmGerar25"_s);
    setWindowTitle(u"Gerador de Arquivos E-CONTAS"_s);
    resize(999, 486);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(236, 233, 216));
    setPalette(pal);
    setFont(QFont(u"Tahoma"_s, 8));

    QStyle *st = style();
    Imagens.add(st->standardIcon(QStyle::SP_MessageBoxCritical)); // file with findings
    Imagens.add(st->standardIcon(QStyle::SP_DialogApplyButton));  // written
    Imagens.add(st->standardIcon(QStyle::SP_FileIcon));           // no rows
    Imagens.add(st->standardIcon(QStyle::SP_BrowserReload));      // being written
    Imagens.add(st->standardIcon(QStyle::SP_MessageBoxWarning));  // warning, stopped

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    PageGeral = nomeado(new QTabWidget(this), "PageGeral");
    raiz->addWidget(PageGeral, 1);
    PageGeral->addTab(criaAbaGeracao(), u"Gerador de Arquivos E-CONTAS"_s);
    PageGeral->addTab(criaAbaErros(), u"LOG de Erros"_s);
    PageGeral->addTab(criaAbaEscolha(), u"Escolha os Arquivos"_s);
    PageGeral->addTab(criaAbaSQL(), u"SQL dos Arquivos"_s);
    raiz->addLayout(criaRodape());
    ligaSinais();
}

// The generation tab: what to generate above, the run's files below.
QWidget *TFrmGerar25::criaAbaGeracao()
{
    TabGeracao = nomeado(new QWidget, "TabGeracao");
    auto *lg = new QVBoxLayout(TabGeracao);
    lg->addWidget(barraTitulo(u"Gerar Arquivos E-CONTAS"_s, TabGeracao));
    lg->addWidget(criaSelecao());
    lg->addWidget(criaListaArquivos(), 1);
    // what the rows' images mean, and the count of findings
    auto *legenda = new QHBoxLayout;
    const QString textosLegenda[] = {u"Sendo Preenchido"_s, u"Gerado com Sucesso"_s, u"Criado com Erros"_s,
                                     u"Com Advertências"_s, u"Sem Registros"_s};
    const int iconesLegenda[] = {3, 1, 0, 4, 2};
    for (int i = 0; i < 5; ++i) {
        auto *icone = new QLabel(TabGeracao);
        icone->setPixmap(Imagens.icon(iconesLegenda[i]).pixmap(16, 16));
        legenda->addWidget(icone);
        legenda->addWidget(new QLabel(textosLegenda[i], TabGeracao));
    }
    legenda->addStretch(1);
    LabContaErros = nomeado(new QLabel(u"..."_s, TabGeracao), "LabContaErros");
    LabContaErros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabContaErros->setStyleSheet(u"QLabel { color: red; font-weight: bold; }"_s);
    legenda->addWidget(LabContaErros);
    lg->addLayout(legenda);
    return TabGeracao;
}

// Entity, month and target folder, with the group boxes beside them.
QFrame *TFrmGerar25::criaSelecao()
{
    PnSelecao = nomeado(new QFrame(TabGeracao), "PnSelecao");
    auto *ls = new QHBoxLayout(PnSelecao);
    auto *colEsq = new QVBoxLayout;
    colEsq->addWidget(new QLabel(u"Entidade"_s, PnSelecao));
    Cbent = nomeado(new QComboBox(PnSelecao), "Cbent");
    Cbent->setMinimumWidth(400);
    colEsq->addWidget(Cbent);
    colEsq->addWidget(new QLabel(u"Mês de Referência"_s, PnSelecao));
    CbMes = nomeado(new QComboBox(PnSelecao), "CbMes");
    CbMes->addItems(kMeses);
    colEsq->addWidget(CbMes);
    colEsq->addWidget(new QLabel(u"Pasta onde os arquivos serão salvos"_s, PnSelecao));
    auto *linhaPasta = new QHBoxLayout;
    EdPasta = nomeado(new QLineEdit(PnSelecao), "EdPasta");
    BtnAbre = nomeado(new QToolButton(PnSelecao), "BtnAbre");
    BtnAbre->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    linhaPasta->addWidget(EdPasta, 1);
    linhaPasta->addWidget(BtnAbre);
    colEsq->addLayout(linhaPasta);
    CkPastas = nomeado(new QCheckBox(u"Pastas Automáticas?"_s, PnSelecao), "CkPastas");
    CkPastas->hide();
    CheckVazio = nomeado(new QCheckBox(u"Gerar Arquivos sem Registros"_s, PnSelecao), "CheckVazio");
    CheckVazio->hide();
    colEsq->addWidget(CkPastas);
    colEsq->addWidget(CheckVazio);
    ls->addLayout(colEsq, 1);
    GrSelecione = new QGroupBox(u"Selecione o que será gerado"_s, PnSelecao);
    auto *lgr = new QVBoxLayout(GrSelecione);
    const auto novaCaixa = [&](const char *nome, const QString &texto) {
        auto *c = nomeado(new QCheckBox(texto, GrSelecione), nome);
        c->setChecked(true);
        lgr->addWidget(c);
        return c;
    };
    CkOrcam = novaCaixa("CkOrcam", u"ORÇAMENTO"_s);
    CkContab = novaCaixa("CkContab", u"CONTÁBIL"_s);
    CkExecucao = novaCaixa("CkExecucao", u"EXECUÇÃO ORÇAMENTÁRIA"_s);
    CkJurid = novaCaixa("CkJurid", u"ATOS JURÍDICOS"_s);
    CkObras = novaCaixa("CkObras", u"OBRAS"_s);
    ls->addWidget(GrSelecione);
    return PnSelecao;
}

// The run's files, a row each.
QTreeWidget *TFrmGerar25::criaListaArquivos()
{
    LstArqs = nomeado(new QTreeWidget(TabGeracao), "LstArqs");
    LstArqs->setRootIsDecorated(false);
    LstArqs->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstArqs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstArqs->setHeaderLabels(
        {u"Arquivo"_s, u"Status"_s, u"Tipo de Arquivo"_s, u"Linhas"_s, u"Data"_s, u"Tamanho"_s, u"Status"_s});
    LstArqs->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    LstArqs->setItemDelegate(new platform::ui::GridLineDelegate(LstArqs));
    // each column as wide as the longest text it can hold, set once: file and group names are
    // never cut, and the columns neither start squeezed nor move while a run fills them; the
    // last one takes the rest
    LstArqs->header()->setSectionResizeMode(QHeaderView::Interactive);
    LstArqs->header()->setStretchLastSection(true);
    const QFontMetrics fm(LstArqs->font());
    QStringList arquivos;
    for (const QString &t : tiposDasListas())
        arquivos << t.toLower() + u".json"_s;
    auto *amostra = new QTreeWidgetItem(LstArqs);
    amostra->setIcon(0, Imagens.icon(0));
    amostra->setText(0, maisLargo(fm, arquivos));
    amostra->setText(2, maisLargo(fm, kGruposRun));
    amostra->setText(3, u"99999999"_s);
    amostra->setText(4, u"28/08/2088"_s);
    amostra->setText(5, u"9999999 Kb"_s);
    for (int c : {0, 2, 3, 4, 5})
        LstArqs->resizeColumnToContents(c);
    delete amostra;
    // the status column holds the rows' bars in turn: one width for both, so that it does not jump
    const QProgressBar medida(LstArqs);
    const int status =
        std::max({120, LstArqs->fontMetrics().horizontalAdvance(u"Concluído!"_s) + 24, medida.sizeHint().width()});
    LstArqs->header()->setSectionResizeMode(kColunaBarra, QHeaderView::Fixed);
    LstArqs->setColumnWidth(kColunaBarra, status);
    return LstArqs;
}

// The error log: its filters, the grid, the selected cell's text and "Imprimir".
QWidget *TFrmGerar25::criaAbaErros()
{
    TabErros = nomeado(new QWidget, "TabErros");
    auto *le = new QVBoxLayout(TabErros);
    le->addWidget(barraTitulo(u"Log de Erros"_s, TabErros));
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(u"Filtrar por: "_s, TabErros));
    ComboFiltroErro = nomeado(new QComboBox(TabErros), "ComboFiltroErro");
    ComboFiltroErro->addItems({u"Erros"_s, u"Advertências"_s, u"Erros e Advertências"_s, QString()});
    ComboFiltroErro->setCurrentIndex(2);
    filtro->addWidget(ComboFiltroErro);
    filtro->addWidget(new QLabel(u"Arquivo:"_s, TabErros));
    ComboXML = nomeado(new QComboBox(TabErros), "ComboXML");
    ComboXML->addItem(u"TODOS"_s);
    filtro->addWidget(ComboXML);
    filtro->addStretch(1);
    le->addLayout(filtro);
    DBGrid1 = nomeado(new QTableView(TabErros), "DBGrid1");
    DBGrid1->setFont(QFont(u"Courier New"_s, 8));
    DBGrid1->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { color: white; background: rgb(0,125,125); font: 8pt 'Tahoma'; }"_s);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setItemDelegateForColumn(0, new DelegateStatus(Imagens, DBGrid1));
    le->addWidget(DBGrid1, 1);
    Memo3 = nomeado(new QPlainTextEdit(TabErros), "Memo3");
    Memo3->setMaximumHeight(80);
    le->addWidget(Memo3);
    RzBitBtn1 = nomeado(new QPushButton(u"Imprimir"_s, TabErros), "RzBitBtn1");
    le->addWidget(RzBitBtn1, 0, Qt::AlignLeft);
    return TabErros;
}

// The checklist of the types to generate; the groups' own lists stay hidden.
QWidget *TFrmGerar25::criaAbaEscolha()
{
    TabEscolha = nomeado(new QWidget, "TabEscolha");
    auto *lc = new QVBoxLayout(TabEscolha);
    lc->addWidget(barraTitulo(u"Escolha de Arquivos REM (E-Contas) a serem gerados."_s, TabEscolha));
    CheckREM = nomeado(new QListWidget(TabEscolha), "CheckREM");
    CheckREM->setFlow(QListView::TopToBottom);
    CheckREM->setWrapping(true);
    CheckREM->setResizeMode(QListView::Adjust);
    // a column as wide as the longest type's item, so that no name is cut
    auto *amostra = new QListWidgetItem(maisLargo(CheckREM->fontMetrics(), generator::legendas()), CheckREM);
    amostra->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    amostra->setCheckState(Qt::Unchecked);
    const QSize item = CheckREM->sizeHintForIndex(CheckREM->model()->index(0, 0));
    delete amostra;
    CheckREM->setGridSize(QSize(std::max(240, item.width() + 16), std::max(18, item.height())));
    lc->addWidget(CheckREM, 1);
    const auto listaOculta = [&](const char *nome, Caixa grupo) {
        auto *l = nomeado(new QListWidget(TabEscolha), nome);
        for (const QString &t : generator::legendas(grupo)) {
            auto *it = new QListWidgetItem(t, l);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        l->hide();
        return l;
    };
    CheckContabil = listaOculta("CheckContabil", Caixa::Contab);
    CheckOrcamento = listaOculta("CheckOrcamento", Caixa::Orcam);
    CheckExecucao = listaOculta("CheckExecucao", Caixa::Execucao);
    CheckJuridico = listaOculta("CheckJuridico", Caixa::Jurid);
    CheckObras = listaOculta("CheckObras", Caixa::Obras);
    auto *rodapeEscolha = new QHBoxLayout;
    rodapeEscolha->addWidget(
        new QLabel(u"  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem referentes ao Tipo escolhido."_s,
                   TabEscolha),
        1);
    CheckBoxREM = nomeado(new QCheckBox(u"Marcar/Desmarcar Todos."_s, TabEscolha), "CheckBoxREM");
    CheckBoxREM->setChecked(true);
    rodapeEscolha->addWidget(CheckBoxREM);
    lc->addLayout(rodapeEscolha);
    return TabEscolha;
}

// The texts of the queries the run sent.
QWidget *TFrmGerar25::criaAbaSQL()
{
    TabSQL = nomeado(new QWidget, "TabSQL");
    auto *lq = new QVBoxLayout(TabSQL);
    Memo1 = nomeado(new QPlainTextEdit(TabSQL), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lq->addWidget(Memo1);
    return TabSQL;
}

// The overall progress and the buttons; Esc presses "Cancela&r".
QLayout *TFrmGerar25::criaRodape()
{
    auto *rodape = new QHBoxLayout;
    Panel2 = nomeado(new QFrame(this), "Panel2");
    auto *lp = new QHBoxLayout(Panel2);
    lp->addWidget(new QLabel(u"Progresso Geral"_s, Panel2));
    P1 = nomeado(new QProgressBar(Panel2), "P1");
    P1->setRange(0, 0);
    lp->addWidget(P1);
    Panel2->hide();
    rodape->addWidget(Panel2);
    LabErroIgnorado = nomeado(new QLabel(u"..."_s, this), "LabErroIgnorado");
    LabErroIgnorado->hide();
    LabUsuario = nomeado(new QLabel(u"Usuario"_s, this), "LabUsuario");
    LabUsuario->hide();
    rodape->addWidget(LabErroIgnorado);
    rodape->addWidget(LabUsuario);
    rodape->addStretch(1);
    BtnOk = nomeado(new QPushButton(u"&Gerar Arquivos"_s, this), "BtnOk");
    BtnCancel = nomeado(new QPushButton(u"Cancela&r"_s, this), "BtnCancel");
    rodape->addWidget(BtnOk);
    rodape->addWidget(BtnCancel);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, BtnCancel, &QPushButton::click);
    return rodape;
}

// The handlers of the controls, and the log grid's rows measured when they come into view
// and again once the columns change.
void TFrmGerar25::ligaSinais()
{
    connect(BtnOk, &QPushButton::clicked, this, &TFrmGerar25::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmGerar25::BtnCancelClick);
    for (QCheckBox *c : {CkOrcam, CkContab, CkExecucao, CkJurid, CkObras})
        connect(c, &QCheckBox::clicked, this, &TFrmGerar25::CkOrcamClick);
    connect(CheckBoxREM, &QCheckBox::clicked, this, &TFrmGerar25::CheckBoxREMClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmGerar25::RzBitBtn1Click);
    connect(BtnAbre, &QToolButton::clicked, this, &TFrmGerar25::BtnAbreClick);
    connect(LstArqs, &QTreeWidget::itemDoubleClicked, this, &TFrmGerar25::LstArqsDblClick);
    connect(DBGrid1, &QTableView::clicked, this, [this] { mostraCelula(); });

    m_ajusteLinhas.setSingleShot(true);
    m_ajusteLinhas.setInterval(0);
    connect(&m_ajusteLinhas, &QTimer::timeout, this, &TFrmGerar25::ajustaLinhasVisiveis);
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->installEventFilter(this);
    // (the timer is the context: these end with it, before the grid goes with the window)
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, &m_ajusteLinhas, [this] { agendaAjusteLinhas(false); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, &m_ajusteLinhas,
            [this] { agendaAjusteLinhas(true); });
}

TFrmGerar25::~TFrmGerar25()
{
    // FormDestroy: the grid lets go of the log before the engine goes
    if (DsLog)
        DsLog->setDataSet(nullptr);
    m_motor.reset();
    if (FrmGerar25 == this)
        FrmGerar25 = nullptr;
}

TFrmGerar::TFrmGerar(generator::FabricaMotor fabrica, QWidget *parent) : TFrmGerar25(std::move(fabrica), parent)
{
    setObjectName(u"FrmGerar"_s);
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

TFrmGerar25 *TFrmGerar25::criaAberta(int exercicio, generator::FabricaMotor fabrica)
{
    std::unique_ptr<TFrmGerar25> janela(exercicio < 2025 ? new TFrmGerar(std::move(fabrica))
                                                         : new TFrmGerar25(std::move(fabrica)));
    if (!janela->abre())
        return nullptr;
    return janela.release();
}

bool TFrmGerar25::abre()
{
    if (m_aberta)
        return *m_aberta;
    try {
        FormShow();
        m_aberta = true;
    } catch (...) {
        // a window half-built (no entities, no engine) would do nothing and say nothing: it
        // keeps nothing of the attempt, and the error is told once
        m_aberta = false;
        desfazAbertura();
        TfrmAppException::instance().AppException(std::current_exception());
    }
    return *m_aberta;
}

void TFrmGerar25::desfazAbertura()
{
    if (DsLog) {
        DsLog->setDataSet(nullptr);
        DBGrid1->setModel(nullptr);
        delete DsLog;
        DsLog = nullptr;
    }
    m_linhaMedida.clear();
    if (m_motor)
        m_motor->tela = nullptr;
    m_motor.reset();
}

void TFrmGerar25::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // the main window opens it before showing it (criaAberta); shown without, it opens now and
    // does not stay when that fails
    if (!m_aberta && !abre())
        QMetaObject::invokeMethod(moldura(this), &QWidget::close, Qt::QueuedConnection);
}

void TFrmGerar25::FormShow()
{
    if (!DM)
        throw platform::Exception(u"A base de dados do exercício não está aberta."_s);
    DM->CdsCliente.close();
    DM->CdsCliente.open();
    const QString mexer = DM->CdsCliente.fieldByName(u"Mexer"_s).asString();
    DM->CdsCliente.close();
    // the edition follows from the year: a text that is no year chooses none
    const std::optional<int> exercicio = generator::exercicioValido(mexer);
    if (!exercicio)
        throw platform::Exception(generator::mensagemExercicioInvalido(mexer));
    MEXER = *exercicio;

    // the engine of the exercise's edition
    m_motor = m_fabrica ? m_fabrica(MEXER, nullptr) : nullptr;
    if (!m_motor)
        throw platform::Exception(u"Nenhuma edição do gerador atende o exercício %1."_s.arg(MEXER));

    DsLog = new platform::db::DataSetModel(&m_motor->CdsLog, DBGrid1);
    DsLog->setReadOnly(true);
    DsLog->setColumns({
        {u"STATUS"_s, u"MSG"_s},
        {u"ARQUIVO"_s, u"Arquivo REM"_s},
        {u"DESCRICAO"_s, u"Descrição do Erro / Advertência"_s},
        {u"RESOLVER"_s, u"Como Resolver"_s},
        {u"REGISTRO"_s, u"N.º da Linha"_s},
        {u"TIPOARQUIVO"_s, u"Tipo de Arquivo"_s},
        {u"DATA"_s, u"Data de Geração"_s},
        {u"HORA"_s, u"Hora"_s},
    });
    DsLog->onTitleClick = [this](int coluna) {
        ORDENA_GRID(&m_motor->CdsLog, DsLog, coluna);
        DsLog->flushDeferred();
    };
    DBGrid1->setModel(DsLog);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, DsLog, &platform::db::DataSetModel::titleClicked);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mostraCelula(); });
    // the description and its solution share what the other columns leave and wrap; the rows
    // grow with them. The other columns are as wide as the longest text they can hold, set
    // once: sizing them, or the rows, to the rows themselves would measure the whole log again
    // at every finding of a run. In a narrow window those give way first, down to their
    // titles; the two texts keep a readable width, and a scroll bar shows the rest.
    QHeaderView *titulos = DBGrid1->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    titulos->setSectionResizeMode(0, QHeaderView::Fixed);
    titulos->setStretchLastSection(false);
    DBGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    {
        QStringList arquivos;
        for (const QString &t : tiposDasListas())
            arquivos << t + u".JSON"_s;
        const std::pair<int, QStringList> colunas[] = {
            {1, arquivos},
            {4, {u"99999999"_s}},
            {5, kGruposRun},
            {6, {platform::db::valueAsString(platform::db::Value(QDate(2088, 12, 28)))}},
            {7, {platform::db::valueAsString(platform::db::Value(QTime(23, 59, 58)))}},
        };
        const QFontMetrics fm(DBGrid1->font());
        const int margem = 2 * (DBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid1) + 1) + 6;
        m_larguraNatural.fill(0);
        m_larguraMinima.fill(0);
        m_larguraNatural[0] = m_larguraMinima[0] = 34;
        for (const auto &[coluna, textos] : colunas) {
            m_larguraMinima[std::size_t(coluna)] = titulos->sectionSizeHint(coluna);
            m_larguraNatural[std::size_t(coluna)] =
                std::max(titulos->sectionSizeHint(coluna), fm.horizontalAdvance(maisLargo(fm, textos)) + margem);
        }
        // some thirty characters a line: a finding reads as a sentence, not a word a line
        for (const int coluna : {2, 3})
            m_larguraMinima[std::size_t(coluna)] =
                std::max(titulos->sectionSizeHint(coluna), fm.horizontalAdvance(QString(30, u'x')) + margem);
    }
    ajustaColunasLog();
    DBGrid1->setWordWrap(true);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(DsLog, &QAbstractItemModel::modelReset, &m_ajusteLinhas, [this] { agendaAjusteLinhas(true); });
    connect(DsLog, &QAbstractItemModel::dataChanged, &m_ajusteLinhas, [this] { agendaAjusteLinhas(true); });
    connect(DsLog, &QAbstractItemModel::rowsInserted, &m_ajusteLinhas, [this] { agendaAjusteLinhas(false); });

    // the engine runs the year the edition was chosen by: it never reads the exercise again
    m_motor->defineExercicio(MEXER);
    m_motor->tela = this;
    m_motor->iniciaForm();
}

void TFrmGerar25::BtnOkClick()
{
    // the run's answer is kept only for those who drive the window (the test driver)
    const bool concluida = m_motor && m_motor->botaoGerar();
    m_concluida = concluida;
    // whatever ended the run, the grid shows the whole log
    if (DsLog && !(m_motor && m_motor->emExecucao()))
        DsLog->setDeferred(false);
}

void TFrmGerar25::BtnCancelClick()
{
    if (PnSelecao->isEnabled()) {
        // as the close box: the main window's frame goes with the window
        moldura(this)->close();
        return;
    }
    // a run acts on the cancel at its next row
    if (m_motor && m_motor->Cancelar())
        return;
    cursorPadrao();
    ativaSelecao(true);
    ativaBarraLateral(true);
}

void TFrmGerar25::CkOrcamClick() { generator::PreencheEscolheArq(*this); }

void TFrmGerar25::CheckBoxREMClick() { generator::CheckBoxREMClick(*this); }

void TFrmGerar25::RzBitBtn1Click()
{
    if (!m_motor)
        return;
    if (g_imprimeLog)
        g_imprimeLog(*m_motor, this);
    else
        generator::imprimirLOG(*m_motor, this);
}

void TFrmGerar25::BtnAbreClick()
{
    // the folder the field names, else the program's: never the process's working folder
    const QString inicial = platform::ui::startFolder(EdPasta->text(), PastaPrograma());
    const QString escolhida =
        g_escolhePasta ? g_escolhePasta(this, inicial)
                       : platform::ui::chooseFolder(this, u"Selecione a pasta onde os arquivos serão salvos"_s, inicial);
    if (escolhida.isEmpty())
        return;
    EdPasta->setText(escolhida.endsWith(u'/') || escolhida.endsWith(u'\\') ? escolhida : escolhida + u'/');
}

void TFrmGerar25::LstArqsDblClick()
{
    try {
        QTreeWidgetItem *it = LstArqs->currentItem();
        if (!it || platform::text::isBlank(it->text(0)))
            return;
        const ProgramaConfigurado bloco = LeProgramaConfigurado(u"BLOCO_NOTAS"_s);
        const QString programa = bloco.programa;
        const QString arquivo = QDir(EdPasta->text()).filePath(it->text(0));
        if (!QFileInfo::exists(arquivo))
            return;
        // no viewer set (as in a per-user copy made without the group's): say where to set it
        if (platform::text::isBlank(programa)) {
            platform::ui::messageDlg(
                u"Nenhum programa está indicado para abrir os arquivos gerados. Para abri-los com um duplo clique, "
                "defina-o na chave BLOCO_NOTAS da seção [ZUZODIDE2013] do arquivo de configurações \"%1\": por "
                "exemplo, BLOCO_NOTAS=xdg-open abre cada arquivo com o programa que o computador usa para esse tipo "
                "de arquivo.\n\nO arquivo gerado \"%2\" pode ser aberto também pelo gerenciador de arquivos."_s.arg(
                    bloco.arquivo, arquivo),
                platform::ui::DlgType::Information, platform::ui::Ok);
            return;
        }
        // whoever may change the settings file would choose what runs with this user's rights
        if (!bloco.outros.isEmpty()) {
            platform::ui::messageDlg(
                u"O programa \"%1\", indicado para abrir os arquivos gerados (chave BLOCO_NOTAS de %5), não "
                "foi iniciado: %2. Quem altera esse arquivo escolhe o programa que roda com os seus direitos.\n\n"
                "O arquivo gerado \"%3\" pode ser aberto pelo gerenciador de arquivos do computador, com o programa "
                "que ele usa para esse tipo de arquivo.\n\n"
                "Para usar o BLOCO_NOTAS, ele deve estar num arquivo de configurações que só você possa alterar: %4"_s.arg(
                    platform::text::trimBlanks(programa), bloco.outros, arquivo, bloco.conselho,
                    QFileInfo(bloco.arquivo).fileName()),
                platform::ui::DlgType::Error, platform::ui::Ok);
            return;
        }
        // a name without folder ("xdg-open") is looked up on PATH; never through a shell
        const QString executavel = platform::ui::findProgram(programa);
        if (executavel.isEmpty()) {
            platform::ui::messageDlg(u"O programa \"%1\", indicado para abrir os arquivos gerados (chave BLOCO_NOTAS "
                                     "do arquivo de configurações \"%2\"), não foi encontrado."_s.arg(
                                         platform::text::trimBlanks(programa), bloco.arquivo),
                                     platform::ui::DlgType::Error, platform::ui::Ok);
            return;
        }
        const bool iniciado =
            g_abreVisualizador ? g_abreVisualizador(executavel, {arquivo}) : QProcess::startDetached(executavel, {arquivo});
        if (!iniciado)
            platform::ui::messageDlg(u"Não foi possível iniciar o programa \"%1\"."_s.arg(executavel),
                                     platform::ui::DlgType::Error, platform::ui::Ok);
    } catch (...) {
        // the viewer is a convenience: nothing to report
    }
}

void TFrmGerar25::closeEvent(QCloseEvent *event)
{
    // during a run the window stays until the run has stopped; the engine closes it then
    if (m_motor && !m_motor->pedeFechamento()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFrmGerar25::mostraCelula()
{
    const QModelIndex i = DBGrid1->currentIndex();
    Memo3->setPlainText(i.isValid() ? i.data(Qt::DisplayRole).toString() : QString());
}

// ---------------------------------------------------------------- TTela

// The controls in the order of their enums (tela_gerar.h).
QComboBox *TFrmGerar25::combo(Combo c) const { return std::array{Cbent, CbMes, ComboXML}[std::size_t(c)]; }

QCheckBox *TFrmGerar25::caixa(Caixa c) const
{
    return std::array{CheckVazio, CkOrcam, CkContab, CkObras, CkJurid, CkExecucao, CheckBoxREM}[std::size_t(c)];
}

QListWidget *TFrmGerar25::lista(ListaMarcavel l) const
{
    return std::array{CheckREM, CheckContabil, CheckOrcamento, CheckExecucao, CheckJuridico, CheckObras}[std::size_t(l)];
}

QTreeWidgetItem *TFrmGerar25::linhaArquivo(int linha) const { return LstArqs->topLevelItem(linha); }

void TFrmGerar25::limpaArquivos()
{
    aplicaAvancos();
    LstArqs->clear();
    m_subItens.clear();
}

int TFrmGerar25::adicionaArquivo(const QString &arquivo, ImagemArquivo imagem)
{
    auto *it = new QTreeWidgetItem(LstArqs);
    it->setText(0, arquivo);
    it->setIcon(0, Imagens.icon(int(imagem)));
    m_subItens.push_back(0);
    LstArqs->scrollToItem(it);
    return LstArqs->indexOfTopLevelItem(it);
}

void TFrmGerar25::adicionaSubItem(int linha, const QString &texto)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (!it || linha >= int(m_subItens.size()) || m_subItens[linha] >= 6)
        return;
    const int coluna = ++m_subItens[linha];
    it->setText(coluna, texto);
    if (coluna == 1)
        it->setTextAlignment(1, Qt::AlignCenter);
    pintaLinha(it);
}

void TFrmGerar25::mudaSubItem(int linha, int coluna, const QString &texto)
{
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (!it || linha >= int(m_subItens.size()) || coluna < 1 || coluna > m_subItens[linha])
        return;
    it->setText(coluna, texto);
    pintaLinha(it);
}

void TFrmGerar25::pintaLinha(QTreeWidgetItem *it)
{
    const int linha = LstArqs->indexOfTopLevelItem(it);
    const bool comErros = m_subItens[linha] == 6 && it->text(6).endsWith(u"COM ERROS!"_s);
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
    aplicaAvancos();
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (!it)
        return;
    auto *barra = new QProgressBar;
    barra->setRange(0, 1);
    barra->setValue(0);
    barra->setFormat(u"%p%"_s);
    barra->hide();
    LstArqs->setItemWidget(it, kColunaBarra, barra);
}

void TFrmGerar25::mostraBarraArquivo(int linha, int partes)
{
    aplicaAvancos();
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (auto *barra = it ? qobject_cast<QProgressBar *>(LstArqs->itemWidget(it, kColunaBarra)) : nullptr) {
        barra->setRange(0, qMax(1, partes));
        barra->setValue(0);
        barra->show();
    }
}

void TFrmGerar25::avancaBarraArquivo(int linha)
{
    // a row's advance waits for the next events: setting the bar works out its drawing every
    // time, which costs more than most rows, and the bar is only painted when events run
    if (linha != m_barraPendente)
        aplicaAvancos();
    m_barraPendente = linha;
    ++m_avancosPendentes;
}

void TFrmGerar25::aplicaAvancos()
{
    const qint64 avancos = std::exchange(m_avancosPendentes, 0);
    const int linha = std::exchange(m_barraPendente, -1);
    if (avancos == 0)
        return;
    QTreeWidgetItem *it = linhaArquivo(linha);
    if (auto *barra = it ? qobject_cast<QProgressBar *>(LstArqs->itemWidget(it, kColunaBarra)) : nullptr)
        barra->setValue(int(qMin<qint64>(barra->maximum(), qint64(barra->value()) + avancos)));
}

void TFrmGerar25::escondeBarraArquivo(int linha)
{
    aplicaAvancos();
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
    P1->setRange(0, qMax(0, partes));
    P1->setValue(0);
}

void TFrmGerar25::incrementaGeral()
{
    if (P1->value() < P1->maximum())
        P1->setValue(P1->value() + 1);
}

void TFrmGerar25::ativaSelecao(bool ativo)
{
    PnSelecao->setEnabled(ativo);
    // while a run goes, its findings reach the log grid in batches (entregaAchados)
    if (DsLog)
        DsLog->setDeferred(!ativo);
}

void TFrmGerar25::entregaAchados()
{
    if (DsLog)
        DsLog->flushDeferred();
    m_ultimoLote.start();
}

void TFrmGerar25::agendaAjusteLinhas(bool remedir)
{
    if (remedir)
        m_linhaMedida.clear();
    m_ajusteLinhas.start();
}

void TFrmGerar25::ajustaLinhasVisiveis()
{
    if (!DsLog || !DBGrid1->isVisible())
        return;
    const int linhas = DsLog->rowCount();
    m_linhaMedida.resize(std::size_t(linhas), 0);
    // from the first row in view down to the bottom, each row as tall as its wrapped texts in the
    // columns as they are; a row that grows pushes the next ones down
    QHeaderView *v = DBGrid1->verticalHeader();
    const int altura = DBGrid1->viewport()->height();
    for (int r = std::max(0, v->logicalIndexAt(0)); r < linhas && v->sectionViewportPosition(r) < altura; ++r) {
        if (m_linhaMedida[std::size_t(r)])
            continue;
        DBGrid1->resizeRowToContents(r);
        m_linhaMedida[std::size_t(r)] = 1;
    }
}

// The log grid's columns in the viewport's width. With room, the short columns take their
// natural widths and the description and its solution share the rest. Short of room, the short
// columns give way first (each in proportion to what it can give, down to its title); the two
// texts never go below their readable width, and beyond that the grid scrolls sideways.
void TFrmGerar25::ajustaColunasLog()
{
    if (!DsLog || DsLog->columnCount() != int(m_larguraNatural.size()))
        return;
    const int disponivel = DBGrid1->horizontalHeader()->width();
    int curtas = 0, folga = 0;
    for (const int c : {0, 1, 4, 5, 6, 7}) {
        curtas += m_larguraNatural[std::size_t(c)];
        folga += m_larguraNatural[std::size_t(c)] - m_larguraMinima[std::size_t(c)];
    }
    const int textosMinimos = m_larguraMinima[2] + m_larguraMinima[3];
    const int falta = std::clamp(curtas + textosMinimos - disponivel, 0, folga);
    int cedido = 0, restante = folga;
    for (const int c : {0, 1, 4, 5, 6, 7}) {
        const std::size_t i = std::size_t(c);
        const int podeCeder = m_larguraNatural[i] - m_larguraMinima[i];
        // the share of each in the shortfall, rounded so that the whole of it is given
        const int cede = restante > 0 ? int((qint64(falta - cedido) * podeCeder + restante - 1) / restante) : 0;
        cedido += cede;
        restante -= podeCeder;
        DBGrid1->setColumnWidth(c, m_larguraNatural[i] - cede);
        curtas -= cede;
    }
    const int textos = std::max(textosMinimos, disponivel - curtas);
    const int descricao = std::max(m_larguraMinima[2], textos / 2);
    DBGrid1->setColumnWidth(2, descricao);
    DBGrid1->setColumnWidth(3, std::max(m_larguraMinima[3], textos - descricao));
}

bool TFrmGerar25::eventFilter(QObject *objeto, QEvent *event)
{
    // the titles are as wide as the viewport: the columns follow them
    if (objeto == DBGrid1->horizontalHeader() && event->type() == QEvent::Resize)
        ajustaColunasLog();
    if (objeto == DBGrid1->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        agendaAjusteLinhas(false);
    return QWidget::eventFilter(objeto, event);
}

void TFrmGerar25::ativaBarraLateral(bool ativo)
{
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
    cb->addItem(c == Combo::Ent ? texto.toUpper() : texto, dado ? QVariant(*dado) : QVariant());
    // adding to an empty list selects nothing, as the list's verbs expect
    if (cb->count() == 1)
        cb->setCurrentIndex(-1);
}

void TFrmGerar25::mudaIndice(Combo c, int i)
{
    QComboBox *cb = combo(c);
    cb->setCurrentIndex(i >= 0 && i < cb->count() ? i : -1);
}

int TFrmGerar25::indice(Combo c) const { return combo(c)->currentIndex(); }

QString TFrmGerar25::texto(Combo c) const
{
    const QComboBox *cb = combo(c);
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
    return v.isValid() && ok ? std::optional<qint64>(n) : std::nullopt;
}

void TFrmGerar25::ativaAba(int i)
{
    entregaAchados();
    if (i >= 0 && i < PageGeral->count())
        PageGeral->setCurrentIndex(i);
}

void TFrmGerar25::mostraAba(Aba aba, bool visivel)
{
    entregaAchados();
    PageGeral->setTabVisible(PageGeral->indexOf(aba == Aba::SQL ? TabSQL : TabErros), visivel);
}

void TFrmGerar25::clicaCaixa(Caixa c)
{
    if (c == Caixa::MarcarTodos)
        CheckBoxREMClick();
    else if (c != Caixa::Vazio) // a group's box
        CkOrcamClick();
}

bool TFrmGerar25::marcada(Caixa c) const { return caixa(c)->isChecked(); }

void TFrmGerar25::marcaCaixa(Caixa c, bool m) { caixa(c)->setChecked(m); }

void TFrmGerar25::limpaLista(ListaMarcavel l) { lista(l)->clear(); }

int TFrmGerar25::contagem(ListaMarcavel l) const { return lista(l)->count(); }

void TFrmGerar25::adicionaItem(ListaMarcavel l, const QString &texto)
{
    auto *it = new QListWidgetItem(texto, lista(l));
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
    aplicaAvancos(); // the bars as they stand before anything is painted
    // the run's findings reach the log grid a batch at a time: each batch costs the grid a pass
    if (!m_ultimoLote.isValid() || m_ultimoLote.elapsed() >= 250)
        entregaAchados();
    QCoreApplication::processEvents();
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
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TFrmGerar25::fecha()
{
    // queued: the engine is still on the stack when it asks
    QMetaObject::invokeMethod(moldura(this), &QWidget::close, Qt::QueuedConnection);
}
