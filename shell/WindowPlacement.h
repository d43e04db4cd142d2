#pragma once

#include <QList>
#include <QRect>

// Where a window goes when its stored place would leave it out of reach (a
// monitor was removed, the resolution changed, the place was saved half off
// the screen): back onto the screen, its title bar and toolbar first.
class WindowPlacement {
public:
    // `frame` unchanged when its top strip, `reach` pixels high (the title
    // bar and what must stay usable under it), lies wholly inside one of
    // `areas`; otherwise moved, with its size kept, into the area it
    // overlaps most (the first when it overlaps none): wholly inside where it
    // fits, else with its top left corner inside. No area: `frame` unchanged.
    static QRect OntoScreen(const QRect& frame, int reach, const QList<QRect>& areas);
    // The same with the available areas of the present screens.
    static QRect OntoScreen(const QRect& frame, int reach);
};
