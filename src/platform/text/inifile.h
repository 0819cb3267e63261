#pragma once
// Windows-style INI file: sections and keys without regard to letter case, values kept raw
// (backslashes, commas, semicolons and quotes untouched, only the blanks around them
// dropped), Windows-1252 on disk (UTF-8 when the file starts with a UTF-8 byte-order mark,
// which is kept), CR LF line ends. Writing one key keeps every other line as it was; a key,
// section or value with a line break is refused (EFileError). A missing file reads as empty.
// Writes go to disk at once, as the platform's INI files do; a failed write raises EFileError
// and leaves the old file in place.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString path);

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

private:
    struct Line {
        QString text;
    };
    // index of the section header line, or -1
    int findSection(const QString &section) const;
    // index of the key line within the section starting at header, or -1
    int findKey(int header, const QString &key) const;
    int sectionEnd(int header) const; // one past its last non-blank line
    void save() const;

    QString m_path;
    std::vector<QString> m_lines;
    bool m_endsWithNewline = true;
    bool m_utf8Bom = false;
};

} // namespace platform
