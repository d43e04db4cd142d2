#include "download/LoggedValue.h"

#include "common/Global.h"

QString LoggedValue::SentinelText(qint16 value) {
    Q_ASSERT(value >= UnderRange);
    // "Not available", "Over range", "Under range" follow one another.
    return LoadResString(655 + (32767 - value));
}
