/*
 * Looks up the column lists of current-account statements in constant per-state plans. A state
 * picks its plan, or the fallback when it is not listed. The plan answers a kind and mode from its
 * year-free entries, or else from a variant chosen by exercise year range or by exact exercise
 * text; a variant that does not list the kind defers to its base. An entry is plain text,
 * comma-separated names, or derived from another entry with its aliases removed, and the
 * kFiltroFonte placeholder in text is replaced with the given source expression.
 */
#include "pcasp/uTPCASP_ContaCorrente.h"

#include "platform/text/brformat.h"

#include <QRegularExpression>
#include <optional>

namespace pcasp {

namespace {

QString toQString(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// An entry of kAnyKind answers every kind, as all fallback entries do.
bool matchesKind(const ColumnListEntry &e, int kind) { return e.kind == kind || e.kind == kAnyKind; }

// The first match in array order wins, and the mode must equal the entry's mode exactly, case
// included.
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

QString withFiltroFonte(QString list, const QString &filtroFonte)
{
    // Every occurrence of the kFiltroFonte placeholder is replaced; text without it is returned
    // unchanged.
    return list.replace(toQString(kFiltroFonte.view()), filtroFonte);
}

// The answer of an entry found in entries (a derived list reads its source list there).
CamposValue answerOf(const ColumnListEntry &e, std::span<const ColumnListEntry> entries, int kind,
                     const QString &filtroFonte)
{
    switch (e.form) {
    case ColumnListForm::Names:
        return CamposValue::fromNames(toQString(e.value).split(u','));
    case ColumnListForm::Derived: {
        // An empty value names the "S" entry as the source. For the fallback, "G" thus reads "S"
        // and strips its alias, giving "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF,
        // CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ". A source absent from entries gives an empty
        // answer.
        const QString source = e.value.empty() ? QStringLiteral("S") : toQString(e.value);
        if (const ColumnListEntry *s = findEntry(entries, kind, source))
            return CamposValue::fromText(withFiltroFonte(WithoutAliases(toQString(s->value)), filtroFonte));
        return {};
    }
    case ColumnListForm::Text:
        break;
    }
    return CamposValue::fromText(withFiltroFonte(toQString(e.value), filtroFonte));
}

// Whether some year variant answers the question, so that the year has to be read.
bool variantsAnswer(const ColumnListPlan &plan, int kind, QStringView mode)
{
    for (const auto &v : plan.variants)
        if (findEntry(v.entries, kind, mode))
            return true;
    return false;
}

// The answer of a variant chosen for the exercise (none: no answer).
CamposValue answerOfVariant(const ColumnListVariant *variant, int kind, QStringView mode, const QString &filtroFonte)
{
    // Whether an unanswered question yields empty text or no value is taken from the variant first
    // chosen, before any walk to its bases.
    const CamposValue unanswered =
        variant && variant->unansweredIsEmptyText ? CamposValue::fromText(QString()) : CamposValue();
    // A variant that lists the kind answers it alone; otherwise its base does.
    while (variant && !listsKind(variant->entries, kind))
        variant = variant->base;
    if (!variant)
        return unanswered;
    if (const ColumnListEntry *e = findEntry(variant->entries, kind, mode))
        return answerOf(*e, variant->entries, kind, filtroFonte);
    return unanswered;
}

// The variant of the exercise's exact text, else the one for any other text.
CamposValue lookupByExerciseText(const ColumnListPlan &plan, const QString &exercicio, int kind, QStringView mode,
                                 const QString &filtroFonte)
{
    const ColumnListVariant *exact = nullptr;
    const ColumnListVariant *other = nullptr;
    // The first variant with the exact exercise text wins, else the first with an empty exercise;
    // with neither, the answer is the empty CamposValue.
    for (const auto &v : plan.variants) {
        if (v.exercise.empty())
            other = other ? other : &v;
        else if (!exact && exercicio == toQString(v.exercise))
            exact = &v;
    }
    return answerOfVariant(exact ? exact : other, kind, mode, filtroFonte);
}

} // namespace

QString WithoutAliases(QStringView list)
{
    // The pattern removes a trailing "AS name" from one item but keeps the whitespace after it.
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
    // Items are split only at commas outside parentheses and quotes, so "COALESCE(A, B) AS ISF"
    // stays one item; a doubled quote toggles twice and leaves the state unchanged.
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

CamposValue LookupColumnList(const ColumnListPlan &plan, const QString &exercicio, int kind, QStringView mode,
                             const QString &filtroFonte)
{
    // Plans keyed by exercise text never convert the exercise to a number.
    if (plan.byExerciseText)
        return lookupByExerciseText(plan, exercicio, kind, mode, filtroFonte);
    // The conversion raises on a non-numeric exercise.
    std::optional<qint64> year;
    // Converting first makes a non-numeric exercise raise even when a year-free entry would
    // answer.
    if (plan.readsYear)
        year = platform::br::strToInt(exercicio);
    if (const ColumnListEntry *e = findEntry(plan.yearFree, kind, mode))
        return answerOf(*e, plan.yearFree, kind, filtroFonte);
    // Otherwise the exercise is converted only if some variant could answer, so a question that no
    // entry answers returns empty for any exercise text.
    if (!year && !variantsAnswer(plan, kind, mode))
        return {};
    if (!year)
        year = platform::br::strToInt(exercicio);

    const ColumnListVariant *variant = nullptr;
    // Ranges are inclusive and the first variant covering the year wins, so a variant with
    // firstYear 2020 and lastYear 2023 answers 2023. When no variant covers the year, there is no
    // answer.
    for (const auto &v : plan.variants)
        if (*year >= v.firstYear && *year <= v.lastYear) {
            variant = &v;
            break;
        }
    return answerOfVariant(variant, kind, mode, filtroFonte);
}

namespace {

// Plan states are compared in this order; "SP" and "GO" share one member.
const ColumnListMember kMembers[] = {
    {u"AC", &kColumnListAC}, {u"AM", &kColumnListAM}, {u"BA", &kColumnListBA}, {u"MT", &kColumnListMT},
    {u"MG", &kColumnListMG}, {u"MS", &kColumnListMS}, {u"PA", &kColumnListPA}, {u"PB", &kColumnListPB},
    {u"PR", &kColumnListPR}, {u"PE", &kColumnListPE}, {u"PI", &kColumnListPI}, {u"RO", &kColumnListRO},
    {u"RR", &kColumnListRR}, {u"SE", &kColumnListSE}, {u"SP", &kColumnListSP}, {u"GO", &kColumnListSP},
};

const ColumnListEntry kFallbackEntries[] = {
    {kAnyKind, u"A", ColumnListForm::Names, u"UG,BALCO,ISF"},
    {kAnyKind, u"S", ColumnListForm::Text,
     u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    // the grouping counterpart of the select list (its items without the alias): a composite
    // key would leave the selected columns ungrouped and the statement refused
    {kAnyKind, u"G", ColumnListForm::Derived, {}},
};
const ColumnListPlan kFallback{{}, false, kFallbackEntries};

} // namespace

std::span<const ColumnListMember> ColumnListMembers() { return kMembers; }

const ColumnListPlan &ColumnListFallback() { return kFallback; }

CamposValue GetCamposContaCorrente(const QString &planState, const QString &exercicio, int kind, QStringView mode,
                                   const QString &filtroFonte)
{
    // Upper-casing lets "go" match "GO", which shares the SP plan; a member without a plan gives
    // no answer.
    const QString uf = planState.toUpper();
    for (const auto &m : kMembers)
        if (uf == toQString(m.planState))
            return m.plan ? LookupColumnList(*m.plan, exercicio, kind, mode, filtroFonte) : CamposValue();
    // Any state not in kMembers uses the fallback plan, whose entries are all kAnyKind and so
    // answer every kind.
    return LookupColumnList(kFallback, exercicio, kind, mode);
}

CamposValue GetCamposContaCorrenteAL(const QString &exercicio, int kind, QStringView mode)
{
    return LookupColumnList(kColumnListAL, exercicio, kind, mode);
}

} // namespace pcasp
