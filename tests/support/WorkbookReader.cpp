/*
 * Runs short Python scripts on a workbook and turns their JSON output into Qt containers. The
 * constructor loads sheet names and cell values once, and rows() and cell() answer from that copy.
 * partDigests() starts a process of its own and hashes the zip entries without openpyxl.
 */
#include "tests/support/WorkbookReader.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// With -c the path reaches the script as sys.argv[1]. A failed start, a run over 600000 ms (ten
// minutes), a crash or a nonzero exit code fails the test and returns an empty array, which leaves
// the reader not ok or the digests empty.
QByteArray RunPython(const QString& script, const QString& path) {
    // Debian's interpreter, which has python3-openpyxl, before any other on the path.
    const QString interpreter = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                    ? QStringLiteral("/usr/bin/python3")
                                    : QStringLiteral("python3");
    QProcess python;
    python.start(interpreter, {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(600000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed on " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// A formula comes back as its text, since data_only is not set. default=str turns values JSON
// cannot hold, such as dates, into strings.
const char* const kReadScript = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(open(sys.argv[1], "rb"))  # any extension
out = {"names": wb.sheetnames, "rows": {}}
for ws in wb.worksheets:
    out["rows"][ws.title] = [[c for c in row] for row in ws.iter_rows(values_only=True)]
json.dump(out, sys.stdout, default=str)
)";

// Hashes the unpacked bytes, so compression level and zip timestamps do not change a digest.
const char* const kDigestScript = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    json.dump({n: hashlib.sha256(z.read(n)).hexdigest() for n in z.namelist()}, sys.stdout)
)";

} // namespace

WorkbookReader::WorkbookReader(const QString& path) {
    const QByteArray json = RunPython(QString::fromUtf8(kReadScript), path);
    if (json.isEmpty())
        return;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    // The names array keeps the workbook's sheet order, which the sorted keys of a QJsonObject
    // would lose.
    for (const QJsonValue& name : root.value(QStringLiteral("names")).toArray())
        m_Names.append(name.toString());
    const QJsonObject sheets = root.value(QStringLiteral("rows")).toObject();
    for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet) {
        QList<QVariantList> rows;
        for (const QJsonValue& row : sheet.value().toArray()) {
            QVariantList cells;
            for (const QJsonValue& cell : row.toArray())
                cells.append(cell.isNull() ? QVariant() : cell.toVariant());
            rows.append(cells);
        }
        m_Rows.insert(sheet.key(), rows);
    }
    m_Ok = true;
}

QList<QVariantList> WorkbookReader::rows(const QString& sheet) const {
    return m_Rows.value(sheet);
}

QVariant WorkbookReader::cell(const QString& sheet, int row, int column) const {
    const QList<QVariantList> sheetRows = m_Rows.value(sheet);
    // An unknown sheet has no rows, so it ends here too. The column is checked against its own
    // row's length.
    if (row < 0 || row >= sheetRows.size() || column < 0 || column >= sheetRows.at(row).size())
        return {};
    return sheetRows.at(row).at(column);
}

QHash<QString, QString> WorkbookReader::partDigests(const QString& path) {
    QHash<QString, QString> digests;
    const QJsonObject root =
        QJsonDocument::fromJson(RunPython(QString::fromUtf8(kDigestScript), path)).object();
    for (auto part = root.begin(); part != root.end(); ++part)
        digests.insert(part.key(), part.value().toString());
    return digests;
}
