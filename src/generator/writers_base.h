#pragma once
// The writers of the JSON editions as data. A writer is its file's type, a query builder
// (edition, month, year -> SQL text with bound parameters), its checks (problem and remedy
// texts), an optional edit of the in-memory row and its ordered fields (key, type letter,
// width, source). One loop, executaEscritor, runs any of them on the engine:
//   Cria_Arquivo; SQL (rows of every entity, filtered in memory to the chosen one); per row:
//   checks -> Log, edit, one object of the fields through Ret, Incrementa; GravaLinha of the
//   array; Fechar_Arquivo.
// Edition differences are data: each edition builds its own definitions from the shared
// SQL pieces below.
#include "platform/db/sqlparams.h"

#include <QString>
#include <functional>
#include <vector>

class TdmGerarBase;

namespace generator::escritores {

// What a query is built from: the layout edition (2025, 2024, ...), the chosen month and
// the exercise year.
struct Periodo {
    int edicao = 2025;
    int mes = 0;
    int ano = 0;
};

// SQL text whose values go in as named parameters (":MES", ":ANO", ...).
struct Consulta {
    QString sql;
    platform::db::Params params;
};

// The query's :MES and :ANO bound to the period's month and year.
Consulta consultaDoPeriodo(const QString &sql, const Periodo &p);

using Construtor = std::function<Consulta(const Periodo &)>;
using Fonte = std::function<QString(const TdmGerarBase &)>;

// One key of the object: Ret(letra, fonte, largura). An empty letter writes the source as is.
struct Campo {
    QString chave;
    QString letra;
    int largura = 0;
    Fonte fonte;
};

// A check of the current row: when falha answers true, Log(problema, remedio, row number).
struct Verificacao {
    std::function<bool(const TdmGerarBase &)> falha;
    Fonte problema;
    Fonte remedio;
};

struct Escritor {
    QString tipo; // "MOVCONMENSAL": the file is tipo + the edition's extension
    Construtor consulta;
    std::vector<Verificacao> verificacoes;
    std::function<void(TdmGerarBase &)> edita; // in memory only; may be empty
    std::vector<Campo> campos;
    bool filtraEmpresa = true;
};

// The period of the engine's current run: MES ("'05'") and Mexer ("2025") read as numbers.
Periodo periodoDe(const TdmGerarBase &g, int edicao);

// Runs one writer on the engine (the shape every writer of the JSON editions shares).
void executaEscritor(TdmGerarBase &g, const Escritor &e, int edicao = 2025);

// ---- sources
Fonte coluna(const QString &nome); // text of a column of the current row; NULL: empty
Fonte constante(const QString &valor);
Fonte competencia();                                          // Mexer followed by the digits of MES
Fonte exercicio();                                            // Mexer as the engine holds it
bool colunaVazia(const TdmGerarBase &g, const QString &nome); // empty after trimming blanks

// Short forms for the definitions (keys, letters and column names are plain ASCII).
inline QString L(const char16_t *s) { return QString::fromUtf16(s); }
inline Campo campo(const char *chave, const QString &letra, int largura, Fonte fonte)
{
    return Campo{QString::fromUtf8(chave), letra, largura, std::move(fonte)};
}
inline Campo campo(const char *chave, const char *letra, int largura, Fonte fonte)
{
    return campo(chave, QString::fromUtf8(letra), largura, std::move(fonte));
}
inline Fonte col(const char *nome) { return coluna(QString::fromUtf8(nome)); }
inline bool vazia(const TdmGerarBase &g, const char *nome) { return colunaVazia(g, QString::fromUtf8(nome)); }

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
QString codigoDeducao(const QString &codTce, const QString &codre);
// Revenue codes of the 95 family are left out.
QString semReceita95(const QString &codre);
} // namespace sql

} // namespace generator::escritores
