/*
 * Turns cells and pictures placed in twips (1440 to the inch) into drawing calls in a surface's
 * whole pixels. The resolution given at construction fixes the scale, and each edge is rounded on
 * its own, so neighbouring cells share the same pixel line. DrawCell goes from cell to format
 * flags, Qt flags and font, centres and clips the text, then strokes the borders. The static
 * helpers need no painter, so text can be measured by the same rules it is drawn with.
 */
#include "printing/CellPainter.h"

#include <QImage>
#include <QPainter>
#include <cmath>

CellPainter::CellPainter(QPainter& painter, double dpiX, double dpiY)
    : m_Painter(painter), m_Kx(dpiX / 1440.0), m_Ky(dpiY / 1440.0), m_DpiX(dpiX), m_DpiY(dpiY) {}

int CellPainter::GetDrawTextFormat(qint16 alignment, bool multiline) {
    // Alignment codes and flag values are crossed: code 1 gives DT_RIGHT (2) and code 2 gives
    // DT_CENTER (1), so the code cannot be used as a flag directly.
    const int horizontal = alignment == 1 ? DT_RIGHT : alignment == 2 ? DT_CENTER : DT_LEFT;
    if (multiline)
        return horizontal | DT_WORDBREAK | DT_EDITCONTROL;
    return horizontal | DT_VCENTER | DT_SINGLELINE | DT_EDITCONTROL;
}

int CellPainter::QtTextFlags(int format) {
    // DT_LEFT is 0 and cannot be tested as a bit, so left is what remains when neither other flag
    // is set.
    int flags = (format & DT_RIGHT)    ? Qt::AlignRight
                : (format & DT_CENTER) ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap | Qt::AlignTop;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine | Qt::AlignVCenter;
    return flags;
}

int CellPainter::FontPixelHeight(qint16 fontSize, double dpiY) {
    // A point is 1/72 inch: 10 points at 96 dpi give 13.33, rounded to 13 pixels.
    return int(std::lround(fontSize * dpiY / 72.0));
}

QFont CellPainter::CellFont(const TableCell& cell, double dpiY) {
    QFont font(cell.FontName);
    // Qt rejects a pixel size of zero or less, so a tiny or zero font size becomes 1.
    font.setPixelSize(std::max(1, FontPixelHeight(cell.FontSize, dpiY)));
    font.setWeight(cell.FontBold ? QFont::Bold : QFont::Light);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

namespace {
// Twips between a cell's sides and its text.
constexpr double TextInset = 96;

int Pixels(double twips, double perTwip) {
    return int(std::lround(twips * perTwip));
}
} // namespace

int CellPainter::TextRoom(const TableCell& cell, double originX, double dpiX) {
    const double perTwip = dpiX / 1440.0;
    const double left = std::lround(cell.Left + originX);
    // Subtracts rounded edges, as DrawCell does, instead of scaling the width. At 96 dpi a cell at
    // 100, 1000 wide, runs from pixel 7 to 73, so 66 and not 67; less two insets of 6 leaves 54.
    const int width = Pixels(left + cell.Width, perTwip) - Pixels(left, perTwip);
    return std::max(0, width - 2 * Pixels(TextInset, perTwip));
}

int CellPainter::PixelX(double twips) const {
    return Pixels(twips, m_Kx);
}

int CellPainter::PixelY(double twips) const {
    return Pixels(twips, m_Ky);
}

void CellPainter::DrawCell(TableCell cell, QString text, double originX, double originY) {
    cell.ParseCellFormat(text);
    const double leftTwips = std::lround(cell.Left + originX);
    const double topTwips = std::lround(cell.Top + originY);
    const int left = PixelX(leftTwips);
    const int right = PixelX(leftTwips + cell.Width);
    const int top = PixelY(topTwips);
    const int bottom = PixelY(topTwips + cell.Height);

    m_Painter.save();
    // A cell with tag 1 gets its borders but no text.
    if (!text.isEmpty() && cell.Tag != 1) {
        m_Painter.setFont(CellFont(cell, m_DpiY));
        m_Painter.setPen(Qt::black);
        const int inset = PixelX(TextInset);
        const int flags = QtTextFlags(GetDrawTextFormat(cell.Alignment, cell.Multiline));
        // QRect's corner points are inclusive, hence the -1 on the right and bottom.
        const QRect textArea(QPoint(left + inset, top), QPoint(right - inset - 1, bottom - 1));
        const int height = m_Painter.boundingRect(textArea, flags, text).height();
        // Centres the measured height: 14 pixels of text in a 20 pixel cell start 3 down.
        const int textTop = top + (bottom - top - height) / 2;
        const QRect textRect(left + inset, textTop, TextRoom(cell, originX, m_DpiX), height);
        // Text wider than the inset cell is cut at its edges.
        m_Painter.setClipRect(QRect(textRect.left(), textRect.top(), textRect.width(), textRect.height()));
        m_Painter.drawText(textRect, flags, text);
        // The borders lie outside the text rectangle and would be cut if its clip stayed on.
        m_Painter.setClipping(false);
    }
    // Bits of DrawBox: 1 top, 2 right, 4 bottom, 8 left, so 15 draws the whole frame.
    if (cell.DrawBox != 0) {
        QPen pen(Qt::black);
        pen.setWidth(cell.LineWidth == 0 ? 1 : cell.LineWidth);
        pen.setCapStyle(Qt::FlatCap);
        m_Painter.setPen(pen);
        if (cell.DrawBox & 1)
            m_Painter.drawLine(left, top, right, top);
        if (cell.DrawBox & 2)
            m_Painter.drawLine(right, top, right, bottom);
        if (cell.DrawBox & 4)
            m_Painter.drawLine(left, bottom, right, bottom);
        if (cell.DrawBox & 8)
            m_Painter.drawLine(left, top, left, bottom);
    }
    m_Painter.restore();
}

void CellPainter::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
    const QRect target(PixelX(x), PixelY(y), PixelX(width), PixelY(height));
    m_Painter.drawImage(target, picture);
}
