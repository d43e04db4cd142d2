/*
 * Runs frames through WindowPlacement::OntoScreen for two screens of unequal height and checks
 * that the size is kept and the position is as expected.
 */
#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

// A window is moved only when its title bar and toolbar would be out of
// reach, and then wholly into the screen it overlaps most.
TEST(WindowPlacementTest, TitleBarAndToolbarAreKeptOnAScreen) {
    const QList<QRect> areas = {QRect(0, 0, 1280, 1000), QRect(1280, 0, 1024, 768)};
    constexpr int reach = 60;
    struct Case {
        const char* what;
        QRect frame;
        QPoint expected;
    };
    // With a reach of 60, top 900 needs 960 of 1000 and stays, while top 960 needs 1020 and moves
    // up to 1000 - 150 = 850. The frame across both screens has 80 px on the first and 320 on the
    // second, so it goes to x 1280.
    const Case cases[] = {
        {"inside the first screen", {100, 100, 400, 150}, {100, 100}},
        {"strip inside, bottom below the area", {100, 900, 400, 150}, {100, 900}},
        {"on the second screen", {1500, 300, 400, 150}, {1500, 300}},
        {"title bar above the screen", {100, -20, 400, 150}, {100, 0}},
        {"half off to the left", {-200, 300, 400, 150}, {0, 300}},
        {"toolbar under the bottom edge", {100, 960, 400, 150}, {100, 850}},
        {"across both screens, most on the second", {1200, 300, 400, 150}, {1280, 300}},
        {"on no screen", {9000, -9000, 400, 150}, {880, 0}},
        {"below the smaller second screen", {1400, 730, 400, 150}, {1400, 618}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::OntoScreen(c.frame, reach, areas), QRect(c.expected, c.frame.size()))
            << c.what;
    // Without any screen there is nothing to move to, and the frame comes back unchanged.
    EXPECT_EQ(WindowPlacement::OntoScreen(QRect(5, -500, 10, 10), reach, {}), QRect(5, -500, 10, 10));
}
