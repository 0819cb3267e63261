#include "screens/anexo15.h"

#include "screens/officelock.h"

#include "app/Intercept_FireDAC.h"
#include "platform/file/safefile.h"
#include "platform/file/privatefolder.h"
#include "platform/file/replace.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace anexo15 {

using platform::ui::Icon;

const std::array<QString, 7> MRef = {QString(),
                                     QStringLiteral(" Fev "),
                                     QStringLiteral(" Ab "),
                                     QStringLiteral(" Jun "),
                                     QStringLiteral(" Ago "),
                                     QStringLiteral(" Out "),
                                     QStringLiteral(" Dez ")};

const QString kCaptionAtencao = QStringLiteral("Atenção");
const QString kMsgCaminho = QStringLiteral("O Caminho da Planilha informado não existe!");
const QString kMsgSemDados =
    QStringLiteral("Dados não encontrados. Gere as informações no módulo Raraz, Relatórios, 25 - Art 167-A da CF - "
                   "Percentual Receitas/Despesas Correntes");
const QString kMsgSucesso = QStringLiteral("Planilha preenchida com Sucesso!");
const QString kMsgErro = QStringLiteral("Erro ao preencher a Planilha, contate o suporte do Sistema!");
const QString kMsgProtegida = QStringLiteral("A planilha está protegida contra gravação.");
const QString kMsgAberta = QStringLiteral("A planilha está aberta em outro programa; feche-a e tente de novo.");
const QString kMsgOutroGrupo =
    QStringLiteral("A planilha pertence a um grupo do qual você não faz parte; gravá-la mudaria o grupo e tiraria o "
                   "acesso dos colegas.");
// the checked save's own words for such a link
const QString kMsgLinkAlheio =
    QStringLiteral("A planilha não pode ser gravada: o nome é um link simbólico de outro usuário.");
const QString kMotivoNaoExcel97 = QStringLiteral("o arquivo não é uma pasta de trabalho do Excel 97-2003");

QString MsgErro(const QString &motivo)
{
    QString m = motivo.trimmed();
    if (m.isEmpty())
        return kMsgErro;
    m[0] = m[0].toUpper();
    if (!m.endsWith(u'.') && !m.endsWith(u'!') && !m.endsWith(u'?'))
        m += u'.';
    return kMsgErro + QStringLiteral("\n\n") + m;
}

QString MsgNaoAberta(const QString &caminho, bool preenchida)
{
    return QStringLiteral("A planilha foi %1 em \"%2\", mas nenhum programa deste computador a abriu; abra-a em um "
                          "programa de planilhas.")
        .arg(preenchida ? QStringLiteral("preenchida e salva") : QStringLiteral("salva"), QDir::toNativeSeparators(caminho));
}

QString MsgNaoComum(const QString &caminho, unsigned modo)
{
    QString tipo = QStringLiteral("um arquivo especial");
    if (S_ISFIFO(modo))
        tipo = QStringLiteral("um pipe nomeado (FIFO)");
    else if (S_ISSOCK(modo))
        tipo = QStringLiteral("um socket");
    else if (S_ISCHR(modo) || S_ISBLK(modo))
        tipo = QStringLiteral("um dispositivo");
    return QStringLiteral("O Caminho da Planilha informado não é um arquivo comum: \"%1\" é %2, não uma planilha.")
        .arg(QDir::toNativeSeparators(caminho), tipo);
}

QString MsgGrande(const QString &caminho, qint64 bytes)
{
    constexpr qint64 mb = qint64(1) << 20;
    return QStringLiteral("O arquivo \"%1\" tem %2 MB, muito mais do que uma planilha do Anexo XV (até %3 MB), e não "
                          "foi lido. Confira o Caminho da Planilha informado.")
        .arg(QDir::toNativeSeparators(caminho))
        .arg((bytes + mb - 1) / mb)
        .arg(kTamanhoMaximo / mb);
}

QString MsgAberta(const QString &motivo)
{
    return motivo.isEmpty() ? kMsgAberta : kMsgAberta + QStringLiteral("\n\n") + motivo;
}

QString MsgPastaRecusa(const QString &motivo)
{
    return QStringLiteral("A planilha não pode ser substituída nesta pasta: %1.").arg(motivo);
}

QString MsgSemAba(const QString &nomeAba)
{
    return QStringLiteral("A aba \"%1\" não foi encontrada na planilha.").arg(nomeAba);
}

namespace {

// The wait cursor while the office works; messages are shown without it.
class Ocupado {
public:
    Ocupado()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_ativo = true;
        }
    }
    ~Ocupado()
    {
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
    }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    bool m_ativo = false;
};

void checaBimestre(int bimestre)
{
    if (bimestre < 1 || bimestre > 6)
        throw std::invalid_argument("bimestre fora de 1 a 6");
}

// The Art. 167-A comparison; any failure (no formula there, a text, an error) just skips it.
void Compara(screens::Workbook &pasta, int aba, int deslocamento)
{
    try {
        const int linhaRazao = 24 - deslocamento;
        const int linhaLimite = 28 - deslocamento;
        if (!pasta.hasFormula(aba, linhaRazao, 3))
            return;
        const std::optional<double> razao = pasta.number(aba, linhaRazao, 3);
        const std::optional<double> limite = pasta.number(aba, linhaLimite, 3);
        if (!razao || !limite)
            return;
        if (const std::optional<double> excesso = Excesso(*razao, *limite)) {
            for (int coluna = 4; coluna <= 6; ++coluna)
                pasta.setNumber(aba, linhaLimite, coluna, *excesso);
            pasta.recalculate();
        }
    } catch (const std::exception &) {}
}

// What killed fills left in the safe temporary folder (the office's copies and profiles); only
// this user's, made on this computer by a process that is gone. Called once the engine is up: the
// office's engine removes there first what its killed offices left, whose pipes are named after
// their profiles.
void LimpaRestosTemporarios()
{
    const platform::TemporaryFolder temporaria = platform::safeTemporaryFolder();
    if (!temporaria.path.isEmpty())
        platform::removeStaleTemporaries(temporaria.path);
}

Usuario usuarioAtual()
{
    Usuario u;
    u.uid = ::geteuid();
    u.grupos.push_back(::getegid());
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> g(static_cast<size_t>(n));
        const int lidos = ::getgroups(n, g.data());
        for (int i = 0; i < lidos; ++i)
            u.grupos.push_back(g[size_t(i)]);
    }
    return u;
}

// The file the fill replaces, as the checked save finds it: the name, or where the user's own
// links at it lead. A link another user made (in a shared folder) would aim the fill at a file
// of the user's: refused, with the reason in `recusa`.
QString Destino(const QString &caminho, QString &recusa)
{
    const platform::SaveTarget alvo = platform::saveTarget(caminho);
    if (alvo.path.isEmpty())
        recusa = alvo.linkOfAnotherUser ? kMsgLinkAlheio : kMsgProtegida;
    return alvo.path;
}

// Why the workbook must not be replaced, before anything opens it; empty when it may. The
// checked save's own answer first (the folder's and the file's access, a sticky folder of
// someone else's), then the fill's: a file without a write bit is protected from everyone, and
// the copy could not keep a group the user is not in.
QString Recusa(const QString &alvo)
{
    const QFileInfo info(alvo);
    const int pasta = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta < 0)
        return kMsgProtegida;
    const platform::Replace substituir = platform::mayReplace(pasta, QFile::encodeName(info.fileName()));
    ::close(pasta);
    switch (substituir) {
    case platform::Replace::Allowed:
        break;
    case platform::Replace::FileClosed:
        return kMsgProtegida;
    case platform::Replace::FolderClosed:
    case platform::Replace::Sticky:
        return MsgPastaRecusa(platform::replaceRefusalReason(substituir));
    }
    struct stat st {};
    if (::stat(QFile::encodeName(alvo).constData(), &st) != 0)
        return kMsgProtegida;
    switch (PodeSubstituir({unsigned(st.st_mode), unsigned(st.st_uid), unsigned(st.st_gid)}, usuarioAtual())) {
    case Gravacao::Protegida:
        return kMsgProtegida;
    case Gravacao::OutroGrupo:
        return kMsgOutroGrupo;
    case Gravacao::Permitida:
        break;
    }
    // a read-only file system, an access list
    if (::access(QFile::encodeName(alvo).constData(), W_OK) != 0)
        return kMsgProtegida;
    return QString();
}

// A workbook refused on the descriptor the fill reads (swapped since the first look): the text is
// the user's box.
class PlanilhaRecusada : public std::runtime_error {
public:
    explicit PlanilhaRecusada(const QString &texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    QString texto() const { return m_texto; }

private:
    QString m_texto;
};

// A descriptor closed when it goes, unless closed before (a close whose failure counts).
class Descritor {
public:
    explicit Descritor(int fd) : m_fd(fd) {}
    ~Descritor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descritor(const Descritor &) = delete;
    Descritor &operator=(const Descritor &) = delete;
    int fd() const { return m_fd; }
    // False with errno set; an interrupted close has closed it.
    bool fecha()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int m_fd;
};

// The next piece of an open file, through interrupted reads: its size, 0 at the end, -1 with
// errno set.
ssize_t lePedaco(int fd, char *bloco, size_t tamanho)
{
    for (;;) {
        const ssize_t n = ::read(fd, bloco, tamanho);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

constexpr size_t kPedaco = 65536;

[[noreturn]] void falhaAoSalvar(const QString &motivo)
{
    throw screens::WorkbookError("Salvar a planilha: " + motivo.toStdString());
}

[[noreturn]] void falhaAoCopiar(const QString &motivo)
{
    throw screens::WorkbookError("Copiar a planilha para o LibreOffice: " + motivo.toStdString());
}
[[noreturn]] void falhaAoCopiar(int erro) { falhaAoCopiar(platform::systemErrorReason(erro)); }

// The private folder where the office reads its copy and writes the workbook.
std::unique_ptr<platform::PrivateFolder> PastaDeTrabalho()
{
    const platform::TemporaryFolder temporaria = platform::safeTemporaryFolder();
    if (temporaria.path.isEmpty())
        falhaAoCopiar(temporaria.refusal);
    auto pasta = std::make_unique<platform::PrivateFolder>(temporaria.path, platform::PrivateFolder::OtherPrograms);
    if (!pasta->isValid())
        falhaAoCopiar(pasta->errorString());
    return pasta;
}

// The office works on a copy in a private folder of the temporary folder, never on the
// workbook itself: an office that holds the file it read open keeps a Windows share from
// replacing it (EBUSY at the rename), and nothing of the office's ever lands beside it. The
// workbook is read through a descriptor that follows no link (the user's own links were followed
// already); the copy keeps its extension. Answers the copy's path.
QString CopiaParaOOffice(const QString &alvo, const platform::PrivateFolder &trabalho)
{
    // a named pipe put in the workbook's place since the first look must not hold the fill
    Descritor origem(::open(QFile::encodeName(alvo).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (origem.fd() < 0)
        falhaAoCopiar(errno);
    struct stat st {};
    if (::fstat(origem.fd(), &st) != 0)
        falhaAoCopiar(errno);
    if (!S_ISREG(st.st_mode))
        throw PlanilhaRecusada(MsgNaoComum(alvo, st.st_mode));
    if (st.st_size > kTamanhoMaximo)
        throw PlanilhaRecusada(MsgGrande(alvo, st.st_size));
    const QString extensao = QFileInfo(alvo).suffix();
    const QString nome = extensao.isEmpty() ? QStringLiteral("original") : QStringLiteral("original.") + extensao;
    Descritor copia(::openat(trabalho.fd(), QFile::encodeName(nome).constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copia.fd() < 0)
        falhaAoCopiar(errno);
    // in pieces: memory stays the same whatever the file
    char bloco[kPedaco];
    qint64 total = 0;
    for (;;) {
        const ssize_t lidos = lePedaco(origem.fd(), bloco, sizeof bloco);
        if (lidos < 0)
            falhaAoCopiar(errno);
        if (lidos == 0)
            break;
        total += lidos;
        // it grew since the look
        if (total > kTamanhoMaximo)
            throw PlanilhaRecusada(MsgGrande(alvo, total));
        for (ssize_t feito = 0; feito < lidos;) {
            const ssize_t n = ::write(copia.fd(), bloco + feito, size_t(lidos - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                falhaAoCopiar(errno);
            feito += n;
        }
    }
    if (!copia.fecha())
        falhaAoCopiar(errno);
    return trabalho.path() + u'/' + nome;
}

// The office writes the workbook beside its copy (under a name the copy's never takes), inside the private folder (the workbook's own
// folder may be shared: no one else may enter this one or swap a name for a link); the bytes,
// read back through a descriptor that follows no link, take the workbook's place through the
// checked save, with its owner, group and mode: a failure leaves the original as it was. What
// the office leaves in the folder (its lock, a half-written copy) goes with it. `trava` is the
// workbook's lock as the fill found it before the office.
void SalvaNoLugar(screens::Workbook &pasta, const QString &alvo, const platform::PrivateFolder &trabalho,
                  const screens::OfficeLock &trava)
{
    static const QByteArray kSalva = QByteArrayLiteral("preenchida.xls");
    pasta.saveAsExcel97(trabalho.path() + u'/' + QFile::decodeName(kSalva));
    const Descritor salva(trabalho.openForReading(kSalva));
    if (salva.fd() < 0)
        falhaAoSalvar(platform::systemErrorReason(errno));
    // an office may have opened it meanwhile: a lock there now that was not there before (a stale
    // one of this user's that could not be removed stays as it was)
    if (const screens::OfficeLock agora = screens::OfficeLock::examine(alvo); !trava.unchangedIn(agora))
        throw PlanilhaRecusada(MsgAberta(agora.reason()));
    platform::SafeFile arquivo(alvo);
    if (!arquivo.open())
        falhaAoSalvar(arquivo.errorString());
    char bloco[kPedaco];
    for (;;) {
        const ssize_t lidos = lePedaco(salva.fd(), bloco, sizeof bloco);
        if (lidos < 0)
            falhaAoSalvar(platform::systemErrorReason(errno));
        if (lidos == 0)
            break;
        if (!arquivo.write(QByteArrayView(bloco, lidos)))
            falhaAoSalvar(arquivo.errorString());
    }
    if (!arquivo.commit())
        falhaAoSalvar(arquivo.errorString());
}

} // namespace

QString NomeAba(int bimestre, const QString &exercicio)
{
    checaBimestre(bimestre);
    return QStringLiteral("Relação DC-RC") + MRef[bimestre] + exercicio;
}

int Deslocamento(int bimestre)
{
    checaBimestre(bimestre);
    return bimestre >= 4 ? 3 : 0;
}

std::array<std::pair<int, int>, 6> MesesDosPeriodos(int bimestre)
{
    checaBimestre(bimestre);
    std::array<std::pair<int, int>, 6> meses{};
    for (int k = 1; k <= 6; ++k) {
        const int m = (bimestre + k - 1) % 6 + 1;
        meses[k - 1] = {2 * m - 1, 2 * m};
    }
    return meses;
}

QString SqlFonte(int bimestre)
{
    // only the month columns vary with the bimester; an amount without a value counts as zero,
    // in every column
    QString periodos;
    const auto meses = MesesDosPeriodos(bimestre);
    for (int k = 0; k < 6; ++k)
        periodos += QStringLiteral(" COALESCE(R.VLR_REALIZADO_%1,0) + COALESCE(R.VLR_REALIZADO_%2,0) B%3,")
                        .arg(meses[k].first, 2, 10, QLatin1Char('0'))
                        .arg(meses[k].second, 2, 10, QLatin1Char('0'))
                        .arg(k + 1);
    return QStringLiteral("SELECT CASE WHEN R.TIPO_RELATORIO = 'RECEITA' THEN R.CODIGO+11"
                          " WHEN R.TIPO_RELATORIO = 'DESPESA' THEN R.CODIGO+14 END LINHA,")
           + periodos
           + QStringLiteral(" COALESCE(R.VLR_REALIZADO_ACUM,0) TOTAL,"
                            " IIF(R.TIPO_RELATORIO = 'DESPESA',COALESCE(R.VLR_RESTOS_PAGAR,0),0) RP_TOTAL,"
                            " IIF(R.TIPO_RELATORIO = 'DESPESA',COALESCE(R.VLR_RESTOS_PAGAR_CANC,0),0) RP_CANC,"
                            " IIF(R.TIPO_RELATORIO = 'DESPESA',COALESCE(R.VLR_REALIZADO_ACUM,0) + "
                            "COALESCE(R.VLR_RESTOS_PAGAR,0) - COALESCE(R.VLR_RESTOS_PAGAR_CANC,0),0) SALDO"
                            " FROM ANEXO_RREO_21 R"
                            " WHERE R.BIMESTRE = :BIMESTRE AND R.TIPO_RELATORIO IN ('RECEITA','DESPESA')");
}

std::vector<LinhaFonte> LeFonte(platform::db::Connection &conexao, int bimestre)
{
    Intercept_FireDAC::TFDQuery q(QStringLiteral("QrAnexo15"), &conexao);
    q.setSQL(SqlFonte(bimestre));
    q.params().set(QStringLiteral("BIMESTRE"), platform::db::Value(qint64(bimestre)));
    q.setReadOnly(true);
    q.open();
    std::vector<LinhaFonte> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaFonte l;
        l.LINHA = int(q.fieldByName(QStringLiteral("LINHA")).asInteger());
        for (int k = 0; k < 6; ++k)
            l.B[k] = q.fieldByName(QStringLiteral("B%1").arg(k + 1)).asFloat();
        l.TOTAL = q.fieldByName(QStringLiteral("TOTAL")).asFloat();
        l.RP_TOTAL = q.fieldByName(QStringLiteral("RP_TOTAL")).asFloat();
        l.RP_CANC = q.fieldByName(QStringLiteral("RP_CANC")).asFloat();
        l.SALDO = q.fieldByName(QStringLiteral("SALDO")).asFloat();
        linhas.push_back(l);
    }
    q.close();
    return linhas;
}

std::vector<Celula> CelulasDaLinha(const LinhaFonte &linha, int deslocamento)
{
    if (linha.LINHA == 12 || linha.LINHA == 18)
        return {};
    const int r = linha.LINHA - deslocamento;
    std::vector<Celula> celulas;
    for (int k = 0; k < 6; ++k)
        celulas.push_back({r, 3 + k, linha.B[k]});
    celulas.push_back({r, 9, linha.TOTAL});
    if (linha.LINHA == 19 || linha.LINHA == 20) {
        celulas.push_back({r, 10, linha.RP_TOTAL});
        celulas.push_back({r, 11, linha.RP_CANC});
        celulas.push_back({r, 12, linha.SALDO});
    }
    return celulas;
}

bool MesmoNomeAba(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = x - u'A' + u'a';
        if (y >= u'A' && y <= u'Z')
            y = y - u'A' + u'a';
        if (x != y)
            return false;
    }
    return true;
}

int ProcuraAba(const QStringList &nomes, const QString &nome)
{
    for (qsizetype i = 0; i < nomes.size(); ++i)
        if (MesmoNomeAba(nomes[i], nome))
            return int(i);
    return -1;
}

Gravacao PodeSubstituir(const DonoArquivo &arquivo, const Usuario &usuario)
{
    if ((arquivo.modo & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Gravacao::Protegida;
    if (usuario.uid == 0)
        return Gravacao::Permitida;
    const bool doGrupo = std::find(usuario.grupos.begin(), usuario.grupos.end(), arquivo.gid) != usuario.grupos.end();
    unsigned bit = S_IWOTH;
    if (usuario.uid == arquivo.uid)
        bit = S_IWUSR;
    else if (doGrupo)
        bit = S_IWGRP;
    if ((arquivo.modo & bit) == 0)
        return Gravacao::Protegida;
    return doGrupo ? Gravacao::Permitida : Gravacao::OutroGrupo;
}

QString ArquivoDeTrava(const QString &caminho) { return screens::officeLockPath(caminho); }

double Arredonda15(double valor) { return QString::number(valor, 'g', 15).toDouble(); }

std::optional<double> Excesso(double razao, double limite)
{
    const double x = Arredonda15(100.0 * razao);
    const double y = Arredonda15(limite);
    if (x > y)
        return x - y;
    return std::nullopt;
}

Resultado Preenche(const QString &caminho, int bimestre, const Ambiente &ambiente)
{
    // a look that opens nothing: a named pipe there would hold the fill
    struct stat st {};
    if (caminho.trimmed().isEmpty() || ::stat(QFile::encodeName(caminho).constData(), &st) != 0 || S_ISDIR(st.st_mode)) {
        platform::ui::messageBox(kMsgCaminho, kCaptionAtencao, Icon::Error);
        return Resultado::CaminhoInvalido;
    }
    if (!S_ISREG(st.st_mode)) {
        platform::ui::messageBox(MsgNaoComum(caminho, st.st_mode), kCaptionAtencao, Icon::Error);
        return Resultado::CaminhoInvalido;
    }
    if (st.st_size > kTamanhoMaximo) {
        platform::ui::messageBox(MsgGrande(caminho, st.st_size), kCaptionAtencao, Icon::Error);
        return Resultado::Recusada;
    }
    // the user's own link is followed: the file it names is the one replaced
    QString recusa;
    const QString alvo = Destino(caminho, recusa);
    if (!alvo.isEmpty()) {
        // the checked save's folders that killed fills left beside the workbook; the temporary
        // folder only once the engine is up
        const QString pasta = QFileInfo(alvo).absolutePath();
        if (QFileInfo(pasta).canonicalFilePath() != QFileInfo(platform::safeTemporaryFolder().path).canonicalFilePath())
            platform::removeStaleTemporaries(pasta);
        recusa = Recusa(alvo);
    }
    // The office's lock beside the workbook: held by someone, the fill waits for it; a stale one of
    // this user's on this computer (an office that ended without closing the workbook) does not
    // stop it, as it does not stop the office, and goes once the workbook is saved.
    std::optional<screens::OfficeLock> trava;
    if (recusa.isEmpty()) {
        trava.emplace(screens::OfficeLock::examine(alvo));
        if (trava->state() == screens::OfficeLock::State::Held)
            recusa = MsgAberta(trava->reason());
    }
    if (!recusa.isEmpty()) {
        platform::ui::messageBox(recusa, kCaptionAtencao, Icon::Error);
        return Resultado::Recusada;
    }
    std::optional<Ocupado> ocupado;
    const auto aviso = [&](const QString &texto, Icon icone) {
        ocupado.reset();
        platform::ui::messageBox(texto, kCaptionAtencao, icone);
    };
    try {
        ocupado.emplace();
        const QString nome = NomeAba(bimestre, ambiente.exercicio());
        const int deslocamento = Deslocamento(bimestre);
        // the office takes an empty file for a new workbook
        if (QFileInfo(alvo).size() == 0)
            throw screens::WorkbookError(kMotivoNaoExcel97.toStdString());
        // made before the office, gone after it
        const std::unique_ptr<platform::PrivateFolder> trabalho = PastaDeTrabalho();
        const QString copia = CopiaParaOOffice(alvo, *trabalho);
        std::unique_ptr<screens::WorkbookEngine> motor = screens::createEngine();
        std::unique_ptr<screens::Workbook> pasta = motor->open(copia);
        LimpaRestosTemporarios();
        // the engine reads many formats; only the court's Excel 97-2003 workbook is written back
        if (!pasta->isExcel97())
            throw screens::WorkbookError(kMotivoNaoExcel97.toStdString());

        QStringList nomes;
        for (int i = 0; i < pasta->sheetCount(); ++i)
            nomes << pasta->sheetName(i);
        const int aba = ProcuraAba(nomes, nome);
        Resultado resultado;
        if (aba < 0) {
            aviso(MsgSemAba(nome), Icon::Warning);
            resultado = Resultado::SemAba;
        } else {
            pasta->activateSheet(aba);
            const std::vector<LinhaFonte> linhas = ambiente.fonte(bimestre);
            if (linhas.empty()) {
                aviso(kMsgSemDados, Icon::Error);
                resultado = Resultado::SemDados;
            } else {
                for (const LinhaFonte &l : linhas)
                    for (const Celula &c : CelulasDaLinha(l, deslocamento))
                        pasta->setNumber(aba, c.linha, c.coluna, c.valor);
                // the comparison reads the ratio of the amounts just written
                pasta->recalculate();
                Compara(*pasta, aba, deslocamento);
                resultado = Resultado::Preenchida;
            }
        }
        if (!ocupado)
            ocupado.emplace();
        SalvaNoLugar(*pasta, alvo, *trabalho, *trava);
        // the office ends with the fill, before the user's own program opens the file
        pasta.reset();
        motor.reset();
        // where it cannot go (a share that stays busy) it stays: the user's office takes it as its
        // own, and the next fill looks at it again
        trava->removeStale();
        ocupado.reset();

        if (resultado == Resultado::Preenchida)
            platform::ui::messageDlg(kMsgSucesso, platform::ui::DlgType::Information, platform::ui::Ok);
        // the desktop's answer may come long after the fill: the box says where the workbook is then
        if (ambiente.abre)
            ambiente.abre(alvo, [texto = MsgNaoAberta(alvo, resultado == Resultado::Preenchida)] {
                platform::ui::messageBox(texto, kCaptionAtencao, Icon::Warning);
            });
        return resultado;
    } catch (const PlanilhaRecusada &e) {
        aviso(e.texto(), Icon::Error);
        return Resultado::Recusada;
    } catch (const screens::EngineUnavailable &e) {
        aviso(QString::fromUtf8(e.what()), Icon::Error);
    } catch (const std::exception &e) {
        qWarning("Anexo XV: %s", e.what());
        aviso(MsgErro(QString::fromUtf8(e.what())), Icon::Error);
    } catch (...) {
        aviso(kMsgErro, Icon::Error);
    }
    return Resultado::Erro;
}

} // namespace anexo15
