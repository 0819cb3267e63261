/*
 * Loads the court revenue rows of an exercise into CdsReceitaTCE and narrows them by text.
 * preparaReceitas asks anoTabelaTCE for a table year: a positive year is queried from DM->CdsPCasp
 * with UF and ANO and then cloned, while 0 loads the table file. It then requires RECEITA and NOME
 * and sorts on RECEITA. filtra installs a row predicate over those two fields, and receitaAtual
 * reads the code of the current row.
 */
#include "screens/uDm_PesqRec.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "platform/db/fieldconv.h"
#include "screens/uDm_ConfigREC.h"

using platform::db::RowId;
using platform::db::RowStore;
using platform::db::Value;

namespace {

// NIVEL and REC_SUPERIOR come back as empty text, so these rows carry no hierarchy.
const QString kSqlReceitasTCE =
    QStringLiteral("SELECT A.CODRE AS RECEITA, A.DESCRICAO AS NOME, '' AS NIVEL, '' AS REC_SUPERIOR FROM TABRECEITA A "
                   "WHERE A.UF = :UF AND A.ANO = :ANO ORDER BY A.CODRE ");

} // namespace

// Example: "Salário" decomposes to "Sala" + U+0301 + "rio", the mark is dropped, and case folding
// gives "salario".
QString TdmPesqRec::comparavel(const QString &texto)
{
    // decomposed, the accents are marks of their own and can be dropped
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

TdmPesqRec::TdmPesqRec(QObject *owner) : TdmBase(owner), CdsReceitaTCE(QStringLiteral("CdsReceitaTCE")) {}

// Examples: 2020 gives 2020, 2018 gives 2017, and 2016 gives 0.
int TdmPesqRec::anoTabelaTCE(int exercicio)
{
    if (exercicio >= 2019)
        return exercicio;
    if (exercicio == 2018)
        return 2017;
    return 0;
}

void TdmPesqRec::preparaReceitas(int exercicio)
{
    // Filter and index are reset so that the settings from a previous exercise do not apply to the
    // new rows.
    CdsReceitaTCE.close();
    CdsReceitaTCE.setFiltered(false);
    CdsReceitaTCE.setIndexFieldNames(QString());
    if (const int ano = anoTabelaTCE(exercicio); ano > 0) {
        auto &pc = DM->CdsPCasp;
        pc.close();
        pc.setFiltered(false);
        pc.setFilter(QString());
        pc.params().clear();
        pc.setCommandText(kSqlReceitasTCE);
        pc.params().set(QStringLiteral("UF"), Value(QStringLiteral("AM")));
        pc.params().set(QStringLiteral("ANO"), Value(qint64(ano)));
        pc.open();
        // a second cursor over the same rows; none when the exercise has no court row
        if (!pc.isEmpty())
            CdsReceitaTCE.cloneCursor(pc);
    } else {
        CdsReceitaTCE.loadFromFile(TdmConfigREC::arquivoReceitasTCE());
    }
    // A missing field closes the list before raising, so callers never see rows without RECEITA or
    // NOME.
    if (CdsReceitaTCE.active()) {
        for (const char *campo : {"RECEITA", "NOME"})
            if (!CdsReceitaTCE.findField(QString::fromLatin1(campo))) {
                CdsReceitaTCE.close();
                throw platform::Exception(
                    QStringLiteral("A tabela de receitas do TCE não tem o campo %1.").arg(QString::fromLatin1(campo)));
            }
    }
    CdsReceitaTCE.setIndexFieldNames(QStringLiteral("RECEITA"));
    if (CdsReceitaTCE.active())
        CdsReceitaTCE.first();
}

void TdmPesqRec::filtra(const QString &texto)
{
    if (texto.trimmed().isEmpty()) {
        CdsReceitaTCE.setFiltered(false);
        CdsReceitaTCE.setFilterRecord(nullptr);
        return;
    }
    // a literal piece of text ("%", "_" and quotes are plain characters), compared without
    // accents and case: "salario" finds "Salário"
    const QString procurado = comparavel(texto);
    // Field positions are fixed when filtra runs; with the list closed none are taken and the
    // filter passes no row.
    QList<int> campos;
    if (CdsReceitaTCE.active())
        for (const char *campo : {"RECEITA", "NOME"})
            campos << CdsReceitaTCE.fieldByName(QString::fromLatin1(campo)).index();
    CdsReceitaTCE.setFilterRecord([procurado, campos](const RowStore &s, RowId r) {
        for (int f : campos)
            if (comparavel(platform::db::valueAsString(s.value(r, f))).contains(procurado))
                return true;
        return false;
    });
    CdsReceitaTCE.setFiltered(true);
}

QString TdmPesqRec::receitaAtual() const
{
    // Returns empty when the list is closed or has no current row, for example when the filter
    // matched nothing.
    if (!CdsReceitaTCE.active() || !CdsReceitaTCE.hasCurrentRow())
        return QString();
    return CdsReceitaTCE.fieldByName(QStringLiteral("RECEITA")).asString();
}
