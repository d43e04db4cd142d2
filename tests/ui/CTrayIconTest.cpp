/*
 * Tests CTrayIcon on a platform without a notification area: creation, refused arguments, tip
 * shortening, icon changes, activation messages and removal. The tests reach the QSystemTrayIcon
 * child through TrayOf, compare it with what CTrayIcon reports, and emit its activated signal by
 * hand in place of real clicks.
 */
#include "ui/CTrayIcon.h"

#include "common/MUtility.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestTrace.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

QIcon Filled(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Null when CTrayIcon has no QSystemTrayIcon child, which the tests take as the sign that no icon
// exists.
QSystemTrayIcon* TrayOf(const CTrayIcon& icon) {
    return icon.findChild<QSystemTrayIcon*>();
}

class CTrayIconTest : public ::testing::Test {
protected:
    // Outlives the icons local to a test body, so an icon loses its window only where a test makes
    // its own owner.
    QWidget window;
};

TEST_F(CTrayIconTest, CreateSucceedsWithoutANotificationAreaAndSaysSo) {
    // The offscreen platform has no notification area.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    // Installed before the Create calls, so the lines they trace land in this test's file.
    TestTrace trace;
    CTrayIcon first;
    CTrayIcon second;
    EXPECT_EQ(first.Message(), 0);
    first.Create(&window, Filled(Qt::red), "Ixa-LumenDesk");
    second.Create(&window, Filled(Qt::blue), "Ixa-LumenDesk");

    EXPECT_NE(first.Message(), 0);
    EXPECT_NE(first.Message(), second.Message());
    EXPECT_EQ(first.ID(), first.Message());
    EXPECT_EQ(first.OldProc(), 0);
    EXPECT_EQ(first.Tip(), "Ixa-LumenDesk");
    ASSERT_NE(TrayOf(first), nullptr);
    EXPECT_FALSE(TrayOf(first)->isVisible());
    // One line from each of the two Create calls.
    EXPECT_EQ(trace.lines().filter("area di notifica non disponibile").size(), 2)
        << trace.lines().join('\n').toStdString();
}

TEST_F(CTrayIconTest, CreateRefusesANullWindowOrIcon) {
    CTrayIcon icon;
    // Raises the same code through ApiRaise to get the expected number, so the test does not
    // depend on how codes map to error numbers.
    const auto systemError = [](qint32 code) { return ErrorOf([&] { ApiRaise(code); }).number(); };
    EXPECT_EQ(ErrorOf([&] { icon.Create(nullptr, Filled(Qt::red), "tip"); }).number(), systemError(6));
    EXPECT_EQ(ErrorOf([&] { icon.Create(&window, QIcon(), "tip"); }).number(), systemError(13));
    // The refused calls must leave no tray child behind.
    EXPECT_EQ(TrayOf(icon), nullptr);
}

TEST_F(CTrayIconTest, TheTipKeepsAtMostSixtyThreeCharacters) {
    // 62 letters and a euro sign make 63 characters but 65 bytes in UTF-8, so a limit counted in
    // UTF-8 bytes would wrongly cut this tip.
    const QString tip63 = QString(62, u'a') + u'€';
    const QString tip70 = QString(70, u'b');
    const struct {
        QString tip;
        QString shown;
    } cases[] = {
        {tip63, tip63},
        {tip70, tip70.left(63)},
        {"", ""},
        {QString::fromUtf8("Plant \u65e5"), "Plant ?"}, // no Windows-1252 byte
    };
    CTrayIcon icon;
    icon.Create(&window, Filled(Qt::red), cases[0].tip);
    EXPECT_EQ(icon.Tip(), cases[0].shown);
    // The first case repeats the tip Create was given, so setting an unchanged tip is covered too.
    for (const auto& c : cases) {
        icon.setTip(c.tip);
        EXPECT_EQ(icon.Tip(), c.shown);
        EXPECT_EQ(TrayOf(icon)->toolTip(), c.shown);
    }
}

TEST_F(CTrayIconTest, IconChangesIgnoreANullIcon) {
    CTrayIcon icon;
    const QIcon red = Filled(Qt::red);
    const QIcon blue = Filled(Qt::blue);
    icon.Create(&window, red, "tip");
    icon.setIcon(QIcon());
    // Copies of a QIcon share its cacheKey, so equal keys show that the red icon was kept.
    EXPECT_EQ(icon.Icon().cacheKey(), red.cacheKey());
    EXPECT_EQ(TrayOf(icon)->icon().cacheKey(), red.cacheKey());
    icon.setIcon(blue);
    EXPECT_EQ(icon.Icon().cacheKey(), blue.cacheKey());
    EXPECT_EQ(TrayOf(icon)->icon().cacheKey(), blue.cacheKey());
}

TEST_F(CTrayIconTest, ActivationBecomesTrayMessageWithTheMouseMessage) {
    CTrayIcon icon;
    icon.Create(&window, Filled(Qt::red), "tip");
    QSignalSpy spy(&icon, &CTrayIcon::TrayMessage);
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        qint32 message;
    } cases[] = {
        {QSystemTrayIcon::Trigger, 514},
        {QSystemTrayIcon::DoubleClick, 515},
        {QSystemTrayIcon::Context, 517},
        {QSystemTrayIcon::MiddleClick, 520},
    };
    for (const auto& c : cases) {
        spy.clear();
        emit TrayOf(icon)->activated(c.reason);
        ASSERT_EQ(spy.size(), 1) << c.message;
        EXPECT_EQ(spy.first().at(0).toInt(), c.message);
        // The second argument is the icon's own Message() value, which differs between icons and
        // so tells a receiver which one was activated.
        EXPECT_EQ(spy.first().at(1).toInt(), icon.Message());
    }
    spy.clear();
    // A reason outside the table must emit nothing.
    emit TrayOf(icon)->activated(QSystemTrayIcon::Unknown);
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(CTrayIconTest, DestroyRemovesTheIconAndLaterChangesAreIgnored) {
    CTrayIcon first;
    CTrayIcon second;
    first.Create(&window, Filled(Qt::red), "first");
    second.Create(&window, Filled(Qt::red), "second");
    first.Destroy();
    EXPECT_EQ(TrayOf(first), nullptr);
    ASSERT_NE(TrayOf(second), nullptr);

    // Tip() and Icon() still answer after Destroy, with the values from before it.
    const qint64 before = first.Icon().cacheKey();
    first.setTip("changed");
    first.setIcon(Filled(Qt::blue));
    EXPECT_EQ(first.Tip(), "first");
    EXPECT_EQ(first.Icon().cacheKey(), before);

    // The icon goes with its window too.
    auto owner = std::make_unique<QWidget>();
    CTrayIcon third;
    third.Create(owner.get(), Filled(Qt::red), "third");
    // Here the CTrayIcon outlives its window; its tray child must be gone all the same.
    owner.reset();
    EXPECT_EQ(TrayOf(third), nullptr);
}

} // namespace
