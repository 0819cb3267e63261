// The error log CdsLog and its file LOG_ERROS.XML.
#include "generator/log_erros.h"

#include "platform/db/datapacket.h"
#include "platform/text/exceptions.h"
#include "platform/text/win1252.h"
#include "support/effective_user.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QThread>

#include <iostream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace generator;
using platform::db::ClientDataSet;
using platform::db::FieldType;

namespace {

// Writes raw bytes to path. An ASSERT in a void helper only leaves the helper, so a failed open
// marks the test failed while the caller goes on.
void grava(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads a field by its Latin-1 name as a string. The text fields are FixedChar, and the callers
// trim the result before comparing.
QString texto(ClientDataSet &log, const char *campo) { return log.fieldByName(QString::fromLatin1(campo)).asString(); }

// One finding whose text holds accented letters, a double quote and an ampersand, so a round trip
// through the XML file checks both the character set and the escaping. The members are, in order:
// STATUS, TIPOARQUIVO, ARQUIVO, REGISTRO, DESCRICAO, RESOLVER, DATA and HORA.
const Achado kAchado{u"ERRO"_s,
                     u"EXECUÇÃO ORÇAMENTÁRIA"_s,
                     u"EMPENHO.JSON"_s,
                     3,
                     u"EMPENHO 12/2025 SEM CPF/CNPJ DO CREDOR \"JOSÉ\" & CIA"_s,
                     u"MÓDULO RARAZ - MENU CADASTROS > CREDORES"_s,
                     QDate(2025, 3, 5),
                     QTime(14, 7, 9)};

} // namespace

// recriaLog leaves the dataset open and empty with eight fields. size is the width of each text
// field and 0 for the integer, date and time fields.
TEST(LogErros, EightFieldsInOrder)
{
    ClientDataSet log(u"CdsLog"_s);
    recriaLog(log);
    ASSERT_TRUE(log.active());
    EXPECT_EQ(log.recordCount(), 0);
    struct Esperado {
        const char *nome;
        FieldType tipo;
        int largura;
    };
    const Esperado esperados[] = {
        {"STATUS", FieldType::FixedChar, 11},
        {"TIPOARQUIVO", FieldType::FixedChar, 50},
        {"ARQUIVO", FieldType::FixedChar, 50},
        {"REGISTRO", FieldType::Integer, 0},
        {"DESCRICAO", FieldType::FixedChar, 5000},
        {"RESOLVER", FieldType::FixedChar, 5000},
        {"DATA", FieldType::Date, 0},
        {"HORA", FieldType::Time, 0},
    };
    // This ASSERT comes first, so the loop never reads past a shorter field list.
    ASSERT_EQ(log.fieldCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(log.field(i).fieldName(), QString::fromLatin1(esperados[i].nome));
        EXPECT_EQ(log.field(i).dataType(), esperados[i].tipo) << esperados[i].nome;
        EXPECT_EQ(log.field(i).size(), esperados[i].largura) << esperados[i].nome;
    }
}

// A text longer than its field is cut to the field's width, not refused. DESCRICAO and RESOLVER of
// 6000 characters come back as 5000, and TIPOARQUIVO of 60 comes back as 50.
TEST(LogErros, RoundTripKeepsPortugueseTextAndCutsLongTexts)
{
    testsupport::TempDir dir;
    const QString arquivo = dir.file(u"LOG_ERROS.XML"_s);
    ClientDataSet log(u"CdsLog"_s);
    recriaLog(log);
    adicionaAchado(log, kAchado);
    Achado longo = kAchado;
    longo.ARQUIVO = u"LIQUIDACAO.JSON"_s;
    longo.REGISTRO = 1;
    longo.DESCRICAO = QString(5999, u'Ç') + u'X'; // 6000 characters: the last thousand go
    longo.RESOLVER = QString(6000, u'é');
    longo.TIPOARQUIVO = QString(60, u'A');
    adicionaAchado(log, longo);
    salvaLog(log, arquivo);

    // the file is the data layer's packet, pure ASCII
    const QByteArray bytes = [&] {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_TRUE(bytes.startsWith("<?xml"));
    // Accented letters must reach the file in some ASCII form. ASSERT stops at the first bad byte
    // instead of failing once for each byte.
    for (const char b : bytes)
        ASSERT_LT(static_cast<unsigned char>(b), 128u);

    ClientDataSet lido(u"CdsLog"_s);
    carregaLog(lido, arquivo);
    ASSERT_EQ(lido.recordCount(), 2);
    lido.first();
    EXPECT_EQ(texto(lido, "STATUS").trimmed(), u"ERRO"_s);
    EXPECT_EQ(texto(lido, "TIPOARQUIVO").trimmed(), u"EXECUÇÃO ORÇAMENTÁRIA"_s);
    EXPECT_EQ(texto(lido, "ARQUIVO").trimmed(), u"EMPENHO.JSON"_s);
    EXPECT_EQ(lido.fieldByName(u"REGISTRO"_s).asInteger(), 3);
    // DESCRICAO comes back with its quote and ampersand, so the XML escaping is undone on reading.
    EXPECT_EQ(texto(lido, "DESCRICAO").trimmed(), kAchado.DESCRICAO);
    EXPECT_EQ(texto(lido, "RESOLVER").trimmed(), kAchado.RESOLVER);
    EXPECT_EQ(lido.fieldByName(u"DATA"_s).asDate(), QDate(2025, 3, 5));
    // HORA is compared as a Value, which checks the time exactly.
    EXPECT_EQ(lido.fieldByName(u"HORA"_s).value(), platform::db::Value(QTime(14, 7, 9)));
    lido.next();
    // In the long finding the first 5000 Ç stay, and the trailing X is among the characters cut.
    EXPECT_EQ(texto(lido, "DESCRICAO").trimmed(), QString(5000, u'Ç'));
    EXPECT_EQ(texto(lido, "RESOLVER").trimmed(), QString(5000, u'é'));
    EXPECT_EQ(texto(lido, "TIPOARQUIVO").trimmed(), QString(50, u'A'));
    // read back into a log of the same definition: the fields the report binds to are there
    EXPECT_EQ(lido.fieldByName(u"DESCRICAO"_s).size(), 5000);
    EXPECT_EQ(lido.fieldByName(u"REGISTRO"_s).dataType(), FieldType::Integer);
}

TEST(LogErros, ReadsAFileWrittenByHandInThePlatformFormat)
{
    // as the platform writes it: ANSI text, fixed-width strings, dates yyyymmdd, times with ms
    const QByteArray xml = platform::text::toWin1252(
        uR"(<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS>)"
        uR"(<FIELD attrname="STATUS" fieldtype="string" SUBTYPE="FixedChar" WIDTH="11"/>)"
        uR"(<FIELD attrname="TIPOARQUIVO" fieldtype="string" SUBTYPE="FixedChar" WIDTH="50"/>)"
        uR"(<FIELD attrname="ARQUIVO" fieldtype="string" SUBTYPE="FixedChar" WIDTH="50"/>)"
        uR"(<FIELD attrname="REGISTRO" fieldtype="i4"/>)"
        uR"(<FIELD attrname="DESCRICAO" fieldtype="string" SUBTYPE="FixedChar" WIDTH="5000"/>)"
        uR"(<FIELD attrname="RESOLVER" fieldtype="string" SUBTYPE="FixedChar" WIDTH="5000"/>)"
        uR"(<FIELD attrname="DATA" fieldtype="date"/><FIELD attrname="HORA" fieldtype="time"/>)"
        uR"(</FIELDS><PARAMS CHANGE_LOG="1 0 4 2 0 4"/></METADATA><ROWDATA>)"
        uR"(<ROW RowState="4" STATUS="ERRO" TIPOARQUIVO="ORÇAMENTO" ARQUIVO="DOTACAO.JSON" REGISTRO="7" )"
        uR"(DESCRICAO="DOTAÇÃO 12 SEM FONTE &amp; &quot;SEM&quot; AÇÃO" RESOLVER="MÓDULO RARAZ - LOA" )"
        uR"(DATA="20250305" HORA="14:07:09000"/>)"
        uR"(<ROW RowState="4" STATUS="ERRO" TIPOARQUIVO="OBRAS" ARQUIVO="OBRA.JSON" REGISTRO="1" )"
        uR"(DESCRICAO="OBRA SEM MEDIÇÃO" RESOLVER="INFORMAR EM ROREZ &gt;&gt; OBRAS" DATA="20251231" HORA="23:59:59000"/>)"
        uR"(</ROWDATA></DATAPACKET>)"_s);
    testsupport::TempDir dir;
    const QString arquivo = dir.file(u"LOG_ERROS.XML"_s);
    // The bytes are written as they are, in Windows-1252, so carregaLog has to read the platform's
    // code page rather than UTF-8.
    grava(arquivo, xml);

    ClientDataSet log(u"CdsLog"_s);
    carregaLog(log, arquivo);
    ASSERT_EQ(log.recordCount(), 2);
    log.first();
    EXPECT_EQ(texto(log, "TIPOARQUIVO").trimmed(), u"ORÇAMENTO"_s);
    // The &amp; and &quot; entities come back as the characters themselves.
    EXPECT_EQ(texto(log, "DESCRICAO").trimmed(), u"DOTAÇÃO 12 SEM FONTE & \"SEM\" AÇÃO"_s);
    EXPECT_EQ(texto(log, "RESOLVER").trimmed(), u"MÓDULO RARAZ - LOA"_s);
    EXPECT_EQ(log.fieldByName(u"REGISTRO"_s).asInteger(), 7);
    EXPECT_EQ(log.fieldByName(u"DATA"_s).asDate(), QDate(2025, 3, 5));
    log.last();
    EXPECT_EQ(texto(log, "RESOLVER").trimmed(), u"INFORMAR EM ROREZ >> OBRAS"_s);
    // The file's time 23:59:59000 carries milliseconds of zero, so it equals a QTime given to the
    // second.
    EXPECT_EQ(log.fieldByName(u"HORA"_s).value(), platform::db::Value(QTime(23, 59, 59)));
}

// reiniciaLog empties the dataset and rewrites the file as a packet with no rows and the same
// eight fields in order, where the fifth is DESCRICAO. The dataset stays open and takes new
// findings.
TEST(LogErros, ResetLeavesAnEmptyPacketWithTheFields)
{
    testsupport::TempDir dir;
    const QString arquivo = dir.file(u"LOG_ERROS.XML"_s);
    ClientDataSet log(u"CdsLog"_s);
    recriaLog(log);
    adicionaAchado(log, kAchado);
    salvaLog(log, arquivo);

    reiniciaLog(log, arquivo);
    EXPECT_TRUE(log.active());
    EXPECT_EQ(log.recordCount(), 0);
    const auto packet = platform::db::DataPacket::loadFromFile(arquivo);
    EXPECT_TRUE(packet.rows.isEmpty());
    ASSERT_EQ(packet.fields.size(), 8);
    EXPECT_EQ(packet.fields.at(4).name, u"DESCRICAO"_s);

    // and the emptied log takes findings again
    adicionaAchado(log, kAchado);
    EXPECT_EQ(log.recordCount(), 1);
}

// An older log the run cannot remove stops it with the reason in Portuguese, and leaves the
// file and the findings in memory as they were. The colleague's cases need root to act as
// nobody.
TEST(LogErros, AnOlderLogThatCannotBeRemovedIsNamedWithItsReason)
{
    // kColega only needs to differ from kNobody, so that the log in the sticky-bit folder belongs
    // to someone other than the user trying to remove it.
    constexpr uid_t kColega = 4242;
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    // Each case makes the removal fail a different way, and each gives the Portuguese reason the
    // message must carry. In a sticky-bit folder only the owner of a file, the folder's owner or
    // root may remove it.
    const struct Caso {
        const char *nome;
        bool pasta;         // a folder under the log's name
        mode_t modoDaPasta; // of the folder the log is in (root's)
        uid_t dono;         // of the older log
        bool comoNobody;
        const char *motivo;
    } casos[] = {
        {"uma pasta com o nome do log", true, 0755, 0, false, "o nome é de uma pasta"},
        {"o log de um colega numa pasta com o sticky bit", false, 01777, kColega, true,
         "a operação não é permitida ao usuário"},
        {"uma pasta em que o usuário não grava", false, 0755, 0, true,
         "o usuário não tem permissão de acesso à pasta ou ao arquivo"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Acting as another user needs root. Without it those cases are skipped with a note on
        // stdout rather than failed.
        if (c.comoNobody && ::geteuid() != 0) {
            std::cout << "sem o caso \"" << c.nome << "\": só o root age como outro usuário\n";
            continue;
        }
        testsupport::TempDir dir;
        const QString pasta = dir.file(u"programa"_s);
        const QString arquivo = pasta + u"/LOG_ERROS.XML"_s;
        // The temporary folder is opened to 0755 so that nobody can reach the program folder
        // inside it.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::mkdir(QFile::encodeName(pasta).constData(), 0755), 0);
        ClientDataSet log(u"CdsLog"_s);
        recriaLog(log);
        adicionaAchado(log, kAchado);
        QByteArray antes;
        if (c.pasta) {
            // Here the log's path is itself a directory, so there are no file bytes to compare
            // afterwards.
            ASSERT_EQ(::mkdir(QFile::encodeName(arquivo).constData(), 0755), 0);
        } else {
            salvaLog(log, arquivo);
            ASSERT_EQ(::chown(QFile::encodeName(arquivo).constData(), c.dono, c.dono), 0);
            // 0666 makes the file writable by anyone. The failure must then come from the folder's
            // rules for removing files and not from the file's own mode.
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0666), 0);
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            antes = f.readAll();
        }
        // The folder's mode is set last, after the log has been written into it.
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), c.modoDaPasta), 0);
        QString mensagem;
        {
            // nobody lives only in this block, so the EffectiveUser it holds is destroyed before
            // the checks below and before TempDir's cleanup.
            std::optional<testsupport::EffectiveUser> nobody;
            if (c.comoNobody) {
                nobody.emplace(kNobody, kNogroup);
                ASSERT_TRUE(nobody->ok());
            }
            // Only EFileError is caught. Any other exception escapes the test and fails it.
            try {
                reiniciaLog(log, arquivo);
                ADD_FAILURE() << "no error";
            } catch (const platform::EFileError &e) {
                mensagem = e.message();
            }
        }
        // The message names the full path first and the reason second.
        EXPECT_EQ(mensagem, u"Não foi possível apagar o arquivo \"%1\": %2"_s.arg(arquivo, QString::fromUtf8(c.motivo)));
        // The finding added before the failed reset is still in memory, and for a real file its
        // bytes are unchanged.
        EXPECT_EQ(log.recordCount(), 1);
        if (!c.pasta) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes);
        }
    }
}

// Three broken files and a missing one each raise an error. Every message names its file, and the
// log stays open with its one finding.
TEST(LogErros, BadFileRaisesAndLeavesTheLogAsItWas)
{
    testsupport::TempDir dir;
    ClientDataSet log(u"CdsLog"_s);
    recriaLog(log);
    adicionaAchado(log, kAchado);

    struct Caso {
        const char *nome;
        QByteArray bytes;
    };
    // The files are not XML, cut off inside the metadata, and a well-formed packet whose single
    // field is not one of the log's.
    const Caso casos[] = {
        {"nao_xml", QByteArray("isto não é xml")},
        {"truncado", QByteArray(R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA>)")},
        {"sem_campos_do_log",
         QByteArray(R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
                    R"(<FIELD attrname="CODRE" fieldtype="string" WIDTH="13"/></FIELDS><PARAMS/></METADATA>)"
                    R"(<ROWDATA><ROW CODRE="1.1"/></ROWDATA></DATAPACKET>)")},
    };
    for (const auto &c : casos) {
        const QString arquivo = dir.file(QString::fromLatin1(c.nome) + u".XML"_s);
        grava(arquivo, c.bytes);
        try {
            carregaLog(log, arquivo);
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const platform::Exception &e) {
            EXPECT_TRUE(e.message().contains(arquivo)) << c.nome << ": " << e.message().toStdString();
        }
        ASSERT_TRUE(log.active()) << c.nome;
        EXPECT_EQ(log.recordCount(), 1) << c.nome;
        EXPECT_EQ(texto(log, "ARQUIVO").trimmed(), u"EMPENHO.JSON"_s) << c.nome;
    }
    // A missing file raises too. Here only the base Exception type is required.
    EXPECT_THROW(carregaLog(log, dir.file(u"NAO_EXISTE.XML"_s)), platform::Exception);
    EXPECT_EQ(log.recordCount(), 1);
}

// A finding's moment is the local clock to the second, and it follows the clock from one
// second to the next (findings within one second share the second's local time).
TEST(MomentoDoAchado, LocalClockToTheSecondAndFollowsIt)
{
    // Drops the milliseconds from a clock reading, so it can be compared with a moment kept to the
    // second.
    const auto segundos = [](const QDateTime &d) {
        return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
    };
    // A moment passes when it has no milliseconds and lies between the clock readings taken before
    // and after the call, both cut to the second.
    const auto confere = [&](const MomentoDoAchado &m, const QDateTime &antes, const QDateTime &depois) {
        EXPECT_EQ(m.hora.msec(), 0);
        const QDateTime lido(m.data, m.hora);
        EXPECT_LE(segundos(antes), lido);
        EXPECT_LE(lido, segundos(depois));
    };
    QDateTime antes = QDateTime::currentDateTime();
    const MomentoDoAchado primeiro = momentoDoAchado();
    confere(primeiro, antes, QDateTime::currentDateTime());
    confere(momentoDoAchado(), antes, QDateTime::currentDateTime());

    // wait for the clock's next second: the next finding must not keep the earlier second
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() / 1000;
    while (QDateTime::currentMSecsSinceEpoch() / 1000 == inicio)
        QThread::msleep(10);
    antes = QDateTime::currentDateTime();
    const MomentoDoAchado seguinte = momentoDoAchado();
    confere(seguinte, antes, QDateTime::currentDateTime());
    // The order is strict: a moment kept from the first call would fail here.
    EXPECT_LT(QDateTime(primeiro.data, primeiro.hora), QDateTime(seguinte.data, seguinte.hora));
}
