#pragma once

#include <QHash>
#include <QString>

// The string table of an edition ("ENG", "DEU", ...) as it is edited in
// resources/strings, for tests that show texts of every edition; a malformed
// line is skipped and counted in `badLines`.
QHash<int, QString> EditionStrings(const QString& edition, int* badLines = nullptr);

// The edition's table, as it is edited, in force while the object lives; the
// compiled one is back after.
class EditionTable {
public:
    explicit EditionTable(const char* edition);
    ~EditionTable();
    EditionTable(const EditionTable&) = delete;
    EditionTable& operator=(const EditionTable&) = delete;
};
