// Message boxes as wide as the window manager needs to show their titles
// whole: the communication error over its short text in every edition, a box
// whose text is wider than its title keeping Qt's own width, and a title
// wider than the screen; on a screen as wide as users' (1280 px), where Qt
// makes no box wider than 800 px, long titles with every button inside.
#include "ui/MessageBoxWidth.h"
#include "common/Global.h"
#include "tests/support/EditionStrings.h"
#include "tests/support/WidgetTestTools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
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

// Every button of the box lies wholly inside it.
void ExpectButtonsInside(const QMessageBox& box) {
    ASSERT_FALSE(box.buttons().isEmpty());
    for (const QAbstractButton* button : box.buttons()) {
        const QRect place(button->mapTo(&box, QPoint()), button->size());
        EXPECT_TRUE(box.rect().contains(place)) << button->text().toStdString() << " at " << place.x() << "+"
                                                << place.width() << " in a box " << box.width() << " wide";
    }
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

// The boxes of the automatic download's settings under their title 1507
// (104 and 116 characters in DEU and FRA): the question whether to create a
// folder and a notice. Their titles fit on the wide screen and are shown
// whole; a title of 300 characters cannot be, and its box is as wide as the
// screen can show. Every button stays inside its box, the frame on the screen.
TEST(WideScreenMessageBoxTest, EveryButtonStaysInsideItsBoxWhateverItsTitle) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().width(), 1280) << "not the wide screen";
    const QHash<int, QString> deu = EditionStrings(QStringLiteral("DEU"));
    const QHash<int, QString> fra = EditionStrings(QStringLiteral("FRA"));
    ASSERT_TRUE(deu.contains(1507) && fra.contains(1507) && deu.contains(1691) && fra.contains(1691));
    QString longTitle;
    while (longTitle.size() < 300)
        longTitle += deu.value(1507) + u' ';
    longTitle.truncate(300);
    const struct {
        const char* name;
        QString title;
        QString text;
        bool fits;
    } cases[] = {
        {"DEU", deu.value(1507), FormatString(deu.value(1691), QStringLiteral("/home/user/Messwerte")), true},
        {"FRA", fra.value(1507), FormatString(fra.value(1691), QStringLiteral("/home/user/Mesures")), true},
        {"300", longTitle, FormatString(deu.value(1691), QStringLiteral("/home/user/Messwerte")), false},
    };
    MessageBoxWidth rule;
    for (const auto& c : cases) {
        for (const QMessageBox::StandardButtons buttons :
             {QMessageBox::Yes | QMessageBox::No, {QMessageBox::Ok}}) {
            SCOPED_TRACE(std::string(c.name) + (buttons == QMessageBox::Ok ? " notice" : " question"));
            auto box = std::make_unique<QMessageBox>(buttons == QMessageBox::Ok ? QMessageBox::Information
                                                                                : QMessageBox::Question,
                                                     c.title, c.text, buttons);
            box->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
            // The box as it stays once Qt has handled the requests its show posted.
            QTest::qWait(50);
            ExpectButtonsInside(*box);
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << box->frameGeometry().x() << "+" << box->frameGeometry().width();
            if (c.fits)
                EXPECT_GE(box->width(), TitleBarNeeds(*box));
            else
                EXPECT_EQ(box->frameGeometry().width(), screen.width());
            if (buttons != QMessageBox::Ok)
                WidgetTest::SaveShot(*box, QStringLiteral("MessageBox-1507_") + QLatin1String(c.name));
        }
    }
}
