#pragma once

#include "printing/TableCell.h"

#include <QHash>
#include <QList>
#include <memory>

class CDataRowManager;
class FHeader;
class FNotePiePagina;
class RecordSet;

// Turns a document (document header, table styles, tables as record sets)
// into pages: page limits, the drawing origin, where a page breaks and how a
// table goes on. One pass serves counting (no sink) and drawing (a sink gets
// every cell). Lengths in twips.
//
// Counting keeps where every page begins, so a page is reached from its own
// start instead of laying out every page before it again.
class PageLayout {
public:
    // Receives what a drawing pass puts on the page.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void DrawCell(const TableCell& cell, const QString& text, double originX, double originY) = 0;
        virtual void PaintHeaderPicture(double x, double y) = 0;
    };

    enum DataProgressMode { dpmVertical = 0, dpmHorizontal = 1 };

    PageLayout(const FHeader& header, const FNotePiePagina& footer, CDataRowManager& rows);

    // The document. NewDoc reads the row width, the document-header height and
    // the three line heights; a missing required style raises.
    void NewDoc(std::shared_ptr<RecordSet> headerDoc, std::shared_ptr<RecordSet> gridStyle);
    void AddTable(std::shared_ptr<RecordSet> table);
    int TableCount() const { return int(m_Tables.size()); }
    qint32 HeaderDocHeight() const { return m_HeaderDocHeight; }

    // Settings the layout reads; a change drops the known page starts.
    float TopMargin = 0;
    float LeftMargin = 0;
    float BottomMargin = 0;
    float PageHeight = 0;
    qint32 Progress = dpmVertical;
    bool RowSeparatorTable = true;
    QString ContinuationText;
    void Invalidate() { m_PageStarts.clear(); }

    void CalcPageLimits();
    void BeginPage();
    float PrintableHeight() const { return PageHeight - TopLimit - BottomLimit; }
    // Lays out the tables that fit in `free`; true when every table is done.
    bool DrawTables(float& free, Sink* sink);
    // The number of pages; raises when a table has no data records or a
    // page cannot hold the first lines of a table.
    qint16 CountPages();
    // Lays page `page` (1-based) out from its start and draws it through the
    // sink: header band, document header on page 1, tables. Counts the pages
    // first when their starts are not known.
    void DrawPage(int page, Sink& sink);

    float TopLimit = 0;
    float BottomLimit = 0;
    float OriginX = 0;
    float OriginY = 0;
    qint32 ResumeTable = -1;
    qint32 ResumeRecord = -1;

private:
    struct PageStart {
        qint32 table;
        qint32 record;
    };
    // Where a table keeps what every line reads, found once per document.
    struct TableFields {
        int columnCount = -1;
        QList<int> columnTexts; // by column, as far as the lines have needed
    };

    const TableCell& Style(const QString& key);
    // The style of `column` (1-based) of the form `key` ("Col%1TitleStyle"),
    // read once per document into `known`.
    const TableCell& ColumnStyle(QList<TableCell>& known, QLatin1StringView key, qint32 column);
    qint32 ColumnCount(const RecordSet& records, TableFields& fields);
    QString ColumnText(const RecordSet& records, TableFields& fields, qint32 column);
    // The cells of one block of a line (Columns of them), with the texts of
    // the current record, or empty with no record. Counting draws nothing
    // but fails where drawing would.
    void LayOutBlock(const RecordSet* records, TableFields& fields, QList<TableCell>& styles,
                     QLatin1StringView key, qint32 block, Sink* sink);
    void ReadHeaderDocSize();
    void ReadRowHeights();
    void CheckTables() const;
    void DrawHeader(Sink* sink);
    void DrawDocumentHeader(Sink& sink);

    const FHeader& m_Header;
    const FNotePiePagina& m_Footer;
    CDataRowManager& m_Rows;
    std::shared_ptr<RecordSet> m_HeaderDoc;
    std::shared_ptr<RecordSet> m_GridStyle;
    QList<std::shared_ptr<RecordSet>> m_Tables;
    QList<TableFields> m_Fields; // one for every table
    qint32 m_HeaderDocHeight = 0;
    // Styles read once per document: the record sets never change under the control.
    QHash<QString, TableCell> m_Styles;
    QList<TableCell> m_TitleStyles;
    QList<TableCell> m_DataStyles;
    QList<PageStart> m_PageStarts;
};
