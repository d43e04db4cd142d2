#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One INI file: "[Name]" section lines and "key=value" lines under them.
// Section and key names match without regard to case. Nothing is cached:
// every call reads the file anew, since another program or another object
// may have changed it. Writes keep every other line as it was (comments,
// blank lines, order) and replace the file atomically.
// A missing file reads as a file without sections.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_Path; }

    // The value's text with the blanks around it removed; an empty value is an
    // empty text. Absent section or key: no value.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Each name once, in the spelling and order of its first appearance.
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;
    // False when the file is there but cannot be read: what it holds is
    // unknown, which is not the same as empty. A missing file is readable.
    bool readable() const;

    // Replaces the key in place, or appends it at the end of its section,
    // or appends the section at the end of the file. False when the write
    // fails or when a name or value cannot be written as one line (empty
    // name, '=' in a key, ']' in a section, a line break).
    bool setValue(const QString& section, const QString& key, const QString& value);
    // False when there is nothing to remove or the write fails.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

private:
    QString m_Path;
};
