#include "screens/uDm_Entidade.h"

#include "app/Funcoes.h"
#include "screens/manutencao.h"

using platform::db::FieldDef;
using platform::db::Value;

namespace {

QString mensagemUnidadeInvalida(const QString &codigo)
{
    return QStringLiteral("A unidade orçamentária \"%1\" não é válida: o código da unidade no TCE tem %2 dígitos, "
                          "somente números (por exemplo, 020101).")
        .arg(codigo)
        .arg(TdmEntidade::kDigitosUnidade);
}

} // namespace

bool TdmEntidade::unidadeValida(const QString &codigo)
{
    if (codigo.size() != kDigitosUnidade)
        return false;
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

TdmEntidade::TdmEntidade(QObject *owner) : TdmBase(owner), cdsEntidade(QStringLiteral("cdsEntidade"))
{
    cdsEntidade.setCommandText(QStringLiteral("select EMPRESA, NOME, CODAUDESP, CODLO_TCE from TABEMPRESA"));
    cdsEntidade.setUpdateMode(platform::db::UpdateMode::WhereAll);
    cdsEntidade.setUpdateTableName(QStringLiteral("TABEMPRESA"));
    cdsEntidade.onFieldDefs = [](platform::db::DataSet &, QList<FieldDef> &defs) {
        for (FieldDef &d : defs) {
            const QString n = d.name.toUpper();
            d.inKey = n == QLatin1String("EMPRESA");
            d.inWhere = true; // every column as read, NULL as NULL
            d.inUpdate = n == QLatin1String("CODLO_TCE");
            d.readOnly = !d.inUpdate;
            if (d.inKey || n == QLatin1String("NOME"))
                d.required = true;
        }
    };
    // the court's budget-unit code is six digits; a blank unit is no unit (NULL)
    cdsEntidade.beforePost = [](platform::db::DataSet &ds) {
        platform::db::Field &f = ds.fieldByName(QStringLiteral("CODLO_TCE"));
        if (f.isNull())
            return;
        const QString codigo = f.asString();
        if (codigo.trimmed().isEmpty()) {
            f.clear();
            return;
        }
        if (!TdmEntidade::unidadeValida(codigo))
            throw platform::Exception(mensagemUnidadeInvalida(codigo));
    };
    // the list of entities neither grows nor shrinks here
    cdsEntidade.beforeInsert = [](platform::db::DataSet &) { throw platform::db::EAbort(); };
    cdsEntidade.beforeDelete = [](platform::db::DataSet &) { throw platform::db::EAbort(); };
    registraQuery(cdsEntidade);
}

void TdmEntidade::iniciaForm()
{
    cdsEntidade.close();
    cdsEntidade.open();
    cdsEntidade.first();
}

bool TdmEntidade::botaoOK()
{
    const screens::ResultadoGravacao r = screens::salvaAlteracoes(cdsEntidade);
    Erros = r.erros;
    if (!r.ok()) {
        // A refused row was changed by somebody else: keeping the values as read would make it
        // fail at every later save, so the list is read again as it is stored now. A row that
        // was only in use keeps the changes for the next try.
        if (r.tentado && !(r.emUso && r.erros == 1)) {
            const Value empresa =
                cdsEntidade.hasCurrentRow() ? cdsEntidade.fieldByName(QStringLiteral("EMPRESA")).value() : Value();
            cdsEntidade.cancelUpdates();
            iniciaForm();
            if (!empresa.isNull())
                cdsEntidade.locate(QStringLiteral("EMPRESA"), {empresa});
        }
        return false;
    }
    uniMENSAGEM(QStringLiteral("Alteração Salva Com Sucesso!"), platform::ui::DlgType::Information, platform::ui::Ok);
    return true;
}
