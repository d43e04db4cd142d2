/*
 * Builds the fixed geometry of a master panel, in twips, and passes it to the base class, then
 * changes single labels by name. The layout comes from a free function because it is needed before
 * the base class is constructed. The names used by the setters must match those in the layout.
 */
#include "displaycontrols/MasterPanel.h"

namespace {

constexpr int LedPitch = 353;

ModulePanel::Layout PanelLayout(const QStringList& ledLetters, int ledBarWidth,
                                std::vector<ModulePanel::LabelSpec> lines) {
    ModulePanel::Layout layout;
    layout.frameName = QStringLiteral("frmQDX_M");
    layout.frame = QRect(0, 0, 5295, 1365);
    layout.title = QStringLiteral("QDX-M");
    layout.pictureName = QStringLiteral("picQDX_M");
    layout.picture = QRect(60, 240, 5145, 1035);
    layout.ledBar = QRect(2070, 0, ledBarWidth, 315);
    // Cells start at 60, 413, 766 and so on, one for each letter; ledBarWidth does not affect the
    // pitch, so it has to suit the number of letters.
    for (int i = 0; i < ledLetters.size(); ++i)
        layout.ledLefts.push_back(60 + LedPitch * i);
    layout.ledLetters = ledLetters;
    layout.labels = {{QStringLiteral("Label0"), QRect(30, 30, 1905, 255), QStringLiteral("Stato errore:"),
                      false, 0, true}};
    layout.labels.insert(layout.labels.end(), lines.begin(), lines.end());
    return layout;
}

} // namespace

MasterPanel::MasterPanel(const QStringList& ledLetters, int ledBarWidth, std::vector<LabelSpec> lines,
                         QString digInputCaption, QWidget* parent)
    : ModulePanel(PanelLayout(ledLetters, ledBarWidth, std::move(lines)), parent),
      m_DigInputCaption(std::move(digInputCaption)) {}

void MasterPanel::setCaptionErrorStatus(const QString& text) {
    SetCaptionLabel(QStringLiteral("Label0"), text);
}

void MasterPanel::setCaptionDigInput(const QString& text) {
    // The caption's name differs between panels, so it is kept from construction, while the value
    // label has a fixed name.
    SetCaptionLabel(m_DigInputCaption, text);
}

void MasterPanel::setDigInput(const QString& text) {
    SetValueLabel(QStringLiteral("lblDigInput"), text);
}
