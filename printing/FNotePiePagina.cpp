/*
 * Works out how much page height the footer takes and builds the cell for each of its boxes, from
 * fixed places and the texts currently set.
 */
#include "printing/FNotePiePagina.h"

#include <cmath>

qint32 FNotePiePagina::RealHeight() const {
    qint32 height = HeightOriginale();
    // Starting from 2460, switching off page numbers leaves 1893; with no note text either, 759
    // remains.
    if (!m_EnablePageNumber)
        height = qint32(std::lround(height - 566.86));
    if (m_EnableNote && (!m_Note1.isEmpty() || !m_Note2.isEmpty()))
        return height;
    return height - HeightNotePiePagina();
}

TableCell FNotePiePagina::CellFromControl(Box box) const {
    struct Place {
        qint32 left, top, width, height, tag;
        qint16 alignment;
        bool multiline;
    };
    // Indexed by Box, so the rows must stay in the order of that enum.
    static const Place kPlaces[] = {
        {270, 825, 11352, 240, 8, 2, true},
        {270, 1065, 11352, 240, 8, 2, true},
        {270, 720, 11352, 15, 2, 0, false},
        {5306, 118, 1305, 330, 10, 2, true},
    };
    const Place& place = kPlaces[box];
    TableCell cell;
    cell.Left = place.left;
    cell.Top = place.top;
    cell.Width = place.width;
    cell.Height = place.height;
    // The box's tag is not passed on as the cell's: it only supplies font size and line width.
    cell.Tag = 0;
    cell.FontSize = qint16(place.tag);
    cell.LineWidth = qint16(place.tag);
    cell.FontBold = false;
    cell.FontCharSet = 1;
    cell.FontName = QStringLiteral("Times New Roman");
    cell.Multiline = place.multiline;
    cell.Alignment = place.alignment;
    cell.DrawBox = box == lblLine ? 1 : 0;
    switch (box) {
    case txtNota0:
        cell.Text = m_Note1;
        break;
    case txtNota1:
        cell.Text = m_Note2;
        break;
    case lblLine:
        break;
    case txtPageNumber:
        cell.Text = m_CurrentPageText;
        break;
    }
    return cell;
}
