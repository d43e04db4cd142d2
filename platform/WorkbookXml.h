#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <string>

// The pieces of Office Open XML spreadsheet text that the workbook classes
// write: column letters, escaped texts, number texts and whole cells.
// Text cells are inline strings, so no shared-strings part is ever touched.
class WorkbookXml {
public:
    // "A" for column 0, "Z" for 25, "AA" for 26.
    static std::string ColumnName(int column);
    // The text with &, <, > and " escaped and the characters XML cannot hold
    // (control characters other than tab, line feed and carriage return) left out.
    static void AppendEscaped(std::string& out, const QString& text);
    // The shortest decimal text that reads back as the same number.
    static void AppendNumber(std::string& out, double value);
    static void AppendNumber(std::string& out, float value);
    // One cell <c r="B7">...</c>: a QString becomes an inline string, bool a
    // Boolean, float, double and the integer types a number. Null writes nothing.
    static void AppendCell(std::string& out, int column, qint64 row, const QVariant& value);
};
