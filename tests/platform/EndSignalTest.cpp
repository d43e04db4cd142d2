#include "platform/EndSignal.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

// SIGTERM, as a session's end sends it, reaches the program as a Qt signal
// in its event loop; the process lives on to end its work in order.
TEST(EndSignalTest, TerminationComesThroughTheEventLoop) {
    EndSignal& signal = EndSignal::instance();
    ASSERT_TRUE(signal.install());
    ASSERT_TRUE(signal.install());
    QSignalSpy ended(&signal, &EndSignal::EndRequested);
    ASSERT_EQ(::raise(SIGTERM), 0);
    // Not from inside the handler: only once the loop runs.
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(ended.wait(2000));
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(ended.wait(2000));
    QCoreApplication::processEvents();
    // Each wake-up is one signal, however many bytes waited.
    EXPECT_GE(ended.count(), 2);
    EXPECT_LE(ended.count(), 3);
}
