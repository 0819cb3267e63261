#pragma once
// The one checked save of every file the program writes (remittance files, the error log,
// settings, data packets, the Anexo XV workbook). The bytes go to a file inside a private
// folder of the program's own beside the target (privatefolder.h); at the end they are
// flushed, synced to the disk, given the group and mode of the file they replace through the
// file's descriptor, and only then moved to the final name with one rename, each step
// checked. Until the commit the file of that name, if any, stays as it was; a file not
// committed takes its private folder with it.
//
// The file replaced is the one under the name at the commit, or the one removeReplacedFile()
// removed before the save (a run removes its older files at its start). The new file keeps its
// group and the owner's and group's bits; the others' bits only as far as the user's umask
// allows them (a colleague's file open to everyone does not open the user's content); the
// superuser gives it to its owner only when that is the owner of the file seen when the save
// opened, and where that user could replace the superuser's file there anyway (not in a sticky
// folder of someone else's). On a disk that stores no modes nothing of this applies, and a disk
// that refuses to set them (a desktop's view of a Windows share) never makes a save fail.
//
// The save asks before it writes anything whether the user may replace the file there
// (replace.h): a refusal comes at open(), with its reason.
//
// A link under the final name is followed only when it is the user's own: one another user
// put in a shared folder is refused, so that no one can aim the save at the user's files.
#include "platform/file/errorreason.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

namespace platform {

class PrivateFolder;

class SafeFile {
public:
    // Bytes kept here before they go to the file in one write.
    static constexpr qsizetype kBuffer = qsizetype(1) << 20;

    explicit SafeFile(QString path);
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;
    ~SafeFile();

    const QString &fileName() const { return m_path; }

    // The mode a new file takes (none replaced) in place of the one the user's mask gives: a
    // file only for the user (0600). Set before commit().
    void setNewFileMode(mode_t mode) { m_newFileMode = mode; }

    // Creates the temporary file. False on a failure: errorString() says why.
    bool open();
    // Takes the bytes in. False once a write has failed (now or earlier).
    bool write(QByteArrayView bytes);
    // The bytes handed in so far.
    qint64 pos() const { return m_pos; }
    // Cuts the file at `length` bytes (not beyond what was written).
    bool truncate(qint64 length);
    // Flush checked, sync checked, then the rename. False on a failure, and the file of the
    // name is left as it was.
    bool commit();
    // Nothing more is written; the temporary file goes.
    void cancel();

    bool failed() const { return m_failed; }
    // The reason of the first failure, in Portuguese.
    const QString &errorString() const { return m_error; }

    // The system calls whose failures only some disks show: the tests put failing ones in
    // their place. The removals inside the private folders (privatefolder.h) go through
    // `unlinkat` here too: a share may refuse for a moment to delete a file just closed.
    struct System {
        int (*fdatasync)(int);
        int (*fchmod)(int, mode_t);
        int (*fchown)(int, uid_t, gid_t);
        int (*unlinkat)(int, const char *, int);
    };
    static System &system();

    // What a new file takes from the file it replaces.
    struct Look {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };

private:
    bool flushBuffer(); // the kept bytes into the file
    bool flushAll();    // and every check that they reached it
    bool fail(int code);
    bool fail(const QString &reason);
    bool keepOwnerAndMode(); // the replaced file's, where the user may set them
    // Why the file under the name may not be replaced (a folder, another's link, no right to
    // replace it), or empty; notes the owner of the file there.
    QString checkTarget(const QString &folder);
    void closeFile();

    QString m_path;
    std::unique_ptr<PrivateFolder> m_folder;
    QByteArray m_name; // the final name in the target's folder
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_pos = 0;
    bool m_failed = false;
    QString m_error;
    std::optional<uid_t> m_ownerAtOpen; // of the file under the name when the save opened
    std::optional<Look> m_removed;      // of the file removeReplacedFile() took away
    std::optional<mode_t> m_newFileMode;
};

// Removes the file `path` (a link: the link) before a save writes it anew, and remembers the
// group, mode and owner of a regular file there for the next save of that path. False with
// errno set when it stays.
bool removeReplacedFile(const QString &path);
// The same, raising EFileError ("Não foi possível apagar o arquivo ...", with the reason) when
// the file stays.
void removeReplacedFileOrFail(const QString &path);

// Writes `bytes` as the whole file `path` through the checked save. A failure raises
// EFileError ("Não foi possível gravar o arquivo ...") and leaves the older file in place.
void saveFile(const QString &path, QByteArrayView bytes);

// Where a save of `path` writes: the name itself, or where the user's own links lead. A link
// another user made (in a shared folder, to aim the save at a file of the user's) is refused,
// and so are too many links; `path` is then empty.
struct SaveTarget {
    QString path;
    bool linkOfAnotherUser = false;
};
SaveTarget saveTarget(const QString &path);

} // namespace platform
