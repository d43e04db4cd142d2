/*
 * Draws a page in two steps through one CellPainter: the layout calls back into DrawCell and
 * PaintHeaderPicture for its own content, then DrawFooter adds the footer boxes. The painter lives
 * only for the length of Render, so those callbacks work only while it runs. PageNumberText needs
 * no painter and can be called by itself; it leaves its result in the footer, from which
 * DrawFooter reads it.
 */
#include "printing/PageRenderer.h"

#include "printing/CellPainter.h"
#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"

#include <QPainter>

PageRenderer::PageRenderer(PageLayout& layout, const FHeader& header, FNotePiePagina& footer)
    : m_Layout(layout), m_Header(header), m_Footer(footer) {}

QString PageRenderer::PageNumberText(qint16 page, qint16 total) {
    QString text = QStringLiteral("%1/%2").arg(page).arg(total);
    if (m_Hook)
        m_Hook(text, page, total);
    m_Footer.setCurrentPageText(text);
    return text;
}

void PageRenderer::Render(QPainter& painter, double dpiX, double dpiY, qint16 page, qint16 total) {
    CellPainter cells(painter, dpiX, dpiY);
    m_Painter = &cells;
    try {
        m_Layout.DrawPage(page, *this);
        DrawFooter(page, total);
    } catch (...) {
        // Cleared on failure too, or m_Painter would point at the destroyed local painter.
        m_Painter = nullptr;
        throw;
    }
    m_Painter = nullptr;
}

void PageRenderer::DrawCell(const TableCell& cell, const QString& text, double originX, double originY) {
    m_Painter->DrawCell(cell, text, originX, originY);
}

void PageRenderer::PaintHeaderPicture(double x, double y) {
    m_Painter->PaintPicture(m_Header.Picture(), x, y, m_Header.PictureWidth(), m_Header.PictureHeight());
}

void PageRenderer::DrawFooter(qint16 page, qint16 total) {
    if (!m_Footer.IsEnabled())
        return;
    m_Layout.OriginX = 0;
    m_Layout.OriginY = m_Layout.PageHeight - float(m_Footer.RealHeight());
    // Must run before the page-number cell is fetched, because that cell takes its text from the
    // footer.
    PageNumberText(page, total);
    const double x = m_Layout.OriginX;
    const double y = m_Layout.OriginY;
    if (m_Footer.EnableNote()) {
        for (FNotePiePagina::Box box :
             {FNotePiePagina::txtNota0, FNotePiePagina::txtNota1, FNotePiePagina::lblLine}) {
            const TableCell cell = m_Footer.CellFromControl(box);
            m_Painter->DrawCell(cell, cell.Text, x, y);
        }
    }
    if (m_Footer.EnablePageNumber()) {
        const TableCell cell = m_Footer.CellFromControl(FNotePiePagina::txtPageNumber);
        m_Painter->DrawCell(cell, cell.Text, x, y);
    }
}
