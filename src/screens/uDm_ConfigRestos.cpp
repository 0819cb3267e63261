/*
 * Keeps the grid of liquidations of carried-over commitments and their court number NUMSUB_TCE,
 * with a filter bar and a save. The constructor makes NUMSUB_TCE the one editable and written
 * column, keyed by PK_VIEWLIQ, turns a blank number into NULL before each post and blocks inserts
 * and deletes. botaoFiltrar installs a predicate over the rows in memory from the filter fields
 * the window copied in, and botaoConfirmar saves the pending changes through salvaAlteracoes and
 * shows the outcome.
 */
#include "screens/uDm_ConfigRestos.h"

#include "app/Funcoes.h"
#include "platform/db/fieldconv.h"
#include "screens/manutencao.h"

#include <optional>

using platform::db::FieldDef;
using platform::db::RowId;
using platform::db::RowStore;
using platform::db::Value;

namespace {

// Ordered by carry-over year, then commitment number, then NUMSUB.
const QString kSqlConfigRestos =
    QStringLiteral("SELECT B.NEMPG, B.ANO_RESTO, A.NUMSUB, A.NUMSUB_TCE, A.PK_VIEWLIQ FROM VIEWLIQ A "
                   "INNER JOIN DESPES B ON B.PK_DESPES = A.FK_DESPES WHERE B.PKEMPR IS NOT NULL ORDER BY 2, 1, 3");

// A whole number typed or stored as text or as a number; none when it is not one.
std::optional<qint64> numero(const QString &texto)
{
    bool ok = false;
    // Blanks around the text are ignored: ' 2019 ' gives 2019, while '20a' or '' gives none.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> numero(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    // An integer value is taken as it is; any other type goes through its text.
    if (const qint64 *i = v.getIf<qint64>())
        return *i;
    return numero(platform::db::valueAsString(v));
}

bool vazio(const Value &v) { return v.isNull() || platform::db::valueAsString(v).trimmed().isEmpty(); }

} // namespace

TdmConfigRestos::TdmConfigRestos(QObject *owner) : TdmBase(owner), CdsConfigRestos(QStringLiteral("CdsConfigRestos"))
{
    CdsConfigRestos.setCommandText(kSqlConfigRestos);
    CdsConfigRestos.setUpdateMode(platform::db::UpdateMode::WhereChanged);
    CdsConfigRestos.setUpdateTableName(QStringLiteral("VIEWLIQ"));
    CdsConfigRestos.onFieldDefs = [](platform::db::DataSet &, QList<FieldDef> &defs) {
        for (FieldDef &d : defs) {
            const QString n = d.name.toUpper();
            const bool tce = n == QLatin1String("NUMSUB_TCE");
            d.inKey = n == QLatin1String("PK_VIEWLIQ");
            d.inWhere = d.inKey || tce;
            d.inUpdate = tce;
            d.readOnly = !tce;
        }
    };
    // a court number made of blanks is no number: NULL, never ''
    CdsConfigRestos.beforePost = [](platform::db::DataSet &ds) {
        platform::db::Field &f = ds.fieldByName(QStringLiteral("NUMSUB_TCE"));
        if (!f.isNull() && f.asString().trimmed().isEmpty())
            f.clear();
    };
    // liquidations are neither added nor removed here
    CdsConfigRestos.beforeInsert = [](platform::db::DataSet &) { throw platform::db::EAbort(); };
    CdsConfigRestos.beforeDelete = [](platform::db::DataSet &) { throw platform::db::EAbort(); };
    registraQuery(CdsConfigRestos);
}

void TdmConfigRestos::iniciaForm()
{
    CdsConfigRestos.close();
    CdsConfigRestos.open();
}

void TdmConfigRestos::botaoFiltrar()
{
    const bool porAno = !_edtAnoEmpenho.trimmed().isEmpty();
    const bool porEmpenho = !_edtEmpenho.trimmed().isEmpty();
    // No criterion at all drops the filter instead of installing one that passes every row.
    if (!porAno && !porEmpenho && !_ckCodigoVazio) {
        CdsConfigRestos.setFiltered(false);
        CdsConfigRestos.setFilterRecord(nullptr);
        return;
    }
    // a text that is not a number finds no row
    const std::optional<qint64> ano = porAno ? numero(_edtAnoEmpenho) : std::nullopt;
    const std::optional<qint64> empenho = porEmpenho ? numero(_edtEmpenho) : std::nullopt;
    const bool soVazios = _ckCodigoVazio;
    // Ends any edit before the filter changes which rows are shown.
    CdsConfigRestos.checkBrowseMode();
    // The predicate holds copies of the criteria, so later edits of the filter fields take effect
    // only at the next botaoFiltrar.
    CdsConfigRestos.setFilterRecord([porAno, porEmpenho, ano, empenho, soVazios](const RowStore &s, RowId r) {
        if (porAno && (!ano || numero(s.value(r, s.fieldIndex(QStringLiteral("ANO_RESTO")))) != ano))
            return false;
        if (porEmpenho && (!empenho || numero(s.value(r, s.fieldIndex(QStringLiteral("NEMPG")))) != empenho))
            return false;
        return !soVazios || vazio(s.value(r, s.fieldIndex(QStringLiteral("NUMSUB_TCE"))));
    });
    CdsConfigRestos.setFiltered(true);
}

bool TdmConfigRestos::botaoConfirmar()
{
    const screens::ResultadoGravacao r = screens::salvaAlteracoes(CdsConfigRestos);
    Erros = r.erros;
    if (!r.ok()) {
        uniMENSAGEM(QStringLiteral("Erro ao Gravar o Registro!"), platform::ui::DlgType::Error, platform::ui::Ok);
        return false;
    }
    uniMENSAGEM(QStringLiteral("Salvo com sucesso!"), platform::ui::DlgType::Information, platform::ui::Ok);
    return true;
}

void TdmConfigRestos::apagaCodigo()
{
    if (!CdsConfigRestos.active() || !CdsConfigRestos.hasCurrentRow())
        return;
    platform::db::Field &f = CdsConfigRestos.fieldByName(QStringLiteral("NUMSUB_TCE"));
    // Already NULL: nothing to clear, and the row is not marked modified.
    if (f.isNull())
        return;
    CdsConfigRestos.edit();
    f.clear();
    CdsConfigRestos.post();
}
