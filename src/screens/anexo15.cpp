#include "screens/anexo15.h"

#include "app/Intercept_FireDAC.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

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

// Writes the workbook to a temporary file beside the original and puts it in the
// original's place with one rename: a failure leaves the original as it was.
void SalvaNoLugar(screens::Workbook &pasta, const QString &alvo)
{
    const QFileInfo info(alvo);
    QString temporario;
    {
        QTemporaryFile t(info.absolutePath() + QStringLiteral("/.~anexo15-XXXXXX.xls"));
        t.setAutoRemove(false);
        if (!t.open())
            throw screens::WorkbookError("Salvar a planilha: " + t.errorString().toStdString());
        temporario = t.fileName();
    }
    try {
        pasta.saveAsExcel97(temporario);
        QFile::setPermissions(temporario, info.permissions());
        if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(alvo).constData()) != 0)
            throw screens::WorkbookError("Salvar a planilha: não foi possível substituir o arquivo");
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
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
    // only the month columns vary with the bimester; a month without a value counts as zero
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
           + QStringLiteral(" R.VLR_REALIZADO_ACUM TOTAL,"
                            " IIF(R.TIPO_RELATORIO = 'DESPESA',R.VLR_RESTOS_PAGAR,0) RP_TOTAL,"
                            " IIF(R.TIPO_RELATORIO = 'DESPESA',R.VLR_RESTOS_PAGAR_CANC,0) RP_CANC,"
                            " IIF(R.TIPO_RELATORIO = 'DESPESA',R.VLR_REALIZADO_ACUM + R.VLR_RESTOS_PAGAR - "
                            "R.VLR_RESTOS_PAGAR_CANC,0) SALDO"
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
    if (caminho.trimmed().isEmpty() || !QFileInfo(caminho).isFile()) {
        platform::ui::messageBox(kMsgCaminho, kCaptionAtencao, Icon::Error);
        return Resultado::CaminhoInvalido;
    }
    // a link is followed: the file it names is the one replaced
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    std::optional<Ocupado> ocupado;
    const auto aviso = [&](const QString &texto, Icon icone) {
        ocupado.reset();
        platform::ui::messageBox(texto, kCaptionAtencao, icone);
    };
    try {
        ocupado.emplace();
        const QString nome = NomeAba(bimestre, ambiente.exercicio());
        const int deslocamento = Deslocamento(bimestre);
        std::unique_ptr<screens::WorkbookEngine> motor = screens::createEngine();
        std::unique_ptr<screens::Workbook> pasta = motor->open(alvo);
        // the engine reads many formats; only the court's Excel 97-2003 workbook is written back
        if (!pasta->isExcel97())
            throw screens::WorkbookError("o arquivo não é uma pasta de trabalho do Excel 97-2003");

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
        SalvaNoLugar(*pasta, alvo);
        // the office ends with the fill, before the user's own program opens the file
        pasta.reset();
        motor.reset();
        ocupado.reset();

        if (resultado == Resultado::Preenchida)
            platform::ui::messageDlg(kMsgSucesso, platform::ui::DlgType::Custom, platform::ui::Ok);
        if (ambiente.abre && !ambiente.abre(alvo))
            platform::ui::messageBox(QStringLiteral("A planilha foi salva, mas não foi possível abri-la: \"%1\".")
                                         .arg(QDir::toNativeSeparators(alvo)),
                                     kCaptionAtencao, Icon::Warning);
        return resultado;
    } catch (const screens::EngineUnavailable &e) {
        aviso(QString::fromUtf8(e.what()), Icon::Error);
    } catch (const std::exception &e) {
        qWarning("Anexo XV: %s", e.what());
        aviso(kMsgErro, Icon::Error);
    } catch (...) {
        aviso(kMsgErro, Icon::Error);
    }
    return Resultado::Erro;
}

} // namespace anexo15
