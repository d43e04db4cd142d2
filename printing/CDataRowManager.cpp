/*
 * Splits a row into equal blocks with a fixed gap between them, and each block into equal cells,
 * in whole twips. Nothing is cached, so every result follows the values set last.
 */
#include "printing/CDataRowManager.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

namespace {
const QString kSource = QStringLiteral("CDataRowManager");
}

qint32 CDataRowManager::BlockWidth() const {
    // Gaps lie only between blocks: 11916 twips in 2 blocks give (11916 - 48) / 2 = 5934 each.
    const qint32 width = (m_WidthRow - (m_MultiColumns - 1) * BlockGap) / m_MultiColumns;
    // Cells of no or negative width would be laid out without a word.
    if (width <= 0)
        throw ProgramError(ErrorNumber::InvalidArgument, kSource,
                           QStringLiteral("A row of %1 twips leaves no width for %2 blocks.")
                               .arg(m_WidthRow)
                               .arg(m_MultiColumns));
    return width;
}

void CDataRowManager::CheckColumn(qint32 column) const {
    // Also refuses every column while the cell count is below 1, so callers must check before they
    // divide by it.
    if (column < 1 || column > m_Columns)
        throw ProgramError(
            ErrorNumber::SubscriptOutOfRange, kSource,
            QStringLiteral("Cell %1 does not exist in a row of %2 cells.").arg(column).arg(m_Columns));
}

qint32 CDataRowManager::LeftPosCell(qint32 column, qint32 block) const {
    CheckColumn(column);
    if (block < 1 || block > m_MultiColumns)
        throw ProgramError(
            ErrorNumber::SubscriptOutOfRange, kSource,
            QStringLiteral("Block %1 does not exist in a row of %2 blocks.").arg(block).arg(m_MultiColumns));
    const qint32 width = BlockWidth();
    // With 2 blocks of 4 cells, cell 3 of block 2 starts at 5982 + 2 * 1483 = 8948.
    return (block - 1) * (width + BlockGap) + (column - 1) * (width / m_Columns);
}

qint32 CDataRowManager::WidthCell(qint32 column) const {
    CheckColumn(column);
    const qint32 width = BlockWidth();
    const qint32 step = width / m_Columns;
    // In that row cells 1 to 3 are 1483 wide and the last is 5934 - 4449 = 1485.
    return column == m_Columns ? width - step * (m_Columns - 1) : step;
}

void CDataRowManager::setMultiColumns(qint32 value) {
    if (value < 1)
        throw ProgramError(ErrorNumber::InvalidPropertyValue, kSource,
                           QStringLiteral("MultiColumns must be at least 1, not %1.").arg(value));
    m_MultiColumns = value;
}
