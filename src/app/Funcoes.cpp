/*
 * Holds small text, date, SQL, file and grid-sorting routines. The sorting routines keep one pair
 * of indexes per client dataset, named from the field, and toggle between them on each click. The
 * grid-title overload resolves the clicked column to a field name and then uses the dataset
 * overload.
 */
#include "app/Funcoes.h"

#include "platform/db/clientdataset.h"
#include "platform/db/connection.h"
#include "platform/db/gridmodel.h"
#include "platform/text/brformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString OnlyDigit(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString pegaNumero(const QString &text) { return OnlyDigit(text); }

// contains checks for a substring, so "345" is true and "35" is false.
bool IsDigit(const QString &text) { return !text.isEmpty() && QStringLiteral("0123456789").contains(text); }

QString TiraEnter(const QString &text)
{
    // most texts have no line break: they are answered as they are, without a copy
    const QChar *p = text.constData();
    const QChar *const fim = p + text.size();
    while (p != fim && *p != u'\r' && *p != u'\n')
        ++p;
    if (p == fim)
        return text;
    QString out = text;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

bool Empty(const QString &text)
{
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

// Nothing is cut: a text longer than length comes back whole.
QString Vazio(const QString &text, int length) { return text.leftJustified(length, u' ', false); }

QString ZeroEsquerda(const QString &text, int n)
{
    if (n <= 0)
        return QString();
    // The first n characters are kept and then left-padded: ("7", 3) gives "007" and ("12345", 3)
    // gives "123".
    return text.left(n).rightJustified(n, u'0');
}

QString StrZero(const QString &text, int n)
{
    if (n <= 0)
        return QString();
    // Only the digits are kept, and the rightmost n of them after padding: ("1.234", 3) gives
    // "234" and ("5", 3) gives "005".
    return OnlyDigit(text).rightJustified(n, u'0').right(n);
}

QString Replic(int count, QChar c) { return count > 0 ? QString(count, c) : QString(); }

QString Right(const QString &text, int n) { return n > 0 ? text.right(n) : QString(); }

QString Upper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

QString IifStr(bool flag, const QString &text1, const QString &text2) { return flag ? text1 : text2; }

// 2000 is a leap year, and 1900 is not.
bool AnoBiSexto(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

QString PegaDia(const QString &month, const QString &year)
{
    static const QStringList days31{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05"), QStringLiteral("07"),
                                    QStringLiteral("08"), QStringLiteral("10"), QStringLiteral("12")};
    static const QStringList days30{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("09"), QStringLiteral("11")};
    // The month must have two digits: "2" matches no list and returns the empty text.
    if (days31.contains(month))
        return QStringLiteral("31");
    if (days30.contains(month))
        return QStringLiteral("30");
    if (month == QLatin1String("02"))
        return AnoBiSexto(int(platform::br::strToInt(year))) ? QStringLiteral("29") : QStringLiteral("28");
    return QString();
}

QString GetBuildInfo() { return QStringLiteral(VAZERAV_VERSION); }

bool ExecutaSQL(platform::db::Connection &conexao, const QString &sql)
{
    return ExecutaSQL(conexao, sql, platform::db::Params());
}

bool ExecutaSQL(platform::db::Connection &conexao, const QString &sql, const platform::db::Params &params)
{
    // The open also happens inside the try, so a failure to connect returns false like a failed
    // statement.
    try {
        if (!conexao.connected())
            conexao.open();
        conexao.execute(sql, params);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void ApagaArquivos(const QString &pathMask)
{
    // Only "/" separates the folder; with no slash the mask applies to the current folder.
    const int slash = pathMask.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? pathMask.left(slash + 1) : QStringLiteral("./");
    const QString mask = slash >= 0 ? pathMask.mid(slash + 1) : pathMask;
    // An empty mask stops here, because a QDir with no name filter would list every file in the
    // folder.
    if (mask.isEmpty())
        return;
    // Masks match without regard to case, as the suite's files are named either way.
    QDir dir(folder, mask, QDir::NoSort, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : dir.entryList())
        QFile::remove(dir.filePath(name));
}

namespace {

QString indiceAsc(const QString &field) { return QStringLiteral("idx") + field + QStringLiteral("Asc"); }
QString indiceDec(const QString &field) { return QStringLiteral("idx") + field + QStringLiteral("Dec"); }

// Replaces the dataset's indexes by the field's ascending and descending ones and selects the
// ascending one.
void AdicionaIndice(platform::db::ClientDataSet &cds, const QString &field)
{
    // All index definitions of the dataset are dropped, not just those of an earlier sorted field.
    cds.clearIndexDefs();
    platform::db::IndexDef asc;
    asc.name = indiceAsc(field);
    asc.fields = field;
    platform::db::IndexDef dec = asc;
    dec.name = indiceDec(field);
    dec.descending = true;
    cds.addIndex(asc);
    cds.addIndex(dec);
    cds.setIndexName(asc.name);
}

bool temIndice(const platform::db::ClientDataSet &cds, const QString &name)
{
    for (const platform::db::IndexDef &d : cds.indexDefs())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool mesmoCampo(const QString &fields, const QString &field)
{
    return fields.trimmed().compare(field, Qt::CaseInsensitive) == 0;
}

} // namespace

void ORDENA_GRID(platform::db::DataSet *dataSet, const QString &fieldName)
{
    auto *cds = dynamic_cast<platform::db::ClientDataSet *>(dataSet);
    if (!cds || !cds->active() || fieldName.isEmpty())
        return;
    if (cds->indexDefs().isEmpty()) {
        // The dataset is already ascending by this field through its field-name ordering, so the
        // first click goes straight to descending.
        if (mesmoCampo(cds->indexFieldNames(), fieldName)) {
            AdicionaIndice(*cds, fieldName);
            cds->setIndexName(indiceDec(fieldName));
        } else {
            AdicionaIndice(*cds, fieldName);
        }
    } else {
        // With "idxNOMEAsc" current and field "NOME", outro is "idxNOMEDec", and the reverse is
        // also true.
        const platform::db::IndexDef atual = cds->currentIndex();
        const QString outro = atual.descending ? indiceAsc(fieldName) : indiceDec(fieldName);
        // The current index is on another field, so sorting restarts ascending on the new one.
        if (!mesmoCampo(atual.fields, fieldName)) {
            AdicionaIndice(*cds, fieldName);
        } else {
            // An index of the field made elsewhere: make ours, then toggle.
            if (!temIndice(*cds, outro))
                AdicionaIndice(*cds, fieldName);
            cds->setIndexName(outro);
        }
    }
    cds->first();
}

void ORDENA_GRID(platform::db::DataSet *, platform::db::DataSetModel *dataSource, int column)
{
    if (!dataSource || !dataSource->dataSet())
        return;
    platform::db::DataSet *ds = dataSource->dataSet();
    // A column that maps to no field of the dataset yields a negative index or one past the end,
    // and is ignored.
    const int field = dataSource->fieldIndex(column);
    if (!ds->active() || field < 0 || field >= ds->fieldCount())
        return;
    ORDENA_GRID(ds, ds->field(field).fieldName());
}

void uniMENSAGEM(const QString &text, platform::ui::DlgType type, platform::ui::Buttons buttons)
{
    platform::ui::messageDlg(text, type, buttons);
}

void uniShowMessage(const QString &text, platform::ui::DlgType type)
{
    platform::ui::messageDlg(text, type, platform::ui::Ok);
}
