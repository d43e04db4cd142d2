#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

// The life of an object that waits while processing window messages. Any
// message handled during such a wait may delete the object (a window closed,
// a deleteLater come due), so the object holds an OwnerLife as a member and
// every wait of it goes through the members below:
//
//     const OwnerLife::Operation operation(m_Life);
//     if (!operation.acquired())
//         return false;                  // called from inside our own wait
//     ...
//     if (!OwnerLife::WaitForSignal(operation.watch(), sender, &Sender::Done, [this] { return done(); }))
//         return false;                  // the owner is gone: touch no member
//
// When the owner goes, each of its waits returns at once with false and the
// operation unwinds without one more access to the object; callers further
// up the stack keep a Watch of their own and look at it after every call
// that can wait or emit.
class OwnerLife {
    struct State {
        bool alive = true;
        bool busy = false;
        std::vector<QPointer<QEventLoop>> loops; // the waits running now, innermost last
    };

public:
    // Whether the owner still lives; outlives the owner.
    class Watch {
    public:
        bool alive() const { return m_State->alive; }
        explicit operator bool() const { return alive(); }

    private:
        friend class OwnerLife;
        explicit Watch(std::shared_ptr<State> state) : m_State(std::move(state)) {}
        std::shared_ptr<State> m_State;
    };

    // Marks one operation of the owner as running for its lifetime. A second
    // one while the first waits is refused (acquired() false) and leaves the
    // mark alone. It may end after the owner has gone.
    class Operation {
    public:
        explicit Operation(const OwnerLife& life);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

        bool acquired() const { return m_Acquired; }
        Watch watch() const { return Watch(m_State); }

    private:
        std::shared_ptr<State> m_State;
        const bool m_Acquired;
    };

    OwnerLife();
    // Ends every wait of the owner that is running.
    ~OwnerLife();
    OwnerLife(const OwnerLife&) = delete;
    OwnerLife& operator=(const OwnerLife&) = delete;

    Watch watch() const { return Watch(m_State); }
    // An operation is running.
    bool busy() const { return m_State->busy; }

    // Processes window messages until `done` holds (checked before the first
    // message and after each wake-up), `timeoutMs` has passed (negative: no
    // limit) or the owner goes. `wake` may connect signals to the loop's quit,
    // so that the wait looks at `done` at once. True while the owner lives;
    // `done` is never called once it has gone.
    static bool Wait(const Watch& owner, qint64 timeoutMs, const std::function<bool()>& done,
                     const std::function<void(QEventLoop&)>& wake = {});
    // Wait, woken by each `signal` of `sender`.
    template <typename Sender, typename Signal>
    static bool WaitForSignal(const Watch& owner, const Sender* sender, Signal signal,
                              const std::function<bool()>& done, qint64 timeoutMs = -1) {
        return Wait(owner, timeoutMs, done, [sender, signal](QEventLoop& loop) {
            QObject::connect(sender, signal, &loop, &QEventLoop::quit);
        });
    }
    // Processes window messages for `milliseconds`; false (at once) when the owner goes.
    static bool Pause(const Watch& owner, qint64 milliseconds) { return Wait(owner, milliseconds, {}); }

private:
    std::shared_ptr<State> m_State;
};
