/*
 * Breaks a document's tables into pages and sends the cells of a requested page to a sink. NewDoc
 * comes first, then AddTable; CountPages runs DrawTables without a sink and records the table and
 * record each page begins with, and DrawPage restores such a start and runs the same code with a
 * sink. Both passes must subtract the same heights, or pages would break in different places. The
 * resume fields carry the position from one page to the next. The settings are plain fields, so
 * Invalidate must follow a change to them once pages are counted.
 */
#include "printing/PageLayout.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/RecordSet.h"
#include "printing/CDataRowManager.h"
#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kSource = QStringLiteral("Gridprint");

const QLatin1StringView kTitleStyle("Col%1TitleStyle");
const QLatin1StringView kDataStyle("Col%1DataStyle");

// The position of field `name`; a missing field raises as reading it would.
int FieldAt(const RecordSet& records, const QString& name) {
    const int index = records.FieldIndex(name);
    if (index < 0)
        records.Field(name);
    return index;
}

QString ColumnField(qint32 column) {
    return QStringLiteral("Column%1").arg(column);
}
} // namespace

PageLayout::PageLayout(const FHeader& header, const FNotePiePagina& footer, CDataRowManager& rows)
    : m_Header(header), m_Footer(footer), m_Rows(rows) {}

void PageLayout::NewDoc(std::shared_ptr<RecordSet> headerDoc, std::shared_ptr<RecordSet> gridStyle) {
    if (!headerDoc || !gridStyle)
        throw ProgramError(ErrorNumber::ObjectNotSet, kSource,
                           QStringLiteral("A document needs its header and styles."));
    m_HeaderDoc = std::move(headerDoc);
    m_GridStyle = std::move(gridStyle);
    // The caches must be emptied before the two reads below, which fill them again from the new
    // styles.
    m_Tables.clear();
    m_Fields.clear();
    m_Styles.clear();
    m_TitleStyles.clear();
    m_DataStyles.clear();
    Invalidate();
    if (m_HeaderDoc->RecordCount() > 0)
        m_HeaderDoc->MoveFirst();
    if (m_GridStyle->RecordCount() > 0)
        m_GridStyle->MoveFirst();
    ReadHeaderDocSize();
    ReadRowHeights();
}

void PageLayout::AddTable(std::shared_ptr<RecordSet> table) {
    if (!table)
        throw ProgramError(ErrorNumber::ObjectNotSet, kSource, QStringLiteral("No table was given."));
    m_Tables.append(std::move(table));
    // Keeps m_Fields parallel to m_Tables: both are indexed by table number less one.
    m_Fields.append(TableFields());
    Invalidate();
}

void PageLayout::ReadHeaderDocSize() {
    m_HeaderDocHeight = 0;
    if (m_HeaderDoc->RecordCount() == 0)
        return;
    for (m_HeaderDoc->MoveFirst(); !m_HeaderDoc->Eof(); m_HeaderDoc->MoveNext()) {
        const TableCell cell = TableCell::ReadCellStyle(*m_HeaderDoc);
        // Only cells with tag 1 define the size. Their heights add up, so 300 and 500 give 800,
        // while the last one's width becomes the row width.
        if (cell.Tag == 1) {
            m_Rows.setWidthRow(cell.Width);
            m_HeaderDocHeight += cell.Height;
        }
    }
}

void PageLayout::ReadRowHeights() {
    // Line heights come from the caption and the first column alone; the heights of later columns
    // do not affect paging.
    m_Rows.setHeightRowTitleTable(Style(QStringLiteral("CaptionTableStyle")).Height);
    m_Rows.setHeightRowTitleColumn(Style(QStringLiteral("Col1TitleStyle")).Height);
    m_Rows.setHeightRowData(Style(QStringLiteral("Col1DataStyle")).Height);
}

// Reads a style from the record set once and then serves it from the hash. The reference may die
// when a later call inserts another style, so callers copy what they need.
const TableCell& PageLayout::Style(const QString& key) {
    const auto known = m_Styles.constFind(key);
    if (known != m_Styles.constEnd())
        return *known;
    if (!m_GridStyle)
        throw ProgramError(ErrorNumber::ObjectNotSet, kSource, QStringLiteral("No document was given."));
    if (m_GridStyle->RecordCount() > 0) {
        m_GridStyle->MoveFirst();
        if (m_GridStyle->Find(QStringLiteral("Key"), key))
            return *m_Styles.insert(key, TableCell::ReadCellStyle(*m_GridStyle));
    }
    throw ProgramError(ErrorNumber::NoCurrentRecord, kSource,
                       QStringLiteral("The table style \"%1\" is missing from the document.").arg(key));
}

// Fills the list up to the wanted column: asking for column 3 with one known reads the styles of
// columns 2 and 3. The column must be at least 1.
const TableCell& PageLayout::ColumnStyle(QList<TableCell>& known, QLatin1StringView key, qint32 column) {
    // Lines need their columns from the first on, so the styles are read in that order.
    while (known.size() < column)
        known.append(Style(QString(key).arg(known.size() + 1)));
    return known[column - 1];
}

qint32 PageLayout::ColumnCount(const RecordSet& records, TableFields& fields) {
    // Only the field's position is remembered; the count itself is read from the current record,
    // so it may differ between records.
    if (fields.columnCount < 0)
        fields.columnCount = FieldAt(records, QStringLiteral("nColumn"));
    bool ok = false;
    const qint32 count = records.Field(fields.columnCount).toInt(&ok);
    if (!ok)
        throw ProgramError(ErrorNumber::TypeMismatch, kSource,
                           QStringLiteral("A table record has no column count."));
    return count;
}

QString PageLayout::ColumnText(const RecordSet& records, TableFields& fields, qint32 column) {
    while (fields.columnTexts.size() < column)
        fields.columnTexts.append(FieldAt(records, ColumnField(qint32(fields.columnTexts.size()) + 1)));
    const QVariant value = records.Field(fields.columnTexts[column - 1]);
    // Null raises, but an empty string is a valid text.
    if (value.isNull())
        throw ProgramError(ErrorNumber::InvalidUseOfNull, kSource,
                           QStringLiteral("The table field \"%1\" holds no value.").arg(ColumnField(column)));
    return value.toString();
}

// Needs the column count already set on m_Rows, since positions and widths are worked out from it.
void PageLayout::LayOutBlock(const RecordSet* records, TableFields& fields, QList<TableCell>& styles,
                             QLatin1StringView key, qint32 block, Sink* sink) {
    const qint32 columns = m_Rows.Columns();
    if (!sink) {
        // What a cell could raise: a block without width, a missing style.
        if (columns >= 1) {
            // Called only for the error it may raise; the position is not used. Asking for the
            // last column's style then checks all those before it.
            m_Rows.LeftPosCell(1, block);
            ColumnStyle(styles, key, columns);
        }
        return;
    }
    for (qint32 column = 1; column <= columns; ++column) {
        // A copy, because place and width depend on the block while the cached style serves them
        // all.
        TableCell cell = ColumnStyle(styles, key, column);
        cell.Left = m_Rows.LeftPosCell(column, block);
        cell.Width = m_Rows.WidthCell(column);
        sink->DrawCell(cell, records ? ColumnText(*records, fields, column) : QString(), OriginX, OriginY);
    }
}

void PageLayout::CalcPageLimits() {
    TopLimit = TopMargin;
    if (m_Header.IsEnabled())
        TopLimit += FHeader::BandHeight;
    BottomLimit = BottomMargin;
    // The footer shares the bottom margin instead of adding to it: a margin of 500 with a footer
    // of 1326 gives a limit of 1326. The header band, by contrast, is added to the top margin.
    if (m_Footer.IsEnabled() && BottomMargin < m_Footer.RealHeight())
        BottomLimit = m_Footer.RealHeight();
}

void PageLayout::BeginPage() {
    CalcPageLimits();
    OriginX = LeftMargin;
    // Starts at the margin and not at TopLimit, because DrawHeader moves the origin past the band
    // itself.
    OriginY = TopMargin;
}

// Lays out tables from the resume position until they are done or the page is full. In each table
// record 1 holds the title, record 2 the column titles, and data starts at record 3, which is why
// fewer than 3 records raise. On a page break the resume fields say where the next page goes on;
// -1 as the record means the table begins with its plain title.
bool PageLayout::DrawTables(float& free, Sink* sink) {
    const qint32 titleHeight = m_Rows.HeightRowTitleTable();
    const qint32 columnHeight = m_Rows.HeightRowTitleColumn();
    const qint32 dataHeight = m_Rows.HeightRowData();
    const qint32 blocks = m_Rows.MultiColumns();
    const bool vertical = Progress == dpmVertical;
    qint32 table = ResumeTable != -1 ? ResumeTable : 1;

    for (;;) {
        if (table > m_Tables.size())
            return true;
        RecordSet& records = *m_Tables[table - 1];
        const qint32 count = records.RecordCount();
        if (count < 3)
            throw ProgramError(ErrorNumber::InvalidArgument, kSource,
                               QStringLiteral("Table %1 has no data records.").arg(table));
        // A title is not left alone at the foot of a page: title, column titles and one data line
        // must fit together. This also ensures at least one line when the count is cut below.
        if (free - float(titleHeight + columnHeight + dataHeight) < 0) {
            ResumeRecord = -1;
            break;
        }

        TableFields& fields = m_Fields[table - 1];

        // Title line across the whole row.
        records.MoveFirst();
        TableCell caption = Style(QStringLiteral("CaptionTableStyle"));
        caption.Width = m_Rows.WidthRow();
        if (sink) {
            QString title = ColumnText(records, fields, 1);
            if (ResumeRecord != -1)
                title += ContinuationText;
            sink->DrawCell(caption, title, OriginX, OriginY);
        }
        free -= titleHeight;
        OriginY += titleHeight;

        // Column titles, repeated in every block.
        records.MoveNext();
        m_Rows.setColumns(ColumnCount(records, fields));
        for (qint32 block = 1; block <= blocks; ++block)
            LayOutBlock(&records, fields, m_TitleStyles, kTitleStyle, block, sink);
        free -= columnHeight;
        OriginY += columnHeight;

        if (ResumeRecord == -1)
            ResumeRecord = 3;
        const qint32 remaining = count - ResumeRecord + 1;
        if (remaining < 1)
            throw ProgramError(ErrorNumber::InvalidArgument, kSource,
                               QStringLiteral("Table %1 has no data records left.").arg(table));
        // Rounds up: 10 records in 3 blocks need 4 lines. The check above keeps this at 1 or more,
        // so the division by it below cannot fail.
        qint32 lines = remaining / blocks + (remaining % blocks ? 1 : 0);
        const qint32 room = qint32(std::lround(free));
        // Cuts the lines to what fits: with 1000 twips left and lines of 300, those 4 become 3.
        if (room / lines < dataHeight)
            lines = room / dataHeight;
        // Both modes make `lines` rounds. With 3 blocks and 4 lines from record 3, vertical starts
        // its lines at 3, 4, 5, 6 and horizontal at 3, 6, 9, 12.
        const qint32 step = vertical ? lines : blocks * lines;

        // One walk over the records from the cursor's place: `at` is the
        // cursor's record, count + 1 at the end.
        qint32 at = 2;
        qint32 position = ResumeRecord;
        do {
            // In vertical mode this steps back: after a line showing records 3, 7 and 11, the next
            // begins at 4, a move of -7.
            if (position != at)
                records.Move(position - at);
            at = position;
            for (qint32 block = 1; block <= blocks; ++block) {
                const bool past = at > count;
                // A block beyond the last record is still drawn, as one column without text.
                m_Rows.setColumns(past ? 1 : ColumnCount(records, fields));
                LayOutBlock(past ? nullptr : &records, fields, m_DataStyles, kDataStyle, block, sink);
                if (block < blocks && !past) {
                    // Vertical order runs down a block first, so the neighbour to the right is
                    // `lines` records on.
                    const qint32 ahead = vertical ? lines : 1;
                    records.Move(ahead);
                    at = std::min(at + ahead, count + 1);
                }
            }
            free -= dataHeight;
            OriginY += dataHeight;
            position += vertical ? 1 : blocks;
        } while (position <= ResumeRecord + step - 1);

        // Closing line under the last data line.
        TableCell closing = Style(QStringLiteral("CaptionTableStyle"));
        closing.Width = m_Rows.WidthRow();
        closing.DrawBox = 1;
        if (sink)
            sink->DrawCell(closing, QString(), OriginX, OriginY);

        // After the last line the cursor stands on the last cell's record. With 12 records, 3
        // blocks and 3 lines it stands on 11, so the next page resumes at 3 + 9 = 12; on record 12
        // or at the end the table is finished.
        if (!records.Eof() && records.AbsolutePosition() != count) {
            ResumeRecord += blocks * lines;
            break;
        }
        // Leaves one data line's height empty before the next table. If that uses up the page, the
        // room check at the top of the loop ends it.
        if (RowSeparatorTable) {
            free -= dataHeight;
            OriginY += dataHeight;
        }
        ResumeRecord = -1;
        ++table;
    }
    ResumeTable = table;
    return false;
}

void PageLayout::CheckTables() const {
    for (qsizetype i = 0; i < m_Tables.size(); ++i) {
        if (m_Tables[i]->RecordCount() < 3)
            throw ProgramError(ErrorNumber::InvalidArgument, kSource,
                               QStringLiteral("Table %1 has no data records.").arg(i + 1));
    }
}

qint16 PageLayout::CountPages() {
    // Runs before any page is laid out, so a short table late in the document raises at once.
    CheckTables();
    m_PageStarts.clear();
    ResumeTable = -1;
    ResumeRecord = -1;
    qint32 pages = 0;
    bool done = false;
    do {
        // Taken before DrawTables moves the resume fields on. Even a document without tables gets
        // this one start and counts as one page.
        const PageStart start{ResumeTable, ResumeRecord};
        m_PageStarts.append(start);
        BeginPage();
        float free = PrintableHeight();
        // The document header stands on the first page only. It may leave no room for a table
        // there, so the check for a page without progress skips that page.
        if (pages == 0)
            free -= float(m_HeaderDocHeight);
        done = DrawTables(free, nullptr);
        ++pages;
        // A fresh page that takes nothing would be followed by the same page for ever.
        if (!done && pages > 1 && ResumeTable == start.table && ResumeRecord == start.record) {
            // An incomplete list must not remain, since DrawPage takes a list that is not empty as
            // a finished count.
            m_PageStarts.clear();
            throw ProgramError(
                ErrorNumber::InvalidArgument, kSource,
                QStringLiteral("The page is too small for the title lines and one data line of table %1.")
                    .arg(ResumeTable));
        }
        if (pages > std::numeric_limits<qint16>::max()) {
            m_PageStarts.clear();
            throw ProgramError(ErrorNumber::Overflow, kSource,
                               QStringLiteral("The document has too many pages."));
        }
    } while (!done);
    return qint16(pages);
}

void PageLayout::DrawHeader(Sink* sink) {
    if (!m_Header.IsEnabled())
        return;
    if (sink && m_Header.PicturePresent())
        sink->PaintHeaderPicture(OriginX, OriginY);
    // The band is kept free even without a picture, matching what CalcPageLimits adds to TopLimit.
    OriginY += FHeader::BandHeight;
}

void PageLayout::DrawDocumentHeader(Sink& sink) {
    if (m_HeaderDoc && m_HeaderDoc->RecordCount() > 0) {
        for (m_HeaderDoc->MoveFirst(); !m_HeaderDoc->Eof(); m_HeaderDoc->MoveNext()) {
            const TableCell cell = TableCell::ReadCellStyle(*m_HeaderDoc);
            // All these cells are drawn from the same origin and differ by their own Left and Top;
            // the origin moves down only once they are done.
            sink.DrawCell(cell, cell.Text, OriginX, OriginY);
        }
    }
    OriginY += m_HeaderDocHeight;
}

void PageLayout::DrawPage(int page, Sink& sink) {
    if (m_PageStarts.isEmpty())
        CountPages();
    if (page >= 1 && page <= m_PageStarts.size()) {
        ResumeTable = m_PageStarts[page - 1].table;
        ResumeRecord = m_PageStarts[page - 1].record;
    } else {
        // Past the document's end: a page without tables.
        ResumeTable = qint32(m_Tables.size()) + 1;
        ResumeRecord = -1;
    }
    // The order matters: BeginPage resets the origin, and each later step draws from where the one
    // before left it.
    BeginPage();
    DrawHeader(&sink);
    float free = PrintableHeight();
    if (page == 1) {
        DrawDocumentHeader(sink);
        // The same deduction CountPages makes, so that this page ends where the counted one did.
        free -= float(m_HeaderDocHeight);
    }
    DrawTables(free, &sink);
}
