#pragma once
// The program's own temporary folders. A file the program writes is first made inside a
// folder of its own, beside the target (or in a safe temporary folder for files other
// programs write for it: the office's profile and copy of a workbook, the database engine's
// lock files): made with mkdtemp (0700, nobody else may enter it) under a name that says whose
// it is, the program's prefix, this computer's name and the process number. Every step inside
// goes through the folder's descriptor, so a folder others can write cannot swap a file or a
// link in.
//
// The owner holds a lock on the folder for its life (and the checked save on its file). A killed run leaves its folder; a later
// run removes those of its own user made on this computer whose process is gone and whose lock
// is free, and of their contents only what the program put there: the checked save's file (a
// name of the program's own), or everything in a folder made for other programs' files, which
// carries a mark of the program's. Such folders are made, and their mark counts, only in a
// folder where no one else may rename entries: elsewhere a colleague could give a folder of the
// user's the name of one and move a file of the user's in under the mark's name. A folder
// merely named like one keeps whatever else it holds.
//
// A fresh folder that shows this user as its owner but open bits (a group share that gives new
// entries group bits) is narrowed to 0700 through its descriptor and used once it is seen still
// empty. On a file system that stores no Unix modes or owners (FAT, exFAT, NTFS, a Windows share
// mounted without Unix extensions, a FUSE view that shows fixed modes), every entry shows the
// same mode whatever it is given: there the folder is taken as it shows, since such a disk holds
// no modes nor links for another user to play with. Where it shows another owner, whether the
// disk keeps owners is asked of the disk itself, through the file the folder holds from its start
// (the save's file or the mark, given a mode): FUSE disks that keep modes and owners exist
// (bindfs, sshfs), and there such a folder is a colleague's put under the name, and is left alone.
// No test of the disk leaves a name to be freed: a share may refuse for a moment to delete a file
// just closed, and every removal inside the folders waits a little for it.
//
// On a disk that may lack modes the looks cannot tell who may rename entries (a share's view
// shows every entry as the user's and 0700 while colleagues rename in it): there the clean-up
// never honours the mark, and removes only the save's file.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

class PrivateFolder {
public:
    enum Contents {
        // the checked save's one file, named fileName(), made with the folder (takeFile())
        OneFile,
        // any files of another program; only in a folder where no one else may rename entries
        OtherPrograms,
    };

    // Makes the folder in `parent`. isValid() says whether it was made; error() and
    // errorString() why not.
    explicit PrivateFolder(const QString &parent, Contents contents = OneFile);
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;
    // The folder goes with what the program put in it (above).
    ~PrivateFolder();

    bool isValid() const { return m_fd >= 0; }
    // The system's error number of the failure to make it.
    int error() const { return m_error; }
    // Why it was not made, in Portuguese.
    QString errorString() const;
    // The folder, and the folder it is in, both open for the *at calls.
    int fd() const { return m_fd; }
    int parentFd() const { return m_parentFd; }
    // Its path, for a program that only takes paths.
    QString path() const { return m_path; }
    // Whether its disk stores Unix modes and owners (above).
    bool keepsModes() const { return m_keepsModes; }
    // Whether its disk is of a kind that may store no modes, or only some (FAT under a mask
    // that keeps the folder the user's): a mode it cannot store is refused there.
    bool mayLackModes() const { return m_mayLackModes; }

    // The name of the checked save's file inside a OneFile folder.
    static const QByteArray &fileName();

    // The save's file of a OneFile folder, made with it and open for reading and writing; the
    // caller closes it. -1 once taken, or for a folder of other programs' files.
    int takeFile();

    // Opens `name` inside for reading, never through a link: a regular file of this user, or
    // -1 with errno set.
    int openForReading(const QByteArray &name) const;

private:
    QString m_path;
    QByteArray m_name;
    int m_parentFd = -1;
    int m_fd = -1;
    int m_file = -1;
    Contents m_contents = OneFile;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    int m_error = 0;
    QString m_reason;
    bool m_keepsModes = true;
    bool m_mayLackModes = false;
};

// Removes the entry `name` of the folder `dirFd` (unlinkat's `flags`), waiting a moment while the
// disk answers EBUSY: a Windows share refuses to delete a file whose close has not reached its
// server. 0, or -1 with errno set.
int removeWaitingForShare(int dirFd, const char *name, int flags = 0);

// The name every private folder of this process starts with: the prefix, this computer's
// name and the process number, then a dash.
QString privateFolderPrefix();

// Removes, in `folder`, the private folders that a run of this program on this computer left
// when it was killed: named with the prefix, this computer's name and a process number that
// no longer runs here, owned by this user, and not locked by a live owner (another computer of
// the same name on a share). Of each, only what the program put in it goes (above), and the
// folder when it is then empty. No link is followed. Answers how many folders went.
int removeStaleTemporaries(const QString &folder);

// The session's runtime folder ($XDG_RUNTIME_DIR) and the user's cache folder ($XDG_CACHE_HOME,
// else ~/.cache), as the XDG rules give them (absolute paths only); empty when there is none.
QString runtimeFolder();
QString cacheFolder();

// Makes the folders of `path` that are missing, for the user alone, as the XDG rules say of the
// cache folder (a fresh home has none yet).
void makeMissingFolders(const QString &path);

// Whether the process `pid` runs on this computer (one of another user's too); a number that
// cannot be a process's counts as running, so that nothing is removed on its account.
bool processAlive(qint64 pid);

// The folder for private folders that are not beside a target: the temporary folder (TMPDIR)
// when no one but the user or the superuser may rename entries in it (not writable by others,
// or sticky), else the session's runtime folder (XDG_RUNTIME_DIR), else the user's cache folder
// (XDG_CACHE_HOME or ~/.cache, made when missing). None of them: `refusal` says why, in
// Portuguese, and `path` is empty.
struct TemporaryFolder {
    QString path;
    QString refusal;
};
TemporaryFolder safeTemporaryFolder();

// Whether someone other than this user and the superuser may rename or remove entries in the
// folder: another owner, or write access for the group or others without the sticky bit.
bool othersMayRename(int folderFd);

} // namespace platform
