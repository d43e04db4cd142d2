#pragma once

#include "platform/OwnerLife.h"

#include <QPointer>
#include <QVariant>
#include <functional>

class DialLinkObj;

// One dial of the link control after a wait. The wait processes window
// messages and ends the attempt early when it is cancelled; the dial runs
// while the control reports busy. Each step is reported as the link's
// RedialingStatus: 0 with the wait, 1 with the number, 2 with the result.
class DialLinkRedial {
public:
    using Report = std::function<void(qint32 DialingStatus, const QVariant& Info)>;
    using Cancelled = std::function<bool()>;

    // True when the call is connected. When `owner` goes during a wait the
    // attempt ends at once, false, without a further report or call.
    static bool run(const OwnerLife::Watch& owner, QPointer<DialLinkObj> link, qint32 wait,
                    const Cancelled& cancelled, const Report& report);
    // Processes window messages while the control is busy; false when
    // `owner` went during the wait.
    static bool waitWhileBusy(const OwnerLife::Watch& owner, QPointer<DialLinkObj> link);
};
