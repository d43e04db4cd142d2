#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The present moment as the schedule sees it: the system clock in whole
// seconds, or a moment that a test has fixed, which then stands still. The
// schedule record, its calculator and its page read the time only here.
class ScheduleClock {
public:
    static QDate Today();
    // Whole seconds.
    static QTime TimeOfDay();
    // A valid moment fixes the clock there; an invalid one gives it back to
    // the system clock.
    static void Fix(const QDateTime& moment);

private:
    static QDateTime Now();
};
