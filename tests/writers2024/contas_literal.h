#pragma once
// The chart file's statement in the layout's form: the court's chart outer-joined to the bank
// records on their account. The reference the equivalence tests compare the writer's statement
// with, and what bench/generation_bench times as "literal". Never used by the program.
#include "generator/writers_base.h"

#include <QString>
#include <QStringList>

namespace literal {

using namespace Qt::StringLiterals;

inline generator::escritores::Consulta contas()
{
    QString nivel = u"CASE "_s;
    for (int n = 1; n <= 8; ++n)
        nivel += u"WHEN A.N%1 = A.BALCO THEN '0%1' "_s.arg(n);
    nivel += u"ELSE '09' END"_s;
    QStringList superior;
    for (int n = 7; n >= 1; --n)
        superior << u"(SELECT FIRST 1 S.BALCO FROM CONPLA_TCE S WHERE S.BALCO = A.N%1 AND A.N%1 <> A.BALCO)"_s.arg(n);
    return {uR"(
        SELECT DISTINCT A.BALCO, SUBSTRING(A.TITCO FROM 1 FOR 50) AS TITCO, A.ESCRITURACAO, A.TIPO_CONTROLE, A.TIPO,
               B.CONTA, '000' AS SEQ_TCE, %1 AS NIVEL, COALESCE(%2) AS BALCO_SUPERIOR,
               CASE WHEN A.ESCRITURACAO <> 'S' THEN '9'
                    WHEN A.BALCO LIKE '1111102%' OR A.BALCO LIKE '1111106%' OR A.BALCO LIKE '1111119%'
                         OR A.BALCO LIKE '1111130%' OR A.BALCO LIKE '1111150%' THEN '1'
                    ELSE '9' END AS TIPO_CONTA,
               CASE WHEN A.TIPO = 'A' THEN A.D_C
                    WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1', '3', '5', '7') THEN 'D'
                    WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('2', '4', '6', '8') THEN 'C'
                    ELSE 'M' END AS D_C,
               CASE WHEN B.BANCO = '000' THEN '0000' ELSE B.BANCO END AS BANCO,
               CASE WHEN B.BANCO = '000' THEN '000000' ELSE B.AGENCIA END AS AGENCIA
        FROM CONPLA_TCE A
        LEFT JOIN DESCON B ON B.BALCO_TCE = A.BALCO
        ORDER BY 1, 6
    )"_s.arg(nivel, superior.join(u", "_s)),
            {}};
}

} // namespace literal
