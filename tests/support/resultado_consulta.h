// A statement's whole result as text, for comparing two statements row for row: every column by
// its upper-case name, every value as the data layer reads it, a NULL as kNulo.
#pragma once

#include "generator/writers_base.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"

#include <QStringList>

#include <string>
#include <vector>

namespace testconsulta {

using Linha = QStringList;

// A NULL reads as this text, which no column holds.
inline const QString kNulo = QStringLiteral("<NULL>");

struct Resultado {
    QStringList colunas;
    std::vector<Linha> linhas;
    QString valor(const Linha &l, const char *coluna) const { return l[colunas.indexOf(QString::fromLatin1(coluna))]; }
};

// The rows as the engine writes them: a writer's arranjo (when given) fills its columns, leaves
// rows out and orders them.
inline Resultado executa(platform::db::Connection &conn, const generator::escritores::Consulta &c,
                         const generator::escritores::Arranjo &arranjo = {})
{
    const auto store = conn.select(c.sql, c.params);
    std::vector<platform::db::RowId> linhas;
    if (arranjo) {
        linhas = arranjo(*store);
    } else {
        for (platform::db::RowId row = 0; row < store->rowCount(); ++row)
            linhas.push_back(row);
    }
    Resultado r;
    for (int i = 0; i < store->fieldCount(); ++i)
        r.colunas << store->fieldDef(i).name.toUpper();
    for (const platform::db::RowId row : linhas) {
        Linha l;
        for (int i = 0; i < store->fieldCount(); ++i) {
            const platform::db::Value v = store->value(row, i);
            l << (v.isNull() ? kNulo : platform::db::valueAsString(v));
        }
        r.linhas.push_back(l);
    }
    return r;
}

inline std::string mostra(const std::vector<Linha> &linhas)
{
    std::string s;
    for (const Linha &l : linhas)
        s += l.join(QStringLiteral(" | ")).toStdString() + "\n";
    return s;
}

} // namespace testconsulta
