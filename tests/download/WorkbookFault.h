#pragma once

#include "tests/support/TestMount.h"

#include <QString>
#include <memory>
#include <vector>

// A way a download's workbook cannot be written, made and undone around a
// run: the output folder read-only or full (a small file system mounted on
// it), or a template of the program folder missing, cut short or damaged.
class WorkbookFault {
public:
    enum Kind { ReadOnlyFolder, FullFolder, TemplateMissing, TemplateTruncated, TemplateCorrupt };
    WorkbookFault(Kind kind, QString templateName = {});
    ~WorkbookFault();

    // Every fault: the two folder faults, then the three of each template.
    static std::vector<WorkbookFault> All();

    // Makes the fault; false, with the reason, where this machine cannot
    // (no mount allowed): the test then skips it.
    bool Make(const QString& programFolder, const QString& outFolder, QString* why);
    // Undoes it: the folder and the templates as they were.
    void Remove();

    Kind kind() const { return m_Kind; }
    bool OnFolder() const { return m_Kind == ReadOnlyFolder || m_Kind == FullFolder; }
    // The template it damages, empty for the folder faults.
    const QString& templateName() const { return m_Template; }
    QString Name() const;
    // The reason of the failure, as message 705 carries it: the system's
    // words alone for a folder, the template and why for a template; for a
    // missing template the whole message a manual run shows instead of 705.
    QString ExpectedReason() const;
    // What a manual run shows, and a scheduled one writes, for workbook
    // `workbook` of group `group`.
    QString ExpectedMessage(const QString& group, const QString& workbook, bool scheduled) const;

    WorkbookFault(WorkbookFault&&) = default;

private:
    Kind m_Kind;
    QString m_Template;
    QString m_TemplatePath;
    QString m_Saved;
    QString m_Reason;
    std::unique_ptr<TestMount> m_Mount;
};
