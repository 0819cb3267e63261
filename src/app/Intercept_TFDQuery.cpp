/*
 * Sets every declared field named VINCODIGO to size 4 before each open, after the base preparation
 * has run.
 */
#include "app/Intercept_TFDQuery.h"

namespace Intercept_TFDQuery {

TFDQuery::TFDQuery(QString name, platform::db::Connection *connection) : Query(std::move(name), connection)
{
    setEndTransactionOnClose(true);
}

void TFDQuery::SetTamanhoCampo(const QString &nome, int tamanho)
{
    // The match ignores case, and every matching declared field is resized.
    for (auto &d : declaredFields())
        if (d.name.compare(nome, Qt::CaseInsensitive) == 0)
            d.size = tamanho;
}

void TFDQuery::doBeforeOpen()
{
    Query::doBeforeOpen();
    SetTamanhoCampo(QStringLiteral("VINCODIGO"), 4);
}

} // namespace Intercept_TFDQuery
