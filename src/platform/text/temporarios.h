#pragma once
// The stale temporaries of the checked save (arquivo_seguro.h) of several files of one folder.
#include <QString>
#include <QStringList>

namespace platform {

// removeTemporariosAntigos for every name of `nomes` in `pasta`, with one listing of the
// folder (a share answers each slowly). Answers how many went.
int removeTemporariosAntigos(const QString &pasta, const QStringList &nomes);

} // namespace platform
