#include "writers2025/writers_receita.h"

#include "app/Funcoes.h"
#include "generator/uDm_GerarBase.h"

namespace generator::escritores {

void desmarcaDeducao(TdmGerarBase &g)
{
    platform::db::Field &codigo = g.CDS.fieldByName(QStringLiteral("CODIGO"));
    const QString texto = codigo.asString();
    if (!texto.startsWith(u'9'))
        return;
    g.CDS.edit();
    codigo.setAsString(texto.mid(1, 9));
    g.CDS.post();
}

namespace {

const QString kJaneiro = QStringLiteral("CAST(:MES AS INTEGER) = 1");

Escritor previsaoReceita()
{
    Escritor e;
    e.tipo = QStringLiteral("PREVISAORECEITA");
    // Rows in the order of the file's key: unit, item code (deductions by their marked
    // code, so after the items), source of funds, then amount.
    e.consulta = [](const Periodo &p) {
        Consulta c;
        c.sql = QStringLiteral("SELECT DISTINCT A.EMPRESA, ")
                + sql::codigoReceita(QStringLiteral("B.cod_tce"), QStringLiteral("A.CODRE"), 8)
                + QStringLiteral(" AS CODIGO, ENT.CODLO_TCE AS UNIDADE, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, "
                                 "Sum(Coalesce(A.TOTOR, 0)) AS VALOR "
                                 "FROM RECORC A "
                                 "INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
                                 "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                                 "WHERE ")
                + kJaneiro + QStringLiteral(" AND ") + sql::semReceita95(QStringLiteral("A.CODRE"))
                + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 "
                                 "UNION ALL "
                                 "SELECT DISTINCT A.EMPRESA, ")
                + sql::codigoDeducao(QStringLiteral("C.cod_tce"), QStringLiteral("A.CODRE"))
                + QStringLiteral(" AS CODIGO, B.CODLO_TCE AS UNIDADE, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, "
                                 "SUM(D.VALOR) AS VALOR "
                                 "FROM RECORC A "
                                 "INNER JOIN RECORC_DEDUCOES D ON D.FICHA = A.FICHA "
                                 "INNER JOIN TABEMPRESA B ON B.empresa = A.empresa "
                                 "INNER JOIN RECTAB C ON C.codre = A.CODRE "
                                 "WHERE ")
                + kJaneiro
                + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 "
                                 "ORDER BY 3, 2, 4, 5, 6, 7");
        c.params.set(QStringLiteral("MES"), p.mes);
        return c;
    };
    e.edita = desmarcaDeducao;
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("codItemReceita"), QStringLiteral("S"), 15, coluna(QStringLiteral("CODIGO"))},
        {QStringLiteral("vlItemReceita"), QStringLiteral("V"), 16, coluna(QStringLiteral("VALOR"))},
        {QStringLiteral("exercicio"), QString(), 0, exercicio()},
        {QStringLiteral("codFonteRecurso"), QStringLiteral("S"), 10,
         [](const TdmGerarBase &g) {
             return pegaNumero(coluna(QStringLiteral("FONINDUSO"))(g) + coluna(QStringLiteral("FONGRUPO"))(g));
         }},
    };
    return e;
}

Escritor receitaLancada()
{
    Escritor e;
    e.tipo = QStringLiteral("RECEITALANCADA");
    // Rows in the order of the file's key: unit, kind of entry, item code, then amount.
    e.consulta = [](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT DISTINCT B.EMPRESA, ")
                + sql::codigoReceita(QStringLiteral("C.COD_TCE"), QStringLiteral("C.CODRE"), 8)
                + QStringLiteral(" AS CODIGO, D.CODLO_TCE AS UNIDADE, "
                                 "CASE WHEN A.VAREC >= 0 THEN '1' WHEN A.VAREC < 0 THEN '2' END AS TIPO, "
                                 "ABS(SUM(A.VAREC)) AS VALOR "
                                 "FROM RECEIT A "
                                 "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                                 "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                                 "INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA "
                                 "WHERE ")
                + sql::semReceita95(QStringLiteral("B.CODRE")) + QStringLiteral(" AND B.EXTRA = 'N' AND ")
                + sql::mesAno(QStringLiteral("A.DTLAN"))
                + QStringLiteral(" GROUP BY 1, 2, 3, 4 "
                                 "UNION ALL "
                                 "SELECT DISTINCT B.EMPRESA, ")
                + sql::codigoDeducao(QStringLiteral("E.COD_TCE"), QStringLiteral("B.CODRE"))
                + QStringLiteral(" AS CODIGO, D.CODLO_TCE AS UNIDADE, "
                                 "CASE WHEN A.VAREC >= 0 THEN '2' WHEN A.VAREC < 0 THEN '1' END AS TIPO, "
                                 "ABS(SUM(A.VAREC)) AS VALOR "
                                 "FROM receit A "
                                 "INNER JOIN recdis B ON B.ficha = A.fichadeduz "
                                 "INNER JOIN recdis C ON C.ficha = A.ficha "
                                 "INNER JOIN tabempresa D ON D.empresa = B.empresa "
                                 "INNER JOIN RECTAB E ON E.CODRE = B.CODRE "
                                 "WHERE B.EXTRA = 'N' AND ")
                + sql::semReceita95(QStringLiteral("B.CODRE")) + QStringLiteral(" AND ")
                + sql::mesAno(QStringLiteral("A.DTLAN"))
                + QStringLiteral(" GROUP BY 1, 2, 3, 4 "
                                 "ORDER BY 3, 4, 2, 5"),
            p);
    };
    e.edita = desmarcaDeducao;
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("codTipoLancamentoReceita"), QStringLiteral("N"), 5, coluna(QStringLiteral("TIPO"))},
        {QStringLiteral("codItemReceita"), QStringLiteral("N"), 15, coluna(QStringLiteral("CODIGO"))},
        {QStringLiteral("vlLancado"), QStringLiteral("V"), 16, coluna(QStringLiteral("VALOR"))},
        {QStringLiteral("competencia"), QStringLiteral("N"), 6, competencia()},
    };
    return e;
}

} // namespace

const Escritor &escritorPREVISAORECEITA()
{
    static const Escritor e = previsaoReceita();
    return e;
}

const Escritor &escritorRECEITALANCADA()
{
    static const Escritor e = receitaLancada();
    return e;
}

} // namespace generator::escritores

namespace generator {
void PREVISAORECEITA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorPREVISAORECEITA()); }
void RECEITALANCADA(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorRECEITALANCADA()); }
} // namespace generator
