#pragma once
// Files of a run that live in folders several users of one computer may share: the exercise
// folder beside a local database (DIDAVIVOZIZU.INI) and the program folder (LOG_ERROS.XML).
// The checked save puts a new file beside the older one and renames it over it, so the user
// needs write access to the folder and to the older file, and, in a folder with the sticky
// bit, to own it. A colleague's file made under umask 022 fails that; the run asks before it
// writes anything.
#include <QString>

namespace generator {

// Empty when this user may write `arquivo` (make it, or replace the one there); otherwise the
// refusal in Portuguese: the file or folder, its owner, group and mode, and what the users of
// a shared folder need. Errors other than a refused access are left to the save itself.
QString recusaArquivoCompartilhado(const QString &arquivo);

} // namespace generator
