#pragma once
// The client dataset of the data modules: the first "PK_" field is its key (the update
// key), a new record gets the entity number in DB and, when its key is empty or negative,
// a temporary negative key that no other row of the dataset holds, so that rows can be
// inserted before the database hands out the real key.
#include "platform/db/clientdataset.h"

#include <functional>

namespace Intercept_Tclientdataset {

class TClientDataSet : public platform::db::ClientDataSet {
public:
    explicit TClientDataSet(QString name = {}, platform::db::Connection *connection = nullptr)
        : ClientDataSet(std::move(name), connection)
    {}

    // The key field: the first "PK_" field other than PK_AD_REQ and PK_ORIGEM; empty when none.
    QString DevolveNomePk();
    // The entity-number field DB; empty when none.
    QString DevolveDB();
    // Marks an existing field as update, where and key field.
    void AdicionaCampo(const QString &nome);
    // With the switch "design": reports the required fields still empty before a post.
    void MostraCamposRequeridos();

    // Source of the temporary keys: any 32-bit draw; tests put a script in its place.
    static void setSorteio(std::function<quint32()> sorteio);

protected:
    void doFieldDefs(QList<platform::db::FieldDef> &defs) override;
    void doFieldsCreated() override;
    void doAfterOpen() override;
    void doBeforeOpen() override;
    void doBeforePost() override;
    void doOnNewRecord() override;

private:
    bool chaveEmUso(int campo, qint64 chave) const;

    QString FPK;
    QString FDB;
};

} // namespace Intercept_Tclientdataset
