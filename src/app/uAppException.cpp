/*
 * Turns any exception the program raises into a Portuguese message box, and reconnects when the
 * database connection was lost. comTratamentoDeErros runs a call and, once verificaAppException
 * has created the single TfrmAppException, hands what it throws to AppException, which picks a
 * branch by the exception's dynamic type: engine codes go through TextoErroIB, engine and dataset
 * messages through mensagensBanco's English-text patterns, and unrecognised types through
 * estrutura. Both reconnect paths use the instance's m_conexao; m_profundidade, raised for each
 * AppException call, keeps a failed reconnect from recursing.
 */
#include "app/uAppException.h"
#include "app/erro_banco.h"
#include "app/TrataErros.h"

#include "platform/db/errors.h"
#include "platform/db/ib_error.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"

#include <QRegularExpression>

using platform::ui::Icon;
using platform::ui::Message;

namespace {

// Joins the lines of every message text built below.
constexpr char16_t CR = u'\n';
// Set by verificaAppException; until then comTratamentoDeErros lets exceptions pass through
// uncaught.
bool g_instalada = false;

// Every box of the handler tells of an error: the error icon unless a warning is meant.
void caixa(const QString &texto, Icon icone = Icon::Error, const QString &titulo = QStringLiteral("Atenção"))
{
    platform::ui::messageService().show(Message{titulo, texto, icone, platform::ui::Ok});
}

// Text that starts at pos and runs to the next line feed (or the end), at most max characters.
QString ateQuebra(const QString &s, qsizetype pos, qsizetype max = -1)
{
    // A start at or past the end gives an empty line, so a message shorter than the fixed offset
    // estrutura uses yields an empty name.
    if (pos >= s.size())
        return QString();
    qsizetype end = s.indexOf(u'\n', pos);
    if (end < 0)
        end = s.size();
    QString r = s.mid(pos, end - pos);
    // The cut to max comes before the carriage return is chopped, so "Ab\r" with no limit gives
    // "Ab", and text from lines ending in CR LF loses the CR.
    if (max >= 0 && r.size() > max)
        r.truncate(max);
    if (r.endsWith(u'\r'))
        r.chop(1);
    return r;
}

// Advice lines shared by the structure-error boxes of mensagensBanco and estrutura.
const QString kSolucaoAtualiza = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComo =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");

} // namespace

// A function-local static, built on the first call. Its depth count and connection are shared by
// every caller.
TfrmAppException &TfrmAppException::instance()
{
    static TfrmAppException inst;
    return inst;
}

// Builds the instance up front and turns on the catching in comTratamentoDeErros. Calling it again
// changes nothing.
void verificaAppException()
{
    TfrmAppException::instance();
    g_instalada = true;
}

bool appExceptionInstalada() { return g_instalada; }

// Only the listed codes get a Portuguese text. Any other code returns empty, which AppException
// takes as a reason to show the engine's own message. Where message is appended, it follows the
// text with no separator.
QString TextoErroIB(long code, const QString &message)
{
    switch (code) {
    case 335544321:
        return QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte");
    case 335544324:
        return QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + message;
    case 335544346:
        return QStringLiteral("Tabelas de Sistema Corrompidas");
    case 335544363:
        return QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ");
    case 335544375:
        return QStringLiteral("O Serviço do Interbase está desligado.") + CR + QStringLiteral("Causas prováveis:") + CR
               + QStringLiteral("(*) O Interbase Server não foi instalado") + CR
               + QStringLiteral("(*) O Interbase Server foi desinstalado do Servidor") + CR
               + QStringLiteral("(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows") + CR
               + QStringLiteral("digite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
    case 335544402:
    case 335544415:
        return QStringLiteral("Internal ERROR. ") + message;
    case 335544404:
        return QStringLiteral("Foi detecado corrupção no Banco de Dados.") + CR
               + QStringLiteral(" Anote o módulo que está operando e contate ")
               + QStringLiteral("o suporte técnico do sistema.");
    case 335544451:
        return QStringLiteral("A atualização atual conflita com outro processo na rede") + CR
               + QStringLiteral("O Registro pode estar sendo atualizado por outro Usuário");
    case 335544466:
        return QStringLiteral("Este registro não pode ser excluído porque") + CR
               + QStringLiteral("Existem outros que dependem dele e que não foram excluídos");
    case 335544472:
        return QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + message;
    case 335544517:
        return QStringLiteral("Exceção encontrata no banco de dados. ") + message;
    case 335544531:
        return QStringLiteral("Voce não pode entrar com um Registro NULO.");
    case 335544665:
        return QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado");
    case 335544676:
        return QStringLiteral("Falta de Memória no Servidor Interbase");
    case 335544706:
        return QStringLiteral("O Nome do Servidor não foi Encontrado ") + message;
    case 335544721:
        return QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + message;
    case 335544722:
        return QStringLiteral("Erro na Conexão de Rede Local ") + message;
    case 335544726:
        return QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede");
    case 335544741:
        return QStringLiteral("Base de Dados está fora do ar. Favor entrar") + CR
               + QStringLiteral("em contato com o responsável pela rede na ") + CR
               + QStringLiteral("localidade selecionada ou tente mais tarde.");
    case 335544751:
        return QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido");
    case 335544753:
        return QStringLiteral("Usuário Já Existente no Interbase");
    case 335544754:
        return QStringLiteral("Erro Adicionando Usuário");
    case 335544755:
        return QStringLiteral("Erro Modificando dados do Usuário");
    case 335544756:
        return QStringLiteral("Erro deletando Usuário do Servidor Interbase");
    default:
        return QString();
    }
}

// A null pointer shows nothing. A non-standard exception becomes a generic platform::Exception.
// Both paths go through the std::exception overload, so its depth guard applies.
void TfrmAppException::AppException(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        AppException(e);
    } catch (...) {
        AppException(platform::Exception(QStringLiteral("Erro desconhecido.")));
    }
}

// Each call raises the count for its duration. Once the count exceeds one, a nested call returns
// without showing anything, so a reconnect that fails inside reconectar can report once but cannot
// recurse.
void TfrmAppException::AppException(const std::exception &error)
{
    // a failed reconnect comes back here once; never loop
    if (m_profundidade > 1)
        return;
    ++m_profundidade;
    // Everything is inside the catch-all, so no box or reconnect failure escapes into the caller's
    // error path.
    try {
        // A platform::Exception carries its own QString text. Other exceptions use what(), decoded
        // in the local encoding.
        const auto *pe = dynamic_cast<const platform::Exception *>(&error);
        const QString message = pe ? pe->message() : QString::fromLocal8Bit(error.what());

        // The branches are tried in order and the first match wins, so the lost-connection check
        // comes before the code table and before the generic engine and dataset branches.
        if (dynamic_cast<const platform::db::EAbort *>(&error)) {
            // a silent abort: nothing to show
        } else if (const auto *perdida = dynamic_cast<const platform::db::EDBEngineError *>(&error);
                   perdida && conexaoPerdida(*perdida)) {
            // The failed operation is not retried here; reconectaAposPerda only restores the
            // connection and tells the user.
            reconectaAposPerda();
        } else if (const auto *ib = dynamic_cast<const platform::db::EIBInterBaseError *>(&error)) {
            // the database's own message for a code outside the table, never silence
            QString texto = TextoErroIB(ib->ibErrorCode(), message);
            // A code outside TextoErroIB's table falls back to the raw message.
            if (texto.isEmpty())
                texto = message;
            // When both are empty, nothing is shown.
            if (!texto.isEmpty())
                caixa(texto);
        } else if (const auto *eng = dynamic_cast<const platform::db::EDBEngineError *>(&error);
                   eng && !mensagemErroBanco(*eng).isEmpty()) {
            // a database in use, missing, damaged or of another version, a missing table or column
            caixa(mensagemErroBanco(*eng), Icon::Error, QStringLiteral("Erro na Base de Dados"));
        } else if (dynamic_cast<const platform::db::EDBEngineError *>(&error)) {
            // An engine error that mensagemErroBanco cannot explain: a library load failure
            // mentioning the architecture gets the client-library advice with the raw text two
            // lines below. Any other such error goes to mensagensBanco with reconnect parameters
            // hidden.
            const QString lower = message.toLower();
            if (lower.contains(QLatin1String("cannot load vendor library")) && lower.contains(QLatin1String("architecture")))
                caixa(QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de mesma "
                                     "versão e 32 bits (x86).")
                          + CR + CR + message,
                      Icon::Error);
            else
                mensagensBanco(message, false, true);
        } else if (dynamic_cast<const platform::db::EDatabaseError *>(&error)) {
            // Dataset errors pass true, so a connection failure found in the text shows the
            // connection parameters before reconnecting.
            mensagensBanco(message, true, false);
        } else if (dynamic_cast<const platform::EConvertError *>(&error)) {
            // The raw message follows the colon directly, with no space.
            caixa(QStringLiteral("Data ou Número Inválido.") + CR
                  + QStringLiteral(
                      " Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:")
                  + message);
        } else {
            // An unrecognised type: estrutura looks for unknown tables, unknown columns or a
            // dropped connection before the generic box.
            estrutura(message);
        }
    } catch (...) {
        // the handler never raises
    }
    --m_profundidade;
}

// Matches English message texts in a fixed order; the first match shows its box and returns. The
// order matters: a message exactly equal to "Key violation" gets the warning, while a longer one
// containing it reaches the later branch and shows the raw text. componenteAcesso is unused.
void TfrmAppException::mensagensBanco(const QString &m, bool reconectaComParametros, bool componenteAcesso)
{
    Q_UNUSED(componenteAcesso);
    const QString upper = m.toUpper();
    const QString titEstrutura = QStringLiteral("ERRO DE ESTRUTURA");

    // Returns the text between the first pair of single quotes at or after from. It runs to the
    // end when the closing quote is missing, and is empty when there is no quote. For "Field
    // 'NOME' not found" it gives NOME.
    auto campoEntreAspas = [&](qsizetype from) {
        const qsizetype open = m.indexOf(u'\'', from);
        if (open < 0)
            return QString();
        const qsizetype close = m.indexOf(u'\'', open + 1);
        return close < 0 ? m.mid(open + 1) : m.mid(open + 1, close - open - 1);
    };
    // The search for "Field" is case-sensitive, unlike the upper-cased phrase checks beside it.
    const qsizetype posField = m.indexOf(QLatin1String("Field"));

    if (posField >= 0 && upper.contains(QLatin1String("NOT FOUND"))) {
        // The table is whatever precedes "Field" minus two characters, trimmed, with colons
        // removed. For "CLIENTES: Field 'CODIGO' not found", posField is 10 and left(8) gives
        // CLIENTES. "Field" at index 0 or 1 gives an empty name.
        const QString tabela = m.left(std::max<qsizetype>(0, posField - 2)).trimmed().remove(u':');
        const QString campo = campoEntreAspas(posField);
        caixa(QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ") + tabela
                  + QStringLiteral("!! ") + CR + kSolucaoAtualiza + CR + kComo + CR + CR
                  + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                   "tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
              Icon::Error, titEstrutura);
        return;
    }
    if (posField >= 0 && upper.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        const QString campo = campoEntreAspas(posField);
        caixa(QStringLiteral("O Tipo do Campo \"") + campo + QStringLiteral("\" foi modificado !!  ") + CR + kSolucaoAtualiza
                  + CR
                  + QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                                   "\"Correção da Estrutura\"!!!")
                  + CR + CR
                  + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela "
                                   "internet no site."),
              Icon::Error, titEstrutura);
        return;
    }
    // Exact equality, so only the bare message gets this warning.
    if (m == QLatin1String("Key violation")) {
        caixa(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), Icon::Warning);
        return;
    }
    if (m == QLatin1String("Master has detail records. Cannot delete or modify.")) {
        caixa(QStringLiteral("Não é possivel deletar este registro.") + CR
              + QStringLiteral("Está sendo utilizado em outro(s) cadastro(s).") + CR + CR
              + QStringLiteral("Verifique e tente novamente..."));
        return;
    }
    if (m.contains(QLatin1String("a valid date"))) {
        caixa(QStringLiteral("Data inválida, favor redigitá-la."));
        return;
    }
    // Example: in "Field 'NOME' must have a value", must is 13 and f is 0, so start is 6 and
    // mid(6, 6) gives 'NOME' with its quotes. Without "Field " the start stays 6. The name is
    // empty when nothing lies between start and the blank before "must".
    if (const qsizetype must = m.indexOf(QLatin1String("must have a value")); must >= 0) {
        // "Field 'NOME' must have a value": from the 7th character to the blank before "must";
        // a dataset name before "Field" is skipped
        const qsizetype f = m.lastIndexOf(QLatin1String("Field "), must);
        const qsizetype start = f >= 0 ? f + 6 : 6;
        const QString campo = must - 1 > start ? m.mid(start, must - 1 - start) : QString();
        caixa(QStringLiteral("O Campo ") + campo + QStringLiteral(" deve ser preenchido!!"));
        return;
    }
    if (m.contains(QLatin1String("Record locked by another user"))) {
        caixa(QStringLiteral("Acesso ao registro foi negado.") + CR + CR
              + QStringLiteral("O mesmo esta em uso por outro usuário.") + CR + CR
              + QStringLiteral("Verifique, ou tente mais tarde."));
        return;
    }
    if (m == QLatin1String("Record/Key deleted")) {
        caixa(QStringLiteral("Este registro foi excluído por outro usuário!!"));
        return;
    }
    if (const qsizetype p = m.indexOf(QLatin1String("Field value required")); p >= 0) {
        // "Field:" is searched from the start of the text. The name stays empty when it is absent.
        const qsizetype f = m.indexOf(QLatin1String("Field:"));
        QString campo;
        if (f >= 0)
            campo = m.mid(f + 7, f + 28);
        caixa(QStringLiteral("O Campo ") + campo + QStringLiteral(" deve ser preenchido!!"));
        return;
    }
    if (m == QLatin1String("Cannot perform this operation on a closed dataset")) {
        caixa(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
        return;
    }
    if (m.contains(QLatin1String("There is no default printer currently selected"))) {
        caixa(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
        return;
    }
    if (m.contains(QLatin1String("Table does not exist"))) {
        // The file name is the text from one character past "File:" to the end. Without "File:",
        // nothing follows the arrow.
        const qsizetype f = m.indexOf(QLatin1String("File:"));
        caixa(QStringLiteral("O Arquivo não existe. -> ") + (f >= 0 ? m.mid(f + 6) : QString()));
        return;
    }
    if (m.contains(QLatin1String("Dataset not in edit or insert mode"))) {
        caixa(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
        return;
    }
    if (m.contains(QLatin1String("Cannot focus a disable"))) {
        caixa(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
        return;
    }
    if (m.contains(QLatin1String("empty dataset"))) {
        caixa(QStringLiteral("Operação inválida em uma tabela vazia!!"));
        return;
    }
    if (m.contains(QLatin1String("Circular datalinks are not"))) {
        caixa(QStringLiteral("Ocorreu um Circular Datalink!!"));
        return;
    }
    if (m.contains(QLatin1String("is not a valid floating point"))) {
        caixa(QStringLiteral("Número inválido favor redigitá-lo!"));
        return;
    }
    // Catches key violations whose text holds more than the exact phrase matched earlier, and
    // shows the full text.
    if (m.contains(QLatin1String("Key violation"))) {
        caixa(QStringLiteral("Violação de chave primária! Código já existe! Verifique! ") + CR + m);
        return;
    }
    if (m.contains(QLatin1String("Invalid input value."))) {
        caixa(QStringLiteral(
            "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"));
        return;
    }
    // Example: "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100."
    // gives valor 150 and campo PercConsumo. The 20 skipped characters are "The allowed range is",
    // leaving " 0 to 100.", which splits at the first "to" into 0 and "100." with its period. With
    // no range sentence, both bounds stay empty.
    if (const qsizetype p = m.indexOf(QLatin1String("is not a valid value for field")); p >= 0) {
        const QString valor = m.left(p).trimmed();
        QString campo = campoEntreAspas(p);
        const qsizetype faixa = m.indexOf(QLatin1String("The allowed range is"));
        QString menor, maior;
        if (faixa >= 0) {
            const QString resto = m.mid(faixa + 20);
            const qsizetype to = resto.indexOf(QLatin1String("to"));
            menor = (to >= 0 ? resto.left(to) : resto).trimmed();
            maior = (to >= 0 ? resto.mid(to + 2) : QString()).trimmed();
        }
        // Only these two field names get a Portuguese label; others are shown as written.
        if (campo == QLatin1String("PercConsumo"))
            campo = QStringLiteral("Percentual de Consumo");
        else if (campo == QLatin1String("PercPerda"))
            campo = QStringLiteral("Percentual da Perda");
        caixa(QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <")
              + campo + QStringLiteral(">  deve estar entre  <") + menor + QStringLiteral(">  e  <") + maior
              + QStringLiteral("%>"));
        return;
    }
    // The box comes first, then the reconnect. The caller's flag decides whether reconectar shows
    // the connection parameters.
    if (upper.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        caixa(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + m);
        reconectar(reconectaComParametros);
        return;
    }
    // No pattern matched: the raw text is shown, unless it is empty.
    if (!m.isEmpty())
        caixa(m);
}

void TfrmAppException::estrutura(const QString &m)
{
    const QString upper = m.toUpper();
    const QString titEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
    // Takes the text from index 14 to the end of its line as the table name.
    if (upper.contains(QLatin1String("TABLE UNKNOWN"))) {
        const QString tabela = ateQuebra(m, 14);
        caixa(QStringLiteral("A Tabela \"") + tabela + QStringLiteral("\" não foi encontrada no banco de dados !! ") + CR
                  + kSolucaoAtualiza + CR + kComo + CR + CR
                  + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                   "tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no site. "),
              Icon::Error, titEstrutura);
        return;
    }
    if (const qsizetype p = upper.indexOf(QLatin1String("COLUMN UNKNOWN")); p >= 0) {
        const qsizetype unk = upper.indexOf(QLatin1String("UNKNOWN"));
        // The column name starts 8 characters past the first "UNKNOWN" (its seven letters and one
        // separator). It runs to the end of that line, capped at 19999 characters.
        const QString coluna = ateQuebra(m, unk + 8, 19999);
        caixa(QStringLiteral("O Campo \"") + coluna + QStringLiteral("\" não foi encontrado na tabela !! ") + CR
                  + kSolucaoAtualiza + CR + kComo + CR + CR
                  + QStringLiteral(
                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através "
                      "do módulo \"atualizador automático via internet\" ou pelo site."),
              Icon::Error, titEstrutura);
        return;
    }
    // The same connection check as in mensagensBanco, but here the parameters are always shown.
    if (upper.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        caixa(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + m);
        reconectar(true);
        return;
    }
    caixa(QStringLiteral("O seguinte erro ocorreu...") + CR + QStringLiteral("Erro: ") + m);
}

// Checks the main code first, then every code in the error's list, so a lost connection buried
// under another code still counts.
bool conexaoPerdida(const platform::db::EDBEngineError &e)
{
    // isc_network_error, isc_net_read_err, isc_net_write_err, isc_att_shutdown
    auto perdida = [](long code) {
        return code == 335544721L || code == 335544726L || code == 335544727L || code == 335544856L;
    };
    if (perdida(e.errorCode()))
        return true;
    for (long code : e.errorCodes())
        if (perdida(code))
            return true;
    return false;
}

// Works only when m_conexao is set; without it, the "could not be redone" box is shown. A
// reconnect failure is swallowed rather than sent back to AppException, unlike in reconectar, and
// both outcomes use a warning box.
void TfrmAppException::reconectaAposPerda()
{
    // the operation that failed is not repeated: the user sees the box and does it again
    bool refeita = false;
    if (m_conexao) {
        try {
            m_conexao->reconectar();
            refeita = true;
        } catch (const std::exception &) {}
    }
    if (refeita)
        caixa(QStringLiteral("A conexão com o servidor de banco de dados foi perdida (o servidor pode ter sido "
                             "reiniciado ou a rede caiu) e foi refeita.")
                  + CR + CR + QStringLiteral("A última operação não foi concluída: repita-a."),
              Icon::Warning);
    else
        caixa(QStringLiteral("A conexão com o servidor de banco de dados foi perdida e ainda não pôde ser refeita.") + CR
                  + CR
                  + QStringLiteral("Verifique se o servidor Firebird está ligado e se a rede está funcionando; "
                                   "depois repita a operação (a conexão é refeita na próxima operação)."),
              Icon::Warning);
}

// Without a connection, nothing happens, not even the parameters box.
void TfrmAppException::reconectar(bool mostraParametros)
{
    if (!m_conexao)
        return;
    if (mostraParametros) {
        // the login never reaches the box: its lines are left out, and any stray copy masked
        const QString usuario = m_conexao->usuario();
        const QString senha = m_conexao->senha();
        QStringList linhas;
        for (const QString &linha : m_conexao->parametrosConexao()) {
            // A line is dropped when its name before '=' is User_Name or Password, in any case.
            // Other lines have each copy of the user name or password masked, each check skipped
            // when that value is empty.
            const QString nome = linha.section(u'=', 0, 0).trimmed();
            if (nome.compare(QLatin1String("User_Name"), Qt::CaseInsensitive) == 0
                || nome.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
                continue;
            QString l = linha;
            if (!usuario.isEmpty())
                l.replace(usuario, QStringLiteral("***********"));
            if (!senha.isEmpty())
                l.replace(senha, QStringLiteral("***********"));
            linhas << l;
        }
        caixa(linhas.join(CR), Icon::Information);
    }
    try {
        // A failed reconnect goes back into AppException, where the depth count stops any further
        // nesting.
        m_conexao->reconectar();
    } catch (const std::exception &e) {
        AppException(e);
    }
}

// Before verificaAppException, exceptions from fn propagate and true means fn returned.
// Afterwards, any exception is shown by the handler and the call returns false, so callers can
// tell that fn did not finish.
bool comTratamentoDeErros(const std::function<void()> &fn)
{
    if (!g_instalada) {
        fn();
        return true;
    }
    try {
        fn();
        return true;
    } catch (const std::exception &e) {
        TfrmAppException::instance().AppException(e);
    } catch (...) {
        TfrmAppException::instance().AppException(std::current_exception());
    }
    return false;
}
