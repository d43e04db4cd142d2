#pragma once

#include <QtGlobal>

// Geometry of the table rows: the three row heights, the width of a full
// row, the number of blocks set side by side (MultiColumns, 48 twips apart)
// and the number of cells of the row being laid out (Columns), from which
// every cell's left edge and width follow. Twips, 32-bit arithmetic.
class CDataRowManager {
public:
    static constexpr qint32 BlockGap = 48;

    // Left edge of cell `column` (1-based) of block `block` (1-based) from the
    // row's left edge. An index outside 1..Columns or 1..MultiColumns raises,
    // and so do blocks that leave no width (a layout error).
    qint32 LeftPosCell(qint32 column, qint32 block) const;
    // Width of cell `column` of any block; the last cell takes what the
    // division leaves, so it ends on the block's right edge.
    qint32 WidthCell(qint32 column) const;

    qint32 HeightRowTitleTable() const { return m_HeightRowTitleTable; }
    qint32 HeightRowTitleColumn() const { return m_HeightRowTitleColumn; }
    qint32 HeightRowData() const { return m_HeightRowData; }
    qint32 WidthRow() const { return m_WidthRow; }
    qint32 MultiColumns() const { return m_MultiColumns; }
    qint32 Columns() const { return m_Columns; }

    void setHeightRowTitleTable(qint32 value) { m_HeightRowTitleTable = value; }
    void setHeightRowTitleColumn(qint32 value) { m_HeightRowTitleColumn = value; }
    void setHeightRowData(qint32 value) { m_HeightRowData = value; }
    void setWidthRow(qint32 value) { m_WidthRow = value; }
    // Below 1 there is no block to lay out: refused with error 380, the old value stays.
    void setMultiColumns(qint32 value);
    void setColumns(qint32 value) { m_Columns = value; }

private:
    qint32 BlockWidth() const;
    void CheckColumn(qint32 column) const;

    qint32 m_HeightRowTitleTable = 255;
    qint32 m_HeightRowTitleColumn = 255;
    qint32 m_HeightRowData = 255;
    qint32 m_WidthRow = 11916;
    qint32 m_MultiColumns = 1;
    qint32 m_Columns = 1;
};
