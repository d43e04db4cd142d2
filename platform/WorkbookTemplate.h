#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Writes a new, minimal Office Open XML workbook: named sheets, each with a
// bold heading row, column widths and further rows of texts. The build uses
// it to make the templates the download fills. Failures raise ProgramError.
class WorkbookTemplate {
public:
    struct Sheet {
        QString name;
        QStringList headings;
        // In characters, one per heading.
        QList<double> widths;
        // Rows after the heading row, texts only.
        QList<QStringList> rows;
    };

    void AddSheet(const Sheet& sheet) { m_Sheets.append(sheet); }
    // Every part carries the same fixed time stamp, so a build is repeatable.
    void Write(const QString& path) const;

private:
    QList<Sheet> m_Sheets;
};
