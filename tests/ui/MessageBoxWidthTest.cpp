// Message boxes as wide as the window manager needs to show their titles
// whole: the communication error over its short text in every edition, a box
// whose text is wider than its title keeping Qt's own width, and a title
// wider than the screen.
#include "ui/MessageBoxWidth.h"
#include "common/Global.h"
#include "tests/support/EditionStrings.h"
#include "tests/support/WidgetTestTools.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The least a title bar needs besides its frame's sides: the title in bold,
// the window's icon and the three boxes, each as wide as the bar is high.
int TitleBarNeeds(const QWidget& box) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 4 * bar;
}

// A warning box with an OK button as the program shows it, shown.
std::unique_ptr<QMessageBox> Shown(const QString& title, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok);
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    return box;
}
} // namespace

// Qt alone makes the box of "Unable to connect.!!!" narrower than its title
// needs; with the program's rule every edition's box is wide enough, its
// buttons keep their size and its text its place.
TEST(MessageBoxWidthTest, TheCommunicationErrorBoxIsAsWideAsItsTitleNeeds) {
    const auto plain = Shown(LoadResString(209), LoadResString(211));
    EXPECT_LT(plain->width(), TitleBarNeeds(*plain));
    const int okWidth = plain->button(QMessageBox::Ok)->width();
    plain->close();

    MessageBoxWidth rule;
    for (const char* edition : {"ENG", "DEU", "ITA", "ESP", "FRA"}) {
        SCOPED_TRACE(edition);
        const QHash<int, QString> table = EditionStrings(QString::fromLatin1(edition));
        ASSERT_TRUE(table.contains(209) && table.contains(211));
        const auto box = Shown(table.value(209), table.value(211));
        EXPECT_GE(box->width(), TitleBarNeeds(*box));
        EXPECT_EQ(box->button(QMessageBox::Ok)->width(), okWidth);
        WidgetTest::SaveShot(*box, QStringLiteral("MessageBox-CommunicationError_") + QLatin1String(edition));
        box->close();
    }
}

// The rule only widens: a box whose text needs more than its title keeps
// the width Qt gives it; a title wider than the screen makes the box no
// wider than the screen.
TEST(MessageBoxWidthTest, ABoxIsWidenedOnlyForItsTitleAndNoWiderThanTheScreen) {
    const QString title = LoadResString(301);
    const QString text =
        QStringLiteral("The folder /home/user/Documents/Downloads/Plant measures doesn't exist.");
    const int qtWidth = Shown(title, text)->width();
    MessageBoxWidth rule;
    EXPECT_EQ(Shown(title, text)->width(), qtWidth);

    const auto wide = Shown(QString(400, u'W'), LoadResString(211));
    EXPECT_LE(wide->width(), wide->screen()->availableGeometry().width());
    EXPECT_GT(wide->width(), wide->screen()->availableGeometry().width() / 2);
}
