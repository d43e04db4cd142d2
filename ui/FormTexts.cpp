/*
 * Swaps the markers in a window's design for strings from the table. The loaders walk the window's
 * descendants at every depth, choose by ControlTypeName or by menu membership, and pass the marker
 * to StringOfId. A text is set only after a successful lookup, so a bad id cannot blank a control.
 * Caption tags and menu captions must be a whole number, while tooltips need only begin with one.
 */
#include "ui/FormTexts.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/ProgramError.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <optional>

namespace {

// The text of a string id held in a marker, when the marker is a 16-bit
// number and the table has the string.
std::optional<QString> StringOfId(const QString& marker) {
    bool numeric = false;
    // toShort also fails on an empty text and on overflow, so "40000" is no id.
    const qint16 id = marker.trimmed().toShort(&numeric);
    if (!numeric)
        return std::nullopt;
    try {
        return LoadResString(id);
    } catch (const ProgramError&) {
        return std::nullopt;
    }
}

// The number at the start of a text (its leading digits), 0 when none.
qint16 LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // Stopping at six digits keeps toInt within range: "2301 Name" gives 2301, while "1234567" is
    // cut to 123456 and then rejected as above 32767.
    while (digits < trimmed.size() && digits < 6 && trimmed.at(digits).isDigit())
        ++digits;
    const int value = trimmed.left(digits).toInt();
    return value > 32767 ? 0 : static_cast<qint16>(value);
}

void SetFontSize(QWidget* control, int size) {
    // A control that declares its own FontSize takes the size through that property, and its QFont
    // is left alone.
    if (control->metaObject()->indexOfProperty("FontSize") >= 0) {
        control->setProperty("FontSize", size);
        return;
    }
    QFont font = control->font();
    font.setPointSize(size);
    control->setFont(font);
}

void SetCaption(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (control->metaObject()->indexOfProperty("Caption") >= 0)
        control->setProperty("Caption", text);
}

void LoadCaption(QWidget* control) {
    QString tag = control->property("tag").toString();
    // Four characters are the shortest size suffix. For "1250#12#" the size is read from "12" and
    // chopping four leaves "1250"; for "#12#" nothing is left, so the font changes and the caption
    // stays.
    if (tag.endsWith(QLatin1Char('#')) && tag.size() >= 4) {
        bool numeric = false;
        const int size = tag.mid(tag.size() - 3, 2).toInt(&numeric);
        // The suffix goes even when its middle is not a number, so "1250#ab#" still loads string
        // 1250 and keeps the font.
        tag.chop(4);
        if (numeric && size > 0)
            SetFontSize(control, size);
    }
    if (const auto text = StringOfId(tag))
        SetCaption(control, *text);
}

void LoadToolTip(QWidget* control) {
    // The tooltip is both the marker and the place of the result; 0 stands for no id.
    const qint16 id = LeadingNumber(control->toolTip());
    if (id == 0)
        return;
    if (const auto text = StringOfId(QString::number(id)))
        control->setToolTip(*text);
}

} // namespace

QString ControlTypeName(const QObject* control) {
    const QString className = QString::fromLatin1(control->metaObject()->className());
    // Compared by exact class name and before the casts, so that the base class of these two
    // cannot decide their kind. A subclass with its own meta-object has another name and falls
    // through to the casts.
    if (className == QLatin1String("LabelExIXA") || className == QLatin1String("UpDownArrows"))
        return className == QLatin1String("UpDownArrows") ? QStringLiteral("UpDown") : className;
    if (qobject_cast<const QLabel*>(control))
        return QStringLiteral("Label");
    if (qobject_cast<const QGroupBox*>(control))
        return QStringLiteral("Frame");
    if (qobject_cast<const QRadioButton*>(control))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QCheckBox*>(control))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
        qobject_cast<const QPlainTextEdit*>(control))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QComboBox*>(control))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QToolBar*>(control))
        return QStringLiteral("Toolbar");
    return QString();
}

void LoadFormTexts(QWidget* window) {
    if (!window)
        return;
    if (const auto caption = StringOfId(window->property("tag").toString()))
        window->setWindowTitle(*caption);
    static const QStringList captioned = {QStringLiteral("Label"), QStringLiteral("Frame"),
                                          QStringLiteral("OptionButton"), QStringLiteral("CheckBox"),
                                          QStringLiteral("LabelExIXA")};
    // Kinds outside the list are skipped even if they carry a tag; a text box, for instance, keeps
    // its contents.
    for (QWidget* control : window->findChildren<QWidget*>())
        if (captioned.contains(ControlTypeName(control)))
            LoadCaption(control);
}

void LoadToolTipTexts(QWidget* window) {
    if (!window)
        return;
    static const QStringList tipped = {QStringLiteral("TextBox"), QStringLiteral("ComboBox"),
                                       QStringLiteral("Frame"), QStringLiteral("UpDown"),
                                       QStringLiteral("OptionButton")};
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString type = ControlTypeName(control);
        if (tipped.contains(type)) {
            LoadToolTip(control);
        } else if (type == QLatin1String("Toolbar")) {
            // The tooltips belong to the toolbar's actions, not to a widget. QAction falls back on
            // its text when it has no tooltip, so a caption with a leading number can supply the
            // id too.
            for (QAction* button : static_cast<QToolBar*>(control)->actions()) {
                const qint16 id = LeadingNumber(button->toolTip());
                if (id == 0)
                    continue;
                if (const auto text = StringOfId(QString::number(id)))
                    button->setToolTip(*text);
            }
        }
    }
}

void LoadMenuTexts(QWidget* window) {
    if (!window)
        return;
    g_Trace->BugMessage(QStringLiteral("Caricamento testi menu"));
    for (QAction* menu : window->findChildren<QAction*>()) {
        // Only menu entries: toolbar buttons keep their captions.
        bool inMenu = false;
        // One menu or menu bar among the users is enough: an action shared with a toolbar counts
        // as a menu entry, and its new text shows in both.
        for (QObject* user : menu->associatedObjects())
            inMenu = inMenu || qobject_cast<QMenu*>(user) || qobject_cast<QMenuBar*>(user);
        if (!inMenu)
            continue;
        const QString caption = menu->text();
        const auto text = StringOfId(caption);
        if (!text)
            continue;
        g_Trace->BugMessage(QStringLiteral("Caricamento dalle risorse del testo del menu ") + caption +
                            QStringLiteral("=") + *text);
        menu->setText(*text);
    }
}
