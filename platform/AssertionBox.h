#pragma once

#include <QString>
#include <functional>

// The box that shows a broken programming assumption just before the program
// ends. The core shows no windows itself: the program installs the box at
// start, tests install their own. With none installed nothing is shown.
class AssertionBox {
public:
    using Handler = std::function<void(const QString& title, const QString& text)>;

    // Replaces the installed handler; an empty one removes it.
    static void install(Handler handler);
    // Shows the box through the installed handler; false when there is none.
    static bool show(const QString& title, const QString& text);
};
