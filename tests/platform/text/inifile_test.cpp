#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"
#include "support/fixture_db.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>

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
