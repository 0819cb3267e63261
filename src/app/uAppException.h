#pragma once
// The application-wide error handler: turns the platform's and the database's English
// messages into Portuguese boxes and lets the program go on. After a lost connection it
// reconnects the exercise database.
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

// What the handler needs of the main data module's exercise-database connection.
class IConexaoPrincipal {
public:
    virtual ~IConexaoPrincipal() = default;
    // Parameter list, one "Name=Value" per line, as the connection holds it.
    virtual QStringList parametrosConexao() const = 0;
    // Closes the connection and opens it again (the before-connect step runs again).
    virtual void reconectar() = 0;
    // The login, so that it never reaches a box.
    virtual QString usuario() const = 0;
    virtual QString senha() const = 0;
};

class TfrmAppException {
public:
    static TfrmAppException &instance();

    // Shows the translated message for the error; never raises.
    void AppException(const std::exception &error);
    void AppException(std::exception_ptr error);

    // The exercise-database connection of the main data module, while it exists.
    void setConexaoPrincipal(IConexaoPrincipal *conexao) { m_conexao = conexao; }
    IConexaoPrincipal *conexaoPrincipal() const { return m_conexao; }

    // Whether the program runs under a debugger (access violations are shown only then).
    std::function<bool()> sobDepurador;

private:
    TfrmAppException() = default;
    void mensagensBanco(const QString &message, bool reconectaComParametros, bool componenteAcesso);
    void reconectar(bool mostraParametros);
    void estrutura(const QString &message);
    // A connection lost under the program (server restarted, network down): reconnect, then
    // one box that says what happened and whether the connection is back.
    void reconectaAposPerda();

    IConexaoPrincipal *m_conexao = nullptr;
    int m_profundidade = 0;
};

// Makes AppException the handler of every error that escapes an event handler; called on
// every camIniUsuario.
void verificaAppException();
bool appExceptionInstalada();
// Runs fn and hands any error to the handler when it is installed (otherwise the error is
// passed on). Answers false when fn raised.
bool comTratamentoDeErros(const std::function<void()> &fn);

namespace platform::db {
class EDBEngineError;
}
// The engine's codes of a connection lost under the program (read or write on the network
// failed, the attachment shut down, the host unreachable).
bool conexaoPerdida(const platform::db::EDBEngineError &e);

// The Firebird error-code table: the text for a code, empty when the code is not in it.
QString TextoErroIB(long code, const QString &message);

// The program's application object (a QApplication whose notify hands errors here) is in
// app/VovererApplication, in the window library: this part needs no Qt Widgets.
