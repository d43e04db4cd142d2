#include "platform/MessageWait.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

// Bounds are loose on purpose: they catch a wait in the wrong unit or one
// that never ends, not a slow machine.
namespace {
constexpr qint64 kGenerousMs = 5000;
}

TEST(MessageWaitTest, WaitProcessesMessagesForAtLeastTheTimeAsked) {
    QObject context;
    bool queuedRan = false;
    bool timerRan = false;
    QMetaObject::invokeMethod(
        &context, [&] { queuedRan = true; }, Qt::QueuedConnection);
    QTimer::singleShot(20, &context, [&] { timerRan = true; });

    QElapsedTimer clock;
    clock.start();
    MessageWait::waitFor(150);
    const qint64 elapsed = clock.elapsed();

    EXPECT_TRUE(queuedRan);
    EXPECT_TRUE(timerRan);
    EXPECT_GE(elapsed, 150);
    EXPECT_LT(elapsed, kGenerousMs);
}

TEST(MessageWaitTest, ZeroOrNegativeReturnsWithoutProcessingMessages) {
    for (const qint64 ms : {qint64(0), qint64(-1), qint64(-1000)}) {
        // Destroying the context at the end of the iteration drops the call still queued.
        QObject context;
        bool ran = false;
        QMetaObject::invokeMethod(
            &context, [&] { ran = true; }, Qt::QueuedConnection);
        MessageWait::waitFor(ms);
        EXPECT_FALSE(ran) << ms;
    }
}

TEST(MessageWaitTest, WaitForSignalSeesTheSignalBeforeTheTimeout) {
    QObject sender;
    QTimer::singleShot(20, &sender, [&] { sender.setObjectName(QStringLiteral("done")); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(MessageWait::waitForSignal(&sender, &QObject::objectNameChanged, kGenerousMs));
    EXPECT_LT(clock.elapsed(), kGenerousMs);
}

TEST(MessageWaitTest, WaitForSignalTimesOut) {
    QTimer idle; // never started: never emits
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(MessageWait::waitForSignal(&idle, &QTimer::timeout, 100));
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_FALSE(MessageWait::waitForSignal(&idle, &QTimer::timeout, 0));
}

TEST(MessageWaitTest, WaitForSignalEndsWhenTheSenderIsDestroyed) {
    auto* sender = new QObject;
    sender->deleteLater();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(MessageWait::waitForSignal(sender, &QObject::objectNameChanged, kGenerousMs));
    EXPECT_LT(clock.elapsed(), kGenerousMs);
}

TEST(MessageWaitTest, GuardRefusesANestedAcquisitionAndFreesOnScopeExit) {
    bool busy = false;
    {
        MessageWait::Guard outer(busy);
        EXPECT_TRUE(outer.acquired());
        {
            MessageWait::Guard nested(busy);
            EXPECT_FALSE(nested.acquired());
        }
        // The refused guard must not free the operation that still runs.
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);
    MessageWait::Guard again(busy);
    EXPECT_TRUE(again.acquired());
}

TEST(MessageWaitTest, GuardRefusesARequestStartedDuringTheWait) {
    bool busy = false;
    std::optional<bool> nestedAcquired;
    QObject context;
    MessageWait::Guard outer(busy);
    ASSERT_TRUE(outer.acquired());
    // An event handler that starts a second request while the first one waits.
    QMetaObject::invokeMethod(
        &context, [&] { nestedAcquired = MessageWait::Guard(busy).acquired(); }, Qt::QueuedConnection);
    MessageWait::waitFor(50);
    ASSERT_TRUE(nestedAcquired.has_value());
    EXPECT_FALSE(*nestedAcquired);
    EXPECT_TRUE(busy);
}
