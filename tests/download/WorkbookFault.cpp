/*
 * Makes the failures that stop a workbook from being written and supplies the text expected for
 * each. Make() works out the paths, applies the fault and sets m_Reason, which ExpectedReason()
 * and ExpectedMessage() read, so it has to run before them. A template fault moves the real file
 * aside under a .saved name and, unless the template is to be missing, puts a damaged one in its
 * place. Remove(), which the destructor also runs, chooses how to undo from m_Kind and m_Saved.
 */
#include "tests/download/WorkbookFault.h"

#include "common/Global.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <unistd.h>

namespace {
QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The workbook part of a damaged template: XML cut short.
const QByteArray kCutWorkbookPart = "<workbook><sheets><sheet name=";

// What the XML reader says about the cut workbook part.
QString CutPartReason() {
    QXmlStreamReader reader(kCutWorkbookPart);
    // atEnd() also turns true on an error, so the loop stops where the markup breaks off and
    // errorString() holds that complaint.
    while (!reader.atEnd())
        reader.readNext();
    return reader.errorString();
}

// A copy of the template zip whose workbook part is not XML.
bool DamageWorkbookPart(const QString& from, const QString& to) {
    QuaZip in(from);
    QuaZip out(to);
    if (!in.open(QuaZip::mdUnzip) || !out.open(QuaZip::mdCreate))
        return false;
    // Entries are copied in their order and only the bytes of xl/workbook.xml change, so the
    // result is still a readable zip and the damage shows when that part is parsed.
    for (bool more = in.goToFirstFile(); more; more = in.goToNextFile()) {
        QuaZipFile source(&in);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = source.readAll();
        source.close();
        if (in.getCurrentFileName() == QLatin1String("xl/workbook.xml"))
            bytes = kCutWorkbookPart;
        QuaZipFile target(&out);
        if (!target.open(QIODevice::WriteOnly, QuaZipNewInfo(in.getCurrentFileName())) ||
            target.write(bytes) != bytes.size())
            return false;
        target.close();
    }
    out.close();
    // Closing writes the zip's directory, so an error there is known only now.
    return out.getZipError() == ZIP_OK;
}
} // namespace

WorkbookFault::WorkbookFault(Kind kind, QString templateName)
    : m_Kind(kind), m_Template(std::move(templateName)) {}

WorkbookFault::~WorkbookFault() {
    Remove();
}

std::vector<WorkbookFault> WorkbookFault::All() {
    // Two folder faults and 3 x 3 template faults make 11. When the vector grows, the destructors
    // of the moved elements undo nothing, because Make() has not run yet.
    std::vector<WorkbookFault> all;
    all.emplace_back(ReadOnlyFolder);
    all.emplace_back(FullFolder);
    for (const char* name : {"ModDat.dll", "ModDatFF.dll", "ModEven.dll"})
        for (const Kind kind : {TemplateMissing, TemplateTruncated, TemplateCorrupt})
            all.emplace_back(kind, QString::fromLatin1(name));
    return all;
}

QString WorkbookFault::Name() const {
    switch (m_Kind) {
    case ReadOnlyFolder:
        return QStringLiteral("read-only output folder");
    case FullFolder:
        return QStringLiteral("full output folder");
    case TemplateMissing:
        return m_Template + QStringLiteral(" missing");
    case TemplateTruncated:
        return m_Template + QStringLiteral(" truncated");
    case TemplateCorrupt:
        return m_Template + QStringLiteral(" corrupt");
    }
    return {};
}

bool WorkbookFault::Make(const QString& programFolder, const QString& outFolder, QString* why) {
    m_TemplatePath = QDir(programFolder).filePath(m_Template);
    // Set for the folder faults too; Remove() tells this value from the folder path stored below
    // by its .saved ending.
    m_Saved = m_TemplatePath + QStringLiteral(".saved");
    switch (m_Kind) {
    case ReadOnlyFolder:
        m_Mount = TestMount::Tmpfs(outFolder, 1 << 20, true, why);
        m_Reason = SystemText(EROFS);
        if (!m_Mount && ::geteuid() != 0) {
            // Without the right to mount the folder's rights do, for anyone but root.
            QFile::setPermissions(outFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            // Missing rights fail with another error than a read-only mount, so the expected text
            // changes with the method used.
            m_Reason = SystemText(EACCES);
            m_Saved = outFolder;
            return true;
        }
        return m_Mount != nullptr;
    case FullFolder:
        m_Mount = TestMount::Tmpfs(outFolder, 64 << 10, false, why);
        m_Reason = SystemText(ENOSPC);
        return m_Mount && m_Mount->Fill();
    case TemplateMissing:
        // A program file that is gone: the message to install again.
        m_Reason = FormatResString(2503, u'/' + m_Template);
        return QFile::rename(m_TemplatePath, m_Saved);
    case TemplateTruncated:
    case TemplateCorrupt: {
        // A zip cut short has no words of its own; the XML reader has.
        m_Reason = m_Kind == TemplateTruncated ? FormatResString(707, m_TemplatePath)
                                               : FormatResString(706, m_TemplatePath, CutPartReason());
        if (!QFile::rename(m_TemplatePath, m_Saved))
            return false;
        if (m_Kind == TemplateCorrupt)
            return DamageWorkbookPart(m_Saved, m_TemplatePath);
        QFile original(m_Saved);
        QFile cut(m_TemplatePath);
        // Halving rounds down: of 9001 bytes the first 4500 stay, and the zip's directory at the
        // end is lost. A file of 0 or 1 byte leaves nothing to write and gives false.
        return original.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly) &&
               cut.write(original.read(original.size() / 2)) > 0;
    }
    }
    return false;
}

void WorkbookFault::Remove() {
    m_Mount.reset();
    if (m_Kind == ReadOnlyFolder && !m_Saved.isEmpty() && !m_Saved.endsWith(QLatin1String(".saved"))) {
        QFile::setPermissions(m_Saved,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else if (!OnFolder() && QFile::exists(m_Saved)) {
        // rename() does not replace an existing file, so the damaged one goes first. The check for
        // the saved copy keeps the template from being deleted when the fault was never made or is
        // already undone.
        QFile::remove(m_TemplatePath);
        QFile::rename(m_Saved, m_TemplatePath);
    }
    m_Saved.clear();
}

QString WorkbookFault::ExpectedReason() const {
    return m_Reason;
}

QString WorkbookFault::ExpectedMessage(const QString& group, const QString& workbook, bool scheduled) const {
    if (m_Kind != TemplateMissing)
        return FormatResString(705, group, workbook, m_Reason);
    // The error file holds it on one line.
    return scheduled ? FormatResString(705, group, workbook, m_Reason.simplified()) : m_Reason;
}
