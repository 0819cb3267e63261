#pragma once
// Current-account column lists as data. Each plan state is a table: (kind, mode) answers
// that hold for every year, and year variants (or variants chosen by the exercise text),
// each a list of (kind, mode) answers that may inherit the kinds it does not list from
// another. One lookup routine reads every table, so a new state is new data, not code.
#include "pcasp/uIPCASP.h"

#include <QString>
#include <QStringView>
#include <climits>
#include <span>
#include <type_traits>
#include <string_view>

namespace pcasp {

// A text known at compile time, so that tables can write a list as named pieces joined
// (ColumnListJoin) and still hold one constant text per answer.
template<std::size_t N>
struct ListText {
    char16_t chars[N]{};
    static constexpr std::size_t length = N - 1;
    constexpr ListText() = default;
    constexpr ListText(const char16_t (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = s[i];
    }
    constexpr std::u16string_view view() const { return {chars, length}; }
    constexpr operator std::u16string_view() const { return view(); }
};

namespace detail {
template<ListText Separator, ListText... Parts>
constexpr auto joinListTexts()
{
    constexpr std::size_t sep = std::remove_cvref_t<decltype(Separator)>::length;
    constexpr std::size_t count = sizeof...(Parts);
    constexpr std::size_t length =
        (std::size_t(0) + ... + std::remove_cvref_t<decltype(Parts)>::length) + (count > 0 ? (count - 1) * sep : 0);
    ListText<length + 1> out;
    std::size_t at = 0;
    std::size_t index = 0;
    auto append = [&](const auto &part) {
        if (index++ > 0)
            for (std::size_t i = 0; i < sep; ++i)
                out.chars[at++] = Separator.chars[i];
        for (std::size_t i = 0; i < std::remove_cvref_t<decltype(part)>::length; ++i)
            out.chars[at++] = part.chars[i];
    };
    (append(Parts), ...);
    return out;
}
} // namespace detail

// Parts joined by Separator, as a ListText that can be a part of another join.
template<ListText Separator, ListText... Parts>
inline constexpr auto ColumnListJoinText = detail::joinListTexts<Separator, Parts...>();
// Parts joined by Separator: ColumnListJoin<u", ", kA, u"CONDIA_TCE.UG", kB>.
template<ListText Separator, ListText... Parts>
inline constexpr std::u16string_view ColumnListJoin = ColumnListJoinText<Separator, Parts...>.view();

enum class ColumnListForm {
    Text,  // a select or grouping list
    Names, // names joined by ","
    // Another list of the same kind in the same table (the mode in value, "S" when empty),
    // each item without its trailing alias.
    Derived,
};

// Matches every kind (lists that ignore the kind).
inline constexpr int kAnyKind = INT_MIN;

// Stands in a list for the entity's source-of-funds expression, which the lookup is given.
inline constexpr ListText kFiltroFonte{u"{FFiltroFonte}"};

struct ColumnListEntry {
    int kind;
    std::u16string_view mode; // exact, case-sensitive ("A", "S", "G", ...)
    ColumnListForm form;
    std::u16string_view value;
};

struct ColumnListVariant {
    int firstYear; // inclusive
    int lastYear;  // inclusive
    std::span<const ColumnListEntry> entries;
    // Kinds this variant does not list are answered by this one.
    const ColumnListVariant *base = nullptr;
    // A question this variant (and its bases) does not answer gets an empty text, not nothing.
    bool unansweredIsEmptyText = false;
    // In a plan chosen by the exercise text: the text this variant is for; empty for any
    // other text.
    std::u16string_view exercise = {};
};

struct ColumnListPlan {
    std::span<const ColumnListVariant> variants;
    // True: the exercise is converted on every call, whatever the question. False: only a
    // question that falls to one of the year variants converts it.
    bool readsYear = true;
    // (kind, mode) answers that hold for every year; asked before the year variants.
    std::span<const ColumnListEntry> yearFree = {};
    // The variant is chosen by the exercise text as it stands, which is never converted.
    bool byExerciseText = false;
};

// The answer of a plan for an exercise (text, converted as the plan says), a kind and a
// mode; empty where the table has no entry. A non-numeric exercise that has to be
// converted raises the conversion error. filtroFonte replaces kFiltroFonte in the lists.
CamposValue LookupColumnList(const ColumnListPlan &plan, const QString &exercicio, int kind, QStringView mode,
                             const QString &filtroFonte = {});

// A list without the trailing alias of each of its items (" AS NAME"); an alias inside an
// item, as in "CAST(x AS INTEGER)", stays. Every other character is kept.
QString WithoutAliases(QStringView list);

// The member tables of the plan states, in the order the dispatcher compares them.
struct ColumnListMember {
    std::u16string_view planState;
    const ColumnListPlan *plan;
};
std::span<const ColumnListMember> ColumnListMembers();

// Lists of the plan states without a member of their own.
const ColumnListPlan &ColumnListFallback();

// The dispatcher: the first member whose plan state equals planState exactly answers;
// any other plan state gets the fallback lists. filtroFonte: the entity's source-of-funds
// expression, which the MG lists splice in.
CamposValue GetCamposContaCorrente(const QString &planState, const QString &exercicio, int kind, QStringView mode,
                                   const QString &filtroFonte = {});

// The AL plan's lists, which no plan state reaches through the dispatcher.
CamposValue GetCamposContaCorrenteAL(const QString &exercicio, int kind, QStringView mode);

// Tables of the plan states.
extern const ColumnListPlan kColumnListAC;
extern const ColumnListPlan kColumnListAL;
extern const ColumnListPlan kColumnListAM;
extern const ColumnListPlan kColumnListBA;
extern const ColumnListPlan kColumnListMG;
extern const ColumnListPlan kColumnListMS;
extern const ColumnListPlan kColumnListMT;
extern const ColumnListPlan kColumnListPA;
extern const ColumnListPlan kColumnListPB;
extern const ColumnListPlan kColumnListPE;
extern const ColumnListPlan kColumnListPI;
extern const ColumnListPlan kColumnListPR;
extern const ColumnListPlan kColumnListRO;
extern const ColumnListPlan kColumnListRR;
extern const ColumnListPlan kColumnListSE;
extern const ColumnListPlan kColumnListSP;

} // namespace pcasp
