#pragma once
// The program's own temporary folders. A file the program writes is first made inside a
// folder of its own, beside the target (or in the user's temporary folder for a file another
// program writes for it): made with mkdtemp (0700, nobody else may enter it) under a name that
// says whose it is, the program's prefix, this computer's name and the process number. Every
// step inside goes through the folder's descriptor, so a folder others can write cannot swap
// a file or a link in. A killed run leaves such a folder; the next run removes those of its
// own user made on this computer whose process is gone, and nothing else.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

class PrivateFolder {
public:
    // Makes the folder in `parent`. isValid() says whether it was made; error() why not.
    explicit PrivateFolder(const QString &parent);
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;
    // The folder goes with everything in it.
    ~PrivateFolder();

    bool isValid() const { return m_fd >= 0; }
    // The system's error number of the failure to make it.
    int error() const { return m_error; }
    // The folder, and the folder it is in, both open for the *at calls.
    int fd() const { return m_fd; }
    int parentFd() const { return m_parentFd; }
    // Its path, for a program that only takes paths.
    QString path() const { return m_path; }

    // Opens `name` inside for reading, never through a link: a regular file of this user, or
    // -1 with errno set.
    int openForReading(const QByteArray &name) const;

private:
    QString m_path;
    QByteArray m_name;
    int m_parentFd = -1;
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    int m_error = 0;
};

// The name every private folder of this process starts with: the prefix, this computer's
// name and the process number, then a dash.
QString privateFolderPrefix();

// Removes, in `folder`, the private folders that a run of this program on this computer left
// when it was killed: named with the prefix, this computer's name and a process number that
// no longer runs here, and owned by this user. No link is followed; anything else stays.
// Answers how many went.
int removeStaleTemporaries(const QString &folder);

} // namespace platform
