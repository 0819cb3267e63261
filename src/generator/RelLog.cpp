/*
 * Builds the printed error log of a generation run and fills it with data. defRelLog lays out the
 * page on a fixed grid in millimetres: a page header, three nested groups (file, row, description)
 * and a page footer. relatorio copies every row of the log dataset into the main table and adds
 * two extra one-row sources, "Logo" and "Cliente", taken from DM. It also works out the PDF path
 * from the run's identity, or from the log's own data when the identity is unknown.
 */
#include "generator/RelLog.h"

#include "app/BaseDados.h"
#include "generator/execucao_gerar.h"
#include "generator/uDm_GerarBase.h"
#include "platform/text/inifile.h"
#include "platform/text/blank.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace generator {

using namespace platform::report;

namespace {

constexpr double kLargura = 196.321; // a line across the page

Item texto(double left, double top, double width, double size, bool bold, const QString &prefixo = {},
           const QString &campo = {}, const QString &pipeline = {})
{
    Item i;
    i.kind = ItemKind::Text;
    i.left = left;
    i.top = top;
    i.width = width;
    // 0.3528 converts points to millimetres and 1.3 adds line spacing, so a 10-point text gets a
    // box 10 × 0.3528 × 1.3 ≈ 4.59 mm high.
    i.height = size * 0.3528 * 1.3; // the line of text of that size
    i.pointSize = size;
    i.bold = bold;
    i.prefix = prefixo;
    // Without a field name the item prints only its prefix; callers can still set its source by
    // hand, as the page number and footer dates do.
    if (!campo.isEmpty()) {
        i.source = Source::Field;
        i.field = campo;
        i.pipeline = pipeline;
    }
    return i;
}

Item linha(double top, Qt::PenStyle estilo = Qt::SolidLine)
{
    Item i;
    i.kind = ItemKind::Line;
    i.top = top;
    i.width = kLargura;
    i.penStyle = estilo;
    i.penWidth = 0.26;
    return i;
}

// Turns a dataset field into a QVariant of a matching type; a null field becomes an invalid
// QVariant, which prints as blank.
QVariant valorDe(const platform::db::Field &f)
{
    if (f.isNull())
        return {};
    switch (f.dataType()) {
    case platform::db::FieldType::Date:
        return f.asDate();
    case platform::db::FieldType::Time: {
        const platform::db::Value v = f.value();
        // A time field may hold a QTime directly; otherwise its time is taken from the date-time
        // form of the value.
        if (const QTime *t = v.getIf<QTime>())
            return *t;
        return f.asDateTime().time();
    }
    case platform::db::FieldType::DateTime:
        return f.asDateTime();
    case platform::db::FieldType::SmallInt:
    case platform::db::FieldType::Integer:
    case platform::db::FieldType::LargeInt:
        return f.asInteger();
    case platform::db::FieldType::Blob:
        return f.asBytes();
    // Any type not listed, text included, is passed as a string.
    default:
        return f.asString();
    }
}

// The current row of one of DM's datasets, as a report pipeline.
std::shared_ptr<TableData> registroAtual(const platform::db::DataSet *ds, const QStringList &campos)
{
    // An absent, closed or empty dataset still yields a table with the requested columns but no
    // rows, so items bound to it print nothing.
    auto t = std::make_shared<TableData>(campos);
    if (!ds || !ds->active() || ds->isEmpty())
        return t;
    QVariantList v;
    for (const QString &c : campos) {
        const platform::db::Field *f = ds->findField(c);
        // A column missing from the dataset gets an invalid value rather than failing, so the row
        // always has one value per requested name.
        v << (f ? valorDe(*f) : QVariant());
    }
    t->addRow(v);
    return t;
}

// The folder of the last run's files (the generation window's remembered folder); empty when
// there is none.
QString pastaDaRemessa()
{
    try {
        const platform::IniFile ini(arquivoIni());
        // The setting is trimmed of blanks; a folder that no longer exists on disk counts as none.
        const QString pasta =
            platform::text::trimBlanks(ini.readString(QString::fromUtf16(kSecaoIni), u"CAMINHO"_s, QString())).toString();
        return !pasta.isEmpty() && QDir(pasta).exists() ? pasta : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

ReportDef defRelLog()
{
    ReportDef d;
    d.documentName = u"Report"_s;
    d.title = u"Log de Erros da Geração"_s;
    d.pageSize = QSizeF(210, 297);
    d.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);

    Band &cab = d.pageHeader;
    cab.height = 37.306;
    Item logo;
    logo.kind = ItemKind::Image;
    logo.left = 4.233;
    logo.top = 4.763;
    logo.width = 14.288;
    logo.height = 17.992;
    logo.source = Source::Field;
    logo.field = u"LOGO"_s;
    logo.pipeline = u"Logo"_s;
    cab.items.push_back(logo);
    cab.items.push_back(texto(30.692, 4.763, 165, 14, true, {}, u"CLNT1"_s, u"Cliente"_s));
    cab.items.push_back(texto(30.427, 11.377, 165, 8, false, {}, u"ENDERE"_s, u"Cliente"_s));
    cab.items.push_back(texto(30.163, 15.610, 9, 8, false, u"CNPJ:"_s));
    cab.items.push_back(texto(39.423, 15.610, 60, 8, false, {}, u"CGC"_s, u"Cliente"_s));
    Item pagina = texto(170.392, 2.910, kLargura - 170.392, 8, false, u"Página: "_s);
    pagina.source = Source::PageOfCount;
    cab.items.push_back(pagina);
    Item titulo = texto(0, 21.696, kLargura, 12, true, u"ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"_s);
    titulo.alignment = Qt::AlignHCenter | Qt::AlignTop;
    cab.items.push_back(titulo);
    Item geracao = texto(0, 27.252, kLargura, 12, true, u"DATA/HORA DA GERAÇÃO: "_s, u"DATAHORA"_s);
    geracao.alignment = Qt::AlignHCenter | Qt::AlignTop;
    cab.items.push_back(geracao);
    cab.items.push_back(linha(33.338));

    // the rows print through the group headers
    d.detail.height = 0;

    // The group order arquivo → registro → descricao sets the nesting; a new file heading restarts
    // the row headings under it.
    Group arquivo;
    arquivo.field = u"ARQUIVO"_s;
    arquivo.keepTogether = true;
    arquivo.header.height = 5.821;
    Item faixa;
    faixa.kind = ItemKind::Box;
    faixa.width = kLargura;
    faixa.height = 5.821;
    faixa.fill = QColor(0xD3, 0xD3, 0xD3);
    faixa.penStyle = Qt::NoPen;
    arquivo.header.items.push_back(faixa);
    arquivo.header.items.push_back(texto(1.058, 0.794, 190, 10, true, u"Arquivo: "_s, u"ARQUIVO"_s));
    arquivo.footer.height = 1.058;

    Group registro;
    registro.field = u"REGISTRO"_s;
    registro.keepTogether = true;
    registro.header.height = 8.996;
    registro.header.items.push_back(texto(1.058, 1.852, 190, 10, true, u"Registro: "_s, u"REGISTRO"_s));
    registro.header.items.push_back(linha(7.408));

    Group descricao;
    descricao.field = u"DESCRICAO"_s;
    descricao.keepTogether = true;
    Band &h = descricao.header;
    h.height = 11.642;
    h.items.push_back(texto(1.058, 0.529, 20, 10, true, u"Problema:"_s));
    Item problema = texto(21.696, 0.529, 170.921, 10, false, {}, u"DESCRICAO"_s);
    problema.kind = ItemKind::Memo;
    problema.color = Qt::red;
    problema.justify = true;
    problema.wrapAnywhere = true;
    h.items.push_back(problema);
    // The index is taken right after the push, so it is the position of the problem memo within
    // h.items; the items that follow move down with that memo as it grows.
    const int iProblema = int(h.items.size()) - 1;
    Item rotuloSolucao = texto(1.058, 5.556, 20, 10, true, u"Solução:"_s);
    // Both solution items follow the problem memo, so a long problem text pushes the solution down
    // instead of overlapping it.
    rotuloSolucao.shiftWith = iProblema;
    h.items.push_back(rotuloSolucao);
    Item solucao = texto(21.696, 5.556, 170.921, 10, false, {}, u"RESOLVER"_s);
    solucao.kind = ItemKind::Memo;
    solucao.justify = true;
    solucao.shiftWith = iProblema;
    h.items.push_back(solucao);
    // The dotted line follows the solution memo, so it stays below the text however many lines the
    // solution wraps to.
    const int iSolucao = int(h.items.size()) - 1;
    Item pontilhado = linha(10.848, Qt::DotLine);
    pontilhado.shiftWith = iSolucao;
    h.items.push_back(pontilhado);
    descricao.footer.height = 1.852;
    descricao.footer.items.push_back(linha(0.926));

    // Groups are copied into the definition by value, so every change to them has to happen before
    // this line.
    d.groups = {arquivo, registro, descricao};

    Band &rod = d.pageFooter;
    rod.height = 10.583;
    Item data = texto(0, 3.175, 30, 8, false, u"Data: "_s);
    data.source = Source::PrintDate;
    rod.items.push_back(data);
    Item hora = texto(31.75, 3.175, 30, 8, false, u"Hora: "_s);
    hora.source = Source::PrintTime;
    rod.items.push_back(hora);
    return d;
}

Report TRelLog::relatorio() const
{
    // The order matters: index 6 (DATA) and index 7 (HORA) are read back below to build the extra
    // DATAHORA column.
    static const QStringList campos{u"STATUS"_s,    u"TIPOARQUIVO"_s, u"ARQUIVO"_s, u"REGISTRO"_s,
                                    u"DESCRICAO"_s, u"RESOLVER"_s,    u"DATA"_s,    u"HORA"_s};
    auto linhas = std::make_shared<TableData>(campos + QStringList{u"DATAHORA"_s});
    if (m_log.active() && !m_log.isEmpty()) {
        // Field pointers are looked up once, outside the row loop; a name the dataset lacks stays
        // null and gives an empty value in every row.
        std::vector<const platform::db::Field *> f;
        for (const QString &c : campos)
            f.push_back(m_log.findField(c));
        // m_log is held by reference, so this const method still moves the cursor; the starting
        // record is saved and put back after the walk.
        const int volta = m_log.recNo();
        m_log.first();
        while (!m_log.eof()) {
            QVariantList v;
            for (const auto *campo : f)
                v << (campo ? valorDe(*campo) : QVariant());
            // DATAHORA joins date and time with a space and trims the result, so an empty time
            // leaves just the date.
            v << platform::text::trimBlanks(displayText(v[6]) + u' ' + displayText(v[7])).toString();
            linhas->addRow(std::move(v));
            m_log.next();
        }
        if (volta > 0)
            m_log.setRecNo(volta);
    }
    Report r(defRelLog(), linhas);
    r.setPipeline(u"Logo"_s, registroAtual(DM ? &DM->CdsLogo : nullptr, {u"LOGO"_s}));
    const auto cliente = registroAtual(DM ? &DM->CdsCliente : nullptr, {u"CLNT1"_s, u"ENDERE"_s, u"CGC"_s});
    r.setPipeline(u"Cliente"_s, cliente);

    // "Salvar em PDF" and printing to a file propose "Log de Erros - <entity of the run> -
    // <month>-<year>.pdf" beside the files, so that the logs of two entities or months differ
    QStringList nome{u"Log de Erros"_s};
    if (identificacao.conhecida()) {
        // The company number is zero-padded to three digits (7 becomes "007") and the month to two
        // (3 becomes "03"), so file names sort in order.
        const QString numero = u"%1"_s.arg(identificacao.empresa, 3, 10, QLatin1Char('0'));
        const QString entidade = platform::text::trimBlanks(identificacao.entidade).toString();
        nome << (entidade.isEmpty() ? numero : numero + u" - "_s + entidade);
        nome << u"%1-%2"_s.arg(identificacao.mes, 2, 10, QLatin1Char('0')).arg(identificacao.ano);
    } else {
        // a log saved without its run's identity: the client record and the date of the run
        if (const QString entidade = displayText(cliente->rowCount() ? cliente->value(0, u"CLNT1"_s) : QVariant());
            !entidade.isEmpty())
            nome << entidade;
        // The first row's DATA is used when it holds a valid date; otherwise the report's print
        // date names the file.
        const QVariant data = linhas->rowCount() ? linhas->value(0, u"DATA"_s) : QVariant();
        nome << (data.isValid() && data.toDate().isValid() ? data.toDate() : r.printTime().date()).toString(u"dd-MM-yyyy"_s);
    }
    const QString pasta = pastaDaRemessa();
    // The joined name goes through safeFileName before ".pdf" is added; with no remembered folder
    // the PDF is proposed in the home directory.
    const QString arquivo = safeFileName(nome.join(u" - "_s)) + u".pdf"_s;
    r.def().pdfPath = pasta.isEmpty() ? QDir::home().filePath(arquivo) : QDir(pasta).filePath(arquivo);
    return r;
}

} // namespace generator
