#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the end-to-end tests need of the virtual desktop (UnderXvfb.sh):
// whether it is there, and windows as the window manager shows them.

// Skips without Xvfb and trayer; fails when not run on the virtual display.
void RequireXDisplay();
// Skips without the window manager and the tools that look at the screen
// from outside.
void RequireDesktop();
// What a tool of the desktop prints; empty when it fails or takes longer than `ms`.
QString Tool(const QString& program, const QStringList& args, int ms = 10000);

// A window as the window manager shows it.
struct ShownPlace {
    QString id;
    QRect inside;   // the window itself on the root window
    QMargins frame; // what the window manager puts around it
    bool viewable = false;
    QRect Frame() const { return inside.marginsAdded(frame); }
};
// The window of X id `id` (decimal or 0x...); none when it is gone.
std::optional<ShownPlace> PlaceOf(const QString& id);
// The window manager's work area (_NET_WORKAREA of the first desktop).
QRect WorkArea();
// The title the window manager shows for the window.
QString ShownTitle(const QString& id);
// The picture of the window's title bar as the window manager draws it: the
// frame's width above the window.
QImage TitleBarOf(const ShownPlace& place);
// The title-bar boxes besides the close box: those the window asks for
// (_MOTIF_WM_HINTS; a window without the hints asks for all) and those the
// window manager offers (_NET_WM_ALLOWED_ACTIONS).
struct ShownBoxes {
    bool asksMinimise = true;
    bool asksMaximise = true;
    bool offersMinimise = false;
    bool offersMaximise = false;
    // "asks min max, offers min": what the table prints.
    QString Text() const;
};
ShownBoxes BoxesOf(const QString& id);
// The place `read` gives once three readings in a row agree, within `ms`;
// none when it does not settle.
std::optional<ShownPlace> Settled(const std::function<std::optional<ShownPlace>()>& read, int ms = 5000);
