// MSC matrix fragments, ordinary sources and the nature checks over a fake nature list.
#include "pcasp_fake.h"
#include "support/qt_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pcasp;
using namespace pcaspfake;
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<RecordingDataAccess> fake()
{
    // Each fake access sets the SP entry of flags to three "S" values; no other state gets an
    // entry here.
    auto f = std::make_shared<RecordingDataAccess>();
    f->flags[u"SP"_s] = {u"S"_s, u"S"_s, u"S"_s};
    return f;
}

// Blanks are not significant in the fragments: runs of blanks become one, none at the ends.
QString norm(const QString &s)
{
    // The expression is built once and reused across calls; for example, "  C.X AS PO,  " becomes
    // "C.X AS PO,".
    static const QRegularExpression blanks(u"\\s+"_s);
    // QString(s) copies the const argument, because replace works in place.
    return QString(s).replace(blanks, u" "_s).trimmed();
}

QString fragment(const TPCASP &obj, int tipo, const char16_t *modo)
{
    const CamposValue v = obj.GetCampos_Matriz(tipo, QString::fromUtf16(modo));
    // EXPECT_TRUE is non-fatal: a value that is not text is reported, and the caller still
    // compares whatever text() returns.
    EXPECT_TRUE(v.isText()) << tipo << ' ' << QString::fromUtf16(modo).toStdString();
    return v.text();
}

// A nature list: rows of C, G, M, E, D and TIPO.
DataPacket lista(const QList<QStringList> &rows)
{
    // Every cell becomes a string Value. The six columns follow the order of the select sent by
    // the nature load (c, g, m, e, d, tipo), with TIPO as a fixed char.
    QList<QList<Value>> values;
    for (const QStringList &r : rows) {
        QList<Value> v;
        for (const QString &s : r)
            v << Value(s);
        values << v;
    }
    return packet({{u"C"_s, FieldType::String},
                   {u"G"_s, FieldType::String},
                   {u"M"_s, FieldType::String},
                   {u"E"_s, FieldType::String},
                   {u"D"_s, FieldType::String},
                   {u"TIPO"_s, FieldType::FixedChar}},
                  values);
}

// Answers only the nature-list query and returns nullopt for any other SQL, which leaves it to
// RecordingDataAccess. cargas counts those loads, and falha makes them throw.
struct NatureFake {
    std::shared_ptr<RecordingDataAccess> access = fake();
    DataPacket naturezas;
    bool falha = false;
    int cargas = 0;

    NatureFake(const DataPacket &p) : naturezas(p)
    {
        // The lambda holds this, so a NatureFake must stay where it was built and outlive every
        // TPCASP that uses its access. A copy would still feed the original's list and counter.
        access->answer = [this](const RecordingDataAccess::Call &c) -> std::optional<DataPacket> {
            if (!c.sql.startsWith(u"select categoria c, grupo g"_s))
                return std::nullopt;
            // The load is counted before the throw, so a failed load counts as a load too.
            ++cargas;
            if (falha)
                throw platform::Exception(u"Unable to complete network request to host"_s);
            return naturezas;
        };
    }
};

const QList<QStringList> kLista = {
    {u"3"_s, u"3"_s, u"90"_s, u"30"_s, u"00"_s, u"S"_s}, {u"3"_s, u"3"_s, u"90"_s, u"30"_s, u"01"_s, u"A"_s},
    {u"3"_s, u"3"_s, u"90"_s, u"39"_s, u"00"_s, u"A"_s}, {u"3"_s, u"3"_s, u"20"_s, u"01"_s, u"00"_s, u"A"_s},
    {u"3"_s, u"1"_s, u"90"_s, u"94"_s, u"00"_s, u"A"_s}, {u"3"_s, u"3"_s, u"90"_s, u"93"_s, u"00"_s, u"A"_s},
    {u"4"_s, u"4"_s, u"90"_s, u"52"_s, u"00"_s, u"A"_s},
};

} // namespace

// Type 9 has a value in 2025 but none in 2018. Types 10 and -1 give an empty value in both years.
TEST(TPCASPMatriz, TypesAndModesOutsideTheTablesGiveNoValue)
{
    TPCASP y2018(u"AM"_s, u"2018"_s, fake());
    TPCASP y2025(u"AM"_s, u"2025"_s, fake());
    for (const char16_t *modo : {u"S", u"L", u"G"}) {
        EXPECT_TRUE(y2018.GetCampos_Matriz(9, QString::fromUtf16(modo)).isEmpty());
        EXPECT_FALSE(y2025.GetCampos_Matriz(9, QString::fromUtf16(modo)).isEmpty());
        for (const TPCASP *obj : {&y2018, &y2025}) {
            EXPECT_TRUE(obj->GetCampos_Matriz(10, QString::fromUtf16(modo)).isEmpty());
            EXPECT_TRUE(obj->GetCampos_Matriz(-1, QString::fromUtf16(modo)).isEmpty());
        }
    }
    // Lower-case, empty and two-letter modes are all refused, so only exactly "S", "L" or "G" is
    // accepted.
    for (const QString &modo : {u"X"_s, u"s"_s, QString(), u"SL"_s})
        EXPECT_TRUE(y2025.GetCampos_Matriz(1, modo).isEmpty()) << modo.toStdString();
}

TEST(TPCASPMatriz, TypeZeroIsThreeEmptyTextsAndTypeOneTheUnitAccount)
{
    for (const char16_t *year : {u"2017", u"2018", u"2019", u"2020", u"2021", u"2025"}) {
        TPCASP obj(u"AM"_s, QString::fromUtf16(year), fake());
        SCOPED_TRACE(QString::fromUtf16(year).toStdString());
        // Type 0 is three empty texts rather than an empty value, so callers can paste it
        // unchanged.
        for (const char16_t *modo : {u"S", u"L", u"G"})
            EXPECT_EQ(fragment(obj, 0, modo), QString());
        // The blanks that norm removes are checked separately: S opens with a blank and closes
        // with ", ", and G opens with " ,". This is what lets them be pasted into a select list
        // and a GROUP BY.
        EXPECT_EQ(norm(fragment(obj, 1, u"S")), u"C.CONTA_MATRIZ AS PO,"_s);
        EXPECT_TRUE(fragment(obj, 1, u"S").startsWith(u' '));
        EXPECT_TRUE(fragment(obj, 1, u"S").endsWith(u", "_s));
        EXPECT_EQ(norm(fragment(obj, 1, u"G")), u",C.CONTA_MATRIZ"_s);
        EXPECT_TRUE(fragment(obj, 1, u"G").startsWith(u" ,"_s));
        EXPECT_EQ(norm(fragment(obj, 1, u"L")), u"LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG"_s);
    }
}

TEST(TPCASPMatriz, DebtColumnsByYearGroup)
{
    TPCASP y2018(u"AM"_s, u"2018"_s, fake());
    // In 2018, type 3's S text ends in the constant DC column, while G repeats only the case
    // expression, since a constant column needs no grouping.
    const QString s3 = fragment(y2018, 3, u"S");
    EXPECT_TRUE(s3.startsWith(u" C.CONTA_MATRIZ AS PO, case when (a.balco like '1%'"_s)) << s3.toStdString();
    EXPECT_TRUE(s3.endsWith(u"'0' AS DC, "_s)) << s3.toStdString();
    EXPECT_FALSE(fragment(y2018, 3, u"G").contains(u"'0'"_s));
    EXPECT_EQ(norm(fragment(y2018, 3, u"G")),
              norm(u" ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
                   u"X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end "_s));
    // Type 8: the constant in 2018, the matrix account from 2019, the debt list from 2022.
    EXPECT_TRUE(fragment(y2018, 8, u"S").contains(u"'0' AS DC, A.FONTE_STN AS FR, "_s));
    TPCASP y2021(u"AM"_s, u"2021"_s, fake());
    // In 2021, type 8 tests the matrix account B in both S and G. In 2023, types 3 and 8 use a
    // subquery on stn_sql, and it appears only in S.
    EXPECT_TRUE(fragment(y2021, 8, u"S").contains(u"B.CONTA_MATRIZ like '21%'"_s));
    EXPECT_TRUE(fragment(y2021, 8, u"G").contains(u"B.CONTA_MATRIZ like '21%'"_s));
    TPCASP y2023(u"AM"_s, u"2023"_s, fake());
    for (int tipo : {3, 8}) {
        EXPECT_TRUE(fragment(y2023, tipo, u"S").contains(u"from stn_sql x where x.ANEXO = 'RGF02'"_s)) << tipo;
        EXPECT_FALSE(fragment(y2023, tipo, u"G").contains(u"stn_sql"_s)) << tipo;
    }
}

TEST(TPCASPMatriz, YearsBefore2018AndFrom2022ShareTheOtherYearsColumn)
{
    // 2017 (older revenue list) and 2023 answer alike, except the revenue join that
    // follows the revenue level; both differ from the 2020-2021 column.
    TPCASP y2017(u"RS"_s, u"2017"_s, fake()); // level 10 in 2017
    TPCASP y2023(u"BA"_s, u"2023"_s, fake()); // level 10 in 2023
    TPCASP y2021(u"BA"_s, u"2021"_s, fake());
    // All ten types in all three modes must match text for text between the two years.
    for (int tipo = 0; tipo <= 9; ++tipo)
        for (const char16_t *modo : {u"S", u"L", u"G"}) {
            EXPECT_EQ(fragment(y2017, tipo, modo), fragment(y2023, tipo, modo))
                << tipo << ' ' << QString::fromUtf16(modo).toStdString();
        }
    // 2021 belongs to the other column, so its type-4 S text must differ from that of 2023.
    EXPECT_NE(fragment(y2021, 4, u"S"), fragment(y2023, 4, u"S"));
    EXPECT_TRUE(fragment(y2023, 4, u"S").contains(u"AS CF, "_s));
    // In 2023, type 6 takes NR from D and otherwise from RE, and its L text ends with the RE join.
    EXPECT_TRUE(fragment(y2023, 6, u"S").contains(u"COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ) AS NR, "_s));
    EXPECT_TRUE(fragment(y2023, 6, u"L").endsWith(u" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "_s));
}

TEST(TPCASPMatriz, RevenueJoinFollowsTheLevelAndTheKeyVariants)
{
    // PA in 2021 (level 9): the ELSE branch takes 10 characters, the others the level-9 form.
    TPCASP pa(u"PA"_s, u"2021"_s, fake());
    // Guards the premise of this block: PA is at level 9 in 2021.
    ASSERT_EQ(pa.GetNivelReceita(), 9);
    const QString l = norm(fragment(pa, 6, u"L"));
    EXPECT_TRUE(l.startsWith(u"LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE "_s))
        << l.toStdString();
    // Worked case: a code starting with 97 has every 9 replaced by 1 and gets '0000' appended,
    // while codes reaching ELSE keep 10 characters plus '00'.
    EXPECT_TRUE(l.contains(u"WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'"_s)) << l.toStdString();
    EXPECT_TRUE(l.contains(u"THEN substring(A.CODRE from 2 for 8) ||'0000'"_s)) << l.toStdString();
    EXPECT_TRUE(l.contains(u"ELSE substring(A.CODRE from 1 for 10)||'00' END AND F.VALIDO = 'S' AND "
                           u"F.CONTA_MATRIZ IS NOT NULL LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM"_s))
        << l.toStdString();
    // The same state in 2019 keeps the general level-9 key.
    TPCASP pa19(u"PA"_s, u"2019"_s, fake());
    // In 2019 the ELSE branch is 8 characters plus '0000', and the text goes straight on to LEFT,
    // with no CONTA_MATRIZ condition on F.
    EXPECT_TRUE(norm(fragment(pa19, 6, u"L"))
                    .contains(u"ELSE substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S' LEFT"_s));

    struct Case {
        const char16_t *uf, *year;
        const char16_t *contains;
    };
    // One distinctive piece of the type-6 join for each state and year, compared after norm so
    // that blanks do not matter.
    const Case cases[] = {
        {u"AM", u"2018", u"LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00'"},
        {u"RS", u"2018", u"F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00' LEFT JOIN RECTAB D"},
        {u"PB", u"2019",
         u"FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE ) WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'"},
        {u"AM", u"2019", u"D.CODRENUMERO = CASE WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'"},
        {u"MS", u"2021",
         u"THEN substring(A.CODRE from 2 for 12) ||'00' WHEN (A.CODRE LIKE '9%') and (substring(a.codre "
         u"from 10 for 1) = '')"},
        {u"MS", u"2023", u"THEN substring(A.CODRE from 2 for 10) ||'0000' WHEN"},
        {u"AM", u"2023", u"FROM PEGA_NUMERO(Y.CODRE_ORIGEM) H"},
        {u"PB", u"2023", u"FROM RECORC_DEDUCOES Z"},
        {u"SP", u"2023", u"ELSE substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S'"},
        {u"RS", u"2023", u"ELSE substring(A.CODRE from 1 for 14)||'00' END"},
    };
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), fake());
        EXPECT_TRUE(norm(fragment(obj, 6, u"L")).contains(QString::fromUtf16(c.contains)))
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.year).toStdString() << '\n'
            << fragment(obj, 6, u"L").toStdString();
    }
    // PB's key replaces the PEGA_NUMERO one at level 8.
    TPCASP pb(u"PB"_s, u"2023"_s, fake());
    // PB's deduction-table key takes the place of the PEGA_NUMERO lookup that AM gets at level 8
    // in 2023.
    EXPECT_FALSE(fragment(pb, 6, u"L").contains(u"PEGA_NUMERO"_s));

    // Level 7 (older list): the RE join alone in the other-years column.
    TPCASP am17(u"AM"_s, u"2017"_s, fake());
    ASSERT_EQ(am17.GetNivelReceita(), 7);
    // Compared raw, leading and trailing blank included: at level 7 the join is this single RE
    // join, with no C, F or D join.
    EXPECT_EQ(fragment(am17, 6, u"L"), u" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "_s);
}

TEST(TPCASPFonteOrdinario, OneConditionPerStateOnACheckedAlias)
{
    struct Case {
        const char16_t *uf, *expected;
    };
    // Each state tests its own column of the given alias against its own code list. SC and PE have
    // no condition and give an empty text.
    const Case cases[] = {
        {u"AM", u" ( CAST(T.FONCODIGO AS INTEGER) IN (010) ) "},
        {u"SP", u" ( CAST(T.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
        {u"MS", u" ( CAST(T.FONCODIGO AS INTEGER) IN (0,1) ) "},
        {u"RR", u" ( CAST(T.FONGRUPO AS INTEGER) IN (1,901) ) "},
        {u"MG", u" ( CAST(T.VINGRUPO AS INTEGER) IN (000,001) ) "},
        {u"GO", u" ((CAST(T.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(T.FONCODIGO AS INTEGER) IN "
                u"(90,91,92,93) AND T.VINGRUPO IN ('024','028','032'))) "},
        {u"SC", u""},
        {u"PE", u""},
    };
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), u"2025"_s, fake());
        EXPECT_EQ(obj.GetFonteOrdinario(u"T"_s), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.uf).toStdString();
    }
    TPCASP go(u"GO"_s, u"2025"_s, fake());
    // GO names the alias three times, and each occurrence must carry the given alias.
    EXPECT_EQ(go.GetFonteOrdinario(u"DESDIS_1"_s).count(u"DESDIS_1."_s), 3);
    TPCASP am(u"AM"_s, u"2025"_s, fake());
    // An empty alias is let through and leaves a bare dot before the column name.
    EXPECT_EQ(am.GetFonteOrdinario(QString()), u" ( CAST(.FONCODIGO AS INTEGER) IN (010) ) "_s);
    // A dot, a parenthesis, a quote, a comment marker or a leading blank each make the alias throw
    // EPCASPError, for both the one-part condition and the two-part one.
    for (const QString &bad : {u"T.X"_s, u"T) OR (1=1"_s, u"T'"_s, u"T --"_s, u" T"_s})
        for (const TPCASP *obj : {&am, &go})
            EXPECT_THROW(obj->GetFonteOrdinario(bad), EPCASPError) << bad.toStdString();
    // Refused whatever the state, also where the answer would be empty.
    TPCASP sc(u"SC"_s, u"2025"_s, fake());
    EXPECT_THROW(sc.GetFonteOrdinario(u"T;"_s), EPCASPError);
}

TEST(TPCASPNaturezaMSC, ValidaFindsSyntheticOrAnalyticNatures)
{
    NatureFake f(lista(kLista));
    TPCASP obj(u"AM"_s, u"2025"_s, f.access);
    EXPECT_TRUE(obj.ValidaNaturezaMSC(u"3.3.90.30.00"_s, false)); // synthetic
    EXPECT_FALSE(obj.ValidaNaturezaMSC(u"3.3.90.30.00"_s, true));
    // An undotted eight-digit code is matched as well, here against the analytic row.
    EXPECT_TRUE(obj.ValidaNaturezaMSC(u"33903001"_s, false)); // analytic only
    EXPECT_TRUE(obj.ValidaNaturezaMSC(u"3.3.90.30.01"_s, true));
    EXPECT_FALSE(obj.ValidaNaturezaMSC(u"3.3.90.30.02"_s, false));
    EXPECT_FALSE(obj.ValidaNaturezaMSC(u"3.3.90.30"_s, false)); // a short nature: its sub-element is empty
    // A quoted text is just an unlisted nature and gives false.
    EXPECT_FALSE(obj.ValidaNaturezaMSC(u"3' OR '1'='1"_s, false));
    // Every check after the first uses the same list.
    EXPECT_EQ(f.cargas, 1);
    const auto &load = *std::find_if(f.access->calls.begin(), f.access->calls.end(),
                                     [](const auto &c) { return c.sql.startsWith(u"select categoria c"_s); });
    // The load is marked as a reference call, and the year reaches it only as the bound ANO
    // parameter, never inside the text.
    EXPECT_TRUE(load.reference);
    EXPECT_EQ(load.sql,
              u"select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' "
              u"and ano = :ANO "_s);
    EXPECT_EQ(load.params.value(u"ANO"_s), Value(u"2025"_s));

    NatureFake vazia(lista({}));
    TPCASP semLista(u"AM"_s, u"2025"_s, vazia.access);
    // With an empty list every nature is refused.
    EXPECT_FALSE(semLista.ValidaNaturezaMSC(u"3.3.90.30.00"_s, false));
}

TEST(TPCASPNaturezaMSC, FiltroTakesTheMostSpecificListedPrefix)
{
    NatureFake f(lista(kLista));
    TPCASP obj(u"AM"_s, u"2025"_s, f.access);
    struct Case {
        const char16_t *n, *expected;
    };
    const Case cases[] = {
        {u"3.3.90.30.05", u" TABCATEC.CATEC LIKE '339030%' "}, // element listed
        {u"3.3.90.47.00", u" TABCATEC.CATEC LIKE '3390%' "},   // modality
        {u"3.3.71.30.00", u" TABCATEC.CATEC LIKE '33%' "},     // group
        {u"3.2.90.21.00", u" TABCATEC.CATEC LIKE '3%' "},      // category
        {u"5.3.90.30.00", u" TABCATEC.CATEC LIKE '-1%' "},     // nothing
        {u"3.3", u" TABCATEC.CATEC LIKE '33%' "},              // short: the missing parts are empty
        // A quote is just a character of a part: it matches nothing and never reaches the text.
        {u"3'.3.90.30.00", u" TABCATEC.CATEC LIKE '3%' "},
        {u"3.3.9' OR ''='", u" TABCATEC.CATEC LIKE '33%' "},
        {u"'", u" TABCATEC.CATEC LIKE '-1%' "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(obj.FiltroNaturezaMSC(QString::fromUtf16(c.n), QString()), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.n).toStdString();
    // Nine filters on one object still load the list only once.
    EXPECT_EQ(f.cargas, 1);
}

TEST(TPCASPNaturezaMSC, FiltroRegroupsGOAndWidensSomeStatesFrom2021)
{
    NatureFake f(lista(kLista));
    TPCASP go(u"GO"_s, u"2025"_s, f.access);
    EXPECT_EQ(go.FiltroNaturezaMSC(u"3.3.90.94.00"_s, QString()), u" TABCATEC.CATEC LIKE '319094%' "_s);
    TPCASP am(u"AM"_s, u"2025"_s, f.access);
    EXPECT_EQ(am.FiltroNaturezaMSC(u"3.3.90.94.00"_s, QString()), u" TABCATEC.CATEC LIKE '3390%' "_s);

    const QString alargado =
        u" (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "_s;
    TPCASP rs21(u"RS"_s, u"2021"_s, f.access);
    // RS widens from 2021 when the second argument is "01". Without it, or in 2020, only the
    // nature's own prefix is given.
    EXPECT_EQ(rs21.FiltroNaturezaMSC(u"3.3.20.01.00"_s, u"01"_s), alargado);
    EXPECT_EQ(rs21.FiltroNaturezaMSC(u"3.3.20.01.00"_s, QString()), u" TABCATEC.CATEC LIKE '332001%' "_s); // 33200100
    TPCASP rs20(u"RS"_s, u"2020"_s, f.access);
    EXPECT_EQ(rs20.FiltroNaturezaMSC(u"3.3.20.01.00"_s, u"01"_s), u" TABCATEC.CATEC LIKE '332001%' "_s);
    TPCASP al(u"AL"_s, u"2022"_s, f.access);
    // AL in 2022 widens on "07".
    EXPECT_EQ(al.FiltroNaturezaMSC(u"3.3.20.01.00"_s, u"07"_s), alargado);
    TPCASP rr(u"RR"_s, u"2022"_s, f.access);
    // RR takes the sub-element from the nature itself: .01 widens, while .07 does not.
    EXPECT_EQ(rr.FiltroNaturezaMSC(u"3.3.20.01.01"_s, QString()), alargado);
    EXPECT_EQ(rr.FiltroNaturezaMSC(u"3.3.20.01.07"_s, QString()), u" TABCATEC.CATEC LIKE '332001%' "_s);

    // SP by its expense plan state.
    TPCASP sp(u"SP"_s, u"2021"_s, f.access);
    // SP, with the flags set by fake(), widens 3.3.90.93.98 with 339098, but does not widen .97.
    EXPECT_EQ(sp.FiltroNaturezaMSC(u"3.3.90.93.98"_s, QString()),
              u" (( TABCATEC.CATEC LIKE '339093%' ) OR (TABCATEC.CATEC LIKE '339098%')) "_s);
    EXPECT_EQ(sp.FiltroNaturezaMSC(u"3.3.90.93.97"_s, QString()), u" TABCATEC.CATEC LIKE '339093%' "_s);
}

TEST(TPCASPNaturezaMSC, CategorySevenFallsBackToTheNinesWhenListed)
{
    NatureFake sem(lista(kLista));
    TPCASP a(u"AM"_s, u"2025"_s, sem.access);
    // Category 7 has no row, so without the all-nines row it gives '-1%'. With that row listed it
    // maps to 99999999, while category 8 still does not.
    EXPECT_EQ(a.FiltroNaturezaMSC(u"7.1.90.01.00"_s, QString()), u" TABCATEC.CATEC LIKE '-1%' "_s);
    NatureFake com(lista(QList<QStringList>(kLista) << QStringList{u"9"_s, u"9"_s, u"99"_s, u"99"_s, u"99"_s, u"A"_s}));
    TPCASP b(u"AM"_s, u"2025"_s, com.access);
    EXPECT_EQ(b.FiltroNaturezaMSC(u"7.1.90.01.00"_s, QString()), u" TABCATEC.CATEC LIKE '99999999%' "_s);
    EXPECT_EQ(b.FiltroNaturezaMSC(u"8.1.90.01.00"_s, QString()), u" TABCATEC.CATEC LIKE '-1%' "_s);
}

TEST(TPCASPNaturezaMSC, TheListIsLoadedOnceAndAFailedLoadIsRetried)
{
    NatureFake f(lista(kLista));
    TPCASP obj(u"AM"_s, u"2025"_s, f.access);
    f.falha = true;
    // The failed load throws through ValidaNaturezaMSC and leaves no list behind.
    EXPECT_THROW(obj.ValidaNaturezaMSC(u"3.3.90.30.00"_s, false), platform::Exception);
    EXPECT_EQ(f.cargas, 1);
    f.falha = false;
    // The next call loads again. After that the list is kept, so the two calls make two loads in
    // all.
    EXPECT_EQ(obj.FiltroNaturezaMSC(u"3.3.90.30.00"_s, QString()), u" TABCATEC.CATEC LIKE '339030%' "_s);
    EXPECT_TRUE(obj.ValidaNaturezaMSC(u"3.3.90.30.00"_s, false));
    EXPECT_EQ(f.cargas, 2);

    // A copy starts without the list and reads its own; the source keeps its copy.
    IPCASPPtr copia;
    // Assign hands over a new object through copia. It loads on its first use (the third load),
    // while obj keeps answering from its own list.
    obj.Assign(copia);
    EXPECT_TRUE(copia->ValidaNaturezaMSC(u"3.3.90.30.01"_s, true));
    EXPECT_EQ(f.cargas, 3);
    EXPECT_TRUE(obj.ValidaNaturezaMSC(u"3.3.90.30.01"_s, true));
    EXPECT_EQ(f.cargas, 3);
}

TEST(TPCASPNaturezaMSC, ANonNumericExerciseFailsWhereTheStateExceptionsNeedTheYear)
{
    NatureFake f(lista(kLista));
    TPCASP obj(u"AM"_s, u"20x1"_s, f.access);
    // The nature check needs no conversion of the year, so "20x1" is no obstacle to it.
    EXPECT_TRUE(obj.ValidaNaturezaMSC(u"3.3.90.30.00"_s, false)); // needs no year
    // The filter's state exceptions convert the year, and that conversion throws EConvertError.
    EXPECT_THROW(obj.FiltroNaturezaMSC(u"3.3.90.30.00"_s, QString()), platform::EConvertError);
    // The last call recorded is the load, with the year still bound as the text "20x1".
    EXPECT_EQ(f.access->calls.back().params.value(u"ANO"_s), Value(u"20x1"_s));
    // With an empty list the answer comes first.
    NatureFake vazia(lista({}));
    TPCASP semLista(u"AM"_s, u"20x1"_s, vazia.access);
    // With an empty list the filter returns an empty text before the year is read. This differs
    // from the '-1%' that a non-empty list gives for an unlisted nature.
    EXPECT_EQ(semLista.FiltroNaturezaMSC(u"3.3.90.30.00"_s, QString()), QString());
}
