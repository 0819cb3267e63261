#pragma once
// What is wrong with a database, in Portuguese, from the engine's error: a file in use by
// another program, missing, damaged or not a database, of another on-disk version, or a table
// or column that the database lacks (named). The engine's own text follows as a detail.
#include "platform/db/errors.h"

#include <QString>

// The kind of failure, from the engine's error codes (and its text where codes say little).
enum class FalhaBanco { Nenhuma, EmUso, NaoEncontrado, Danificado, OutraVersao, TabelaAusente, ColunaAusente };

FalhaBanco classificaErroBanco(const platform::db::EDBEngineError &erro);

// The sentence for the failure, without the detail; empty for an error outside the kinds
// above. `arquivo` names the database file when the caller knows it.
QString motivoErroBanco(const platform::db::EDBEngineError &erro, const QString &arquivo = QString());

// The message to show: the sentence, then "Detalhe: " and the engine's text. Empty for an
// error outside the kinds above.
QString mensagemErroBanco(const platform::db::EDBEngineError &erro, const QString &arquivo = QString());

// The test connection's answer, as StatusConexao makes it but saying why: empty when the
// database opened, else the message (as mensagemErroBanco, or the engine's text).
QString DiagnosticoConexao(const QString &arquivo, const QString &codigo, FalhaBanco *falha = nullptr);
