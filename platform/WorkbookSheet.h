#pragma once

#include "platform/WholeWriteFile.h"

#include <QList>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

// One worksheet of a workbook being written, used as a record set whose
// field n is column n and whose every row is data. The rows of the template
// are kept; the cursor is on the last row after MoveLast, which can be read,
// filled in place (SetField, Update) or followed by new rows (AddNew,
// SetField, Update; the new row stays current).
//
// Rows are streamed: every row but the current one is already in a
// temporary file beside the output, so memory does not grow with the number
// of rows. Only the current row can change. Failures raise ProgramError, a
// template that cannot be read or a workbook that cannot be written
// WorkbookError.
class WorkbookSheet {
public:
    // Resolves a shared-string index of a template cell.
    using SharedString = std::function<QString(int)>;

    // xml: the sheet part of the template, whose file a fault in it names;
    // tempPrefix: the path the rows' temporary file starts with (beside the
    // output, so a full disk shows while writing); workbook: the output as
    // its failures name it.
    WorkbookSheet(QString name, QString partName, const QByteArray& xml, QString templatePath,
                  const QString& tempPrefix, QString workbook, const SharedString& sharedString);
    ~WorkbookSheet();
    WorkbookSheet(const WorkbookSheet&) = delete;
    WorkbookSheet& operator=(const WorkbookSheet&) = delete;

    const QString& Name() const { return m_Name; }
    const QString& PartName() const { return m_PartName; }
    // Rows of the sheet, the template's included.
    qint64 RecordCount() const { return m_RowsBefore + (m_HasCurrent ? 1 : 0); }
    bool Changed() const { return m_Changed; }

    // Goes to the last row; raises 3021 when the sheet has no row.
    void MoveLast();
    // A field of the current row: text, number or Boolean; Null when empty.
    QVariant Field(int index) const;
    void AddNew();
    void SetField(int index, const QVariant& value);
    void Update();

    // Ends the part: the current row and the rest of the template go to the
    // temporary file, which is then closed and handed back for the zip.
    QString Finish();

private:
    struct Row {
        qint64 number = 0;
        QList<QVariant> values;
        // The template's bytes, kept while the row is not changed.
        std::string raw;
    };

    void ParseTemplate(const QByteArray& xml, const SharedString& sharedString);
    Row ParseRow(const std::string& raw, const SharedString& sharedString) const;
    void WriteRow(const Row& row);
    void Flush(bool force);
    [[noreturn]] void RaiseWrite(const QString& why) const;
    // The part is not what a worksheet must be; the library's words, if any.
    [[noreturn]] void RaiseFormat(const QString& why, const QString& detail = {}) const;

    QString m_Name;
    QString m_PartName;
    QString m_Template;
    QString m_Workbook;
    // Holds the name of the rows' file and removes it at the end.
    std::unique_ptr<QTemporaryFile> m_File;
    WholeWriteFile m_Rows;
    std::string m_Buffer;
    std::string m_Tail;
    // Rows already streamed, the template's included.
    qint64 m_RowsBefore = 0;
    Row m_Current;
    bool m_HasCurrent = false;
    bool m_OnCurrent = false;
    bool m_Adding = false;
    Row m_Edit;
    bool m_Changed = false;
    bool m_Finished = false;
};
