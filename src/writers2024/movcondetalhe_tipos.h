#pragma once
// The detail keys of the current-account detail file, kind by kind: from one detail row (its
// columns read by name) the keys 9 to 39 of the object, each with its letter, width and value
// still to be formatted, and the row's findings, in the order in which they are reported.
// Nothing here touches a file, a dataset or the database: the two lookups some kinds need
// are handed in, so that the fixed-width edition fills its records from the same table.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace writers2024::contacorrente {

// A key of the object: Ret(letra, valor, largura).
struct ValorDetalhe {
    QString chave;
    QString letra;
    int largura = 0;
    QString valor;
};

struct Achado {
    QString problema;
    QString remedio;
};

// One detail row. A column the kind's list does not supply reads as the empty text.
using Coluna = std::function<QString(const QString &nome)>;

struct Consultas {
    // The court's modality code of the procurement process NUMLIC of entity UG; none without
    // a process.
    std::function<std::optional<QString>(const QString &ug, const QString &numlic)> modalidade;
    // The name of the supplier whose document number is FORN_IDENT; none when no supplier has it.
    std::function<std::optional<QString>(const QString &fornIdent)> nomeFornecedor;
};

struct Detalhe {
    QString tpRegistro;               // the kind, or "12" for a kind-7 row without process
    std::vector<ValorDetalhe> campos; // keys 9 to 39 in their order (cpfCnpj may be absent)
    std::vector<Achado> achados;
};

// The kinds filled here.
inline bool tipoDetalhado(int tipo) { return tipo >= 1 && tipo <= 33; }

// "MÓDULO DORETH RAZÃO >> ... CONTA CONTÁBIL: " + balco + ", DETALHAMENTO: " + the kind as two digits.
QString remedioConta(const QString &balco, int tipo);

// The checks and keys of a detail row of kind `tipo` (1 to 33) in exercise `ano`.
// `validaDocumento` checks a document number (digits) by person type and names the document
// ("CPF" or "CNPJ") when it is not valid.
using ValidaDocumento = std::function<bool(const QString &doc, const QString &tipo, QString &erroCPFouCNPJ)>;
Detalhe preencheDetalhe(int tipo, int ano, const Coluna &coluna, const QString &balco, const Consultas &consultas,
                        const ValidaDocumento &validaDocumento);

// A party's document number (its digits) by person type: "1" a CNPJ, "2" a CPF
// (erroCPFouCNPJ names the one checked, else it is left as it was), any other type passes.
bool documentoValido(const QString &doc, const QString &tipo, QString &erroCPFouCNPJ);

} // namespace writers2024::contacorrente
