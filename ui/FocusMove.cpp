/*
 * Tells a focus-out that leaves the control from one caused by window activation or a popup.
 */
#include "ui/FocusMove.h"

#include <QFocusEvent>

bool FocusMove::LeavesControl(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
