#include "writers2025/writers_contabeis.h"

#include "generator/uDm_GerarBase.h"

namespace generator::escritores {

Escritor balancete(const TipoBalancete &t)
{
    Escritor e;
    e.tipo = t.tipo;
    // Rows in the order of the file's key: unit, year, account, surplus flag.
    e.consulta = [t](const Periodo &p) {
        return consultaDoPeriodo(
            QStringLiteral("SELECT A.UG AS EMPRESA, COALESCE(A.CODLO,ENT.CODLO_TCE) AS UNIDADE, "
                           "COALESCE(A.isf, B.identificador_sup_finan) AS ISF, ")
                + sql::anoCadcli() + QStringLiteral(" AS ANO_CONTA, A.BALCO, '") + t.movimento
                + QStringLiteral("' AS TIPO, SUM(COALESCE(A.DEBIT,0)) AS DEBITO, SUM(COALESCE(A.CREDI,0)) AS CREDITO "
                                 "FROM CONDIA_TCE A "
                                 "LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                                 "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.UG "
                                 "WHERE ")
                + t.condicao + QStringLiteral(" AND ") + sql::mesAno(QStringLiteral("A.DATAE"))
                + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 "
                                 "HAVING (SUM(COALESCE(A.DEBIT,0)) <> 0 OR SUM(COALESCE(A.CREDI,0)) <> 0) "
                                 "ORDER BY 2, 4, 5, 3"),
            p);
    };
    e.verificacoes = {
        {[](const TdmGerarBase &g) { return colunaVazia(g, QStringLiteral("UNIDADE")); },
         constante(QStringLiteral("CÓD. UNIDADE ORÇAMENTÁRIA VAZIO.")),
         [](const TdmGerarBase &g) {
             return QStringLiteral("VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL (CONTA CONTÁBIL: ")
                    + coluna(QStringLiteral("BALCO"))(g)
                    + QStringLiteral(") OU INFORME UMA UNIDADE PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO.");
         }},
    };
    e.campos = {
        {QStringLiteral("codUnidadeOrcamentaria"), QStringLiteral("N"), 6, coluna(QStringLiteral("UNIDADE"))},
        {QStringLiteral("dtAnoCriacao"), QStringLiteral("N"), 4, coluna(QStringLiteral("ANO_CONTA"))},
        {QStringLiteral("codContaContabil"), QStringLiteral("S"), 9, coluna(QStringLiteral("BALCO"))},
        {QStringLiteral("tpMovContabil"), QStringLiteral("N"), 1, coluna(QStringLiteral("TIPO"))},
        {QStringLiteral("vlDebito"), QStringLiteral("V"), 16, coluna(QStringLiteral("DEBITO"))},
        {QStringLiteral("vlCredito"), QStringLiteral("V"), 16, coluna(QStringLiteral("CREDITO"))},
        {QStringLiteral("competencia"), QStringLiteral("N"), 6, competencia()},
        {QStringLiteral("codSuperavitFinanceiro"), QStringLiteral("S"), 1, coluna(QStringLiteral("ISF"))},
    };
    return e;
}

const Escritor &escritorMOVCONINICIAL()
{
    static const Escritor e =
        balancete({QStringLiteral("MOVCONINICIAL"), QStringLiteral("A.IE IN (0,1)"), QStringLiteral("1")});
    return e;
}

const Escritor &escritorMOVCONMENSAL()
{
    static const Escritor e =
        balancete({QStringLiteral("MOVCONMENSAL"), QStringLiteral("(A.IE > 1 AND A.IE < 32)"), QStringLiteral("2")});
    return e;
}

const Escritor &escritorMOVCONFINAL()
{
    static const Escritor e = balancete({QStringLiteral("MOVCONFINAL"), QStringLiteral("A.IE >= 32"), QStringLiteral("3")});
    return e;
}

} // namespace generator::escritores

namespace generator {
void MOVCONINICIAL(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorMOVCONINICIAL()); }
void MOVCONMENSAL(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorMOVCONMENSAL()); }
void MOVCONFINAL(TdmGerarBase &g) { escritores::executaEscritor(g, escritores::escritorMOVCONFINAL()); }
} // namespace generator
