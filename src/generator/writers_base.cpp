#include "generator/writers_base.h"

#include "app/Funcoes.h"
#include "generator/ret_formatter.h"
#include "generator/saida_registros.h"
#include "generator/tela_gerar.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/errors.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/win1252.h"

#include <algorithm>
#include <stdexcept>

namespace generator::escritores {

using namespace Qt::StringLiterals;

namespace {

// The query's parameters live on CDS only while its rows are fetched.
struct ParametrosDaConsulta {
    TdmGerarBase &g;
    ParametrosDaConsulta(TdmGerarBase &g, const platform::db::Params &p) : g(g) { g.CDS.params() = p; }
    ~ParametrosDaConsulta() { g.CDS.params().clear(); }
};

QString utf8(const char *s) { return QString::fromUtf8(s); }

// The one field of the key; raises when there is none or more than one.
std::vector<Campo>::iterator campoDe(Escritor &e, const char *chave)
{
    const QString k = utf8(chave);
    auto achado = e.campos.end();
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

// The plan row holds one value for the whole run: while its stored bytes stay the same, the text
// made from them last time is answered again (shared, no copy).
struct ColunaDoPPA {
    CampoPorNome campo;
    mutable QByteArray bytes;
    mutable QString texto;
    mutable bool lido = false;
    QString operator()(const TdmGerarBase &g) const
    {
        const platform::db::Field &f = campo(g.cdsPPA);
        QByteArrayView atuais;
        if (!f.storedWin1252(atuais))
            return TiraEnter(f.asString());
        if (!lido || atuais != QByteArrayView(bytes)) {
            texto = TiraEnter(platform::text::fromWin1252(atuais.data(), atuais.size()));
            bytes = atuais.toByteArray();
            lido = true;
        }
        return texto;
    }
};

// Ret of one key through the edition; an amount too large for the file names its column (or
// key) and file.
QString formataCampo(TdmGerarBase &g, const Campo &c, const QString &valor)
{
    try {
        return g.edicao().formataCampo(g, c.chave, c.letra, valor, c.largura, g.CDS.recNo());
    } catch (const json::EValorForaDoIntervalo &e) {
        const LeituraDeColuna *coluna = c.fonte.target<LeituraDeColuna>();
        const QString origem =
            coluna ? u"da coluna %1 (%2)"_s.arg(coluna->campo.nome(), c.chave) : u"do campo %1"_s.arg(c.chave);
        throw platform::EConvertError(
            u"O valor %1 %2 no arquivo %3, registro %4, está fora do intervalo dos valores "
            u"monetários (até 9223372036854775807). Corrija o valor no banco de dados."_s.arg(e.valor(), origem, g.ArqJSON)
                .arg(g.CDS.recNo()));
    }
}

// The Windows-1252 bytes of a text, when it has them all (decoding them gives the text back).
bool emWin1252(const QString &texto, QByteArray &bytes)
{
    if (!platform::text::isWin1252(texto))
        return false;
    bytes = platform::text::toWin1252(texto);
    return platform::text::fromWin1252(bytes) == texto;
}

// A field whose source reads a column (col, semEnter), is a fixed text (texto, vazio), a column of
// the plan row (semEnterDoPPA) or gives its bytes (FonteEmBytes). Under an edition that formats by
// json::Ret alone a column's value goes from the row store's bytes (a FonteEmBytes's from its own)
// to the row output without a string of its own; a fixed text is formatted once, and a plan
// column once for each value it holds. Any value this path
// does not take (a text kept as UTF-16, a letter that reads a number or a date from text, a row
// being edited) goes through the source and formataCampo.
class LeituraDireta {
public:
    LeituraDireta(const Campo &c, bool formataComoJson)
    {
        if (!formataComoJson)
            return;
        if (c.fonte.target<TextoFixo>())
            m_fixo = true;
        else if (const auto *l = c.fonte.target<LeituraDeColuna>())
            m_coluna = &l->campo;
        else if (const auto *s = c.fonte.target<ColunaSemEnter>()) {
            m_coluna = &s->coluna.campo;
            m_semEnter = true;
        } else if (const auto *p = c.fonte.target<ColunaDoPPA>())
            m_ppa = &p->campo;
        else if (const auto *b = c.fonte.target<FonteEmBytes>())
            m_emBytes = b;
        m_letra = c.letra.size() == 1 ? c.letra[0].unicode() : 0;
    }

    // False: the value is left to the source and formataCampo.
    bool escreve(TdmGerarBase &g, const Campo &c, SaidaRegistros &saida)
    {
        if (m_fixo) {
            // a fixed text formats alike on every row: formatted on the first (a failure fails
            // there, as it would), then written as it came out
            if (!m_temValorFixo) {
                m_valorFixo = formataCampo(g, c, c.fonte(g));
                m_fixoEmBytes = emWin1252(m_valorFixo, m_bytesFixos);
                m_temValorFixo = true;
            }
            if (m_fixoEmBytes)
                saida.campoWin1252(c.chave, m_bytesFixos);
            else
                saida.campo(c.chave, m_valorFixo);
            return true;
        }
        if (m_ppa)
            return doPPA(g, c, saida);
        if (m_emBytes) {
            const std::optional<QByteArrayView> bytes = m_emBytes->bytes(g, m_daFonte);
            return bytes && formata(*bytes, c, saida);
        }
        if (!m_coluna)
            return false;
        const platform::db::Field &f = (*m_coluna)(g.CDS);
        switch (f.dataType()) {
        case platform::db::FieldType::Decimal:
            return m_letra == u'V' && valor(f, c, saida);
        case platform::db::FieldType::Date:
            return m_letra == u'D' && data(f, c, saida);
        default:
            return texto(f, c, saida);
        }
    }

private:
    // The plan row holds one value for the whole run: while its stored bytes stay the same, the
    // value formatted from them last time is written again.
    bool doPPA(TdmGerarBase &g, const Campo &c, SaidaRegistros &saida)
    {
        QByteArrayView atuais;
        if (!(*m_ppa)(g.cdsPPA).storedWin1252(atuais))
            return false;
        if (!m_ppaLido || atuais != QByteArrayView(m_ppaLidos)) {
            const QString valor = formataCampo(g, c, c.fonte(g));
            if (!emWin1252(valor, m_ppaFormatado)) {
                m_ppaLido = false;
                saida.campo(c.chave, valor);
                return true;
            }
            m_ppaLidos = atuais.toByteArray();
            m_ppaLido = true;
        }
        saida.campoWin1252(c.chave, m_ppaFormatado);
        return true;
    }

    bool texto(const platform::db::Field &f, const Campo &c, SaidaRegistros &saida)
    {
        QByteArrayView bytes;
        if (!f.storedWin1252(bytes))
            return false;
        if (m_semEnter && (bytes.contains('\r') || bytes.contains('\n'))) {
            m_semQuebras.resize(bytes.size());
            const auto fim = std::remove_copy_if(bytes.begin(), bytes.end(), m_semQuebras.begin(),
                                                 [](char b) { return b == '\r' || b == '\n'; });
            bytes = QByteArrayView(m_semQuebras.constData(), fim - m_semQuebras.begin());
        }
        return formata(bytes, c, saida);
    }

    bool formata(QByteArrayView bytes, const Campo &c, SaidaRegistros &saida)
    {
        const std::optional<QByteArrayView> v = json::RetWin1252(c.letra, bytes, c.largura, m_espaco);
        if (!v)
            return false;
        saida.campoWin1252(c.chave, *v);
        return true;
    }

    // An amount from its units: the text formatAmount gives for the amount's display text.
    static bool valor(const platform::db::Field &f, const Campo &c, SaidaRegistros &saida)
    {
        const platform::db::Value v = f.value();
        std::int64_t unidades = 0;
        int escala = 0;
        if (const auto *d = v.getIf<platform::Decimal>()) {
            unidades = d->units();
            escala = d->scale();
        } else if (!v.isNull()) {
            return false;
        }
        char texto[json::kMaxAmountChars];
        saida.campoWin1252(c.chave, QByteArrayView(texto, json::formatAmountUnits(unidades, escala, texto)));
        return true;
    }

    // A date as its eight digits yyyymmdd; NULL: eight zeros.
    static bool data(const platform::db::Field &f, const Campo &c, SaidaRegistros &saida)
    {
        const platform::db::Value v = f.value();
        char t[8];
        if (v.isNull()) {
            std::fill(t, t + 8, '0');
        } else {
            const QDate *d = v.getIf<QDate>();
            // the years whose display text reads back as the same date; any other goes the long way
            if (!d || !d->isValid() || d->year() < 1000 || d->year() > 9999)
                return false;
            const int y = d->year(), m = d->month(), dia = d->day();
            const char digitos[8] = {char('0' + y / 1000),  char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                                     char('0' + y % 10),    char('0' + m / 10),       char('0' + m % 10),
                                     char('0' + dia / 10), char('0' + dia % 10)};
            std::copy(digitos, digitos + 8, t);
        }
        saida.campoWin1252(c.chave, QByteArrayView(t, 8));
        return true;
    }

    bool m_fixo = false;
    bool m_temValorFixo = false;
    QString m_valorFixo;
    bool m_fixoEmBytes = false;
    QByteArray m_bytesFixos; // the formatted fixed text in Windows-1252, when it has such bytes
    const CampoPorNome *m_ppa = nullptr;
    bool m_ppaLido = false;
    QByteArray m_ppaLidos;     // the plan column's stored bytes last formatted
    QByteArray m_ppaFormatado; // and what they gave, in Windows-1252
    const CampoPorNome *m_coluna = nullptr;
    bool m_semEnter = false;
    char16_t m_letra = 0;
    QByteArray m_espaco;     // the formatted value, when it is not a piece of the stored bytes
    QByteArray m_semQuebras; // the stored text without its line breaks
    const FonteEmBytes *m_emBytes = nullptr;
    QByteArray m_daFonte; // the bytes a FonteEmBytes writes
};

} // namespace

Consulta consultaDoPeriodo(const QString &sql, const Periodo &p)
{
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
    int registro = 0; // the row being written, from 1; 0 outside the rows
    try {
        escreve(g, e, registro);
    } catch (const platform::db::EDBEngineError &erro) {
        if (!textoIntraduzivel(erro))
            throw;
        // the engine's bare text names neither the file nor the row
        QString onde = u"Erro ao gerar o arquivo %1"_s.arg(g.ArqJSON);
        if (registro > 0)
            onde += u" (registro %1)"_s.arg(registro);
        throw platform::db::EDBEngineError(
            onde + u": um texto do banco de dados tem um caractere que não existe no conjunto de caracteres "
                   u"WIN1252 e não pode ser lido. Corrija o cadastro que contém esse caractere e gere o arquivo "
                   u"novamente."_s,
            erro.errorCode(), erro.sqlState(), erro.errorCodes());
    }
}

namespace {

void escreve(TdmGerarBase &g, const Escritor &e, int &registro)
{
    g.ArqJSON = e.tipo + g.edicao().extensao();
    if (e.pendente) {
        // the same refusals as Cria_Arquivo (type not ticked, a cancel), but no file is touched
        if (g.VerificaSeFazREM())
            g.Log(e.pendente->problema, e.pendente->remedio, 0);
        return;
    }
    if (!g.Cria_Arquivo())
        return;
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
    if (e.antesDaConsulta && !e.antesDaConsulta(g)) {
        g.Fechar_Arquivo();
        return;
    }
    const Consulta consulta = e.consulta(g.periodo());
    {
        ParametrosDaConsulta p(g, consulta.params);
        g.SQL(consulta.sql, e.filtraEmpresa, e.arranjo);
    }
    if (e.mostraConsulta) {
        g.tela->limpaMemo();
        g.tela->adicionaLinhaMemo(consulta.sql);
    }

    const std::unique_ptr<SaidaRegistros> saida = e.saida ? e.saida(g) : g.edicao().saidaRegistros(g);
    std::vector<LeituraDireta> diretas;
    diretas.reserve(e.campos.size());
    for (const Campo &c : e.campos)
        diretas.emplace_back(c, g.edicao().formataComoJson());
    while (!g.CDS.eof()) {
        registro = g.CDS.recNo();
        for (const Verificacao &v : e.verificacoes)
            if (v.falha(g))
                g.Log(v.problema(g), v.remedio(g), g.CDS.recNo());
        if (e.edita)
            e.edita(g);
        for (std::size_t i = 0; i < e.campos.size(); ++i) {
            const Campo &c = e.campos[i];
            if (diretas[i].escreve(g, c, *saida))
                continue;
            const QString valor = c.fonte(g);
            saida->campo(c.chave, formataCampo(g, c, valor));
        }
        saida->fimRegistro();
        g.Incrementa();
    }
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


Fonte semEnterDoPPA(const char *nome) { return ColunaDoPPA{CampoPorNome(utf8(nome)), {}, {}, false}; }

Fonte textoCom(const char *inicio, const char *coluna, const char *fim)
{
    return [i = utf8(inicio), c = col(coluna), f = utf8(fim)](const TdmGerarBase &g) { return i + c(g) + f; };
}

Fonte competencia()
{
    return [](const TdmGerarBase &g) { return g.Mexer + OnlyDigit(g.MES); };
}

Fonte exercicio()
{
    return [](const TdmGerarBase &g) { return g.Mexer; };
}

Condicao vazia(const char *nome)
{
    return [campo = CampoPorNome(utf8(nome))](const TdmGerarBase &g) {
        const platform::db::Field &f = campo(g.CDS);
        QByteArrayView bytes;
        // Windows-1252 keeps the blanks (code 32 and below) where Unicode has them, and only them
        if (f.storedWin1252(bytes))
            return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) <= ' '; });
        return platform::text::isBlank(f.asString());
    };
}

bool colunaVazia(const TdmGerarBase &g, const QString &nome)
{
    return platform::text::isBlank(g.CDS.fieldByName(nome).asString());
}

void substitui(Escritor &e, const char *chave, Campo novo) { *campoDe(e, chave) = std::move(novo); }

void retira(Escritor &e, const char *chave) { e.campos.erase(campoDe(e, chave)); }

void insereApos(Escritor &e, const char *chave, Campo novo)
{
    const auto it = campoDe(e, chave);
    e.campos.insert(it + 1, std::move(novo));
}

void mudaLargura(Escritor &e, const char *chave, int largura) { campoDe(e, chave)->largura = largura; }

namespace sql {

QString mesAno(const QString &coluna)
{
    return u"EXTRACT(MONTH FROM %1) = :MES AND EXTRACT(YEAR FROM %1) = :ANO"_s.arg(coluna);
}

QString anoCadcli() { return u"(SELECT FIRST 1 MEXER FROM CADCLI ORDER BY EMPRESA, CGC)"_s; }

QString codigoReceita(const QString &codTce, const QString &codre, int tamanho)
{
    return u"SUBSTRING(REPLACE(COALESCE(NULLIF(%1, ''), %2),'.','') FROM 1 FOR %3)"_s.arg(codTce, codre,
                                                                                          QString::number(tamanho));
}

QString codigoDeducao(const QString &codTce, const QString &codre, int tamanho)
{
    return u"'9'||"_s + codigoReceita(codTce, codre, tamanho);
}

QString semReceita95(const QString &codre) { return u"SUBSTRING(%1 FROM 1 FOR 2) NOT IN ('95')"_s.arg(codre); }

} // namespace sql

} // namespace generator::escritores
