/*
 * Lets a wait outlast the object it serves: owner, watches, operations and waits share one State
 * on the heap. The owner's destructor marks it dead and then quits the loops listed there. Each
 * wait sees the mark and returns false.
 */
#include "platform/OwnerLife.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <limits>

OwnerLife::Operation::Operation(const OwnerLife& life) : m_State(life.m_State), m_Acquired(!m_State->busy) {
    m_State->busy = true;
}

OwnerLife::Operation::~Operation() {
    if (m_Acquired)
        m_State->busy = false;
}

OwnerLife::OwnerLife() : m_State(std::make_shared<State>()) {}

OwnerLife::~OwnerLife() {
    m_State->alive = false;
    // Quitting every loop lets nested waits unwind one after another, innermost first.
    for (const QPointer<QEventLoop>& loop : m_State->loops) {
        if (loop)
            loop->quit();
    }
}

bool OwnerLife::Wait(const Watch& owner, qint64 timeoutMs, const std::function<bool()>& done,
                     const std::function<void(QEventLoop&)>& wake) {
    // A reference of its own: the caller's Watch may go while messages are handled.
    const std::shared_ptr<State> state = owner.m_State;
    const auto finished = [&] { return !state->alive || (done && done()); };
    // A zero timeout returns here without handling a message; a negative one waits without limit.
    if (finished() || timeoutMs == 0)
        return state->alive;
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);
    QEventLoop loop;
    if (wake)
        wake(loop);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    state->loops.emplace_back(&loop);
    // A wake-up before the deadline with `done` still false goes round again for the time left.
    while (!finished() && !deadline.hasExpired()) {
        if (!deadline.isForever())
            timer.start(static_cast<int>(
                std::clamp<qint64>(deadline.remainingTime(), 1, std::numeric_limits<int>::max())));
        // Deferred deletes posted from inside this loop are carried out by it,
        // so an owner released with deleteLater goes during the wait.
        if (loop.exec(QEventLoop::AllEvents) == -1)
            break;
    }
    std::erase_if(state->loops,
                  [&](const QPointer<QEventLoop>& entry) { return entry.isNull() || entry == &loop; });
    return state->alive;
}
