/*
 * Waits, dials through the link control, then waits until the control is no longer busy, reporting
 * the steps on the way. Reports and pauses can run code that deletes the owner or the control, so
 * the owner is checked before the work goes on. A control that has gone raises ProgramError, which
 * run() turns into a failed dial.
 */
#include "comm/DialLinkRedial.h"

#include "common/CTraceCode.h"
#include "platform/DialLinkObj.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QElapsedTimer>

namespace {
// How often a wait looks at the control and the cancel flag.
constexpr qint64 PollMs = 10;

DialLinkObj& Control(const QPointer<DialLinkObj>& link) {
    if (link.isNull())
        throw ProgramError(ErrorNumber::ObjectNotSet, QStringLiteral("CDialLink"),
                           QStringLiteral("The link has no link control."));
    return *link;
}
} // namespace

bool DialLinkRedial::run(const OwnerLife::Watch& owner, QPointer<DialLinkObj> link, qint32 wait,
                         const Cancelled& cancelled, const Report& report) {
    try {
        g_Trace->BugMessage(QStringLiteral("Ricomposizione tra ") + QString::number(wait) +
                            QStringLiteral(" millisec"));
        report(0, wait);
        if (!owner)
            return false;
        QElapsedTimer elapsed;
        elapsed.start();
        // Time first, cancel second: a wait of 0 dials even when cancelled.
        while (elapsed.elapsed() < wait) {
            // The last pause is cut to the time left: a wait of 25 ms pauses for about 10, 10 and
            // 5.
            if (!OwnerLife::Pause(owner, qMin<qint64>(PollMs, wait - elapsed.elapsed())) || cancelled())
                return false;
        }
        report(1, Control(link).DialNumber());
        if (!owner)
            return false;
        Control(link).setPortOpen(true);
        if (!waitWhileBusy(owner, link))
            return false;
        // If the control was deleted while busy, waitWhileBusy() still answers true for a living
        // owner. Control() then throws here, and the handler below reports the failure.
        const bool connected = Control(link).PortOpen();
        report(2, connected);
        return connected;
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Riapertura comunicazione telefonica non riuscita !!!."));
        g_Trace->BugMessage(error.description());
        // A listener that has already seen step 0 or 1 gets its closing 2 here, unless the owner
        // has gone.
        if (owner)
            report(2, false);
        return false;
    }
}

bool DialLinkRedial::waitWhileBusy(const OwnerLife::Watch& owner, QPointer<DialLinkObj> link) {
    while (link && link->Busy()) {
        if (!OwnerLife::Pause(owner, PollMs))
            return false;
    }
    return owner.alive();
}
