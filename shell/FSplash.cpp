/*
 * Builds the start-up window in two passes: the constructor places the frame, logos and empty
 * labels at designed twips positions, then Load fills in the texts and fits the labels whose size
 * depends on them. ShowNow centres and paints the finished window. It then stays up until Unload,
 * since closeEvent refuses a close that Unload did not announce through m_Unloading.
 */
#include "shell/FSplash.h"

#include "common/Global.h"
#include "platform/Twips.h"
#include "shell/IdentityParts.h"
#include "ui/CWizardPage.h"
#include "ui/FramePlacer.h"
#include "ui/ProgramFont.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>

namespace {
// Designed twips.
constexpr qint32 WindowWidth = 7455;
constexpr qint32 WindowHeight = 4710;
// Measured inside the frame, this is where the wide labels end: 1980 + 5244 = 7224.
constexpr qint32 RightEdge = 7224;

constexpr int TextSubtitle = 302;
constexpr int TextVersion = 303;
constexpr int TextRights = 304;
constexpr int TextDescription = 305;
constexpr int TextWarning = 307;
constexpr int TextPlatform = 308;
constexpr int TextCompany = 309;
} // namespace

FSplash::FSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FSplash"));
    // Closing the splash before the main window shows must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // At 96 dpi a pixel is 15 twips, so the window measures 497 by 314 pixels.
    setFixedSize(Twips::ToPixels(WindowWidth, logicalDpiX()), Twips::ToPixels(WindowHeight, logicalDpiY()));

    fraMainFrame = CWizardPage::Make<QGroupBox>(this, 37, 0, 7380, 4590);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    using P = IdentityParts;
    picApplication = P::Picture(fraMainFrame, "picApplication", P::Logo::Application, 180, 360);
    picMaker = P::Picture(fraMainFrame, "picMaker", P::Logo::Maker, 180, 2220);
    lblTitle0 = P::Label(fraMainFrame, "lblTitle0", 1980, 300, 0, 0, true);
    lblTitle1 = P::Label(fraMainFrame, "lblTitle1", 1980, 756, 5244, 552, true);
    lblDescription = P::Label(fraMainFrame, "lblDescription", 1980, 1320, 5244, 1032);
    // A left of 0 is provisional for these four labels; Load moves them against RightEdge once
    // their text gives them a width.
    lblPlatform = P::Label(fraMainFrame, "lblPlatform", 0, 2400, 0, 0, true);
    lblVersion = P::Label(fraMainFrame, "lblVersion", 0, 2748, 0, 0, true);
    lblCompany = P::Label(fraMainFrame, "lblCompany", 0, 3096);
    lblRights = P::Label(fraMainFrame, "lblRights", 0, 3360);
    lblWarning = P::Label(fraMainFrame, "lblWarning", 240, 3720, 6852, 792);
    Load();
}

void FSplash::Load() {
    using P = IdentityParts;
    ApplyProgramFont(this);
    P::SetText(lblTitle0, ProgramTitleText, 14);
    P::SetText(lblTitle1, TextSubtitle, 11);
    P::SetText(lblVersion, TextVersion, 12);
    P::SetText(lblRights, TextRights);
    P::SetText(lblDescription, TextDescription);
    P::SetText(lblWarning, TextWarning);
    P::SetText(lblPlatform, TextPlatform, 12);
    P::SetText(lblCompany, TextCompany);
    // Fitting comes last because the width depends on both the text and the point size set above.
    P::FitText(lblTitle0);
    for (QLabel* label : {lblPlatform, lblVersion, lblCompany, lblRights}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        P::FitText(label, RightEdge);
    }
}

void FSplash::ShowNow() {
    FramePlacer::Centre(*this);
    FramePlacer::BeforeShow(*this);
    show();
    // show() leaves painting to the event loop; repaint() draws now, even if start-up work keeps
    // the loop from running.
    repaint();
}

void FSplash::Unload() {
    // Must be set before close(), which calls closeEvent before it returns.
    m_Unloading = true;
    close();
}

void FSplash::closeEvent(QCloseEvent* event) {
    // Alt+F4 or a window manager's close must not end the splash early.
    if (m_Unloading)
        event->accept();
    else
        event->ignore();
}
