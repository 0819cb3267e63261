#pragma once
// SQL statements written whole: each statement is one raw string, with a named slot {nome}
// wherever a fragment goes that is built elsewhere (a shared piece, an option of an edition,
// a condition that differs between writers). A reader sees the statement as it is sent.
#include <QString>
#include <QStringView>
#include <initializer_list>

namespace generator::escritores::sql {

struct Fragmento {
    QStringView nome;
    QString texto;
};

// The statement with every slot filled. Its lines are trimmed and joined by single blanks,
// so the text is one line whatever the indentation of the source. A slot without its
// fragment, a fragment without its slot or a brace that opens no slot raises
// std::logic_error: a statement never goes out half filled.
QString comando(QStringView modelo, std::initializer_list<Fragmento> fragmentos = {});

} // namespace generator::escritores::sql
