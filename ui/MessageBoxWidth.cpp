#include "ui/MessageBoxWidth.h"

#include "ui/FramePlacer.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {
// The title bar besides the title: the window's icon, the minimise, maximise
// and close boxes, and a bar's height of room around the title.
constexpr int BarsBesideTitle = 5;

// The width of the box's inside at which the window manager shows its title
// whole, no wider than the screen can show.
int Wanted(const QMessageBox& box, const QMargins& frame) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = std::max(frame.top(), box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box));
    const int needed = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + BarsBesideTitle * bar;
    const QScreen* screen = box.screen();
    if (!screen)
        return needed;
    return std::min(needed, screen->availableGeometry().width() - frame.left() - frame.right());
}

// Widens the box Qt has sized to its wanted width, its height as Qt reckons
// it for that width; how many pixels it grew.
int Widen(QMessageBox& box) {
    const QMargins frame = FramePlacer::Margins(box);
    const int width = Wanted(box, frame);
    QLayout* layout = box.layout();
    if (width <= box.width() || !layout)
        return 0;
    const int grown = width - box.width();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalMinimumSize().height();
    box.setFixedSize(width, height);
    // The new width lays the texts out anew, which asks Qt to size the box
    // again; as Qt itself does after sizing it, that request is dropped.
    QCoreApplication::removePostedEvents(&box, QEvent::LayoutRequest);
    return grown;
}

// Widens the box Qt has just sized and centred, keeping its centre, on the screen.
void WidenCentred(QMessageBox& box) {
    const int grown = Widen(box);
    if (grown == 0)
        return;
    const QRect wanted(box.pos() - QPoint(grown / 2, 0), box.size().grownBy(FramePlacer::Margins(box)));
    box.move(WindowPlacement::OntoScreen(wanted, WindowPlacement::Areas()).topLeft());
    // As after Qt's own placing: the next show places the box anew.
    box.setAttribute(Qt::WA_Moved, false);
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
    if (event->type() == QEvent::Show) {
        // The box's own show comes first: Qt sizes the box from its layout
        // and centres it then. Its window's show follows, before the window
        // is made visible: the box is widened there.
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            if (!event->spontaneous())
                m_Showing = box;
        } else if (auto* window = qobject_cast<QWindow*>(watched);
                   window && m_Showing && window == m_Showing->windowHandle()) {
            QMessageBox& shown = *m_Showing;
            m_Showing = nullptr;
            WidenCentred(shown);
        }
    } else if (event->type() == QEvent::LayoutRequest) {
        // Qt sizes a shown box anew at every request of its layout, back to
        // its own width: the request is passed on to the box here, and the
        // box widened again after it, on the same left edge.
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || !box->isVisible() || box == m_Relaying)
            return false;
        const QPointer<QMessageBox> relaying = box;
        m_Relaying = box;
        QCoreApplication::sendEvent(box, event);
        m_Relaying = nullptr;
        if (relaying)
            Widen(*relaying);
        return true;
    }
    return false;
}
