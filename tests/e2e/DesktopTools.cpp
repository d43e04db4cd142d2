/*
 * Looks at windows from outside the program by running X command-line tools and parsing what they
 * print. Tool() runs each command and turns a failure into an empty string, which the parsers in
 * turn read as no window, no numbers or no title. PlaceOf() combines two such commands into one
 * ShownPlace, which TitleBarOf() uses to cut out the picture and Settled() compares between
 * readings. The two Require functions come first in a test, as they decide whether the desktop is
 * there at all.
 */
#include "tests/e2e/DesktopTools.h"

#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The numbers after the "=" of an xprop line ("NAME(CARDINAL) = 1, 2, 3").
QList<int> Cardinals(const QString& line) {
    // A line without "=", as xprop prints for a property that is not set, gives an empty list;
    // callers check the size before they index.
    QList<int> numbers;
    for (const QString& part : line.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        numbers.append(part.trimmed().toInt());
    return numbers;
}
} // namespace

void RequireXDisplay() {
    const QByteArray missing = qgetenv("IXA_E2E_MISSING");
    // GTEST_SKIP returns from this function only, so a caller with more to do must ask IsSkipped()
    // itself.
    if (!missing.isEmpty())
        GTEST_SKIP() << "Xvfb and trayer are needed for the end-to-end test, " << missing.constData();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run it through UnderXvfb.sh";
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
        << "trayer gives no notification area";
}

void RequireDesktop() {
    RequireXDisplay();
    const QByteArray missing = qgetenv("IXA_DESKTOP_MISSING");
    if (!missing.isEmpty())
        GTEST_SKIP() << "openbox, xdotool and xprop are needed, " << missing.constData();
}

QString Tool(const QString& program, const QStringList& args, int ms) {
    QProcess tool;
    tool.start(program, args);
    // waitForFinished() is also false when the program could not be started. An empty result can
    // equally come from a tool that succeeded and printed nothing.
    if (!tool.waitForFinished(ms) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

std::optional<ShownPlace> PlaceOf(const QString& id) {
    // "  Absolute upper-left X:  430", "  Width: 400", "  Map State: IsViewable"
    QMap<QString, QString> info;
    for (const QString& line : Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).split(u'\n'))
        info.insert(line.section(u':', 0, 0).trimmed(), line.section(u':', 1).trimmed());
    // For a window that is gone Tool() gives an empty string, so no Width was read.
    if (!info.contains(QStringLiteral("Width")))
        return std::nullopt;
    ShownPlace place;
    place.id = id;
    place.inside =
        QRect(info.value(QStringLiteral("Absolute upper-left X")).toInt(),
              info.value(QStringLiteral("Absolute upper-left Y")).toInt(),
              info.value(QStringLiteral("Width")).toInt(), info.value(QStringLiteral("Height")).toInt());
    place.viewable = info.value(QStringLiteral("Map State")) == QLatin1String("IsViewable");
    // left, right, top, bottom; none on a window the window manager leaves bare.
    const QList<int> extents = Cardinals(
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    // QMargins takes left, top, right, bottom, so the middle two change places: 1, 2, 20, 5
    // becomes left 1, top 20, right 2, bottom 5.
    if (extents.size() == 4)
        place.frame = QMargins(extents[0], extents[2], extents[1], extents[3]);
    return place;
}

QRect WorkArea() {
    const QList<int> area =
        Cardinals(Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    // The property holds four numbers for each desktop; the first four belong to the first one.
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

QString ShownTitle(const QString& id) {
    // _NET_WM_NAME(UTF8_STRING) = "the title"
    const QString line =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")});
    const QString value = line.section(u'=', 1).trimmed();
    // Cuts off the quotes around the title: "Log" with its quotes has 5 characters, and mid(1, 3)
    // leaves Log. An "=" within the title survives, since section() takes everything after the
    // first.
    return value.size() >= 2 ? value.mid(1, value.size() - 2) : QString();
}

QImage TitleBarOf(const ShownPlace& place) {
    const QRect frame = place.Frame();
    // Window 0 is the whole screen, so anything lying over the title bar is in the picture too.
    // With the window's top at 120 and a top margin of 20, it starts at 100 and is 20 high.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, frame.left(), frame.top(), frame.width(), place.inside.top() - frame.top())
        .toImage();
}

ShownBoxes BoxesOf(const QString& id) {
    // Bits of the Motif hints: which fields hold, and the functions and
    // decorations that name the minimise and maximise boxes.
    constexpr unsigned HintsFunctions = 0x1, HintsDecorations = 0x2;
    constexpr unsigned FunctionAll = 0x1, FunctionMinimise = 0x8, FunctionMaximise = 0x10;
    constexpr unsigned DecorationAll = 0x1, DecorationMinimise = 0x20, DecorationMaximise = 0x40;
    ShownBoxes boxes;
    // _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x26, 0x1e, 0x0, 0x0
    QList<unsigned> hints;
    const QString motif =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_MOTIF_WM_HINTS")});
    if (motif.contains(u'='))
        for (const QString& part : motif.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
            hints.append(part.trimmed().toUInt(nullptr, 0));
    // Either field, where it holds, can take a box away.
    const auto asks = [&hints](unsigned function, unsigned decoration) {
        // Without hints nothing is restricted, so the window counts as asking for both boxes.
        if (hints.size() < 3)
            return true;
        // The All bit reverses the meaning of the others: with it they name what is taken away,
        // without it what is granted. In the sample above, functions 0x26 have neither All nor 0x8
        // nor 0x10, so both boxes are refused whatever the decorations say.
        const bool byFunctions = !(hints[0] & HintsFunctions) ||
                                 ((hints[1] & FunctionAll) ? !(hints[1] & function) : (hints[1] & function));
        const bool byDecorations =
            !(hints[0] & HintsDecorations) ||
            ((hints[2] & DecorationAll) ? !(hints[2] & decoration) : (hints[2] & decoration));
        return byFunctions && byDecorations;
    };
    boxes.asksMinimise = asks(FunctionMinimise, DecorationMinimise);
    boxes.asksMaximise = asks(FunctionMaximise, DecorationMaximise);
    const QString allowed =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    boxes.offersMinimise = allowed.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE"));
    boxes.offersMaximise = allowed.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE"));
    return boxes;
}

QString ShownBoxes::Text() const {
    const auto list = [](bool minimise, bool maximise) {
        QStringList names;
        if (minimise)
            names << QStringLiteral("min");
        if (maximise)
            names << QStringLiteral("max");
        return names.isEmpty() ? QStringLiteral("-") : names.join(u' ');
    };
    return QStringLiteral("asks %1, offers %2")
        .arg(list(asksMinimise, asksMaximise), list(offersMinimise, offersMaximise));
}

std::optional<ShownPlace> Settled(const std::function<std::optional<ShownPlace>()>& read, int ms) {
    std::optional<ShownPlace> last;
    int agreeing = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            const std::optional<ShownPlace> now = read();
            // Only the rectangle and the frame are compared, not viewable. A reading without a
            // window never agrees and starts the count again.
            const bool same = now && last && now->inside == last->inside && now->frame == last->frame;
            agreeing = same ? agreeing + 1 : 0;
            last = now;
            // Two agreements in a row mean three equal readings: A, B, B, B counts 0, 0, 1, 2.
            return agreeing >= 2;
        },
        ms);
    // After a time-out the last reading is dropped, since the window may still have been moving.
    return settled ? last : std::nullopt;
}
