#pragma once
// The query class of statements built in code (entity parameters, chart-of-accounts data
// access): VINCODIGO is four characters wide, and closing ends the transaction the
// statement left open.
#include "platform/db/dataset.h"

namespace Intercept_TFDQuery {

class TFDQuery : public platform::db::Query {
public:
    explicit TFDQuery(QString name = {}, platform::db::Connection *connection = nullptr);
    // Sets the size of a declared field of that name, when there is one.
    void SetTamanhoCampo(const QString &nome, int tamanho);

protected:
    void doBeforeOpen() override;
};

} // namespace Intercept_TFDQuery
