// Complements of the national source-of-funds code (COMPFR_STN): which ones a source allows,
// by revenue or expense, revenue code or function, kind of entity, exercise and state.
#include "pcasp/uTPCASP.h"

#include <initializer_list>
#include <span>

namespace pcasp {

namespace {

// One offerable complement: the number that goes into the values list and the text shown for it.
struct Complemento {
    int codigo;
    const char *descricao;
};

// Every complement with the description it is offered under.
constexpr Complemento kCatalogo[] = {
    {0, "0000-Não se Aplica"},
    {1001, "1001-Identificação das despesas com manutenção e desenvolvimento do ensino"},
    {1002, "1002-Identificação das despesas com ações e serviços públicos de saúde"},
    {1010, "1010-Identificação das despesas custeadas com os recursos decorrentes da postergação do pgto. da dívida com a "
           "União em razão de calamidade pública."},
    {1070, "1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica "
           "em efetivo exercício"},
    {1111, "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"},
    {1121, "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano Previdenciário)"},
    {1122, "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {1123, "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em Capitalização (Plano "
           "Previdenciário)"},
    {1124, "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em Capitalização (Plano "
           "Previdenciário)"},
    {1125, "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo em Capitalização "
           "(Plano Previdenciário)"},
    {1131, "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano Previdenciário)"},
    {1132, "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano "
           "Previdenciário)"},
    {1141, "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"},
    {1151, "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"},
    {2111, "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
    {2121, "2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
    {2122, "2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
    {2123, "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em Repartição (Plano "
           "Financeiro)"},
    {2124, "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Financeiro)"},
    {2125, "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo em Repartição (Plano "
           "Financeiro)"},
    {2131, "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano Financeiro)"},
    {2132, "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição (Plano Financeiro)"},
    {2141, "2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
    {2151, "2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
    {2211, "2211-Benefícios previdenciários -Militares SPSM."},
    {3101, "3101-Identificação das transferências da União para enfrentamento à calamidade pública."},
    {3201, "3201-Identificação das transferências do Estado para enfrentamento à calamidade pública."},
    {3202, "3202-Identificação das transferências de municípios e de demais instituições para enfrentamento à "
           "calamidade pública."},
    {3110, "3110-Transf.União Emenda Parlam. individual"},
    {3111, "3111-Transf.União Emenda Parlam. individual-Calamidade Pública"},
    {3120, "3120-Transf.União Emenda Parlam. bancada"},
    {3121, "3121-Transf.União Emenda Parlam. bancada-Calamidade Pública"},
    {3130, "3130-Transf.União Emenda Parlam. comissão"},
    {3140, "3140-Transf.União Emenda Parlam. relator"},
    {3210, "3210-Transf.Estados Emenda Parlam. individual"},
    {3211, "3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública"},
    {3220, "3220-Transf.Estados Emenda Parlam. bancada"},
    {3221, "3221-Transf.Estados Emenda Parlam. bancada-Calamidade Pública"},
    {5001, "5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. 105 ADCT - CF, de "
           "1988."},
};

// The pension descriptions offered before 2022.
constexpr Complemento kPrevidenciaAte2021[] = {
    {1111, "1111-Plano Previdênciario - Poder Executivo"},
    {1121, "1121-Plano Previdênciario - Poder Legislativo"},
    {1123, "1123-Plano Previdênciario - Tribunal de Contas dos Municípios"},
    {2111, "2111-Plano Financeiro - Poder Executivo"},
    {2121, "2121-Plano Financeiro - Poder Legislativo"},
    {2123, "2123-Plano Financeiro - Tribunal de Contas dos Municípios"},
};

// The revenue rule offers 3211 under this spaced description.
constexpr const char *kDescricao3211Receita = "3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública";

// Sources (S3) that never take federal amendments.
constexpr const char *kExclusaoA[] = {
    "500", "501", "502", "540", "541", "542", "543", "544", "550", "551", "552", "553", "571", "572", "574", "576",
    "621", "622", "632", "633", "634", "701", "702", "705", "710", "718", "748", "750", "751", "753", "754", "755",
    "756", "757", "758", "760", "800", "801", "802", "803", "804", "860", "861", "862", "869", "880",
};

// Sources (S3) that never take state amendments.
constexpr const char *kExclusaoB[] = {
    "500", "501", "502", "540", "541", "542", "543", "544", "550", "551", "552", "553", "570", "572",
    "574", "600", "601", "602", "603", "604", "622", "631", "633", "662", "700", "702", "704", "706",
    "707", "708", "709", "712", "713", "714", "718", "747", "750", "751", "752", "753", "755", "756",
    "757", "758", "760", "800", "801", "802", "803", "804", "860", "861", "862", "869", "880", "898",
};

// Named groups of complements.
constexpr int kEmendasFederais[] = {3110, 3111, 3120, 3121};
constexpr int kEmendasFederaisDe2025[] = {3130, 3140}; // federal amendments from 2025 on
constexpr int kEmendasEstaduais[] = {3210, 3211, 3220, 3221};
constexpr int kParCapitalizacao[] = {1111, 1121};
constexpr int kParReparticao[] = {2111, 2121};
constexpr int kPrevidenciaQuatro[] = {1111, 1121, 2111, 2121};
constexpr int kCapitalizacaoDez[] = {1111, 1121, 1122, 1123, 1124, 1125, 1131, 1132, 1141, 1151};
constexpr int kReparticaoDez[] = {2111, 2121, 2122, 2123, 2124, 2125, 2131, 2132, 2141, 2151};
constexpr int kNaoSeAplica = 0;

// Linear search where the first match wins; a code absent from the given catalog yields an empty
// QString.
QString descricao(std::span<const Complemento> catalogo, int codigo)
{
    for (const Complemento &c : catalogo)
        if (c.codigo == codigo)
            return QString::fromUtf8(c.descricao);
    return {};
}

// Exact, case-sensitive comparison with Latin-1 literals; this overload takes braced lists written
// at the call site.
bool in(const QString &s, std::initializer_list<const char *> lista)
{
    for (const char *x : lista)
        if (s == QLatin1StringView(x))
            return true;
    return false;
}

// The same test, for the constexpr exclusion arrays such as kExclusaoA.
bool in(const QString &s, std::span<const char *const> lista)
{
    for (const char *x : lista)
        if (s == QLatin1StringView(x))
            return true;
    return false;
}

// The two parallel lists the component receives, built in rule order.
class Oferta {
public:
    // The automatic "0000-Não se Aplica": offered, but it does not count as an offer.
    void naoSeAplica()
    {
        // Only the lists grow here and m_ofereceu stays false, so from 2022 on a result holding
        // just "0000-Não se Aplica" makes the public methods return false.
        m_descricoes << descricao(kCatalogo, kNaoSeAplica);
        m_valores << QStringLiteral("0");
    }
    // Every other addition, including an explicit kNaoSeAplica as regraAte2021 makes, marks the
    // offer as made; nothing checks for repeats, so the list order is exactly the order of the
    // calls.
    void add(int codigo, const QString &texto)
    {
        m_descricoes << texto;
        m_valores << (codigo == kNaoSeAplica ? QStringLiteral("0") : QString::number(codigo));
        m_ofereceu = true;
    }
    void add(int codigo) { add(codigo, descricao(kCatalogo, codigo)); }
    void add(std::span<const int> codigos)
    {
        for (int c : codigos)
            add(c);
    }
    // The older pension text comes from kPrevidenciaAte2021 while the value stays the plain code,
    // so 1111 is shown as "1111-Plano Previdênciario - Poder Executivo".
    void addAte2021(int codigo) { add(codigo, descricao(kPrevidenciaAte2021, codigo)); }

    // Exercise 2024 adds 3110, 3111, 3120 and 3121; 2025 and later append 3130 and 3140, six codes
    // in all.
    void emendasFederais(int ano)
    {
        add(kEmendasFederais);
        if (ano >= 2025)
            add(kEmendasFederaisDe2025);
    }

    const QStringList &descricoes() const { return m_descricoes; }
    const QStringList &valores() const { return m_valores; }
    bool ofereceu() const { return m_ofereceu; }

private:
    QStringList m_descricoes;
    QStringList m_valores;
    bool m_ofereceu = false;
};

// The terms of the rules: S the source's digits, S3 its characters 2 to 4, S2 its
// characters 2 and 3.
struct Fonte {
    // mid clips short input rather than failing: "1540" gives S3 "540" and S2 "54", while "15"
    // gives "5" for both, which matches no three-character list entry.
    explicit Fonte(const QString &digitos) : S(digitos), S3(digitos.mid(1, 3)), S2(digitos.mid(1, 2)) {}
    QString S, S3, S2;

    // Entity kind 8 with source 500, 501 or 502 counts as both capitalisation and distribution, so
    // such a source can receive both pension pairs.
    bool previdencia500(int tipoEntidade) const { return tipoEntidade == 8 && in(S3, {"500", "501", "502"}); }
    bool capitalizacao(int tipoEntidade) const { return S3 == u"800" || previdencia500(tipoEntidade); }
    bool reparticao(int tipoEntidade) const { return S3 == u"801" || previdencia500(tipoEntidade); }
};

// Exercises before 2022, by source alone.
void regraAte2021(const Fonte &f, Oferta &o)
{
    // The branches are tested in order, so 410 and 420 are settled before the S2 test. Source 410
    // offers 1111, 1121 and 1123 with the older texts and then 0000, and 550 offers only 3110. Any
    // source whose S2 is "97" gets nothing, so the public method returns false. Every other source
    // gets 0000, 3110 and 3120.
    if (f.S3 == u"410") {
        o.addAte2021(1111);
        o.addAte2021(1121);
        o.addAte2021(1123);
        o.add(kNaoSeAplica);
    } else if (f.S3 == u"420") {
        o.addAte2021(2111);
        o.addAte2021(2121);
        o.addAte2021(2123);
        o.add(kNaoSeAplica);
    } else if (f.S3 == u"550") {
        o.add(3110);
    } else if (f.S2 != u"97") {
        o.add(kNaoSeAplica);
        o.add(3110);
        o.add(3120);
    }
}

// From 2025: the military pensions, the pension four of 804 and the court-order offsets.
void regraPrevidenciaMilitar(const Fonte &f, Oferta &o)
{
    // S2 "80" covers 800 to 809, so 801 gets 2211 here and, through reparticao, 2111 and 2121
    // later, while 804 gets the four pension codes instead of 2211.
    if (f.S2 == u"80" && f.S3 != u"804")
        o.add(2211);
    if (f.S3 == u"804")
        o.add(kPrevidenciaQuatro);
}

void regraReceita(const Fonte &f, const QString &R, int tipoEntidade, int ano, bool ms, Oferta &o)
{
    // R is the revenue code already stripped of dots; a code shorter than n gives a shorter
    // prefix, which equals no n-character literal.
    const auto R1 = [&R](int n) { return R.left(n); };
    const QString &S3 = f.S3;

    // The blocks run in a fixed order that becomes the list order: the 2025 codes, the 2024
    // transfer codes, 1070, federal amendments, state amendments, then education, health and
    // pension codes.
    if (ano >= 2025) {
        regraPrevidenciaMilitar(f, o);
        // Court-order offsets need both the revenue prefix and source 545: R "17150000" with S3
        // "545" offers 5001, while the same revenue with S3 "540" does not.
        if ((in(R1(4), {"1715", "1751"}) || R1(6) == u"171956") && S3 == u"545")
            o.add(5001);
    }
    if (ano >= 2024) {
        // 3101 is withheld for revenue codes beginning 132104, even when the source and the 1321
        // prefix would allow it.
        if (R1(6) != u"132104"
            && in(S3,
                  {"503", "551", "552", "600", "601", "602", "603", "660", "631", "700", "706", "711", "747", "749", "759"})
            && (in(R1(3), {"171", "241", "249"}) || R1(4) == u"1321"))
            o.add(3101);
        // An MS-only path from 2025, through revenue 19220111 with source 602 or 660; its prefixes
        // 192 and 1922 cannot meet the test above, so 3101 is not offered twice.
        if (ano >= 2025 && ms && R1(8) == u"19220111" && in(S3, {"602", "660"}))
            o.add(3101);
        if ((in(R1(3), {"172", "242"}) || R1(4) == u"1321")
            && in(S3, {"576", "621", "632", "661", "701", "710", "748", "749", "759"}))
            o.add(3201);
        if ((in(R1(3), {"173", "243"}) || R1(4) == u"1321")
            && in(S3, {"501", "622", "633", "662", "702", "703", "749", "759"}))
            o.add(3202);
    }
    if (in(R1(4), {"1715", "1751", "1321"}) && in(S3, {"540", "541", "542"}))
        o.add(1070);

    // Traced for 2023 with R "17150000": S3 "600" is not in kExclusaoA, so 3110 to 3121 are
    // offered. S3 "540" is excluded, and since no other term fits, no federal amendment is
    // offered.
    const bool federais = ((in(R1(3), {"171", "241", "249"}) || R1(4) == u"1321") && !in(S3, kExclusaoA))
                          || (R1(3) == u"132" && S3 == u"700") || (ano >= 2023 && R1(7) == u"2411519" && S3 == u"621")
                          || (ano >= 2023 && in(R1(7), {"1321020", "1321010"}) && S3 == u"706")
                          || (ano >= 2023 && R1(7) == u"1321010" && S3 == u"660")
                          || (ano >= 2025 && ms && R1(8) == u"19220111" && in(S3, {"602", "660"}));
    if (federais)
        o.emendasFederais(ano);

    if (ano >= 2023) {
        // Only from 2023, and the extra 172350 term needs 2024 on top.
        const bool estaduais =
            ((in(R1(3), {"172", "242"}) || R1(4) == u"1321") && !in(S3, kExclusaoB))
            || (ano >= 2024 && R1(6) == u"172350" && S3 == u"621") || (R1(7) == u"2421500" && S3 == u"621")
            || (in(R1(7), {"1321020", "1321010"}) && S3 == u"706") || (R1(7) == u"1321020" && S3 == u"710")
            || (in(R1(7), {"1321020", "1321010"}) && S3 == u"621");
        if (estaduais) {
            // The catalog order is kept, but 3211 is shown with kDescricao3211Receita; its value
            // is still "3211", so only the displayed text differs from the expense and
            // current-account lists.
            for (int c : kEmendasEstaduais) {
                if (c == 3211)
                    o.add(c, QString::fromUtf8(kDescricao3211Receita));
                else
                    o.add(c);
            }
        }
    }

    // An else-if chain, so the first branch that fits wins. R "11180000" with S3 "500" offers 1001
    // and 1002, and even for entity kind 8 the capitalisation pair is then skipped, although the
    // distribution pair below is still added.
    if (((R1(3) == u"111" || R1(2) == u"95"
          || in(R1(6), {"171151", "171152", "172953", "172150", "172151", "172152", "132101"}))
         && in(S3, {"500", "502"}))
        || S3 == u"711") {
        o.add(1001);
        o.add(1002);
    } else if (in(R1(6), {"171961", "171962"}) && in(S3, {"500", "502", "718"})) {
        o.add(1001);
        if (in(S3, {"500", "502"}))
            o.add(1002);
    } else if (f.capitalizacao(tipoEntidade)) {
        o.add(kParCapitalizacao);
    }

    if (ano >= 2024 && ms && S3 == u"500" && R1(8) == u"19229901")
        o.add(1002);
    if (ano >= 2024 && in(S3, {"500", "501", "880"}))
        o.add(1010);
    if (f.reparticao(tipoEntidade))
        o.add(kParReparticao);
    // Tied to exercise 2024 exactly, not to 2024 and later.
    if (ano == 2024 && ms && S3 == u"660" && R1(4) == u"1922")
        o.add(3110);
}

// F2 is the first two characters of the function/subfunction text. Unlike the revenue rule, this
// rule tests only the source and function, so 5001 needs just S3 545 and federal amendments go to
// every source outside kExclusaoA.
void regraDespesa(const Fonte &f, const QString &F2, int tipoEntidade, int ano, Oferta &o)
{
    const QString &S3 = f.S3;

    if (ano >= 2025) {
        regraPrevidenciaMilitar(f, o);
        if (S3 == u"545")
            o.add(5001);
    }
    if (in(S3, {"500", "502"})) {
        // Function 12 yields 1001 and function 10 yields 1002; for any other function, sources 500
        // and 502 get neither.
        if (F2 == u"12")
            o.add(1001);
        if (F2 == u"10")
            o.add(1002);
    }
    if (S3 == u"718" && F2 == u"12")
        o.add(1001);
    if (S3 == u"711") {
        o.add(1001);
        o.add(1002);
    }
    // Here 543 also yields 1070, and no revenue prefix is required.
    if (in(S3, {"540", "541", "542", "543"}))
        o.add(1070);
    if (ano >= 2024) {
        if (in(S3, {"500", "501", "880"}))
            o.add(1010);
        if (in(S3, {"503", "551", "552", "660", "700", "706", "711", "747", "749", "759", "600", "601", "602", "603"}))
            o.add(3101);
        if (in(S3, {"576", "621", "632", "661", "701", "710", "748", "749", "759"}))
            o.add(3201);
        if (in(S3, {"501", "622", "633", "662", "702", "703", "749", "759"}))
            o.add(3202);
    }
    if (f.capitalizacao(tipoEntidade))
        o.add(kParCapitalizacao);
    if (f.reparticao(tipoEntidade))
        o.add(kParReparticao);
    if (!in(S3, kExclusaoA))
        o.emendasFederais(ano);
    if (ano >= 2023 && !in(S3, kExclusaoB))
        o.add(kEmendasEstaduais);
}

// The current-account rule depends on the source and entity kind alone, and it offers the ten-code
// pension lists instead of the pairs.
void regraContaCorrente(const Fonte &f, int tipoEntidade, int ano, Oferta &o)
{
    const QString &S3 = f.S3;

    if (ano >= 2025) {
        regraPrevidenciaMilitar(f, o);
        if (S3 == u"545")
            o.add(5001);
    }
    if (ano >= 2024) {
        if (in(S3, {"500", "501", "880"}))
            o.add(1010);
        // This 3101 source list omits 503, which the revenue and expense lists include.
        if (in(S3, {"551", "552", "660", "700", "706", "711", "747", "749", "759", "600", "601", "602", "603"}))
            o.add(3101);
        if (in(S3, {"576", "621", "632", "661", "701", "710", "748", "749", "759"}))
            o.add(3201);
        if (in(S3, {"501", "622", "633", "662", "702", "703", "749", "759"}))
            o.add(3202);
    }
    // 500, 502 and 711 all get both 1001 and 1002, with no function or revenue condition.
    if (in(S3, {"500", "502", "711"})) {
        o.add(1001);
        o.add(1002);
    }
    if (S3 == u"718")
        o.add(1001);
    if (in(S3, {"540", "541", "542", "543"}))
        o.add(1070);
    if (f.capitalizacao(tipoEntidade))
        o.add(kCapitalizacaoDez);
    if (f.reparticao(tipoEntidade))
        o.add(kReparticaoDez);
    if (!in(S3, kExclusaoA))
        o.emendasFederais(ano);
    if (ano >= 2023 && !in(S3, kExclusaoB))
        o.add(kEmendasEstaduais);
}

// The first column of the grid whose field, in capitals, is one of the names.
int colunaComplemento(const IPCASPGrade &grade, std::initializer_list<const char *> campos)
{
    for (int i = 0; i < grade.ColunaCount(); ++i)
        if (in(grade.ColunaCampo(i).toUpper(), campos))
            return i;
    return -1;
}

} // namespace

// No component is touched when the digits are empty or when ano() fails, for example on a
// non-numeric exercise; both cases return false. From 2022 the lists always start with 0000. A
// kind other than "R" or "D" leaves only that item, which is still sent to the component, and
// false is returned. The result is true only when some rule added a code, whatever kind of
// component was passed.
bool TPCASP::GetComplementoFonteSTN(IPCASPComponente *AComponente, const QString &AFonteSTN, const QString &ADespesaReceita,
                                    const QString &AFUNCAOSUBFUNCAO, const QString &ACODRE, int aTipoEntidade) const
{
    const Fonte fonte(Peganumero(AFonteSTN));
    if (fonte.S.isEmpty())
        return false;

    // The lists reach the component only once the rules are through.
    Oferta oferta;
    try {
        const int exercicio = ano();
        if (exercicio < 2022) {
            regraAte2021(fonte, oferta);
        } else {
            oferta.naoSeAplica();
            if (ADespesaReceita == u"R")
                regraReceita(fonte, QString(ACODRE).remove(u'.'), aTipoEntidade, exercicio, FEstado == u"MS", oferta);
            else if (ADespesaReceita == u"D")
                regraDespesa(fonte, AFUNCAOSUBFUNCAO.left(2), aTipoEntidade, exercicio, oferta);
        }
    } catch (...) {
        return false;
    }

    // A value combo receives both lists, a grid only the descriptions as the pick list of its
    // complement column, and a text list only the values; any other component receives nothing.
    if (auto *combo = dynamic_cast<IPCASPComboBoxValores *>(AComponente)) {
        combo->SetItens(oferta.descricoes(), oferta.valores());
    } else if (auto *grade = dynamic_cast<IPCASPGrade *>(AComponente)) {
        // The grid column may hold either the code or its description; in both cases the pick list
        // shows descriptions.
        const int coluna = colunaComplemento(*grade, {"COMPFR_STN", "DESC_COMPFR_STN"});
        if (coluna >= 0)
            grade->SetPickList(coluna, oferta.descricoes());
    } else if (auto *lista = dynamic_cast<IPCASPListaTextos *>(AComponente)) {
        lista->SetTextos(oferta.valores());
    }
    return oferta.ofereceu();
}

// From 2022 the lists start with 0000 and follow regraContaCorrente. Earlier, the empty lists
// still reach the component, which is how it is emptied, and false is returned.
bool TPCASP::GetComplementoFonteSTNCC(IPCASPComponente *AComponente, const QString &AFonteSTN, int aTipoEntidade) const
{
    const Fonte fonte(Peganumero(AFonteSTN));
    if (fonte.S.isEmpty())
        return false;

    // Before 2022 nothing is offered and the component is emptied.
    Oferta oferta;
    try {
        const int exercicio = ano();
        if (exercicio >= 2022) {
            oferta.naoSeAplica();
            regraContaCorrente(fonte, aTipoEntidade, exercicio, oferta);
        }
    } catch (...) {
        return false;
    }

    // The value combo is tested before the plain combo, so an object that is both receives the
    // values too.
    if (auto *comboValores = dynamic_cast<IPCASPComboBoxValores *>(AComponente)) {
        comboValores->SetItens(oferta.descricoes(), oferta.valores());
    } else if (auto *combo = dynamic_cast<IPCASPComboBox *>(AComponente)) {
        combo->SetItens(oferta.descricoes());
    } else if (auto *grade = dynamic_cast<IPCASPGrade *>(AComponente)) {
        // Only the code field is searched here, not the description field.
        const int coluna = colunaComplemento(*grade, {"COMPFR_STN"});
        if (coluna >= 0)
            grade->SetPickList(coluna, oferta.descricoes());
    }
    return oferta.ofereceu();
}

} // namespace pcasp
