#include "writers2024/writers_receita.h"

#include "app/BaseDados.h"
#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "writers2025/writers_receita.h"

#include <map>
#include <memory>

namespace writers2024 {

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

// Up to 2018 every revenue in use must carry the court's code: each one without it is a
// finding (row: its row in the check), and any finding leaves the file empty. The revenue
// table is common to all entities, so the check is not filtered by entity.
bool codigosTceCompletos(TdmGerarBase &g, const QString &sqlVerificacao)
{
    if (g.periodo().ano > 2018)
        return true;
    auto &cds = DM->CdsAux3;
    cds.close();
    cds.params().clear();
    cds.params().set(u"MES"_s, g.periodo().mes);
    cds.params().set(u"ANO"_s, g.periodo().ano);
    cds.setCommandText(sqlVerificacao);
    cds.open();
    bool completos = true;
    for (cds.first(); !cds.eof(); cds.next()) {
        completos = false;
        g.Log(u"CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA VOVERER N° "_s + cds.fieldByName(u"CODRE"_s).asString()
                  + u')',
              u"MÓDULO RIVAR AM - CONFIGURAÇÕES - RELACIONAR RECEITAS"_s, cds.recNo());
    }
    cds.close();
    cds.params().clear();
    return completos;
}

// Current revenue code -> the 2018 code, for the deduction items of 2019 to 2021; a current
// code listed twice takes the lowest earlier code.
using Correlacao = std::map<QString, QString>;

Correlacao leCorrelacao()
{
    auto &cds = DM->CdsPCasp;
    cds.close();
    cds.params().clear();
    cds.setCommandText(u"SELECT A.CODRE_ATUAL, A.CODRE_ANT FROM CORRELACAO_RECEITA A WHERE A.UF = 'AM' AND A.ANO = 2018 "
                       u"ORDER BY A.CODRE_ATUAL, A.CODRE_ANT"_s);
    cds.open();
    Correlacao c;
    for (cds.first(); !cds.eof(); cds.next())
        c.try_emplace(cds.fieldByName(u"CODRE_ATUAL"_s).asString().trimmed(),
                      cds.fieldByName(u"CODRE_ANT"_s).asString().trimmed());
    cds.close();
    return c;
}

void trocaCodigo(TdmGerarBase &g, const QString &novo)
{
    g.CDS.edit();
    g.CDS.fieldByName(u"CODIGO"_s).setAsString(novo);
    g.CDS.post();
}

// The year rules of the revenue writers: the court-code check before the query (up to 2018),
// the correlation read once before it (2019 to 2021), and the deduction items' codes.
void regrasDoExercicio(Escritor &e, const QString &sqlVerificacao)
{
    auto correlacao = std::make_shared<Correlacao>();
    e.antesDaConsulta = [sqlVerificacao, correlacao](TdmGerarBase &g) {
        const int ano = g.periodo().ano;
        if (ano >= 2019 && ano <= 2021)
            *correlacao = leCorrelacao();
        return codigosTceCompletos(g, sqlVerificacao);
    };
    e.edita = [correlacao](TdmGerarBase &g) {
        const int ano = g.periodo().ano;
        const QString codigo = g.CDS.fieldByName(u"CODIGO"_s).asString();
        if (ano <= 2018 || !codigo.startsWith(u'9'))
            return;
        if (ano >= 2022) {
            trocaCodigo(g, codigo.mid(1, 9));
            return;
        }
        const auto achado = correlacao->find(codigo.mid(1, 8));
        if (achado != correlacao->end())
            trocaCodigo(g, u'9' + achado->second);
    };
}

} // namespace

Escritor PREVISAORECEITA() { return PREVISAORECEITA({.colunasPortal = false, .fonteStn = true}); }

Escritor PREVISAORECEITA(const OpcoesConsulta &opcoes)
{
    Escritor e = writers2025::PREVISAORECEITA(opcoes);
    substitui(e, "codFonteRecurso", campo("codFonteRecurso", "N", 10, fonteRecurso({.fonteStn = true})));
    // the forecast's revenues, listed in January only
    regrasDoExercicio(e, sql::comando(uR"(
        SELECT DISTINCT C.COD_TCE, A.CODRE FROM RECORC A
        INNER JOIN RECTAB C ON C.CODRE = A.CODRE
        WHERE CAST(:MES AS INTEGER) = 1 AND COALESCE(C.COD_TCE,'') = '' AND {sem95}
        ORDER BY 2
    )",
                                      {{u"sem95", sql::semReceita95(u"A.CODRE"_s)}}));
    return e;
}

Escritor RECEITALANCADA() { return RECEITALANCADA(OpcoesConsulta{}); }

Escritor RECEITALANCADA(const OpcoesConsulta &opcoes)
{
    Escritor e = writers2025::RECEITALANCADA(opcoes);
    // the revenues collected in the month
    regrasDoExercicio(e, sql::comando(uR"(
        SELECT DISTINCT C.COD_TCE, B.CODRE FROM RECEIT A
        INNER JOIN RECDIS B ON B.FICHA = A.FICHA AND B.EXTRA = 'N'
        INNER JOIN RECTAB C ON C.CODRE = B.CODRE
        WHERE {doMes} AND COALESCE(C.COD_TCE,'') = '' AND {sem95}
        ORDER BY 2
    )",
                                      {{u"doMes", sql::mesAno(u"A.DTLAN"_s)}, {u"sem95", sql::semReceita95(u"B.CODRE"_s)}}));
    return e;
}

} // namespace writers2024
