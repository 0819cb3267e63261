// This file defines the C library's functions that the fortified headers would wrap inline.
#undef _FORTIFY_SOURCE
#include "platform/file/lockguard.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The refused entry, for the program's box, and the lock files this process holds. Constant-
// initialised: a library's constructor may call open before this executable's constructors run.
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
bool g_any = false;
platform::RefusedLockEntry g_entry;
pid_t g_owner = 0; // the process the held lock files below are recorded for

// The definition the executable's one hides (the C library's, or a preloaded library's), found
// once; null when there is none
template<class F>
F next(std::atomic<void *> &slot, const char *symbol)
{
    void *f = slot.load(std::memory_order_acquire);
    if (!f) {
        f = ::dlsym(RTLD_NEXT, symbol);
        slot.store(f, std::memory_order_release);
    }
    return reinterpret_cast<F>(f);
}

std::atomic<void *> g_open{nullptr}, g_open64{nullptr}, g_creat{nullptr}, g_creat64{nullptr}, g_fopen{nullptr},
    g_fopen64{nullptr}, g_chmod{nullptr}, g_chown{nullptr}, g_utime{nullptr}, g_stat{nullptr}, g_stat64{nullptr},
    g_close{nullptr}, g_unlink{nullptr}, g_remove{nullptr}, g_rename{nullptr};

[[gnu::constructor]] void prepare()
{
    // a fork while another thread holds the lock must not leave the child's copy held; a forked
    // child holds what the parent held, a vforked one shares the parent's memory and owns none
    g_owner = ::getpid();
    ::pthread_atfork([] { ::pthread_mutex_lock(&g_lock); }, [] { ::pthread_mutex_unlock(&g_lock); },
                     [] {
                         g_owner = ::getpid();
                         ::pthread_mutex_unlock(&g_lock);
                     });
    // found now rather than at a first call (the libraries' constructors, run earlier, find them then)
    for (const auto &[slot, symbol] : {std::pair{&g_open, "open"},
                                       {&g_open64, "open64"},
                                       {&g_creat, "creat"},
                                       {&g_creat64, "creat64"},
                                       {&g_fopen, "fopen"},
                                       {&g_fopen64, "fopen64"},
                                       {&g_chmod, "chmod"},
                                       {&g_chown, "chown"},
                                       {&g_utime, "utime"},
                                       {&g_stat, "stat"},
                                       {&g_stat64, "stat64"},
                                       {&g_close, "close"},
                                       {&g_unlink, "unlink"},
                                       {&g_remove, "remove"},
                                       {&g_rename, "rename"}})
        next<void *>(*slot, symbol);
}

// close(2) without coming back through this executable's close
int realClose(int fd)
{
    using Close = int (*)(int);
    if (const Close f = next<Close>(g_close, "close"))
        return f(fd);
    return int(::syscall(SYS_close, fd));
}

// The last component of `path` when it may be one of the engine's lock files (their names all
// begin with "fb"); null for every other path, the cheap answer for the thousands of other calls
const char *lockName(const char *path)
{
    // the headers promise a path: without this the compiler may drop the check
    asm("" : "+r"(path));
    if (!path)
        return nullptr;
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    return name[0] == 'f' && name[1] == 'b' ? name : nullptr;
}

// The folder of `path` (before `name`), reached as the caller's call would reach it, opened when
// it is the folder the engine keeps its lock files in; -1 otherwise (errno not kept)
int lockFolderOf(const char *path, const char *name)
{
    char folder[PATH_MAX];
    const size_t n = size_t(name - path);
    if (n >= sizeof folder)
        return -1;
    if (n == 0) {
        folder[0] = '.';
        folder[1] = '\0';
    } else {
        std::memcpy(folder, path, n);
        folder[n] = '\0';
    }
    const char *lock = std::getenv("FIREBIRD_LOCK");
    if (!lock || !*lock)
        lock = "/tmp/firebird";
    struct stat want {};
    // not stat: that is this executable's own
    if (::fstatat(AT_FDCWD, lock, &want, 0) != 0)
        return -1;
    const int dir = ::openat(AT_FDCWD, folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    struct stat st {};
    if (::fstat(dir, &st) != 0 || st.st_dev != want.st_dev || st.st_ino != want.st_ino) {
        realClose(dir);
        return -1;
    }
    return dir;
}

// Why an entry may not be used as a lock file: 0 for a regular file with one name
int refusalFor(const struct stat &st)
{
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    if (S_ISREG(st.st_mode))
        return st.st_nlink > 1 ? EMLINK : 0;
    return S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
}

void remember(int dir, const char *path, const char *name, struct stat st, int error)
{
    char target[PATH_MAX];
    target[0] = '\0';
    if (S_ISLNK(st.st_mode)) {
        const ssize_t n = ::readlinkat(dir, name, target, sizeof target - 1);
        target[n > 0 ? n : 0] = '\0';
    }
    ::pthread_mutex_lock(&g_lock);
    std::strncpy(g_entry.path, path, sizeof g_entry.path - 1);
    g_entry.path[sizeof g_entry.path - 1] = '\0';
    g_entry.st = st;
    std::memcpy(g_entry.target, target, sizeof target);
    g_entry.error = error;
    g_any = true;
    ::pthread_mutex_unlock(&g_lock);
}

// "/proc/self/fd/N": the file `fd` stands for, whatever its name is now
void procPath(char (&out)[32], int fd) { std::snprintf(out, sizeof out, "/proc/self/fd/%d", fd); }

// ---- The lock files this process holds -------------------------------------------------------
// A lock file the guard let the caller open at a name, with the descriptors it gave for it that
// are still open. The engine closes a database's monitoring table and opens it by name again
// when it lets the database go, still holding the database's lock table: from that close until
// the database's last descriptor is closed the guard keeps a descriptor of its own (O_PATH: no
// lock, no reading) so that the name still leads there. All of it under g_lock; a child made by
// fork holds what its parent held, one made by vfork (it shares this memory) leaves it alone.

constexpr int kHeld = 32;         // lock files held at once: a handful per database
constexpr int kHeldFds = 4;       // the caller's descriptors of one of them
constexpr int kTrackedFds = 1024; // descriptors above are not followed

struct Held {
    bool used;
    bool named; // still at its name: this process has not removed or renamed it
    dev_t dirDev;
    ino_t dirIno;
    dev_t dev;
    ino_t ino;
    int fds[kHeldFds]; // descriptor + 1, 0 when free
    int kept;          // the guard's own descriptor + 1, 0 when none
    char name[NAME_MAX + 1];
};

Held g_held[kHeld];
// the descriptors in g_held, one bit each: close looks here first, without the lock
std::atomic<std::uint64_t> g_tracked[kTrackedFds / 64];

bool tracked(int fd)
{
    return fd >= 0 && fd < kTrackedFds && ((g_tracked[fd / 64].load(std::memory_order_relaxed) >> (fd % 64)) & 1u);
}

void setTracked(int fd, bool on)
{
    const std::uint64_t bit = std::uint64_t(1) << (fd % 64);
    if (on)
        g_tracked[fd / 64].fetch_or(bit, std::memory_order_relaxed);
    else
        g_tracked[fd / 64].fetch_and(~bit, std::memory_order_relaxed);
}

// Whether the table is this process's (with g_lock held)
bool ours()
{
    if (g_owner == 0)
        g_owner = ::getpid();
    return g_owner == ::getpid();
}

bool isFile(int fd, const Held &h)
{
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == h.dev && st.st_ino == h.ino;
}

// A database's lock files end in its key ("fb_lock_<key>", "fb12_monitor_<key>"); every other
// name stands alone
std::pair<const char *, size_t> groupOf(const char *name)
{
    const char *u = std::strrchr(name, '_');
    if (u && std::strlen(u + 1) >= 16 && std::strspn(u + 1, "0123456789abcdef") == std::strlen(u + 1))
        return {u + 1, std::strlen(u + 1)};
    return {name, std::strlen(name)};
}

bool sameDatabase(const Held &a, const Held &b)
{
    const auto [ka, na] = groupOf(a.name);
    const auto [kb, nb] = groupOf(b.name);
    return a.dirDev == b.dirDev && a.dirIno == b.dirIno && na == nb && std::memcmp(ka, kb, na) == 0;
}

// A descriptor the caller still has of `h`, other than `except`; -1 when none
int liveFd(const Held &h, int except)
{
    for (const int f : h.fds)
        if (f && f - 1 != except && isFile(f - 1, h))
            return f - 1;
    return -1;
}

bool databaseHeld(const Held &h, int except)
{
    for (const Held &g : g_held)
        if (g.used && sameDatabase(g, h) && liveFd(g, except) >= 0)
            return true;
    return false;
}

// The guard's own descriptor of `h`, while its number still stands for what the guard opened
// there: that file, through O_PATH, and none of the caller's. Something else in the process may
// have closed it and the number gone to another file (or to the caller's own descriptor of this
// one): then the guard forgets it, closing nothing. -1 when it keeps none.
int keptFd(Held &h)
{
    if (!h.kept)
        return -1;
    const int k = h.kept - 1;
    bool callers = false;
    for (const Held &g : g_held)
        for (const int f : g.fds)
            callers = callers || (g.used && f == h.kept);
    const int fl = ::fcntl(k, F_GETFL);
    if (!callers && fl >= 0 && (fl & O_PATH) && isFile(k, h))
        return k;
    h.kept = 0;
    return -1;
}

// Drops what the caller no longer holds: descriptors closed some other way, the guard's own
// once the database is let go or the name removed, and entries left with nothing
void dropUnheld(int except)
{
    for (Held &h : g_held) {
        if (!h.used)
            continue;
        for (int &f : h.fds)
            if (f && f - 1 != except && !isFile(f - 1, h))
                f = 0; // its bit may now be another entry's: left set, close checks again
        if (const int k = keptFd(h); k >= 0 && (!h.named || !databaseHeld(h, except))) {
            realClose(k);
            h.kept = 0;
        }
        bool any = h.kept != 0;
        for (const int f : h.fds)
            any = any || f != 0;
        if (!any)
            h.used = false;
    }
}

Held *named(const struct stat &dir, const char *name)
{
    for (Held &h : g_held)
        if (h.used && h.named && h.dirDev == dir.st_dev && h.dirIno == dir.st_ino && std::strcmp(h.name, name) == 0)
            return &h;
    return nullptr;
}

// After the guard gave the caller `fd` for the lock file `st` at `name` in the folder `dir`
void track(int dir, const char *name, int fd, const struct stat &st)
{
    struct stat d {};
    if (fd >= kTrackedFds || std::strlen(name) > NAME_MAX || ::fstat(dir, &d) != 0)
        return;
    ::pthread_mutex_lock(&g_lock);
    if (ours()) {
        dropUnheld(-1);
        Held *h = named(d, name);
        if (h && (h->dev != st.st_dev || h->ino != st.st_ino)) {
            h->named = false; // another file is there now: the old one is not this name's any more
            h = nullptr;
            dropUnheld(-1);
        }
        if (!h) {
            for (Held &free : g_held)
                if (!free.used) {
                    free = Held{true, true, d.st_dev, d.st_ino, st.st_dev, st.st_ino, {}, 0, {}};
                    std::strcpy(free.name, name);
                    h = &free;
                    break;
                }
        }
        if (h) {
            int *place = nullptr;
            for (int &f : h->fds)
                if (f == fd + 1 || (!place && (!f || !isFile(f - 1, *h))))
                    place = &f;
            if (place) {
                *place = fd + 1;
                setTracked(fd, true);
            }
            if (const int k = keptFd(*h); k >= 0) { // held through the caller's descriptor again
                realClose(k);
                h->kept = 0;
            }
        }
    }
    ::pthread_mutex_unlock(&g_lock);
}

// The caller closes a descriptor the guard gave it
void closing(int fd)
{
    // a child that shares this memory (vfork) leaves the table alone, lock included
    if (g_owner != 0 && g_owner != ::getpid())
        return;
    ::pthread_mutex_lock(&g_lock);
    if (ours()) {
        for (Held &h : g_held) {
            if (!h.used)
                continue;
            for (int &f : h.fds) {
                if (f != fd + 1)
                    continue;
                f = 0;
                if (!isFile(fd, h))
                    continue; // closed before some other way, the number used again
                if (h.named && keptFd(h) < 0 && liveFd(h, fd) < 0 && databaseHeld(h, fd)) {
                    char p[32];
                    procPath(p, fd);
                    const int k = ::openat(AT_FDCWD, p, O_PATH | O_CLOEXEC);
                    if (k >= 0 && isFile(k, h))
                        h.kept = k + 1;
                    else if (k >= 0)
                        realClose(k);
                }
            }
        }
        setTracked(fd, false);
        dropUnheld(fd);
    }
    ::pthread_mutex_unlock(&g_lock);
}

// This process removes or renames the lock file at `name`: that name leads to it no more
void forget(const char *path)
{
    const char *name = lockName(path);
    if (!name)
        return;
    const int dir = lockFolderOf(path, name);
    if (dir < 0)
        return;
    struct stat d {};
    if (::fstat(dir, &d) == 0) {
        ::pthread_mutex_lock(&g_lock);
        if (ours()) {
            if (Held *h = named(d, name))
                h->named = false;
            dropUnheld(-1);
        }
        ::pthread_mutex_unlock(&g_lock);
    }
    realClose(dir);
}

// Whether the file `fd` stands for still has a name: one another process removed (its last user
// let it go, and a new one may be made at the name) is no lock file of anyone's any more
bool stillNamed(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// The lock file this process holds at `name` in the folder `dir` (with g_lock held), and a
// descriptor of it (the caller's or the guard's own); null when it holds none there
const Held *heldAt(const struct stat &dir, const char *name, int &fd)
{
    fd = -1;
    if (!ours())
        return nullptr;
    dropUnheld(-1);
    Held *h = named(dir, name);
    if (h) {
        fd = keptFd(*h);
        if (fd < 0)
            fd = liveFd(*h, -1);
        if (fd < 0 || !stillNamed(fd))
            h = nullptr;
    }
    return h;
}

// A descriptor (a new one, opened with `flags` through /proc) of the lock file this process holds
// at `name` in `dir` when the entry `entry` there is not that file; -1 when it holds none there.
// `same`: the entry is that very file (a second name added to it): nothing to open.
int heldInstead(int dir, const char *name, const struct stat &entry, int flags, bool &same)
{
    same = false;
    struct stat d {};
    if (::fstat(dir, &d) != 0)
        return -1;
    int fd = -1;
    ::pthread_mutex_lock(&g_lock);
    int held = -1;
    if (const Held *h = heldAt(d, name, held)) {
        if (S_ISREG(entry.st_mode) && entry.st_dev == h->dev && entry.st_ino == h->ino) {
            same = true;
        } else {
            char p[32];
            procPath(p, held);
            fd = ::openat(AT_FDCWD, p, flags, 0);
            if (fd >= 0 && !isFile(fd, *h)) {
                realClose(fd);
                fd = -1;
            }
        }
    }
    ::pthread_mutex_unlock(&g_lock);
    return fd;
}

// ---- The calls ---------------------------------------------------------------------------------

// The entry at `name` after a failed open there: what it is (a link gone again counts as a link
// when the open met one); false when it could not be looked at
bool entryAfterFailure(int dir, const char *name, int error, struct stat &st)
{
    st = {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (error != ELOOP)
            return false;
        st = {}; // a link that is gone again
        st.st_mode = S_IFLNK;
    }
    if (error == ELOOP && !S_ISLNK(st.st_mode))
        st.st_mode = (st.st_mode & ~S_IFMT) | S_IFLNK; // replaced again since: it was a link
    return true;
}

// open(path, flags, mode) of the lock file `name` in the lock folder `dir`: without following a
// link, without waiting on a pipe, truncating only once the entry is known to be a regular file
// with one name (or the file this process holds there); -1 with errno otherwise. `got`: what the
// descriptor is.
int guardedOpen(int dir, const char *path, const char *name, int flags, mode_t mode, struct stat &got)
{
    int fd = ::openat(dir, name, (flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY) & ~O_TRUNC, mode);
    struct stat entry {};
    int e = 0;
    if (fd < 0) {
        e = errno;
        if (!entryAfterFailure(dir, name, e, entry) || refusalFor(entry) == 0) {
            errno = e;
            return -1;
        }
    } else {
        e = ::fstat(fd, &entry) == 0 ? 0 : errno;
    }
    int refusal = e == 0 || fd < 0 ? refusalFor(entry) : 0;
    if (refusal != 0) {
        // the file this process holds at that name, if any (not when a new file was asked for)
        bool same = false;
        const int again = (flags & ~(O_CREAT | O_EXCL | O_TRUNC | O_NOFOLLOW | O_DIRECTORY)) | O_NONBLOCK | O_NOCTTY;
        const int held = (flags & O_EXCL) ? -1 : heldInstead(dir, name, entry, again, same);
        if (same && fd < 0) {
            errno = e; // the held file itself could not be opened (its mode, say): the open's own error
            return -1;
        }
        if (same || held >= 0) {
            if (held >= 0) {
                if (fd >= 0)
                    realClose(fd);
                fd = held;
            }
            e = ::fstat(fd, &entry) == 0 ? 0 : errno;
            refusal = 0;
        } else {
            remember(dir, path, name, entry, refusal);
            e = refusal;
        }
    }
    if (e == 0 && !(flags & O_PATH)) {
        if (!(flags & O_NONBLOCK)) {
            const int fl = ::fcntl(fd, F_GETFL);
            if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
                e = errno;
        }
        if (e == 0 && (flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY && ::ftruncate(fd, 0) != 0)
            e = errno;
    }
    if (e != 0) {
        if (fd >= 0)
            realClose(fd);
        errno = e;
        return -1;
    }
    got = entry;
    return fd;
}

// The entry `name` in the lock folder `dir`, opened without following a link for a change of
// its mode, owner or times (O_PATH: the mode may forbid reading it); -1 with errno unless it is
// a regular file with one name, or the file this process holds at that name.
int entryForChange(int dir, const char *path, const char *name)
{
    int fd = ::openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1; // missing: as the call by name would say
    struct stat st {};
    int e = ::fstat(fd, &st) == 0 ? refusalFor(st) : errno;
    if (e != 0 && st.st_mode != 0) {
        bool same = false;
        const int held = heldInstead(dir, name, st, O_PATH | O_CLOEXEC, same);
        if (same || held >= 0) {
            if (held >= 0) {
                realClose(fd);
                fd = held;
            }
            return fd;
        }
        remember(dir, path, name, st, e);
    }
    if (e != 0) {
        realClose(fd);
        errno = e;
        return -1;
    }
    return fd;
}

enum class Change { Mode, Owner, Times };

struct ChangeArgs {
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    const struct utimbuf *times = nullptr;
};

// chmod, chown or utime of the lock file `name` in `dir`, through a descriptor
int changeEntry(int dir, const char *path, const char *name, Change what, const ChangeArgs &a)
{
    const int fd = entryForChange(dir, path, name);
    if (fd < 0)
        return -1;
    struct timespec ts[2]{};
    if (a.times) {
        ts[0].tv_sec = a.times->actime;
        ts[1].tv_sec = a.times->modtime;
    }
    char proc[32];
    procPath(proc, fd);
    int r = -1;
    switch (what) {
    case Change::Owner:
        r = ::fchownat(fd, "", a.uid, a.gid, AT_EMPTY_PATH);
        break;
    case Change::Mode:
        r = ::fchmodat(AT_FDCWD, proc, a.mode, 0);
        break;
    case Change::Times:
        r = ::utimensat(AT_FDCWD, proc, a.times ? ts : nullptr, 0);
        break;
    }
    if (r != 0 && errno == ENOENT && what != Change::Owner) {
        // no /proc here: the entry opened again for reading, when it is still the same file
        struct stat want {};
        struct stat now {};
        const int copy = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (copy >= 0 && ::fstat(fd, &want) == 0 && ::fstat(copy, &now) == 0 && now.st_dev == want.st_dev
            && now.st_ino == want.st_ino) {
            r = what == Change::Mode ? ::fchmod(copy, a.mode) : ::futimens(copy, a.times ? ts : nullptr);
        } else {
            errno = ENOENT;
        }
        const int e = errno;
        if (copy >= 0)
            realClose(copy);
        errno = e;
    }
    const int e = errno;
    realClose(fd);
    errno = e;
    return r;
}

int openCall(std::atomic<void *> &slot, const char *symbol, const char *path, int flags, mode_t mode)
{
    const int saved = errno;
    if (const char *name = lockName(path); name && (flags & O_TMPFILE) != O_TMPFILE) {
        if (const int dir = lockFolderOf(path, name); dir >= 0) {
            struct stat st {};
            const int fd = guardedOpen(dir, path, name, flags, mode, st);
            const int e = errno;
            if (fd >= 0)
                track(dir, name, fd, st);
            realClose(dir);
            errno = fd >= 0 ? saved : e;
            return fd;
        }
    }
    errno = saved;
    using Open = int (*)(const char *, int, ...);
    if (const Open f = next<Open>(slot, symbol))
        return f(path, flags, mode);
    return ::openat(AT_FDCWD, path, flags, mode);
}

int creatCall(std::atomic<void *> &slot, const char *symbol, std::atomic<void *> &openSlot, const char *openSymbol,
              const char *path, mode_t mode)
{
    using Creat = int (*)(const char *, mode_t);
    if (!lockName(path))
        if (const Creat f = next<Creat>(slot, symbol))
            return f(path, mode);
    return openCall(openSlot, openSymbol, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

// fopen's mode as open's flags; false for a mode fopen refuses
bool fopenFlags(const char *mode, int &flags)
{
    switch (mode[0]) {
    case 'r':
        flags = O_RDONLY;
        break;
    case 'w':
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        return false;
    }
    for (const char *c = mode + 1; *c && *c != ','; ++c) {
        if (*c == '+')
            flags = (flags & ~O_ACCMODE) | O_RDWR;
        else if (*c == 'x')
            flags |= O_EXCL;
        else if (*c == 'e')
            flags |= O_CLOEXEC;
    }
    return true;
}

FILE *fopenCall(std::atomic<void *> &slot, const char *symbol, const char *path, const char *mode)
{
    const int saved = errno;
    const char *name = lockName(path);
    const int dir = name && mode ? lockFolderOf(path, name) : -1;
    using Fopen = FILE *(*)(const char *, const char *);
    const Fopen real = next<Fopen>(slot, symbol);
    if (dir < 0 && real) {
        errno = saved;
        return real(path, mode);
    }
    // a lock file's (or, with no other fopen to hand, any): a descriptor of our own, then a stream
    // (not followed: the stream's close does not come through close)
    int flags = 0;
    int fd = -1;
    struct stat st {};
    if (mode && fopenFlags(mode, flags))
        fd = dir >= 0 ? guardedOpen(dir, path, name, flags, 0666, st) : ::openat(AT_FDCWD, path, flags, 0666);
    else
        errno = EINVAL;
    int e = errno;
    if (dir >= 0)
        realClose(dir);
    FILE *f = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (fd >= 0 && !f) {
        e = errno;
        realClose(fd);
    }
    errno = f ? saved : e;
    return f;
}

// chmod, chown and utime: through a descriptor at a lock file's name; `forward` otherwise
template<class Forward>
int changeCall(const char *path, Change what, const ChangeArgs &a, Forward forward)
{
    const int saved = errno;
    if (const char *name = lockName(path)) {
        if (const int dir = lockFolderOf(path, name); dir >= 0) {
            const int r = changeEntry(dir, path, name, what, a);
            const int e = errno;
            realClose(dir);
            errno = r == 0 ? saved : e;
            return r;
        }
    }
    errno = saved;
    return forward();
}

int statOf(int dir, const char *name, struct stat *buf) { return ::fstatat(dir, name, buf, AT_SYMLINK_NOFOLLOW); }
int statOf(int dir, const char *name, struct stat64 *buf) { return ::fstatat64(dir, name, buf, AT_SYMLINK_NOFOLLOW); }
int statOf(int fd, struct stat *buf) { return ::fstat(fd, buf); }
int statOf(int fd, struct stat64 *buf) { return ::fstat64(fd, buf); }

// stat at a lock file's name: what is there, without following a link; where that is not the
// file this process holds there, the held file (the engine finds its open lock files by it)
template<class Stat, class Forward>
int statCall(const char *path, Stat *buf, Forward forward)
{
    const int saved = errno;
    if (const char *name = lockName(path); name && buf) {
        if (const int dir = lockFolderOf(path, name); dir >= 0) {
            struct stat st {};
            int held = -1;
            if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && refusalFor(st) != 0) {
                bool same = false;
                held = heldInstead(dir, name, st, O_PATH | O_CLOEXEC, same);
            }
            const int r = held >= 0 ? statOf(held, buf) : statOf(dir, name, buf);
            const int e = errno;
            if (held >= 0)
                realClose(held);
            realClose(dir);
            errno = r == 0 ? saved : e;
            return r;
        }
    }
    errno = saved;
    return forward();
}

} // namespace

extern "C" {

// Exported from the executable (see CMake): the engine's libraries reach these first.

[[gnu::visibility("default")]] int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list a;
        va_start(a, flags);
        mode = mode_t(va_arg(a, int));
        va_end(a);
    }
    return openCall(g_open, "open", path, flags, mode);
}

[[gnu::visibility("default")]] int open64(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list a;
        va_start(a, flags);
        mode = mode_t(va_arg(a, int));
        va_end(a);
    }
    return openCall(g_open64, "open64", path, flags, mode);
}

[[gnu::visibility("default")]] int creat(const char *path, mode_t mode)
{
    return creatCall(g_creat, "creat", g_open, "open", path, mode);
}

[[gnu::visibility("default")]] int creat64(const char *path, mode_t mode)
{
    return creatCall(g_creat64, "creat64", g_open64, "open64", path, mode);
}

[[gnu::visibility("default")]] FILE *fopen(const char *__restrict path, const char *__restrict mode)
{
    return fopenCall(g_fopen, "fopen", path, mode);
}

[[gnu::visibility("default")]] FILE *fopen64(const char *__restrict path, const char *__restrict mode)
{
    return fopenCall(g_fopen64, "fopen64", path, mode);
}

[[gnu::visibility("default")]] int chmod(const char *path, mode_t mode) noexcept
{
    ChangeArgs a;
    a.mode = mode;
    return changeCall(path, Change::Mode, a, [&] {
        using Chmod = int (*)(const char *, mode_t);
        const Chmod f = next<Chmod>(g_chmod, "chmod");
        return f ? f(path, mode) : ::fchmodat(AT_FDCWD, path, mode, 0);
    });
}

[[gnu::visibility("default")]] int chown(const char *path, uid_t owner, gid_t group) noexcept
{
    ChangeArgs a;
    a.uid = owner;
    a.gid = group;
    return changeCall(path, Change::Owner, a, [&] {
        using Chown = int (*)(const char *, uid_t, gid_t);
        const Chown f = next<Chown>(g_chown, "chown");
        return f ? f(path, owner, group) : ::fchownat(AT_FDCWD, path, owner, group, 0);
    });
}

[[gnu::visibility("default")]] int utime(const char *path, const struct utimbuf *times) noexcept
{
    ChangeArgs a;
    a.times = times;
    return changeCall(path, Change::Times, a, [&] {
        using Utime = int (*)(const char *, const struct utimbuf *);
        if (const Utime f = next<Utime>(g_utime, "utime"))
            return f(path, times);
        struct timespec ts[2]{};
        if (times) {
            ts[0].tv_sec = times->actime;
            ts[1].tv_sec = times->modtime;
        }
        return ::utimensat(AT_FDCWD, path, times ? ts : nullptr, 0);
    });
}

[[gnu::visibility("default")]] int stat(const char *__restrict path, struct stat *__restrict buf) noexcept
{
    return statCall(path, buf, [&] {
        using Stat = int (*)(const char *, struct stat *);
        const Stat f = next<Stat>(g_stat, "stat");
        return f ? f(path, buf) : ::fstatat(AT_FDCWD, path, buf, 0);
    });
}

[[gnu::visibility("default")]] int stat64(const char *__restrict path, struct stat64 *__restrict buf) noexcept
{
    return statCall(path, buf, [&] {
        using Stat = int (*)(const char *, struct stat64 *);
        const Stat f = next<Stat>(g_stat64, "stat64");
        return f ? f(path, buf) : ::fstatat64(AT_FDCWD, path, buf, 0);
    });
}

[[gnu::visibility("default")]] int close(int fd)
{
    // the cheap answer for every descriptor the guard never gave
    if (tracked(fd))
        closing(fd);
    return realClose(fd);
}

[[gnu::visibility("default")]] int unlink(const char *path) noexcept
{
    const int saved = errno;
    forget(path);
    errno = saved;
    using Unlink = int (*)(const char *);
    const Unlink f = next<Unlink>(g_unlink, "unlink");
    return f ? f(path) : ::unlinkat(AT_FDCWD, path, 0);
}

[[gnu::visibility("default")]] int remove(const char *path) noexcept
{
    const int saved = errno;
    forget(path);
    errno = saved;
    using Remove = int (*)(const char *);
    if (const Remove f = next<Remove>(g_remove, "remove"))
        return f(path);
    if (::unlinkat(AT_FDCWD, path, 0) == 0)
        return 0;
    return errno == EISDIR ? ::unlinkat(AT_FDCWD, path, AT_REMOVEDIR) : -1;
}

[[gnu::visibility("default")]] int rename(const char *from, const char *to) noexcept
{
    const int saved = errno;
    forget(from);
    forget(to);
    errno = saved;
    using Rename = int (*)(const char *, const char *);
    const Rename f = next<Rename>(g_rename, "rename");
    return f ? f(from, to) : ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

} // extern "C"

namespace platform {

bool lastRefusedLockEntry(RefusedLockEntry &entry)
{
    ::pthread_mutex_lock(&g_lock);
    const bool any = g_any;
    if (any)
        entry = g_entry;
    ::pthread_mutex_unlock(&g_lock);
    return any;
}

void forgetRefusedLockEntry()
{
    ::pthread_mutex_lock(&g_lock);
    g_any = false;
    ::pthread_mutex_unlock(&g_lock);
}

bool holdsLockFileAt(int dir, const char *name)
{
    struct stat d {};
    if (::fstat(dir, &d) != 0)
        return false;
    int held = -1;
    ::pthread_mutex_lock(&g_lock);
    const bool holds = heldAt(d, name, held) != nullptr;
    ::pthread_mutex_unlock(&g_lock);
    return holds;
}

} // namespace platform
