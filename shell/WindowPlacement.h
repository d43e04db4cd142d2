#pragma once

#include <QList>
#include <QRect>

// Where a window goes when its stored place lies on no screen any more (a
// monitor was removed, or the resolution changed): onto the first screen.
class WindowPlacement {
public:
    // `frame` unchanged when it overlaps one of `screens`; otherwise moved,
    // with its size kept, into the first of them (its top left corner on the
    // screen when it is the larger one). No screen: `frame` unchanged.
    static QRect OntoScreen(const QRect& frame, const QList<QRect>& screens);
    // The same with the available areas of the present screens.
    static QRect OntoScreen(const QRect& frame);
};
