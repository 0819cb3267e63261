/*
 * Gives the data modules' client dataset its key and entity handling. Each field creation and each
 * open finds and caches the key (FPK) and DB (FDB) field names, and flags them. Each new record
 * gets the entity number in an empty DB field. When a new record's key is empty or negative, it
 * gets a negative key that no live row of the store holds. Keys come from candidato, which draws
 * from one source shared by every dataset; setSorteio replaces that source.
 */
#include "app/Intercept_Tclientdataset.h"

#include "app/BaseDados.h"
#include "app/Intercept_FireDAC.h"
#include "platform/db/fieldconv.h"
#include "platform/db/sqlparams.h"
#include "platform/ui/messages.h"

#include <QRandomGenerator>
#include <optional>

namespace Intercept_Tclientdataset {

using platform::db::Value;

namespace {

std::function<quint32()> &sorteio()
{
    // One function shared by every dataset; while it is empty, candidato draws from
    // QRandomGenerator::global() instead.
    static std::function<quint32()> s;
    return s;
}

// r from 0 to 2^32 - 3, plus one, read as a signed 32-bit number and made negative: every
// candidate lies from -2^31 to -1.
qint64 candidato()
{
    // A scripted value is taken modulo 0xFFFFFFFE, so it lands in the same range as the bounded
    // draw. For example, 5 gives v = 6 and key -6, and 0xFFFFFFFD gives v = -2, which is kept as
    // is.
    const quint32 r = sorteio() ? sorteio()() % 0xFFFFFFFEu : QRandomGenerator::global()->bounded(0xFFFFFFFEu);
    const qint32 v = qint32(r + 1u);
    return v > 0 ? -qint64(v) : qint64(v);
}

} // namespace

void TClientDataSet::setSorteio(std::function<quint32()> s) { sorteio() = std::move(s); }

void TClientDataSet::doFieldDefs(QList<platform::db::FieldDef> &defs)
{
    ClientDataSet::doFieldDefs(defs);
    Intercept_FireDAC::RelaxaRequeridos(defs);
}

QString TClientDataSet::DevolveNomePk()
{
    // The search runs again whenever no name is cached or the cached field is gone, and the first
    // qualifying definition wins. Once a name is cached and its field exists, later calls return
    // it without setting the flags again.
    if (FPK.isEmpty() || !findField(FPK)) {
        for (const auto &d : fieldDefs()) {
            const QString upper = d.name.toUpper();
            if (upper.startsWith(QLatin1String("PK_")) && upper != QLatin1String("PK_AD_REQ")
                && upper != QLatin1String("PK_ORIGEM")) {
                AdicionaCampo(d.name);
                FPK = d.name;
                break;
            }
        }
    }
    return FPK;
}

QString TClientDataSet::DevolveDB()
{
    // Only an empty FDB starts a new search; a cached name is kept as it is.
    if (FDB.isEmpty()) {
        for (const auto &d : fieldDefs()) {
            if (d.name.toUpper() == QLatin1String("DB")) {
                AdicionaCampo(d.name);
                FDB = d.name;
                break;
            }
        }
    }
    return FDB;
}

void TClientDataSet::AdicionaCampo(const QString &nome)
{
    // Flags can only be set on existing fields, so this does nothing before the dataset is open or
    // while it has no fields.
    if (!active() || fieldCount() == 0)
        return;
    if (findField(nome))
        setProviderFlags(nome, true, true, true);
}

void TClientDataSet::doFieldsCreated()
{
    ClientDataSet::doFieldsCreated();
    DevolveNomePk();
    DevolveDB();
}

void TClientDataSet::doAfterOpen()
{
    ClientDataSet::doAfterOpen();
    DevolveNomePk();
    DevolveDB();
}

void TClientDataSet::doBeforeOpen()
{
    ClientDataSet::doBeforeOpen();
    // a ":DB" parameter of the command always carries the entity in force
    if (platform::db::parseSqlParams(sql()).names.contains(QStringLiteral("DB")))
        params().set(QStringLiteral("DB"), Value(qint64(DBEntidade())));
}

void TClientDataSet::doBeforePost()
{
    ClientDataSet::doBeforePost();
    MostraCamposRequeridos();
}

void TClientDataSet::MostraCamposRequeridos()
{
    // This runs only in design mode. A required field that is null is listed with its asString
    // text in parentheses. With no field listed, no message appears.
    if (!Intercept_FireDAC::_ParamDesign)
        return;
    try {
        QString linhas;
        for (const auto &d : fieldDefs()) {
            if (!d.required)
                continue;
            const platform::db::Field *f = findField(d.name);
            if (f && f->isNull())
                linhas += d.name + u'(' + f->asString() + u')' + u'\n';
        }
        if (linhas.isEmpty())
            return;
        const QString texto =
            QStringLiteral("** ANALISE APENAS EM DESIGN        **\n** CAMPOS REQUERIDOS SEM PREENCHER **\n**") + name()
            + QStringLiteral("**\n") + linhas;
        platform::ui::messageService().show(platform::ui::Message{platform::ui::captionOf(platform::ui::DlgType::Custom),
                                                                  texto, platform::ui::Icon::None, platform::ui::Ok});
    } catch (const platform::Exception &) {
        // a developer's report never stops the post
    }
}

bool TClientDataSet::chaveEmUso(int campo, qint64 chave) const
{
    const auto s = store();
    for (platform::db::RowId r = 0; r < s->rowCount(); ++r) {
        // Rows that are not live and null values never count. A value that cannot be read as an
        // integer is skipped rather than matched.
        if (!s->isLive(r) || s->isNull(r, campo))
            continue;
        try {
            if (platform::db::valueAsInteger(s->value(r, campo)) == chave)
                return true;
        } catch (const platform::Exception &) {}
    }
    return false;
}

void TClientDataSet::doOnNewRecord()
{
    ClientDataSet::doOnNewRecord();
    try {
        const QString db = DevolveDB();
        if (!db.isEmpty()) {
            platform::db::Field *f = findField(db);
            if (f && f->isNull())
                f->setAsInteger(DBEntidade());
        }
        const QString pk = DevolveNomePk();
        platform::db::Field *k = pk.isEmpty() ? nullptr : findField(pk);
        // Only a null or negative key is replaced; a zero or positive key is left untouched.
        if (!k || (!k->isNull() && k->asInteger() >= 0))
            return;
        // every row of the dataset counts, whatever this cursor's filter shows
        const int campo = store()->fieldIndex(pk);
        std::optional<qint64> atual;
        // A negative key already set is tried first and kept if no row holds it. If another row
        // holds it, for example -7, it is dropped and random candidates are drawn until one is
        // free.
        if (!k->isNull())
            atual = k->asInteger();
        for (;;) {
            const qint64 c = atual ? *atual : candidato();
            if (!chaveEmUso(campo, c)) {
                k->setAsInteger(c);
                break;
            }
            atual.reset();
        }
    } catch (const platform::Exception &) {
        // the record stays without them
    }
}

} // namespace Intercept_Tclientdataset
