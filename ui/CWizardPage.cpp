/*
 * Runs one page of a wizard, or the same page as a stand-alone dialog, from building its window to
 * destroying it. ShowModal loads the window if needed, fills the controls from the data, blocks
 * until a button closes it and then unloads it, so each showing starts with new widgets. Buttons
 * other than Cancel go through Leave, which checks the page and stores its data; m_ButtonRet holds
 * the outcome after the window has gone. The hooks called along the way supply what differs from
 * page to page.
 */
#include "ui/CWizardPage.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/Twips.h"
#include "ui/FormTexts.h"
#include "ui/PageWindow.h"
#include "ui/ProgramFont.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
// These sizes are in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so the bar is 33
// pixels high.
constexpr qint32 BarHeight = 495;
constexpr qint32 ButtonWidth = 1095;
constexpr qint32 ButtonHeight = 375;
constexpr int TitlePointSize = 12;
} // namespace

CWizardPage::CWizardPage(QObject* parent) : QObject(parent) {}

CWizardPage::~CWizardPage() {
    delete m_Window;
}

void CWizardPage::Place(QWidget* control, qint32 left, qint32 top, qint32 width, qint32 height) {
    const qint32 dpiX = control->logicalDpiX();
    const qint32 dpiY = control->logicalDpiY();
    control->setGeometry(Twips::ToPixels(left, dpiX), Twips::ToPixels(top, dpiY),
                         Twips::ToPixels(width, dpiX), Twips::ToPixels(height, dpiY));
}

QWidget* CWizardPage::Window() {
    if (!m_Window)
        Load();
    return m_Window;
}

void CWizardPage::Load() {
    BeforeLoad();
    m_Window = new PageWindow;
    m_Window->setObjectName(metaObject()->className());
    // Closing the window by its frame counts as Cancel, so m_ButtonRet is set on that way out too.
    m_Window->setOnUserClose([this] { CancelPressed(); });
    const Layout layout = PageLayout();
    m_Window->setFixedSize(Twips::ToPixels(layout.width, m_Window->logicalDpiX()),
                           Twips::ToPixels(layout.height, m_Window->logicalDpiY()));
    BuildCommon(m_Window);
    BuildControls(m_Window);

    // The title's bold font is derived from the label's current font, so the program font has to
    // be applied first.
    ApplyProgramFont(m_Window);
    LoadFormTexts(m_Window);
    LoadToolTipTexts(m_Window);
    QFont titleFont = m_Title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(TitlePointSize);
    m_Title->setFont(titleFont);

    m_End->setText(LoadResString(2000));
    m_Cancel->setText(LoadResString(2001));
    m_Next->setText(LoadResString(2002));
    m_Back->setText(LoadResString(2003));
    m_DialogOk->setText(LoadResString(2004));
    m_DialogCancel->setText(LoadResString(2001));
    // The separator gets the bar's real pixel width here, in place of the fixed width it was built
    // with, and moves to the bar's top edge.
    m_Separator->setGeometry(0, 0, m_Bar->width(), m_Separator->height());
    ApplyFormType();
    AfterLoad();
}

void CWizardPage::BuildCommon(QWidget* window) {
    const Layout layout = PageLayout();
    m_Title =
        Make<QLabel>(window, layout.title.x(), layout.title.y(), layout.title.width(), layout.title.height());
    m_Title->setObjectName(QStringLiteral("lblTitle"));
    m_Title->setWordWrap(true);

    m_Bar = Make<QWidget>(window, 0, layout.height - BarHeight, layout.width, BarHeight);
    m_Bar->setObjectName(QStringLiteral("pbCommand"));
    m_Separator = Make<QFrame>(m_Bar, 0, 240, 7515, 15);
    m_Separator->setObjectName(QStringLiteral("frmSep"));
    m_Separator->setFrameShape(QFrame::HLine);
    m_Separator->setFrameShadow(QFrame::Sunken);
    const auto button = [](QWidget* parent, const char* name, qint32 left, qint32 top) {
        auto* b = Make<QPushButton>(parent, left, top, ButtonWidth, ButtonHeight);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, an auto-default button becomes the default when it gets the focus; switched
        // off, Enter keeps to the default chosen in UpdateButtons.
        b->setAutoDefault(false);
        return b;
    };
    m_Cancel = button(m_Bar, "cmdCancel", 135, 60);
    m_Back = button(m_Bar, "cmdBack", 6315, 60);
    m_Next = button(m_Bar, "cmdNext", 7515, 60);
    m_End = button(m_Bar, "cmdEnd", 8955, 60);
    // The two dialog buttons are children of the window, not of the bar, because ApplyFormType
    // hides the bar in a dialog and its children with it. The extra 60 puts them level with the
    // bar's buttons.
    const qint32 dialogTop = layout.height - BarHeight + 60;
    m_DialogOk = button(window, "cmdDialogOk", layout.dialogOkLeft, dialogTop);
    m_DialogCancel = button(window, "cmdDialogCancel", layout.dialogCancelLeft, dialogTop);

    connect(m_End, &QPushButton::clicked, this, [this] { Leave(RetEnd); });
    // OK in a dialog reports the same code as End in a wizard.
    connect(m_DialogOk, &QPushButton::clicked, this, [this] { Leave(RetEnd); });
    connect(m_Next, &QPushButton::clicked, this, [this] { Leave(RetNext); });
    connect(m_Back, &QPushButton::clicked, this, [this] { Leave(RetBack); });
    connect(m_Cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(m_DialogCancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
}

void CWizardPage::setFormType(qint32 ft) {
    m_FormType = ft;
    ApplyFormType();
}

void CWizardPage::ApplyFormType() {
    // Before loading, the type is only remembered; Load applies it once the buttons exist.
    if (!m_Window)
        return;
    const bool dialog = m_FormType == DialogForm;
    m_Bar->setVisible(!dialog);
    m_DialogOk->setVisible(dialog);
    m_DialogCancel->setVisible(dialog);
    m_Next->setDefault(!dialog);
    m_DialogOk->setDefault(dialog);
}

void CWizardPage::ShowModal() {
    QWidget* window = Window();
    Guarded("Activate", [this] {
        // The controls are filled before UpdateButtons calls ValidateData, so the buttons start in
        // a state that fits the page's data.
        PrepareControls();
        DataToControls();
        UpdateButtons();
        Activated();
    });
    static_cast<PageWindow*>(window)->exec();
    Unload();
}

void CWizardPage::Unload() {
    if (!m_Window)
        return;
    // The member is cleared before the delete, so anything that runs during destruction finds no
    // window and does nothing. ReleaseControls comes earlier still, while the widgets are alive.
    PageWindow* window = m_Window;
    if (window->isVisible())
        window->CloseByProgram(QDialog::Rejected);
    ReleaseControls();
    m_Window = nullptr;
    delete window;
}

void CWizardPage::UpdateButtons() {
    if (!m_Window)
        return;
    const bool valid = ValidateData();
    if (m_FormType != WizardForm) {
        m_DialogOk->setEnabled(valid);
        m_DialogOk->setDefault(true);
        return;
    }
    // End is open ahead of the last page only while the shortcut holds. Both defaults are cleared
    // first so that the branches below leave exactly one button as default.
    m_End->setEnabled(m_ShortcutToEnd && valid);
    m_End->setDefault(false);
    m_Next->setDefault(false);
    // This test comes first, so a page marked both first and last is treated as the first.
    if (m_FirstTab) {
        m_Back->setEnabled(false);
        m_Next->setEnabled(valid);
        m_Next->setDefault(true);
    } else if (m_LastTab) {
        m_End->setEnabled(valid);
        m_End->setDefault(true);
        m_Back->setEnabled(true);
        m_Next->setEnabled(false);
    } else {
        m_Back->setEnabled(true);
        m_Next->setEnabled(valid);
        m_Next->setDefault(true);
    }
}

void CWizardPage::UserChanged() {
    // After a change by the user, End is no longer offered early, only on the last page.
    m_ShortcutToEnd = false;
    UpdateButtons();
}

void CWizardPage::Leave(qint32 code) {
    Guarded("Button", [this, code] {
        // A refusal keeps the window open and the earlier result code untouched.
        if (!CheckOnLeave(code))
            return;
        m_ButtonRet = code;
        // The data must be taken before the window closes, since ShowModal unloads the controls
        // afterwards. An exception here also skips the close, so the page stays open with its
        // input.
        ControlsToData();
        if (m_Window)
            m_Window->CloseByProgram(QDialog::Accepted);
    });
}

// Neither CheckOnLeave nor ControlsToData is called, so an incomplete page can be left and its
// edits are dropped.
void CWizardPage::CancelPressed() {
    m_ButtonRet = RetCancel;
    if (m_Window)
        m_Window->CloseByProgram(QDialog::Rejected);
}

void CWizardPage::ReportFailure(const char* where, const std::exception* error) {
    // A null error stands for a failure that carries no text of its own.
    const QString text = error ? QString::fromUtf8(error->what()) : QStringLiteral("unknown error");
    g_Trace->BugMessage(
        QStringLiteral("%1.%2: %3")
            .arg(QString::fromLatin1(metaObject()->className()), QString::fromLatin1(where), text));
    QMessageBox::critical(m_Window, m_Window ? m_Window->windowTitle() : QString(), text);
}
