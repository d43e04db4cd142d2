/*
 * Checks the splash window and the About window against the resource texts and against sizes in
 * twips, turned into pixels with each window's own dpi. The splash does not block, so its test
 * drives it step by step. The About window blocks in exec, so the key press or click is queued
 * beforehand and the texts are read after exec returns. Both tests leave a picture in a
 * screenshots folder beside the test program.
 */
#include "common/Global.h"
#include "platform/Twips.h"
#include "shell/FAbout.h"
#include "shell/FSplash.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

void SaveShot(QWidget& window, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + u'/' + name + QStringLiteral(".png")));
}

// A gtest ASSERT needs a function returning void, so a missing label is reported by EXPECT and the
// null still reaches the caller.
QLabel* Label(QWidget& window, const char* name) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label;
}

// For x positions and widths only, as it takes the horizontal dpi; heights use logicalDpiY. At 96
// dpi a pixel is 15 twips, so 7455 gives 497.
int Px(const QWidget& w, qint32 twips) {
    return Twips::ToPixels(twips, w.logicalDpiX());
}

} // namespace

TEST(FSplash, ShowsTheProgramsIdentityAndOnlyTheStartupRemovesIt) {
    FSplash splash;
    splash.ShowNow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    SaveShot(splash, "FSplash");

    const Qt::WindowFlags flags = splash.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(splash.size(), QSize(Px(splash, 7455), Twips::ToPixels(4710, splash.logicalDpiY())));

    EXPECT_EQ(Label(splash, "lblTitle0")->text(), "Ixa-LumenDesk");
    EXPECT_EQ(Label(splash, "lblTitle0")->font().pointSize(), 14);
    EXPECT_TRUE(Label(splash, "lblTitle0")->font().bold());
    EXPECT_EQ(Label(splash, "lblTitle1")->font().pointSize(), 11);
    EXPECT_EQ(Label(splash, "lblVersion")->text(), LoadResString(303));
    EXPECT_EQ(Label(splash, "lblWarning")->text(), LoadResString(307));
    // The four labels on the right end at the same place, the frame's x 7224.
    for (const char* name : {"lblPlatform", "lblVersion", "lblCompany", "lblRights"}) {
        QLabel* label = Label(splash, name);
        EXPECT_FALSE(label->text().isEmpty()) << name;
        // x plus width, because QRect::right() lies one pixel further left.
        EXPECT_EQ(label->geometry().x() + label->width(), Px(splash, 7224)) << name;
    }
    EXPECT_EQ(Label(splash, "picApplication")->pixmap().size(), Label(splash, "picApplication")->size());

    // Neither Esc nor a close request of the window system removes it.
    QTest::keyClick(&splash, Qt::Key_Escape);
    splash.close();
    EXPECT_TRUE(splash.isVisible());
    splash.Unload();
    EXPECT_FALSE(splash.isVisible());
}

TEST(FAbout, ClosesOnEnterEscAndOk) {
    const std::pair<const char*, std::function<void(FAbout&)>> ways[] = {
        {"Enter", [](FAbout& about) { QTest::keyClick(&about, Qt::Key_Return); }},
        {"Esc", [](FAbout& about) { QTest::keyClick(&about, Qt::Key_Escape); }},
        {"OK",
         [](FAbout& about) { QTest::mouseClick(about.findChild<QPushButton*>("cmdOK"), Qt::LeftButton); }},
    };
    QWidget owner;
    for (const auto& [name, act] : ways) {
        FAbout about(&owner);
        bool shown = false;
        // Queued before exec, so it runs inside the dialog's own event loop. The name and the
        // action are copied into the lambda because C++17 does not let it capture structured
        // bindings directly.
        QTimer::singleShot(0, &about, [&, name = name, act = act] {
            shown = QTest::qWaitForWindowExposed(&about);
            if (std::string(name) == "OK")
                SaveShot(about, "FAbout");
            act(about);
        });
        // Returns once the window is closed; the object lives on to the end of the loop pass, so
        // its texts and size can still be read.
        about.exec();
        EXPECT_TRUE(shown) << name;
        EXPECT_FALSE(about.isVisible()) << name;
        EXPECT_EQ(about.windowTitle(), LoadResString(300));
        EXPECT_EQ(about.findChild<QPushButton*>("cmdOK")->text(), "OK");
        EXPECT_EQ(Label(about, "lblSupporto")->text(), LoadResString(306));
        EXPECT_EQ(Label(about, "lblDisclaimer")->text(), LoadResString(307));
        EXPECT_EQ(about.size(), QSize(Px(about, 6855), Twips::ToPixels(5295, about.logicalDpiY())));
    }
}
