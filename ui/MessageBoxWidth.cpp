#include "ui/MessageBoxWidth.h"

#include "ui/FramePlacer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {
// The title bar besides the title: the window's icon, the minimise, maximise
// and close boxes, and a bar's height of room around the title.
constexpr int BarsBesideTitle = 5;

// The width of a window's inside at which the window manager shows `title` whole.
int Needed(const QWidget& window, const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QMargins frame = FramePlacer::Margins(window);
    const int bar =
        std::max(frame.top(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    const int needed = QFontMetrics(font).horizontalAdvance(title) + BarsBesideTitle * bar;
    const QScreen* screen = window.screen();
    if (!screen)
        return needed;
    return std::min(needed, screen->availableGeometry().width() - frame.left() - frame.right());
}

// Grows the box to `inside` through its buttons' row, which spans the whole
// box: the box sets its own size from its layout each time it shows.
void Widen(QMessageBox& box, int inside) {
    auto* buttons = box.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons || !box.layout())
        return;
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(
        std::max(buttons->minimumSizeHint().width(), inside - margins.left() - margins.right()));
}
} // namespace

MessageBoxWidth::MessageBoxWidth(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

MessageBoxWidth::~MessageBoxWidth() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool MessageBoxWidth::eventFilter(QObject* watched, QEvent* event) {
    // Before the box's own show handling, which sizes it from its layout.
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            Widen(*box, Needed(*box, box->windowTitle()));
    return false;
}
