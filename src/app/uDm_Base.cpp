#include "app/uDm_Base.h"

#include "app/BaseDados.h"
#include "platform/db/fieldconv.h"

using platform::db::Value;

TdmBase::TdmBase(QObject *owner)
    : QObject(owner), sqlAux(QStringLiteral("sqlAux")), sqlValida(QStringLiteral("sqlValida")),
      sqlBusca(QStringLiteral("sqlBusca")), sqlAtualiza(QStringLiteral("sqlAtualiza")), sqlPGE(QStringLiteral("sqlPGE"))
{
    for (auto *q : {&sqlAux, &sqlValida, &sqlBusca, &sqlAtualiza, &sqlPGE}) {
        m_queries.push_back(q);
        // bound again right before it opens: the main connection may have been replaced
        q->beforeOpen = [this, q](platform::db::DataSet &) { q->setConnection(FConexao); };
    }
    DataModuleCreate();
}

TdmBase::~TdmBase()
{
    delete _Log;
    _Log = nullptr;
}

void TdmBase::DataModuleCreate()
{
    _Log = new TdmNewLog(this);
    DefinirConexao();
}

void TdmBase::DefinirConexao()
{
    if (DM)
        SetConexao(&DM->Conexao);
}

void TdmBase::SetConexao(platform::db::Connection *conexao)
{
    FConexao = conexao;
    if (_Log)
        _Log->SetCnxProjeto(conexao);
    for (auto *q : m_queries)
        q->setConnection(conexao);
}

void TdmBase::registraQuery(platform::db::Query &query)
{
    m_queries.push_back(&query);
    query.setConnection(FConexao);
    if (auto *c = dynamic_cast<platform::db::ClientDataSet *>(&query))
        m_cds.push_back(c);
}

void TdmBase::registraClientDataSet(platform::db::ClientDataSet &c) { m_cds.push_back(&c); }

void TdmBase::Tratar_Erro_Base(const QString &msg)
{
    if (msg.trimmed().isEmpty())
        return;
    const QString m = msg == QLatin1String("Operation aborted") ? QStringLiteral("Operação Cancelada") : msg;
    if (MsgErro.contains(m))
        return;
    if (!MsgErro.trimmed().isEmpty())
        MsgErro += QStringLiteral("\n\n");
    MsgErro += m;
}

void TdmBase::LimparMsgs()
{
    for (QString *s : {&MsgSucesso, &MsgErro, &MsgPergunta, &ComponenteFocus, &TabFocus, &TabFocus2, &ComponenteClick})
        s->clear();
}

qint64 TdmBase::Gerar_PGE(const QString &tabela)
{
    try {
        sqlPGE.close();
        sqlPGE.setSQL(QStringLiteral("SELECT ID FROM GEN_PK(:TABELA, 1)"));
        sqlPGE.params().set(QStringLiteral("TABELA"), Value(tabela.trimmed().toUpper()));
        sqlPGE.open();
        const qint64 id = sqlPGE.isEmpty() ? -1 : sqlPGE.field(0).asInteger();
        sqlPGE.close();
        return id;
    } catch (const platform::Exception &) {
        return -1;
    }
}

platform::db::ClientDataSet *TdmBase::cds(const QString &nome) const
{
    for (auto *c : m_cds)
        if (c->name().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

int TdmBase::_ApplyUpdates(const QString &nome)
{
    try {
        auto *c = cds(nome);
        if (!c)
            return -1;
        if (!c->active() || c->changeCount() == 0)
            return 0;
        return c->applyUpdates(0);
    } catch (const std::exception &) {
        return -1;
    }
}

bool TdmBase::_Close(const QString &nome)
{
    try {
        auto *c = cds(nome);
        if (!c)
            return false;
        c->close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

std::optional<platform::db::DataPacket> TdmBase::_GetData(const QString &nome)
{
    try {
        if (auto *c = cds(nome))
            return c->data();
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

bool TdmBase::_SetData(const QString &nome, const platform::db::DataPacket &packet)
{
    try {
        auto *c = cds(nome);
        if (!c)
            return false;
        c->setData(packet);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TdmBase::getVoverer_Empresa() const { return DM ? DM->getVoverer_Empresa() : QString(); }
QString TdmBase::getVoverer_Login() const { return DM ? DM->getVoverer_Login() : QString(); }
QString TdmBase::getVoverer_Usuario() const { return DM ? DM->getVoverer_Usuario() : QString(); }
QString TdmBase::getVoverer_Codigo() const { return DM ? DM->getVoverer_Codigo() : QString(); }
