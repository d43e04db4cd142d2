/*
 * Picks string baseId + value, both bounds included: base 100 and value 2 give string 102.
 */
#include "model/ChoiceText.h"

#include "common/Global.h"
#include "common/ResourceListItem.h"

QString ChoiceText(int baseId, qint32 value, qint32 lowest, qint32 highest, bool listEntry) {
    if (value < lowest || value > highest)
        return QString::number(value);
    const QString text = LoadResString(baseId + value);
    return listEntry ? ResourceListItem::Text(text) : text;
}
