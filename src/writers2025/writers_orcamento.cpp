#include "writers2025/writers_orcamento.h"

#include "app/Funcoes.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/fieldconv.h"

#include <utility>

namespace generator::escritores {

namespace {

Escritor dotacao()
{
    Escritor e;
    e.tipo = QStringLiteral("DOTACAO");
    // Rows in the order of the file's key: classification, unit, source, action, sub-function,
    // function, action type, programme.
    e.consulta = [](const Periodo &p) {
        Consulta c;
        c.sql = QStringLiteral(
            "SELECT A.EMPRESA, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, "
            "A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.FONINDUSO, A.FONGRUPO, A.PROJATIV, A.SUBFUNCAO, A.FUNCAO, "
            "CASE WHEN B.TIPO = 3 THEN 0 WHEN B.TIPO = 4 THEN 9 ELSE B.TIPO END AS TIPO, A.PROGRAMA, "
            "'522110100' AS CONTABIL, SUM(A.DOTAC) AS DOTACAO "
            "FROM DESDIS A "
            "INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
            "WHERE (CAST(:MES AS INTEGER) = 1 OR EXISTS (SELECT 1 FROM DESALD D "
            "INNER JOIN CADDECRETO C ON C.DECRETO = d.DECRETO "
            "WHERE D.FICHA  = A.FICHA AND EXTRACT(MONTH FROM C.DTLAN) = :MES)) "
            "AND A.EXTRA = 'N' AND A.DOTAC <> 0 "
            "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 "
            "ORDER BY 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13");
        c.params.set(QStringLiteral("MES"), p.mes);
        return c;
    };
    e.campos = {
        {QStringLiteral("codCategoriaEconomica"), QStringLiteral("N"), 1, coluna(QStringLiteral("CATEGORIA"))},
        {QStringLiteral("codGrupoNatureza"), QStringLiteral("N"), 1, coluna(QStringLiteral("GRUPO"))},
        {QStringLiteral("codModalidadeAplicacao"), QStringLiteral("N"), 2, coluna(QStringLiteral("MODALIDADE"))},
        {QStringLiteral("codElemento"), QStringLiteral("N"), 2, coluna(QStringLiteral("ELEMENTO"))},
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("codFonteRecurso"), QStringLiteral("S"), 10,
         [](const TdmGerarBase &g) {
             return pegaNumero(coluna(QStringLiteral("FONINDUSO"))(g) + coluna(QStringLiteral("FONGRUPO"))(g));
         }},
        {QStringLiteral("numProjetoAtividade"), QStringLiteral("N"), 7, coluna(QStringLiteral("PROJATIV"))},
        {QStringLiteral("tpFonteRecursoUtilizada"), QStringLiteral("N"), 3, constante(QStringLiteral("710"))},
        {QStringLiteral("codSubFuncao"), QStringLiteral("N"), 3, coluna(QStringLiteral("SUBFUNCAO"))},
        {QStringLiteral("vlDotacao"), QStringLiteral("V"), 16, coluna(QStringLiteral("DOTACAO"))},
        {QStringLiteral("codFuncao"), QStringLiteral("N"), 2, coluna(QStringLiteral("FUNCAO"))},
        {QStringLiteral("tpProjetoAtividade"), QStringLiteral("N"), 1, coluna(QStringLiteral("TIPO"))},
        {QStringLiteral("codPrograma"), QStringLiteral("N"), 4, coluna(QStringLiteral("PROGRAMA"))},
        {QStringLiteral("codOrigemDotacao"), QStringLiteral("S"), 34, coluna(QStringLiteral("CONTABIL"))},
        {QStringLiteral("exercicio"), QString(), 0, exercicio()},
    };
    return e;
}

// ---- MOVDOTMENSAL

// The source of funds of an allocation row.
QString fonteDe(const QString &x) { return QStringLiteral("COALESCE(%1.FONINDUSO || %1.FONGRUPO , %1.FONTE_STN)").arg(x); }

// Allocation row x with the same classification as the allocation b.
QString mesmaClassificacao(const QString &x, const QString &b)
{
    return QStringLiteral(
               "%1.CATEGORIA||%1.GRUPO||%1.MODALIDADE||%1.ELEMENTO = %2.CATEGORIA||%2.GRUPO||%2.MODALIDADE||%2.ELEMENTO "
               "AND %1.CODLO = %2.CODLO AND %1.FUNCAO = %2.FUNCAO AND %1.SUBFUNCAO = %2.SUBFUNCAO "
               "AND %1.PROGRAMA = %2.PROGRAMA AND %1.PROJATIV = %2.PROJATIV AND ")
               .arg(x, b)
           + fonteDe(x) + QStringLiteral(" = ") + fonteDe(b);
}

// Event code of the allocation x and its change y (the first matching line).
QString eventoDotacao(const QString &x, const QString &y)
{
    const QString dotacao = QStringLiteral("(%1.DOTAC <> 0 OR (%1.DOTAC = 0 AND %1.CREDITO = 'OR'))").arg(x);
    const QString especialSemReabertura =
        QStringLiteral("%1.DOTAC = 0 AND %1.CREDITO = 'ES' AND COALESCE(%1.REABERTURA, 'N') = 'N'").arg(x);
    QString s =
        QStringLiteral("CAST(CASE "
                       "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'EX' AND %1.REABERTURA = 'S' THEN '200025' "
                       "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'EX' AND COALESCE(%1.REABERTURA, 'N') <> 'S' THEN '200030' ")
            .arg(x);
    for (const auto &[ie, codigo] : {std::pair{2, "200032"}, {3, "200033"}, {1, "200035"}, {4, "200036"}})
        s += QStringLiteral("WHEN %1.IE = %2 AND %3 THEN '%4' ").arg(y).arg(ie).arg(dotacao, QLatin1String(codigo));
    for (const auto &[ie, codigo] : {std::pair{3, "200037"}, {1, "200038"}, {4, "200039"}, {2, "200040"}})
        s += QStringLiteral("WHEN %1.IE = %2 AND %3 THEN '%4' ")
                 .arg(y)
                 .arg(ie)
                 .arg(especialSemReabertura, QLatin1String(codigo));
    s += QStringLiteral("WHEN %1.DOTAC = 0 AND %1.CREDITO = 'ES' AND %1.REABERTURA = 'S' THEN '2000044' "
                        "ELSE '000000' END AS VARCHAR(7))")
             .arg(x);
    return s;
}

// Account code of the allocation x (the first matching line).
QString contaDotacao(const QString &x)
{
    return QStringLiteral("CAST(CASE WHEN %1.DOTAC <> 0 THEN '522120100' "
                          "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'EX' AND COALESCE(%1.REABERTURA, 'N') = 'N' THEN '522120301' "
                          "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'EX' AND %1.REABERTURA = 'S' THEN '522120302' "
                          "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'ES' AND COALESCE(%1.REABERTURA, 'N') = 'N' THEN '522120201' "
                          "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'ES' AND %1.REABERTURA = 'S' THEN '522120202' "
                          "ELSE '522120100' END AS VARCHAR(9))")
        .arg(x);
}

QString tipoProjativ(const QString &t)
{
    return QStringLiteral("CASE WHEN %1.TIPO = 3 THEN 0 WHEN %1.TIPO = 4 THEN 9 ELSE %1.TIPO END").arg(t);
}

// Sum of the changes of the month and year that match the group of tab with the sign given
// (valor_asc_dia: "> 0", valor_red_dia: "< 0"); 0 outside groups of tipoAlter.
QString mesmoDia(int tipoAlter, const QString &sinal)
{
    return QStringLiteral("CASE WHEN TAB.TIPO_ALTER = %1 THEN COALESCE((SELECT SUM(AA.VALOR) FROM DESALD AA "
                          "INNER JOIN CADDECRETO CC ON CC.PK_CADDECRETO = AA.FK_DECRETO "
                          "INNER JOIN DESDIS BB ON BB.FICHA = AA.FICHA AND BB.EXTRA = 'N' "
                          "INNER JOIN TABPROJATIV PAA ON PAA.PROJATIV = BB.PROJATIV "
                          "WHERE AA.VALOR %2 0 AND ")
               .arg(QString::number(tipoAlter), sinal)
           + sql::mesAno(QStringLiteral("CC.DTLAN"))
           + QStringLiteral(" AND BB.CATEGORIA = TAB.CATEGORIA AND BB.GRUPO = TAB.GRUPO AND BB.MODALIDADE = TAB.MODALIDADE "
                            "AND BB.ELEMENTO = TAB.ELEMENTO AND BB.PODER||BB.ORGAO||BB.UNIDADE = TAB.UNIDADE "
                            "AND BB.SUBFUNCAO = TAB.SUBFUNCAO AND BB.PROGRAMA = TAB.PROGRAMA AND BB.PROJATIV = TAB.PROJATIV "
                            "AND BB.FUNCAO = TAB.FUNCAO AND ")
           + fonteDe(QStringLiteral("BB"))
           + QStringLiteral(" = TAB.FONTE_STN AND CC.DTLAN = TAB.DTLAN AND '00' = tab.foncodigo "
                            "AND cc.DECRETO || EXTRACT(YEAR FROM Aa.dtlan)  = TAB.DECRETO AND ")
           + contaDotacao(QStringLiteral("BB")) + QStringLiteral(" = TAB.CONTABIL AND ")
           + eventoDotacao(QStringLiteral("BB"), QStringLiteral("AA"))
           + QStringLiteral(" = TAB.TIPOEVENTODOTACAO), 0) ELSE 0 END");
}

Consulta consultaMovDotMensal(const Periodo &p)
{
    const QString mesmaClasseB = mesmaClassificacao(QStringLiteral("X"), QStringLiteral("B"));
    const QString doMes = QStringLiteral("EXTRACT(MONTH FROM DESALD.DTLAN)");
    const QString mesDecreto = QStringLiteral("EXTRACT(MONTH FROM C.DTLAN)");
    const QString tab =
        QStringLiteral(
            "WITH RECURSIVE tab AS (SELECT DISTINCT A.NLANC, A.FICHA, B.CATEGORIA, B.GRUPO, B.MODALIDADE, B.ELEMENTO, "
            "B.PODER||B.ORGAO||B.UNIDADE AS UNIDADE, '00' AS FONCODIGO, B.PROJATIV, ")
        + fonteDe(QStringLiteral("B"))
        + QStringLiteral(" AS FONTE_STN, c.DECRETO||EXTRACT(YEAR FROM a.dtlan) AS DECRETO, "
                         "CAST('1' AS VARCHAR(1)) AS TIPO_FUNDAMENTO, ")
        + eventoDotacao(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" AS TipoEventoDotacao, ")
        + contaDotacao(QStringLiteral("B")) + QStringLiteral(" AS CONTABIL, C.DTLAN, B.FUNCAO, B.SUBFUNCAO, ")
        + tipoProjativ(QStringLiteral("PA"))
        + QStringLiteral(" AS TIPO_PROJATIV, B.programa, B.EMPRESA, CAST(NULL AS VARCHAR(2)) AS TIPODOC, "
                         "CAST(NULL AS VARCHAR(10)) AS NUMDOC, CASE WHEN A.VALOR < 0 THEN 2 ELSE 1 END AS TIPO_ALTER, "
                         "A.VALOR, B.DOTAC, "
                         "COALESCE((SELECT SUM(X.DOTAC) FROM DESDIS X WHERE ")
        + mesmaClasseB
        + QStringLiteral(
            "), 0) AS TODAS_DOTAC, "
            "COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS "
            "WHERE DESALD.valor < 0 AND ")
        + mesmaClasseB + QStringLiteral(" AND ") + doMes + QStringLiteral(" <= ") + mesDecreto
        + QStringLiteral(
            " AND ( A.VALOR  <0 or (A.VALOR > 0 AND EXTRACT(MONTH FROM DESALD.DTLAN) < EXTRACT(MONTH FROM C.DTLAN)  ))), 0) "
            "AS LOOKMENOS, "
            "COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS "
            "WHERE DESALD.valor > 0 AND ")
        + mesmaClasseB + QStringLiteral(" AND ") + doMes + QStringLiteral(" < ") + mesDecreto
        + QStringLiteral("), 0) + COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD "
                         "INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS "
                         "WHERE DESALD.valor > 0 AND EXTRACT(MONTH FROM DESALD.DTLAN) = EXTRACT(MONTH FROM C.DTLAN) AND ")
        + mesmaClasseB + QStringLiteral(" AND (A.nlanc < desald.nlanc or (a.valor < 0)) AND ")
        + eventoDotacao(QStringLiteral("X"), QStringLiteral("DESALD")) + QStringLiteral(" <> ")
        + eventoDotacao(QStringLiteral("B"), QStringLiteral("A"))
        + QStringLiteral("), 0) AS LOOKMAIS "
                         "FROM DESALD A "
                         "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "INNER JOIN CADDECRETO C ON C.PK_CADDECRETO = A.FK_DECRETO "
                         "INNER JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV "
                         "WHERE B.EXTRA = 'N' AND ")
        + sql::mesAno(QStringLiteral("C.DTLAN")) + QStringLiteral(") ");

    const QString asc = mesmoDia(2, QStringLiteral(">"));
    const QString desc = mesmoDia(1, QStringLiteral("<"));
    const QString semAcrescimo = QStringLiteral("MAX(TODAS_DOTAC) + MAX(LOOKMAIS) + MAX(LOOKMENOS) "
                                                "+ (CASE when SUM(VALOR) > 0 then SUM(VALOR) else 0 end)");
    Consulta c;
    c.sql = tab
            + QStringLiteral("SELECT CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, UNIDADE, FONCODIGO, PROJATIV, DECRETO, "
                             "TIPO_FUNDAMENTO, TIPOEVENTODOTACAO, CONTABIL, DTLAN, FUNCAO, SUBFUNCAO, FONTE_STN, "
                             "TIPO_PROJATIV, PROGRAMA, EMPRESA, TIPODOC, NUMDOC, TIPO_ALTER, "
                             "SUM(VALOR) AS VALOR, "
                             "CASE WHEN SUM(VALOR) < 0 THEN SUM(VALOR) * -1 ELSE SUM(VALOR) END AS VALOR_REDU, ")
            + asc + QStringLiteral(" AS valor_asc_dia, ") + desc + QStringLiteral(" AS valor_red_dia, ")
            + QStringLiteral("ROUND( (") + semAcrescimo + QStringLiteral("), 2) + ") + asc + QStringLiteral(" + ") + desc
            + QStringLiteral(" AS VL_ATUALIZADO "
                             "FROM tab "
                             "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 "
                             "HAVING (")
            + asc + QStringLiteral(" = 0 AND ") + desc + QStringLiteral(" = 0) OR (TIPO_ALTER = 1 AND sum(VALOR) > (") + desc
            + QStringLiteral(") * -1) OR (TIPO_ALTER = 2 AND sum(VALOR*-1) > ") + asc
            + QStringLiteral(") "
                             "ORDER BY CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                             "FONTE_STN, UNIDADE, TIPO_ALTER, CASE WHEN TIPO_ALTER = 2 THEN ")
            + semAcrescimo + QStringLiteral(" END DESC, VL_ATUALIZADO, DTLAN, DECRETO, TIPOEVENTODOTACAO, CONTABIL");
    c.params.set(QStringLiteral("MES"), p.mes);
    c.params.set(QStringLiteral("ANO"), p.ano);
    return c;
}

// vlAcrescimoReducao: the absolute amount of the group, less the opposite changes of the same
// day when there are any (reductions less valor_asc_dia, increases less valor_red_dia),
// computed exactly on the decimal amounts.
QString valorAcrescimoReducao(const TdmGerarBase &g)
{
    const auto decimal = [&g](const char *nome) {
        return platform::db::valueAsDecimal(g.CDS.fieldByName(QString::fromLatin1(nome)).value());
    };
    const platform::Decimal asc = decimal("VALOR_ASC_DIA");
    const platform::Decimal desc = decimal("VALOR_RED_DIA");
    if (asc.isZero() && desc.isZero())
        return coluna(QStringLiteral("VALOR_REDU"))(g);
    const bool reducao = coluna(QStringLiteral("TIPO_ALTER"))(g).trimmed() == u'2';
    return platform::db::decimalDisplayText(decimal("VALOR_REDU") - (reducao ? asc : desc));
}

Escritor movDotMensal()
{
    Escritor e;
    e.tipo = QStringLiteral("MOVDOTMENSAL");
    // Rows in the stated order (classification, unit, kind of change, updated amount), then,
    // where that leaves ties, by date, decree, event code and account.
    e.consulta = consultaMovDotMensal;
    const Fonte raraz = constante(QStringLiteral("MÓDULO RARAZ"));
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("FONTE_STN")); },
         constante(QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO")), raraz},
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("DECRETO")); },
         constante(QStringLiteral("NÚMERO DO DECRETO NÃO PODE SER VAZIO")), raraz},
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("FONTE_STN")); },
         constante(QStringLiteral("A FONTE DE RECURSO NÃO PODE SER VAZIO")),
         constante(QStringLiteral("MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA"))},
    };
    e.campos = {
        {QStringLiteral("codCategoriaEconomica"), QStringLiteral("N"), 1, coluna(QStringLiteral("CATEGORIA"))},
        {QStringLiteral("codGrupoNatureza"), QStringLiteral("N"), 1, coluna(QStringLiteral("GRUPO"))},
        {QStringLiteral("codModalidadeAplicacao"), QStringLiteral("N"), 2, coluna(QStringLiteral("MODALIDADE"))},
        {QStringLiteral("codElemento"), QStringLiteral("N"), 2, coluna(QStringLiteral("ELEMENTO"))},
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("codFonteRecurso"), QStringLiteral("S"), 10,
         [](const TdmGerarBase &g) { return pegaNumero(coluna(QStringLiteral("FONTE_STN"))(g)); }},
        {QStringLiteral("numProjetoAtividade"), QStringLiteral("N"), 7, coluna(QStringLiteral("PROJATIV"))},
        {QStringLiteral("numFundamento"), QStringLiteral("C"), 16, coluna(QStringLiteral("DECRETO"))},
        {QStringLiteral("tpFundamento"), QStringLiteral("N"), 1, coluna(QStringLiteral("TIPO_FUNDAMENTO"))},
        {QStringLiteral("vlAtualizadoDotacao"), QStringLiteral("V"), 16, coluna(QStringLiteral("VL_ATUALIZADO"))},
        {QStringLiteral("tpAlteracao"), QStringLiteral("N"), 6, coluna(QStringLiteral("TIPOEVENTODOTACAO"))},
        {QStringLiteral("tpFonteRecursoUtilizada"), QStringLiteral("S"), 7, constante(QStringLiteral("710"))},
        {QStringLiteral("dtAlteracao"), QStringLiteral("D"), 8, coluna(QStringLiteral("DTLAN"))},
        {QStringLiteral("codFuncao"), QStringLiteral("N"), 2, coluna(QStringLiteral("FUNCAO"))},
        {QStringLiteral("codSubFuncao"), QStringLiteral("N"), 3, coluna(QStringLiteral("SUBFUNCAO"))},
        {QStringLiteral("tpProjetoAtividade"), QStringLiteral("N"), 1, coluna(QStringLiteral("TIPO_PROJATIV"))},
        {QStringLiteral("codPrograma"), QStringLiteral("N"), 4, coluna(QStringLiteral("PROGRAMA"))},
        {QStringLiteral("codUnidDesc"), QStringLiteral("N"), 6, coluna(QStringLiteral("EMPRESA"))},
        {QStringLiteral("tpDocumento"), QStringLiteral("S"), 2, coluna(QStringLiteral("TIPO_FUNDAMENTO"))},
        {QStringLiteral("numDocumento"), QStringLiteral("N"), 5, coluna(QStringLiteral("DECRETO"))},
        {QStringLiteral("codContaContabil"), QStringLiteral("S"), 34, coluna(QStringLiteral("CONTABIL"))},
        {QStringLiteral("tpAlteracaoAcrescimoReducao"), QStringLiteral("N"), 1, coluna(QStringLiteral("TIPO_ALTER"))},
        {QStringLiteral("vlAcrescimoReducao"), QStringLiteral("V"), 16, valorAcrescimoReducao},
    };
    return e;
}

// ---- the plan writers (January only)

const QString kJaneiro = QStringLiteral("CAST(:MES AS INTEGER) = 1");

Consulta consultaDeJaneiro(const QString &sql, const Periodo &p)
{
    Consulta c{sql, {}};
    c.params.set(QStringLiteral("MES"), p.mes);
    return c;
}

// The plan's first or last year as the run's cdsPPA holds it, line breaks removed.
Fonte anoPPA(const QString &campo)
{
    return [campo](const TdmGerarBase &g) {
        return TiraEnter(platform::db::valueAsString(g.cdsPPA.fieldByName(campo).value()));
    };
}

Fonte semQuebras(const QString &nome)
{
    return [f = coluna(nome)](const TdmGerarBase &g) { return TiraEnter(f(g)); };
}

// The actions of the budget (of one function when funcao is given): allocations and budget
// lines joined with their action.
QString consultaAcoes(const QString &funcao)
{
    const QString filtroFuncao = funcao.isEmpty() ? QString() : QStringLiteral(" AND A.FUNCAO IN (%1)").arg(funcao);
    const QString colunas =
        QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA, A.PROJATIV, "
                       "SUBSTRING(B.nome FROM 1 FOR 100) AS DESCR, "
                       "SUBSTRING(B.nome FROM 1 FOR 240) AS DESCR_DETAL, ")
        + tipoProjativ(QStringLiteral("B")) + QStringLiteral(" AS TIPO ");
    return colunas
           + QStringLiteral("FROM DESDIS A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV WHERE A.EXTRA = 'N' AND ")
           + kJaneiro + filtroFuncao + QStringLiteral(" UNION ") + colunas
           + QStringLiteral("FROM DESORC A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV WHERE ") + kJaneiro
           + filtroFuncao + QStringLiteral(" ORDER BY 4, 2, 3, 1, 5, 6, 7");
}

std::vector<Verificacao> verificacoesAcao()
{
    const Fonte remedio =
        constante(QStringLiteral("MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA"));
    return {
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("PROJATIV")); },
         constante(QStringLiteral("PROJETO/ATIVIDADE VAZIO")), remedio},
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("DESCR")); },
         [](const TdmGerarBase &g) {
             return QStringLiteral("DESCRIÇÃO DO PROJETO/ATIVIDADE ") + coluna(QStringLiteral("PROJATIV"))(g)
                    + QStringLiteral(" VAZIO");
         },
         remedio},
    };
}

Escritor acaoGoverno()
{
    Escritor e;
    e.tipo = QStringLiteral("ACAOGOVERNO");
    // Rows by action, then (where the same action shows more than once) unit and programme.
    e.consulta = [](const Periodo &p) { return consultaDeJaneiro(consultaAcoes(QString()), p); };
    e.verificacoes = verificacoesAcao();
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("numProjetoAtividade"), QStringLiteral("N"), 7, coluna(QStringLiteral("PROJATIV"))},
        {QStringLiteral("desProjetoAtividade"), QStringLiteral("S"), 100, semQuebras(QStringLiteral("DESCR"))},
        {QStringLiteral("desObjetivoProjetoAtividade"), QStringLiteral("S"), 240, semQuebras(QStringLiteral("DESCR_DETAL"))},
        {QStringLiteral("tpProjetoAtividade"), QStringLiteral("S"), 1, coluna(QStringLiteral("TIPO"))},
        {QStringLiteral("exercicioInicialPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOINI"))},
        {QStringLiteral("exercicioFinalPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOFIM"))},
        {QStringLiteral("codPrograma"), QStringLiteral("N"), 4, coluna(QStringLiteral("PROGRAMA"))},
        {QStringLiteral("desProduto"), QStringLiteral("S"), 100, semQuebras(QStringLiteral("DESCR"))},
        {QStringLiteral("unidadeMedidadoProduto"), QStringLiteral("S"), 50, constante(QStringLiteral("UND"))},
        {QStringLiteral("metaFisica"), QStringLiteral("V"), 16, constante(QString())},
        {QStringLiteral("metaFinanceira"), QStringLiteral("V"), 16, constante(QString())},
    };
    return e;
}

// The programmes of each unit from the budget lines and the allocations; with its budgeted
// amount (grouped) when comValor.
QString consultaProgramas(bool comValor)
{
    const QString colunas = QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA, "
                                           "SUBSTRING(B.nome FROM 1 FOR 100) AS NOME, "
                                           "CAST(SUBSTRING(B.objetivo FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO")
                            + (comValor ? QStringLiteral(", SUM(A.DOTAC) AS VALOR ") : QStringLiteral(" "));
    const QString grupo = comValor ? QStringLiteral(" GROUP BY 1, 2, 3, 4, 5") : QString();
    return colunas + QStringLiteral("FROM DESORC A INNER JOIN tabprograma B ON B.programa = A.programa WHERE ") + kJaneiro
           + grupo + QStringLiteral(" UNION ") + colunas
           + QStringLiteral("FROM DESDIS A INNER JOIN tabprograma B ON B.programa = A.programa WHERE ") + kJaneiro
           + QStringLiteral(" AND A.EXTRA = 'N'") + grupo
           + (comValor ? QStringLiteral(" ORDER BY 3, 2, 1, 4, 5, 6") : QStringLiteral(" ORDER BY 3, 2, 1, 4, 5"));
}

Escritor programaTrabalho()
{
    Escritor e;
    e.tipo = QStringLiteral("PROGRAMATRABALHO");
    // Rows by programme, then unit, then (a programme whose sums differ shows twice) amount.
    e.consulta = [](const Periodo &p) { return consultaDeJaneiro(consultaProgramas(true), p); };
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("NOME")); },
         [](const TdmGerarBase &g) {
             return QStringLiteral("DESCRIÇÃO DO PROGRAMA ") + coluna(QStringLiteral("PROGRAMA"))(g)
                    + QStringLiteral(" VAZIO");
         },
         constante(QStringLiteral(
             "MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA > PROGRAMA"))},
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("OBJETIVO")); },
         [](const TdmGerarBase &g) {
             return QStringLiteral("OBJETIVO DO PROGRAMA ") + coluna(QStringLiteral("PROGRAMA"))(g)
                    + QStringLiteral(" VAZIO");
         },
         constante(QStringLiteral("MÓDULO REDUD > TABELAS AUXILIARES > PROGRAMAS"))},
    };
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("codProgramaGoverno"), QStringLiteral("N"), 4, coluna(QStringLiteral("PROGRAMA"))},
        {QStringLiteral("desProgramaGoverno"), QStringLiteral("S"), 100, semQuebras(QStringLiteral("NOME"))},
        {QStringLiteral("desObjetivo"), QStringLiteral("S"), 255, semQuebras(QStringLiteral("OBJETIVO"))},
        {QStringLiteral("exercicioInicialPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOINI"))},
        {QStringLiteral("exercicioFinalPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOFIM"))},
        {QStringLiteral("valorPrograma"), QStringLiteral("V"), 16, coluna(QStringLiteral("VALOR"))},
        {QStringLiteral("valorDespesaCorrente"), QStringLiteral("V"), 16, constante(QString())},
        {QStringLiteral("valorDespesadeCapital"), QStringLiteral("V"), 16, constante(QString())},
    };
    return e;
}

Escritor indicadorPrograma()
{
    Escritor e;
    e.tipo = QStringLiteral("INDICADORPROGRAMA");
    // Rows by programme, then unit.
    e.consulta = [](const Periodo &p) { return consultaDeJaneiro(consultaProgramas(false), p); };
    const Fonte vazio = constante(QString());
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("numeroProgramaGoverno"), QStringLiteral("N"), 4, coluna(QStringLiteral("PROGRAMA"))},
        {QStringLiteral("exercicioInicialPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOINI"))},
        {QStringLiteral("exercicioFinalPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOFIM"))},
        {QStringLiteral("codIndicador"), QStringLiteral("S"), 10,
         [](const TdmGerarBase &g) { return QString::number(g.CDS.recNo()); }},
        {QStringLiteral("desIndicador"), QStringLiteral("S"), 50, vazio},
        {QStringLiteral("dtIndicador"), QStringLiteral("S"), 8,
         [ini = anoPPA(QStringLiteral("ANOINI"))](const TdmGerarBase &g) { return ini(g) + QStringLiteral("0101"); }},
        {QStringLiteral("indiceReferencia"), QStringLiteral("NDIR"), 16, vazio},
        {QStringLiteral("indicesPrevistoFinalAno1PPA"), QStringLiteral("NDIR"), 16, vazio},
        {QStringLiteral("indicesPrevistoFinalAno2PPA"), QStringLiteral("NDIR"), 16, vazio},
        {QStringLiteral("indicesPrevistoFinalAno3PPA"), QStringLiteral("NDIR"), 16, vazio},
        {QStringLiteral("indicesPrevistoFinalAno4PPA"), QStringLiteral("NDIR"), 16, vazio},
    };
    return e;
}

Escritor metaAcaoGovernoPne()
{
    Escritor e;
    e.tipo = QStringLiteral("METAACAOGOVERNOPNE");
    // Rows by action, then unit and programme.
    e.consulta = [](const Periodo &p) { return consultaDeJaneiro(consultaAcoes(QStringLiteral("12")), p); };
    e.verificacoes = verificacoesAcao();
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("numeroProgramaGoverno"), QStringLiteral("N"), 4, coluna(QStringLiteral("PROGRAMA"))},
        {QStringLiteral("numProjetoAtividade"), QStringLiteral("N"), 7, coluna(QStringLiteral("PROJATIV"))},
        {QStringLiteral("tpProjeto"), QStringLiteral("S"), 1, coluna(QStringLiteral("TIPO"))},
        {QStringLiteral("exercicioInicialPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOINI"))},
        {QStringLiteral("exercicioFinalPPA"), QStringLiteral("S"), 4, anoPPA(QStringLiteral("ANOFIM"))},
        {QStringLiteral("metaPNE"), QStringLiteral("NDIR"), 2, constante(QString())},
    };
    return e;
}

} // namespace

const Escritor &escritorDOTACAO()
{
    static const Escritor e = dotacao();
    return e;
}

const Escritor &escritorMOVDOTMENSAL()
{
    static const Escritor e = movDotMensal();
    return e;
}

const Escritor &escritorACAOGOVERNO()
{
    static const Escritor e = acaoGoverno();
    return e;
}

const Escritor &escritorPROGRAMATRABALHO()
{
    static const Escritor e = programaTrabalho();
    return e;
}

const Escritor &escritorINDICADORPROGRAMA()
{
    static const Escritor e = indicadorPrograma();
    return e;
}

const Escritor &escritorMETAACAOGOVERNOPNE()
{
    static const Escritor e = metaAcaoGovernoPne();
    return e;
}

} // namespace generator::escritores

namespace generator {
void DOTACAO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorDOTACAO()); }
void MOVDOTMENSAL(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorMOVDOTMENSAL()); }
void ACAOGOVERNO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorACAOGOVERNO()); }
void PROGRAMATRABALHO(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorPROGRAMATRABALHO()); }
void INDICADORPROGRAMA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorINDICADORPROGRAMA()); }
void METAACAOGOVERNOPNE(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorMETAACAOGOVERNOPNE()); }
} // namespace generator
