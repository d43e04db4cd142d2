/*
 * Checks that DesktopHandlers::install gives the notification area and failed assertions their GUI
 * behaviour. The fixture installs the handlers before a test and clears them after it, since they
 * are shared by the whole process. The assertion case runs in a child process because it ends with
 * an exit.
 */
#include "ui/DesktopHandlers.h"

#include "common/CTraceCode.h"
#include "common/MUtility.h"
#include "platform/AssertionBox.h"
#include "platform/DialingPropertiesBox.h"
#include "platform/NotificationArea.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestErrors.h"
#include "ui/CTrayIcon.h"

#include <QImage>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

// What the program installs at start for the GUI-free core.
namespace {

class DesktopHandlersTest : public ::testing::Test {
protected:
    void SetUp() override { DesktopHandlers::install(); }
    // Empty handlers are put back so that later tests in the same program do not open windows by
    // way of the core.
    void TearDown() override {
        AssertionBox::install({});
        NotificationArea::install(nullptr);
        DialingPropertiesBox::install({});
    }
};

// QIcon has no comparison of its own, so icons are compared as 16 by 16 images.
QImage PictureOf(const QObject* icon) {
    return qobject_cast<const CTrayIcon*>(icon)->Icon().pixmap(16, 16).toImage();
}

TEST_F(DesktopHandlersTest, TheNotificationAreaShowsATrayIconOfTheWindowWithThePictureOfTheLink) {
    NotificationArea* area = NotificationArea::installed();
    ASSERT_NE(area, nullptr);
    QWidget window;
    const std::unique_ptr<QObject> serial =
        area->ShowIcon(&window, NotificationArea::SerialPort, "Ixa-LumenDesk");
    const std::unique_ptr<QObject> phone = area->ShowIcon(&window, NotificationArea::TelephoneLine, "tip");
    ASSERT_NE(qobject_cast<CTrayIcon*>(serial.get()), nullptr);
    ASSERT_NE(qobject_cast<CTrayIcon*>(phone.get()), nullptr);
    EXPECT_EQ(qobject_cast<CTrayIcon*>(serial.get())->Tip(), "Ixa-LumenDesk");
    EXPECT_FALSE(PictureOf(serial.get()).isNull());
    EXPECT_NE(PictureOf(serial.get()), PictureOf(phone.get()));

    // An owner that is no window is refused as CTrayIcon refuses it.
    const qint32 noWindow = ErrorOf([] { ApiRaise(6); }).number();
    // A plain QObject and a null owner must both give the number that ApiRaise(6) gives.
    QObject plain;
    EXPECT_EQ(ErrorOf([&] { area->ShowIcon(&plain, NotificationArea::SerialPort, "tip"); }).number(),
              noWindow);
    EXPECT_EQ(ErrorOf([&] { area->ShowIcon(nullptr, NotificationArea::SerialPort, "tip"); }).number(),
              noWindow);
}

void FailAssertionWithTheProgramsBox() {
    DesktopHandlers::install();
    CloseMessageBoxesWhenShown();
    g_Trace->BugAssert(false, "broken rule");
    // Reached only if BugAssert returns. The expected pattern ends right after the box text, so
    // this extra output would break the match.
    std::fprintf(stderr, "continued\n");
}

TEST(DesktopHandlersDeathTest, AFailedAssertionShowsTheMessageBoxThenEnds) {
    EXPECT_EXIT(FailAssertionWithTheProgramsBox(), ::testing::ExitedWithCode(EXIT_FAILURE),
                "box\\[g_Trace.BugAssert fallito: \\|broken rule\\]\n$");
}

} // namespace
