/*
 * Writes, reads and splits small files for tests, and gives GoogleTest PrintTo overloads that show
 * Qt strings quoted and byte arrays in hex.
 */
#include "tests/support/TestFiles.h"

#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

QString TestFiles::write(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(TestFolders::programFolder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray TestFiles::read(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList TestFiles::lines(const QString& path) {
    QStringList lines = QString::fromUtf8(read(path)).split(u'\n');
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped. An empty file splits into one
    // empty string, so it gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(QStringView text, std::ostream* os) {
    PrintTo(text.toString(), os);
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << bytes.toHex(' ').toStdString();
}
