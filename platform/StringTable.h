#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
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

    // Fills "|k" with the k-th argument in one pass over the text: an argument
    // that itself holds "|2" is not filled again, and "|1" never matches inside
    // "|10". Placeholders with no argument stay; arguments with no placeholder
    // are dropped.
    static QString fill(const QString& text, const QStringList& arguments);
    // The text of `id` filled with `arguments`; where the table lacks it (a
    // tool without one), the id and the arguments, so that a message of the
    // core still says what it is about.
    static QString format(int id, const QStringList& arguments = {});

private:
    static QHash<int, QString>& table();
};
