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

// Runs one side of the benchmark; its line is "seconds cells peak-kB bytes".
void RunSide(const QString& program, const QStringList& args) {
    QProcess child;
    child.start(QDir(QStringLiteral(IXA_BENCH_DIR)).filePath(program), args);
    ASSERT_TRUE(child.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << program.toStdString() << ": " << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.readAllStandardOutput().trimmed().split(' ').size(), 4) << program.toStdString();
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
        const QTemporaryDir folder;
        const QStringList args = {QStringLiteral("--child"), QString(), QLatin1String(kind), QStringLiteral("37"),
                                  folder.path()};
        QStringList ours = args;
        ours[1] = QStringLiteral("ours");
        RunSide(QStringLiteral("bench_download"), ours);
        QStringList reference = args;
        reference[1] = QStringLiteral("xlsxwriter");
        RunSide(QStringLiteral("xlsxwriter_reference"), reference);

        const WorkbookReader program(QDir(folder.path()).filePath(QStringLiteral("out.xlsx")));
        const WorkbookReader written(QDir(folder.path()).filePath(QStringLiteral("ref.xlsx")));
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
