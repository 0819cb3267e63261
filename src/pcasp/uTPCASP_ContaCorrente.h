#pragma once
// Current-account column lists as data. Each plan state is a table: year variants, each a
// list of (kind, mode) answers; a variant may inherit the kinds it does not list from
// another. One lookup routine reads every table, so a new state is new data, not code.
#include "pcasp/uIPCASP.h"

#include <QString>
#include <QStringView>
#include <climits>
#include <span>
#include <string_view>

namespace pcasp {

enum class ColumnListForm {
    Text,    // a select or grouping list
    Names,   // names joined by ","
    Derived, // the "S" list of the same kind in the same table, each item without its trailing alias
};

// Matches every kind (lists that ignore the kind).
inline constexpr int kAnyKind = INT_MIN;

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
};

struct ColumnListPlan {
    std::span<const ColumnListVariant> variants;
    // True: the exercise is converted on every call, whatever the question. False: only a
    // question that falls to one of the year variants converts it.
    bool readsYear = true;
    // (kind, mode) answers that hold for every year; asked before the year variants.
    std::span<const ColumnListEntry> yearFree = {};
};

// The answer of a plan for an exercise (text, converted as the plan says), a kind and a
// mode; empty where the table has no entry. A non-numeric exercise that has to be
// converted raises the conversion error.
CamposValue LookupColumnList(const ColumnListPlan &plan, const QString &exercicio, int kind, QStringView mode);

// A list without the trailing alias of each of its items (" AS NAME"); an alias inside an
// item, as in "CAST(x AS INTEGER)", stays. Every other character is kept.
QString WithoutAliases(QStringView list);

// The member tables of the plan states. A plan state whose table is not written yet has
// none (nullptr) and answers nothing.
struct ColumnListMember {
    std::u16string_view planState;
    const ColumnListPlan *plan;
};
std::span<const ColumnListMember> ColumnListMembers();

// Lists of the plan states without a member of their own.
const ColumnListPlan &ColumnListFallback();

// The dispatcher: the first member whose plan state equals planState exactly answers;
// any other plan state gets the fallback lists.
CamposValue GetCamposContaCorrente(const QString &planState, const QString &exercicio, int kind, QStringView mode);

// Tables of the plan states.
extern const ColumnListPlan kColumnListAM;
extern const ColumnListPlan kColumnListRO;
extern const ColumnListPlan kColumnListRR;
extern const ColumnListPlan kColumnListSE;
extern const ColumnListPlan kColumnListSP;

} // namespace pcasp
