/*
 * Builds the about box at a fixed size in twips and fills it with texts from the string table. The
 * constructor places the controls first and then calls Load, which sets the font before the texts
 * and sizes the free labels last.
 */
#include "shell/FAbout.h"

#include "common/Global.h"
#include "platform/Twips.h"
#include "shell/IdentityParts.h"
#include "ui/CWizardPage.h"
#include "ui/ProgramFont.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Designed twips.
constexpr qint32 WindowWidth = 6855;
// Twips are 1/1440 inch: at 96 dpi, 15 to a pixel, the window is 6855 / 15 = 457 by 5295 / 15 =
// 353 pixels.
constexpr qint32 WindowHeight = 5295;
constexpr qint32 TextLeft = 2100;

constexpr int TextCaption = 300;
constexpr int TextSubtitle = 302;
constexpr int TextVersion = 303;
constexpr int TextRights = 304;
constexpr int TextDescription = 305;
constexpr int TextSupport = 306;
constexpr int TextDisclaimer = 307;
constexpr int TextOk = 2004;
} // namespace

FAbout::FAbout(QWidget* owner) : PageWindow(owner) {
    setObjectName(QStringLiteral("FAbout"));
    setFixedSize(Twips::ToPixels(WindowWidth, logicalDpiX()), Twips::ToPixels(WindowHeight, logicalDpiY()));

    using P = IdentityParts;
    picApplication = P::Picture(this, "picApplication", P::Logo::Application, 300, 120);
    picMaker = P::Picture(this, "picMaker", P::Logo::Maker, 360, 1740);
    // A size of 0 by 0 marks a label that Load fits to its text; the labels with a size keep their
    // box.
    lblTitle0 = P::Label(this, "lblTitle0", TextLeft, 240, 0, 0, true);
    lblTitle1 = P::Label(this, "lblTitle1", TextLeft, 600, 4536, 432, true);
    lblVersion = P::Label(this, "lblVersion", TextLeft, 1080, 0, 0, true);
    lblRights = P::Label(this, "lblRights", TextLeft, 1320, 0, 0, true);
    lblSupporto = P::Label(this, "lblSupporto", TextLeft, 1560, 0, 0, true);
    lblDescription = P::Label(this, "lblDescription", TextLeft, 1860, 4368, 1212);
    // This line and the one at 4320 enclose the disclaimer, which reaches from 3240 to 3240 + 972
    // = 4212.
    P::Line(this, 792, 5952, 3180);
    lblDisclaimer = P::Label(this, "lblDisclaimer", 792, 3240, 5172, 972);
    P::Line(this, 792, 5952, 4320);
    cmdOK = CWizardPage::Make<QPushButton>(this, 2715, 4560, 1467, 345);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button (Enter); Esc rejects a dialog, which closes it the same way.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    Load();
}

void FAbout::Load() {
    using P = IdentityParts;
    // The font comes first, since the fitting at the end depends on the size the text has in it.
    ApplyProgramFont(this);
    setWindowTitle(LoadResString(TextCaption));
    P::SetText(lblTitle0, ProgramTitleText, 14);
    P::SetText(lblTitle1, TextSubtitle);
    P::SetText(lblVersion, TextVersion);
    P::SetText(lblRights, TextRights);
    P::SetText(lblSupporto, TextSupport);
    P::SetText(lblDescription, TextDescription);
    P::SetText(lblDisclaimer, TextDisclaimer);
    cmdOK->setText(LoadResString(TextOk));
    // Exactly the labels created without a size. A new one of that kind has to be added here, or
    // it keeps its 0 by 0 size.
    for (QLabel* label : {lblTitle0, lblVersion, lblRights, lblSupporto})
        P::FitText(label);
}
