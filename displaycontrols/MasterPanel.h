#pragma once

#include "displaycontrols/ModulePanel.h"

// The full master panel, 5295 x 1365 twips: the frame titled "QDX-M" and
// its picture box with the error-status line, whose LED cells stand one
// pitch apart from the bar's left, and a digital-input line whose value is
// "lblDigInput". The panels that show a master differ in their LED letters
// and in the lines under the error status.
class MasterPanel : public ModulePanel {
    Q_OBJECT

public:
    Q_INVOKABLE void setCaptionErrorStatus(const QString& text);
    Q_INVOKABLE void setCaptionDigInput(const QString& text);
    Q_INVOKABLE void setDigInput(const QString& text);

protected:
    // The LED bar is ledBarWidth twips wide and holds one cell per letter;
    // the lines come after the error-status caption "Label0"; one of them is
    // the digital-input caption digInputCaption.
    MasterPanel(const QStringList& ledLetters, int ledBarWidth, std::vector<LabelSpec> lines,
                QString digInputCaption, QWidget* parent);

private:
    QString m_DigInputCaption;
};
