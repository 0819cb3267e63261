#include "generator/writers_comum.h"

#include "app/Funcoes.h"

namespace generator::escritores {

namespace sql {

QString numeroEmpenho(const QString &alias) { return QStringLiteral("COALESCE(%1.NEMPG_XML, %1.NEMPG)").arg(alias); }

QString numeroLiquidacao(const QString &alias) { return QStringLiteral("COALESCE(%1.NUMSUB_TCE, %1.NUMSUB)").arg(alias); }

QString unidadeOrcamentaria(const QString &alias) { return QStringLiteral("%1.PODER||%1.ORGAO||%1.UNIDADE").arg(alias); }

QString tipoPessoaFornecedor(const QString &alias)
{
    return QStringLiteral("CASE WHEN %1.CODTIP = '01' THEN '2' WHEN %1.CODTIP = '02' THEN '1' ELSE '3' END").arg(alias);
}

QString unidadeDoContrato(const QString &contrato, const QString &entidade)
{
    return QStringLiteral("COALESCE((SELECT FIRST 1 COALESCE(Z.CODLO, '') FROM CONTRATOS_DOTACAO Z "
                          "WHERE Z.CONTRATO = %1.CODIGO ORDER BY Z.CODLO NULLS FIRST), %2.CODLO_TCE)")
        .arg(contrato, entidade);
}

QString cidadeCadcli() { return QStringLiteral("(SELECT FIRST 1 CID FROM CADCLI ORDER BY EMPRESA, CGC)"); }

} // namespace sql

Fonte fonteRecurso()
{
    return [](const TdmGerarBase &g) {
        return pegaNumero(coluna(QStringLiteral("FONINDUSO"))(g) + coluna(QStringLiteral("FONGRUPO"))(g));
    };
}

} // namespace generator::escritores

// ---- procurement processes
#include "generator/uDm_GerarBase.h"
#include "platform/db/fieldconv.h"
#include "platform/text/brformat.h"

namespace generator::escritores {

namespace sql {

QString documentoFornecedor(const QString &alias)
{
    return QStringLiteral("REPLACE(REPLACE(REPLACE(%1.insmf,'.',''),'-',''),'/','')").arg(alias);
}

QString ultimaSessao(const QString &numlic)
{
    return QStringLiteral("(SELECT MAX(ULT.SESSAO) FROM CADLIC_SESSAO ULT WHERE ULT.NUMLIC = %1)").arg(numlic);
}

QString sequenciaItem(const QString &item)
{
    return QStringLiteral("CASE WHEN (SELECT FIRST 1 COALESCE(PAR.AGRUPACAO, '1') FROM PARAMCOPRAS PAR WHERE PAR.ID = 1 "
                          "ORDER BY PAR.AGRUPACAO) = '1' THEN %1.ITEM_AG ELSE %1.ITEM END")
        .arg(item);
}

QString statusDoItem(const QString &item, const QString &sessao, const QString &mapa, bool comProcesso)
{
    const QString doItem = QStringLiteral("STI.ITEM = %1.ITEM").arg(item);
    const QString doLote = QStringLiteral("STI.LOTELIC = %1.LOTELIC").arg(item);
    return QStringLiteral("(SELECT FIRST 1 ") + mapa.arg(QStringLiteral("STI.ACEITO"))
           + QStringLiteral(" FROM CADPRO_STATUS STI WHERE STI.NUMLIC = %1.NUMLIC AND STI.SESSAO = %2").arg(item, sessao)
           + (comProcesso ? QString() : QStringLiteral(" AND (%1 OR %2)").arg(doItem, doLote))
           + QStringLiteral(" ORDER BY CASE WHEN %1 THEN 0 WHEN %2 THEN 1 ELSE 2 END, STI.ITEM, STI.LOTELIC, STI.ACEITO)")
                 .arg(doItem, doLote);
}

QString unidadeDoProcesso(const QString &processo)
{
    return QStringLiteral("(SELECT FIRST 1 CCU.PODER||CCU.ORGAO||COALESCE(CCU.UNIDADE,'00') FROM CENTROCUSTO CCU "
                          "INNER JOIN CADPROLIC ICU ON ICU.CODCCUSTO = CCU.CODCCUSTO "
                          "WHERE ICU.NUMLIC = %1.NUMLIC ORDER BY ICU.ITEM, ICU.CODCCUSTO)")
        .arg(processo);
}

QString tipoAquisicao(const QString &processo)
{
    return QStringLiteral("CASE WHEN COALESCE((SELECT FIRST 1 COALESCE(ITA.LOTELIC,'') FROM CADPROLIC ITA "
                          "WHERE ITA.NUMLIC = %1.NUMLIC ORDER BY ITA.ITEM, ITA.LOTELIC),'') <> '' "
                          "AND UPPER(%1.DISCR7) LIKE '%GLOBAL%' THEN 'L' ELSE 'I' END")
        .arg(processo);
}

QString primeiraPublicacao(const QString &expressao, const QString &processo, const QString &filtro)
{
    return QStringLiteral("(SELECT FIRST 1 %1 FROM PUBLICLIC Z WHERE Z.NUMLIC = %2.NUMLIC").arg(expressao, processo)
           + (filtro.isEmpty() ? QString() : QStringLiteral(" AND (") + filtro + u')') + QStringLiteral(" ORDER BY ")
           + dataOuNula(QStringLiteral("Z.DTPUB"))
           + QStringLiteral(" NULLS LAST, Z.NROPUBL NULLS LAST, Z.TIPOPUBL NULLS LAST, Z.NOMPUBL NULLS LAST, "
                            "Z.EDITAL NULLS LAST, Z.DTPUB)");
}

QString dataOuNula(const QString &coluna)
{
    return QStringLiteral("NULLIF(CAST(%1 AS DATE), DATE '1899-12-30')").arg(coluna);
}

} // namespace sql

bool dataVazia(const TdmGerarBase &g, const QString &nome)
{
    const platform::db::Value v = g.CDS.fieldByName(nome).value();
    if (platform::db::valueAsString(v).trimmed().isEmpty())
        return true;
    return platform::db::valueAsDateTime(v).date() == platform::br::zeroDate();
}

Fonte data(const QString &nome)
{
    return [nome](const TdmGerarBase &g) {
        return dataVazia(g, nome) ? QString() : platform::db::valueAsString(g.CDS.fieldByName(nome).value());
    };
}

Fonte semEnter(const QString &nome)
{
    return [f = coluna(nome)](const TdmGerarBase &g) { return TiraEnter(f(g)); };
}

Fonte idContratacaoPNCP(const QString &cnpj)
{
    return [cnpj](const TdmGerarBase &g) {
        if (coluna(QStringLiteral("SITUACAOPNCP"))(g).trimmed() != u'1')
            return QString();
        return g.Ret(u"N", coluna(cnpj)(g), 14) + QStringLiteral("-1-")
               + g.Ret(u"N", coluna(QStringLiteral("SEQUENCIAPNCP"))(g), 6) + u'/'
               + g.Ret(u"N", coluna(QStringLiteral("ANOPNCP"))(g), 4);
    };
}

} // namespace generator::escritores

// ---- budget execution
namespace generator::escritores::sql {

QString unidadeDoEmpenho(const QString &despes, const QString &desdis)
{
    return QStringLiteral("COALESCE(%1.CODLO_ANT, %2.CODLO)").arg(despes, desdis);
}

} // namespace generator::escritores::sql
