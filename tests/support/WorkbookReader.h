#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads a workbook back with openpyxl (an independent reader), so tests see
// what a spreadsheet program would see.
class WorkbookReader {
public:
    // Opens the workbook; a workbook openpyxl cannot open fails the test and
    // leaves the reader empty.
    explicit WorkbookReader(const QString& path);

    bool ok() const { return m_Ok; }
    QStringList sheetNames() const { return m_Names; }
    // The rows of a sheet, each a list of cells: QString, double, bool or Null.
    QList<QVariantList> rows(const QString& sheet) const;
    // A cell, rows and columns from 0; Null outside the sheet.
    QVariant cell(const QString& sheet, int row, int column) const;

    // SHA-256 of every part of the zip, uncompressed, by part name.
    static QHash<QString, QString> partDigests(const QString& path);

private:
    bool m_Ok = false;
    QStringList m_Names;
    QHash<QString, QList<QVariantList>> m_Rows;
};
