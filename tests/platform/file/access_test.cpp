// Disks whose owners and modes say nothing of who else may change an entry: known by their type,
// and found for a file not made yet, on the folder it would be made in or on the way to it.
#include "platform/file/access.h"

#include "support/fixed_mode_folder.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <linux/magic.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The kernel's numbers for each kind of disk; those that keep modes are none
TEST(ModelessDisk, KindsByTheKernelsTypeNumbers)
{
    const struct {
        unsigned long type;
        const char *kind; // null: keeps modes
    } cases[] = {
        {MSDOS_SUPER_MAGIC, "FAT"},
        {EXFAT_SUPER_MAGIC, "exFAT"},
        {0x5346544eUL, "NTFS"}, // the old driver
        {0x7366746eUL, "NTFS"}, // ntfs3
        {SMB_SUPER_MAGIC, "SMB/CIFS"},
        {CIFS_SUPER_MAGIC, "SMB/CIFS"},
        {SMB2_SUPER_MAGIC, "SMB/CIFS"},
        {FUSE_SUPER_MAGIC, "FUSE"},
        {0x786f4256UL, "vboxsf"}, // VirtualBox's shared folders (fs/vboxsf)
        {V9FS_MAGIC, "9p"},
        {EXT4_SUPER_MAGIC, nullptr},
        {TMPFS_MAGIC, nullptr},
        {BTRFS_SUPER_MAGIC, nullptr},
        {XFS_SUPER_MAGIC, nullptr},
        {NFS_SUPER_MAGIC, nullptr},
    };
    for (const auto &c : cases) {
        const char *kind = platform::modelessDiskKind(c.type);
        EXPECT_STREQ(kind, c.kind) << std::hex << c.type;
    }
}

// A file about to be made: judged by the nearest folder that exists and the way to it, links
// followed, as the file will be once made
TEST(ModelessDisk, AFileNotMadeYetLiesWhereItsNearestFolderLies)
{
    testsupport::TempDir local;
    EXPECT_EQ(platform::modelessDiskFor(QFile::encodeName(local.path() + u"/a/b/Voverer.ini"_s)), nullptr);
    testsupport::FixedModeFolder view(u"0700"_s, {u"--force-user="_s + QString::number(::geteuid())});
    if (!view.mounted())
        GTEST_SKIP() << view.reason().toStdString();
    ASSERT_TRUE(QDir().mkpath(view.backing() + u"/dados"_s));
    // a file where a folder would be made: the folder above it counts
    QFile file(view.backing() + u"/arquivo"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString &at : {u"/dados/Voverer.ini"_s, u"/dados/Dezadozo/VOVERER_8/Voverer.ini"_s, u"/falta/Voverer.ini"_s,
                              u"/arquivo/VOVERER_8/Voverer.ini"_s}) {
        SCOPED_TRACE(at.toStdString());
        EXPECT_STREQ(platform::modelessDiskFor(QFile::encodeName(view.path() + at)), "FUSE");
    }
    // a folder of this computer's disk reached through a link on the view, and the other way round
    ASSERT_TRUE(QFile::link(local.path(), view.backing() + u"/atalho"_s));
    EXPECT_STREQ(platform::modelessDiskFor(QFile::encodeName(view.path() + u"/atalho/a/Voverer.ini"_s)), "FUSE");
    ASSERT_TRUE(QFile::link(view.path() + u"/dados"_s, local.file(u"na_visao"_s)));
    EXPECT_STREQ(platform::modelessDiskFor(QFile::encodeName(local.file(u"na_visao/Voverer.ini"_s))), "FUSE");
}
