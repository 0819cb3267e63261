#include "generator/uDm_GerarBase.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/uAppException.h"
#include "generator/execucao_gerar.h"
#include "generator/log_erros.h"
#include "generator/ret_formatter.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVoverer.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/brformat.h"
#include "platform/text/exceptions.h"
#include "platform/text/win1252.h"
#include "platform/ui/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

using generator::Combo;
using generator::ImagemArquivo;
using generator::ListaMarcavel;
using generator::Rotulo;

namespace generator {

void ContaLinhas::adiciona(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // a JSON file is one long line: look for line ends, not at every byte
    const char *p = bytes.data();
    const char *const fim = p + bytes.size();
    if (m_naPrimeira) {
        const auto *lf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(fim - p)));
        const char *const ate = lf ? lf : fim;
        if (m_primeiraVazia)
            m_primeiraVazia = std::all_of(p, ate, [](char c) { return c == '\r'; });
        if (lf) {
            m_naPrimeira = false;
            ++m_quebras;
            p = lf + 1;
        } else {
            p = fim;
        }
    }
    while (p < fim) {
        const auto *lf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(fim - p)));
        if (!lf)
            break;
        ++m_quebras;
        p = lf + 1;
    }
    m_ultimo = fim[-1];
}

int ContaLinhas::linhas() const
{
    const qint64 linhas = m_quebras + (m_ultimo != '\n' ? 1 : 0);
    if (linhas > 1)
        return int(linhas);
    return linhas == 1 && !m_primeiraVazia ? 1 : 0;
}

QString TEdicaoGerar::formataCampo(TdmGerarBase &, const QString &, QStringView Tipo, const QString &Campo, int Tamanho,
                                   int) const
{
    return Ret(Tipo, Campo, Tamanho);
}

QString TEdicaoJson::extensao() const { return u".JSON"_s; }

QString TEdicaoJson::Ret(QStringView Tipo, const QString &Campo, int Tamanho) const
{
    return json::Ret(Tipo, Campo, Tamanho);
}
} // namespace generator

namespace {

// Runs a step on leaving the scope, whatever happens.
template<class F>
struct AoSair {
    F f;
    ~AoSair() { f(); }
};
template<class F>
AoSair(F) -> AoSair<F>;

const QString kRemedioErro = u"CORRIJA O PROBLEMA INDICADO E GERE OS ARQUIVOS NOVAMENTE."_s;

// The text of an error as the log keeps it.
QString mensagemDe(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const platform::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"Erro desconhecido."_s;
    }
}

generator::TTela &exigeTela(generator::TTela *tela)
{
    if (!tela)
        throw platform::Exception(u"A janela de geração não foi informada ao gerador."_s);
    return *tela;
}

} // namespace

TdmGerarBase::TdmGerarBase(std::shared_ptr<const generator::TEdicaoGerar> edicao, QObject *owner)
    : TdmBase(owner), CDS(u"CDS"_s), cdsPPA(u"cdsPPA"_s), CdsLog(u"CdsLog"_s), m_edicao(std::move(edicao))
{
    if (!m_edicao)
        m_edicao = std::make_shared<generator::TEdicaoJson>();
    CDS.setFilterCaseInsensitive(true);
    registraQuery(CDS);
    cdsPPA.setCommandText(u"SELECT FIRST 1 *  FROM PPA_CADASTRO WHERE MODULO = 'PPA'"_s);
    registraQuery(cdsPPA);
    registraClientDataSet(CdsLog);
    generator::recriaLog(CdsLog);
    try {
        DataModuleCreate();
    } catch (...) {
        trataErro(std::current_exception());
    }
}

TdmGerarBase::~TdmGerarBase()
{
    // a file still open is not complete: it goes with its temporary file, never under its name
    m_arquivo.reset();
}

void TdmGerarBase::DataModuleCreate()
{
    // without the main data module (the log preview of a test) there is no entity row
    if (!DM)
        return;
    if (!DM->CdsCliente.active())
        DM->CdsCliente.open();
    const QString est = DM->CdsCliente.fieldByName(u"est"_s).asString();
    const QString mexer = DM->CdsCliente.fieldByName(u"mexer"_s).asString();
    auto objeto = std::make_shared<pcasp::TPCASP>(est, mexer, std::make_shared<pcasp::TPCASPDataVoverer>(), -1);
    if (pcasp::IPCASPPtr *global = m_edicao->PCASP_OBJ())
        *global = std::move(objeto);
}

void TdmGerarBase::trataErro(std::exception_ptr erro)
{
    try {
        if (aoErro)
            aoErro(erro);
        else
            TfrmAppException::instance().AppException(erro);
    } catch (...) {
        // the handler shows what it can; nothing may escape from here
    }
}

// ---------------------------------------------------------------- writers' operations

bool TdmGerarBase::VerificaSeFazREM()
{
    if (PararProgresso)
        return false;
    const QString tipo = ArqJSON.left(qMax<qsizetype>(0, ArqJSON.size() - m_edicao->extensao().size()));
    const bool faz = tipoMarcado(tipo);
    if (!faz)
        ProcedureVazia();
    return faz;
}

bool TdmGerarBase::tipoMarcado(const QString &tipo) const
{
    const generator::TTela &t = exigeTela(tela);
    int i = t.indiceDe(ListaMarcavel::REM, tipo);
    for (const char16_t *sufixo : {u" (Novo 2014)", u" (Folha Pagto.)", u" (Vetado)"}) {
        if (i >= 0)
            break;
        i = t.indiceDe(ListaMarcavel::REM, tipo + QString::fromUtf16(sufixo));
    }
    return i >= 0 && t.marcado(ListaMarcavel::REM, i);
}

bool TdmGerarBase::temArquivoMarcado(const generator::PlanoGeracao &plano) const
{
    const generator::TTela &t = exigeTela(tela);
    for (const generator::GrupoPlano &grupo : plano) {
        if (!t.marcada(grupo.caixa))
            continue;
        for (const generator::EntradaPlano &entrada : grupo.escritores)
            if (entrada.porta.abre(m_periodo.ano) && tipoMarcado(entrada.escritor.tipo))
                return true;
    }
    return false;
}

bool TdmGerarBase::Cria_Arquivo()
{
    if (PararProgresso || !VerificaSeFazREM())
        return false;
    generator::TTela &t = exigeTela(tela);
    Advertencia = false;
    QtdErros = 0;
    TemRegistro = false;
    Arq = ArqJSON.toLower();
    QtdLinha = 0;

    // a blank folder field would send the files to the root folder
    if (platform::text::isBlank(t.pasta()))
        throw platform::EFileError(u"Local onde o Arquivo será gerado Inexistente!"_s);
    // the older file goes now, so that a run that fails leaves no stale file under the name;
    // the new one takes its group and mode
    const QString caminho = getCaminho() + Arq;
    platform::removeReplacedFileOrFail(caminho);
    // the checked save: a private folder beside it, the file synced and renamed at the close
    auto arquivo = std::make_unique<platform::SafeFile>(caminho);
    if (!arquivo->open())
        throw platform::EFileError(u"Não foi possível criar o arquivo \"%1\": %2"_s.arg(caminho, arquivo->errorString()));
    m_arquivo = std::move(arquivo);
    m_inicioLinha = -1;
    m_linhasGravadas = {};
    m_linhasDoArquivo.reset();

    // the row is complete before events run, so that a cancel there finds a whole row
    m_linha = t.adicionaArquivo(Arq, ImagemArquivo::SendoPreenchido);
    PREENCHEPROGRESS();
    t.adicionaSubItem(m_linha, TipoREM);
    ProcessMessages();
    if (PararProgresso)
        return false; // the cancel has closed the file and completed its row
    t.focaArquivos();
    t.incrementaGeral();
    return true;
}

void TdmGerarBase::PREENCHEPROGRESS()
{
    generator::TTela &t = exigeTela(tela);
    t.adicionaSubItem(m_linha, u"Concluído!"_s);
    t.criaBarraArquivo(m_linha);
    m_temBarra = true;
}

void TdmGerarBase::SQL(const QString &T, bool FILTER, const generator::escritores::Arranjo &ARRANJO)
{
    generator::TTela &t = exigeTela(tela);
    t.adicionaLinhaMemo(u"--********** "_s + ArqJSON.toUpper() + u" **********"_s);
    t.adicionaLinhaMemo(u" "_s);
    t.adicionaLinhaMemo(T);
    for (int i = 0; i < 3; ++i)
        t.adicionaLinhaMemo(u" "_s);

    CDS.setFiltered(false);
    CDS.setFilter(QString());
    CDS.close();
    CDS.setFilterRecord(nullptr);
    CDS.setOrderRecord(nullptr);
    CDS.setCommandText(T);
    // a writer only reads: its query runs in a read-only transaction of its own
    CDS.setReadOnly(true);
    CDS.open();
    if (FILTER && !EMPRESA.isEmpty()) {
        // the entity goes into the filter as a number written back, never as typed text
        const qint64 empresa = platform::br::strToInt(platform::text::trimBlanks(EMPRESA).toString());
        CDS.setFilter(u" EMPRESA = '"_s + QString::number(empresa) + u"' "_s);
    }
    if (ARRANJO)
        // the view is the arrangement's answer as it is, the entity filter applied on the way
        CDS.setArrangedRows(ARRANJO(*CDS.store()));
    else if (!CDS.filter().isEmpty())
        CDS.setFiltered(true);
    CDS.first();
    const int linhas = CDS.recordCount();
    if (linhas > 0)
        TemRegistro = true;
    if (m_temBarra)
        t.mostraBarraArquivo(m_linha, linhas + 1);
}

void TdmGerarBase::Incrementa()
{
    if (CDS.active())
        CDS.next();
    if (m_temBarra && tela)
        tela->avancaBarraArquivo(m_linha);
    // the checkpoint runs on every row; the window decides whether its events are due
    if (tela)
        tela->processaEventosEntreLinhas();
    checkpoint();
    // after a cancel the writer's row loop ends here
    if (PararProgresso && CDS.active())
        CDS.last();
}

void TdmGerarBase::Log(const QString &DESCRICAO, const QString &RESOLVER, int REGISTRO)
{
    generator::TTela &t = exigeTela(tela);
    tipoERRO = Advertencia ? u"ADVERTENCIA"_s : u"ERRO"_s;
    for (QString &slot : ErrosTabelas) {
        if (slot == ArqJSON)
            break;
        if (slot.isEmpty()) {
            slot = ArqJSON;
            t.adicionaItem(Combo::XML, ArqJSON);
            break;
        }
    }
    if (!Advertencia) {
        ++ErrosGeral;
        ++QtdErros;
        t.mudaTexto(Rotulo::ContaErros,
                    QString::number(ErrosGeral) + (ErrosGeral == 1 ? u" Erro Encontrado."_s : u" Erros Encontrados."_s));
    }
    if (!CdsLog.active())
        generator::recriaLog(CdsLog);
    const generator::MomentoDoAchado agora = generator::momentoDoAchado();
    generator::adicionaAchado(
        CdsLog, generator::Achado{tipoERRO, TipoREM, ArqJSON, REGISTRO, DESCRICAO, RESOLVER, agora.data, agora.hora});
    CdsLog.setFiltered(false);
    CdsLog.setFilter(u" "_s);
    // a run may find thousands: as between rows, the window decides whether events are due
    if (tela)
        tela->processaEventosEntreLinhas();
    checkpoint();
    Advertencia = false;
}

QString TdmGerarBase::Ret(QStringView Tipo, const QString &Campo, int Tamanho) const
{
    return m_edicao->Ret(Tipo, Campo, Tamanho);
}

QString TdmGerarBase::Ret(QStringView Tipo, const platform::db::Value &Campo, int Tamanho) const
{
    return m_edicao->Ret(Tipo, platform::db::valueAsString(Campo), Tamanho);
}

void TdmGerarBase::GravaLinha(const QString &Linha)
{
    if (PararProgresso)
        return;
    grava(platform::text::toWin1252(Linha), true);
}

void TdmGerarBase::GravaTrecho(QByteArrayView bytes)
{
    if (!PararProgresso)
        grava(bytes, false);
}

void TdmGerarBase::GravaFimLinha(QByteArrayView bytes)
{
    if (!PararProgresso)
        grava(bytes, true);
}

void TdmGerarBase::grava(QByteArrayView bytes, bool fimLinha)
{
    if (!m_arquivo)
        throw platform::EFileError(u"Nenhum arquivo aberto para gravar."_s);
    const auto falha = [this] {
        return platform::EFileError(
            u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(m_arquivo->fileName(), m_arquivo->errorString()));
    };
    if (m_inicioLinha < 0 && !fimLinha)
        m_inicioLinha = m_arquivo->pos();
    // a write that fails (a full disk) fails the run here; the file is dropped at its close
    if (!m_arquivo->write(bytes))
        throw falha();
    m_linhasGravadas.adiciona(bytes);
    if (!fimLinha)
        return;
    if (!m_arquivo->write(QByteArrayView("\r\n", 2)))
        throw falha();
    m_linhasGravadas.adiciona("\r\n");
    m_inicioLinha = -1;
    ++QtdLinha;
}

void TdmGerarBase::Fechar_Arquivo()
{
    if (!m_arquivo)
        return;
    std::unique_ptr<platform::SafeFile> arquivo = std::move(m_arquivo);
    const qint64 inicioLinha = std::exchange(m_inicioLinha, -1);
    if (PararProgresso) {
        // a cancel or a failure: the temporary file goes, nothing takes the file's name
        arquivo->cancel();
        arquivo.reset();
        m_descartado = true;
        completaLinha();
        return;
    }
    // a line begun and never ended leaves the file as it was before the line; the file takes
    // its name only once every byte is on the disk
    const bool ok = (inicioLinha < 0 || arquivo->truncate(inicioLinha)) && arquivo->commit();
    if (ok) {
        m_arquivosGerados.insert(Arq);
        // the file holds what went into it, unless a line was taken out again
        if (inicioLinha < 0)
            m_linhasDoArquivo = m_linhasGravadas.linhas();
        completaLinha();
        return;
    }
    // the file is not complete: its row shows a stopped file and the run ends
    const platform::EFileError erro(
        u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(arquivo->fileName(), arquivo->errorString()));
    registraInterrupcao(false, u"GERAÇÃO INTERROMPIDA POR ERRO: "_s + erro.message(), kRemedioErro);
    m_interrupcao->descartado = true;
    arquivo->cancel();
    arquivo.reset();
    PararProgresso = true;
    m_descartado = true;
    completaLinha();
    throw erro;
}

void TdmGerarBase::DescartaArquivo()
{
    if (!m_arquivo)
        return;
    std::unique_ptr<platform::SafeFile> arquivo = std::move(m_arquivo);
    m_inicioLinha = -1;
    arquivo->cancel();
    arquivo.reset();
    m_linhasDoArquivo = 0;
    completaLinha();
}

void TdmGerarBase::completaLinha()
{
    generator::TTela &t = exigeTela(tela);
    const int linha = m_linha;
    const QString caminho = getCaminho() + Arq;
    const QFileInfo info(caminho);
    const qint64 kb = info.exists() ? tamanhoKb(info.size()) : 1;

    if (m_temBarra)
        t.avancaBarraArquivo(linha);
    ProcessMessages();
    if (m_temBarra)
        t.escondeBarraArquivo(linha);
    m_temBarra = false;

    if (std::exchange(m_descartado, false)) {
        // nothing of the file is on disk: no lines, no size, and the row says why
        const bool cancelado = !m_interrupcao || m_interrupcao->cancelada;
        m_linhasDoArquivo.reset();
        t.mudaSubItem(linha, 1, cancelado ? u"Cancelado!"_s : u"Interrompido!"_s);
        t.adicionaSubItem(linha, QString());
        t.adicionaSubItem(linha, platform::br::dateToStr(QDate::currentDate()));
        t.adicionaSubItem(linha, QString());
        t.adicionaSubItem(linha, cancelado ? u"ARQUIVO DESCARTADO: GERAÇÃO CANCELADA"_s
                                           : u"ARQUIVO DESCARTADO: GERAÇÃO INTERROMPIDA POR ERRO"_s);
        t.mudaImagem(linha, ImagemArquivo::Advertencia);
        QtdErros = 0;
        QtdLinha = 0;
        CDS.setFiltered(false);
        CDS.setFilter(QString());
        return;
    }
    const int linhasDoArquivo = m_linhasDoArquivo ? *m_linhasDoArquivo : Quantaslin(caminho);
    m_linhasDoArquivo.reset();
    t.adicionaSubItem(linha, QString::number(linhasDoArquivo));
    t.adicionaSubItem(linha, platform::br::dateToStr(QDate::currentDate()));
    t.adicionaSubItem(linha, QString::number(kb) + u" Kb"_s);
    if (QtdErros > 0) {
        t.adicionaSubItem(linha, QString::number(QtdErros) + u" REGISTROS COM ERROS!"_s);
        t.mudaImagem(linha, ImagemArquivo::ComErros);
        ExisteErro = true;
        ++Erro;
    } else {
        t.adicionaSubItem(linha, QString());
        t.mudaImagem(linha, PararProgresso ? ImagemArquivo::Advertencia
                            : !TemRegistro ? ImagemArquivo::SemRegistros
                                           : ImagemArquivo::Gerado);
    }
    QtdErros = 0;
    QtdLinha = 0;
    CDS.setFiltered(false);
    CDS.setFilter(QString());
}

// ---------------------------------------------------------------- helpers

QString TdmGerarBase::getCaminho() const
{
    QString pasta = exigeTela(tela).pasta();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += u'/';
    return pasta;
}

QString TdmGerarBase::getCaminhoLogXML() { return PastaPrograma(); }

int TdmGerarBase::Quantaslin(const QString &NomeDoArquivo)
{
    QFile f(NomeDoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    generator::ContaLinhas conta;
    qint64 lidos = 0;
    char buf[65536];
    while ((lidos = f.read(buf, sizeof buf)) > 0)
        conta.adiciona(QByteArrayView(buf, lidos));
    return conta.linhas();
}

qint64 TdmGerarBase::tamanhoKb(qint64 bytes)
{
    const qint64 q = bytes / 1024, r = bytes % 1024;
    return r > 512 || (r == 512 && (q % 2) != 0) ? q + 1 : q;
}

void TdmGerarBase::ProcessMessages()
{
    if (tela)
        tela->processaEventos();
    checkpoint();
}

void TdmGerarBase::ProcedureVazia() { ProcessMessages(); }

void TdmGerarBase::DESCON_BALCO_TCE(const QString &) {}

QString TdmGerarBase::DoubleQuotedStr(const QString &S) { return u'"' + S + u'"'; }

// ---------------------------------------------------------------- the error log

void TdmGerarBase::reiniciaLog()
{
    RelLog.identificacao = {};
    generator::reiniciaLog(CdsLog, arquivoLog());
    m_logDaExecucao = m_emExecucao;
}

void TdmGerarBase::registraInterrupcao(bool cancelada, const QString &motivo, const QString &remedio)
{
    if (m_interrupcao)
        return;
    // the file whose row is still open: being written, or its row being completed
    const bool aberto = m_arquivo || m_temBarra;
    m_interrupcao = Interrupcao{aberto ? ArqJSON : QString(), TipoREM, motivo, remedio, cancelada, m_arquivo != nullptr};
}

void TdmGerarBase::salvaLogInterrompido()
{
    const std::optional<Interrupcao> i = std::exchange(m_interrupcao, std::nullopt);
    if (!i || !m_logDaExecucao)
        return;
    if (!CdsLog.active())
        generator::recriaLog(CdsLog);
    const generator::MomentoDoAchado agora = generator::momentoDoAchado();
    QString remedio = i->remedio;
    if (i->descartado)
        remedio = u"O ARQUIVO %1 NÃO FOI GERADO. "_s.arg(i->arquivo) + remedio;
    generator::adicionaAchado(
        CdsLog, generator::Achado{u"CANCELADO"_s, i->tipo, i->arquivo, 0, i->motivo, remedio, agora.data, agora.hora});
    if (i->cancelada) {
        salvaLog();
    } else {
        // the failure was told already; a log that cannot be saved either (the same full disk)
        // keeps the older file and adds no second box
        try {
            salvaLog();
        } catch (const std::exception &) {}
    }
    if (tela)
        tela->mostraAba(generator::Aba::Erros, true);
}

void TdmGerarBase::salvaLog() { generator::salvaLog(CdsLog, arquivoLog(), RelLog.identificacao); }

// ---------------------------------------------------------------- runs, cancel and close

bool TdmGerarBase::executaGeracao(const std::function<void()> &corpo)
{
    // the window's button stays clickable during a run and events are processed inside it
    if (m_emExecucao)
        return false;
    m_emExecucao = true;
    m_cancelPedido = false;
    m_logDaExecucao = false;
    m_interrupcao.reset();
    m_arquivosPrevistos = 0;
    m_arquivosGerados.clear();
    bool ok = true;
    try {
        corpo();
    } catch (...) {
        ok = false;
        const std::exception_ptr erro = std::current_exception();
        registraInterrupcao(false, u"GERAÇÃO INTERROMPIDA POR ERRO: "_s + mensagemDe(erro), kRemedioErro);
        // nothing more is written; a file that was open ends as a stopped file
        PararProgresso = true;
        m_cancelando = true; // no cancel runs in the middle of the clean-up
        try {
            Fechar_Arquivo();
        } catch (...) {
            m_inicioLinha = -1;
            m_arquivo.reset(); // an uncommitted file takes its temporary file with it
            m_temBarra = false;
        }
        m_cancelando = false;
        if (tela) {
            tela->cursorPadrao();
            tela->ativaSelecao(true);
            tela->ativaBarraLateral(true);
        }
        trataErro(comEstadoDaPasta(erro));
    }
    // a stopped run never leaves a log that reads as a run without findings
    try {
        salvaLogInterrompido();
    } catch (...) {
        trataErro(std::current_exception());
    }
    m_emExecucao = false;
    m_cancelPedido = false;
    if (m_fecharPedido) {
        m_fecharPedido = false;
        if (tela)
            tela->fecha();
    }
    return ok;
}

void TdmGerarBase::defineExercicio(int ano)
{
    m_exercicio = ano;
    Mexer = QString::number(ano);
}

void TdmGerarBase::definePeriodo(const generator::Periodo &p)
{
    m_periodo = p;
    EMPRESA = QString::number(p.empresa);
    MES = u"'%1'"_s.arg(p.mes, 2, 10, QLatin1Char('0'));
    Mexer = QString::number(p.ano);
}

QStringList TdmGerarBase::tiposPrevistos(const generator::PlanoGeracao &plano, int ano) const
{
    const generator::TTela &t = exigeTela(tela);
    QStringList tipos;
    for (const generator::GrupoPlano &grupo : plano) {
        if (!t.marcada(grupo.caixa))
            continue;
        for (const generator::EntradaPlano &entrada : grupo.escritores)
            if (entrada.porta.abre(ano) && !entrada.escritor.pendente && tipoMarcado(entrada.escritor.tipo)
                && !tipos.contains(entrada.escritor.tipo))
                tipos << entrada.escritor.tipo;
    }
    return tipos;
}

void TdmGerarBase::executaPlano(const generator::PlanoGeracao &plano)
{
    generator::TTela &t = exigeTela(tela);
    // the files this run is to write, to say how far a stopped run got
    m_arquivosPrevistos = int(tiposPrevistos(plano, m_periodo.ano).size());
    m_arquivosGerados.clear();
    for (const generator::GrupoPlano &grupo : plano) {
        if (!t.marcada(grupo.caixa))
            continue;
        TipoREM = grupo.TipoREM;
        for (const generator::EntradaPlano &entrada : grupo.escritores)
            if (entrada.porta.abre(m_periodo.ano))
                generator::escritores::executaEscritor(*this, entrada.escritor);
    }
}

void TdmGerarBase::iniciaForm() { generator::iniciaForm(*this); }

void TdmGerarBase::leINI() { generator::leINI(exigeTela(tela)); }

void TdmGerarBase::gravaIni() { generator::gravaIni(exigeTela(tela)); }

void TdmGerarBase::PreencheEscolheArq() { generator::PreencheEscolheArq(exigeTela(tela)); }

bool TdmGerarBase::botaoGerar() { return generator::botaoGerar(*this, m_edicao->plano()); }

bool TdmGerarBase::Cancelar()
{
    if (!m_emExecucao)
        return false;
    m_cancelPedido = true;
    return true;
}

bool TdmGerarBase::pedeFechamento()
{
    if (!m_emExecucao)
        return true;
    m_fecharPedido = true;
    m_cancelPedido = true;
    return false;
}

void TdmGerarBase::checkpoint()
{
    if (!m_cancelPedido || m_cancelando)
        return;
    m_cancelPedido = false;
    if (m_emExecucao && !PararProgresso)
        executaCancelamento();
}

void TdmGerarBase::executaCancelamento()
{
    m_cancelando = true;
    AoSair fim{[this] { m_cancelando = false; }};
    registraInterrupcao(true,
                        m_fecharPedido ? u"GERAÇÃO CANCELADA PELO USUÁRIO (JANELA FECHADA DURANTE A GERAÇÃO)"_s
                                       : u"GERAÇÃO CANCELADA PELO USUÁRIO"_s,
                        u"GERE OS ARQUIVOS NOVAMENTE PARA CONCLUIR A REMESSA."_s);
    PararProgresso = true;
    QtdErros = 0;
    TemRegistro = true;
    Fechar_Arquivo();
    if (!tela)
        return;
    tela->cursorPadrao();
    tela->processaEventos();
    tela->ativaSelecao(true);
    tela->ativaBarraLateral(true);
    if (!m_fecharPedido) {
        tela->mensagem(u"Progresso Cancelado"_s, platform::ui::DlgType::Information);
        return;
    }
    // the window goes once the run has stopped: before that, the user learns that the folder
    // does not hold a remittance to send
    tela->mensagem(u"Geração cancelada: a janela foi fechada antes do fim da geração.\n\n"_s + estadoDaPasta(),
                   platform::ui::DlgType::Warning);
}

QString TdmGerarBase::estadoDaPasta() const
{
    const QString pasta = QDir::toNativeSeparators(platform::text::trimBlanks(tela ? tela->pasta() : QString()).toString());
    const QString gerados = QString::number(arquivosGerados());
    if (arquivosGerados() < m_arquivosPrevistos)
        return u"A pasta \"%1\" contém uma remessa incompleta (%2 de %3 %4). Não envie estes arquivos ao TCE: gere "
               u"os arquivos novamente para concluir a remessa."_s.arg(pasta, gerados, QString::number(m_arquivosPrevistos),
                                                                       m_arquivosPrevistos == 1 ? u"arquivo"_s
                                                                                                : u"arquivos"_s);
    if (arquivosGerados() == 1)
        return u"O arquivo foi gravado na pasta \"%1\", mas a geração não chegou ao fim. Gere-o novamente antes "
               u"de enviá-lo ao TCE."_s.arg(pasta);
    return u"Os %1 arquivos foram gravados na pasta \"%2\", mas a geração não chegou ao fim. Gere os arquivos "
           u"novamente antes de enviá-los ao TCE."_s.arg(gerados, pasta);
}

std::exception_ptr TdmGerarBase::comEstadoDaPasta(std::exception_ptr erro) const
{
    // a save that failed once the writers had begun (a full pen drive, a file that cannot be
    // replaced) leaves part of the remittance in the folder: its box says how much
    if (m_arquivosPrevistos == 0 || !tela)
        return erro;
    try {
        std::rethrow_exception(erro);
    } catch (const platform::EFileError &e) {
        return std::make_exception_ptr(platform::EFileError(e.message() + u"\n\n"_s + estadoDaPasta()));
    } catch (...) {}
    return erro;
}

// ---------------------------------------------------------------- the error-log report

void TdmGerarBase::RelLogBeforePrint()
{
    if (DM)
        DM->RelLogBeforePrint();
}
