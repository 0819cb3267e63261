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
