#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

// A frame lying partly off the available area is moved just enough to lie
// inside the area it overlaps most; one larger than the area keeps its top
// left corner, and so its title bar, on it.
TEST(WindowPlacementTest, AFrameIsMovedJustEnoughToLieInsideTheArea) {
    const QList<QRect> areas = {QRect(0, 0, 1280, 1000), QRect(1280, 0, 1024, 768)};
    struct Case {
        const char* what;
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside the first screen", {100, 100, 400, 150}, {100, 100}},
        {"touching the bottom right corner", {880, 850, 400, 150}, {880, 850}},
        {"half below the bottom edge", {100, 925, 400, 150}, {100, 850}},
        {"two pixels beyond the right edge of the second", {1906, 300, 400, 150}, {1904, 300}},
        {"on the second screen", {1500, 300, 400, 150}, {1500, 300}},
        {"title bar above the screen", {100, -20, 400, 150}, {100, 0}},
        {"half off to the left", {-200, 300, 400, 150}, {0, 300}},
        {"across both screens, most on the second", {1200, 300, 400, 150}, {1280, 300}},
        {"on no screen", {9000, -9000, 400, 150}, {880, 0}},
        {"below the smaller second screen", {1400, 730, 400, 150}, {1400, 618}},
        {"higher than the screen", {100, 500, 400, 1200}, {100, 0}},
        {"wider and higher than the screen, off to the left", {-300, 400, 1500, 1200}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::OntoScreen(c.frame, areas), QRect(c.expected, c.frame.size())) << c.what;
    EXPECT_EQ(WindowPlacement::OntoScreen(QRect(5, -500, 10, 10), {}), QRect(5, -500, 10, 10));
}

// Centred on the area, an odd pixel left over to the right and below; a
// frame larger than the area has its title bar on it.
TEST(WindowPlacementTest, AFrameIsCentredWithItsTitleBarOnTheArea) {
    const QRect area(0, 24, 1280, 1000);
    EXPECT_EQ(WindowPlacement::Centred(QSize(1022, 798), area), QRect(129, 125, 1022, 798));
    EXPECT_EQ(WindowPlacement::Centred(QSize(401, 321), QRect(100, 0, 800, 600)), QRect(299, 139, 401, 321));
    EXPECT_EQ(WindowPlacement::Centred(QSize(1022, 1200), area), QRect(129, 24, 1022, 1200));
    EXPECT_EQ(WindowPlacement::Centred(QSize(1400, 300), area), QRect(0, 374, 1400, 300));
}
