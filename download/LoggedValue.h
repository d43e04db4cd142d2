#pragma once

#include "common/MUtility.h"

#include <QString>
#include <QVariant>

// A signed 16-bit value of a log record, low byte first. The three highest
// values are no measure but say why there is none: "Not available" (32767),
// "Over range" (32766) and "Under range" (32765).
class LoggedValue {
public:
    static constexpr qint16 UnderRange = 32765;

    // The text of a sentinel value (UnderRange or above).
    static QString SentinelText(qint16 value);

    // The text of a sentinel, else what scale makes of the value.
    template <typename Scale> static QVariant Read(quint8 low, quint8 high, Scale scale) {
        const qint16 value = MakeInt(low, high);
        if (value >= UnderRange)
            return SentinelText(value);
        return scale(value);
    }
};
