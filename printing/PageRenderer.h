#pragma once

#include "printing/PageLayout.h"

#include <functional>

class CellPainter;
class FHeader;
class FNotePiePagina;
class QPainter;

// Draws one page of a document on a painter: the layout's cells, the header
// picture and the footer with its page number.
class PageRenderer : private PageLayout::Sink {
public:
    // Gives the page-number text of a footer about to be drawn; the host may change it.
    using PageNumberHook = std::function<void(QString& text, qint16 page, qint16 total)>;

    PageRenderer(PageLayout& layout, const FHeader& header, FNotePiePagina& footer);

    void setPageNumberHook(PageNumberHook hook) { m_Hook = std::move(hook); }

    // The footer's page-number text of `page`, after the hook; stored in the footer.
    QString PageNumberText(qint16 page, qint16 total);
    // Draws page `page` of `total` on the painter, whose surface has dpiX x dpiY.
    void Render(QPainter& painter, double dpiX, double dpiY, qint16 page, qint16 total);

private:
    void DrawCell(const TableCell& cell, const QString& text, double originX, double originY) override;
    void PaintHeaderPicture(double x, double y) override;
    void DrawFooter(qint16 page, qint16 total);

    PageLayout& m_Layout;
    const FHeader& m_Header;
    FNotePiePagina& m_Footer;
    PageNumberHook m_Hook;
    CellPainter* m_Painter = nullptr;
};
