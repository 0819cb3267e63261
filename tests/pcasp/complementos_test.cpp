// Complements allowed for a national source code, on revenue and expense rows and on
// current-account details, and how they reach each kind of component.
#include "pcasp/uTPCASP.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>
#include <optional>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::DataPacket;
using platform::db::Params;

namespace {

// Creation asks the accounting database about the entity and the reference database about
// the state's plans; empty answers are a single entity without flags. The complements ask
// nothing.
class SemDados : public IPCASPDataAccess {
public:
    // Every query is ignored and answered with a default-constructed packet, so every test here
    // runs against the same empty database whatever state or exercise is asked for.
    DataPacket getData(const QString &, const Params &) override { return {}; }
    // Same empty answer from the second source, so the two databases cannot be told apart in these
    // tests.
    DataPacket getDataVoverer(const QString &, const Params &) override { return {}; }
};

// Each call gets its own SemDados through make_shared, so no TPCASP in one case shares a
// data-access object with another; the TPCASP keeps the shared pointer.
TPCASP pcaspDe(const QString &uf, const QString &exercicio) { return TPCASP(uf, exercicio, std::make_shared<SemDados>()); }

// Records the last pair of lists received and how many times they came; the table test uses
// chamadas to tell a component set exactly once from one left untouched.
struct ComboValores : IPCASPComboBoxValores {
    int chamadas = 0;
    QStringList itens, valores;
    // Both lists are replaced, not appended to, so only the last call survives; the counter is
    // what shows whether any call happened at all.
    void SetItens(const QStringList &Itens, const QStringList &Valores) override
    {
        ++chamadas;
        itens = Itens;
        valores = Valores;
    }
};

// Receives descriptions only, with no codes; the third test expects it to be filled by the
// current-account operation and skipped by the revenue and expense one.
struct Combo : IPCASPComboBox {
    int chamadas = 0;
    QStringList itens;
    void SetItens(const QStringList &Itens) override
    {
        ++chamadas;
        itens = Itens;
    }
};

// Fakes a grid by its column field names; pickLists holds one list per column so SetPickList can
// index it by column number.
struct Grade : IPCASPGrade {
    QStringList campos;
    QList<QStringList> pickLists;
    int chamadas = 0;
    // pickLists is sized from campos, which works only because campos is declared first and is
    // therefore built first; swapping the two members would read an unbuilt list.
    explicit Grade(QStringList c) : campos(std::move(c)), pickLists(campos.size()) {}
    // Explicit cast because QStringList::size returns qsizetype, while the interface returns int.
    int ColunaCount() const override { return int(campos.size()); }
    QString ColunaCampo(int i) const override { return campos.at(i); }
    // operator[] does no bounds check, so the index must be below ColunaCount; the grids built
    // here always satisfy that.
    void SetPickList(int i, const QStringList &itens) override
    {
        ++chamadas;
        // Replaces the whole list, so a call with an empty list clears what was there; the last
        // check in the third test relies on this.
        pickLists[i] = itens;
    }
};

// Receives a flat list of texts; the third test expects codes here, such as "0", not "0000-..."
// descriptions.
struct Lista : IPCASPListaTextos {
    int chamadas = 0;
    QStringList textos;
    void SetTextos(const QStringList &t) override
    {
        ++chamadas;
        textos = t;
    }
};

// Implements none of the setter interfaces, so it checks that an unrecognised component is left
// alone and that the return value does not depend on it.
struct Outro : IPCASPComponente {};

// Four federal codes reused in many expected lists; the cases expect them right after the rule's
// own codes.
const QStringList kFederais = {u"3110"_s, u"3111"_s, u"3120"_s, u"3121"_s};
// From 2025 the federal block grows to six; for example "1.545 despesa 2025" expects 0 and 5001,
// these six, then the four state codes: twelve entries.
const QStringList kFederais2025 = kFederais + QStringList{u"3130"_s, u"3140"_s};
const QStringList kEstaduais = {u"3210"_s, u"3211"_s, u"3220"_s, u"3221"_s};
// Ten capitalisation codes; "CC 1.800 2022" expects exactly "0" followed by these ten.
const QStringList kCapitalizacaoDez = {u"1111"_s, u"1121"_s, u"1122"_s, u"1123"_s, u"1124"_s,
                                       u"1125"_s, u"1131"_s, u"1132"_s, u"1141"_s, u"1151"_s};
// The matching ten distribution codes; "CC 1.801" in 2024 expects them after the leading "0".
const QStringList kReparticaoDez = {u"2111"_s, u"2121"_s, u"2122"_s, u"2123"_s, u"2124"_s,
                                    u"2125"_s, u"2131"_s, u"2132"_s, u"2141"_s, u"2151"_s};

// Builds expected code lists from Latin-1 literals, keeping their order; an empty initializer
// gives an empty list.
QStringList L(std::initializer_list<const char *> codigos)
{
    QStringList l;
    for (const char *c : codigos)
        l << QString::fromLatin1(c);
    return l;
}

// STN selects GetComplementoFonteSTN, which reads every field of a case; CC selects
// GetComplementoFonteSTNCC, which takes only the source and entity type, so despesaReceita, funcao
// and codre are ignored for CC rows.
enum Operacao { STN, CC };

// One row of the table; the aggregate initializers give the fields in this declared order.
struct Caso {
    const char *nome;
    Operacao op;
    QString fonte, despesaReceita, funcao, codre;
    // The cases use 1 and 8; with 8 the same source yields extra capitalisation and distribution
    // codes, as "1.500 RPPS 2025" shows against "1.500 educação 2025".
    int tipoEntidade;
    QString exercicio, uf;
    // Expected return value, independent of whether the component was set: "1.602 receita AM
    // 19220111 2025" expects false yet a list holding only "0".
    bool resposta;
    // An engaged empty list differs from nullopt: "1.970 2021" expects one call with no items,
    // while nullopt expects no call at all.
    std::optional<QStringList> valores; // nothing: the component is left untouched
};

} // namespace

// Table-driven test: each case builds its own TPCASP and checks both the returned flag and what
// reached the combo box.
TEST(ComplementoFonteSTN, OffersTheComplementsOfEachRuleInOrder)
{
    // Rows are grouped by operation and era; within a rule, the expected order of codes is part of
    // what is checked.
    const Caso casos[] = {
        // Expense.
        {"1.500 educação 2025",
         STN,
         u"1.500.0000"_s,
         u"D"_s,
         u"12.361"_s,
         {},
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "1001", "1010"})},
        {"1.500 RPPS 2025",
         STN,
         u"1.500.0000"_s,
         u"D"_s,
         u"12.361"_s,
         {},
         8,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "1001", "1010", "1111", "1121", "2111", "2121"})},
        {"1.711 2023",
         STN,
         u"1.711.0000"_s,
         u"D"_s,
         u"04.122"_s,
         {},
         1,
         u"2023"_s,
         u"AM"_s,
         true,
         L({"0", "1001", "1002"}) + kFederais + kEstaduais},
        {"1.804 2025",
         STN,
         u"1.804.0000"_s,
         u"D"_s,
         {},
         {},
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "1111", "1121", "2111", "2121"})},
        {"1.802 2025", STN, u"1.802.0000"_s, u"D"_s, {}, {}, 1, u"2025"_s, u"AM"_s, true, L({"0", "2211"})},
        {"1.570 2023: federais, sem estaduais",
         STN,
         u"1.570.0000"_s,
         u"D"_s,
         {},
         {},
         1,
         u"2023"_s,
         u"AM"_s,
         true,
         L({"0"}) + kFederais},
        {"1.502 saúde 2022", STN, u"1.502.0000"_s, u"D"_s, u"10.301"_s, {}, 1, u"2022"_s, u"AM"_s, true, L({"0", "1002"})},
        {"1.718 educação 2022",
         STN,
         u"1.718.0000"_s,
         u"D"_s,
         u"12.361"_s,
         {},
         1,
         u"2022"_s,
         u"AM"_s,
         true,
         L({"0", "1001"})},
        {"1.541 Fundeb 2022", STN, u"1.541.0000"_s, u"D"_s, u"12.361"_s, {}, 1, u"2022"_s, u"AM"_s, true, L({"0", "1070"})},
        {"1.503 despesa 2024: 3101",
         STN,
         u"1.503.0000"_s,
         u"D"_s,
         {},
         {},
         1,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0", "3101"}) + kFederais + kEstaduais},
        {"1.749 despesa 2024",
         STN,
         u"1.749.0000"_s,
         u"D"_s,
         {},
         {},
         1,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0", "3101", "3201", "3202"}) + kFederais + kEstaduais},
        {"1.545 despesa 2025",
         STN,
         u"1.545.0000"_s,
         u"D"_s,
         {},
         {},
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "5001"}) + kFederais2025 + kEstaduais},
        {"1.800 despesa 2025",
         STN,
         u"1.800.0000"_s,
         u"D"_s,
         {},
         {},
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "2211", "1111", "1121"})},

        // Revenue.
        {"1.540 receita 1751 2022",
         STN,
         u"1.540.0000"_s,
         u"R"_s,
         {},
         u"1751.00.0.0"_s,
         1,
         u"2022"_s,
         u"AM"_s,
         true,
         L({"0", "1070"})},
        {"1.600 receita 1711 2024",
         STN,
         u"1.600.0000"_s,
         u"R"_s,
         {},
         u"1711.50.0.1"_s,
         1,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0", "3101"}) + kFederais},
        {"1.600 receita 1711 2023",
         STN,
         u"1.600.0000"_s,
         u"R"_s,
         {},
         u"1711.50.0.1"_s,
         1,
         u"2023"_s,
         u"AM"_s,
         true,
         L({"0"}) + kFederais},
        {"1.600 receita 1711 2025",
         STN,
         u"1.600.0000"_s,
         u"R"_s,
         {},
         u"1711.50.0.1"_s,
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "3101"}) + kFederais2025},
        {"1.602 receita MS 19220111 2025",
         STN,
         u"1.602.0000"_s,
         u"R"_s,
         {},
         u"1922.01.1.1"_s,
         1,
         u"2025"_s,
         u"MS"_s,
         true,
         L({"0", "3101"}) + kFederais2025},
        {"1.602 receita AM 19220111 2025",
         STN,
         u"1.602.0000"_s,
         u"R"_s,
         {},
         u"1922.01.1.1"_s,
         1,
         u"2025"_s,
         u"AM"_s,
         false,
         L({"0"})},
        {"1.660 receita MS 1922 2024",
         STN,
         u"1.660.0000"_s,
         u"R"_s,
         {},
         u"1922.99.0.1"_s,
         1,
         u"2024"_s,
         u"MS"_s,
         true,
         L({"0", "3110"})},
        {"1.660 receita MS 1922 2025",
         STN,
         u"1.660.0000"_s,
         u"R"_s,
         {},
         u"1922.99.0.1"_s,
         1,
         u"2025"_s,
         u"MS"_s,
         false,
         L({"0"})},
        {"1.660 receita AM 1922 2024",
         STN,
         u"1.660.0000"_s,
         u"R"_s,
         {},
         u"1922.99.0.1"_s,
         1,
         u"2024"_s,
         u"AM"_s,
         false,
         L({"0"})},
        {"1.500 receita MS 19229901 2024",
         STN,
         u"1.500.0000"_s,
         u"R"_s,
         {},
         u"1922.99.0.1"_s,
         1,
         u"2024"_s,
         u"MS"_s,
         true,
         L({"0", "1002", "1010"})},
        {"1.500 receita AM 19229901 2024",
         STN,
         u"1.500.0000"_s,
         u"R"_s,
         {},
         u"1922.99.0.1"_s,
         1,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0", "1010"})},
        {"1.621 receita 2421500 2023",
         STN,
         u"1.621.0000"_s,
         u"R"_s,
         {},
         u"2421.50.0.1"_s,
         1,
         u"2023"_s,
         u"AM"_s,
         true,
         L({"0"}) + kEstaduais},
        {"1.545 receita 1715 2025",
         STN,
         u"1.545.0000"_s,
         u"R"_s,
         {},
         u"1715.00.0.0"_s,
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "5001"}) + kFederais2025},
        // Education and health come first: the capitalisation pair is not offered, the
        // distribution pair is.
        {"1.500 receita 111 RPPS 2024",
         STN,
         u"1.500.0000"_s,
         u"R"_s,
         {},
         u"1112.50.0.1"_s,
         8,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0", "1001", "1002", "1010", "2111", "2121"})},
        {"1.800 receita 2022",
         STN,
         u"1.800.0000"_s,
         u"R"_s,
         {},
         u"1215.01.1.1"_s,
         1,
         u"2022"_s,
         u"AM"_s,
         true,
         L({"0", "1111", "1121"})},
        {"1.718 receita 171961 2022",
         STN,
         u"1.718.0000"_s,
         u"R"_s,
         {},
         u"1719.61.0.1"_s,
         1,
         u"2022"_s,
         u"AM"_s,
         true,
         L({"0", "1001"})},
        {"neither revenue nor expense", STN, u"1.711.0000"_s, u"X"_s, {}, {}, 1, u"2025"_s, u"AM"_s, false, L({"0"})},

        // Before 2022, by the source alone.
        {"2.410 2021", STN, u"2.410.000"_s, u"D"_s, {}, {}, 1, u"2021"_s, u"AM"_s, true, L({"1111", "1121", "1123", "0"})},
        {"1.420 2021", STN, u"1.420.0000"_s, u"R"_s, {}, {}, 1, u"2021"_s, u"AM"_s, true, L({"2111", "2121", "2123", "0"})},
        {"1.550 2021", STN, u"1.550.0000"_s, u"D"_s, {}, {}, 1, u"2021"_s, u"AM"_s, true, L({"3110"})},
        {"1.500 2021", STN, u"1.500.0000"_s, u"D"_s, {}, {}, 1, u"2021"_s, u"AM"_s, true, L({"0", "3110", "3120"})},
        {"1.970 2021", STN, u"1.970.0000"_s, u"D"_s, {}, {}, 1, u"2021"_s, u"AM"_s, false, QStringList()},

        // Current-account details.
        {"CC 2021", CC, u"1.500.0000"_s, {}, {}, {}, 1, u"2021"_s, u"AM"_s, false, QStringList()},
        {"CC 1.500 2022", CC, u"1.500.0000"_s, {}, {}, {}, 1, u"2022"_s, u"AM"_s, true, L({"0", "1001", "1002"})},
        {"CC 1.800 2022", CC, u"1.800.0000"_s, {}, {}, {}, 1, u"2022"_s, u"AM"_s, true, L({"0"}) + kCapitalizacaoDez},
        {"CC 1.503 2024: no 3101",
         CC,
         u"1.503.0000"_s,
         {},
         {},
         {},
         1,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0"}) + kFederais + kEstaduais},
        {"CC 1.501 RPPS 2024",
         CC,
         u"1.501.0000"_s,
         {},
         {},
         {},
         8,
         u"2024"_s,
         u"AM"_s,
         true,
         L({"0", "1010", "3202"}) + kCapitalizacaoDez + kReparticaoDez},
        {"CC 1.545 2025",
         CC,
         u"1.545.0000"_s,
         {},
         {},
         {},
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "5001"}) + kFederais2025 + kEstaduais},
        {"CC 1.804 2025",
         CC,
         u"1.804.0000"_s,
         {},
         {},
         {},
         1,
         u"2025"_s,
         u"AM"_s,
         true,
         L({"0", "1111", "1121", "2111", "2121"})},
        {"CC 1.718 2023", CC, u"1.718.0000"_s, {}, {}, {}, 1, u"2023"_s, u"AM"_s, true, L({"0", "1001"})},

        // No source, or no usable exercise: False and the component untouched.
        {"points only", STN, u"..."_s, u"D"_s, {}, {}, 1, u"2025"_s, u"AM"_s, false, std::nullopt},
        {"blank", STN, QString(), u"D"_s, {}, {}, 1, u"2025"_s, u"AM"_s, false, std::nullopt},
        {"letters", STN, u"abc"_s, u"D"_s, {}, {}, 1, u"2025"_s, u"AM"_s, false, std::nullopt},
        {"CC points only", CC, u"."_s, {}, {}, {}, 1, u"2025"_s, u"AM"_s, false, std::nullopt},
        {"CC blank", CC, u"  "_s, {}, {}, {}, 1, u"2025"_s, u"AM"_s, false, std::nullopt},
        {"non-numeric exercise", STN, u"1.711.0000"_s, u"D"_s, {}, {}, 1, u"20x5"_s, u"AM"_s, false, std::nullopt},
        {"CC non-numeric exercise", CC, u"1.711.0000"_s, {}, {}, {}, 1, u"20x5"_s, u"AM"_s, false, std::nullopt},
    };
    // Every case runs independently; a failure in one does not stop the remaining cases.
    for (const Caso &c : casos) {
        // Tags every failure with the case name, since all cases share a single test body.
        SCOPED_TRACE(c.nome);
        // A fresh TPCASP per case, so the state and exercise of one row cannot leak into the next.
        const TPCASP pcasp = pcaspDe(c.uf, c.exercicio);
        ComboValores combo;
        // A sentinel in the items lets the untouched branch prove that no call overwrote the
        // previous contents.
        combo.itens = {u"anterior"_s};
        // Dispatches on the operation; both calls receive the same combo, so the checks below
        // apply to either.
        const bool resposta =
            c.op == STN ? pcasp.GetComplementoFonteSTN(&combo, c.fonte, c.despesaReceita, c.funcao, c.codre, c.tipoEntidade)
                        : pcasp.GetComplementoFonteSTNCC(&combo, c.fonte, c.tipoEntidade);
        EXPECT_EQ(resposta, c.resposta);
        if (c.valores) {
            // Exactly one call: a second call would also fail here, even if its lists were right.
            EXPECT_EQ(combo.chamadas, 1);
            EXPECT_EQ(combo.valores, *c.valores);
            // Each code needs one description, so both lists have the same length.
            EXPECT_EQ(combo.itens.size(), combo.valores.size());
        } else {
            // No call expected when the source has no digits or the exercise is not a number.
            EXPECT_EQ(combo.chamadas, 0);
            EXPECT_EQ(combo.itens, QStringList{u"anterior"_s});
        }
    }
}

TEST(ComplementoFonteSTN, DescriptionsFollowTheExerciseAndTheRule)
{
    // The same combo is reused; since each call replaces both lists, every expectation checks only
    // the latest call.
    ComboValores combo;
    // In 2021 the descriptions are code, hyphen, text, with "Não se Aplica" last as 0000.
    pcaspDe(u"AM"_s, u"2021"_s).GetComplementoFonteSTN(&combo, u"2.410.000"_s, u"D"_s, {}, {}, 1);
    EXPECT_EQ(
        combo.itens,
        (QStringList{u"1111-Plano Previdênciario - Poder Executivo"_s, u"1121-Plano Previdênciario - Poder Legislativo"_s,
                     u"1123-Plano Previdênciario - Tribunal de Contas dos Municípios"_s, u"0000-Não se Aplica"_s}));
    // Passed as expense although the table runs 1.420 as revenue; before 2022 the source alone
    // decides, so the same four codes come back.
    pcaspDe(u"AM"_s, u"2021"_s).GetComplementoFonteSTN(&combo, u"1.420.0000"_s, u"D"_s, {}, {}, 1);
    EXPECT_EQ(combo.itens,
              (QStringList{u"2111-Plano Financeiro - Poder Executivo"_s, u"2121-Plano Financeiro - Poder Legislativo"_s,
                           u"2123-Plano Financeiro - Tribunal de Contas dos Municípios"_s, u"0000-Não se Aplica"_s}));

    // From 2022 the pension complements carry the catalogue's descriptions.
    pcaspDe(u"AM"_s, u"2025"_s).GetComplementoFonteSTN(&combo, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 8);
    // The description order follows the values below: 0000, then education and the 1010 code, then
    // capitalisation and distribution pairs.
    EXPECT_EQ(combo.itens, (QStringList{
                               u"0000-Não se Aplica"_s,
                               u"1001-Identificação das despesas com manutenção e desenvolvimento do ensino"_s,
                               u"1010-Identificação das despesas custeadas com os recursos decorrentes da postergação do "
                               u"pgto. da dívida com a União em razão de calamidade pública."_s,
                               u"1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano "
                               u"Previdenciário)"_s,
                               u"1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano "
                               u"Previdenciário)"_s,
                               u"2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano "
                               u"Financeiro)"_s,
                               u"2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano "
                               u"Financeiro)"_s,
                           }));
    // Value "0" pairs with description "0000-Não se Aplica", so codes and descriptions differ in
    // form.
    EXPECT_EQ(combo.valores, L({"0", "1001", "1010", "1111", "1121", "2111", "2121"}));

    // The revenue rule writes 3211 with blanks around the hyphen; expense and current
    // account use the catalogue's.
    pcaspDe(u"AM"_s, u"2023"_s).GetComplementoFonteSTN(&combo, u"1.621.0000"_s, u"R"_s, {}, u"2421.50.0.1"_s, 1);
    // Index 2 is 3211: "0" at 0, then the state block starts with 3210 at 1.
    EXPECT_EQ(combo.itens.at(2), u"3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública"_s);
    pcaspDe(u"AM"_s, u"2023"_s).GetComplementoFonteSTN(&combo, u"1.711.0000"_s, u"D"_s, {}, {}, 1);
    // Index 8 because "0", 1001, 1002 take 0 to 2, the four federal codes take 3 to 6, and 3210
    // sits at 7.
    EXPECT_EQ(combo.itens.at(8), u"3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública"_s);
    pcaspDe(u"AM"_s, u"2023"_s).GetComplementoFonteSTNCC(&combo, u"1.711.0000"_s, 1);
    // The current-account list for 1.711 in 2023 has the same layout, so 3211 is again at 8 with
    // the catalogue's text.
    EXPECT_EQ(combo.itens.at(8), u"3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública"_s);

    pcaspDe(u"AM"_s, u"2024"_s).GetComplementoFonteSTNCC(&combo, u"1.801.0000"_s, 1);
    // mid(1) drops the leading "0", leaving exactly the ten distribution codes.
    EXPECT_EQ(combo.valores.mid(1), kReparticaoDez);
    EXPECT_EQ(combo.itens.last(),
              u"2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"_s);
    pcaspDe(u"AM"_s, u"2025"_s).GetComplementoFonteSTNCC(&combo, u"1.545.0000"_s, 1);
    // Index 1 is the rule's own 5001, right after "0".
    EXPECT_EQ(combo.itens.at(1), u"5001-Identificação das receitas de compensação de precatórios com dívida ativa - "
                                 u"Art. 105 ADCT - CF, de 1988."_s);
    // Index 7 is the last of the six 2025 federal codes: 3110 at 2 through 3140 at 7.
    EXPECT_EQ(combo.itens.at(7), u"3140-Transf.União Emenda Parlam. relator"_s);
}

TEST(ComplementoFonteSTN, EachKindOfComponentGetsItsPart)
{
    // One TPCASP for every call below, all for AM in 2025.
    const TPCASP pcasp = pcaspDe(u"AM"_s, u"2025"_s);
    const QStringList descricoes = {
        u"0000-Não se Aplica"_s, u"1001-Identificação das despesas com manutenção e desenvolvimento do ensino"_s,
        u"1010-Identificação das despesas custeadas com os recursos decorrentes da postergação do pgto. da dívida com a "
        u"União em razão de calamidade pública."_s};

    // On current accounts 1010 comes before education and health.
    const QStringList doCC = {descricoes.at(0), descricoes.at(2), descricoes.at(1),
                              u"1002-Identificação das despesas com ações e serviços públicos de saúde"_s};

    // The revenue and expense operation: the first column of either complement field.
    Grade grade({u"ID"_s, u"desc_compfr_stn"_s, u"COMPFR_STN"_s});
    // The lowercase "desc_compfr_stn" is still found, so the column match ignores case; its pick
    // list receives the descriptions.
    EXPECT_TRUE(pcasp.GetComplementoFonteSTN(&grade, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    EXPECT_EQ(grade.chamadas, 1);
    EXPECT_EQ(grade.pickLists.at(1), descricoes);
    // Only the first complement column is filled; the code column after it stays empty and
    // chamadas stays 1.
    EXPECT_TRUE(grade.pickLists.at(2).isEmpty());
    // The current-account operation: the code column only.
    Grade gradeCC({u"ID"_s, u"DESC_COMPFR_STN"_s, u"compfr_stn"_s});
    // Here the description column is skipped even in upper case, and the lowercase code column
    // receives descriptions, not codes.
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(&gradeCC, u"1.500.0000"_s, 1));
    EXPECT_EQ(gradeCC.chamadas, 1);
    EXPECT_TRUE(gradeCC.pickLists.at(1).isEmpty());
    EXPECT_EQ(gradeCC.pickLists.at(2), doCC);
    // A grid without such a column is left alone; the answer stands.
    Grade semColuna({u"ID"_s, u"FONTE_STN"_s});
    EXPECT_TRUE(pcasp.GetComplementoFonteSTN(&semColuna, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(&semColuna, u"1.500.0000"_s, 1));
    // A grid with only the description column gets nothing from the current-account operation.
    Grade soDescricao({u"DESC_COMPFR_STN"_s});
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(&soDescricao, u"1.500.0000"_s, 1));
    EXPECT_EQ(semColuna.chamadas + soDescricao.chamadas, 0);

    // A list of texts gets the codes, on revenue and expense only.
    Lista lista;
    EXPECT_TRUE(pcasp.GetComplementoFonteSTN(&lista, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    // Codes in their short form: "0", not "0000".
    EXPECT_EQ(lista.textos, L({"0", "1001", "1010"}));
    Lista listaCC;
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(&listaCC, u"1.500.0000"_s, 1));
    // The current-account operation does not write to a list of texts, yet it returns true.
    EXPECT_EQ(listaCC.chamadas, 0);

    // A plain combo box gets the descriptions, on current accounts only.
    Combo combo;
    EXPECT_TRUE(pcasp.GetComplementoFonteSTN(&combo, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    // The revenue and expense operation leaves a plain combo box alone.
    EXPECT_EQ(combo.chamadas, 0);
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(&combo, u"1.500.0000"_s, 1));
    // The current-account order puts 1010 before 1001 and adds 1002, unlike the expense list
    // above.
    EXPECT_EQ(combo.itens, doCC);

    // Any other component, or none, changes nothing and gets the same answer.
    Outro outro;
    EXPECT_TRUE(pcasp.GetComplementoFonteSTN(&outro, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    // A null component is accepted by both operations and does not change the answer.
    EXPECT_TRUE(pcasp.GetComplementoFonteSTN(nullptr, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(nullptr, u"1.500.0000"_s, 1));
    // Another source on the same unrecognised component still returns true.
    EXPECT_TRUE(pcasp.GetComplementoFonteSTNCC(&outro, u"1.804.0000"_s, 1));

    // Before 2022 the current-account grid's pick list is emptied.
    Grade antiga({u"COMPFR_STN"_s});
    // Pre-filled so that an emptying call can be told apart from no call.
    antiga.pickLists[0] = {u"anterior"_s};
    // Before 2022 the operation returns false, yet it still calls SetPickList once, with an empty
    // list.
    EXPECT_FALSE(pcaspDe(u"AM"_s, u"2021"_s).GetComplementoFonteSTNCC(&antiga, u"1.500.0000"_s, 1));
    EXPECT_EQ(antiga.chamadas, 1);
    EXPECT_TRUE(antiga.pickLists.at(0).isEmpty());
}
