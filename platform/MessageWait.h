#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QtGlobal>

// Waits that keep the windows alive: a local event loop runs until a timer
// (or a signal) ends it. All members are for the GUI thread.
//
// While a wait runs, any window message can be handled, including one that
// starts a second operation of the same kind and with it a nested wait. Where
// that must not happen (a device request in the middle of another one), the
// operation holds a Guard on its own busy flag for the length of the wait.
class MessageWait {
public:
    // Waits the given time on a monotonic clock, processing window messages.
    // Zero or a negative time returns at once, without processing anything.
    static void waitFor(qint64 milliseconds);

    // Waits, processing window messages, until `sender` emits `signal` or the
    // timeout passes. True when the signal came first; false on timeout, when
    // the sender is destroyed during the wait, or for a timeout of zero or less.
    template <typename Sender, typename Signal>
    static bool waitForSignal(const Sender* sender, Signal signal, qint64 timeoutMs);

    // Marks an operation as running for the guard's lifetime:
    //
    //     MessageWait::Guard guard(m_busy);
    //     if (!guard.acquired())
    //         return false;          // called from inside our own wait
    //
    // Only the guard that acquired the flag frees it, so a refused nested
    // guard leaves the outer operation marked as running.
    class Guard {
    public:
        explicit Guard(bool& busy) : m_busy(busy), m_acquired(!busy) { m_busy = true; }
        ~Guard() {
            if (m_acquired)
                m_busy = false;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        bool acquired() const { return m_acquired; }

    private:
        bool& m_busy;
        const bool m_acquired;
    };

private:
    // Runs `loop` until the deadline has passed or `done` turns true.
    static void runUntil(QEventLoop& loop, const QDeadlineTimer& deadline, const bool& done);
};

template <typename Sender, typename Signal>
bool MessageWait::waitForSignal(const Sender* sender, Signal signal, qint64 timeoutMs) {
    if (sender == nullptr || timeoutMs <= 0)
        return false;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    bool fired = false;
    bool done = false;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        fired = done = true;
        loop.quit();
    });
    // A destroyed sender can no longer emit: no reason to wait on.
    QObject::connect(sender, &QObject::destroyed, &loop, [&] {
        done = true;
        loop.quit();
    });
    runUntil(loop, deadline, done);
    return fired;
}
