/*
 * Splits entries from the right by fixed lengths, so a "#" inside the visible text does no harm,
 * and Code reads back what Make wrote, negative codes included.
 */
#include "common/ResourceListItem.h"

#include "common/MUtility.h"

QString ResourceListItem::Text(const QString& entry) {
    return entry.left(std::max<qsizetype>(0, entry.size() - SuffixLength));
}

qint32 ResourceListItem::Code(const QString& entry) {
    if (entry.size() < SuffixLength)
        return -1;
    bool ok = false;
    const quint32 code = entry.right(8).toUInt(&ok, 16);
    return ok ? static_cast<qint32>(code) : -1;
}

QString ResourceListItem::Make(const QString& text, qint32 code) {
    return text + QStringLiteral("#&h") + HexPad(code, 8);
}
