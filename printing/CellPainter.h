#pragma once

#include "printing/TableCell.h"

#include <QFont>

class QImage;
class QPainter;

// Draws cells placed in twips on one surface (the page canvas at screen
// resolution, or a printer) in the surface's pixels.
class CellPainter {
public:
    // Text-drawing format flags with the platform's values, kept for the
    // cell's alignment and wrapping.
    static constexpr int DT_LEFT = 0x0;
    static constexpr int DT_CENTER = 0x1;
    static constexpr int DT_RIGHT = 0x2;
    static constexpr int DT_VCENTER = 0x4;
    static constexpr int DT_WORDBREAK = 0x10;
    static constexpr int DT_SINGLELINE = 0x20;
    static constexpr int DT_EDITCONTROL = 0x2000;

    // dpiX, dpiY: the surface's pixels per inch.
    CellPainter(QPainter& painter, double dpiX, double dpiY);

    static int GetDrawTextFormat(qint16 alignment, bool multiline);
    // The Qt text flags that draw as the format above.
    static int QtTextFlags(int drawTextFormat);
    // Character height in pixels of a font size in points at a resolution.
    static int FontPixelHeight(qint16 fontSize, double dpiY);
    // The font a cell is drawn with on a surface of dpiY.
    static QFont CellFont(const TableCell& cell, double dpiY);
    // The pixels across that a cell placed at originX gives its text on a
    // surface of dpiX: its width less an inset at each side. A text wider
    // than that is cut.
    static int TextRoom(const TableCell& cell, double originX, double dpiX);

    // Draws the cell at origin + its place; a format prefix in `text` applies.
    void DrawCell(TableCell cell, QString text, double originX, double originY);
    // Paints a picture with its top-left corner at (x, y) twips, w x h twips large.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);

private:
    int PixelX(double twips) const;
    int PixelY(double twips) const;

    QPainter& m_Painter;
    double m_Kx;
    double m_Ky;
    double m_DpiX;
    double m_DpiY;
};
