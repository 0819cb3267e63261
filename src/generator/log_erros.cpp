#include "generator/log_erros.h"

#include "platform/db/datapacket.h"
#include "platform/file/safefile.h"

#include <QDateTime>
#include <QFile>
#include <limits>

using namespace Qt::StringLiterals;

namespace generator {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

QList<FieldDef> camposLog()
{
    const auto campo = [](const char16_t *nome, FieldType tipo, int largura = 0) {
        FieldDef d;
        d.name = QString::fromUtf16(nome);
        d.type = tipo;
        d.size = largura;
        return d;
    };
    return {
        campo(u"STATUS", FieldType::FixedChar, 11),
        campo(u"TIPOARQUIVO", FieldType::FixedChar, 50),
        campo(u"ARQUIVO", FieldType::FixedChar, 50),
        campo(u"REGISTRO", FieldType::Integer),
        campo(u"DESCRICAO", FieldType::FixedChar, 5000),
        campo(u"RESOLVER", FieldType::FixedChar, 5000),
        campo(u"DATA", FieldType::Date),
        campo(u"HORA", FieldType::Time),
    };
}

MomentoDoAchado momentoDoAchado()
{
    // A run with many findings records thousands within one second, and the local time of each
    // goes through the time zone's rules. Within one second of the clock the local date and
    // time to the second are the same (a zone's offset is whole seconds), so the second's local
    // time is worked out once and kept for the thread's next findings in that second.
    struct Cache {
        qint64 segundo = std::numeric_limits<qint64>::min();
        MomentoDoAchado momento;
    };
    thread_local Cache cache;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 segundo = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (segundo != cache.segundo) {
        const QDateTime agora = QDateTime::fromMSecsSinceEpoch(segundo * 1000);
        const QTime hora = agora.time();
        cache.momento = {agora.date(), QTime(hora.hour(), hora.minute(), hora.second())};
        cache.segundo = segundo;
    }
    return cache.momento;
}

void recriaLog(platform::db::ClientDataSet &log)
{
    log.close();
    log.setFiltered(false);
    log.setFilter(QString());
    log.setIndexFieldNames(QString());
    log.clearFieldDefs();
    log.setFieldDefs(camposLog());
    log.createDataSet();
}

void reiniciaLog(platform::db::ClientDataSet &log, const QString &arquivo)
{
    // the new log takes the older one's group and mode
    platform::removeReplacedFileOrFail(arquivo);
    recriaLog(log);
    salvaLog(log, arquivo);
    log.emptyDataSet();
}

void adicionaAchado(platform::db::ClientDataSet &log, const Achado &a)
{
    // A text may quote a database value holding a control character, which the log file
    // cannot carry: it stands as "?" in the log itself, so that the grid, the saved file and
    // the report all show the same text and the finding is never lost.
    const auto texto = [](const QString &t) { return platform::db::replaceNonXmlCharacters(t); };
    log.append();
    // the fields cut texts to their width as they take them
    log.fieldByName(u"STATUS"_s).setAsString(texto(a.STATUS));
    log.fieldByName(u"TIPOARQUIVO"_s).setAsString(texto(a.TIPOARQUIVO));
    log.fieldByName(u"ARQUIVO"_s).setAsString(texto(a.ARQUIVO));
    log.fieldByName(u"DESCRICAO"_s).setAsString(texto(a.DESCRICAO));
    log.fieldByName(u"RESOLVER"_s).setAsString(texto(a.RESOLVER));
    log.fieldByName(u"REGISTRO"_s).setAsInteger(a.REGISTRO);
    log.fieldByName(u"DATA"_s).setAsDate(a.DATA);
    log.fieldByName(u"HORA"_s).setValue(Value(a.HORA));
    log.post();
}

namespace {
constexpr char16_t kParamEmpresa[] = u"EMPRESA";
constexpr char16_t kParamEntidade[] = u"ENTIDADE";
constexpr char16_t kParamMes[] = u"MES";
constexpr char16_t kParamExercicio[] = u"EXERCICIO";
} // namespace

void salvaLog(platform::db::ClientDataSet &log, const QString &arquivo, const IdentificacaoLog &id)
{
    if (!log.active())
        recriaLog(log);
    log.checkBrowseMode();
    // the log is never applied to a database: its rows are plain rows, not pending inserts
    log.mergeChangeLog();
    platform::db::DataPacket packet = log.data();
    if (id.conhecida()) {
        packet.params.insert(QString::fromUtf16(kParamEmpresa), QString::number(id.empresa));
        packet.params.insert(QString::fromUtf16(kParamEntidade), platform::db::replaceNonXmlCharacters(id.entidade));
        packet.params.insert(QString::fromUtf16(kParamMes), QString::number(id.mes));
        packet.params.insert(QString::fromUtf16(kParamExercicio), QString::number(id.ano));
    }
    packet.saveToFile(arquivo);
}

IdentificacaoLog carregaLog(platform::db::ClientDataSet &log, const QString &arquivo)
{
    // read and checked first, so that a bad file leaves the log as it was
    const platform::db::DataPacket packet = platform::db::DataPacket::loadFromFile(arquivo);
    for (const FieldDef &esperado : camposLog()) {
        const int i = packet.fieldIndex(esperado.name);
        const bool texto = esperado.type == FieldType::FixedChar;
        const bool ok = i >= 0
                        && (texto ? platform::db::isTextType(packet.fields.at(i).type)
                                  : packet.fields.at(i).type == esperado.type
                                        || (esperado.type == FieldType::Integer
                                            && platform::db::isIntegerType(packet.fields.at(i).type)));
        if (!ok)
            throw platform::db::EDataPacketError(
                u"O arquivo \"%1\" não é um log de erros da geração: falta o campo %2."_s.arg(arquivo, esperado.name));
    }
    log.close();
    log.setFiltered(false);
    log.setFilter(QString());
    log.setIndexFieldNames(QString());
    log.setData(packet);

    IdentificacaoLog id;
    const auto numero = [&](const char16_t *nome) { return packet.params.value(QString::fromUtf16(nome)).toLongLong(); };
    id.empresa = numero(kParamEmpresa);
    id.entidade = packet.params.value(QString::fromUtf16(kParamEntidade));
    id.mes = int(numero(kParamMes));
    id.ano = int(numero(kParamExercicio));
    return id.conhecida() ? id : IdentificacaoLog{};
}

} // namespace generator
