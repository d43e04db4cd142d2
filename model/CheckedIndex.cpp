/*
 * Turns a 16-bit property index into a container index, or throws before the caller can use it.
 */
#include "model/CheckedIndex.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"

#include <QString>

qsizetype CheckedIndex(qint16 index, qsizetype count, const char* property) {
    // A count of 5 lets 0 to 4 pass; a count of 0 lets nothing pass.
    if (index < 0 || index >= count)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, ProgramInfo::programFileName(),
                           QStringLiteral("Subscript out of range: %1(%2) of 0..%3")
                               .arg(QLatin1String(property))
                               .arg(index)
                               .arg(count - 1));
    return index;
}
