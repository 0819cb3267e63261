#pragma once
// TrataErros: the suite's settings file in force (VOVERER.INI) and the folders and database
// paths built from it, plus a few process and environment routines.
//
// On Linux local folders use "/"; paths as a database server sees them keep the server's
// separator ("/" when SO_Servidor is LINUX, else "\"). Fixed file names are found in local
// folders without regard to letter case.
#include <QString>
#include <functional>

class IFiltroEntidade;

// The suite's default installation folder (Diretorio_Servidor when the key is missing).
inline constexpr const char16_t kDiretorioServidorPadrao[] = u"/opt/VOVERER_8/";

// The program folder, ending with "/": the executable's folder unless another was set
// (tests, or a launcher that keeps the program elsewhere). Empty brings the default back.
QString PastaPrograma();
void setPastaPrograma(const QString &folder);

// The error translation installs the application-wide handler through this hook; every
// camIniUsuario calls it.
void setVerificaAppException(std::function<void()> installer);

// The file of a fixed name in a local folder, found without regard to letter case; the
// folder followed by the name as given when no such file exists.
QString ArquivoLocal(const QString &folder, const QString &name);

// The folder, ending with "/", that holds the settings file in force: the program folder
// or, when TERMINAL_SERVICES is "S", the user's own folder, into which the file is copied
// when it is missing there (always when substituir is true). Falls back to the program
// folder when the copy cannot be made. The copy is one file whatever spelling the caller
// gives: Voverer.ini, or a copy an older version made under another spelling (see
// ArquivoIniUsuario); it is made through the checked save, only for the user (0600).
QString camIniUsuario(const QString &arqIni, bool substituir = false);
// The settings file in force itself, in the folder camIniUsuario gives: the program folder's
// found without regard to letter case; in the user's folder, Voverer.ini when it is there, else
// a copy of an older version under another spelling (the first in the order of their
// characters, VOVERER.INI before Voverer.INI), else Voverer.ini. Every reader asks here.
QString ArquivoIniUsuario(const QString &arqIni = QStringLiteral("VOVERER.INI"));

// A setting that names a program to run (BLOCO_NOTAS of section ZUZODIDE2013), from the settings
// file in force, read and judged through one descriptor. The program is started only when no one
// but this user and root may change that file or put another in its place (its owner, its write
// bits and access list, the folders and links on its path; a file on a disk that may store no
// modes, or reached through a folder on one, counts as one others may change); else `outros` says
// who else may, in Portuguese (the file with its owner, group and mode), and `conselho` how the
// user gets a file only the user may change (on such a disk: the per-user copy, never a chmod),
// naming the per-user file ArquivoIniUsuario gives. The desktop's own opener, "xdg-open" without
// a folder, is started from any file: it runs nothing the writer chose. A copy of the settings
// file made for the user (TERMINAL_SERVICES) from a file someone else may change holds none of
// these settings but that one: every line the settings reader would take one from is dropped,
// every other byte kept.
struct ProgramaConfigurado {
    QString programa; // as written; empty when not set
    QString arquivo;  // the settings file read
    QString outros;   // empty when the program may be started
    QString conselho;
};
ProgramaConfigurado LeProgramaConfigurado(const QString &chave = QStringLiteral("BLOCO_NOTAS"));

// A server key as the Firebird client takes it: "host", "host/port", "[IPv6 address]/port".
// A port written after a colon ("host:3051", "[::1]:3051"), a common slip, is read as if after
// the "/"; a bare IPv6 address and anything else keep their spelling.
QString ServidorFirebird(const QString &servidor);

// The folder or database path of a folder code ("B", "D", "TB", "TD", ...), read anew from
// the settings file in force. Creates the local folders that the code calls for; raises
// platform::Exception "Não é possível criar o diretório: <folder>" when it cannot, and
// EConvertError for a year offset when Ano is not a number.
QString CaminhoDB(const QString &codigo);

// The suite's fixed database login. VAZERAV_DB_USER, VAZERAV_DB_PASSWORD and VAZERAV_DB_ROLE
// in the environment replace it. Never shown, logged or written anywhere.
struct LoginBanco {
    QString usuario;
    QString senha;
    QString papel;
};
LoginBanco LoginPadrao();

// True when the database file in the folder of the code (its first "D" read as "B", so "TD"
// tests the "TB" folder) can be opened with the fixed login. Never raises.
bool StatusConexao(const QString &arquivo, const QString &codigo);

// The executable's file name in lower case, without extension.
QString GetNomeAplicacao();
QString GetEnvVarValue(const QString &name);
// Starts the program named first in the command line with the rest as its arguments
// (double quotes group an argument), without a shell and without waiting for it.
bool AbreModulo(const QString &commandLine);

// The entity filter clause of the entity parameter object; empty without one.
QString FiltraDB(const QString &alias, const QString &tipo, const IFiltroEntidade *entidade);
