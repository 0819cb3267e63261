#include "generator/writers_comum.h"

#include "app/Funcoes.h"
#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/brformat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace generator::escritores {

using namespace Qt::StringLiterals;

namespace sql {

QString numeroEmpenho(const QString &alias) { return u"COALESCE(%1.NEMPG_XML, %1.NEMPG)"_s.arg(alias); }

QString numeroLiquidacao(const QString &alias) { return u"COALESCE(%1.NUMSUB_TCE, %1.NUMSUB)"_s.arg(alias); }

QString numeroLiquidacao(const QString &alias, const OpcoesConsulta &opcoes)
{
    return opcoes.numeroLiquidacaoTce ? numeroLiquidacao(alias) : alias + u".NUMSUB"_s;
}

QString unidadeOrcamentaria(const QString &alias) { return u"%1.PODER||%1.ORGAO||%1.UNIDADE"_s.arg(alias); }

QString tipoPessoaFornecedor(const QString &alias)
{
    return u"CASE WHEN %1.CODTIP = '01' THEN '2' WHEN %1.CODTIP = '02' THEN '1' ELSE '3' END"_s.arg(alias);
}

QString inicioDoTexto(const QString &coluna, int largura)
{
    return u"CASE WHEN OCTET_LENGTH(%1) <= %2 THEN CAST(%1 AS VARCHAR(%2)) "
           u"ELSE CAST(SUBSTRING(%1 FROM 1 FOR %2) AS VARCHAR(%2)) END"_s.arg(coluna, QString::number(largura));
}

QString unidadeDoContrato(const QString &contrato, const QString &entidade)
{
    return comando(uR"(
        COALESCE((SELECT FIRST 1 COALESCE(Z.CODLO, '') FROM CONTRATOS_DOTACAO Z
                  WHERE Z.CONTRATO = {contrato}.CODIGO
                  ORDER BY CASE WHEN TRIM(COALESCE(Z.CODLO, '')) = '' THEN 1 ELSE 0 END, Z.CODLO),
                 {entidade}.CODLO_TCE)
    )",
                   {{u"contrato", contrato}, {u"entidade", entidade}});
}

QString cidadeCadcli() { return u"(SELECT FIRST 1 CID FROM CADCLI ORDER BY EMPRESA, CGC)"_s; }

QString unidadeDoEmpenho(const QString &despes, const QString &desdis)
{
    return u"COALESCE(%1.CODLO_ANT, %2.CODLO)"_s.arg(despes, desdis);
}

QString dataOuNula(const QString &coluna) { return u"NULLIF(CAST(%1 AS DATE), DATE '1899-12-30')"_s.arg(coluna); }

QString documentoFornecedor(const QString &alias)
{
    return u"REPLACE(REPLACE(REPLACE(%1.insmf,'.',''),'-',''),'/','')"_s.arg(alias);
}

QString ultimaSessao(const QString &numlic)
{
    return u"(SELECT MAX(ULT.SESSAO) FROM CADLIC_SESSAO ULT WHERE ULT.NUMLIC = %1)"_s.arg(numlic);
}

QString sequenciaItem(const QString &item)
{
    return comando(uR"(
        CASE WHEN (SELECT FIRST 1 COALESCE(PAR.AGRUPACAO, '1') FROM PARAMCOPRAS PAR WHERE PAR.ID = 1
                   ORDER BY PAR.AGRUPACAO) = '1'
             THEN {item}.ITEM_AG ELSE {item}.ITEM END
    )",
                   {{u"item", item}});
}

QString statusDoItem(const QString &item, const QString &sessao, const QString &mapa, bool comProcesso)
{
    const QString doItem = u"STI.ITEM = %1.ITEM"_s.arg(item);
    const QString doLote = u"STI.LOTELIC = %1.LOTELIC"_s.arg(item);
    return comando(uR"(
        (SELECT FIRST 1 {aceito} FROM CADPRO_STATUS STI
         WHERE STI.NUMLIC = {item}.NUMLIC AND STI.SESSAO = {sessao}{doItemOuLote}
         ORDER BY CASE WHEN {doItem} THEN 0 WHEN {doLote} THEN 1 ELSE 2 END, STI.ITEM, STI.LOTELIC, STI.ACEITO)
    )",
                   {{u"aceito", mapa.arg(u"STI.ACEITO"_s)},
                    {u"item", item},
                    {u"sessao", sessao},
                    {u"doItemOuLote", comProcesso ? QString() : u" AND (%1 OR %2)"_s.arg(doItem, doLote)},
                    {u"doItem", doItem},
                    {u"doLote", doLote}});
}

QString unidadeDoProcesso(const QString &processo)
{
    return comando(uR"(
        (SELECT FIRST 1 CCU.PODER||CCU.ORGAO||COALESCE(CCU.UNIDADE,'00') FROM CENTROCUSTO CCU
         INNER JOIN CADPROLIC ICU ON ICU.CODCCUSTO = CCU.CODCCUSTO
         WHERE ICU.NUMLIC = {processo}.NUMLIC ORDER BY ICU.ITEM, ICU.CODCCUSTO)
    )",
                   {{u"processo", processo}});
}

QString tipoAquisicao(const QString &processo)
{
    return comando(uR"(
        CASE WHEN COALESCE((SELECT FIRST 1 COALESCE(ITA.LOTELIC,'') FROM CADPROLIC ITA
                            WHERE ITA.NUMLIC = {processo}.NUMLIC ORDER BY ITA.ITEM, ITA.LOTELIC),'') <> ''
                  AND UPPER({processo}.DISCR7) LIKE '%GLOBAL%'
             THEN 'L' ELSE 'I' END
    )",
                   {{u"processo", processo}});
}

QString primeiraPublicacao(const QString &expressao, const QString &processo, const QString &filtro)
{
    return comando(uR"(
        (SELECT FIRST 1 {expressao} FROM PUBLICLIC Z WHERE Z.NUMLIC = {processo}.NUMLIC{filtro}
         ORDER BY {data} NULLS LAST, Z.NROPUBL NULLS LAST, Z.TIPOPUBL NULLS LAST, Z.NOMPUBL NULLS LAST,
                  Z.EDITAL NULLS LAST, Z.DTPUB)
    )",
                   {{u"expressao", expressao},
                    {u"processo", processo},
                    {u"filtro", filtro.isEmpty() ? QString() : u" AND ("_s + filtro + u')'},
                    {u"data", dataOuNula(u"Z.DTPUB"_s)}});
}

} // namespace sql

Fonte fonteRecurso(const OpcoesConsulta &opcoes)
{
    if (opcoes.fonteStn)
        return [f = col("FONTE_STN")](const TdmGerarBase &g) { return pegaNumero(f(g)); };
    return [induso = col("FONINDUSO"), grupo = col("FONGRUPO")](const TdmGerarBase &g) {
        return pegaNumero(induso(g) + grupo(g));
    };
}

namespace {

bool dataVazia(const platform::db::Value &v)
{
    // a date column is read as it is: going through a date and time of the local zone costs
    // more than the rest of a record
    if (const QDate *d = v.getIf<QDate>())
        return !d->isValid() || *d == platform::br::zeroDate();
    if (platform::text::isBlank(platform::db::valueAsString(v)))
        return true;
    return platform::db::valueAsDateTime(v).date() == platform::br::zeroDate();
}

} // namespace

bool dataVazia(const TdmGerarBase &g, const QString &nome) { return dataVazia(g.CDS.fieldByName(nome).value()); }

Condicao dataVazia(const char *nome)
{
    return [n = QString::fromUtf8(nome)](const TdmGerarBase &g) { return dataVazia(g, n); };
}

Fonte data(const char *nome)
{
    return [n = QString::fromUtf8(nome)](const TdmGerarBase &g) {
        const platform::db::Value v = g.CDS.fieldByName(n).value();
        return dataVazia(v) ? QString() : platform::db::valueAsString(v);
    };
}

Arranjo gruposVizinhos(QStringList somadas)
{
    return [somadas = std::move(somadas)](platform::db::RowStore &s) {
        std::vector<int> chave, soma;
        for (const QString &c : somadas) {
            const int i = s.fieldIndex(c);
            if (i < 0 || s.fieldDef(i).type != platform::db::FieldType::Decimal)
                throw std::logic_error("gruposVizinhos: a consulta não tem a coluna decimal " + c.toStdString());
            soma.push_back(i);
        }
        for (int i = 0; i < s.fieldCount(); ++i)
            if (std::find(soma.begin(), soma.end(), i) == soma.end())
                chave.push_back(i);

        std::vector<platform::db::RowId> linhas;
        std::vector<std::optional<platform::Decimal>> somas(soma.size());
        const auto fechaGrupo = [&] {
            if (linhas.empty())
                return;
            for (std::size_t j = 0; j < soma.size(); ++j)
                if (somas[j])
                    s.setDecimalInPlace(linhas.back(), soma[j], *somas[j]);
        };
        std::string anterior, atual;
        for (platform::db::RowId r = 0; r < s.rowCount(); ++r) {
            if (!s.isLive(r))
                continue;
            atual.clear();
            for (const int c : chave)
                s.appendKey(atual, r, c, true);
            if (linhas.empty() || atual != anterior) {
                fechaGrupo();
                linhas.push_back(r);
                std::fill(somas.begin(), somas.end(), std::nullopt);
                std::swap(anterior, atual);
            }
            for (std::size_t j = 0; j < soma.size(); ++j) {
                const platform::db::Value v = s.value(r, soma[j]);
                if (v.isNull())
                    continue;
                const platform::Decimal d = platform::db::valueAsDecimal(v);
                somas[j] = somas[j] ? *somas[j] + d : d;
            }
        }
        fechaGrupo();
        return linhas;
    };
}

Arranjo ordemDasColunas(const char *escritor, std::vector<const char *> colunas)
{
    return [escritor, colunas = std::move(colunas)](platform::db::RowStore &s) {
        using platform::db::FieldType;
        using platform::db::RowId;
        struct Coluna {
            int indice;
            bool texto;
            std::size_t largura; // bytes after the NULL mark
            int escala = 0;      // of an exact amount: every row's units brought to the largest
        };
        std::vector<Coluna> cs;
        const RowId n = s.rowCount();
        std::string k;
        // a text's stored bytes without trailing blanks (appendKey: tag, length, bytes); empty
        // view for a NULL, marked by `nulo`
        const auto textoDe = [&](RowId r, int c, bool &nulo) {
            k.clear();
            s.appendKey(k, r, c, true);
            nulo = k[0] == '\0';
            std::uint32_t l = 0;
            if (!nulo)
                std::memcpy(&l, k.data() + 1, sizeof l);
            return std::string_view(k.data() + (nulo ? 1 : 1 + sizeof l), l);
        };
        for (const char *nome : colunas) {
            const int i = s.fieldIndex(QLatin1String(nome));
            if (i < 0)
                throw std::logic_error(std::string(escritor) + ": a consulta não tem a coluna " + nome);
            const FieldType t = s.fieldDef(i).type;
            Coluna c{i, platform::db::isTextType(t), 8};
            if (!c.texto && !platform::db::isNumericType(t))
                throw std::logic_error(std::string(escritor) + ": a coluna " + nome + " não ordena em memória");
            if (c.texto) {
                c.largura = 0;
                bool nulo = false;
                for (RowId r = 0; r < n; ++r)
                    c.largura = std::max(c.largura, textoDe(r, i, nulo).size());
            } else if (t == FieldType::Decimal) {
                for (RowId r = 0; r < n; ++r)
                    if (const platform::db::Value v = s.value(r, i); v.holds<platform::Decimal>())
                        c.escala = std::max(c.escala, v.get<platform::Decimal>().scale());
            }
            cs.push_back(c);
        }
        // one key of equal length per row, whose bytes compare as the columns do
        std::size_t passo = 0;
        for (const Coluna &c : cs)
            passo += 1 + c.largura;
        std::vector<unsigned char> chaves(std::size_t(n) * passo);
        for (RowId r = 0; r < n; ++r) {
            unsigned char *p = chaves.data() + std::size_t(r) * passo;
            for (const Coluna &c : cs) {
                if (c.texto) {
                    bool nulo = false;
                    const std::string_view t = textoDe(r, c.indice, nulo);
                    *p = nulo ? 0 : 1;
                    std::memcpy(p + 1, t.data(), t.size());
                    std::memset(p + 1 + t.size(), nulo ? 0 : ' ', c.largura - t.size());
                } else if (const platform::db::Value v = s.value(r, c.indice); v.isNull()) {
                    std::memset(p, 0, 1 + c.largura);
                } else {
                    std::uint64_t u = 0;
                    if (const double *d = v.getIf<double>()) {
                        // a float's bits ordered as its value: negatives reversed, the sign bit up
                        const double x = *d == 0 ? 0.0 : *d; // -0 sorts with 0
                        std::memcpy(&u, &x, sizeof u);
                        u = (u >> 63) ? ~u : u ^ (std::uint64_t(1) << 63);
                    } else {
                        // at one scale the units compare as the amounts
                        const std::int64_t x = v.holds<platform::Decimal>()
                                                   ? v.get<platform::Decimal>().rescaled(c.escala).units()
                                                   : platform::db::valueAsInteger(v);
                        u = std::uint64_t(x) ^ (std::uint64_t(1) << 63);
                    }
                    *p = 1;
                    for (int b = 8; b >= 1; --b, u >>= 8)
                        p[b] = static_cast<unsigned char>(u & 0xff);
                }
                p += 1 + c.largura;
            }
        }
        std::vector<RowId> ordem(n);
        for (RowId r = 0; r < n; ++r)
            ordem[r] = r;
        const auto antes = [&](RowId a, RowId b) {
            return std::memcmp(chaves.data() + std::size_t(a) * passo, chaves.data() + std::size_t(b) * passo, passo) < 0;
        };
        if (!std::is_sorted(ordem.begin(), ordem.end(), antes))
            std::stable_sort(ordem.begin(), ordem.end(), antes);
        return ordem;
    };
}

Fonte idContratacaoPNCP(const char *cnpj)
{
    return [situacao = col("SITUACAOPNCP"), documento = col(cnpj), sequencia = col("SEQUENCIAPNCP"),
            ano = col("ANOPNCP")](const TdmGerarBase &g) {
        if (platform::text::trimBlanks(situacao(g)) != u"1")
            return QString();
        return g.Ret(u"N", documento(g), 14) + u"-1-"_s + g.Ret(u"N", sequencia(g), 6) + u'/' + g.Ret(u"N", ano(g), 4);
    };
}

} // namespace generator::escritores
