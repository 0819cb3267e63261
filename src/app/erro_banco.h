#pragma once
// What is wrong with a database, in Portuguese, from the engine's error: a file in use by
// another program, missing, damaged or not a database, of another on-disk version, a table or
// column that the database lacks (named), or a server that does not answer, answers as
// something other than Firebird, or refuses the login. The engine's own text follows as a
// detail. One table of the engine's codes serves every message that names these failures.
#include "platform/db/errors.h"

#include <QString>

#include <optional>

// The kind of failure, from the engine's error codes (and its text where codes say little).
enum class FalhaBanco {
    Nenhuma,
    EmUso,
    NaoEncontrado,
    Danificado,
    OutraVersao,
    TabelaAusente,
    ColunaAusente,
    NaoEhFirebird,       // something else answers at the server's address
    ServidorSemResposta, // no server, the wrong name or port, the network down
    LoginRecusado,
    ArquivoInacessivel, // an I/O error on the file that says no more
};

FalhaBanco classificaErroBanco(const platform::db::EDBEngineError &erro);

// What is wrong with the file, to follow its name ("O banco de dados "X""): "está danificado
// ou não é um banco de dados.", ...; empty for a kind that is not about the file itself.
QString predicadoFalhaBanco(FalhaBanco falha);

// The sentence for the failure, without the detail; empty for an error outside the file kinds,
// the missing table or column and the non-Firebird server. `arquivo` names the database file
// when the caller knows it.
QString motivoErroBanco(const platform::db::EDBEngineError &erro, const QString &arquivo = QString());

// The message to show: the sentence, then "Detalhe: " and the engine's text. Empty when
// motivoErroBanco is.
QString mensagemErroBanco(const platform::db::EDBEngineError &erro, const QString &arquivo = QString());

// The Windows share a folder of the desktop's (gvfs) names: "smb-share:" and key=value pairs in
// any order, separated by commas, each value escaped as %XX where needed (server and share
// always; domain, user and port where the desktop connected with them); nullopt for any other name.
struct CompartilhamentoGvfs {
    QString servidor, nome, dominio, usuario, porta;
};
std::optional<CompartilhamentoGvfs> compartilhamentoGvfs(const QString &pasta);

// A local database whose path holds ':' in a folder's name, as the desktop's view of a Windows
// share does (/run/user/UID/gvfs/smb-share:server=HOST,share=NAME/..., other keys among them):
// the engine reads what comes before the ':' as a server's name and never looks for the file here.
// The reason and the way out (the share mounted where no ':' is on the path, with the domain, user
// and port the desktop connected with, a placeholder for a user the folder's name does not hold,
// and this user and group as the owners of the mount's files; or a local copy), in Portuguese, to
// follow "Motivo: "; empty for any other name: a "server:path" does not begin with "/".
QString motivoCaminhoComDoisPontos(const QString &database);

// The test connection's answer, as StatusConexao makes it but saying why: empty when the
// database opened, else the message (as mensagemErroBanco, or the engine's text). `caminho`
// receives the database as the connection named it.
QString DiagnosticoConexao(const QString &arquivo, const QString &codigo, FalhaBanco *falha = nullptr,
                           QString *caminho = nullptr);
