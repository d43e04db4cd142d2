/*
 * Builds the XML parts of a small workbook as strings in memory and stores them one after another
 * in a new zip. Write calls one builder for each kind of part and passes the text to its add step,
 * which throws at the first part that fails. The parts find each other by position: sheet number
 * i, counted from 1, has sheetId i, relationship rId i and the part name sheet followed by i. The
 * builders and Write each count this for themselves, so a change of numbering in one has to be
 * made in the others.
 */
#include "platform/WorkbookTemplate.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/WorkbookXml.h"

#include <QDateTime>
#include <QDir>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <string>

namespace {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Gives the content type of the workbook, styles and worksheet parts by name, since the default
// for the xml extension says only that they are XML.
std::string ContentTypes(qsizetype sheets) {
    std::string xml = kHeader;
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // These names must match the ones Write stores the worksheets under, apart from the leading
    // slash: xl/worksheets/sheet1.xml in the zip is /xl/worksheets/sheet1.xml here.
    for (qsizetype i = 1; i <= sheets; ++i)
        xml += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
               ".xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    xml += "</Types>";
    return xml;
}

std::string PackageRels() {
    // A reader of the package starts from this relationship to find the workbook part. The target
    // has no leading slash and counts from the root of the package.
    return std::string(kHeader) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string Workbook(const QList<WorkbookTemplate::Sheet>& sheets) {
    std::string xml = kHeader;
    xml += std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelNs + "\"><sheets>";
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        xml += "<sheet name=\"";
        // The name stands inside an attribute, so a quote in it has to be escaped as well as the
        // angle brackets and the ampersand.
        WorkbookXml::AppendEscaped(xml, sheets.at(i).name);
        // The r:id is looked up in the part that WorkbookRels writes. With two sheets, rId1 and
        // rId2 are the sheets there and rId3 is the styles part.
        xml += "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    }
    xml += "</sheets></workbook>";
    return xml;
}

std::string WorkbookRels(qsizetype sheets) {
    std::string xml = kHeader;
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (qsizetype i = 1; i <= sheets; ++i)
        xml += "<Relationship Id=\"rId" + std::to_string(i) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
               "Target=\"worksheets/sheet" +
               std::to_string(i) + ".xml\"/>";
    // Takes the first id after the sheets, so it cannot collide with one of theirs.
    xml += "<Relationship Id=\"rId" + std::to_string(sheets + 1) +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
           "Target=\"styles.xml\"/></Relationships>";
    return xml;
}

// Style 0 plain, style 1 bold (the heading row).
std::string Styles() {
    // A cell's s attribute is an index into cellXfs, whose second entry points to font 1, the bold
    // one. Each count attribute states the number of entries that follow, so adding a font or
    // format means raising it too.
    return std::string(kHeader) + "<styleSheet xmlns=\"" + kMain +
           "\">"
           "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
           "<font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyFont=\"1\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

std::string Worksheet(const WorkbookTemplate::Sheet& sheet) {
    std::string xml = kHeader;
    xml += std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelNs + "\">";
    // The schema wants cols before sheetData and does not allow it to be empty, so it is left out
    // when no widths are given.
    if (!sheet.widths.isEmpty()) {
        xml += "<cols>";
        for (qsizetype i = 0; i < sheet.widths.size(); ++i) {
            xml +=
                "<col min=\"" + std::to_string(i + 1) + "\" max=\"" + std::to_string(i + 1) + "\" width=\"";
            WorkbookXml::AppendNumber(xml, sheet.widths.at(i));
            xml += "\" customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    xml += "<sheetData>";
    qint64 row = 1;
    if (!sheet.headings.isEmpty()) {
        xml += "<row r=\"1\">";
        for (qsizetype i = 0; i < sheet.headings.size(); ++i) {
            std::string cell;
            // The cell is built on its own so that the style can be inserted before its t
            // attribute: r="B1" t="inlineStr" becomes r="B1" s="1" t="inlineStr". The search
            // succeeds because AppendCell writes a QString, even an empty one, as an inline
            // string. The first match is in the opening tag, ahead of the text.
            WorkbookXml::AppendCell(cell, int(i), row, sheet.headings.at(i));
            // Bold: the heading style.
            cell.insert(cell.find(" t=\""), " s=\"1\"");
            xml += cell;
        }
        xml += "</row>";
        ++row;
    }
    // Numbering goes on from the heading row: these rows start at 2 when there are headings and at
    // 1 when there are none.
    for (const QStringList& texts : sheet.rows) {
        xml += "<row r=\"" + std::to_string(row) + "\">";
        for (qsizetype i = 0; i < texts.size(); ++i)
            WorkbookXml::AppendCell(xml, int(i), row, texts.at(i));
        xml += "</row>";
        ++row;
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

} // namespace

void WorkbookTemplate::Write(const QString& path) const {
    // Does not return, so the code after a call to it runs only when the step before has
    // succeeded.
    const auto fail = [&](const QString& why) {
        throw ProgramError(
            ErrorNumber::PathFileAccessError, QStringLiteral("WorkbookTemplate"),
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), why));
    };
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        fail(QStringLiteral("zip error %1").arg(zip.getZipError()));
    const QDateTime stamp(QDate(2011, 1, 1), QTime(0, 0));
    // Stores one part under its full name within the package; a failure is reported with that
    // name.
    const auto add = [&](const QString& name, const std::string& xml) {
        QuaZipNewInfo info(name);
        // QuaZipNewInfo starts with the current time, which would make each build's file differ.
        info.dateTime = stamp;
        QuaZipFile file(&zip);
        // A short write counts as a failure, just like a part that cannot be opened.
        if (!file.open(QIODevice::WriteOnly, info) ||
            file.write(xml.data(), qint64(xml.size())) != qint64(xml.size()))
            fail(name);
        // Closing finishes the compressed entry but returns nothing, so its outcome has to be
        // asked for afterwards.
        file.close();
        if (file.getZipError() != ZIP_OK)
            fail(name);
    };
    add(QStringLiteral("[Content_Types].xml"), ContentTypes(m_Sheets.size()));
    add(QStringLiteral("_rels/.rels"), PackageRels());
    add(QStringLiteral("xl/workbook.xml"), Workbook(m_Sheets));
    add(QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(m_Sheets.size()));
    add(QStringLiteral("xl/styles.xml"), Styles());
    for (qsizetype i = 0; i < m_Sheets.size(); ++i)
        add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), Worksheet(m_Sheets.at(i)));
    // Closing writes the zip's central directory, without which the file cannot be read as a zip,
    // so success is known only after this check.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        fail(QStringLiteral("zip error %1").arg(zip.getZipError()));
}
