// Titles as the window manager shows them (run through UnderXvfb.sh): the
// communication error box over its short text shows its whole title in every
// edition, and the boxes of the automatic download's settings their long
// titles with every button inside. The title's letters as the window manager
// draws them on a wide window are looked for in the box's title bar; at Qt's
// own width, without the program's rule, they are not there: the title is cut.
#include "common/Global.h"
#include "shell/QtTranslation.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/support/EditionStrings.h"
#include "ui/MessageBoxWidth.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {
// A pixel differs from its row's background by more than this sum of the
// three colour channels: a letter, the icon or a box drawn on the bar.
constexpr int DrawnContrast = 90;

// Which pixels of a title bar are drawn on its background: those whose colour
// is not the most common one of their row (the bar's gradient runs from top
// to bottom, so each row's background is one colour).
struct Drawing {
    int width = 0;
    int height = 0;
    std::vector<bool> drawn;
    bool At(int x, int y) const { return drawn[size_t(y) * width + x]; }
};

Drawing DrawingOf(const QImage& bar) {
    Drawing drawing{bar.width(), bar.height(), std::vector<bool>(size_t(bar.width()) * bar.height())};
    for (int y = 0; y < bar.height(); ++y) {
        std::map<QRgb, int> counts;
        for (int x = 0; x < bar.width(); ++x)
            ++counts[bar.pixel(x, y)];
        QRgb background = 0;
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                background = colour;
                most = count;
            }
        for (int x = 0; x < bar.width(); ++x) {
            const QRgb c = bar.pixel(x, y);
            const int contrast = std::abs(qRed(c) - qRed(background)) +
                                 std::abs(qGreen(c) - qGreen(background)) +
                                 std::abs(qBlue(c) - qBlue(background));
            drawing.drawn[size_t(y) * drawing.width + x] = contrast > DrawnContrast;
        }
    }
    return drawing;
}

// The smallest rectangle around what is drawn between columns `from` and `to`.
QRect DrawnWithin(const Drawing& drawing, int from, int to) {
    QRect around;
    for (int y = 0; y < drawing.height; ++y)
        for (int x = std::max(0, from); x < std::min(to, drawing.width); ++x)
            if (drawing.At(x, y))
                around |= QRect(x, y, 1, 1);
    return around;
}

// Whether the drawing of `letters` in `source` appears whole in `bar`, at
// the same height (the bars are alike from top to bottom).
bool Shows(const Drawing& bar, const Drawing& source, const QRect& letters) {
    const int allowed = letters.width() * letters.height() / 100;
    for (int left = 0; left + letters.width() <= bar.width; ++left) {
        int differing = 0;
        for (int y = letters.top(); y <= letters.bottom() && differing <= allowed; ++y)
            for (int x = 0; x < letters.width() && differing <= allowed; ++x)
                if (bar.At(left + x, y) != source.At(letters.left() + x, y))
                    ++differing;
        if (differing <= allowed)
            return true;
    }
    return false;
}

// The window once framed, exposed, active and put.
std::optional<ShownPlace> ShownActive(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return std::nullopt;
    const QString id = QString::number(window.winId());
    const std::optional<ShownPlace> place = Settled([&] { return PlaceOf(id); });
    // The window manager draws the active title bar once it has the focus.
    QTest::qWait(300);
    return place;
}

void Shoot(const QString& name, const QImage& picture) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/E2eTitle-") + name + QStringLiteral(".png")));
}

// The title's letters as drawn on a window far wider than the title, and
// the rectangle they fill, clear of the icon on the left and of the boxes on
// the right.
struct WholeTitle {
    Drawing drawing;
    QRect letters;
};

WholeTitle WholeTitleOf(const QString& title) {
    QWidget wide;
    wide.setWindowTitle(title);
    wide.setFixedSize(1200, 40);
    const std::optional<ShownPlace> place = ShownActive(wide);
    EXPECT_TRUE(place);
    if (!place)
        return {};
    const QImage bar = TitleBarOf(*place);
    WholeTitle whole{DrawingOf(bar), {}};
    whole.letters = DrawnWithin(whole.drawing, 3 * bar.height(), bar.width() - 6 * bar.height());
    EXPECT_GT(whole.letters.width(), 4 * bar.height()) << "the wide window shows its title";
    return whole;
}

// Whether `box`, shown, shows its title whole; its pictures are
// E2eTitle-<name>.png and E2eTitle-<name>-bar.png. `shown` is where it is.
bool ShowsWholeTitle(QMessageBox& box, const QString& name, std::optional<ShownPlace>* shown = nullptr) {
    const WholeTitle whole = WholeTitleOf(box.windowTitle());
    const std::optional<ShownPlace> place = ShownActive(box);
    if (shown)
        *shown = place;
    EXPECT_TRUE(place);
    if (!place || whole.letters.isEmpty())
        return false;
    EXPECT_EQ(ShownTitle(place->id), box.windowTitle());
    const QImage bar = TitleBarOf(*place);
    Shoot(name, QGuiApplication::primaryScreen()->grabWindow(0).toImage());
    Shoot(name + QStringLiteral("-bar"), bar);
    EXPECT_EQ(bar.height(), whole.drawing.height);
    return bar.height() == whole.drawing.height && Shows(DrawingOf(bar), whole.drawing, whole.letters);
}

// Whether the communication error box shows `title` whole over `text`.
bool ShowsWholeTitle(const QString& title, const QString& text, const QString& name) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    return ShowsWholeTitle(box, name);
}
} // namespace

// At Qt's own width the window manager cuts the title ("COMMU... ROR !!!");
// with the program's rule every edition's box shows it whole.
TEST(DesktopTitles, TheCommunicationErrorBoxShowsItsWholeTitle) {
    RequireDesktop();
    if (::testing::Test::IsSkipped())
        return;
    EXPECT_FALSE(ShowsWholeTitle(LoadResString(209), LoadResString(211), QStringLiteral("QtWidth")));

    MessageBoxWidth rule;
    for (const char* edition : {"ENG", "DEU", "ITA", "ESP", "FRA"}) {
        const QHash<int, QString> table = EditionStrings(QString::fromLatin1(edition));
        EXPECT_TRUE(ShowsWholeTitle(table.value(209), table.value(211),
                                    QStringLiteral("ProgramWidth_") + QLatin1String(edition)))
            << edition;
    }
}

// The question whether to create a missing folder, as the automatic
// download's settings ask it in DEU and FRA under their title 1507 (104 and
// 116 characters), with Qt's buttons in the edition's language: the window
// manager shows the whole title, every button lies inside the window it
// shows, and a click on No, the button furthest right, answers No.
TEST(DesktopTitles, TheAutomaticDownloadSettingsBoxesShowTheirWholeTitleAndEveryButton) {
    RequireDesktop();
    if (::testing::Test::IsSkipped())
        return;
    const QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty());
    MessageBoxWidth rule;
    for (const char* edition : {"DEU", "FRA"}) {
        SCOPED_TRACE(edition);
        const QHash<int, QString> table = EditionStrings(QString::fromLatin1(edition));
        ASSERT_TRUE(table.contains(1507) && table.contains(1691));
        QString failure;
        const std::unique_ptr<QTranslator> buttons = QtTranslation::Install(
            QtTranslation::LanguageOf(QString::fromLatin1(edition)), QtTranslation::Folder(), &failure);
        EXPECT_TRUE(buttons) << failure.toStdString();
        QMessageBox box(QMessageBox::Question, table.value(1507),
                        FormatString(table.value(1691), QStringLiteral("/home/user/Plant measures")),
                        QMessageBox::Yes | QMessageBox::No);
        std::optional<ShownPlace> place;
        EXPECT_TRUE(ShowsWholeTitle(box, QStringLiteral("1507_") + QLatin1String(edition), &place));
        ASSERT_TRUE(place);
        EXPECT_TRUE(area.contains(place->Frame()));
        const QRect window(QPoint(), place->inside.size());
        for (const QAbstractButton* button : box.buttons())
            EXPECT_TRUE(window.contains(QRect(button->mapTo(&box, QPoint()), button->size())))
                << button->text().toStdString() << " outside a window " << window.width() << " wide";
        QAbstractButton* no = box.button(QMessageBox::No);
        ASSERT_NE(no, nullptr);
        const QPoint at = place->inside.topLeft() + no->mapTo(&box, no->rect().center());
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible(); }, 5000)) << "the click missed No";
        EXPECT_EQ(box.clickedButton(), no);
        box.hide();
    }
}
