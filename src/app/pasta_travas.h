#pragma once
// The embedded Firebird engine's lock folder. Unless the environment names one, the engine keeps
// its lock files in a system folder that only root and the firebird group may write, and every
// other user gets "Permission denied" at the first attach. So each user gets a private folder of
// their own. The lock folder only coordinates the engine's own processes: the database file itself
// stays locked by the engine that opened it, and an engine with another lock folder is refused.
#include <QString>

// When FIREBIRD_LOCK is not set, sets it (and FIREBIRD_TMP, when that is not set either) to the
// user's private folder, mode 0700: "vazerav-firebird" under the runtime folder ($XDG_RUNTIME_DIR),
// else under the cache folder ($XDG_CACHE_HOME, else ~/.cache), else "vazerav-firebird-<uid>" in
// the temporary folder. Runs before the engine's first attach. Answers the folder it set; empty
// when the environment named one already, or when no private folder could be made (the engine's
// own default stays).
QString PreparaPastaTravas();

// Makes the folder when missing (one level) and answers whether it is now a folder of the
// current user, not a symbolic link, with mode 0700 (set when it was wider).
bool PastaPrivada(const QString &pasta);
