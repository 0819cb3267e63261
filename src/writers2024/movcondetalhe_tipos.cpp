/*
 * Builds one detail row of a checking-account record from a source row's named columns.
 * preencheDetalhe reads the kind and the year, fills a Preenchimento through the shared rules A to
 * E and a per-kind switch, and returns the result from fim. Each key in kChaves ends with a letter
 * and a value, and every finding pairs a problem with a remedy text. Column reads, the modality
 * and supplier-name lookups and the CPF/CNPJ check arrive as callables. The document check runs
 * last, and only for the kinds that set a person type.
 */
#include "writers2024/movcondetalhe_tipos.h"

#include "app/EChkCNPJ.h"
#include "app/EChkCPF.h"
#include "app/Funcoes.h"
#include "platform/text/blank.h"

#include <array>

namespace writers2024::contacorrente {

using namespace Qt::StringLiterals;

namespace {

// Keys 9 to 39 with the width they always have.
struct Chave {
    // Must match exactly the key texts passed to poe, since indice compares them as they are.
    const char16_t *nome;
    // Copied into each ValorDetalhe as its width.
    int largura;
};
// The order here is the order of the fields that fim emits.
constexpr std::array<Chave, 31> kChaves{{
    {u"codFonteRecurso", 10},
    {u"codBanco", 4},
    {u"codAgencia", 6},
    {u"numContaBancaria", 10},
    {u"codCedulaDespesa", 6},
    {u"codCedulaReceita", 8},
    {u"tpPessoa", 1},
    {u"cpfCnpj", 14},
    {u"ig", 15},
    {u"credorUG", 1},
    {u"nome", 50},
    {u"codModalidadeLicitacao", 2},
    {u"dtApresentacaoPrecatorio", 8},
    {u"anoEmpenho", 4},
    {u"numEmpenho", 10},
    {u"numContrato", 16},
    {u"numTermoParceria", 20},
    {u"sigla", 15},
    {u"tributo", 50},
    {u"codConsorcio", 20},
    {u"tpRecurso", 6},
    {u"classificacaoFuncional", 6},
    {u"codNaturezaDespesa", 1},
    {u"codTermoCooperacao", 20},
    {u"codDocumento", 20},
    {u"codConvenio", 20},
    {u"nomeImposto", 50},
    {u"nomeTaxa", 50},
    {u"nomeContribuicaoEspecial", 50},
    {u"codProgramaGoverno", 4},
    {u"codAcaoGoverno", 7},
}};

// Linear search over the 31 entries; -1 when nothing matches, which poe and semCpfCnpj use
// unchecked as an index, so their keys must be names from this table.
int indice(QStringView chave)
{
    for (std::size_t i = 0; i < kChaves.size(); ++i)
        if (chave == QStringView(kChaves[i].nome))
            return int(i);
    return -1;
}

// The row being filled: every key starts empty (letter S), the kind sets what it fills.
class Preenchimento {
public:
    // Keeps references to coluna and balco, so both must outlive this object; preencheDetalhe only
    // uses it inside one call.
    Preenchimento(int tipo, int ano, const Coluna &coluna, const QString &balco)
        : m_tipo(tipo), m_ano(ano), m_coluna(coluna), m_balco(balco)
    {
        for (const Chave &c : kChaves)
            m_valores.push_back({QString::fromUtf16(c.nome), u"S"_s, c.largura, QString()});
        // Every key counts as present until semCpfCnpj hides cpfCnpj.
        m_presente.fill(true);
    }

    // Each read goes through the Coluna callable with the name turned into a QString.
    QString col(const char *nome) const { return m_coluna(QString::fromLatin1(nome)); }
    bool vazia(const char *nome) const { return platform::text::isBlank(col(nome)); }

    // Overwrites letter and value, so for a key set twice the last call wins.
    void poe(QStringView chave, const char *letra, const QString &valor)
    {
        ValorDetalhe &v = m_valores[std::size_t(indice(chave))];
        v.letra = QString::fromLatin1(letra);
        v.valor = valor;
    }
    // Only hides the key from fim; a later poe on cpfCnpj would still be dropped.
    void semCpfCnpj() { m_presente[std::size_t(indice(u"cpfCnpj"))] = false; }

    // Every finding's remedy names m_tipo, the kind passed in, not tpRegistro.
    void achado(const QString &problema) { m_detalhe.achados.push_back({problema, remedioConta(m_balco, m_tipo)}); }
    void seVazia(const char *nome, const QString &problema)
    {
        if (vazia(nome))
            achado(problema);
    }

    // The identifier step: no FORN_IDENT, a finding and no cpfCnpj key; else cpfCnpj from it.
    void identificador(const char *letra)
    {
        if (vazia("FORN_IDENT")) {
            achado(u"CPF/CNPJ VAZIO"_s);
            semCpfCnpj();
        } else {
            poe(u"cpfCnpj", letra, col("FORN_IDENT"));
        }
    }

    // Moves the values and the detail out, so it is meant to be called once, as the last step.
    Detalhe fim()
    {
        for (std::size_t i = 0; i < m_valores.size(); ++i)
            if (m_presente[i])
                m_detalhe.campos.push_back(std::move(m_valores[i]));
        return std::move(m_detalhe);
    }

    const QString &balco() const { return m_balco; }

    // Public so that preencheDetalhe sets tpRegistro and confereDocumento adds findings directly.
    Detalhe m_detalhe;
    int m_tipo;
    int m_ano;

private:
    const Coluna &m_coluna;
    const QString &m_balco;
    std::vector<ValorDetalhe> m_valores;
    std::array<bool, kChaves.size()> m_presente{};
};

// FORN_TIPO as a person type: its blanks and leading zeros dropped (the contract's supplier
// kind '01' and '02' reads as "1" and "2").
QString tipoPessoa(const QString &fornTipo)
{
    // Examples: " 007" gives "7", "00" gives "0" because one character always stays, and a blank
    // value gives an empty text.
    QString t = platform::text::trimBlanks(fornTipo).toString();
    while (t.size() > 1 && t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

// Rule A (kind 6).
void regraA(Preenchimento &p, const QString &tipo)
{
    // Type 3 takes ig from CODIF and leaves cpfCnpj empty without the identifier step.
    if (tipo == u"3"_s) {
        p.poe(u"tpPessoa", "N", u"3"_s);
        p.poe(u"cpfCnpj", "S", QString());
        p.poe(u"ig", "N", p.col("CODIF"));
        return;
    }
    // Any type other than "1", such as "2", "0" or empty, is written as "1".
    p.poe(u"tpPessoa", "N", tipo == u"1"_s ? u"2"_s : u"1"_s);
    p.identificador("N");
}

// Rule B (kind 7 with a process, kinds 8 and 9).
void regraB(Preenchimento &p, const QString &tipo, const char *letraCpf, bool igDeCodif)
{
    // Maps "1" to "2", "2" to "1" and anything else, such as "4", to "3".
    p.poe(u"tpPessoa", "N", tipo == u"1"_s ? u"2"_s : tipo == u"2"_s ? u"1"_s : u"3"_s);
    // Runs for type 3 as well, so a blank FORN_IDENT gives a finding and drops cpfCnpj even then.
    p.identificador(letraCpf);
    if (igDeCodif && tipo == u"3"_s)
        p.poe(u"ig", "N", p.col("CODIF"));
}

// The company and person branches that rules C, D and E share; false for any other type.
bool pessoaOuEmpresa(Preenchimento &p, const QString &tipo)
{
    // Returns before touching the row, so the caller's own branch fills tpPessoa, cpfCnpj and ig.
    if (tipo != u"1"_s && tipo != u"2"_s)
        return false;
    p.poe(u"tpPessoa", "N", tipo == u"1"_s ? u"2"_s : u"1"_s);
    p.identificador("N");
    return true;
}

void regraC(Preenchimento &p, const QString &tipo)
{
    if (pessoaOuEmpresa(p, tipo))
        return;
    // ig below is taken from FORN_IDENT for these types, hence the emptiness check here.
    p.seVazia("FORN_IDENT", u"DOC. FORNECEDOR VAZIO"_s);
    p.poe(u"tpPessoa", "N", u"3"_s);
    p.poe(u"cpfCnpj", "S", QString());
    p.poe(u"ig", "S", p.col("FORN_IDENT"));
}

void regraD(Preenchimento &p, const QString &tipo)
{
    if (pessoaOuEmpresa(p, tipo))
        return;
    // Differs from regraE only in cpfCnpj's letter, N here and S there.
    p.poe(u"tpPessoa", "N", u"3"_s);
    p.poe(u"cpfCnpj", "N", QString());
    p.poe(u"ig", "N", p.col("CODIF"));
}

void regraE(Preenchimento &p, const QString &tipo)
{
    if (pessoaOuEmpresa(p, tipo))
        return;
    p.poe(u"tpPessoa", "N", u"3"_s);
    p.poe(u"cpfCnpj", "S", QString());
    p.poe(u"ig", "N", p.col("CODIF"));
}

// The document check, after the last key.
void confereDocumento(Preenchimento &p, const QString &tipo, const ValidaDocumento &valida)
{
    const QString ident = p.col("FORN_IDENT");
    // Type 3 never gets a CPF or CNPJ check, and a blank identifier was already reported by the
    // identifier step or regraC.
    if (platform::text::isBlank(ident) || tipo == u"3"_s)
        return;
    const QString digitos = pegaNumero(ident);
    QString erro;
    // The validator also names the document in erro, which both texts below reuse.
    bool ok = valida(digitos, tipo, erro);
    // an identifier without any digit is no CPF (the validator takes the empty text as one)
    if (ok && digitos.isEmpty() && (tipo == u"1"_s || tipo == u"2"_s))
        ok = false;
    if (ok)
        return;
    // Unlike remedioConta, this remedy also quotes the identifier as it stands in FORN_IDENT.
    p.m_detalhe.achados.push_back({erro + u" INVÁLIDO"_s, u"MÓDULO DORETH RAZÃO >> LANÇAMENTO ROTINA >> MANUTENÇÃO >> "_s
                                                              + erro + u": "_s + ident + u", CONTA CONTÁBIL: "_s + p.balco()
                                                              + u", DETALHAMENTO: "_s
                                                              + StrZero(QString::number(p.m_tipo), 2)});
}

// The part of CONTRATO before its first "/", all of it without one.
QString antesDaBarra(const QString &contrato)
{
    // "12/5" gives "12", "12" stays whole, and "/5" gives an empty text.
    const qsizetype barra = contrato.indexOf(u'/');
    return barra < 0 ? contrato : contrato.left(barra);
}

// Kind 12 and kind 7 without a process.
void tipo12(Preenchimento &p, const QString &tipo)
{
    // Both findings come before regraD, so they precede any identifier finding.
    p.seVazia("ANO_DOC", u"ANO DO DOCUMENTO VAZIO"_s);
    p.seVazia("NDOC", u"DOCUMENTO VAZIO"_s);
    regraD(p, tipo);
    p.poe(u"nome", "C", p.col("DESFOR_NOME"));
    p.poe(u"anoEmpenho", "N", p.col("ANO_DOC"));
    p.poe(u"numEmpenho", "C", p.col("NDOC"));
}

void fornecedorOuNomeVazio(Preenchimento &p) { p.seVazia("DESFOR_NOME", u"CÓDIGO OU NOME DO FORNECEDOR VAZIO"_s); }

} // namespace

// Each finding made by Preenchimento::achado uses this text, with the kind passed to StrZero at
// width 2.
QString remedioConta(const QString &balco, int tipo)
{
    return u"MÓDULO DORETH RAZÃO >> LANÇAMENTO ROTINA >> MANUTENÇÃO >> CONTA CONTÁBIL: "_s + balco + u", DETALHAMENTO: "_s
           + StrZero(QString::number(tipo), 2);
}

bool documentoValido(const QString &doc, const QString &tipo, QString &erroCPFouCNPJ)
{
    // Built once and shared by every later call.
    static const TEvCheckCNPJ cnpj;
    static const TEvCheckCPF cpf;
    if (tipo == u"1"_s) {
        erroCPFouCNPJ = u"CNPJ"_s;
        return cnpj.IsValid(doc);
    }
    if (tipo == u"2"_s) {
        erroCPFouCNPJ = u"CPF"_s;
        return cpf.IsValid(doc);
    }
    // Any other type counts as valid and leaves erroCPFouCNPJ as it was.
    return true;
}

Detalhe preencheDetalhe(int tipo, int ano, const Coluna &coluna, const QString &balco, const Consultas &consultas,
                        const ValidaDocumento &validaDocumento)
{
    Preenchimento p(tipo, ano, coluna, balco);
    const QString pessoa = tipoPessoa(p.col("FORN_TIPO"));
    // A non-blank NUMLIC marks kind 7 as having a process; other kinds read it only through this
    // flag.
    const bool comProcesso = !p.vazia("NUMLIC");
    // Kind 7 without a process is written as record 12, while m_tipo stays 7 for the remedy texts.
    p.m_detalhe.tpRegistro = (tipo == 7 && !comProcesso) ? u"12"_s : QString::number(tipo);

    // source of funds
    const bool porFonCodigo = tipo == 1 || tipo == 2 || tipo == 17 || tipo == 19;
    // From 2023 every kind gets the source from FONTE_STN through pegaNumero, letter S only for
    // kind 9; before that only kinds 1, 2, 17 and 19 set it, and the rest keep the empty S
    // default.
    if (ano >= 2023)
        p.poe(u"codFonteRecurso", tipo == 9 ? "S" : "N", pegaNumero(p.col("FONTE_STN")));
    else if (porFonCodigo)
        p.poe(u"codFonteRecurso", "N", p.col("FONCODIGO"));
    // This finding does not depend on the year.
    if (porFonCodigo)
        p.seVazia("FONCODIGO", u"F. CÓDIGO VAZIO"_s);

    bool documento = false;
    // Kinds without a case, such as 1, get only the source of funds.
    switch (tipo) {
    case 2:
    case 3:
        p.seVazia("BANCO", u"BANCO VAZIO"_s);
        p.seVazia("AGENCIA", u"AGENCIA VAZIA"_s);
        p.seVazia("CONTA", u"CONTA VAZIA"_s);
        p.poe(u"codBanco", "N", p.col("BANCO"));
        p.poe(u"codAgencia", "N", p.col("AGENCIA"));
        p.poe(u"numContaBancaria", "S", p.col("CONTA"));
        break;
    case 4:
        p.seVazia("CDCATEC", u"CATEGORIA ECONÔMICA VAZIA"_s);
        p.poe(u"codCedulaDespesa", "N", p.col("CDCATEC"));
        break;
    case 5:
        p.seVazia("CODRE", u"CÓD. RECEITA VAZIA"_s);
        p.poe(u"codCedulaReceita", "N", p.col("CODRE"));
        break;
    case 6:
        regraA(p, pessoa);
        p.poe(u"credorUG", "C", p.col("UNID_GESTORA"));
        p.poe(u"nome", "C", p.col("DESFOR_NOME"));
        documento = true;
        break;
    case 7:
        if (comProcesso) {
            std::optional<QString> modalidade;
            // With no callback, or a nullopt answer, the modality falls back to the LICIT column.
            if (consultas.modalidade)
                modalidade = consultas.modalidade(p.col("UG"), p.col("NUMLIC"));
            const QString licit = modalidade ? *modalidade : p.col("LICIT");
            // Letter S for cpfCnpj here, N for kinds 8 and 9.
            regraB(p, pessoa, "S", false);
            p.poe(u"nome", "C", p.col("DESFOR_NOME"));
            p.poe(u"codModalidadeLicitacao", "N", licit);
        } else {
            tipo12(p, pessoa);
        }
        documento = true;
        break;
    case 8:
    case 9:
        p.seVazia("DATA_XML", u"CAMPO DATA_XML VAZIO"_s);
        fornecedorOuNomeVazio(p);
        // Only kind 8 takes ig from CODIF for type 3; kind 9 leaves ig at its default.
        regraB(p, pessoa, "N", tipo == 8);
        p.poe(u"nome", "C", p.col("DESFOR_NOME"));
        p.poe(u"dtApresentacaoPrecatorio", "D", p.col("DATA_XML"));
        documento = true;
        break;
    case 10:
    case 11:
    case 26:
    case 27:
    case 29: {
        regraC(p, pessoa);
        QString nome = p.col("DESFOR_NOME");
        // A blank name is looked up by FORN_IDENT; the finding is raised only when no name comes
        // back.
        if (platform::text::isBlank(nome)) {
            std::optional<QString> achado;
            if (!p.vazia("FORN_IDENT") && consultas.nomeFornecedor)
                achado = consultas.nomeFornecedor(p.col("FORN_IDENT"));
            if (achado)
                nome = *achado;
            else
                p.achado(u"CÓDIGO OU NOME DO FORNECEDOR VAZIO"_s);
        }
        p.poe(u"nome", "C", nome);
        documento = true;
        break;
    }
    case 12:
        tipo12(p, pessoa);
        documento = true;
        break;
    case 13: {
        regraC(p, pessoa);
        p.poe(u"nome", "C", p.col("DESFOR_NOME"));
        // For CONTRATO "  45/7" this gives "45".
        const QString contrato = platform::text::trimBlanks(antesDaBarra(p.col("CONTRATO"))).toString();
        const QString aditivo = p.col("CONTRATO_ADIT");
        if (platform::text::isBlank(aditivo) && contrato.isEmpty())
            p.achado(u"CONTRATO OU ADITIVO VAZIO"_s);
        // A non-blank CONTRATO_ADIT always wins over the contract number.
        p.poe(u"numContrato", "S", platform::text::isBlank(aditivo) ? contrato : aditivo);
        documento = true;
        break;
    }
    case 14: {
        const QString aditivo = p.col("CONTRATO_ADIT");
        // Unlike kind 13, the part before the slash is not trimmed and an empty result raises no
        // finding.
        p.poe(u"numTermoParceria", "S", platform::text::isBlank(aditivo) ? antesDaBarra(p.col("CONTRATO")) : aditivo);
        break;
    }
    case 15:
        p.seVazia("CODRE", u"CÓD. RECEITA VAZIO"_s);
        p.poe(u"sigla", "C", p.col("CODRE"));
        p.poe(u"tributo", "C", p.col("RECTAB_NOME"));
        break;
    case 16:
        regraE(p, pessoa);
        p.poe(u"nome", "C", p.col("DESFOR_NOME"));
        documento = true;
        break;
    case 17:
    case 18:
        p.poe(u"codConsorcio", "C", p.col("CODIF"));
        break;
    case 19:
        p.seVazia("CDFUNCAO", u"FUNÇÃO VAZIA"_s);
        p.seVazia("CDSUBFUNCAO", u"SUBFUNÇÃO VAZIA"_s);
        p.seVazia("CATEC_GRUPO", u"CATEGORIA ECONÔMICA VAZIA"_s);
        p.poe(u"codConsorcio", "C", p.col("CODIF"));
        // For TIPO_RECURSO "5" and ANO_DOC "7" this writes "5.7", with no check for blanks.
        p.poe(u"tpRecurso", "C", p.col("TIPO_RECURSO") + u'.' + p.col("ANO_DOC"));
        p.poe(u"classificacaoFuncional", "C", p.col("CDFUNCAO") + u'.' + p.col("CDSUBFUNCAO"));
        p.poe(u"codNaturezaDespesa", "C", p.col("CATEC_GRUPO"));
        break;
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25: {
        fornecedorOuNomeVazio(p);
        p.seVazia("NUMCONV", u"NÚMERO DO CONVÊNIO VAZIO"_s);
        p.poe(u"nome", "C", p.col("DESFOR_NOME"));
        // Kinds 20 and 23 fill codTermoCooperacao, 21 and 24 codDocumento, 22 and 25 codConvenio.
        const QStringView chave = (tipo == 20 || tipo == 23)   ? u"codTermoCooperacao"
                                  : (tipo == 21 || tipo == 24) ? u"codDocumento"
                                                               : u"codConvenio";
        if (tipo == 22 || tipo == 25)
            p.seVazia("NUMCONV", u"NÚMERO DO CONVÊNIO VAZIO"_s);
        p.poe(chave, "C", p.col("NUMCONV"));
        break;
    }
    case 28:
        p.seVazia("ANO_DOC", u"ANO DO DOCUMENTO VAZIO"_s);
        p.seVazia("NDOC", u"DOCUMENTO VAZIO"_s);
        p.poe(u"nome", "C", p.col("DESFOR_NOME"));
        p.poe(u"anoEmpenho", "N", p.col("ANO_DOC"));
        p.poe(u"numEmpenho", "C", p.col("NDOC"));
        break;
    case 30:
        p.seVazia("CODRE", u"CÓD. RECEITA VAZIO"_s);
        p.poe(u"sigla", "C", p.col("CODRE"));
        p.poe(u"nomeImposto", "C", p.col("RECTAB_NOME"));
        break;
    case 31:
        p.poe(u"nomeTaxa", "C", p.col("RECTAB_NOME"));
        break;
    case 32:
        p.poe(u"nomeContribuicaoEspecial", "C", p.col("RECTAB_NOME"));
        break;
    case 33:
        p.seVazia("CDPROGRAMA", u"PROGRAMA VAZIO"_s);
        p.seVazia("CDPROJATIV", u"PROJATIV VAZIO"_s);
        p.poe(u"codProgramaGoverno", "N", p.col("CDPROGRAMA"));
        p.poe(u"codAcaoGoverno", "N", p.col("CDPROJATIV"));
        break;
    default:
        break;
    }
    // Runs after every key is set, so its finding comes after the kind's own findings.
    if (documento)
        confereDocumento(p, pessoa, validaDocumento);
    return p.fim();
}

} // namespace writers2024::contacorrente
