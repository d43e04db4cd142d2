/*
 * Checks how CLedBar turns a 16-bit status into the background colours of a row of labels. The Bar
 * fixture builds the picture box, adds the labels one by one and then calls Create; Look reads the
 * colours back as one letter per LED. The tests cover the enabled and disabled look, positions
 * outside the bar, and the limits on LED count and bit number.
 */
#include "displaycontrols/CLedBar.h"
#include "displaycontrols/OleColor.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A bar of `count` LEDs in a picture box with a back colour of its own.
struct Bar {
    // The box gets a colour that is neither red nor a usual window background, so Look can tell a
    // disabled LED from an unlit one.
    explicit Bar(int count) {
        QPalette palette = box.palette();
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        box.setPalette(palette);
        for (int i = 0; i < count; ++i) {
            leds.push_back(std::make_unique<QLabel>(&box));
            bar.Add(leds.back().get());
        }
        bar.Create(&box);
    }
    // One character per LED: R red, W window background, B the bar's colour.
    std::string Look() const {
        std::string look;
        for (const auto& led : leds) {
            const QColor colour = led->palette().color(QPalette::Window);
            // The first match wins, and a colour that is none of the three shows as a question
            // mark, which fails the comparison.
            look += colour == QColor(255, 0, 0)                                ? 'R'
                    : colour == OleColor::ToQColor(OleColor::WindowBackground) ? 'W'
                    : colour == box.palette().color(QPalette::Window)          ? 'B'
                                                                               : '?';
        }
        return look;
    }
    // Members are destroyed in reverse order, so each label goes before the box that is its
    // parent. With the box declared last, it would delete its child labels and the unique_ptrs
    // would delete them again.
    QWidget box;
    std::vector<std::unique_ptr<QLabel>> leds;
    CLedBar bar;
};

TEST(LedBarTest, EachSetBitLightsItsLed) {
    struct Case {
        int count;
        qint16 status;
        const char* look;
    };
    // Bit n lights LED n, counted from the left: 0x05 has bits 0 and 2, giving RWRWW. Bits past
    // the last LED light nothing, as 0x20 does on five LEDs.
    const Case cases[] = {
        {5, 0x1F, "RRRRR"}, {5, 0x20, "WWWWW"}, {5, 0x05, "RWRWW"}, {16, qint16(0x8000), "WWWWWWWWWWWWWWWR"},
        {3, -1, "RRR"},
    };
    for (const Case& c : cases) {
        Bar bar(c.count);
        bar.bar.setLedStatus(c.status);
        EXPECT_EQ(bar.Look(), c.look) << c.status;
        // The status reads back whole, including bits that have no LED.
        EXPECT_EQ(bar.bar.LedStatus(), c.status);
    }
}

TEST(LedBarTest, ADisabledBarShowsItsOwnColourAndKeepsTheStatus) {
    Bar bar(4);
    bar.bar.setLedStatus(0x3);
    bar.bar.setEnabled(false);
    EXPECT_EQ(bar.Look(), "BBBB");
    EXPECT_FALSE(bar.box.isEnabled());
    // A status set while disabled is kept but not shown; enabling then lights all four LEDs and
    // not just the two of the earlier 0x3.
    bar.bar.setLedStatus(0xF);
    EXPECT_EQ(bar.Look(), "BBBB");
    bar.bar.setEnabled(true);
    EXPECT_EQ(bar.Look(), "RRRR");
}

TEST(LedBarTest, PositionsOutsideTheBarChangeNothing) {
    Bar bar(5);
    bar.bar.setLedText(4, QStringLiteral("K"));
    // Five LEDs take positions 0 to 4, so 5 and the negative ones are ignored without an error.
    bar.bar.setLedText(5, QStringLiteral("X"));
    bar.bar.setLedText(-1, QStringLiteral("X"));
    bar.bar.setLedToolTipText(-3, QStringLiteral("X"));
    bar.bar.setLedToolTipText(0, QStringLiteral("tip"));
    EXPECT_EQ(bar.leds[4]->text(), "K");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(bar.leds[i]->text().isEmpty()) << i;
    EXPECT_EQ(bar.leds[0]->toolTip(), "tip");
    // Captions never recolour.
    EXPECT_EQ(bar.leds[4]->palette().color(QPalette::Window), bar.box.palette().color(QPalette::Window));

    Bar empty(0);
    empty.bar.setLedStatus(-1);
    empty.bar.setLedText(0, QStringLiteral("A"));
    EXPECT_EQ(empty.bar.Count(), 0);
}

TEST(LedBarTest, ASeventeenthLedAndPowersOutsideTheTableAreRefused) {
    Bar bar(16);
    QLabel extra;
    try {
        // The bar stops at sixteen LEDs, one for each bit of the qint16 status, and a refused
        // label leaves the count as it was.
        bar.bar.Add(&extra);
        ADD_FAILURE() << "17th LED taken";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::SubscriptOutOfRange);
    }
    EXPECT_EQ(bar.bar.Count(), 16);
    EXPECT_EQ(bar.bar.Power2(0), 1u);
    // Bit 31 does not fit a signed 32-bit value as a positive number, so the result is compared as
    // unsigned.
    EXPECT_EQ(bar.bar.Power2(31), 0x80000000u);
    EXPECT_THROW(bar.bar.Power2(32), ProgramError);
    EXPECT_THROW(bar.bar.Power2(-1), ProgramError);
}

} // namespace
