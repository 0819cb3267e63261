#pragma once
// The office's lock of a document: LibreOffice writes ".~lock.<name>#" beside a document it opens
// for editing and removes it when it closes the document; an office that ends without closing it
// (a crash, an office without a window asked to show it) leaves it behind. The office takes such a
// lock of its own (same system user, computer and profile) as stale and opens the document
// anyway; a lock of anyone else's means the document is open there.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace screens {

// The lock file of a document: ".~lock.<name>#" in the document's folder.
QString officeLockPath(const QString &document);

// The first entry of a lock file as the office writes it: five values, the first four ended by
// ',' and the last by ';', a '\' before a ',', ';' or '\' inside a value; UTF-8. What follows the
// entry is not read. nullopt for anything else.
struct OfficeLockEntry {
    QString fullName, userName, host, time, profile;
};
std::optional<OfficeLockEntry> parseOfficeLock(QByteArrayView data);

// The office processes of this user running on this computer (soffice.bin, oosplash and the
// scripts that start them), each as "soffice.bin, processo 1234"; not the fills' own offices (run
// with a profile in a private folder of this program, they only ever open copies there). nullopt
// where the processes cannot be listed.
std::optional<QStringList> runningOffices();
// Tests put their own list in its place; nullptr gives the real one back.
void setRunningOfficesForTests(std::function<std::optional<QStringList>()> list);

// What stands at a document's lock name, looked at without following a link.
class OfficeLock {
public:
    enum class State {
        None,  // nothing there
        Stale, // this user's lock, made on this computer, that no office of this user holds
        Held,  // anything else: another user's or computer's, a running office's, or one that
               // cannot be read or told
    };

    // Looks at the lock of `document`, the file itself (the user's links at it already followed).
    static OfficeLock examine(const QString &document);

    OfficeLock(OfficeLock &&other) noexcept;
    OfficeLock &operator=(OfficeLock &&other) noexcept;
    OfficeLock(const OfficeLock &) = delete;
    OfficeLock &operator=(const OfficeLock &) = delete;
    ~OfficeLock();

    State state() const { return m_state; }
    const QString &path() const { return m_path; }
    // Held: why the document counts as open, naming the lock file and who holds it, with the way
    // out; Stale: what the lock says. In Portuguese.
    const QString &reason() const { return m_reason; }

    // Stale: removes it, only while its name still holds the very file judged (a folder shared
    // with others, a share that answers EBUSY for a moment). False where it stays.
    bool removeStale();
    // Whether `now`, a later look, finds what this one left: no lock, or the same stale file
    // unchanged.
    bool unchangedIn(const OfficeLock &now) const;

private:
    OfficeLock() = default;

    State m_state = State::None;
    QString m_path;
    QString m_reason;
    int m_folder = -1;
    struct stat m_file {};
    bool m_temArquivo = false;
    bool m_removed = false;
};

} // namespace screens
