#pragma once
// Files of a run that live in folders several users of one computer may share: the exercise
// folder beside a local database (DIDAVIVOZIZU.INI), the program folder (LOG_ERROS.XML) and the
// output folder (the remittance files). The checked save puts a new file beside the older one
// and renames it over it, so the user needs write access to the folder and to the older file,
// and, in a folder with the sticky bit, to own it. A colleague's file made under umask 022
// fails that; the run asks for every file before it writes anything.
#include <QString>
#include <QStringList>

namespace generator {

// Empty when this user may write every one of `arquivos` (make it, or replace the one there);
// otherwise one refusal in Portuguese that names each file the run would be refused for: the
// file or folder, its owner, group and mode (files alike in one folder together), and once, at
// the end, what the users of a shared folder need. A file or folder of the user's own that is
// protected against writing is told as such, with the chmod that frees it (or, for a file, its
// removal), and needs no group advice. Errors other than a refused access are left to the save
// itself.
QString recusaArquivosCompartilhados(const QStringList &arquivos);

} // namespace generator
