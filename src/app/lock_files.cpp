/*
 * Builds the Portuguese refusals about the engine's lock files for a local database.
 * lockFilesRefusal runs before an attach; lockEntryFailure explains an attach that raised an
 * error; lockEntryAdvice supplies the remedy for both. The refusal opens with header's account of
 * the ServerMode and the lock folder. It then gives the reason, the remedy and the notice that the
 * program ends. The root check comes first, then the check of the lock-file entries for the
 * database.
 */
#include "app/lock_files.h"
#include "platform/file/lockfiles.h"
#include "platform/file/lockguard.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QString header(const EngineConfig &c, const QString &database, const QString &folder)
{
    // An empty config.file falls back to the bare name "firebird.conf", so the sentence still
    // names a file.
    const QString file = c.file.isEmpty() ? QStringLiteral("firebird.conf") : c.file;
    // what the program lets the engine do there (the guard: no link followed, no second name)
    const QString facts = QStringLiteral("os programas que abrem a base de dados se coordenam por arquivos de travas "
                                         "numa pasta que todos os usuários dela podem alterar; o sistema só deixa o "
                                         "Firebird usar ali arquivos comuns, com um só nome, sem seguir links.");
    // c.read chooses the wording: the configured ServerMode, or an unread configuration treated as
    // a shared mode to be safe.
    const QString t = c.read ? QStringLiteral("O Firebird deste computador está configurado com ServerMode = %1 (arquivo "
                                              "%2). Nesse modo, ")
                                       .arg(c.serverMode, file)
                                   + facts
                             : QStringLiteral("Não foi possível ler o ServerMode do Firebird deste computador (arquivo "
                                              "%1). Por segurança, o sistema o trata como um modo em que ")
                                       .arg(file)
                                   + facts;
    // The last argument tells lockFolderFacts whether FIREBIRD_LOCK chose the folder.
    return t + lockFolderFacts(database, folder, !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"));
}

} // namespace

// Uses readEngineConfig, which reads the configuration once per process and keeps the result.
QString lockFilesRefusal(const QString &database) { return lockFilesRefusal(readEngineConfig(), database); }

QString lockFilesRefusal(const EngineConfig &config, const QString &database)
{
    // An unread configuration is left to lockFolderRefusal to report. Exclusive modes return empty
    // and are never checked here.
    if (!config.problem.isEmpty() || exclusiveMode(config))
        return QString();
    const QString folder = engineLockFolder();
    // Only a root process is checked against a folder that someone other than root may change.
    if (::geteuid() == 0) {
        if (const QString fault = platform::rootOnlyFolderProblem(folder); !fault.isEmpty())
            return header(config, database, folder)
                   + QStringLiteral("\n\nMotivo: este programa está sendo executado "
                                    "como root, e ")
                   + fault
                   + QStringLiteral(". Quem pode alterar a pasta de travas poderia, com um link no nome de uma trava, "
                                    "fazer o root gravar qualquer arquivo deste computador.\n\nSOLUÇÃO:\nExecute o "
                                    "sistema como um dos usuários da base de dados, não como root (de um terminal de "
                                    "root: runuser -u USUÁRIO -- seguido do comando do sistema), como se faz com os "
                                    "programas do Firebird (isql-fb, gfix) nessas bases de dados.\n\nO Sistema será "
                                    "finalizado.");
    }
    // a lock file this process already holds (another connection's) stays the file it uses
    if (const QString fault = platform::firebirdLockFilesProblem(folder, database, platform::holdsLockFileAt);
        !fault.isEmpty())
        return header(config, database, folder) + QStringLiteral("\n\nMotivo: ") + fault
               + QStringLiteral(" A base de dados não foi aberta.\n\nSOLUÇÃO:\n") + lockEntryAdvice()
               + QStringLiteral("\n\nO Sistema será finalizado.");
    // Empty means both checks passed and the attach may go ahead.
    return QString();
}

QString lockEntryFailure(const platform::db::EDBEngineError &error)
{
    platform::RefusedLockEntry entry;
    // With no refused entry recorded, the failure is of another kind and is left to other
    // handlers.
    if (!platform::lastRefusedLockEntry(entry))
        return QString();
    // the engine names the file it could not open ("... for file "<folder>/fb_lock_..."")
    const QString path = QFile::decodeName(entry.path);
    // Requires the engine's message to name the refused file by its last component, between a
    // slash and a quote. For example, ".../fb_lock_x" must appear as "/fb_lock_x\"". A refusal
    // from another open does not match.
    if (!error.message().contains(u'/' + path.section(u'/', -1) + u'"'))
        return QString();
    // The path is cleaned so that the description names the entry in the same form as the
    // pre-attach check.
    const QString problem = platform::lockEntryProblem(QDir::cleanPath(path), entry.st, QFile::decodeName(entry.target));
    if (problem.isEmpty())
        return QString();
    // Adds to the check's wording that the guard, not the engine, stopped the open.
    return problem + QStringLiteral(" O sistema não deixou o Firebird usá-la, e a base de dados não foi aberta.");
}

// DiagnosticoConexao also appends this after a non-empty lockEntryFailure.
QString lockEntryAdvice()
{
    return QStringLiteral("Peça ao administrador do computador que apague essa entrada da pasta de travas (o Firebird "
                          "cria ali só arquivos comuns) e verifique quem a criou: só os usuários da base de dados podem "
                          "alterar essa pasta.");
}
