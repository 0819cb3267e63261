#include "generator/writers_base.h"

#include "app/Funcoes.h"
#include "generator/json_array_writer.h"
#include "generator/ret_formatter.h"
#include "generator/uDm_GerarBase.h"
#include "platform/db/fieldconv.h"

namespace generator::escritores {

namespace {

// The whole text as a non-negative number; 0 when it holds no digit or is too long.
int numero(const QString &texto)
{
    bool ok = false;
    const int n = OnlyDigit(texto).toInt(&ok);
    return ok ? n : 0;
}

// The query's parameters live on CDS only while its rows are fetched.
struct ParametrosDaConsulta {
    TdmGerarBase &g;
    ParametrosDaConsulta(TdmGerarBase &g, const platform::db::Params &p) : g(g) { g.CDS.params() = p; }
    ~ParametrosDaConsulta() { g.CDS.params().clear(); }
};

} // namespace

Periodo periodoDe(const TdmGerarBase &g, int edicao) { return Periodo{edicao, numero(g.MES), numero(g.Mexer)}; }

Consulta consultaDoPeriodo(const QString &sql, const Periodo &p)
{
    Consulta c{sql, {}};
    c.params.set(QStringLiteral("MES"), p.mes);
    c.params.set(QStringLiteral("ANO"), p.ano);
    return c;
}

namespace {

// A column of the current row, by name: the name is kept so that a failure can name it.
struct LeituraDeColuna {
    QString nome;
    QString operator()(const TdmGerarBase &g) const { return g.CDS.fieldByName(nome).asString(); }
};

// Ret of one key; an amount too large for the file names its column (or key) and file.
QString formataCampo(const TdmGerarBase &g, const Campo &c, const QString &valor)
{
    try {
        return g.Ret(c.letra, valor, c.largura);
    } catch (const json::EValorForaDoIntervalo &e) {
        const LeituraDeColuna *coluna = c.fonte.target<LeituraDeColuna>();
        const QString origem = coluna ? QStringLiteral("da coluna %1 (%2)").arg(coluna->nome, c.chave)
                                      : QStringLiteral("do campo %1").arg(c.chave);
        throw platform::EConvertError(
            QStringLiteral("O valor %1 %2 no arquivo %3, registro %4, está fora do intervalo dos valores "
                           "monetários (até 9223372036854775807). Corrija o valor no banco de dados.")
                .arg(e.valor(), origem, g.ArqJSON)
                .arg(g.CDS.recNo()));
    }
}

} // namespace

void executaEscritor(TdmGerarBase &g, const Escritor &e, int edicao)
{
    g.ArqJSON = e.tipo + g.edicao().extensao();
    if (!g.Cria_Arquivo())
        return;
    const Consulta consulta = e.consulta(periodoDe(g, edicao));
    {
        ParametrosDaConsulta p(g, consulta.params);
        g.SQL(consulta.sql, e.filtraEmpresa);
    }

    // The array goes to the file in pieces as its rows are serialised (GravaTrecho), so that
    // neither the rows nor the whole line are ever held in memory; a cancel or a failure
    // before GravaFimLinha leaves the file as it was.
    json::StreamedArray linhas([&g](QByteArrayView trecho) { g.GravaTrecho(trecho); });
    json::Object o; // one object, its memory reused row after row
    while (!g.CDS.eof()) {
        for (const Verificacao &v : e.verificacoes)
            if (v.falha(g))
                g.Log(v.problema(g), v.remedio(g), g.CDS.recNo());
        if (e.edita)
            e.edita(g);
        o.clear();
        for (const Campo &c : e.campos) {
            const QString valor = c.fonte(g);
            o.AddPair(c.chave, c.letra.isEmpty() ? valor : formataCampo(g, c, valor));
        }
        linhas.AddElement(o);
        g.Incrementa();
    }
    g.GravaFimLinha(linhas.finish());
    g.Fechar_Arquivo();
}

Fonte coluna(const QString &nome) { return LeituraDeColuna{nome}; }

Fonte constante(const QString &valor)
{
    return [valor](const TdmGerarBase &) { return valor; };
}

Fonte competencia()
{
    return [](const TdmGerarBase &g) { return g.Mexer + OnlyDigit(g.MES); };
}

Fonte exercicio()
{
    return [](const TdmGerarBase &g) { return g.Mexer; };
}

bool colunaVazia(const TdmGerarBase &g, const QString &nome)
{
    return g.CDS.fieldByName(nome).asString().trimmed().isEmpty();
}

namespace sql {

QString mesAno(const QString &coluna)
{
    return QStringLiteral("EXTRACT(MONTH FROM %1) = :MES AND EXTRACT(YEAR FROM %1) = :ANO").arg(coluna);
}

QString anoCadcli() { return QStringLiteral("(SELECT FIRST 1 MEXER FROM CADCLI ORDER BY EMPRESA, CGC)"); }

QString codigoReceita(const QString &codTce, const QString &codre, int tamanho)
{
    return QStringLiteral("SUBSTRING(REPLACE(COALESCE(NULLIF(%1, ''), %2),'.','') FROM 1 FOR %3)")
        .arg(codTce, codre, QString::number(tamanho));
}

QString codigoDeducao(const QString &codTce, const QString &codre)
{
    return QStringLiteral("'9'||") + codigoReceita(codTce, codre, 9);
}

QString semReceita95(const QString &codre) { return QStringLiteral("SUBSTRING(%1 FROM 1 FOR 2) NOT IN ('95')").arg(codre); }

} // namespace sql

} // namespace generator::escritores
