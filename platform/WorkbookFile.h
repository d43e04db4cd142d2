#pragma once

#include "platform/WorkbookSheet.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// An Office Open XML workbook written from a template, in place of a copied
// Excel file filled through a table driver: sheets are opened as record
// sets by "Select * from [Name$]", and Save writes the output zip, in which
// only the sheets that were opened are new and every other part is copied
// from the template byte for byte (compressed bytes included).
//
// A sheet stays open from its first OpenRecordSet to Save, so opening it
// again costs nothing. The output is written beside its place under a
// temporary name and renamed into place by Save, so a workbook of that name
// is replaced only by a complete one. A workbook that cannot be made raises
// WorkbookError: the output that cannot be written (never a temporary file)
// or the template that cannot be read, and the reason alone, as the system
// or the library gave it.
class WorkbookFile {
public:
    WorkbookFile();
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    // Reads the template's list of sheets and reserves the temporary name of
    // the output, "." + its name + "." and six characters, in its folder.
    // The rows are streamed into temporary files named after it with
    // ".sheet-" and six characters.
    void Create(const QString& templatePath, const QString& outputPath);
    // "Select * from [Name$]" or a plain sheet name; raises 3125 for a query
    // of another form and 3265 for a sheet the workbook does not have.
    WorkbookSheet& OpenRecordSet(const QString& query);
    // Writes the output file, syncs it to the disk, moves it into place and
    // syncs its folder, so that once Save returns the workbook outlasts a
    // power cut; it has the mode of any new file of the user. The workbook
    // is closed afterwards. A folder that cannot be synced raises with the
    // workbook already in place.
    void Save();
    // Drops everything written so far; no output is made.
    void Close();
    // The temporary name the output is written under until Save renames it
    // into place; empty when the workbook is not open.
    QString PartialPath() const { return m_Partial; }
    // Removes what a workbook written under `partial` left behind when its
    // writer was cut short: the file and the sheets streamed beside it.
    static void RemovePartial(const QString& partial);
    // Removes from a folder every temporary workbook, with its streamed
    // sheets, that is not among `keep`: what writers cut short left there,
    // of any workbook name. Only hidden names are looked at closely.
    static void RemoveStalePartials(const QString& folder, const QSet<QString>& keep);

    // The sheet name of a "Select * from [Name$]" query; empty when it is not one.
    static QString SheetOfQuery(const QString& query);

private:
    void ReadWorkbookParts();
    QByteArray ReadPart(const QString& name) const;
    QString SharedString(int index);

    [[noreturn]] void RaiseOutput(const QString& why) const;
    void ReservePartial();

    QString m_Template;
    // The template's bytes, once a part has been read.
    mutable QByteArray m_TemplateBytes;
    QString m_Output;
    // The output under its temporary name until Save renames it; removed
    // by Close when the workbook is not saved.
    QString m_Partial;
    // Sheet name -> part name ("xl/worksheets/sheet1.xml").
    QHash<QString, QString> m_SheetParts;
    std::vector<std::unique_ptr<WorkbookSheet>> m_Open;
    QStringList m_SharedStrings;
    bool m_SharedStringsRead = false;
};
