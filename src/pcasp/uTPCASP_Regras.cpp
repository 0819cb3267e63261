// Revenue and expense code rules of the chart-of-accounts service (code shapes, account
// lookups) and the other plan rules (rollover account, auxiliary files, journal movement,
// national nature table, immediate-consumption stock, waiver control accounts).
#include "pcasp/uTPCASP.h"

#include "platform/db/fieldconv.h"

#include <QDate>
#include <array>

using platform::db::DataPacket;
using platform::db::Params;
using platform::db::Value;

namespace pcasp {

namespace {

// A value of the first row by column name (any letter case); NULL when absent.
Value firstRowValue(const DataPacket &p, const QString &name)
{
    // A column the packet lacks, an empty packet or a first row shorter than the column list all
    // give the NULL value; rows after the first are never read.
    const int i = p.fieldIndex(name);
    if (i < 0 || p.rows.isEmpty() || i >= p.rows.front().values.size())
        return {};
    return p.rows.front().values[i];
}

QString firstRowText(const DataPacket &p, const QString &name)
{
    return platform::db::valueAsString(firstRowValue(p, name));
}

// The reference tables write "/*CONTA*/" where the account column belongs.
QString contaFilter(const DataPacket &p, const QString &name)
{
    return firstRowText(p, name).replace(QStringLiteral("/*CONTA*/"), QStringLiteral("BALCO"));
}

// Exact, case-sensitive comparison with each listed code; the state lists below therefore match
// "RS" but not "rs", even though RequireUF accepts both.
bool isOneOf(const QString &value, std::initializer_list<const char16_t *> codes)
{
    for (const char16_t *code : codes)
        if (value == QStringView(code))
            return true;
    return false;
}

// A bound text takes the type of the column it is compared with, so a value longer than
// the column would fail the statement instead of matching nothing; the classification and
// the file name come from the caller and are compared as long texts.
const QString kSelectTabcatec =
    QStringLiteral("select * from TABCATEC where CATEC = CAST(:CATEC AS VARCHAR(32765)) and uf = :UF and ano = :ANO ");
// Read only for RS when TABCATEC has no row; it is keyed by the dotted classification as the
// caller gave it and takes only valid, not-imported rows.
const QString kSelectTabcatecSub =
    QStringLiteral("select * from tabcatec_sub where catecsub = CAST(:CATECSUB AS VARCHAR(32765)) and valido = 'S' "
                   "and importado = 'N' ");
// The revenue code is bound as is, already cut by TCodre to the state's length.
const QString kSelectTabreceita =
    QStringLiteral("select * from tabreceita where codre = :CODRE and uf = :UF and ano = :ANO ");

// Debit row first within a group, so "the row after the debit" is its own group's credit.
const QString kSelectGrupoVirada =
    QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO=:ANO "
                   "AND UF = :UF ORDER BY GRUPO, D_C DESC, CONTA");

const QString kSelectArqAux =
    QStringLiteral("select codigo,dados from arq_aux where nomearq = CAST(:NOMEARQ AS VARCHAR(32765))");

// Every classification stored under UF 'ZZ' for the exercise, handed whole to the caller.
const QString kSelectTabcatecMatriz =
    QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = :ANO ");

// A journal-movement statement: its text before the unit condition, the unit condition on
// its own alias's column, and the text after it.
struct MovimentoSql {
    // The pieces are kept apart so the unit condition can be left out when no unit is given; a
    // blank at each join keeps the assembled text valid.
    const char16_t *head;
    const char16_t *unit;
    const char16_t *tail;
};

// Finds a row when some unit has its opening flag 'S' or unset and its start and end dates enclose
// :DATA; with a unit, only that unit is tested.
const MovimentoSql kAbertura = {u"select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  "
                                u"and (cast(a.data_ext as date) >= :DATA or a.data_ext is null) "
                                u"and (cast(a.data_inicio as date) <= :DATA or a.data_inicio is null)",
                                u" and a.empresa  = :UG ", u""};

// In this order; the first that finds a row answers. Rows of 1 January do not count as
// bank movement of the month (the opening balance is posted then).
const std::array<MovimentoSql, 5> kMovimentoMes = {{
    {u"select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and b.contad = a.contad "
     u"inner join descon c on c.conta = a.conta where a.dtlan > :DATA ",
     u"and c.empresa  = :UG ",
     u"and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) "
     u"and extract(month from a.dtlan) = :MES"},
    {u"select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
     u"and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = :MES ",
     u"and b.empresa  = :UG ", u""},
    {u"select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join desdis b on "
     u"b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 "
     u"and extract(month from v.datae) = :MES ",
     u"and b.empresa  = :UG ", u""},
    {u"select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
     u"and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = :MES ",
     u"and b.empresa  = :UG ", u""},
    {u"select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' "
     u"and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = :MES ",
     u"and b.empresa  = :UG ", u""},
}};

// Without a unit the :UG placeholder is absent from the text, which is why the caller binds UG
// only when it has one.
QString movimentoText(const MovimentoSql &sql, bool porUnidade)
{
    return QString::fromUtf16(sql.head) + (porUnidade ? QString::fromUtf16(sql.unit) : QString())
           + QString::fromUtf16(sql.tail);
}

} // namespace

IPCASPDespesaResultPtr TPCASP::GetFiltroDespesa(const QString &Catec)
{
    // The classification is rewritten in the plan form of FEstado: "3.3.90.39.00" for AL becomes
    // "33903900" followed by AL's default "00000000"; RequireUF throws before any query when
    // FEstado is not one of the 27 codes.
    const TCatec catec(Catec);
    const QString codigo = catec.ToString(RequireUF(FEstado), FExercicio);
    // The table is searched under F_UF_DESPESA, which can differ from FEstado; FEstado only
    // chooses the code shape.
    DataPacket row = FDataAccess->getData(kSelectTabcatec, Params{{QStringLiteral("CATEC"), codigo},
                                                                  {QStringLiteral("UF"), F_UF_DESPESA},
                                                                  {QStringLiteral("ANO"), FExercicio}});
    // RS keeps sub-elements of its own in the accounting database, keyed by the dotted code.
    if (row.rows.isEmpty() && FEstado == QLatin1String("RS"))
        row = FDataAccess->getDataVoverer(kSelectTabcatecSub, Params{{QStringLiteral("CATECSUB"), Catec}});

    // With no row in either table the caller gets a result whose four texts are all empty, never a
    // null pointer.
    auto result = std::make_shared<TPCASPDespesaResult>();
    if (row.rows.isEmpty())
        return result;
    result->SetFiltroDebito(contaFilter(row, QStringLiteral("EMPENHO_DEBITO")));
    result->SetFiltroCredito(contaFilter(row, QStringLiteral("EMPENHO_CREDITO")));
    result->SetContaDebito(firstRowText(row, QStringLiteral("CONTA_VARIACAO")));
    result->SetContaCredito(firstRowText(row, QStringLiteral("CONTA_COMPETEN")));
    return result;
}

IPCASPReceitaResultPtr TPCASP::GetFiltroReceita(const QString &Codre)
{
    // Same path as the expense lookup but without a fallback: the code loses its points, is cut to
    // CodreLength for FEstado and the exercise, then searched under F_UF_RECEITA.
    const QString codigo = TCodre(Codre).ToString(RequireUF(FEstado), FExercicio);
    const DataPacket row = FDataAccess->getData(kSelectTabreceita, Params{{QStringLiteral("CODRE"), codigo},
                                                                          {QStringLiteral("UF"), F_UF_RECEITA},
                                                                          {QStringLiteral("ANO"), FExercicio}});

    auto result = std::make_shared<TPCASPReceitaResult>();
    if (row.rows.isEmpty())
        return result;
    result->SetFiltroBALCO_PATRIM_V(contaFilter(row, QStringLiteral("FILTRO_VARIACAO")));
    result->SetFiltroBALCO_PATRIM_C(contaFilter(row, QStringLiteral("FILTRO_COMPETEN")));
    result->SetContaBALCO_PATRIM_V(firstRowText(row, QStringLiteral("CONTA_VARIACAO")));
    result->SetContaBALCO_PATRIM_C(firstRowText(row, QStringLiteral("CONTA_COMPETEN")));
    return result;
}

bool TPCASP::GetEstadoUtilizaSubdesdobro()
{
    return GetEstadoUtilizaPcasp() && isOneOf(FEstado, {u"PR", u"TO", u"RO", u"MT", u"AL", u"RS", u"PA"});
}

int TPCASP::GetNivelReceita() const
{
    // Order decides overlaps: BA always gives 10 and MS only from 2021, and the SP, RJ, ES, MA
    // rule reads F_UF_RECEITA, not FEstado, so F_UF_RECEITA "SP" gives 9 in 2019 and 8 in 2018.
    if (GetNovoEmentarioReceita()) {
        if (isOneOf(FEstado, {u"RS", u"MT", u"TO", u"RO", u"PR", u"AL"}))
            return 11;
        if (FEstado == QLatin1String("BA") || (FEstado == QLatin1String("MS") && ano() >= 2021))
            return 10;
        if (isOneOf(FEstado, {u"AC", u"CE", u"PA", u"RN"}))
            return 9;
        if (isOneOf(F_UF_RECEITA, {u"SP", u"RJ", u"ES", u"MA"}) && ano() >= 2019)
            return 9;
        return 8;
    }
    if (isOneOf(FEstado, {u"TO", u"AL"}))
        return 11;
    if (isOneOf(FEstado, {u"RO", u"RS"}))
        return 10;
    if (FEstado == QLatin1String("PR"))
        return 9;
    if (isOneOf(FEstado, {u"MT", u"PA", u"AC"}))
        return 8;
    return 7;
}

QString TPCASP::GetMascaraReceita() const
{
    // Each step down in level drops the last two-digit group of the mask; a level without its own
    // case, 8 in the new scheme or 7 in the old, falls to the shortest mask.
    const int nivel = GetNivelReceita();
    if (GetNovoEmentarioReceita()) {
        switch (nivel) {
        case 11:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
        case 10:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
        case 9:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
        default:
            return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    switch (nivel) {
    case 11:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
    case 10:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
    case 9:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
    case 8:
        return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
    default:
        return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

QString TPCASP::GetMascaraFonteSTN() const
{
    const int year = ano();
    if (year >= 2019 && year <= 2021)
        return QStringLiteral("9.999.9999;1;");
    return QStringLiteral("9.999;1;");
}

int TPCASP::GetSubdesdobroLength(const QString &Uf) const
{
    // Counts the characters of the state's default sub-item, 6 for RO and 2 for AC; a code that is
    // not one of the 27 throws.
    return int(qstrlen(TPCASPSubdesdobroDespesa[std::size_t(UFIndex(RequireUF(Uf)))]));
}

QString TPCASP::GetPlanoRP_Virada(const QString &Balco)
{
    // The pairs are read from the previous exercise, under F_UF_PLANO.
    const DataPacket grupos = FDataAccess->getData(
        kSelectGrupoVirada, Params{{QStringLiteral("ANO"), QString::number(ano() - 1)}, {QStringLiteral("UF"), F_UF_PLANO}});
    const int iGrupo = grupos.fieldIndex(QStringLiteral("GRUPO"));
    const int iConta = grupos.fieldIndex(QStringLiteral("CONTA"));
    const int iDC = grupos.fieldIndex(QStringLiteral("D_C"));
    // A column missing from the packet gives index -1, which values.value() turns into a default
    // Value instead of reading out of range.
    auto text = [&](qsizetype row, int field) { return platform::db::valueAsString(grupos.rows[row].values.value(field)); };
    for (qsizetype r = 0; r < grupos.rows.size(); ++r) {
        // Only the first row whose account equals Balco decides: with rows (G1, 2111, D) and (G1,
        // 2131, C), Balco "2111" gives "2131", and Balco "2131" gives empty because its row is a
        // credit.
        if (text(r, iConta) != Balco)
            continue;
        if (text(r, iDC) != QLatin1String("D"))
            return {};
        // The credit row of the same group; a debit alone in its group has no rollover account.
        if (r + 1 < grupos.rows.size() && text(r + 1, iGrupo) == text(r, iGrupo))
            return text(r + 1, iConta);
        return {};
    }
    return {};
}

Value TPCASP::GetArqAux(const QString &Arquivo)
{
    // The name is upper-cased before the lookup; no row gives NULL.
    const DataPacket p = FDataAccess->getData(kSelectArqAux, Params{{QStringLiteral("NOMEARQ"), Arquivo.toUpper()}});
    return firstRowValue(p, QStringLiteral("DADOS"));
}

bool TPCASP::GetObrigaMovimentoDiario(TypeMeses _Ref, const QString &_UG)
{
    // Tp13 and Tp14 never require movement, and no query runs for them.
    if (_Ref == TypeMeses::Tp13 || _Ref == TypeMeses::Tp14)
        return false;
    // A blank or all-space unit means every unit; DATA, 1 January of the exercise, is bound for
    // every statement.
    const bool porUnidade = !_UG.trimmed().isEmpty();
    Params params{{QStringLiteral("DATA"), QDate(ano(), 1, 1)}};
    if (porUnidade)
        params.set(QStringLiteral("UG"), _UG);

    if (_Ref == TypeMeses::TpAbertura)
        return !FDataAccess->getDataVoverer(movimentoText(kAbertura, porUnidade), params).rows.isEmpty();

    // The statements run in order and stop at the first that returns a row, so later tables are
    // queried only when the earlier ones are empty.
    params.set(QStringLiteral("MES"), MesNumero(_Ref));
    for (const MovimentoSql &sql : kMovimentoMes)
        if (!FDataAccess->getDataVoverer(movimentoText(sql, porUnidade), params).rows.isEmpty())
            return true;
    return false;
}

DataPacket TPCASP::GetTabCatecMatriz()
{
    return FDataAccess->getData(kSelectTabcatecMatriz, Params{{QStringLiteral("ANO"), FExercicio}});
}

bool TPCASP::GetControlaEstoqueConsumoImediato(const QString &ACatec) const
{
    // Positions are read from the digits without points, so "3.3.90.30.00" gives modalidade "90"
    // and elemento "30" and returns true; modalidade 71 or 50 turns the element 30 case off.
    QString digits = ACatec;
    digits.remove(u'.');
    const QString modalidade = digits.mid(2, 2);
    const QString elemento = digits.mid(4, 2);
    if (elemento == QLatin1String("30") && modalidade != QLatin1String("71") && modalidade != QLatin1String("50"))
        return true;
    // Element 32 counts only for MT from 2020 and never with modalidade 71; a code under six
    // digits gives short parts and returns false.
    return elemento == QLatin1String("32") && modalidade != QLatin1String("71") && FEstado == QLatin1String("MT")
           && ano() >= 2020;
}

bool TPCASP::GetContaControleRenuncia() const
{
    return ano() >= 2022
           && isOneOf(F_UF_PLANO, {u"AL", u"CE", u"ES", u"GO", u"MA", u"MG", u"MS", u"MT", u"PA", u"PB", u"PI", u"PR", u"RJ",
                                   u"RO", u"RR", u"RS", u"SP", u"TO"});
}

} // namespace pcasp
