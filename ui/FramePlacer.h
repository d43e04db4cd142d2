#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>

class QWidget;
class QWindow;

// Puts a top-level window's frame, the window manager's decorations
// included, where its owner wants it at the window's next show (the window's
// setVisible calls BeforeShow), kept inside
// the available area it overlaps most (the title bar first). Until the
// window manager has framed the window, its frame is reckoned with the
// margins last seen around a framed window of this program; once it is
// framed (looked for from its first exposure on), the place is made again
// with its own margins.
class FramePlacer : public QObject {
    Q_OBJECT
public:
    // The frame wanted for a frame of the given size.
    using Rule = std::function<QRect(const QSize& frame)>;

    // Centred on its screen's available area: what every dialog does unless
    // its owner places it.
    static void Centre(QWidget& window);
    // The frame's top left corner at `frameTopLeft`.
    static void At(QWidget& window, const QPoint& frameTopLeft);
    // Where `rule` puts the frame.
    static void Place(QWidget& window, Rule rule);
    // Carries out the place asked for, if any: called by a window's
    // setVisible before it shows, while the window manager can still be
    // given the frame's corner. True when the frame asked for would not lie
    // inside an available area and was moved onto one.
    static bool BeforeShow(QWidget& window);
    // What the window manager puts around the window: its own frame once
    // framed, else that of a framed window on the screen, else the last one
    // seen, else a title bar of the style's height.
    static QMargins Margins(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FramePlacer(QWidget& window);
    static FramePlacer& Of(QWidget& window);
    // True when the frame had to be moved onto an available area.
    bool Apply(const QMargins& margins);
    void LookForFrame();

    QWidget& m_Window;
    Rule m_Rule;
    bool m_PlaceAtShow = false;
    bool m_WatchShow = false;
    QMargins m_Reckoned;
    QPointer<QWindow> m_Watched;
    // The window manager frames a window around its mapping; a little
    // later at most, or not at all when there is none.
    QTimer m_Look;
    int m_Looks = 0;
};
