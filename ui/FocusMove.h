#pragma once

class QEvent;

// When a control's losing the focus counts as the user leaving it: a focus-out
// inside the window. Switching to another application and opening a popup
// (a drop-down list, a menu) leave the focus where it was.
class FocusMove {
public:
    static bool LeavesControl(const QEvent* event);
};
