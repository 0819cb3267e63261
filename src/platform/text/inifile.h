#pragma once
// Windows-style INI file: sections and keys without regard to letter case, values kept raw
// (backslashes, commas, semicolons and quotes untouched, only the blanks around them
// dropped), CR LF line ends. On disk: a file with a byte-order mark (UTF-8, UTF-16) is read in
// that encoding; one that is valid UTF-8 and holds bytes above 127 as UTF-8; anything else as
// Windows-1252. It is written back in the encoding it was read in, except that a value
// Windows-1252 cannot hold turns a Windows-1252 file into UTF-8 (so that it reads back the
// same). Writing one key keeps every other line as it was; a key, section or value with a line
// break is refused (EFileError). A missing file reads as empty. Writes go to disk at once,
// through the checked save; a failed write raises EFileError and leaves the old file, and
// this object, as they were.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString path);
    // The content a caller has read itself (through a descriptor it judged first); writes and
    // reload() go to `path`.
    IniFile(QString path, const QByteArray &content);

    const QString &fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def = 0) const;
    bool readBool(const QString &section, const QString &key, bool def = false) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const; // key names in file order
    QStringList sections() const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void deleteKey(const QString &section, const QString &key);

    // Reloads the file from disk.
    void reload();

    // `content`, a file's bytes, without every line this class reads as key `key` of a section
    // `section` whose value `drop` refuses: every line of the key, in every section of that name,
    // in any spelling this class accepts (letter case, blanks). Every other byte stays as it was
    // (encoding, comments, line ends). Lines go until none is left to read, also where what is
    // left is read in another encoding. Empty when the lines cannot be told in the bytes.
    static std::optional<QByteArray> withoutKeyLines(const QByteArray &content, const QString &section, const QString &key,
                                                     const std::function<bool(const QString &value)> &drop);

private:
    struct Line {
        QString text;
    };
    // index of the section header line, or -1
    int findSection(const QString &section) const;
    // index of the key line within the section starting at header, or -1
    int findKey(int header, const QString &key) const;
    int sectionEnd(int header) const; // one past its last non-blank line
    enum class TextEncoding { Win1252, Utf8, Utf8Bom, Utf16LE, Utf16BE };
    static QString decode(const QByteArray &bytes, TextEncoding *encoding);
    void parse(const QByteArray &bytes);
    void save();
    void saveOrRevert(const std::vector<QString> &before);

    QString m_path;
    std::vector<QString> m_lines;
    bool m_endsWithNewline = true;
    TextEncoding m_encoding = TextEncoding::Win1252;
};

} // namespace platform
