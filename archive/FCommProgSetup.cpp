/*
 * Shows a ConfigTransfer in a small dialog and drives it. The first showing queues StartRun, which
 * performs the run to its end inside the dialog's event loop, while the run's signals fill the
 * labels, the bar and the warning boxes. Cancelling only asks the run to stop; StartRun closes the
 * window once Run has returned or thrown.
 */
#include "archive/FCommProgSetup.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/Twips.h"
#include "ui/CWizardPage.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <exception>

namespace {
constexpr qint32 WindowWidth = 5925;
constexpr qint32 WindowHeight = 2310;
constexpr int TextCancel = 2001;
} // namespace

FCommProgSetup::FCommProgSetup(QWidget* parent) : PageWindow(parent) {
    setObjectName(QStringLiteral("FCommProgSetup"));
    // Width and height are scaled by their own resolution: at 96 dpi 5925 by 2310 twips give 395
    // by 154 pixels.
    setFixedSize(Twips::ToPixels(WindowWidth, logicalDpiX()), Twips::ToPixels(WindowHeight, logicalDpiY()));
    Label1 = CWizardPage::Make<QLabel>(this, "Label1", 300, 120, 5328, 432);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label5 = CWizardPage::Make<QLabel>(this, "Label5", 300, 660, 5328, 432);
    // Both lines are two lines high: a long text (a redial announced) wraps instead of being cut.
    Label1->setWordWrap(true);
    Label5->setWordWrap(true);
    ProgBarTransfer = CWizardPage::Make<QProgressBar>(this, "ProgBarTransfer", 300, 1140, 5328, 348);
    ProgBarTransfer->setTextVisible(false);
    cmdCancel = CWizardPage::Make<QPushButton>(this, "cmdCancel", 2192, 1776, 1545, 345);
    cmdCancel->setText(LoadResString(TextCancel));

    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_Run.Cancel(); });
    // Esc and the close box act as Cancel; the window closes when the run has stopped.
    setOnUserClose([this] {
        // Cancel sets ReturnValue to false, which would overwrite the result of a run that has
        // already finished.
        if (m_Run.Running())
            m_Run.Cancel();
    });
    connect(&m_Run, &ConfigTransfer::subjectChanged, Label1, &QLabel::setText);
    connect(&m_Run, &ConfigTransfer::stepChanged, Label5, &QLabel::setText);
    connect(&m_Run, &ConfigTransfer::progressChanged, this, &FCommProgSetup::ShowProgress);
    // Sender and receiver live in one thread, so the signal is a direct call and the box holds the
    // run until it is answered.
    connect(&m_Run, &ConfigTransfer::warning, this, &FCommProgSetup::ShowWarning);
}

FCommProgSetup::~FCommProgSetup() = default;

bool FCommProgSetup::Create(std::shared_ptr<CCommConfig> settings, const CListRemotePhoneNumber* remote) {
    return m_Run.Create(std::move(settings), remote, this);
}

void FCommProgSetup::ShowModal() {
    exec();
}

void FCommProgSetup::showEvent(QShowEvent* event) {
    PageWindow::showEvent(event);
    // The run starts once, after the window is on the screen.
    if (!m_Activated) {
        m_Activated = true;
        setWindowTitle(LoadResString(m_Run.TitleId()));
        // Queued, because Run blocks and would keep this show event from finishing.
        QTimer::singleShot(0, this, &FCommProgSetup::StartRun);
    }
}

void FCommProgSetup::StartRun() {
    try {
        m_Run.Run();
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("FCommProgSetup: ") + QString::fromLocal8Bit(error.what()));
        // ReturnValue starts as true, so a run that threw early could otherwise pass for a
        // success.
        m_Run.setReturnValue(false);
        QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(error.what()));
    }
    // Accepted in both cases: the outcome is read from ReturnValue, not from the dialog code.
    CloseByProgram(QDialog::Accepted);
}

void FCommProgSetup::ShowWarning(const QString& text) {
    QMessageBox::warning(this, LoadResString(ConfigTransfer::WarningTitle), text);
}

void FCommProgSetup::ShowProgress(qint32 value, qint32 maximum) {
    // The range goes first, because QProgressBar ignores a value outside it. For the same reason
    // 105 of 100 is set as 100.
    ProgBarTransfer->setMaximum(maximum);
    ProgBarTransfer->setValue(std::min(value, maximum));
}
