/*
 * Reads the developer switches from the command line and, from them, decides whether the PK_ and
 * DB convention fields stay required and key. The query subclass applies this when field
 * definitions are built, and again when SetFieldAttributes is called on an open query.
 */
#include "app/Intercept_FireDAC.h"

namespace Intercept_FireDAC {

bool _ParamDesign = false;
bool _ParamIngoraPK = false;

void LeParametros(const QStringList &args)
{
    _ParamDesign = args.size() > 1 && args.at(1) == QLatin1String("design");
    // "ignorapk" counts only in the third position; without "design" it changes nothing, because
    // relaxation is already on.
    _ParamIngoraPK = args.size() > 2 && args.at(2) == QLatin1String("ignorapk");
}

// Relaxation is off only when "design" is given without "ignorapk".
bool RelaxaChaves() { return !_ParamDesign || _ParamIngoraPK; }

bool CampoConvencao(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.startsWith(QLatin1String("PK_")) || upper == QLatin1String("DB");
}

void RelaxaRequeridos(QList<platform::db::FieldDef> &defs)
{
    if (!RelaxaChaves())
        return;
    for (auto &d : defs)
        if (CampoConvencao(d.name))
            d.required = false;
}

void TFDQuery::doFieldDefs(QList<platform::db::FieldDef> &defs)
{
    // The base definitions are built first, so the required flags cleared here are not overwritten
    // afterwards.
    Query::doFieldDefs(defs);
    RelaxaRequeridos(defs);
}

void TFDQuery::SetFieldAttributes()
{
    // Only an open query has a store, so this must be called after opening. DB fields keep their
    // key flag here; only PK_ fields lose it.
    if (!active() || !RelaxaChaves())
        return;
    auto s = store();
    for (int i = 0; i < s->fieldCount(); ++i) {
        platform::db::FieldDef &d = s->fieldDefMutable(i);
        if (d.name.toUpper().startsWith(QLatin1String("PK_")))
            d.inKey = false;
    }
}

} // namespace Intercept_FireDAC
