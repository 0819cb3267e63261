/*
 * Scans the template one character at a time and builds each line, swapping every {name} for the
 * text of the fragment with that name and marking that fragment as used. At each newline the line
 * is trimmed and appended with one blank. Once the scan ends, any fragment left unused raises.
 */
#include "generator/sql_texto.h"

#include "platform/text/blank.h"

#include <stdexcept>
#include <vector>

namespace generator::escritores::sql {

using namespace Qt::StringLiterals;

namespace {

// A slot name runs over letters, digits and underscores only.
bool deNome(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

[[noreturn]] void falha(const QString &texto) { throw std::logic_error(texto.toStdString()); }

} // namespace

QString comando(QStringView modelo, std::initializer_list<Fragmento> fragmentos)
{
    std::vector<bool> usado(fragmentos.size(), false);
    QString r;
    r.reserve(modelo.size() + 64);
    const auto poeLinha = [&r](QStringView linha) {
        linha = platform::text::trimBlanks(linha);
        if (linha.isEmpty())
            return;
        if (!r.isEmpty())
            r += u' ';
        r += linha;
    };

    QString linha;
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        if (c == u'\n') {
            poeLinha(linha);
            linha.clear();
            continue;
        }
        if (c != u'{') {
            linha += c;
            continue;
        }
        qsizetype fim = i + 1;
        while (fim < modelo.size() && deNome(modelo[fim]))
            ++fim;
        // Raises for a brace with no name, a name that reaches the end, or any other character
        // after the name. For example, "{a b}" stops at the blank and fails.
        if (fim == i + 1 || fim >= modelo.size() || modelo[fim] != u'}')
            falha(u"Marcador malformado no comando SQL: "_s + modelo.mid(i, 20).toString());
        const QStringView nome = modelo.mid(i + 1, fim - i - 1);
        qsizetype k = 0;
        const Fragmento *achado = nullptr;
        for (const Fragmento &f : fragmentos) {
            if (f.nome == nome) {
                achado = &f;
                // Only the first fragment with a given name is marked, so a second fragment with
                // the same name stays unused and raises below.
                usado[k] = true;
                break;
            }
            ++k;
        }
        if (!achado)
            falha(u"Marcador sem fragmento no comando SQL: {"_s + nome.toString() + u'}');
        // Fragment text goes in as it is: only the template's own newlines end a line.
        linha += achado->texto;
        i = fim;
    }
    // The last line has no newline after it.
    poeLinha(linha);

    qsizetype k = 0;
    for (const Fragmento &f : fragmentos)
        if (!usado[k++])
            falha(u"Fragmento sem marcador no comando SQL: "_s + f.nome.toString());
    return r;
}

} // namespace generator::escritores::sql
