#include "pcasp/uTPCASP_ContaCorrente.h"

#include "platform/text/brformat.h"

#include <QRegularExpression>
#include <optional>

namespace pcasp {

namespace {

QString toQString(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

bool matchesKind(const ColumnListEntry &e, int kind) { return e.kind == kind || e.kind == kAnyKind; }

const ColumnListEntry *findEntry(std::span<const ColumnListEntry> entries, int kind, QStringView mode)
{
    for (const auto &e : entries)
        if (matchesKind(e, kind) && mode == toQString(e.mode))
            return &e;
    return nullptr;
}

bool listsKind(std::span<const ColumnListEntry> entries, int kind)
{
    for (const auto &e : entries)
        if (matchesKind(e, kind))
            return true;
    return false;
}

// The answer of an entry found in entries (a derived grouping reads the "S" list there).
CamposValue answerOf(const ColumnListEntry &e, std::span<const ColumnListEntry> entries, int kind)
{
    switch (e.form) {
    case ColumnListForm::Names:
        return CamposValue::fromNames(toQString(e.value).split(u','));
    case ColumnListForm::Derived:
        if (const ColumnListEntry *s = findEntry(entries, kind, u"S"))
            return CamposValue::fromText(WithoutAliases(s->value));
        return {};
    case ColumnListForm::Text:
        break;
    }
    return CamposValue::fromText(toQString(e.value));
}

// Whether some year variant answers the question, so that the year has to be read.
bool variantsAnswer(const ColumnListPlan &plan, int kind, QStringView mode)
{
    for (const auto &v : plan.variants)
        if (findEntry(v.entries, kind, mode))
            return true;
    return false;
}

} // namespace

QString WithoutAliases(QStringView list)
{
    static const QRegularExpression alias(QStringLiteral("\\s+AS\\s+[A-Z_][A-Z0-9_]*(\\s*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(list.size());
    int depth = 0;
    bool quoted = false;
    qsizetype itemStart = 0;
    auto flushItem = [&](qsizetype end) {
        const QString item = list.mid(itemStart, end - itemStart).toString();
        const QRegularExpressionMatch m = alias.match(item);
        out += m.hasMatch() ? item.left(m.capturedStart()) + m.captured(1) : item;
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            flushItem(i);
            out += c;
            itemStart = i + 1;
        }
    }
    flushItem(list.size());
    return out;
}

CamposValue LookupColumnList(const ColumnListPlan &plan, const QString &exercicio, int kind, QStringView mode)
{
    // The conversion raises on a non-numeric exercise.
    std::optional<qint64> year;
    if (plan.readsYear)
        year = platform::br::strToInt(exercicio);
    if (const ColumnListEntry *e = findEntry(plan.yearFree, kind, mode))
        return answerOf(*e, plan.yearFree, kind);
    if (!year && !variantsAnswer(plan, kind, mode))
        return {};
    if (!year)
        year = platform::br::strToInt(exercicio);

    const ColumnListVariant *variant = nullptr;
    for (const auto &v : plan.variants)
        if (*year >= v.firstYear && *year <= v.lastYear) {
            variant = &v;
            break;
        }
    // A variant that lists the kind answers it alone; otherwise its base does.
    while (variant && !listsKind(variant->entries, kind))
        variant = variant->base;
    if (!variant)
        return {};
    if (const ColumnListEntry *e = findEntry(variant->entries, kind, mode))
        return answerOf(*e, variant->entries, kind);
    return {};
}

namespace {

// Plan states are compared in this order; "SP" and "GO" share one member.
const ColumnListMember kMembers[] = {
    {u"AC", nullptr},        {u"AM", &kColumnListAM}, {u"BA", nullptr},        {u"MT", nullptr},
    {u"MG", nullptr},        {u"MS", nullptr},        {u"PA", nullptr},        {u"PB", nullptr},
    {u"PR", nullptr},        {u"PE", nullptr},        {u"PI", nullptr},        {u"RO", &kColumnListRO},
    {u"RR", &kColumnListRR}, {u"SE", &kColumnListSE}, {u"SP", &kColumnListSP}, {u"GO", &kColumnListSP},
};

const ColumnListEntry kFallbackEntries[] = {
    {kAnyKind, u"A", ColumnListForm::Names, u"UG,BALCO,ISF"},
    {kAnyKind, u"S", ColumnListForm::Text,
     u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    {kAnyKind, u"G", ColumnListForm::Text,
     u"CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
};
const ColumnListPlan kFallback{{}, false, kFallbackEntries};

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
