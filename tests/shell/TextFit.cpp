/*
 * Compares the pixels a text needs with the pixels it is given, and lists the texts that lose.
 * Find walks the visible children of a window and hands each kind of widget it knows to a check of
 * its own; the need comes from the widget's font metrics, the room from its style or its own
 * rectangles. The checks share one result list, filled through Add when the need exceeds the room,
 * and by Beside when drawn text runs into a sibling. FindInCell makes the same comparison for a
 * printed cell, without a widget.
 */
#include "tests/shell/TextFit.h"

#include "printing/CellPainter.h"
#include "printing/TableCell.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QtMath>

namespace {

// Height offered to wrapped text, large enough that only the width shapes the lines and the
// resulting height is what the text needs.
constexpr int Unbounded = 100000;

// Walks up the parents and prepends each name, stopping before the window itself, so a label in a
// group box reads like "group/label@12,40". A widget without an object name shows its class
// instead.
QString Place(const QWidget& control, const QWidget& window) {
    QStringList names;
    for (const QWidget* w = &control; w && w != &window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    // mapTo requires the window to be an ancestor of the control, which holds for whatever
    // findChildren returns.
    const QPoint at = control.mapTo(&window, QPoint(0, 0));
    return names.join(u'/') + QStringLiteral("@%1,%2").arg(at.x()).arg(at.y());
}

// The room for the text of a check box or option button, as the style draws it.
QRect ButtonContents(const QAbstractButton& button, QStyle::SubElement element) {
    // initFrom copies the widget's general state, such as its rectangle, font metrics and
    // direction, but not the text or icon, so these are set by hand before the style is asked.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return button.style()->subElementRect(element, &option, &button);
}

// Holds references only, so the window and the list must outlive it; Find keeps all three in one
// scope.
struct Measure {
    const QWidget& window;
    QList<TextFit::Overflow>& found;

    // A text exactly as large as its room fits: 80 in 80 is not listed, 81 is.
    void Add(const QWidget& control, const char* how, const QString& text, int need, int room) {
        if (need > room)
            found.append({Place(control, window), QString::fromLatin1(how), text, need, room});
    }

    // A text that fits its control may still run under a control beside it
    // (the layouts let captions overlap their lists): `drawn` is where the
    // text is drawn, in the control's coordinates.
    void Beside(const QWidget& control, const QString& text, const QRect& drawn) {
        const QWidget* parent = control.parentWidget();
        if (!parent)
            return;
        // Moves the text from the control's coordinates to the parent's, in which the geometry of
        // the siblings is given.
        const QRect place = drawn.translated(control.pos());
        for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == &control || !other->isVisibleTo(&window) || !other->geometry().intersects(place))
                continue;
            // A frame drawn around the text (a dialog's group box beside its
            // options rather than their parent) is behind it, not beside it.
            if (qobject_cast<const QGroupBox*>(other) && other->geometry().contains(place))
                continue;
            // For a sibling starting further right, the room is what lies left of it: text from x
            // 10, 100 wide, with a sibling at x 80 gives room 70. For other siblings need and room
            // are equal, so the entry is appended directly, since Add would drop it.
            const int room = other->x() > control.x() ? other->x() - place.x() : place.width();
            found.append({Place(control, window), QStringLiteral("under ") + other->objectName(), text,
                          place.width(), room});
        }
    }

    void Label(const QLabel& label) {
        const QString text = label.text();
        if (text.isEmpty())
            return;
        const QFontMetrics metrics = label.fontMetrics();
        const QRect room = label.contentsRect();
        if (!label.wordWrap()) {
            // With TextShowMnemonic the "&" that marks a shortcut takes no width, as when the
            // label is drawn.
            const QSize need = metrics.size(Qt::TextShowMnemonic, text);
            Add(label, "wide", text, need.width(), room.width());
            Add(label, "tall", text, need.height(), room.height());
            // The text is placed by the label's alignment and clipped to its room, so that a part
            // cut off anyway is not also reported as running under a neighbour.
            Beside(label, text,
                   QStyle::alignedRect(label.layoutDirection(), label.alignment(), need, room) & room);
            return;
        }
        const QRect need = metrics.boundingRect(QRect(0, 0, room.width(), Unbounded),
                                                Qt::TextWordWrap | label.alignment(), text);
        // A word longer than the line is cut, whatever the height.
        Add(label, "wide", text, need.width(), room.width());
        Add(label, "tall", text, need.height(), room.height());
    }

    void Option(const QAbstractButton& button, QStyle::SubElement element) {
        if (button.text().isEmpty())
            return;
        const QRect room = ButtonContents(button, element);
        const QSize need = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
        Add(button, "wide", button.text(), need.width(), room.width());
        Add(button, "tall", button.text(), need.height(), room.height());
        // The text is taken to start at the top left of its room, and is clipped to it for the
        // same reason as in Label.
        Beside(button, button.text(), QRect(room.topLeft(), need) & room);
    }

    void Push(const QPushButton& button) {
        if (button.text().isEmpty())
            return;
        QRect room = ButtonContents(button, QStyle::SE_PushButtonContents);
        // An icon shares the contents rectangle with the text: 80 px with a 16 px icon leaves 60
        // for the caption.
        if (!button.icon().isNull())
            room.setWidth(room.width() - button.iconSize().width() - 4);
        const QSize need = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
        Add(button, "wide", button.text(), need.width(), room.width());
        Add(button, "tall", button.text(), need.height(), room.height());
    }

    void Frame(const QGroupBox& box) {
        if (box.title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(&box);
        option.text = box.title();
        option.textAlignment = box.alignment();
        // The style places the title according to the parts named here, so a check box has to be
        // included for its width to push the title along.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box.isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box.isFlat())
            option.features |= QStyleOptionFrame::Flat;
        // QRect::right() is the last pixel inside, hence the + 1 on both sides of the comparison
        // below. A title from x 9, 120 wide, ends at 129 and is cut in a box of 100.
        const QRect label =
            box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
        // The title is drawn from its place on; what passes the frame's right edge is cut.
        Add(box, "wide", box.title(), label.right() + 1, box.rect().right() + 1);
    }

    // Each tab's caption in the room the style gives its text, and the tab
    // itself within the strip (a tab past its end is behind scroll arrows).
    void Tabs(const QTabBar& bar) {
        for (int i = 0; i < bar.count(); ++i) {
            const QString text = bar.tabText(i);
            if (text.isEmpty())
                continue;
            QStyleOptionTab option;
            option.initFrom(&bar);
            // Replaces the rectangle of the whole strip that initFrom put there; the style works
            // out the text's room from this one tab.
            option.rect = bar.tabRect(i);
            option.text = text;
            option.shape = bar.shape();
            option.icon = bar.tabIcon(i);
            option.iconSize = bar.iconSize();
            const QRect room = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
            const QSize need = bar.fontMetrics().size(Qt::TextShowMnemonic, text);
            // The index becomes part of the overflow's key, so that two tabs of one strip with the
            // same trouble stay two entries.
            const QString place = QStringLiteral("tab%1").arg(i);
            Add(bar, qPrintable(place + QStringLiteral(" wide")), text, need.width(), room.width());
            // A tab from x 180, 60 wide, ends at 240 and so is out of a strip 200 wide.
            Add(bar, qPrintable(place + QStringLiteral(" out")), text, option.rect.right() + 1, bar.width());
        }
    }

    void Message(const QPlainTextEdit& edit) {
        const QString text = edit.toPlainText();
        if (text.isEmpty() || !edit.isReadOnly())
            return;
        // The document keeps this margin on all four sides inside the viewport, so 4 px takes 8
        // off both width and height.
        const int margin = qRound(edit.document()->documentMargin());
        const QRect room = edit.viewport()->rect().adjusted(margin, margin, -margin, -margin);
        // Wraps at the width of the room, so a longer text shows up as more height, the only
        // measure compared here.
        const QRect need =
            edit.fontMetrics().boundingRect(QRect(0, 0, room.width(), Unbounded), Qt::TextWordWrap, text);
        Add(edit, "tall", text, need.height(), room.height());
    }
};

} // namespace

QString TextFit::Overflow::Describe() const {
    // The text goes in last: a "%1" within it would otherwise be taken for a marker by a later
    // arg().
    return QStringLiteral("%1 too %2 (%3 > %4 px): \"%5\"").arg(control, how).arg(need).arg(room).arg(text);
}

QList<TextFit::Overflow> TextFit::Find(const QWidget& window) {
    QList<Overflow> found;
    Measure measure{window, found};
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Asks whether the control would show if the window did, so a window not on screen can be
        // measured too, while pages behind the current tab are left out.
        if (!control->isVisibleTo(&window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            measure.Label(*label);
        else if (const auto* check = qobject_cast<const QCheckBox*>(control))
            measure.Option(*check, QStyle::SE_CheckBoxContents);
        else if (const auto* option = qobject_cast<const QRadioButton*>(control))
            measure.Option(*option, QStyle::SE_RadioButtonContents);
        else if (const auto* button = qobject_cast<const QPushButton*>(control))
            measure.Push(*button);
        else if (const auto* box = qobject_cast<const QGroupBox*>(control))
            measure.Frame(*box);
        else if (const auto* edit = qobject_cast<const QPlainTextEdit*>(control))
            measure.Message(*edit);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(control))
            measure.Tabs(*tabs);
    }
    return found;
}

std::optional<TextFit::Overflow> TextFit::FindInCell(const TableCell& printed, const QString& name,
                                                     double dpi) {
    // The format is parsed into a copy, which leaves the caller's cell as it was; font and room
    // below are then taken from the parsed cell.
    TableCell cell = printed;
    QString text = cell.Text;
    cell.ParseCellFormat(text);
    if (text.isEmpty() || cell.Tag == 1)
        return std::nullopt;
    // Rounded up, so a text of 100.2 px counts as 101 and does not pass in a room of 100.
    const int need = qCeil(QFontMetricsF(CellPainter::CellFont(cell, dpi)).horizontalAdvance(text));
    const int room = CellPainter::TextRoom(cell, 0, dpi);
    if (need <= room)
        return std::nullopt;
    // The resolution is part of the control's name, so one cell overflowing at two resolutions
    // gives two different keys.
    return Overflow{name + QStringLiteral("@%1dpi").arg(dpi), QStringLiteral("wide"), text, need, room};
}
