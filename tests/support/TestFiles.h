#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Small file helpers of the tests, on paths inside the test's own folders.
class TestFiles {
public:
    // Writes `bytes` to `name` in the test's program folder (a relative name)
    // or to `name` itself (an absolute path); returns the path.
    static QString write(const QString& name, const QByteArray& bytes);
    static QByteArray read(const QString& path);
    // The lines of a text file without their line ends; a final empty line
    // (after the last line end) is not counted.
    static QStringList lines(const QString& path);
};

// Readable failure messages for Qt types.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(QStringView text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
