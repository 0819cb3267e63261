#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"
#include "support/fixture_db.h"
#include "support/file_size_limit.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using platform::IniFile;

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}
} // namespace

TEST(IniFile, MixedCaseAndRawValues)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("VOVERER.INI"));
    writeAll(path, "; comentário\r\n[Voverer]\r\nAno=2025\r\n  caminho_base_dados = C:\\VOVERER_8\\ \r\n"
                   "Lista=a,b;c \"x\"\r\n[Outra]\r\nAno=1999\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("ANO")), QStringLiteral("2025"));
    EXPECT_EQ(ini.readString(QStringLiteral("voverer"), QStringLiteral("Caminho_Base_Dados")),
              QStringLiteral("C:\\VOVERER_8\\"));
    EXPECT_EQ(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("lista")), QStringLiteral("a,b;c \"x\""));
    EXPECT_EQ(ini.readString(QStringLiteral("OUTRA"), QStringLiteral("Ano")), QStringLiteral("1999"));
    EXPECT_EQ(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Servidor"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("VOVERER"), QStringLiteral("Ano")), 2025);
    EXPECT_EQ(ini.readSection(QStringLiteral("voverer")),
              (QStringList{QStringLiteral("Ano"), QStringLiteral("caminho_base_dados"), QStringLiteral("Lista")}));
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLine)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("DIDAVIVOZIZU.INI"));
    const QByteArray original =
        "; Par\xE2metros\r\n[ZEVIZUV]\r\nMES=03\r\n  Pasta = D:\\Remessa\\2025 \r\n\r\n[OUTRA]\r\nX=1\r\n";
    writeAll(path, original);
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("zevizuv"), QStringLiteral("mes"), QStringLiteral("04"));
    }
    EXPECT_EQ(
        readAll(path),
        QByteArray("; Par\xE2metros\r\n[ZEVIZUV]\r\nMES=04\r\n  Pasta = D:\\Remessa\\2025 \r\n\r\n[OUTRA]\r\nX=1\r\n"));
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("ZEVIZUV"), QStringLiteral("ENTIDADE"), QStringLiteral("São Paulo"));
        ini.writeString(QStringLiteral("NOVA"), QStringLiteral("K"), QStringLiteral("v"));
    }
    EXPECT_EQ(readAll(path), QByteArray("; Par\xE2metros\r\n[ZEVIZUV]\r\nMES=04\r\n  Pasta = D:\\Remessa\\2025 \r\n"
                                        "ENTIDADE=S\xE3o Paulo\r\n\r\n[OUTRA]\r\nX=1\r\n\r\n[NOVA]\r\nK=v\r\n"));
    IniFile again(path);
    EXPECT_EQ(again.readString(QStringLiteral("ZEVIZUV"), QStringLiteral("Entidade")), QStringLiteral("São Paulo"));
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedOnWrite)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("nao_existe.ini"));
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x")), QStringLiteral("x"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C:\\x;y"));
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\nB=C:\\x;y\r\n"));
}

TEST(IniFile, FailedWriteRaisesAndKeepsFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("sub/x.ini")); // folder does not exist
    IniFile ini(path);
    EXPECT_THROW(ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1")), platform::EFileError);
}

// A line break in a value would end its line and start another: "x\r\n[VOVERER]\r\nAno=1999"
// would put a section before the real one and hide its keys. Such a write is refused and the
// file stays as it was.
TEST(IniFile, LineBreaksAreRefusedAndTheFileKept)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("VOVERER.INI"));
    const QByteArray original = "[ZEVIZUV]\r\nPASTA=D:\\Remessa\r\n\r\n[VOVERER]\r\nAno=2025\r\n";
    writeAll(path, original);
    IniFile ini(path);
    struct Caso {
        const char *secao, *chave;
        QString valor;
    };
    const Caso casos[] = {
        {"ZEVIZUV", "PASTA", QStringLiteral("x\r\n[VOVERER]\r\nAno=1999")},
        {"ZEVIZUV", "PASTA", QStringLiteral("x\n[VOVERER]")},
        {"ZEVIZUV", "PASTA", QStringLiteral("x\r")},
        {"ZEVIZUV", "NOVA\r\n[VOVERER]", QStringLiteral("1")},
        {"NOVA]\r\n[VOVERER", "Ano", QStringLiteral("1999")},
    };
    for (const Caso &c : casos) {
        try {
            ini.writeString(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), c.valor);
            ADD_FAILURE() << c.chave;
        } catch (const platform::EFileError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("quebra de linha"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(readAll(path), original);
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("VOVERER"), QStringLiteral("Ano")), QStringLiteral("2025"));
    // the same file still takes an ordinary value
    ini.writeString(QStringLiteral("ZEVIZUV"), QStringLiteral("PASTA"), QStringLiteral("E:\\Outra"));
    EXPECT_EQ(readAll(path), QByteArray("[ZEVIZUV]\r\nPASTA=E:\\Outra\r\n\r\n[VOVERER]\r\nAno=2025\r\n"));
}

// A settings file saved by an editor as UTF-8 with a byte-order mark: the mark is not part of
// the first section's header, the text is read as UTF-8, and a write keeps the file's form.
TEST(IniFile, Utf8ByteOrderMarkIsSkipped)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("VOVERER.INI"));
    writeAll(path, "\xEF\xBB\xBF[VOVERER]\r\nAno=2025\r\nCaminho=C:\\Usu\xC3\xA1rios\\VOVERER_8\\\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("VOVERER")});
    EXPECT_EQ(ini.readInteger(QStringLiteral("VOVERER"), QStringLiteral("Ano")), 2025);
    EXPECT_EQ(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Caminho")),
              QStringLiteral("C:\\Usuários\\VOVERER_8\\"));
    ini.writeString(QStringLiteral("VOVERER"), QStringLiteral("Ano"), QStringLiteral("2026"));
    EXPECT_EQ(readAll(path),
              QByteArray("\xEF\xBB\xBF[VOVERER]\r\nAno=2026\r\nCaminho=C:\\Usu\xC3\xA1rios\\VOVERER_8\\\r\n"));

    // a file without the mark stays Windows-1252
    const QString ansi = dir.file(QStringLiteral("ANSI.INI"));
    writeAll(ansi, "[A]\r\nK=S\xE3o\r\n");
    EXPECT_EQ(IniFile(ansi).readString(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("São"));
}

// The file's encoding as read and as written back after one key changes: a mark says it;
// without one, valid UTF-8 with bytes above 127 is UTF-8 (a Linux editor's default) and
// anything else Windows-1252; a UTF-16 file is read, not emptied. A value Windows-1252 has
// no letter for turns a Windows-1252 file into UTF-8, so that it reads back the same.
TEST(IniFile, EncodingIsDetectedAndKeptOnWrite)
{
    const QString pasta = QStringLiteral("C:\\Área de Trabalho\\VOVERER_8\\");
    const QByteArray pastaUtf8 = "C:\\\xC3\x81rea de Trabalho\\VOVERER_8\\";
    const QByteArray pastaAnsi = "C:\\\xC1rea de Trabalho\\VOVERER_8\\";
    const auto utf16 = [](const QString &s, bool le) {
        QStringEncoder e(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return (le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(e.encode(s));
    };
    const QString texto = QStringLiteral("[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=") + pasta + QStringLiteral("\r\n");
    const QString depois = QStringLiteral("[VOVERER]\r\nAno=2026\r\nCaminho_Base_Dados=") + pasta + QStringLiteral("\r\n");
    struct Caso {
        const char *nome;
        QByteArray antes;
        QString lido;       // Caminho_Base_Dados as read
        QString novoAno;    // the value written to Ano
        QByteArray gravado; // the file afterwards
    };
    const Caso casos[] = {
        {"UTF-8 sem marca", "[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=" + pastaUtf8 + "\r\n", pasta,
         QStringLiteral("2026"), "[VOVERER]\r\nAno=2026\r\nCaminho_Base_Dados=" + pastaUtf8 + "\r\n"},
        {"UTF-8 com marca", "\xEF\xBB\xBF[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=" + pastaUtf8 + "\r\n", pasta,
         QStringLiteral("2026"), "\xEF\xBB\xBF[VOVERER]\r\nAno=2026\r\nCaminho_Base_Dados=" + pastaUtf8 + "\r\n"},
        {"Windows-1252", "[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=" + pastaAnsi + "\r\n", pasta, QStringLiteral("2026"),
         "[VOVERER]\r\nAno=2026\r\nCaminho_Base_Dados=" + pastaAnsi + "\r\n"},
        // "Ã\x81" is not UTF-8 here: C3 followed by a byte that cannot continue it
        {"Windows-1252 que parece UTF-8", "[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=C:\\\xC3\xA7\xE3o\r\n",
         QStringLiteral("C:\\Ã§ão"), QStringLiteral("2026"),
         "[VOVERER]\r\nAno=2026\r\nCaminho_Base_Dados=C:\\\xC3\xA7\xE3o\r\n"},
        {"UTF-16 LE", utf16(texto, true), pasta, QStringLiteral("2026"), utf16(depois, true)},
        {"UTF-16 BE", utf16(texto, false), pasta, QStringLiteral("2026"), utf16(depois, false)},
        {"ASCII que recebe um valor fora do Windows-1252", "[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=C:\\x\r\n",
         QStringLiteral("C:\\x"), QStringLiteral("saida_\u0142_\u4e2d\u6587"),
         "[VOVERER]\r\nAno=saida_\xC5\x82_\xE4\xB8\xAD\xE6\x96\x87\r\nCaminho_Base_Dados=C:\\x\r\n"},
        {"Windows-1252 com acento que recebe um valor fora dele",
         "[VOVERER]\r\nAno=2025\r\nCaminho_Base_Dados=" + pastaAnsi + "\r\n", pasta, QStringLiteral("\u20ac \u0142"),
         "[VOVERER]\r\nAno=\xE2\x82\xAC \xC5\x82\r\nCaminho_Base_Dados=" + pastaUtf8 + "\r\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::TempDir dir;
        const QString path = dir.file(QStringLiteral("VOVERER.INI"));
        writeAll(path, c.antes);
        IniFile ini(path);
        EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("VOVERER")});
        EXPECT_EQ(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Ano")), QStringLiteral("2025"));
        EXPECT_EQ(ini.readString(QStringLiteral("VOVERER"), QStringLiteral("Caminho_Base_Dados")), c.lido);
        ini.writeString(QStringLiteral("VOVERER"), QStringLiteral("Ano"), c.novoAno);
        EXPECT_EQ(readAll(path).toHex(' '), c.gravado.toHex(' '));
        // and it reads back the same, by a new reader
        const IniFile relido(path);
        EXPECT_EQ(relido.readString(QStringLiteral("VOVERER"), QStringLiteral("Ano")), c.novoAno);
        EXPECT_EQ(relido.readString(QStringLiteral("VOVERER"), QStringLiteral("Caminho_Base_Dados")), c.lido);
    }
}

// A file's bytes less every line the reader may take a key from (any section of the name, any
// spelling, every line of it), each other byte as it was, in every encoding the reader knows.
// The lines left are read again: a line that takes the key only in the encoding what is left is
// read in goes too.
TEST(IniFile, WithoutKeyLinesDropsEveryLineTheReaderTakesAndKeepsEveryOtherByte)
{
    using namespace Qt::StringLiterals;
    const QString secao = QStringLiteral("ZUZODIDE2013"), chave = QStringLiteral("BLOCO_NOTAS");
    const auto sai = [](const QString &valor) { return valor != QLatin1String("xdg-open"); };
    // lines with the mark "-" go; the last has no line end
    const QStringList linhas = {u"; configuração"_s,           u"[ZUZODIDE2013]"_s,   u"-BLOCO_NOTAS=/a"_s,
                                u"-  bloco_notas = /b "_s,     u"OUTRA=1"_s,          u"[Z2]"_s,
                                u"BLOCO_NOTAS=/outra-secao"_s, u"[ zuzodide2013 ]"_s, u" Bloco_Notas=xdg-open"_s,
                                u"-\tBLOCO_NOTAS\t=/c"_s};
    const auto texto = [&](const QString &fim, bool tudo) {
        QString t;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (!tudo && linhas[i].startsWith(u'-'))
                continue;
            t += (linhas[i].startsWith(u'-') ? linhas[i].mid(1) : linhas[i]) + (i + 1 < linhas.size() ? fim : QString());
        }
        return t;
    };
    const auto utf16 = [](const QString &t, bool le) {
        QStringEncoder e(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return (le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(e.encode(t));
    };
    const QString crlf = QStringLiteral("\r\n"), lf = QStringLiteral("\n");
    const struct Caso {
        const char *nome;
        QByteArray antes, depois;
    } casos[] = {
        {"Windows-1252, CR LF", texto(crlf, true).toLatin1(), texto(crlf, false).toLatin1()},
        {"UTF-8, LF", texto(lf, true).toUtf8(), texto(lf, false).toUtf8()},
        {"UTF-8 com marca", "\xEF\xBB\xBF" + texto(crlf, true).toUtf8(), "\xEF\xBB\xBF" + texto(crlf, false).toUtf8()},
        {"UTF-16 LE", utf16(texto(crlf, true), true), utf16(texto(crlf, false), true)},
        {"UTF-16 BE", utf16(texto(lf, true), false), utf16(texto(lf, false), false)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(IniFile(u"x"_s, c.antes).readString(secao, chave), QStringLiteral("/a"));
        const std::optional<QByteArray> sem = IniFile::withoutKeyLines(c.antes, secao, chave, sai);
        ASSERT_TRUE(sem.has_value());
        EXPECT_EQ(sem->toHex(' '), c.depois.toHex(' '));
        EXPECT_EQ(IniFile(u"x"_s, *sem).readString(secao, chave), QString());
        EXPECT_EQ(IniFile(u"x"_s, *sem).readString(u"Z2"_s, chave), QStringLiteral("/outra-secao"));
    }

    // an invalid UTF-8 byte in a line that goes made the file Windows-1252; what is left is
    // UTF-8, where the long s of "BLOCO_NOTAſ" is an s to the reader
    const QByteArray antes = "[ZUZODIDE2013]\r\nBLOCO_NOTAS=/a\xFF\r\nBLOCO_NOTA\xC5\xBF=/b\r\nOUTRA=1\r\n";
    const QByteArray umaVez = "[ZUZODIDE2013]\r\nBLOCO_NOTA\xC5\xBF=/b\r\nOUTRA=1\r\n";
    ASSERT_EQ(IniFile(u"x"_s, antes).readString(secao, chave), QStringLiteral("/a\u00FF"));
    ASSERT_EQ(IniFile(u"x"_s, umaVez).readString(secao, chave), QStringLiteral("/b"));
    EXPECT_EQ(IniFile::withoutKeyLines(antes, secao, chave, sai), QByteArray("[ZUZODIDE2013]\r\nOUTRA=1\r\n"));
}

// A full disk: Qt's own commit would give the name to an empty file. The write raises in
// Portuguese, the older file stays whole and the object keeps what the file holds.
TEST(IniFile, AFullDiskRaisesAndKeepsTheOlderFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("DIDAVIVOZIZU.INI"));
    const QByteArray original = "[ZEVIZUV]\r\nCAMINHO=D:\\Remessa\r\n";
    writeAll(path, original);
    IniFile ini(path);
    testsupport::FileSizeLimit limite;
    limite.apply(8);
    try {
        ini.writeString(QStringLiteral("ZEVIZUV"), QStringLiteral("CAMINHO"), QStringLiteral("E:\\Outra"));
        ADD_FAILURE() << "sem erro";
    } catch (const platform::EFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": "
                                              "o arquivo excede o tamanho máximo permitido")
                                   .arg(path));
    }
    limite.restore();
    EXPECT_EQ(readAll(path), original);
    EXPECT_EQ(ini.readString(QStringLiteral("ZEVIZUV"), QStringLiteral("CAMINHO")), QStringLiteral("D:\\Remessa"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DIDAVIVOZIZU.INI")});
}
