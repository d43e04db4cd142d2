#pragma once

#include <QString>

class QObject;
class QWidget;

// Window texts from the string table. A window's design holds string ids in
// the dynamic property "tag" (the window: its caption; labels, frames,
// option buttons, check boxes and extended labels: "id", "id#ss#" or "#ss#"
// with a two-digit font size) and in tooltips and menu captions (a number).
// Every failure is ignored: a marker that is missing or wrong leaves the
// design-time text.

// The control kind by which the loaders pick controls: "Label", "Frame",
// "OptionButton", "CheckBox", "TextBox", "ComboBox", "UpDown", "Toolbar",
// "LabelExIXA", or empty.
QString ControlTypeName(const QObject* control);

void LoadFormTexts(QWidget* window);
void LoadToolTipTexts(QWidget* window);
void LoadMenuTexts(QWidget* window);
