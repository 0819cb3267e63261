#pragma once
// The writers as data. A writer (Escritor) is its file's type, a query builder (the run's
// period -> SQL text with bound parameters), its checks (problem and remedy texts), an
// optional edit of the in-memory row and its ordered fields (key, type letter, width,
// source); a type whose file never changes holds its lines instead. One loop,
// executaEscritor, runs any of them on the engine:
//   Cria_Arquivo; the step before the query (may close the file empty); SQL (rows of every entity, filtered in memory to the chosen one); per row:
//   checks -> Log, edit, the fields through Ret into the edition's row output, Incrementa;
//   the output's end; Fechar_Arquivo.
// A writer that two editions share is defined once: the later edition takes the earlier
// definition and states what differs by key (substitui, retira, insereApos, mudaLargura)
// and through the options its query builder takes (OpcoesConsulta).
#include "generator/periodo.h"
#include "generator/sql_texto.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlparams.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TdmGerarBase;

namespace generator {
class SaidaRegistros;
}

namespace generator::escritores {

// SQL text whose values go in as named parameters (":MES", ":ANO", ...).
struct Consulta {
    QString sql;
    platform::db::Params params;
};

// The query's :MES and :ANO bound to the period's month and exercise.
Consulta consultaDoPeriodo(const QString &sql, const Periodo &p);
// The same for a statement written whole with its slots (sql::comando).
Consulta consultaDoPeriodo(QStringView modelo, std::initializer_list<sql::Fragmento> fragmentos, const Periodo &p);

using Construtor = std::function<Consulta(const Periodo &)>;
// Work over a query's whole result (every entity) right after it is read: may fill columns in
// place; answers the rows to write, in their order.
using Arranjo = std::function<std::vector<platform::db::RowId>(platform::db::RowStore &)>;
using Fonte = std::function<QString(const TdmGerarBase &)>;
using Condicao = std::function<bool(const TdmGerarBase &)>;

// One key of the record: Ret(letra, fonte, largura). An empty letter writes the source as is.
struct Campo {
    QString chave;
    QString letra;
    int largura = 0;
    Fonte fonte;
};

// A check of the current row: when falha answers true, Log(problema, remedio, row number).
struct Verificacao {
    Condicao falha;
    Fonte problema;
    Fonte remedio;
};

// What a pending writer reports instead of its file.
struct Pendencia {
    QString problema;
    QString remedio;
};

struct Escritor {
    QString tipo; // "MOVCONMENSAL": the file is tipo + the edition's extension
    Construtor consulta;
    std::vector<Verificacao> verificacoes;
    std::function<void(TdmGerarBase &)> edita; // in memory only; may be empty
    // A step after the file is created and before the query (a check, a table read once);
    // false closes the file as it stands (empty) and ends the writer. May be empty.
    std::function<bool(TdmGerarBase &)> antesDaConsulta;
    // Work over the query's whole result (every entity) before its rows are written: sums over
    // groups of rows, a filter and an order that follow from them. Fills columns in place and
    // answers the rows to write, in their order. May be empty.
    Arranjo arranjo;
    // After its query the window's memo holds this query's text alone.
    bool mostraConsulta = false;
    std::vector<Campo> campos;
    bool filtraEmpresa = true;
    // A file of fixed content, written without a query: each text one line; an empty list
    // leaves the file empty.
    std::optional<QStringList> linhasFixas;
    // The row output when it is not the edition's; empty: the edition's.
    std::function<std::unique_ptr<SaidaRegistros>(TdmGerarBase &)> saida;
    // A writer the edition does not have yet. It writes, creates and deletes no file; when
    // its type is ticked the run gets this finding instead (row 0), so a run that met it
    // never ends as a clean success nor locks the journal.
    std::optional<Pendencia> pendente;
    // A writer with a loop of its own (a statement per row of its first query, say): it runs
    // after Cria_Arquivo in place of the query and the fields, writes its rows through the
    // edition's row output and ends it; the engine closes the file.
    std::function<void(TdmGerarBase &)> laco;
};

// Runs one writer on the engine, for the engine's period.
void executaEscritor(TdmGerarBase &g, const Escritor &e);

// A writer whose file always holds the same lines (none: an empty file).
Escritor arquivoFixo(const char *tipo, const QStringList &linhas);
// A pending writer of the type (see Escritor::pendente).
Escritor escritorPendente(const char *tipo, Pendencia pendencia);

// Switches that several query builders share, so that an edition states each of them once.
struct OpcoesConsulta {
    // The columns and joins of the national procurement portal (PNCP).
    bool colunasPortal = true;
    // The source of funds from FONTE_STN instead of FONINDUSO and FONGRUPO.
    bool fonteStn = false;
    // No source-of-funds column at all (the revenue forecast of the fixed-width layout).
    bool semFonte = false;
    // The allocation's source code from its own column FONCODIGO instead of the constant '00'.
    bool codigoFonteDaFicha = false;
    // The settlement number: the court's NUMSUB_TCE when set, else NUMSUB; false: the
    // settlement's (or the payment parcel's) own number alone.
    bool numeroLiquidacaoTce = true;
    // The payment document type column (TPDOCUMENTO) and the invoice join that decides it.
    bool tipoDocumento = true;
    // Characters of the court or revenue code after the deduction marker '9'.
    int larguraDeducao = 9;
    bool tipoEmpenhoSemOriginalVazio = false; // an annulment without its commitment: no commitment kind
};

// ---- one form for the definitions. Keys, letters, column names and texts are plain
// literals in UTF-8 (the source files are UTF-8).
Campo campo(const char *chave, const char *letra, int largura, Fonte fonte);
Verificacao verifica(Condicao falha, Fonte problema, Fonte remedio);

// ---- sources
Fonte col(const char *nome);      // text of a column of the current row; NULL: empty
Fonte texto(const char *valor);   // a fixed text
Fonte vazio();                    // the empty text
Fonte semEnter(const char *nome); // a text column without CR and LF (TiraEnter)
// A column of the run's plan row (cdsPPA), as its text shows, without CR and LF.
Fonte semEnterDoPPA(const char *nome);
// A fixed start, a column of the current row and a fixed end.
Fonte textoCom(const char *inicio, const char *coluna, const char *fim = "");
Fonte competencia(); // the run's exercise followed by its month in two digits ("202505")
Fonte exercicio();   // the run's exercise ("2025")

// ---- conditions
Condicao vazia(const char *nome); // empty after trimming blanks

// ---- edition differences, by key. Each raises std::logic_error naming the writer and the
// key when the key is not among the writer's fields or stands there more than once, so a
// change to the base writer cannot silently drop a difference.
void substitui(Escritor &e, const char *chave, Campo novo);
void retira(Escritor &e, const char *chave);
void insereApos(Escritor &e, const char *chave, Campo novo);
void mudaLargura(Escritor &e, const char *chave, int largura);

// ---- SQL pieces shared by the writers
namespace sql {
// Month and year of a date column against the bound :MES and :ANO.
QString mesAno(const QString &coluna);
// Exercise year of the client record. CADCLI may hold more than one row: the first by
// EMPRESA and CGC is taken, so the run never fails on a multi-row sub-select.
QString anoCadcli();
// Revenue item code: the court's code when set, else the suite's, points removed, cut to
// `tamanho`. A deduction item's code is the marker '9' and the same code cut to 9.
QString codigoReceita(const QString &codTce, const QString &codre, int tamanho);
QString codigoDeducao(const QString &codTce, const QString &codre, int tamanho = 9);
// Revenue codes of the 95 family are left out.
QString semReceita95(const QString &codre);
} // namespace sql

} // namespace generator::escritores
