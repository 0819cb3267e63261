#include "generator/execucao_gerar.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "generator/pasta_compartilhada.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/sqlparams.h"
#include "platform/text/blank.h"
#include "platform/text/brformat.h"
#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"
#include "platform/file/privatefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

using platform::ui::DlgType;

namespace generator {

namespace {

TDM &exigeDM()
{
    if (!DM)
        throw platform::Exception(u"O módulo de dados principal não foi criado."_s);
    return *DM;
}

bool doisDigitos(const QString &s, int tamanho)
{
    static const QRegularExpression soDigitos(u"^[0-9]+$"_s);
    return s.size() == tamanho && soDigitos.match(s).hasMatch();
}

// One write of the program that another user's transaction may hold up: its own read-committed
// transaction that waits at most the lock timeout. Raises what the engine raised (after the
// rollback); a lock conflict is told apart with isLockConflict.
void escritaComEspera(platform::db::Connection &c, const QString &sql, const platform::db::Params &params = {})
{
    if (c.inTransaction()) {
        c.execute(sql, params);
        return;
    }
    platform::db::TransactionOptions opcoes;
    opcoes.lockTimeout = platform::db::kLockTimeoutSeconds;
    c.startTransaction(opcoes);
    try {
        c.execute(sql, params);
        c.commit();
    } catch (...) {
        if (c.inTransaction()) {
            try {
                c.rollback();
            } catch (const std::exception &) {}
        }
        throw;
    }
}

bool conflitoDeBloqueio(const std::exception &e)
{
    const auto *db = dynamic_cast<const platform::db::EDBEngineError *>(&e);
    return db && platform::db::isLockConflict(*db);
}

// The whole run reads one snapshot of the database: a commit of another desktop meanwhile
// cannot land between two files. Read-only, so it holds up no other user.
class LeituraUnica {
public:
    explicit LeituraUnica(platform::db::Connection &c) : m_c(c)
    {
        if (m_c.inTransaction())
            return;
        platform::db::TransactionOptions opcoes;
        opcoes.readOnly = true;
        opcoes.snapshot = true;
        m_c.startTransaction(opcoes);
        m_propria = true;
    }
    ~LeituraUnica() { termina(); }
    void termina()
    {
        if (!m_propria)
            return;
        m_propria = false;
        if (!m_c.inTransaction())
            return;
        try {
            m_c.commit();
        } catch (const std::exception &) {
            try {
                if (m_c.inTransaction())
                    m_c.rollback();
            } catch (const std::exception &) {}
        }
    }
    LeituraUnica(const LeituraUnica &) = delete;
    LeituraUnica &operator=(const LeituraUnica &) = delete;

private:
    platform::db::Connection &m_c;
    bool m_propria = false;
};

} // namespace

QString mensagemTravaOcupada()
{
    return u"A contabilidade não foi travada: outro usuário está alterando a entidade neste momento. "
           u"Gere os arquivos novamente para travá-la."_s;
}

QString mensagemPlanoOcupado()
{
    return u"Os códigos do TCE em branco do plano de contas não foram atualizados: outro usuário está alterando o "
           u"plano de contas neste momento. Eles serão atualizados na próxima abertura desta janela."_s;
}

QString arquivoIni() { return ArquivoLocal(CaminhoDB(u"D"_s), QString::fromUtf16(kArquivoIni)); }

// ---------------------------------------------------------------- checklist

void PreencheEscolheArq(TTela &t)
{
    t.limpaLista(ListaMarcavel::REM);
    const std::pair<Caixa, ListaMarcavel> grupos[] = {
        {Caixa::Contab, ListaMarcavel::Contabil},   {Caixa::Orcam, ListaMarcavel::Orcamento},
        {Caixa::Execucao, ListaMarcavel::Execucao}, {Caixa::Jurid, ListaMarcavel::Juridico},
        {Caixa::Obras, ListaMarcavel::Obras},
    };
    for (const auto &[caixa, lista] : grupos) {
        if (!t.marcada(caixa))
            continue;
        const int n = t.contagem(lista);
        for (int i = 0; i < n; ++i)
            t.adicionaItem(ListaMarcavel::REM, t.item(lista, i));
    }
    t.clicaCaixa(Caixa::MarcarTodos);
}

void CheckBoxREMClick(TTela &t)
{
    const bool todos = t.marcada(Caixa::MarcarTodos);
    const int n = t.contagem(ListaMarcavel::REM);
    for (int i = 0; i < n; ++i) {
        const QString item = t.item(ListaMarcavel::REM, i).toUpper();
        if (item.right(8) == u"(VETADO)"_s || item.right(14) == u"(FOLHA PAGTO.)"_s) {
            t.habilitaItem(ListaMarcavel::REM, i, false);
            t.marcaItem(ListaMarcavel::REM, i, false);
        } else {
            t.marcaItem(ListaMarcavel::REM, i, todos);
        }
    }
}

// ---------------------------------------------------------------- parameter file

void leINI(TTela &t)
{
    const platform::IniFile ini(arquivoIni());
    const QString secao = QString::fromUtf16(kSecaoIni);
    t.mudaPasta(ini.readString(secao, u"CAMINHO"_s, QString()));
    t.mudaIndice(Combo::Ent, ini.readInteger(secao, u"ENTIDADE"_s, 0));
    t.mudaIndice(Combo::Mes, ini.readInteger(secao, u"REFERENCIA"_s, -1));
    t.marcaCaixa(Caixa::Vazio, ini.readBool(secao, u"VAZIO"_s, false));
    t.marcaCaixa(Caixa::Orcam, ini.readBool(secao, u"CKORCA"_s, true));
    t.marcaCaixa(Caixa::Contab, ini.readBool(secao, u"CKCONT"_s, true));
    t.marcaCaixa(Caixa::Jurid, ini.readBool(secao, u"CKJURI"_s, true));
    t.marcaCaixa(Caixa::Execucao, ini.readBool(secao, u"CKEXEC"_s, true));
    t.marcaCaixa(Caixa::Obras, true); // not kept: checked at every opening
}

void gravaIni(const TTela &t)
{
    // a desktop of a server installation may not have its local exercise folder yet: this
    // file is all it keeps there
    const QString arquivo = arquivoIni();
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QFileInfo(pasta).isDir())
        QDir().mkpath(pasta);
    platform::IniFile ini(arquivo);
    const QString secao = QString::fromUtf16(kSecaoIni);
    ini.writeString(secao, u"CAMINHO"_s, t.pasta());
    ini.writeInteger(secao, u"ENTIDADE"_s, t.indice(Combo::Ent));
    ini.writeInteger(secao, u"REFERENCIA"_s, t.indice(Combo::Mes));
    ini.writeBool(secao, u"VAZIO"_s, t.marcada(Caixa::Vazio));
    ini.writeBool(secao, u"CKORCA"_s, t.marcada(Caixa::Orcam));
    ini.writeBool(secao, u"CKCONT"_s, t.marcada(Caixa::Contab));
    ini.writeBool(secao, u"CKJURI"_s, t.marcada(Caixa::Jurid));
    ini.writeBool(secao, u"CKEXEC"_s, t.marcada(Caixa::Execucao));
}

// ---------------------------------------------------------------- opening the window

void iniciaForm(TdmGerarBase &g)
{
    if (!g.tela)
        throw platform::Exception(u"A janela de geração não foi informada ao gerador."_s);
    TTela &t = *g.tela;
    t.mostraAba(Aba::SQL, false);
    t.mostraAba(Aba::Erros, false);
    t.ativaAba(0);
    if (QCoreApplication::arguments().value(2).contains(u"design"_s))
        t.mostraAba(Aba::SQL, true);

    // the entity number stays with its item: nothing is read back from the text
    TDM &dm = exigeDM();
    t.limpaCombo(Combo::Ent);
    dm.CdsAUXILIAR.close();
    dm.CdsAUXILIAR.params().clear();
    dm.CdsAUXILIAR.setCommandText(u"SELECT * FROM TABEMPRESA"_s);
    dm.CdsAUXILIAR.open();
    for (dm.CdsAUXILIAR.first(); !dm.CdsAUXILIAR.eof(); dm.CdsAUXILIAR.next()) {
        const qint64 empresa = dm.CdsAUXILIAR.fieldByName(u"EMPRESA"_s).asInteger();
        const QString numero = empresa < 0 ? QString::number(empresa) : u"%1"_s.arg(empresa, 3, 10, QLatin1Char('0'));
        t.adicionaItem(Combo::Ent, numero + u" - "_s + dm.CdsAUXILIAR.fieldByName(u"nome"_s).asString(), empresa);
    }
    dm.CdsAUXILIAR.close();

    t.mudaIndice(Combo::Ent, 0);
    t.mudaIndice(Combo::Mes, 0);
    leINI(t);
    if (t.indice(Combo::Mes) < 0)
        t.mudaIndice(Combo::Mes, 0);

    // empty court codes of the chart of accounts become NULL; a failure changes nothing, and a
    // row another user holds is waited for a few seconds only
    try {
        if (!dm.Conexao.connected())
            dm.Conexao.open();
        escritaComEspera(dm.Conexao, u"update CONPLA_TCE A set A.CODIGO_TCE = null where A.CODIGO_TCE = '' "_s);
    } catch (const std::exception &e) {
        if (conflitoDeBloqueio(e))
            t.mensagem(mensagemPlanoOcupado(), DlgType::Warning);
    }

    t.clicaCaixa(Caixa::MarcarTodos);
    PreencheEscolheArq(t);
}

// ---------------------------------------------------------------- checks of a run

ParametrosRun verificaParametros(const TTela &t, std::optional<int> exercicio, const QString &anoBase)
{
    ParametrosRun p;
    const std::optional<qint64> empresa = t.dado(Combo::Ent);
    if (!empresa) {
        p.erro = u"Entidade inválida: o número da entidade selecionada não foi encontrado."_s;
        return p;
    }
    p.periodo.empresa = *empresa;
    const QString mes = t.texto(Combo::Mes).left(2);
    if (!doisDigitos(mes, 2) || mes.toInt() < 1 || mes.toInt() > 12) {
        p.erro = u"Mês de referência inválido: \"%1\". Selecione um mês de 01 a 12."_s.arg(mes);
        return p;
    }
    p.periodo.mes = mes.toInt();
    if (!exercicio) {
        p.erro = u"O exercício não foi informado ao gerador. Feche a janela de geração e abra-a novamente."_s;
        return p;
    }
    // where Ano chose the database, an entity row of another year (a slip of another tool) would
    // have the run write that year's files from this database and lock its journal up to that
    // year; without Ano the program opened the folder's exercise-less file, and its entity row
    // is all that says the year
    const QString base = platform::text::trimBlanks(anoBase).toString();
    if (!base.isEmpty() && exercicioValido(base) != exercicio) {
        p.erro = u"O exercício da entidade (%1) não é o da base de dados aberta (%2, chave Ano do VOVERER.INI). "
                 "Nenhum arquivo foi gerado: corrija o exercício no cadastro da entidade ou abra o sistema com a base "
                 "de dados do exercício %1."_s.arg(QString::number(*exercicio), base);
        return p;
    }
    p.periodo.ano = *exercicio;
    return p;
}

std::optional<int> exercicioValido(const QString &mexer)
{
    const QString ano = platform::text::trimBlanks(mexer).toString();
    if (!doisDigitos(ano, 4))
        return std::nullopt;
    return ano.toInt();
}

QString mensagemExercicioInvalido(const QString &mexer)
{
    return u"Exercício inválido: \"%1\". O exercício da entidade deve ter quatro dígitos."_s.arg(
        platform::text::trimBlanks(mexer));
}

// ---------------------------------------------------------------- journal lock

std::optional<QDate> dataTrava(const std::optional<QDate> &trava, int mes, int ano)
{
    if (!trava || !trava->isValid())
        return QDate(ano, mes, QDate(ano, mes, 1).daysInMonth());
    // year and month together: a lock of another year is neither earlier nor later by month alone
    if (trava->year() < ano || (trava->year() == ano && trava->month() < mes))
        return *trava;
    return std::nullopt;
}

QString TravaDiario(const Periodo &p)
{
    if (p.mes < 1 || p.mes > 12)
        throw platform::Exception(u"Mês de referência inválido: %1."_s.arg(p.mes));
    if (p.ano < 1 || p.ano > 9999)
        throw platform::Exception(u"Exercício inválido: %1."_s.arg(p.ano));
    const qint64 empresa = p.empresa;

    TDM &dm = exigeDM();
    auto &aux = dm.CdsAUXILIAR;
    struct Fecha {
        platform::db::ClientDataSet &cds;
        ~Fecha() { cds.close(); }
    } fecha{aux};

    aux.close();
    aux.setCommandText(u"SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"_s);
    aux.params().clear();
    aux.params().set(u"EMPRESA"_s, empresa);
    aux.open();
    std::optional<QDate> trava;
    if (!aux.eof() && !aux.fieldByName(u"TRAVA"_s).isNull())
        trava = aux.fieldByName(u"TRAVA"_s).asDate();
    aux.close();

    // the run's exercise, the one its files were written for: never the entity row's of now
    const std::optional<QDate> nova = dataTrava(trava, p.mes, p.ano);
    if (!nova)
        return QString();

    // its own write, waiting a few seconds at most for a row another user holds
    platform::db::Params valores;
    valores.set(u"TRAVADIARIO"_s, *nova);
    valores.set(u"EMPRESA"_s, empresa);
    try {
        escritaComEspera(dm.Conexao, u"UPDATE TABEMPRESA SET TRAVADIARIO = :TRAVADIARIO WHERE EMPRESA = :EMPRESA"_s,
                         valores);
    } catch (const std::exception &e) {
        if (conflitoDeBloqueio(e))
            return mensagemTravaOcupada();
        throw;
    }
    return u"Contabilidade travada até o dia "_s + platform::br::dateToStr(*nova) + u"!!!"_s;
}

// ---------------------------------------------------------------- the run

namespace {

bool corpoRun(TdmGerarBase &g, const PlanoGeracao &plano)
{
    TTela &t = *g.tela;
    TDM &dm = exigeDM();

    // fresh state
    dm.QRCliente.close();
    dm.QRCliente.open();
    g.cdsPPA.close();
    g.cdsPPA.open();
    t.ativaAba(0);
    dm.CdsAux2.setIndexFieldNames(QString());
    g.CDS.setIndexFieldNames(QString());
    t.mostraAba(Aba::Erros, false);
    t.mudaTexto(Rotulo::ErroIgnorado, u"..."_s);
    t.mudaTexto(Rotulo::ContaErros, u"..."_s);
    g.ErroIgnorado = 0;
    g.QtdErros = 0;
    g.ErrosGeral = 0;

    if (!dm.QRCliente.active())
        dm.QRCliente.open();

    // entity and target folder; a blank folder is no folder (never the root)
    if (t.indice(Combo::Ent) < 0) {
        t.mensagem(u"Selecione uma Entidade."_s, DlgType::Information);
        return false;
    }
    if (platform::text::isBlank(t.pasta()) || !QDir(g.getCaminho()).exists()) {
        t.mensagem(u"Local onde o Arquivo será gerado Inexistente!"_s, DlgType::Warning);
        t.abrePasta();
        return false;
    }
    // month, entity and exercise are checked before anything is written
    const ParametrosRun p = verificaParametros(t, g.exercicio(), dm.AnoBase);
    if (!p.erro.isEmpty()) {
        t.mensagem(p.erro, DlgType::Warning);
        return false;
    }

    // the exercise folder, the program folder and the output folder may be shared with
    // colleagues: a file of theirs this user may not replace stops the run here, before anything
    // is written, and the box names every such file
    QStringList arquivos{arquivoIni(), g.arquivoLog()};
    for (const QString &tipo : g.tiposPrevistos(plano, p.periodo.ano))
        arquivos << g.getCaminho() + (tipo + g.edicao().extensao()).toLower();
    if (const QString recusa = recusaArquivosCompartilhados(arquivos); !recusa.isEmpty()) {
        t.mensagem(recusa, DlgType::Error);
        return false;
    }

    // the last run's file lists emptied, the choices saved, the temporaries a killed run left removed
    g.ErrosTabelas.fill(QString());
    g.Lista.fill(QString());
    gravaIni(t);
    // a run killed midway leaves its files' private folders in the output folder: those of
    // this user made on this computer go, and nothing else
    platform::removeStaleTemporaries(g.getCaminho());

    // the checked period: EMPRESA, MES and Mexer follow from it, and the year gates
    g.definePeriodo(p.periodo);
    // a run that would write no file validates nothing: it must neither report success nor
    // lock the month's journal
    if (!g.temArquivoMarcado(plano)) {
        t.mensagem(u"Nenhum arquivo selecionado para gerar."_s, DlgType::Warning);
        return false;
    }

    // the run starts: only now does the last run's log go (a refused run leaves it, so that
    // "Log de Erros" still shows the findings of the files in the folder)
    g.reiniciaLog();
    g.ExisteErro = false;
    // the log of this run is named after its entity and month
    const QString itemEntidade = t.texto(Combo::Ent);
    const qsizetype traco = itemEntidade.indexOf(u" - "_s);
    g.RelLog.identificacao = {p.periodo.empresa, traco >= 0 ? itemEntidade.mid(traco + 3) : QString(), p.periodo.mes,
                              p.periodo.ano};

    // running state
    t.ativaBarraLateral(false);
    t.ativaSelecao(false);
    t.limpaArquivos();
    t.totalGeral(0);
    g.PararProgresso = false;
    t.limpaMemo();
    g.DESCON_BALCO_TCE(g.EMPRESA);

    // the plan's writers, in one consistent snapshot; the journal lock below is a write of its own
    {
        LeituraUnica leitura(dm.Conexao);
        g.executaPlano(plano);
    }

    // the closing message: a cancel ends the run quietly: no message, no log save, no lock. The log is saved
    // first: a log that cannot be saved (a full disk) fails the run before the journal is
    // locked or a success is told
    if (!g.PararProgresso) {
        g.salvaLog();
        if (g.ErrosGeral > 0) {
            t.mensagem(u"Existem Arquivos Gerados com Erro!"_s, DlgType::Error);
            t.mostraAba(Aba::Erros, true);
            t.ativaAba(1);
            g.CdsLog.first();
        } else {
            const QString trava = TravaDiario(g.periodo());
            t.mensagem(u"Arquivos Gerados com Sucesso!"_s + u'\r' + trava, DlgType::Information);
            t.mostraAba(Aba::Erros, true);
        }
    }

    // the window and the side bar free again
    t.ativaSelecao(true);
    t.ativaBarraLateral(true);
    return true;
}

} // namespace

bool botaoGerar(TdmGerarBase &g, const PlanoGeracao &plano)
{
    if (!g.tela)
        return false;
    bool fim = false;
    const bool ok = g.executaGeracao([&] { fim = corpoRun(g, plano); });
    return ok && fim;
}

} // namespace generator
