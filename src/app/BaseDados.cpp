#include "app/BaseDados.h"

#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "app/login_banco.h"
#include "app/erro_banco.h"
#include "app/lock_files.h"
#include "app/lock_folder.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVoverer.h"
#include "platform/db/errors.h"
#include "platform/db/fieldconv.h"
#include "platform/text/inifile.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

TDM *DM = nullptr;
QString VOVERER_EMPRESA;
QString Voverer_Login;
QString Voverer_Usuario;
QString Voverer_Codigo;

namespace {

std::function<bool()> g_verificaBiblioteca;

const QString kCaptionErroBase = QStringLiteral("Erro na Base de Dados");
const QString kTcePcasp = QStringLiteral("TCE_PCASP.FDB");

[[noreturn]] void erroFatal(const QString &texto)
{
    platform::ui::messageService().show(
        platform::ui::Message{kCaptionErroBase, texto, platform::ui::Icon::Error, platform::ui::Ok});
    EncerraPrograma(1);
}

// The engine refuses a database file that another process holds open: another copy of the
// program, or any tool with the embedded engine. Its text is English and the start would go on
// with an empty window.
bool abertoEmOutroPrograma(const platform::db::EDBEngineError &e) { return classificaErroBanco(e) == FalhaBanco::EmUso; }

[[noreturn]] void avisaAbertoEmOutroPrograma(const QString &banco)
{
    // a local file is a path; through a server the other program runs on the server's computer
    const bool local = banco.startsWith(u'/');
    erroFatal(QStringLiteral("O banco de dados ") + banco + QStringLiteral(" já está aberto em outro programa ")
              + (local ? QStringLiteral("neste computador") : QStringLiteral("no computador do servidor"))
              + QStringLiteral(".\n\n") + QStringLiteral("Feche o outro programa e inicie o sistema novamente.\n\n")
              + QStringLiteral("O Sistema será finalizado."));
}

// The reference database's test connection: a failure ends the program. A missing file gets
// the suite's own message and where it was looked for (the folder comes from the settings, and
// on a server VOVERER_8 is always in capitals); anything else (in use, damaged, of another
// version) says what is wrong, with the engine's text.
void pcaspInacessivel()
{
    FalhaBanco falha = FalhaBanco::Nenhuma;
    QString caminho;
    const QString motivo = DiagnosticoConexao(kTcePcasp, QStringLiteral("TD"), &falha, &caminho);
    if (motivo.isEmpty())
        return;
    if (falha == FalhaBanco::NaoEncontrado) {
        const platform::IniFile ini(ArquivoIniUsuario());
        const bool servidor = !ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Servidor")).isEmpty();
        erroFatal(QStringLiteral("Base de Dados com o plano de contas TCE/AM não encontrada ") + kTcePcasp
                  + QStringLiteral("!!! O Sistema será finalizado.\n\nCaminho procurado: ") + caminho
                  + QStringLiteral("\n\nVerifique a chave Caminho_Base_Dados_TABDEF do VOVERER.INI (sem ela, a pasta "
                                   "TABDEF é procurada na pasta VOVERER_8 de Caminho_Base_Dados")
                  + (servidor ? QStringLiteral(", escrita em letras maiúsculas).") : QStringLiteral(").")));
    }
    erroFatal(QStringLiteral("Base de Dados com o plano de contas TCE/AM ") + kTcePcasp
              + QStringLiteral(" não pôde ser aberta!!! O Sistema será finalizado.\n\n") + motivo);
}

// a file opened here goes through this process's engine and its lock folder; a server's engine
// keeps its own. `semPasta`: why the engine has no lock folder of this user's, when it has none
void recusaPastaTravas(const QString &banco, const QString &semPasta = QString())
{
    const qsizetype doisPontos = banco.indexOf(u':');
    if (doisPontos >= 0 && doisPontos != 1)
        return;
    if (!semPasta.isEmpty())
        erroFatal(semPasta);
    if (const QString recusa = lockFolderRefusal(banco); !recusa.isEmpty())
        erroFatal(recusa);
    if (const QString recusa = lockFilesRefusal(banco); !recusa.isEmpty())
        erroFatal(recusa);
}

// a local path the engine would read as "server:path": it would blame a server that is not there
void recusaDoisPontos(const QString &banco, const QString &qual)
{
    if (const QString motivo = motivoCaminhoComDoisPontos(banco); !motivo.isEmpty())
        erroFatal(QStringLiteral("Não foi possível abrir ") + qual + QStringLiteral(".\n\nArquivo da base de dados: ")
                  + banco + QStringLiteral("\n\nMotivo: ") + motivo + QStringLiteral("\n\nO Sistema será finalizado."));
}

void aplicaLogin(platform::db::Connection &c)
{
    const LoginBanco login = LoginConfigurado();
    c.params().user = login.usuario;
    c.params().password = login.senha;
    c.params().role = login.papel;
}

} // namespace

const char *const TDM::kBibliotecaCliente = "libfbclient.so.2";

void TDM::setVerificaBibliotecaCliente(std::function<bool()> check) { g_verificaBiblioteca = std::move(check); }

bool TDM::BibliotecaClienteDisponivel()
{
    if (g_verificaBiblioteca)
        return g_verificaBiblioteca();
    void *h = dlopen(kBibliotecaCliente, RTLD_LAZY | RTLD_NOLOAD);
    if (!h)
        h = dlopen(kBibliotecaCliente, RTLD_LAZY);
    if (!h)
        return false;
    dlclose(h);
    return true;
}

int DBEntidade()
{
    if (!DM || !DM->CadCli)
        return -1;
    try {
        return DM->CadCli->DB();
    } catch (const std::exception &) {
        return -1;
    }
}

TDM::TDM(QObject *owner)
    : QObject(owner), QRCliente(QStringLiteral("QRCliente"), &Conexao), CdsCliente(QStringLiteral("CdsCliente"), &Conexao),
      CdsAux(QStringLiteral("CdsAux"), &Conexao), QrAtualiza(QStringLiteral("QrAtualiza"), &Conexao),
      CdsAux2(QStringLiteral("CdsAux2"), &Conexao), CdsAUXILIAR(QStringLiteral("CdsAUXILIAR"), &Conexao),
      CdsAux3(QStringLiteral("CdsAux3"), &Conexao), CdsPCasp(QStringLiteral("CdsPCasp"), &ConexaoPCASP),
      CdsPCASPAux(QStringLiteral("CdsPCASPAux"), &ConexaoPCASP), CdsLogo(QStringLiteral("CdsLogo"), &Conexao),
      CdsConta(QStringLiteral("CdsConta"), &Conexao), CdsContaVoverer(QStringLiteral("CdsContaVoverer"), &Conexao),
      CdsEnt(QStringLiteral("CdsEnt"), &Conexao)
{
    QRCliente.setSQL(QStringLiteral("select * from cadcli"));
    CdsCliente.setCommandText(QStringLiteral("select * from cadcli"));
    CdsCliente.setUpdateTableName(QStringLiteral("CADCLI"));
    // the entity row is located by its CNPJ
    CdsCliente.afterOpen = [](platform::db::DataSet &ds) {
        if (ds.findField(QStringLiteral("CGC")))
            static_cast<platform::db::ClientDataSet &>(ds).setProviderFlags(QStringLiteral("CGC"), true, true, true);
    };
    CdsAux3.setUpdateMode(platform::db::UpdateMode::WhereKeyOnly);
    CdsLogo.setCommandText(QStringLiteral("SELECT * FROM LOGO"));
    CdsConta.setCommandText(QStringLiteral("SELECT CONPLA_TCE.* FROM CONPLA_TCE  where TIPO = 'S'"));
    CdsContaVoverer.setCommandText(QStringLiteral("SELECT CONPLA_TCE.* FROM CONPLA_TCE where TIPO = 'A'"));

    Conexao.params().trimChar = false;
    ConexaoPCASP.params().trimChar = false;
    Conexao.beforeConnect = [this](platform::db::Connection &c) { ConexaoBeforeConnect(c); };
    ConexaoPCASP.beforeConnect = [this](platform::db::Connection &c) { ConexaoPCASPBeforeConnect(c); };
    // the program's other connections too (the log's, the diagnostics', the scripts')
    platform::db::Connection::setLocalAttachCheck([](const QString &banco) { return lockFilesRefusal(banco); });

    if (!DM)
        DM = this;
    // every camIniUsuario from now on installs the application-wide handler
    setVerificaAppException(&verificaAppException);
    TfrmAppException::instance().setConexaoPrincipal(this);
    pcasp::TPCASPDataVoverer::setDefaultConnections([] { return DM ? &DM->Conexao : nullptr; },
                                                    [] { return DM ? &DM->ConexaoPCASP : nullptr; });

    try {
        DataModuleCreate();
    } catch (const EProgramaEncerrado &) {
        // the destructor will not run: leave nothing pointing here
        PCASP_OBJ.reset();
        CadCli.reset();
        if (TfrmAppException::instance().conexaoPrincipal() == this)
            TfrmAppException::instance().setConexaoPrincipal(nullptr);
        if (DM == this)
            DM = nullptr;
        throw;
    } catch (const std::exception &e) {
        if (!appExceptionInstalada())
            throw;
        TfrmAppException::instance().AppException(e);
    }
}

TDM::~TDM()
{
    if (TfrmAppException::instance().conexaoPrincipal() == this)
        TfrmAppException::instance().setConexaoPrincipal(nullptr);
    PCASP_OBJ.reset();
    std::unique_ptr<TCadCli> cadcli = std::move(CadCli);
    cadcli.reset();
    if (DM == this)
        DM = nullptr;
    VOVERER_EMPRESA.clear();
    Voverer_Login.clear();
    Voverer_Usuario.clear();
    Voverer_Codigo.clear();
}

void TDM::DataModuleCreate()
{
    // without the exercise's database nothing later can work: one box that says where the
    // program looked and what to check, then the end (no later step meets the same failure)
    try {
        Conexao.open();
    } catch (const EProgramaEncerrado &) {
        throw;
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const platform::db::EDBEngineError *>(&e);
        if (db && abertoEmOutroPrograma(*db))
            avisaAbertoEmOutroPrograma(Conexao.params().database);
        const platform::IniFile ini(ArquivoIniUsuario());
        erroFatal(MensagemFalhaConexao(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Servidor")).trimmed(),
                                       Conexao.params().database, e));
    }
    CadCli = std::make_unique<TCadCli>(&Conexao, -1);
    QRCliente.close();
    QRCliente.open();
    const QString mexer = QRCliente.fieldByName(QStringLiteral("MEXER")).asString();
    const QString est = QRCliente.fieldByName(QStringLiteral("EST")).asString();
    PCASP_OBJ = std::make_shared<pcasp::TPCASP>(est, mexer, std::make_shared<pcasp::TPCASPDataVoverer>(), -1);
}

QString MensagemFalhaConexao(const QString &servidor, const QString &database, const std::exception &erro)
{
    // the check before the attach refused it (an entry put at a lock file's name after the
    // module's own check): its box says what and where
    if (const auto *recusa = dynamic_cast<const platform::db::ELocalAttachRefused *>(&erro))
        return recusa->message();
    const auto *db = dynamic_cast<const platform::db::EDBEngineError *>(&erro);
    const FalhaBanco falha = db ? classificaErroBanco(*db) : FalhaBanco::Nenhuma;
    // the server as the connection named it: the database follows it and a colon
    const QString host = servidor.isEmpty() ? QString() : ServidorFirebird(servidor.trimmed());
    const QString oArquivo = QStringLiteral("o arquivo da base de dados ");
    QString motivo;
    QString verifique; // advice of its own, for a failure that is not about the path or the login
    switch (falha) {
    case FalhaBanco::ServidorSemResposta:
        motivo = QStringLiteral("o servidor não respondeu: pode estar desligado, ter outro nome ou outra porta, ou a "
                                "rede está fora do ar.");
        break;
    case FalhaBanco::NaoEhFirebird:
        motivo = QStringLiteral("o servidor no endereço ") + host
                 + QStringLiteral(" não respondeu como um servidor Firebird: a porta pode ser de outro programa.");
        verifique = QStringLiteral("Verifique a porta do Firebird na chave Servidor do VOVERER.INI (nome/porta; a porta "
                                   "padrão do Firebird é 3050).");
        break;
    case FalhaBanco::LoginRecusado:
        motivo = QStringLiteral("o servidor recusou o usuário ou a senha do banco de dados do sistema.");
        break;
    case FalhaBanco::NaoEncontrado:
    case FalhaBanco::ArquivoInacessivel:
        motivo = oArquivo + QStringLiteral("não foi encontrado ou não pôde ser aberto.");
        break;
    case FalhaBanco::Danificado:
    case FalhaBanco::OutraVersao:
        motivo = oArquivo + predicadoFalhaBanco(falha);
        verifique = QStringLiteral("Verifique se as chaves Caminho_Base_Dados e Ano do VOVERER.INI apontam para a base "
                                   "de dados do exercício; se apontam, ela precisa ser ")
                    + (falha == FalhaBanco::Danificado
                           ? QStringLiteral("recuperada ou restaurada de uma cópia de segurança.")
                           : QStringLiteral("convertida para a versão do Firebird em uso (cópia de segurança e "
                                            "restauração)."));
        break;
    case FalhaBanco::EmUso:
        motivo = oArquivo + predicadoFalhaBanco(falha);
        verifique = QStringLiteral("Feche o outro programa e inicie o sistema novamente.");
        break;
    default:
        motivo = db ? QStringLiteral("o Firebird recusou a conexão (erro %1).").arg(db->errorCode())
                    : QStringLiteral("a conexão não pôde ser aberta.");
    }

    QString texto = QStringLiteral("Não foi possível conectar à base de dados do exercício.\n\n");
    if (!host.isEmpty()) {
        const QString caminho = database.startsWith(host + u':') ? database.mid(host.size() + 1) : database;
        texto += QStringLiteral("Servidor: ") + host + QStringLiteral("\nBase de dados no servidor: ") + caminho
                 + QStringLiteral("\n\nMotivo: ") + motivo + QStringLiteral("\n\n");
        if (verifique.isEmpty())
            texto += QStringLiteral("Verifique:\n") + QStringLiteral("- se o servidor Firebird está ligado e atende em ")
                     + host + QStringLiteral(" (chave Servidor do VOVERER.INI: nome/porta);\n")
                     + QStringLiteral("- se a base de dados existe nesse caminho no servidor (chaves Caminho_Base_Dados, "
                                      "terminada em \"/\", e Ano; SO_Servidor=LINUX para um servidor Linux);\n")
                     + QStringLiteral("- se o usuário do banco de dados do sistema está cadastrado no servidor com a mesma "
                                      "senha.");
        else
            texto += verifique;
    } else if (const QString entrada = db ? lockEntryFailure(*db) : QString(); !entrada.isEmpty()) {
        // an entry at a lock file's name, put there after the check, that the engine was kept from
        texto += QStringLiteral("Arquivo da base de dados: ") + database + QStringLiteral("\n\nMotivo: ") + entrada
                 + QStringLiteral("\n\n") + lockEntryAdvice();
    } else if (const QString travas = db ? lockFolderFailure(*db) : QString(); !travas.isEmpty()) {
        // not the file's permissions: the engine's lock folder or a lock file in it
        texto += QStringLiteral("Arquivo da base de dados: ") + database + QStringLiteral("\n\nMotivo: ") + travas
                 + QStringLiteral("\n\n") + lockFolderAdvice(*db);
    } else {
        texto += QStringLiteral("Arquivo da base de dados: ") + database + QStringLiteral("\n\nMotivo: ") + motivo
                 + QStringLiteral("\n\n")
                 + (verifique.isEmpty() ? QStringLiteral("Verifique se o arquivo existe (chaves Caminho_Base_Dados e Ano "
                                                         "do VOVERER.INI) e se este usuário pode lê-lo e gravá-lo.")
                                        : verifique);
    }
    return texto + QStringLiteral("\n\nO Sistema será finalizado.");
}

void TDM::ConexaoBeforeConnect(platform::db::Connection &c)
{
    // the start routine did it already; this covers a module made without it
    const LockFolder travas = prepareLockFolder();
    if (!BibliotecaClienteDisponivel())
        erroFatal(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (")
                  + QLatin1String(kBibliotecaCliente) + QStringLiteral(") !!! \n\nSOLUÇÃO:\n")
                  + QStringLiteral("Faça atualização do sistema utilizando o atualizador automático e marque a opção ")
                  + QStringLiteral("\"Biblioteca para Conexão Nova\" .\n\nO Sistema será finalizado."));

    const platform::IniFile ini(ArquivoIniUsuario());
    const QString ano = ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Ano"));
    QString servidor = ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Diretorio_Servidor"),
                                      QString::fromUtf16(kDiretorioServidorPadrao));
    if (!servidor.isEmpty() && !servidor.endsWith(u'/'))
        servidor += u'/';
    VarLocalServidor = servidor + QStringLiteral("VIDIVOD2014/");
    VarLocalArquivos = VarLocalServidor;
    if (!QFileInfo(VarLocalServidor).isDir())
        QDir().mkdir(VarLocalServidor); // one level, as the suite does

    c.params().database = CaminhoDB(QStringLiteral("B")) + QStringLiteral("VOVERER") + ano + QStringLiteral(".FDB");
    AnoBase = ano;
    c.params().trimChar = true;
    aplicaLogin(c);
    recusaDoisPontos(c.params().database, QStringLiteral("a base de dados do exercício"));
    recusaPastaTravas(c.params().database, travas.refusal);
}

void TDM::ConexaoPCASPBeforeConnect(platform::db::Connection &c)
{
    c.params().database = CaminhoDB(QStringLiteral("TB")) + kTcePcasp;
    recusaDoisPontos(c.params().database, QStringLiteral("a base de dados com o plano de contas TCE/AM ") + kTcePcasp);
    recusaPastaTravas(c.params().database);
    // a test connection first: a reference database that cannot be opened ends the program
    pcaspInacessivel();
    c.params().trimChar = false;
    aplicaLogin(c);
}

void TDM::RelLogBeforePrint()
{
    CdsLogo.close();
    CdsLogo.open();
    CdsCliente.close();
    CdsCliente.open();
}

QString TDM::getVoverer_Empresa() const { return VOVERER_EMPRESA; }
QString TDM::getVoverer_Login() const { return Voverer_Login; }
QString TDM::getVoverer_Usuario() const { return Voverer_Usuario; }
QString TDM::getVoverer_Codigo() const { return Voverer_Codigo; }

QStringList TDM::parametrosConexao() const
{
    const auto &p = Conexao.params();
    return {QStringLiteral("DriverID=FB"),
            QStringLiteral("Database=") + p.database,
            QStringLiteral("User_Name=") + p.user,
            QStringLiteral("Password=") + p.password,
            QStringLiteral("RoleName=") + p.role,
            QStringLiteral("SQLDialect=3"),
            QStringLiteral("CharacterSet=WIN1252"),
            QStringLiteral("ServerCharSet=WIN1252"),
            QStringLiteral("Trim Char=") + (p.trimChar ? QStringLiteral("True") : QStringLiteral("False")),
            QStringLiteral("BlobSize=-1"),
            QStringLiteral("CommitRetain=False"),
            QStringLiteral("WaitOnLocks=True"),
            QStringLiteral("IsolationLevel=ReadCommitted"),
            QStringLiteral("LocaleCode=0000"),
            QStringLiteral("UseUnicode=False")};
}

void TDM::reconectar()
{
    // a lost server takes both connections; the chart's connects again on its next statement
    if (ConexaoPCASP.connected())
        ConexaoPCASP.close();
    Conexao.close();
    Conexao.open();
}

// The login as the connection holds it, else as the settings give it: the handler masks
// both wherever they appear.
QString TDM::usuario() const
{
    if (!Conexao.params().user.isEmpty())
        return Conexao.params().user;
    try {
        return LoginConfigurado().usuario;
    } catch (const std::exception &) {
        return LoginPadrao().usuario;
    }
}

QString TDM::senha() const
{
    if (!Conexao.params().password.isEmpty())
        return Conexao.params().password;
    try {
        return LoginConfigurado().senha;
    } catch (const std::exception &) {
        return LoginPadrao().senha;
    }
}
