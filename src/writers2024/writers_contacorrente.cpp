#include "writers2024/writers_contacorrente.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "generator/saida_registros.h"
#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/exceptions.h"
#include "writers2024/movcondetalhe_tipos.h"
#include "writers2024/uDm_Gerar24.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace writers2024 {

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;
namespace cc = contacorrente;

namespace {

// Entry types of the month: opening types 0 to 2 count only in January; 30 and above never.
QString filtroMovimento(int mes, const QString &alias)
{
    return (mes == 1 ? u" AND %1.IE >= 0 AND %1.IE < 30 "_s : u" AND %1.IE > 2 AND %1.IE < 30 "_s).arg(alias);
}

// The month as a range of dates: the same rows as EXTRACT(MONTH) and EXTRACT(YEAR) of a date
// column, but a comparison an index on the column can serve, and cheaper per row without one.
QString doMes(const QString &coluna) { return u"%1 >= :INICIO AND %1 < :FIM"_s.arg(coluna); }

Consulta comDatas(const QString &sql, const Periodo &p)
{
    Consulta c{sql, {}};
    const QDate inicio(p.ano, p.mes, 1);
    c.params.set(u"INICIO"_s, inicio);
    c.params.set(u"FIM"_s, inicio.addMonths(1));
    return c;
}

// The level and the nearest superior account of chart row B.
QString nivelDe()
{
    QString nivel = u"CASE"_s;
    for (int n = 1; n <= 8; ++n)
        nivel += u" WHEN B.BALCO = B.N%1 THEN '%2'"_s.arg(n).arg(n, 2, 10, QChar(u'0'));
    return nivel + u" ELSE '09' END"_s;
}

QString superiorDe()
{
    QString superior = u"CASE"_s;
    for (int n = 7; n >= 1; --n)
        superior += u" WHEN B.N%1 <> B.BALCO AND B.N%1 IN (SELECT Z.BALCO FROM CONPLA_TCE Z WHERE Z.BALCO = B.N%1) "
                    u"THEN B.N%1"_s.arg(n);
    return superior + u" ELSE NULL END"_s;
}

// The first row of a table keyed by `chave` among those that match `condicao`: the journal
// entity's own first, then the lowest key. A join through it never repeats a journal row.
QString primeiro(const QString &tabela, const QString &chave, const QString &condicao)
{
    return u"(SELECT FIRST 1 X.%2 FROM %1 X WHERE %3 ORDER BY CASE WHEN X.EMPRESA = CONDIA_TCE.UG THEN 0 ELSE 1 END, "
           u"X.%2)"_s.arg(tabela, chave, condicao);
}

} // namespace

namespace contacorrente {

// The chart row is looked up once per account of the month, not once per journal row: the
// distinct accounts first, their titles, levels and superiors after. An account's chart row
// is its one row of CONPLA_TCE (the key), so these are the rows the layout's DISTINCT over
// the joined journal gives, in the same order.
Consulta consultaContas(const Periodo &p)
{
    return comDatas(sql::comando(uR"(
        SELECT A.EMPRESA, A.BALCO, B.TITCO AS BALCO_NOME, COALESCE(SUBSTRING(B.ESPECIFIC FROM 1 FOR 4), '(00)') AS CC,
               {nivel} AS NIVEL, {superior} AS BALCO_SUPERIOR
        FROM (SELECT DISTINCT A.UG AS EMPRESA, A.BALCO
              FROM CONDIA_TCE A
              INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
              WHERE (TRIM(B.ESPECIFIC) <> '' AND B.ESPECIFIC IS NOT NULL) AND {periodo} {filtro}
                AND (COALESCE(A.DEBIT, 0) <> 0 OR COALESCE(A.CREDI, 0) <> 0)) A
        INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
        ORDER BY 1, 2
    )",
                                 {{u"nivel", nivelDe()},
                                  {u"superior", superiorDe()},
                                  {u"periodo", doMes(u"A.DATAE"_s)},
                                  {u"filtro", filtroMovimento(p.mes, u"A"_s)}}),
                    p);
}

// The detail rows of every account of entity :UG whose current-account code is one of
// `especificacoes` (:CC0, :CC1, ...), ordered by account and then as each account's own
// statement orders them (its grouping). One statement per kind (or per kinds with the same
// lists) reads the month's journal once for all their accounts, where one per account read
// it once each: with no index on the journal's account column, a filter on it still visits
// every row of the month. The chart row is joined first and inner (a row the code filter
// keeps has one), so the joins that only add columns run on the kind's rows alone.
Consulta consultaDetalheDoTipo(const QString &selecao, const QString &grupo, const Periodo &p, qint64 ug,
                               const QStringList &especificacoes)
{
    const QString fonte = p.ano >= 2023 ? u"CONDIA_TCE.FONTE_STN,"_s : QString();
    const QString agrupamento = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE), "
                                u"CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END, "_s
                                + fonte + u" "_s + grupo;
    QStringList marcas;
    for (qsizetype i = 0; i < especificacoes.size(); ++i)
        marcas << u":CC%1"_s.arg(i);
    Consulta c = comDatas(
        sql::comando(uR"(
        SELECT CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE) AS CODLO, CONDIA_TCE.BALCO,
               CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END AS UNID_GESTORA, {fonte} {selecao},
               SUM(CONDIA_TCE.DEBIT) AS DEBITO, SUM(CONDIA_TCE.CREDI) AS CREDITO
        FROM CONDIA_TCE
        INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO
        LEFT JOIN RECTAB ON RECTAB.CODRE = CONDIA_TCE.CODRE
        LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF
        LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG
        LEFT JOIN TABEMPRESA F ON F.EMPRESA = {empresaF}
        LEFT JOIN CADCONV CV ON CV.CONVENIO = {convenio}
        LEFT JOIN DESFOR DF_CONC ON DF_CONC.CODIF = CV.CODIF_CONC
        LEFT JOIN CONTRATOS C ON C.PK_CONTRATOS = {contrato}
        LEFT JOIN DESFOR DF_CONTR ON DF_CONTR.CODIF = C.CODIF
        WHERE {periodo} AND CONDIA_TCE.UG = :UG {filtro}
          AND COALESCE(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4), '(00)') IN ({marcas})
        GROUP BY {agrupamento}
        ORDER BY {agrupamento}
    )",
                     {{u"fonte", fonte},
                      {u"selecao", selecao},
                      {u"empresaF", primeiro(u"TABEMPRESA"_s, u"EMPRESA"_s, u"X.CODIF = CONDIA_TCE.CODIF"_s)},
                      {u"convenio", primeiro(u"CADCONV"_s, u"CONVENIO"_s,
                                             u"X.NUMCONV = CONDIA_TCE.NUMCONV AND X.ANO = CONDIA_TCE.ANO_CONV"_s)},
                      {u"contrato", primeiro(u"CONTRATOS"_s, u"PK_CONTRATOS"_s, u"X.CODIGO = CONDIA_TCE.CONTRATO"_s)},
                      {u"periodo", doMes(u"CONDIA_TCE.DATAE"_s)},
                      {u"filtro", filtroMovimento(p.mes, u"CONDIA_TCE"_s)},
                      {u"marcas", marcas.join(u", "_s)},
                      {u"agrupamento", agrupamento}}),
        p);
    c.params.set(u"UG"_s, ug);
    for (qsizetype i = 0; i < especificacoes.size(); ++i)
        c.params.set(marcas[i].mid(1), especificacoes[i]);
    return c;
}

QString chaveConta(const QString &balco)
{
    qsizetype n = balco.size();
    while (n > 0 && balco[n - 1] == u' ')
        --n;
    return balco.left(n);
}

int tipoDaEspecificacao(const QString &cc)
{
    const QString digitos = pegaNumero(cc);
    return digitos.isEmpty() ? -1 : digitos.left(9).toInt();
}

} // namespace contacorrente

namespace {

// A statement of the writer's own on the accounting connection: prepared once, run
// read-only with the values bound.
std::unique_ptr<Intercept_FireDAC::TFDQuery> consultaPropria(const QString &texto)
{
    if (!DM)
        throw platform::Exception(u"O módulo de dados principal não foi criado."_s);
    auto q = std::make_unique<Intercept_FireDAC::TFDQuery>(QString(), &DM->Conexao);
    q->setSQL(texto);
    q->setKeepPrepared(true);
    q->setReadOnly(true);
    return q;
}

// A column of the current row as text; a column the statement lacks and the empty date
// 30.12.1899 read as the empty text.
QString coluna(const platform::db::DataSet &d, const QString &nome)
{
    const platform::db::Field *f = d.findField(nome);
    if (!f || f->isNull())
        return QString();
    const platform::db::Value v = f->value();
    if (const QDate *data = v.getIf<QDate>(); data && *data == QDate(1899, 12, 30))
        return QString();
    if (const QDateTime *data = v.getIf<QDateTime>(); data && data->date() == QDate(1899, 12, 30))
        return QString();
    return f->asString();
}

// The court's modality code of a procurement process: the first process of the entity with
// that number, in order of its key.
const QString kModalidade = sql::comando(uR"(
    SELECT FIRST 1 CASE WHEN A.MODLIC IN ('CCO2','CCO5') THEN '01' WHEN A.MODLIC IN ('TOM3','TOM6') THEN '02'
                        WHEN A.MODLIC IN ('CON4','CON7') THEN '03' WHEN A.MODLIC = 'CS01' THEN '04'
                        WHEN A.MODLIC = 'PP01' THEN '05' WHEN A.MODLIC = 'PE01' THEN '06'
                        WHEN A.MODLIC = 'LEIL' THEN '07' ELSE '00' END AS MODALIDADE
    FROM CADLICITACAO A
    WHERE A.EMPRESA = :UG AND A.PROCLIC = :NUMLIC
    ORDER BY A.NLICITACAO
)");

// The supplier whose document number has the same digits (leading zeros aside), first by code.
const QString kNomeFornecedor = sql::comando(uR"(
    SELECT FIRST 1 D.NOME FROM DESFOR D
    WHERE TRIM(LEADING '0' FROM REPLACE(REPLACE(REPLACE(REPLACE(D.AUDESP_NUMERO, '.', ''), '/', ''), '-', ''), ' ', ''))
          = :IDENT
    ORDER BY D.CODIF
)");

std::optional<QString> primeiraLinha(Intercept_FireDAC::TFDQuery &q, const QString &coluna)
{
    q.close();
    q.open();
    std::optional<QString> r;
    if (!q.eof())
        r = q.fieldByName(coluna).asString();
    q.close();
    return r;
}

class Detalhamento {
public:
    Detalhamento(TdmGerarBase &g, const pcasp::IPCASPPtr *global) : m_g(g), m_global(global), m_ano(g.periodo().ano) {}

    void executa()
    {
        const pcasp::IPCASPPtr plano = *m_global;
        if (!plano) {
            m_g.Log(u"PLANO DE CONTAS DO TCE NÃO CARREGADO. O ARQUIVO MOVCONDETALHE NÃO FOI GERADO."_s,
                    u"VERIFIQUE O CADASTRO DA ENTIDADE (CADCLI) E O BANCO TCE_PCASP.FDB"_s, 0);
            m_g.DescartaArquivo(); // as the finding says: no file, not an empty one
            return;
        }
        {
            const Consulta contas = cc::consultaContas(m_g.periodo());
            m_g.CDS.params() = contas.params;
            struct Limpa {
                TdmGerarBase &g;
                ~Limpa() { g.CDS.params().clear(); }
            } limpa{m_g};
            m_g.SQL(contas.sql, true);
        }
        agrupa(*plano);
        m_saida = m_g.edicao().saidaRegistros(m_g);
        while (!m_g.CDS.eof() && !m_g.PararProgresso) {
            conta(*plano);
            m_g.Incrementa();
        }
        m_saida->fim();
    }

private:
    struct Listas {
        QString selecao;
        QString grupo;
    };
    // The detail rows of the accounts of one entity whose kinds have the same lists (one kind,
    // or several the plan lists alike), read on the first of them and let go after the last.
    struct Detalhes {
        QStringList especificacoes; // the accounts' CC texts, each once
        int ultima = 0;             // CDS record number of the last account
        bool lido = false;
        std::unique_ptr<Intercept_FireDAC::TFDQuery> q;
        std::optional<QString> erro;
        std::map<QString, std::pair<int, int>> contas; // account key -> first and last record
    };
    using ChaveDetalhes = std::tuple<qint64, QString, QString>; // entity, select and grouping list

    QString contaCol(const char *nome) const { return m_g.CDS.fieldByName(QString::fromLatin1(nome)).asString(); }

    // Which statements the accounts of the month need, the CC texts of each and its last account.
    void agrupa(const pcasp::IPCASP &plano)
    {
        const auto store = m_g.CDS.store();
        if (!store)
            return;
        const int empresa = store->fieldIndex(u"EMPRESA"_s);
        const int especificacao = store->fieldIndex(u"CC"_s);
        int registro = 0;
        for (const platform::db::RowId linha : m_g.CDS.view()) {
            ++registro;
            const QString cc = platform::db::valueAsString(store->value(linha, especificacao));
            const int tipo = cc::tipoDaEspecificacao(cc);
            const Listas *listas = tipo < 0 ? nullptr : listasDe(plano, tipo);
            if (!listas)
                continue;
            Detalhes &t =
                m_detalhes[{platform::db::valueAsInteger(store->value(linha, empresa)), listas->selecao, listas->grupo}];
            if (!t.especificacoes.contains(cc))
                t.especificacoes << cc;
            t.ultima = registro;
        }
    }

    // The account's detail rows, one object each.
    void conta(const pcasp::IPCASP &plano)
    {
        const QString especificacao = contaCol("CC");
        const int tipo = cc::tipoDaEspecificacao(especificacao);
        const QString balco = contaCol("BALCO");
        const int registro = m_g.CDS.recNo();
        const Listas *listas = tipo < 0 ? nullptr : listasDe(plano, tipo);
        if (!listas) {
            m_g.Log(u"DETALHAMENTO "_s + (tipo < 0 ? especificacao.trimmed() : QString::number(tipo))
                        + u" SEM COLUNAS DE CONTA CORRENTE NO PLANO DO ESTADO"_s,
                    cc::remedioConta(balco, std::max(tipo, 0)), registro);
            return;
        }
        const ChaveDetalhes chave{m_g.CDS.fieldByName(u"EMPRESA"_s).asInteger(), listas->selecao, listas->grupo};
        Detalhes &t = m_detalhes[chave];
        le(t, std::get<0>(chave), *listas);
        if (t.erro) {
            m_g.Log(u"ERRO AO LER O DETALHAMENTO: "_s + *t.erro, cc::remedioConta(balco, tipo), registro);
        } else if (const auto it = t.contas.find(cc::chaveConta(balco)); it != t.contas.end()) {
            const QString nome = TiraEnter(contaCol("BALCO_NOME"));
            const QString nivel = contaCol("NIVEL");
            const QString superior = contaCol("BALCO_SUPERIOR").left(9);
            Intercept_FireDAC::TFDQuery &q = *t.q;
            const auto [inicio, fim] = it->second;
            q.setRecNo(inicio);
            for (int r = inicio; r <= fim && !q.eof() && !m_g.PararProgresso; ++r) {
                linha(q, tipo, nome, nivel, superior, r - inicio + 1);
                q.next();
            }
        }
        if (registro >= t.ultima)
            m_detalhes.erase(chave);
    }

    // The statement run once for all its accounts; the records of each account found.
    void le(Detalhes &t, qint64 empresa, const Listas &listas)
    {
        if (t.lido)
            return;
        t.lido = true;
        const Consulta c = cc::consultaDetalheDoTipo(listas.selecao, listas.grupo, m_g.periodo(), empresa, t.especificacoes);
        t.q = consultaPropria(c.sql);
        t.q->params() = c.params;
        try {
            t.q->open();
        } catch (const std::exception &e) {
            const auto *pe = dynamic_cast<const platform::Exception *>(&e);
            t.erro = pe ? pe->message() : QString::fromUtf8(e.what());
            t.q.reset();
            return;
        }
        const platform::db::Field &balco = t.q->fieldByName(u"BALCO"_s);
        for (t.q->first(); !t.q->eof(); t.q->next()) {
            const int r = t.q->recNo();
            t.contas.try_emplace(cc::chaveConta(balco.asString()), r, r).first->second.second = r;
        }
    }

    void linha(Intercept_FireDAC::TFDQuery &q, int tipo, const QString &nome, const QString &nivel, const QString &superior,
               int registro)
    {
        const cc::Coluna col = [&q](const QString &n) { return coluna(q, n); };
        const QString balco = col(u"BALCO"_s);
        cc::Detalhe d;
        if (cc::tipoDetalhado(tipo))
            d = cc::preencheDetalhe(tipo, m_ano, col, balco, consultas(),
                                    [this](const QString &doc, const QString &t, QString &erro) {
                                        erro = m_g.erroCPFouCNPJ;
                                        const bool ok = cc::documentoValido(doc, t, erro);
                                        m_g.erroCPFouCNPJ = erro;
                                        return ok;
                                    });
        for (const cc::Achado &a : d.achados)
            m_g.Log(a.problema, a.remedio, registro);
        const auto formata = [this, registro](const QString &chave, const QString &letra, const QString &valor,
                                              int largura) {
            m_saida->campo(chave, m_g.edicao().formataCampo(m_g, chave, letra, valor, largura, registro));
        };
        const auto poe = [&formata](const char *chave, const char *letra, const QString &valor, int largura) {
            formata(QString::fromLatin1(chave), QString::fromLatin1(letra), valor, largura);
        };
        poe("tpRegistro", "N", cc::tipoDetalhado(tipo) ? d.tpRegistro : QString::number(tipo), 2);
        poe("codUnidadeOrcamentaria", "N", col(u"CODLO"_s), 6);
        poe("codContaContabil", "S", balco, 18);
        poe("nomeContaContabil", "S", nome, 50);
        poe("nivel", "N", nivel, 2);
        poe("codContaContabilSuperior", "S", superior, 9);
        poe("vlDebito", "V", col(u"DEBITO"_s), 16);
        poe("vlCredito", "V", col(u"CREDITO"_s), 16);
        for (const cc::ValorDetalhe &v : d.campos)
            formata(v.chave, v.letra, v.valor, v.largura);
        poe("tpFonteRecursoUtilizada", "N", m_ano >= 2023 ? u"710"_s : QString(), 3);
        m_saida->fimRegistro();
    }

    // The plan's select and grouping lists of a kind, asked once; none when the plan gives
    // the kind no select or no grouping list.
    const Listas *listasDe(const pcasp::IPCASP &plano, int tipo)
    {
        auto it = m_listas.find(tipo);
        if (it == m_listas.end()) {
            const pcasp::CamposValue s = plano.GetCampos_ContaCorrente(tipo, u"S"_s);
            const pcasp::CamposValue gr = plano.GetCampos_ContaCorrente(tipo, u"G"_s);
            std::optional<Listas> l;
            if (s.isText() && gr.isText() && !platform::text::isBlank(s.text()) && !platform::text::isBlank(gr.text()))
                l = Listas{s.text(), gr.text()};
            it = m_listas.emplace(tipo, std::move(l)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    const cc::Consultas &consultas()
    {
        if (m_consultas.modalidade)
            return m_consultas;
        // the answers kept per value: the writer changes neither table, and many rows share
        // a process or a supplier
        m_consultas.modalidade = [this](const QString &ug, const QString &numlic) {
            const qint64 empresa = ug.trimmed().toLongLong();
            const auto chave = std::pair{empresa, numlic};
            if (const auto it = m_modalidades.find(chave); it != m_modalidades.end())
                return it->second;
            if (!m_modalidade)
                m_modalidade = consultaPropria(kModalidade);
            m_modalidade->params().set(u"UG"_s, empresa);
            m_modalidade->params().set(u"NUMLIC"_s, numlic);
            return m_modalidades.emplace(chave, primeiraLinha(*m_modalidade, u"MODALIDADE"_s)).first->second;
        };
        m_consultas.nomeFornecedor = [this](const QString &ident) -> std::optional<QString> {
            QString digitos = pegaNumero(ident);
            while (digitos.startsWith(u'0'))
                digitos.remove(0, 1);
            if (digitos.isEmpty())
                return std::nullopt;
            if (const auto it = m_fornecedores.find(digitos); it != m_fornecedores.end())
                return it->second;
            if (!m_fornecedor)
                m_fornecedor = consultaPropria(kNomeFornecedor);
            m_fornecedor->params().set(u"IDENT"_s, digitos);
            return m_fornecedores.emplace(digitos, primeiraLinha(*m_fornecedor, u"NOME"_s)).first->second;
        };
        return m_consultas;
    }

    TdmGerarBase &m_g;
    const pcasp::IPCASPPtr *m_global;
    const int m_ano;
    std::unique_ptr<SaidaRegistros> m_saida;
    std::map<int, std::optional<Listas>> m_listas;
    std::map<ChaveDetalhes, Detalhes> m_detalhes;
    std::unique_ptr<Intercept_FireDAC::TFDQuery> m_modalidade;
    std::unique_ptr<Intercept_FireDAC::TFDQuery> m_fornecedor;
    std::map<std::pair<qint64, QString>, std::optional<QString>> m_modalidades;
    std::map<QString, std::optional<QString>> m_fornecedores;
    cc::Consultas m_consultas;
};

} // namespace

Escritor MOVCONDETALHE(const pcasp::IPCASPPtr *plano)
{
    Escritor e;
    e.tipo = u"MOVCONDETALHE"_s;
    e.laco = [plano](TdmGerarBase &g) { Detalhamento(g, plano).executa(); };
    return e;
}

} // namespace writers2024
