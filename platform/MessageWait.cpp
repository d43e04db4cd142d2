#include "platform/MessageWait.h"

#include <QTimer>
#include <algorithm>
#include <limits>

void MessageWait::runUntil(QEventLoop& loop, const QDeadlineTimer& deadline, const bool& done) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer may fire a little early: re-arm it until the deadline itself
    // says the time is over.
    while (!done && !deadline.hasExpired()) {
        timer.start(static_cast<int>(
            std::clamp<qint64>(deadline.remainingTime(), 1, std::numeric_limits<int>::max())));
        // exec() refuses to run (-1) once the application has been told to
        // quit; waiting on would only spin.
        if (loop.exec() == -1)
            break;
    }
}

void MessageWait::waitFor(qint64 milliseconds) {
    if (milliseconds <= 0)
        return;
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    QEventLoop loop;
    const bool never = false;
    runUntil(loop, deadline, never);
}
