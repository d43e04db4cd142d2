#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The string table of the running edition: user-visible texts by id.
// Source form: one "id<TAB>text" a line, UTF-8, "\n" "\r" "\t" "\\" escaped.
class StringTable {
public:
    // Loads the table compiled into the executable (":/strings/table.txt").
    // Returns false, and keeps what was loaded before, when it cannot be read.
    static bool loadCompiled();
    static bool loadFile(const QString& path);
    // Parses the source form; a malformed line is skipped and counted.
    static QHash<int, QString> parse(const QByteArray& source, int* badLines = nullptr);

    // One line of the source form: its id and its text as written, escapes kept.
    struct Row {
        int id = 0;
        QString text;
    };
    // The lines of the source form in file order, comment and blank lines left
    // out; a malformed line is skipped and counted.
    static QList<Row> rows(const QByteArray& source, int* badLines = nullptr);

    static std::optional<QString> text(int id);
    static int size();

private:
    static QHash<int, QString>& table();
};
