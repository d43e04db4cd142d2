/*
 * Answers each time reading from one static moment while that is valid, and otherwise from the
 * system clock.
 */
#include "download/ScheduleClock.h"

namespace {
QDateTime& Fixed() {
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime ScheduleClock::Now() {
    if (Fixed().isValid())
        return Fixed();
    return QDateTime::currentDateTime();
}

QDate ScheduleClock::Today() {
    return Now().date();
}

QTime ScheduleClock::TimeOfDay() {
    const QTime now = Now().time();
    // Drops the milliseconds: 10:15:30.900 becomes 10:15:30.
    return QTime(now.hour(), now.minute(), now.second());
}

void ScheduleClock::Fix(const QDateTime& moment) {
    Fixed() = moment;
}
