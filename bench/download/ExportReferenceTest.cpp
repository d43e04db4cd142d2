// The export benchmark's reference must write the cells of our workbook, or
// its time and file size say nothing about ours.
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs one side of the benchmark; its line is "seconds cells peak-kB bytes",
// ours followed by the syncs of its workbook and folder.
void RunSide(const QString& program, const QStringList& args, qsizetype fields) {
    QProcess child;
    child.start(QDir(QStringLiteral(IXA_BENCH_DIR)).filePath(program), args);
    ASSERT_TRUE(child.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << program.toStdString() << ": "
                                   << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.readAllStandardOutput().trimmed().split(' ').size(), fields) << program.toStdString();
}

// The one workbook an export left in a folder; empty when there is not exactly one.
QString OnlyWorkbook(const QString& folder) {
    const QStringList books = QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files | QDir::Hidden);
    return books.size() == 1 ? QDir(folder).filePath(books.first()) : QString();
}

// The filled cells of a sheet as "row,column type value", readable when they
// differ; empty cells are left out, since only the extent a writer records
// tells them apart.
std::vector<std::string> Cells(const QList<QVariantList>& rows) {
    std::vector<std::string> cells;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isNull())
                cells.push_back(QStringLiteral("%1,%2 %3 %4")
                                    .arg(r)
                                    .arg(c)
                                    .arg(QString::fromLatin1(rows[r][c].typeName()), rows[r][c].toString())
                                    .toStdString());
    return cells;
}

TEST(ExportReference, WritesTheCellsOfOurWorkbook) {
    for (const char* kind : {"measures", "events"}) {
        SCOPED_TRACE(kind);
        const QTemporaryDir work, ourOutput, referenceOutput;
        RunSide(QStringLiteral("bench_download"),
                {QStringLiteral("--child"), QStringLiteral("ours"), QLatin1String(kind), QStringLiteral("37"),
                 work.path(), ourOutput.path()},
                6);
        RunSide(QStringLiteral("xlsxwriter_reference"),
                {QStringLiteral("--child"), QStringLiteral("xlsxwriter"), QLatin1String(kind),
                 QStringLiteral("37"), work.path(), referenceOutput.path(), QStringLiteral("1"),
                 QStringLiteral("1")},
                4);

        const WorkbookReader program(OnlyWorkbook(ourOutput.path()));
        const WorkbookReader written(OnlyWorkbook(referenceOutput.path()));
        ASSERT_TRUE(program.ok() && written.ok());
        EXPECT_EQ(written.sheetNames(), program.sheetNames());
        size_t cells = 0;
        for (const QString& sheet : program.sheetNames()) {
            SCOPED_TRACE(sheet.toStdString());
            const std::vector<std::string> expected = Cells(program.rows(sheet));
            EXPECT_EQ(Cells(written.rows(sheet)), expected);
            cells += expected.size();
        }
        // At least a date and a time for every record: not two empty books compared.
        EXPECT_GE(cells, 2u * 37);
    }
}

} // namespace
