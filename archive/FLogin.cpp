/*
 * Builds a small modal window around one numeric field and keeps the outcome for the caller to
 * read afterwards. The constructor makes the controls, ties the field and its arrows to m_Field
 * and connects the two buttons. ShowModal blocks until a handler closes the window, and the caller
 * then reads ButtonRet before relying on Password.
 */
#include "archive/FLogin.h"

#include "common/Global.h"
#include "platform/Twips.h"
#include "ui/CTextDigitSpin.h"
#include "ui/CWizardPage.h"
#include "ui/FormTexts.h"
#include "ui/ProgramFont.h"
#include "ui/UpDownArrows.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr qint32 WindowWidth = 3495;
constexpr qint32 WindowHeight = 1650;
constexpr qint16 MaxPassword = 9999;
constexpr int TextOk = 2004;
constexpr int TextCancel = 2001;
} // namespace

FLogin::FLogin(QWidget* parent) : PageWindow(parent) {
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Password"));
    // Sizes are in twips, 1440 to the inch: at 96 dpi the window is 233 by 110 pixels.
    setFixedSize(Twips::ToPixels(WindowWidth, logicalDpiX()), Twips::ToPixels(WindowHeight, logicalDpiY()));

    frmPassword = CWizardPage::Make<QGroupBox>(this, "frmPassword", 120, 90, 3255, 795);
    frmPassword->setTitle(QStringLiteral("Password"));
    txtPassword = CWizardPage::Make<QLineEdit>(frmPassword, "txtPassword", 120, 330, 3015, 315);
    txtPassword->setAlignment(Qt::AlignRight);
    // Someone looking over the installer's shoulder must not read the code.
    txtPassword->setEchoMode(QLineEdit::Password);
    UpDown2 = new UpDownArrows(frmPassword);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    cmdDialogOk = CWizardPage::Make<QPushButton>(this, "cmdDialogOk", 240, 1080, 1335, 375);
    cmdDialogCancel = CWizardPage::Make<QPushButton>(this, "cmdDialogCancel", 1920, 1080, 1335, 375);

    ApplyProgramFont(this);
    LoadFormTexts(this);
    cmdDialogOk->setText(LoadResString(TextOk));
    cmdDialogCancel->setText(LoadResString(TextCancel));
    cmdDialogOk->setDefault(true);
    // Without this, Enter would press Cancel while that button has the focus.
    cmdDialogCancel->setAutoDefault(false);

    m_Field = new CTextDigitSpin(this);
    m_Field->Create(txtPassword, UpDown2, 0, MaxPassword, 1, true, true);
    m_Field->setValueInt(0);
    txtPassword->setFocus(Qt::OtherFocusReason);

    connect(cmdDialogOk, &QPushButton::clicked, this, &FLogin::OkPressed);
    connect(cmdDialogCancel, &QPushButton::clicked, this, &FLogin::CancelPressed);
    // Esc and the close box end as Cancel: ButtonRet stays RetCancel.
}

void FLogin::ShowModal() {
    exec();
}

void FLogin::OkPressed() {
    // The number is taken before closing, so it is ready when ShowModal returns.
    m_Password = m_Field->ValueInt();
    m_ButtonRet = RetOk;
    CloseByProgram(Accepted);
}

void FLogin::CancelPressed() {
    // m_Password is left as it was, so it means nothing after Cancel.
    m_ButtonRet = RetCancel;
    CloseByProgram(Rejected);
}
