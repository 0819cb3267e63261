/*
 * Base data module that binds five named queries, plus any registered queries and client datasets,
 * to one shared connection, FConexao. The constructor registers the five queries first.
 * DataModuleCreate then creates the log and takes DM's connection when DM exists, and SetConexao
 * rebinds every registered query and the log. Client datasets are found by name without regard to
 * case. The underscore helpers wrap their work and turn errors into -1, false or nullopt. It also
 * gathers error messages without repeats, gets keys from GEN_PK and formats numbers with a mask in
 * Brazilian style.
 */
#include "app/uDm_Base.h"

#include "app/BaseDados.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/brformat.h"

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
    // This runs after the queries are listed, so DefinirConexao's SetConexao reaches all five.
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
    // When DM is null, the queries stay without the main connection until SetConexao is called.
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
    // A registered query that is also a ClientDataSet becomes findable by name through cds().
    if (auto *c = dynamic_cast<platform::db::ClientDataSet *>(&query))
        m_cds.push_back(c);
}

void TdmBase::registraClientDataSet(platform::db::ClientDataSet &c) { m_cds.push_back(&c); }

void TdmBase::Tratar_Erro_Base(const QString &msg)
{
    if (platform::text::isBlank(msg))
        return;
    // The contains check is a substring test, so text already anywhere in MsgErro is skipped. New
    // messages are separated from earlier ones by a blank line.
    const QString m = msg == QLatin1String("Operation aborted") ? QStringLiteral("Operação Cancelada") : msg;
    if (MsgErro.contains(m))
        return;
    if (!platform::text::isBlank(MsgErro))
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
        // The table name is trimmed and upper-cased. No row gives -1, and a platform::Exception
        // also gives -1.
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
        // An unknown name or an error gives -1, while an inactive dataset or one with no pending
        // changes gives 0.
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
    } catch (const std::exception &) {}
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

std::optional<platform::db::DataPacket> TdmBase::_Salvar(const QStringList &nomes,
                                                         const std::vector<platform::db::DataPacket> &packets)
{
    std::vector<platform::db::ClientDataSet *> alvos;
    auto fechaTodos = [&] {
        for (auto *c : alvos)
            try {
                c->close();
            } catch (const std::exception &) {}
    };
    try {
        if (!FConexao || nomes.isEmpty() || packets.size() != std::size_t(nomes.size()))
            return std::nullopt;
        for (int i = 0; i < nomes.size(); ++i) {
            auto *c = cds(nomes[i]);
            if (!c)
                return std::nullopt;
            alvos.push_back(c);
            c->setData(packets[std::size_t(i)]);
        }
        // All packets are loaded before the transaction starts, and every dataset with changes
        // then applies inside it. Any exception or a non-zero total rolls everything back.
        FConexao->startTransaction();
        int erros = 0;
        try {
            for (auto *c : alvos)
                if (c->changeCount() > 0)
                    erros += c->applyUpdates(0);
        } catch (const std::exception &) {
            FConexao->rollback();
            fechaTodos();
            return std::nullopt;
        }
        // Erros is set only when the apply loop finishes without an exception.
        Erros = erros;
        if (erros != 0) {
            FConexao->rollback();
            fechaTodos();
            return std::nullopt;
        }
        FConexao->commit();
        // The result is the first dataset's data after commit, read before fechaTodos closes it.
        platform::db::DataPacket resultado = alvos.front()->data();
        fechaTodos();
        return resultado;
    } catch (const std::exception &) {
        // This catch covers failures in setData, startTransaction, commit or data(). It rolls back
        // only while a transaction is still open.
        if (FConexao && FConexao->inTransaction())
            try {
                FConexao->rollback();
            } catch (const std::exception &) {}
        fechaTodos();
        return std::nullopt;
    }
}

QString TdmBase::FormataComMascara(const QString &mascara, const platform::db::Value &valor)
{
    using platform::Decimal;
    // decimals and minimum integer digits of the mask ("0.00", "000", "#0.0000")
    const qsizetype ponto = mascara.indexOf(u'.');
    const QString inteira = ponto < 0 ? mascara : mascara.left(ponto);
    // For "#0.0000": ponto is 2, inteira is "#0", decimais is 4 and minimoInteiro is 1. For "000":
    // decimais is 0 and minimoInteiro is 3.
    const int decimais = ponto < 0 ? 0 : int(mascara.mid(ponto + 1).count(u'0') + mascara.mid(ponto + 1).count(u'#'));
    const int minimoInteiro = std::max<int>(1, int(inteira.count(u'0')));

    Decimal d;
    // Values of any other type leave d as a default Decimal. A double passes through 15
    // significant digits.
    if (const auto *dec = valor.getIf<Decimal>())
        d = *dec;
    else if (const auto *i = valor.getIf<qint64>())
        d = Decimal::fromInt(*i);
    else if (const auto *f = valor.getIf<double>())
        d = Decimal::parse(QString::number(*f, 'g', 15), u'.').value_or(Decimal());
    else if (const auto *t = valor.getIf<QString>())
        d = platform::text::isBlank(*t) ? Decimal() : platform::br::strToDecimal(*t);

    // half away from zero, as the platform's number formatting does
    const bool negativo = d.isNegative();
    Decimal m = d.abs();
    if (m.scale() > decimais) {
        // For 2.345 at 2 decimals: adding 0.005 gives 2.350, one division of the units gives 235,
        // and the value becomes 2,35.
        m = m + Decimal::fromUnits(5, decimais + 1);
        std::int64_t u = m.units();
        for (int i = m.scale(); i > decimais; --i)
            u /= 10;
        m = Decimal::fromUnits(u, decimais);
    } else {
        m = m.rescaled(decimais);
    }
    QString texto = m.toString(u',');
    QString parteInteira = decimais > 0 ? texto.left(texto.indexOf(u',')) : texto;
    const QString parteDecimal = decimais > 0 ? texto.mid(texto.indexOf(u',')) : QString();
    while (parteInteira.size() < minimoInteiro)
        parteInteira.prepend(u'0');
    // Dots go every three digits counting from the right, so 1234567 becomes 1.234.567.
    for (qsizetype i = parteInteira.size() - 3; i > 0; i -= 3)
        parteInteira.insert(i, u'.');
    // The sign is kept only when the rounded value is non-zero, so -0.001 at 2 decimals gives
    // 0,00.
    return (negativo && !m.isZero() ? QStringLiteral("-") : QString()) + parteInteira + parteDecimal;
}

// Each of these getters answers an empty string when DM does not exist.
QString TdmBase::getVoverer_Empresa() const { return DM ? DM->getVoverer_Empresa() : QString(); }
QString TdmBase::getVoverer_Login() const { return DM ? DM->getVoverer_Login() : QString(); }
QString TdmBase::getVoverer_Usuario() const { return DM ? DM->getVoverer_Usuario() : QString(); }
QString TdmBase::getVoverer_Codigo() const { return DM ? DM->getVoverer_Codigo() : QString(); }
