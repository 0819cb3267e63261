#pragma once
// What FiltraDB needs of the entity parameter object: the clause that restricts an
// accounting-database statement to the entity.
#include <QString>

class IFiltroEntidade {
public:
    virtual ~IFiltroEntidade() = default;
    // alias: table alias or empty; tipo: the keyword that opens the clause ("WHERE", "AND").
    virtual QString FiltraDB(const QString &alias, const QString &tipo) const = 0;
};
