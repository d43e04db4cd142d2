/*
 * Streams one worksheet into a temporary file while holding just its last row in memory. The
 * constructor copies the template's sheet up to the last row and parses that row as the current
 * one. From there MoveLast and Field read it, and AddNew or SetField followed by Update appends or
 * changes a row; a row goes to the buffer once a newer one replaces it. Finish writes the last row
 * and the closing XML, after which no row can be added. Flush moves the buffer to the file in
 * large pieces.
 */
#include "platform/WorkbookSheet.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/WorkbookError.h"
#include "platform/WorkbookXml.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QString kSource = QStringLiteral("WorkbookSheet");
// Streamed rows are written out in pieces of about this size.
constexpr size_t kFlushSize = 256 << 10;

// Column index of a cell reference such as "AB12"; -1 when it has no letters.
int ColumnOf(QStringView ref) {
    // Letters are digits in base 26 with A as 1, less one at the end: "AB12" gives 1, then 1 * 26
    // + 2 = 28, so index 27.
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    return i == 0 ? -1 : column - 1;
}

} // namespace

WorkbookSheet::WorkbookSheet(QString name, QString partName, const QByteArray& xml, QString templatePath,
                             const QString& tempPrefix, QString workbook, const SharedString& sharedString)
    : m_Name(std::move(name)), m_PartName(std::move(partName)), m_Template(std::move(templatePath)),
      m_Workbook(std::move(workbook)) {
    // The QTemporaryFile object is kept for as long as the sheet, since it removes the file when
    // destroyed; the rows are written through m_Rows under the same name.
    m_File = std::make_unique<QTemporaryFile>(tempPrefix + QStringLiteral("XXXXXX"));
    if (!m_File->open())
        RaiseWrite(m_File->errorString());
    m_File->close();
    // Unbuffered: every write reaches the system, which says why it fails.
    m_Rows.setFileName(m_File->fileName());
    if (!m_Rows.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        RaiseWrite(m_Rows.errorString());
    ParseTemplate(xml, sharedString);
}

WorkbookSheet::~WorkbookSheet() = default;

void WorkbookSheet::ParseTemplate(const QByteArray& xml, const SharedString& sharedString) {
    const std::string text = xml.toStdString();
    // Searched without the closing bracket, so that a tag with attributes and the empty form
    // "<sheetData/>" are both found.
    size_t open = text.find("<sheetData");
    if (open == std::string::npos)
        RaiseFormat({}, QStringLiteral("no sheetData"));
    const size_t openEnd = text.find('>', open);
    if (openEnd == std::string::npos)
        RaiseFormat({}, QStringLiteral("sheetData not closed"));
    std::string head = text.substr(0, open);
    // The used range is optional; left as it was it would be wrong.
    static const QRegularExpression dimension(QStringLiteral("<dimension\\b[^>]*/>"));
    head = QString::fromStdString(head).remove(dimension).toStdString();
    size_t rowsBegin = openEnd + 1;
    size_t rowsEnd = rowsBegin;
    // The empty form has no closing tag of its own, so the tail supplies one to match the opening
    // tag written below. rowsEnd stays equal to rowsBegin and the loop finds no rows.
    if (text[openEnd - 1] == '/') { // <sheetData/>
        m_Tail = "</sheetData>" + text.substr(openEnd + 1);
    } else {
        rowsEnd = text.find("</sheetData>", rowsBegin);
        if (rowsEnd == std::string::npos)
            RaiseFormat({}, QStringLiteral("sheetData not closed"));
        m_Tail = text.substr(rowsEnd);
    }
    // Room for a flush's worth of rows and the row that passes it, taken once.
    m_Buffer.reserve(kFlushSize + (64 << 10));
    m_Buffer.assign(head).append("<sheetData>");

    // Rows do not nest, and "</row>" cannot occur inside one, so the bytes
    // can be cut without a full parse; only the last row is read.
    std::string last;
    size_t at = rowsBegin;
    while (true) {
        const size_t start = text.find("<row", at);
        // A match at or past rowsEnd, such as "<rowBreaks", belongs to the tail.
        if (start == std::string::npos || start >= rowsEnd)
            break;
        const size_t tagEnd = text.find('>', start);
        if (tagEnd == std::string::npos || tagEnd >= rowsEnd)
            RaiseFormat({}, QStringLiteral("a row is not closed"));
        size_t end = tagEnd + 1;
        if (text[tagEnd - 1] != '/') {
            const size_t close = text.find("</row>", tagEnd);
            if (close == std::string::npos || close >= rowsEnd)
                RaiseFormat({}, QStringLiteral("a row is not closed"));
            end = close + 6;
        }
        // Each row is held back until another follows it. Of three rows, two go to the buffer
        // unparsed, m_RowsBefore becomes 2 and the third remains in last.
        if (!last.empty()) {
            m_Buffer += last;
            ++m_RowsBefore;
        }
        last = text.substr(start, end - start);
        at = end;
    }
    if (!last.empty()) {
        m_Current = ParseRow(last, sharedString);
        // The row number is optional in the file; a row without one counts on from those copied,
        // so the third gets 3.
        if (m_Current.number <= 0)
            m_Current.number = m_RowsBefore + 1;
        m_HasCurrent = true;
    }
    Flush(false);
}

WorkbookSheet::Row WorkbookSheet::ParseRow(const std::string& raw, const SharedString& sharedString) const {
    Row row;
    // The template's bytes are kept so that WriteRow can put the row back unchanged if nobody
    // edits it.
    row.raw = raw;
    QXmlStreamReader reader(QByteArray::fromStdString(raw));
    // Prefixed attributes of other applications need no declarations here.
    reader.setNamespaceProcessing(false);
    int column = -1;
    QString type;
    QString value;
    bool inValue = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == u"row") {
                row.number = reader.attributes().value(QLatin1String("r")).toLongLong();
            } else if (name == u"c") {
                const QStringView ref = reader.attributes().value(QLatin1String("r"));
                // A cell without a reference stands right after the one before it: after "C1"
                // (index 2) comes 3, and the first in a row gets 0.
                column = ref.isEmpty() ? column + 1 : ColumnOf(ref);
                type = reader.attributes().value(QLatin1String("t")).toString();
                value.clear();
            } else if (name == u"v" || name == u"t") {
                inValue = true;
            }
        } else if (reader.isCharacters() && inValue) {
            // Text is appended, as the reader may deliver it in pieces and an inline string may
            // hold several runs.
            value += reader.text();
        } else if (reader.isEndElement()) {
            const QStringView name = reader.name();
            if (name == u"v" || name == u"t") {
                inValue = false;
            } else if (name == u"c" && column >= 0) {
                QVariant cell;
                if (type == u"inlineStr" || type == u"str")
                    cell = value;
                else if (type == u"s")
                    cell = sharedString ? sharedString(value.toInt()) : QString();
                else if (type == u"b")
                    cell = value.trimmed() == u"1";
                else if (!value.isEmpty())
                    cell = value.toDouble();
                // Columns the row skips are filled with invalid values, so that a position in the
                // list is always the column index.
                while (row.values.size() <= column)
                    row.values.append(QVariant());
                row.values[column] = cell;
            }
        }
    }
    if (reader.hasError())
        RaiseFormat(reader.errorString());
    return row;
}

void WorkbookSheet::MoveLast() {
    if (!m_HasCurrent)
        throw ProgramError(ErrorNumber::NoCurrentRecord, kSource,
                           QStringLiteral("The worksheet %1 has no rows.").arg(m_Name));
    m_OnCurrent = true;
    m_Adding = false;
    m_Edit = Row();
}

QVariant WorkbookSheet::Field(int index) const {
    if (!m_OnCurrent || m_Adding)
        throw ProgramError(ErrorNumber::NoCurrentRecord, kSource,
                           QStringLiteral("No current row on the worksheet %1.").arg(m_Name));
    return index >= 0 && index < m_Current.values.size() ? m_Current.values.at(index) : QVariant();
}

void WorkbookSheet::AddNew() {
    if (m_Finished)
        throw ProgramError(ErrorNumber::ObjectClosed, kSource, QStringLiteral("The worksheet is closed."));
    m_Adding = true;
    m_Edit = Row();
    // Rows of a sheet mostly have as many fields as the row before.
    m_Edit.values.reserve(m_Current.values.size());
    // Without a current row the sheet is empty and the first row gets number 1.
    m_Edit.number = (m_HasCurrent ? m_Current.number : m_RowsBefore) + 1;
}

void WorkbookSheet::SetField(int index, const QVariant& value) {
    // The last column of a worksheet is XFD, which ColumnOf turns into 16383.
    if (index < 0 || index > 16383)
        throw ProgramError(ErrorNumber::ItemNotFound, kSource, QStringLiteral("No field %1.").arg(index));
    // Number 0 means that no edit is pending. The first SetField copies the current row, so fields
    // left alone keep their values; later calls add to the same copy.
    if (!m_Adding && m_Edit.number == 0) {
        if (!m_OnCurrent)
            throw ProgramError(ErrorNumber::NoCurrentRecord, kSource,
                               QStringLiteral("No current row on the worksheet %1.").arg(m_Name));
        m_Edit = m_Current;
    }
    if (m_Edit.values.size() <= index)
        m_Edit.values.resize(index + 1);
    m_Edit.values[index] = value;
}

void WorkbookSheet::Update() {
    if (m_Edit.number == 0 && !m_Adding)
        return; // nothing pending
    // Without raw bytes WriteRow builds the row from its values, so the edit reaches the file.
    m_Edit.raw.clear();
    // Only an added row pushes the current one out. An edited row takes its place in memory and
    // can be edited again before it is written.
    if (m_Adding && m_HasCurrent) {
        WriteRow(m_Current);
        ++m_RowsBefore;
    }
    m_Current = std::move(m_Edit);
    m_Edit = Row();
    m_HasCurrent = true;
    m_OnCurrent = true;
    m_Adding = false;
    m_Changed = true;
}

void WorkbookSheet::WriteRow(const Row& row) {
    if (!row.raw.empty()) {
        m_Buffer += row.raw;
    } else {
        m_Buffer += "<row r=\"" + std::to_string(row.number) + "\">";
        for (int i = 0; i < row.values.size(); ++i)
            WorkbookXml::AppendCell(m_Buffer, i, row.number, row.values.at(i));
        m_Buffer += "</row>";
    }
    Flush(false);
}

void WorkbookSheet::Flush(bool force) {
    if (m_Buffer.empty() || (!force && m_Buffer.size() < kFlushSize))
        return;
    // A write that took fewer bytes than asked counts as failed.
    if (m_Rows.write(m_Buffer.data(), qint64(m_Buffer.size())) != qint64(m_Buffer.size()))
        RaiseWrite(m_Rows.errorString());
    m_Buffer.clear();
}

void WorkbookSheet::RaiseWrite(const QString& why) const {
    // The rows' file is the program's own business; the user knows the workbook.
    throw WorkbookError(ErrorNumber::PathFileAccessError, WorkbookError::Output, m_Workbook, why);
}

// With an empty why the error counts as a damaged template, and only the description carries the
// detail.
void WorkbookSheet::RaiseFormat(const QString& why, const QString& detail) const {
    throw WorkbookError(ErrorNumber::TypeMismatch, WorkbookError::Template, m_Template, why,
                        QStringLiteral("the worksheet %1: %2").arg(m_PartName, detail));
}

// A second call writes nothing and returns the same path. The file lasts no longer than the sheet,
// so the caller must read it before the sheet is destroyed.
QString WorkbookSheet::Finish() {
    if (!m_Finished) {
        if (m_HasCurrent)
            WriteRow(m_Current);
        m_Buffer += m_Tail;
        // Forced, because what remains is usually less than kFlushSize.
        Flush(true);
        m_Rows.close();
        if (m_Rows.error() != QFileDevice::NoError)
            RaiseWrite(m_Rows.errorString());
        m_Finished = true;
    }
    return m_Rows.fileName();
}
