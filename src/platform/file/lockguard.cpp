// This file defines the C library's functions that the fortified headers would wrap inline.
#undef _FORTIFY_SOURCE
#include "platform/file/lockguard.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The refused entry, for the program's box. Constant-initialised: a library's constructor may
// call open before this executable's constructors run.
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
bool g_any = false;
platform::RefusedLockEntry g_entry;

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
    g_fopen64{nullptr}, g_chmod{nullptr}, g_chown{nullptr}, g_utime{nullptr};

[[gnu::constructor]] void prepare()
{
    // a fork while another thread holds the lock must not leave the child's copy held
    ::pthread_atfork([] { ::pthread_mutex_lock(&g_lock); }, [] { ::pthread_mutex_unlock(&g_lock); },
                     [] { ::pthread_mutex_unlock(&g_lock); });
    // found now rather than at a first call (the libraries' constructors, run earlier, find them then)
    for (const auto &[slot, symbol] : {std::pair{&g_open, "open"},
                                       {&g_open64, "open64"},
                                       {&g_creat, "creat"},
                                       {&g_creat64, "creat64"},
                                       {&g_fopen, "fopen"},
                                       {&g_fopen64, "fopen64"},
                                       {&g_chmod, "chmod"},
                                       {&g_chown, "chown"},
                                       {&g_utime, "utime"}})
        next<void *>(*slot, symbol);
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
    if (::stat(lock, &want) != 0)
        return -1;
    const int dir = ::openat(AT_FDCWD, folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    struct stat st {};
    if (::fstat(dir, &st) != 0 || st.st_dev != want.st_dev || st.st_ino != want.st_ino) {
        ::close(dir);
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

// After a failed open of `name`: when what is there now is no lock file's entry (or the open met
// a link), it is recorded and its error given; else the open's own
int refusedOpen(int dir, const char *path, const char *name, int error)
{
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (error != ELOOP)
            return error;
        st = {}; // a link that is gone again
        st.st_mode = S_IFLNK;
    }
    if (error == ELOOP && !S_ISLNK(st.st_mode))
        st.st_mode = (st.st_mode & ~S_IFMT) | S_IFLNK; // replaced again since: it was a link
    const int refusal = refusalFor(st);
    if (refusal == 0)
        return error;
    remember(dir, path, name, st, refusal);
    return refusal;
}

// open(path, flags, mode) of the lock file `name` in the lock folder `dir`: without following a
// link, without waiting on a pipe, truncating only once the entry is known to be a regular file
// with one name; -1 with errno otherwise
int guardedOpen(int dir, const char *path, const char *name, int flags, mode_t mode)
{
    const int fd = ::openat(dir, name, (flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY) & ~O_TRUNC, mode);
    if (fd < 0) {
        const int e = refusedOpen(dir, path, name, errno);
        errno = e;
        return -1;
    }
    struct stat st {};
    int e = ::fstat(fd, &st) == 0 ? refusalFor(st) : errno;
    if (e != 0 && st.st_mode != 0)
        remember(dir, path, name, st, e);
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
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// The entry `name` in the lock folder `dir`, opened without following a link for a change of
// its mode, owner or times (O_PATH: the mode may forbid reading it); -1 with errno unless it is
// a regular file with one name. `st` receives what it is.
int entryForChange(int dir, const char *path, const char *name, struct stat &st)
{
    const int fd = ::openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1; // missing: as the call by name would say
    int e = ::fstat(fd, &st) == 0 ? refusalFor(st) : errno;
    if (e != 0 && st.st_mode != 0)
        remember(dir, path, name, st, e);
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// A descriptor of the same file that can be read (for fchmod and futimens, where /proc is not
// mounted); -1 when there is none
int readableCopy(int dir, const char *name, const struct stat &st)
{
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat now {};
    if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

// "/proc/self/fd/N": the file `fd` stands for, whatever its name is now
void procPath(char (&out)[32], int fd) { std::snprintf(out, sizeof out, "/proc/self/fd/%d", fd); }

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
    struct stat st {};
    const int fd = entryForChange(dir, path, name, st);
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
        // no /proc here
        const int copy = readableCopy(dir, name, st);
        if (copy >= 0) {
            r = what == Change::Mode ? ::fchmod(copy, a.mode) : ::futimens(copy, a.times ? ts : nullptr);
            const int e = errno;
            ::close(copy);
            errno = e;
        }
    }
    const int e = errno;
    ::close(fd);
    errno = e;
    return r;
}

int openCall(std::atomic<void *> &slot, const char *symbol, const char *path, int flags, mode_t mode)
{
    const int saved = errno;
    if (const char *name = lockName(path); name && (flags & O_TMPFILE) != O_TMPFILE) {
        if (const int dir = lockFolderOf(path, name); dir >= 0) {
            const int fd = guardedOpen(dir, path, name, flags, mode);
            const int e = errno;
            ::close(dir);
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
    int flags = 0;
    int fd = -1;
    if (mode && fopenFlags(mode, flags))
        fd = dir >= 0 ? guardedOpen(dir, path, name, flags, 0666) : ::openat(AT_FDCWD, path, flags, 0666);
    else
        errno = EINVAL;
    int e = errno;
    if (dir >= 0)
        ::close(dir);
    FILE *f = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (fd >= 0 && !f) {
        e = errno;
        ::close(fd);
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
            ::close(dir);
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

} // namespace platform
