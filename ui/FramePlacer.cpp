/*
 * Places a window in two passes, because its real frame is unknown before the window manager has
 * drawn it. Place stores a rule in a helper object owned by the window; BeforeShow uses up the
 * request and moves the window by reckoned margins. The event filter then waits for the first
 * exposure, and LookForFrame polls until real margins appear, applying the rule again if they
 * differ. The last margins seen are shared by the windows of the program.
 */
#include "ui/FramePlacer.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace {
constexpr int LookEveryMs = 10;
// At 10 ms a look, polling ends after about one second.
constexpr int MostLooks = 100;

// The frame last seen around a framed window; none before the first.
std::optional<QMargins>& LastSeen() {
    static std::optional<QMargins> margins;
    return margins;
}

bool Frameless(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) ||
           window.windowType() == Qt::SplashScreen || window.windowType() == Qt::Popup ||
           window.windowType() == Qt::ToolTip;
}

// Equal rectangles, as before framing, give null margins. An outer left and top of 100, 100 and an
// inner one of 104, 126 give left 4 and top 26.
QMargins Known(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}
} // namespace

// As a child of the window the placer is deleted with it, so the reference it holds does not
// outlive the window.
FramePlacer::FramePlacer(QWidget& window) : QObject(&window), m_Window(window) {
    setObjectName(QStringLiteral("FramePlacer"));
    window.installEventFilter(this);
    m_Look.setInterval(LookEveryMs);
    connect(&m_Look, &QTimer::timeout, this, &FramePlacer::LookForFrame);
}

// One placer serves a window for life, so a later Place replaces the rule instead of adding a
// second filter.
FramePlacer& FramePlacer::Of(QWidget& window) {
    if (auto* placer =
            window.findChild<FramePlacer*>(QStringLiteral("FramePlacer"), Qt::FindDirectChildrenOnly))
        return *placer;
    return *new FramePlacer(window);
}

void FramePlacer::Place(QWidget& window, Rule rule) {
    FramePlacer& placer = Of(window);
    placer.m_Rule = std::move(rule);
    placer.m_PlaceAtShow = true;
}

void FramePlacer::Centre(QWidget& window) {
    // The screen is looked up when the rule runs, not when it is set. The captured reference is
    // good because the rule is kept by the window's own child.
    Place(window, [&window](const QSize& frame) {
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        return screen ? WindowPlacement::Centred(frame, screen->availableGeometry()) : QRect(QPoint(), frame);
    });
}

void FramePlacer::At(QWidget& window, const QPoint& frameTopLeft) {
    Place(window, [frameTopLeft](const QSize& frame) { return QRect(frameTopLeft, frame); });
}

QMargins FramePlacer::Margins(const QWidget& window) {
    if (Frameless(window))
        return {};
    const QMargins known = Known(window);
    if (!known.isNull())
        return known;
    // A framed window on the screen wears the frame this one will get.
    for (const QWidget* shown : QApplication::topLevelWidgets())
        if (shown != &window && shown->isVisible() && !Frameless(*shown) && !Known(*shown).isNull())
            return *(LastSeen() = Known(*shown));
    if (LastSeen())
        return *LastSeen();
    return QMargins(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0);
}

bool FramePlacer::BeforeShow(QWidget& window) {
    // Direct children only, or the placer of a nested dialog could be taken for this window's.
    auto* placer = window.findChild<FramePlacer*>(QStringLiteral("FramePlacer"), Qt::FindDirectChildrenOnly);
    if (!placer || !placer->m_PlaceAtShow)
        return false;
    // The request counts once: showing the window again without a new Place does not move it.
    placer->m_PlaceAtShow = false;
    placer->m_Reckoned = Margins(window);
    const bool moved = placer->Apply(placer->m_Reckoned);
    placer->m_WatchShow = true;
    return moved;
}

bool FramePlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_Window && event->type() == QEvent::Show && m_WatchShow) {
        m_WatchShow = false;
        // Expose events go to the native QWindow, which may not exist until the show, so the
        // second filter is installed here.
        if (QWindow* handle = m_Window.windowHandle(); handle && !m_Watched) {
            m_Watched = handle;
            handle->installEventFilter(this);
        }
    } else if (watched == m_Watched && event->type() == QEvent::Expose && m_Watched->isExposed()) {
        m_Watched->removeEventFilter(this);
        m_Watched = nullptr;
        m_Looks = 0;
        LookForFrame();
    } else if (watched == &m_Window && event->type() == QEvent::Hide) {
        m_Look.stop();
    }
    return false;
}

bool FramePlacer::Apply(const QMargins& margins) {
    // The rule works on the outer size: 400 x 300 inside with margins 4, 26, 4, 4 is passed as 408
    // x 330.
    const QRect wanted = m_Rule(m_Window.size().grownBy(margins));
    const QRect placed = WindowPlacement::OntoScreen(wanted, WindowPlacement::Areas());
    // A window not made yet is placed by its frame's corner, which the
    // window manager keeps; a window made goes by its inside until framed.
    if (!m_Window.testAttribute(Qt::WA_WState_Created)) {
        m_Window.move(placed.topLeft());
    } else {
        const QPoint inside = placed.topLeft() + QPoint(margins.left(), margins.top());
        // move() takes the frame's corner, so the offset Qt now knows is subtracted. To put the
        // inside at 104, 126, an unframed window moves to 104, 126 and one with offset 4, 26 to
        // 100, 100.
        m_Window.move(inside - (m_Window.geometry().topLeft() - m_Window.pos()));
    }
    return placed != wanted;
}

void FramePlacer::LookForFrame() {
    const QMargins own = Frameless(m_Window) ? QMargins() : Known(m_Window);
    // A frameless window is not waited for, since its margins stay null.
    if (own.isNull() && !Frameless(m_Window) && ++m_Looks < MostLooks) {
        m_Look.start();
        return;
    }
    m_Look.stop();
    if (own.isNull())
        return;
    LastSeen() = own;
    // Moving only when the reckoning was off spares the user a needless jump.
    if (own != m_Reckoned)
        Apply(own);
}
