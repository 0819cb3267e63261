#pragma once
// The embedded Firebird engine's lock folder. Unless the environment names one, the engine keeps
// its lock files in a system folder that only root and the firebird group may write, and every
// other user gets "Permission denied" at the first attach.
//
// What a lock folder may be depends on the engine's ServerMode (firebird.conf). In Super, the
// default, the engine keeps each database file to one process, so each user may have a private
// folder of their own. In Classic and SuperClassic it shares the file between processes and
// coordinates them only through the lock folder: two processes with different folders write the
// same file without seeing each other and damage it. There every process that opens the database
// must use the one shared folder, and a user who cannot use it is refused.
#include "platform/db/errors.h"

#include <QString>

// The engine's configuration as the client library reads it (honouring $FIREBIRD).
struct ConfiguracaoMotor {
    bool lida = false; // false when it could not be read
    QString modo;      // ServerMode as written; empty for the engine's default (Super)
    QString arquivo;   // the firebird.conf the engine reads
};

// Reads it once per process and keeps the answer. The engine fixes its lock folder when its
// configuration is first read, so without FIREBIRD_LOCK the reading runs in a child process.
ConfiguracaoMotor LeConfiguracaoMotor();

// Whether the engine keeps each database file to one process: Super (or its other name
// ThreadedDedicated), and the default. Any other name counts as shared.
bool ModoExclusivo(const ConfiguracaoMotor &c);

// The engine's own lock folder when FIREBIRD_LOCK is not set (fixed in the engine, not $TMPDIR).
extern const char *const kPastaTravasDoMotor;

// The lock folder the engine uses: FIREBIRD_LOCK, else its own.
QString PastaTravasMotor();

struct PastaTravas {
    QString definida; // the private folder now in FIREBIRD_LOCK; empty when none was set
    QString recusa;   // why local databases may not be opened, in Portuguese; empty when they may
};

// Runs before the engine's first attach. When FIREBIRD_LOCK is not set and the engine's mode is
// exclusive, sets it (and FIREBIRD_TMP, when that is not set either) to the user's private
// folder, mode 0700: "vazerav-firebird" under the runtime folder ($XDG_RUNTIME_DIR), else under
// the cache folder ($XDG_CACHE_HOME, else ~/.cache), else "vazerav-firebird-<uid>" in the
// temporary folder (one where no one else may rename entries: platform::safeTemporaryFolder),
// else (that name taken by another user) a private folder of the program's there, kept to the
// process's end; with no such folder, `recusa` says why. In a shared mode it sets nothing and checks that this user can use the shared folder
// (FIREBIRD_LOCK's, else the engine's own); when not, `recusa` names the setting and the folder.
PastaTravas PreparaPastaTravas();
PastaTravas PreparaPastaTravas(const ConfiguracaoMotor &config);

// Makes the folder when missing (one level) and answers whether it is now a folder of the
// current user, not a symbolic link, with mode 0700 (set when it was wider).
bool PastaPrivada(const QString &pasta);

// The reason for a failed attach when the engine could not use its lock folder (its text names
// the folder), naming the folder and FIREBIRD_LOCK; empty for any other failure.
QString MotivoFalhaPastaTravas(const platform::db::EDBEngineError &erro);
