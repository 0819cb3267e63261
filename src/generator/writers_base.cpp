/*
 * Turns each Escritor into one output file through the engine. executaEscritor runs it and
 * rewrites character-set errors from the database so they name the file and the row. escreve
 * chooses one path. A pending writer only logs its finding. Otherwise the file is created and
 * filled from fixed lines, from the writer's own loop, or from a query. For a query, each row is
 * checked, edited, has its fields formatted by the edition and passed to a SaidaRegistros, then
 * the file is closed. The other functions build fields, sources and conditions, edit a writer's
 * field list by key, and give SQL fragments.
 */
#include "generator/writers_base.h"

#include "app/Funcoes.h"
#include "generator/ret_formatter.h"
#include "generator/saida_registros.h"
#include "generator/tela_gerar.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/errors.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"

#include <algorithm>
#include <stdexcept>

namespace generator::escritores {

using namespace Qt::StringLiterals;

namespace {

// The query's parameters live on CDS only while its rows are fetched.
struct ParametrosDaConsulta {
    TdmGerarBase &g;
    // The constructor puts the parameters on CDS and the destructor clears them, so they are
    // cleared even when SQL raises; the block around it keeps them only for the fetch.
    ParametrosDaConsulta(TdmGerarBase &g, const platform::db::Params &p) : g(g) { g.CDS.params() = p; }
    ~ParametrosDaConsulta() { g.CDS.params().clear(); }
};

QString utf8(const char *s) { return QString::fromUtf8(s); }

// The one field of the key; raises when there is none or more than one.
std::vector<Campo>::iterator campoDe(Escritor &e, const char *chave)
{
    const QString k = utf8(chave);
    auto achado = e.campos.end();
    // The whole list is scanned instead of stopping at the first match, so a repeated key raises
    // instead of quietly editing the first one.
    for (auto it = e.campos.begin(); it != e.campos.end(); ++it) {
        if (it->chave != k)
            continue;
        if (achado != e.campos.end())
            throw std::logic_error((u"A chave \"%1\" aparece mais de uma vez em %2."_s.arg(k, e.tipo)).toStdString());
        achado = it;
    }
    if (achado == e.campos.end())
        throw std::logic_error((u"A chave \"%1\" não existe em %2."_s.arg(k, e.tipo)).toStdString());
    return achado;
}

// A field of CDS by name, looked up once for each set of fields the dataset opens with rather
// than once per row. A missing field raises on every read, as fieldByName does.
class CampoPorNome {
public:
    explicit CampoPorNome(QString nome) : m_nome(std::move(nome)) {}
    const QString &nome() const { return m_nome; }
    const platform::db::Field &operator()(const platform::db::DataSet &ds) const
    {
        const quint64 versao = ds.fieldsVersion();
        // A version of 0 always looks the field up again, so a dataset that reports no version is
        // never cached; another dataset or a changed version also looks it up again.
        if (versao == 0 || versao != m_versao || &ds != m_dataset) {
            m_campo = &ds.fieldByName(m_nome);
            m_dataset = &ds;
            m_versao = versao;
        }
        return *m_campo;
    }

private:
    QString m_nome;
    mutable const platform::db::DataSet *m_dataset = nullptr;
    mutable quint64 m_versao = 0;
    // Points at the field found for m_dataset at m_versao; it is used only while both still match.
    mutable const platform::db::Field *m_campo = nullptr;
};

// A column of the current row, by name: the name is kept so that a failure can name it.
struct LeituraDeColuna {
    CampoPorNome campo;
    QString operator()(const TdmGerarBase &g) const { return campo(g.CDS).asString(); }
};

// A fixed text.
struct TextoFixo {
    QString valor;
    QString operator()(const TdmGerarBase &) const { return valor; }
};

// A text column of the current row without CR and LF.
struct ColunaSemEnter {
    LeituraDeColuna coluna;
    QString operator()(const TdmGerarBase &g) const { return TiraEnter(coluna(g)); }
};

// A column of the run's plan row without CR and LF.
struct ColunaDoPPA {
    CampoPorNome campo;
    QString operator()(const TdmGerarBase &g) const { return TiraEnter(campo(g.cdsPPA).asString()); }
};

// Ret of one key through the edition; an amount too large for the file names its column (or
// key) and file.
QString formataCampo(TdmGerarBase &g, const Campo &c, const QString &valor)
{
    try {
        // The row number goes to the edition, and the message below reuses it.
        return g.edicao().formataCampo(g, c.chave, c.letra, valor, c.largura, g.CDS.recNo());
    } catch (const json::EValorForaDoIntervalo &e) {
        // Only a plain col source matches here; semEnter, textoCom and other sources are named by
        // their key alone.
        const LeituraDeColuna *coluna = c.fonte.target<LeituraDeColuna>();
        const QString origem =
            coluna ? u"da coluna %1 (%2)"_s.arg(coluna->campo.nome(), c.chave) : u"do campo %1"_s.arg(c.chave);
        throw platform::EConvertError(
            u"O valor %1 %2 no arquivo %3, registro %4, está fora do intervalo dos valores "
            u"monetários (até 9223372036854775807). Corrija o valor no banco de dados."_s.arg(e.valor(), origem, g.ArqJSON)
                .arg(g.CDS.recNo()));
    }
}

} // namespace

Consulta consultaDoPeriodo(const QString &sql, const Periodo &p)
{
    // The SQL must use :MES and :ANO, as sql::mesAno writes them.
    Consulta c{sql, {}};
    c.params.set(u"MES"_s, p.mes);
    c.params.set(u"ANO"_s, p.ano);
    return c;
}

Consulta consultaDoPeriodo(QStringView modelo, std::initializer_list<sql::Fragmento> fragmentos, const Periodo &p)
{
    return consultaDoPeriodo(sql::comando(modelo, fragmentos), p);
}

namespace {

// Firebird's codes for a text the connection's character set cannot take.
bool textoIntraduzivel(const platform::db::EDBEngineError &e)
{
    // The code is looked for both in the list of codes and in the main code.
    constexpr long kTransliteracao = 335544565; // isc_transliteration_failed
    constexpr long kMalformado = 335544849;     // isc_malformed_string
    for (const long c : e.errorCodes())
        if (c == kTransliteracao || c == kMalformado)
            return true;
    return e.errorCode() == kTransliteracao || e.errorCode() == kMalformado;
}

void escreve(TdmGerarBase &g, const Escritor &e, int &registro);

} // namespace

void executaEscritor(TdmGerarBase &g, const Escritor &e)
{
    // Passed by reference so the handler below knows the row being written when the error was
    // raised.
    int registro = 0; // the row being written, from 1; 0 outside the rows
    try {
        escreve(g, e, registro);
    } catch (const platform::db::EDBEngineError &erro) {
        // Any other engine error goes up unchanged.
        if (!textoIntraduzivel(erro))
            throw;
        // the engine's bare text names neither the file nor the row
        QString onde = u"Erro ao gerar o arquivo %1"_s.arg(g.ArqJSON);
        if (registro > 0)
            onde += u" (registro %1)"_s.arg(registro);
        // The same type, code, SQL state and list of codes are kept, so handlers that test the
        // codes still match; only the text gains the file and row.
        throw platform::db::EDBEngineError(
            onde
                + u": um texto do banco de dados tem um caractere que não existe no conjunto de caracteres "
                  u"WIN1252 e não pode ser lido. Corrija o cadastro que contém esse caractere e gere o arquivo "
                  u"novamente."_s,
            erro.errorCode(), erro.sqlState(), erro.errorCodes());
    }
}

namespace {

void escreve(TdmGerarBase &g, const Escritor &e, int &registro)
{
    // Set before the pending check so that a finding of a pending writer names its file.
    g.ArqJSON = e.tipo + g.edicao().extensao();
    if (e.pendente) {
        // the same refusals as Cria_Arquivo (type not ticked, a cancel), but no file is touched
        if (g.VerificaSeFazREM())
            g.Log(e.pendente->problema, e.pendente->remedio, 0);
        return;
    }
    // No file was opened, so there is nothing to close.
    if (!g.Cria_Arquivo())
        return;
    // The paths are tried in this order: fixed lines, then the writer's own loop, then the query.
    if (e.linhasFixas) {
        for (const QString &linha : *e.linhasFixas)
            g.GravaLinha(linha);
        g.Fechar_Arquivo();
        return;
    }
    if (e.laco) {
        e.laco(g);
        g.Fechar_Arquivo();
        return;
    }
    // A false answer closes the file without running the query.
    if (e.antesDaConsulta && !e.antesDaConsulta(g)) {
        g.Fechar_Arquivo();
        return;
    }
    const Consulta consulta = e.consulta(g.periodo());
    {
        ParametrosDaConsulta p(g, consulta.params);
        g.SQL(consulta.sql, e.filtraEmpresa, e.arranjo);
    }
    // Shows the text of the command on the window's memo after it ran.
    if (e.mostraConsulta) {
        g.tela->limpaMemo();
        g.tela->adicionaLinhaMemo(consulta.sql);
    }

    // The writer's own output when it has one, otherwise the edition's.
    const std::unique_ptr<SaidaRegistros> saida = e.saida ? e.saida(g) : g.edicao().saidaRegistros(g);
    // Nothing in this loop moves CDS except edita and Incrementa, so the loop ends only through
    // them.
    while (!g.CDS.eof()) {
        // Set before the checks and the formatting, so an error raised by either carries this row.
        registro = g.CDS.recNo();
        for (const Verificacao &v : e.verificacoes)
            if (v.falha(g))
                g.Log(v.problema(g), v.remedio(g), g.CDS.recNo());
        if (e.edita)
            e.edita(g);
        for (const Campo &c : e.campos)
            saida->campo(c.chave, formataCampo(g, c, c.fonte(g)));
        saida->fimRegistro();
        g.Incrementa();
    }
    // Cleared before fim, so an error while finishing the output is not tied to the last row.
    registro = 0;
    saida->fim();
    g.Fechar_Arquivo();
}

} // namespace

Escritor arquivoFixo(const char *tipo, const QStringList &linhas)
{
    Escritor e;
    e.tipo = utf8(tipo);
    e.linhasFixas = linhas;
    return e;
}

Escritor escritorPendente(const char *tipo, Pendencia pendencia)
{
    Escritor e;
    e.tipo = utf8(tipo);
    e.pendente = std::move(pendencia);
    return e;
}

Campo campo(const char *chave, const char *letra, int largura, Fonte fonte)
{
    return Campo{utf8(chave), utf8(letra), largura, std::move(fonte)};
}

Verificacao verifica(Condicao falha, Fonte problema, Fonte remedio)
{
    return Verificacao{std::move(falha), std::move(problema), std::move(remedio)};
}

Fonte col(const char *nome) { return LeituraDeColuna{CampoPorNome(utf8(nome))}; }

Fonte texto(const char *valor) { return TextoFixo{utf8(valor)}; }

Fonte vazio() { return TextoFixo{QString()}; }

Fonte semEnter(const char *nome) { return ColunaSemEnter{LeituraDeColuna{CampoPorNome(utf8(nome))}}; }

Fonte semEnterDoPPA(const char *nome) { return ColunaDoPPA{CampoPorNome(utf8(nome))}; }

Fonte textoCom(const char *inicio, const char *coluna, const char *fim)
{
    // The column's text between two fixed texts: "(", a value of 12 and ")" give "(12)".
    return [i = utf8(inicio), c = col(coluna), f = utf8(fim)](const TdmGerarBase &g) { return i + c(g) + f; };
}

Fonte competencia()
{
    return [](const TdmGerarBase &g) {
        // The year followed by the month padded to two digits: a month of 5 adds "05" after the
        // year.
        return QString::number(g.periodo().ano) + u"%1"_s.arg(g.periodo().mes, 2, 10, QLatin1Char('0'));
    };
}

Fonte exercicio()
{
    return [](const TdmGerarBase &g) { return QString::number(g.periodo().ano); };
}

Condicao vazia(const char *nome)
{
    // Blank text counts as empty, as platform::text::isBlank judges it.
    return [campo = CampoPorNome(utf8(nome))](const TdmGerarBase &g) {
        return platform::text::isBlank(campo(g.CDS).asString());
    };
}

void substitui(Escritor &e, const char *chave, Campo novo) { *campoDe(e, chave) = std::move(novo); }

// Raises, as campoDe does, when the key is missing or repeated; otherwise exactly one field is
// removed.
void retira(Escritor &e, const char *chave) { e.campos.erase(campoDe(e, chave)); }

void insereApos(Escritor &e, const char *chave, Campo novo)
{
    const auto it = campoDe(e, chave);
    // The new field goes right after the found one, so it keeps the found field's place in the
    // output order.
    e.campos.insert(it + 1, std::move(novo));
}

void mudaLargura(Escritor &e, const char *chave, int largura) { campoDe(e, chave)->largura = largura; }

namespace sql {

QString mesAno(const QString &coluna)
{
    // Both %1 take the same column, so month and year come from one date.
    return u"EXTRACT(MONTH FROM %1) = :MES AND EXTRACT(YEAR FROM %1) = :ANO"_s.arg(coluna);
}

// The first CADCLI row ordered by EMPRESA and then CGC.
QString anoCadcli() { return u"(SELECT FIRST 1 MEXER FROM CADCLI ORDER BY EMPRESA, CGC)"_s; }

QString codigoReceita(const QString &codTce, const QString &codre, int tamanho)
{
    // codTce when it is neither null nor empty, otherwise codre, with the dots removed and cut to
    // tamanho characters: an empty codTce, a codre of '1.1.2' and a tamanho of 3 give '112'.
    return u"SUBSTRING(REPLACE(COALESCE(NULLIF(%1, ''), %2),'.','') FROM 1 FOR %3)"_s.arg(codTce, codre,
                                                                                          QString::number(tamanho));
}

QString codigoDeducao(const QString &codTce, const QString &codre, int tamanho)
{
    // The cut is made before the '9' goes in front, so the result can be one character longer than
    // tamanho.
    return u"'9'||"_s + codigoReceita(codTce, codre, tamanho);
}

// Leaves out codes whose first two characters are 95.
QString semReceita95(const QString &codre) { return u"SUBSTRING(%1 FROM 1 FOR 2) NOT IN ('95')"_s.arg(codre); }

} // namespace sql

} // namespace generator::escritores
