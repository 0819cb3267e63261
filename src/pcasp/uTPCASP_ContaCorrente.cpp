#include "pcasp/uTPCASP_ContaCorrente.h"

#include "platform/text/brformat.h"

namespace pcasp {

namespace {

QString toQString(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

CamposValue answerOf(const ColumnListEntry &e)
{
    if (e.form == ColumnListForm::Names)
        return CamposValue::fromNames(toQString(e.value).split(u','));
    return CamposValue::fromText(toQString(e.value));
}

bool listsKind(const ColumnListVariant &v, int kind)
{
    for (const auto &e : v.entries)
        if (e.kind == kind || e.kind == kAnyKind)
            return true;
    return false;
}

} // namespace

CamposValue LookupColumnList(const ColumnListPlan &plan, const QString &exercicio, int kind, QStringView mode)
{
    const ColumnListVariant *variant = nullptr;
    if (plan.readsYear) {
        const qint64 year = platform::br::strToInt(exercicio);
        for (const auto &v : plan.variants)
            if (year >= v.firstYear && year <= v.lastYear) {
                variant = &v;
                break;
            }
    } else if (!plan.variants.empty()) {
        variant = &plan.variants.front();
    }
    // A variant that lists the kind answers it alone; otherwise its base does.
    while (variant && !listsKind(*variant, kind))
        variant = variant->base;
    if (!variant)
        return {};
    for (const auto &e : variant->entries)
        if ((e.kind == kind || e.kind == kAnyKind) && mode == toQString(e.mode))
            return answerOf(e);
    return {};
}

namespace {

// Plan states are compared in this order; "SP" and "GO" share one member.
const ColumnListMember kMembers[] = {
    {u"AC", nullptr}, {u"AM", &kColumnListAM}, {u"BA", nullptr}, {u"MT", nullptr}, {u"MG", nullptr}, {u"MS", nullptr},
    {u"PA", nullptr}, {u"PB", nullptr},        {u"PR", nullptr}, {u"PE", nullptr}, {u"PI", nullptr}, {u"RO", nullptr},
    {u"RR", nullptr}, {u"SE", nullptr},        {u"SP", nullptr}, {u"GO", nullptr},
};

const ColumnListEntry kFallbackEntries[] = {
    {kAnyKind, u"A", ColumnListForm::Names, u"UG,BALCO,ISF"},
    {kAnyKind, u"S", ColumnListForm::Text,
     u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    {kAnyKind, u"G", ColumnListForm::Text,
     u"CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
};
const ColumnListVariant kFallbackVariants[] = {{INT_MIN, INT_MAX, kFallbackEntries}};
const ColumnListPlan kFallback{kFallbackVariants, false};

} // namespace

std::span<const ColumnListMember> ColumnListMembers() { return kMembers; }

const ColumnListPlan &ColumnListFallback() { return kFallback; }

CamposValue GetCamposContaCorrente(const QString &planState, const QString &exercicio, int kind, QStringView mode)
{
    for (const auto &m : kMembers)
        if (planState == toQString(m.planState))
            return m.plan ? LookupColumnList(*m.plan, exercicio, kind, mode) : CamposValue();
    return LookupColumnList(kFallback, exercicio, kind, mode);
}

} // namespace pcasp
