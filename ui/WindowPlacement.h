#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where a window's frame (the window manager's decorations included) lies
// on the screens: wholly inside an available area where it fits, its top
// left corner, and so its title bar, inside where it does not.
class WindowPlacement {
public:
    // `frame` moved just enough to lie wholly inside the area it overlaps
    // most (the first when it overlaps none), its size kept; a frame wider or
    // higher than that area keeps its left or top edge on the area's. No
    // area: `frame` unchanged.
    static QRect OntoScreen(const QRect& frame, const QList<QRect>& areas);
    // A frame of `size` centred on `area`, kept inside it as OntoScreen does.
    static QRect Centred(const QSize& size, const QRect& area);
    // The available areas of the present screens, the primary one first.
    static QList<QRect> Areas();
};
