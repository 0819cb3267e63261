// The user database as the file layer reads it: a test's own files in place of the system's, and
// a group too large for a first buffer, read from the system's database in a mount namespace that
// shows a group file of the test's.
#include "platform/file/accounts.h"

#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return {};
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return QFile::encodeName(path);
}

} // namespace

// Names, numbers, a user's groups and a group's members, those its entry lists and those whose
// own group it is, all from the test's files; unknown ones as numbers.
TEST(Accounts, TestFilesInPlaceOfTheSystems)
{
    testsupport::TempDir dir;
    const QByteArray passwd = writeFile(dir.file(u"passwd"_s), "root:x:0:0::/root:/bin/sh\n"
                                                               "ana:x:5001:5001::/home/ana:/bin/sh\n"
                                                               "bia:x:5002:5100::/home/bia:/bin/sh\n"
                                                               "caio:x:5003:5003::/home/caio:/bin/sh\n");
    const QByteArray group = writeFile(dir.file(u"group"_s), "root:x:0:\n"
                                                             "ana:x:5001:\n"
                                                             "contab:x:5100:ana,ninguem\n"
                                                             "caio:x:5003:\n"
                                                             "leitores:x:5200:caio,ana\n");
    ASSERT_FALSE(passwd.isEmpty() || group.isEmpty());
    const platform::AccountFilesForTests files(passwd, group);
    EXPECT_EQ(platform::userName(5002), u"bia"_s);
    EXPECT_EQ(platform::userName(5999), u"5999"_s);
    EXPECT_EQ(platform::groupName(5100), u"contab"_s);
    EXPECT_EQ(platform::groupName(5999), u"5999"_s);
    ASSERT_TRUE(platform::accountNamed("caio"));
    EXPECT_EQ(platform::accountNamed("caio")->uid, uid_t(5003));
    EXPECT_FALSE(platform::accountNamed("ninguem"));
    EXPECT_EQ(platform::groupNamed("leitores"), std::optional<gid_t>(5200));
    EXPECT_FALSE(platform::groupNamed("ninguem"));
    EXPECT_EQ(platform::groupsOf(5001), (std::vector<gid_t>{5001, 5100, 5200}));
    EXPECT_EQ(platform::groupsOf(5002), (std::vector<gid_t>{5100}));
    EXPECT_TRUE(platform::groupsOf(5999).empty());
    // a listed name without an account is no member
    EXPECT_EQ(platform::groupMembers(5100), (std::set<uid_t>{5001, 5002}));
    EXPECT_EQ(platform::groupMembers(5200), (std::set<uid_t>{5001, 5003}));
}

// A group whose entry outgrows the first buffers (here about 100 KiB) is read whole: its members
// at the end of the list count too, and a user's groups hold it.
TEST(Accounts, LargeGroupOfTheSystemReadWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: a mount namespace shows a group file of the test's";
    testsupport::TempDir dir;
    QByteArray members;
    for (int i = 0; i < 14000; ++i)
        members += "daemon,";
    members += "nobody";
    QFile system(u"/etc/group"_s);
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    const QByteArray group = writeFile(dir.file(u"group"_s), system.readAll() + "vazerav-grande:x:4299:" + members + '\n');
    ASSERT_FALSE(group.isEmpty());

    int fd[2];
    ASSERT_EQ(::pipe2(fd, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fd[0]);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(group.constData(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        const std::set<uid_t> m = platform::groupMembers(4299);
        const std::vector<gid_t> g = platform::groupsOf(65534);
        const char answer[3] = {m.count(1) ? '1' : '0', m.count(65534) ? '1' : '0',
                                std::find(g.begin(), g.end(), gid_t(4299)) != g.end() ? '1' : '0'};
        const QByteArray name = platform::groupName(4299).toUtf8();
        if (::write(fd[1], answer, 3) != 3 || ::write(fd[1], name.constData(), size_t(name.size())) != name.size())
            ::_exit(1);
        ::_exit(0);
    }
    ::close(fd[1]);
    QByteArray answer;
    char buf[256];
    for (ssize_t n; (n = ::read(fd[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        answer.append(buf, n);
    }
    ::close(fd[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(answer, QByteArray("111vazerav-grande")) << "members daemon, nobody; nobody's groups; the name";
}
