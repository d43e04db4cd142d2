/*
 * Shows one download or reset run in a modal window and answers the run's questions and messages.
 * Execute prepares the run and enters the modal loop; the first show event queues StartRun, which
 * calls the run on the window's own thread and closes the window afterwards. The run's signals
 * drive the labels and the progress bar. While m_Running is set, attempts to close the window only
 * cancel the run.
 */
#include "download/FCommDownloadData.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/ProgramError.h"
#include "platform/Twips.h"
#include "ui/ProgramFont.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
// Sizes and positions are in twips, 1440 to the inch: at 96 dpi 15 twips make one pixel, so the
// window is 395 by 154 pixels.
constexpr qint32 kWidth = 5925;
constexpr qint32 kHeight = 2310;
} // namespace

FCommDownloadData::FCommDownloadData(QWidget* parent)
    : PageWindow(parent), m_Run(*this), m_Label1(new QLabel(this)), m_Label5(new QLabel(this)),
      m_ProgBarTransfer(new QProgressBar(this)), m_cmdCancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("FCommDownloadData"));
    setModal(true);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label5->setObjectName(QStringLiteral("Label5"));
    m_ProgBarTransfer->setObjectName(QStringLiteral("ProgBarTransfer"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QLabel* label : {m_Label1, m_Label5}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_ProgBarTransfer->setTextVisible(false);
    ApplyProgramFont(this);
    // Copied after ApplyProgramFont, so that the bold face is derived from the program's font.
    QFont bold = m_Label1->font();
    bold.setBold(true);
    m_Label1->setFont(bold);
    setFixedSize(Twips::ToPixels(kWidth, logicalDpiX()), Twips::ToPixels(kHeight, logicalDpiY()));
    Place(m_Label1, 300, 120, 5328, 432);
    Place(m_Label5, 300, 660, 5328, 432);
    Place(m_ProgBarTransfer, 300, 1140, 5328, 348);
    Place(m_cmdCancel, 2192, 1776, 1545, 345);
    m_cmdCancel->setText(LoadResString(2001));
    // Push buttons in a QDialog are auto-default otherwise, and Enter would then cancel the run.
    m_cmdCancel->setAutoDefault(false);

    connect(m_cmdCancel, &QPushButton::clicked, this, &FCommDownloadData::CancelRun);
    connect(&m_Run, &DownloadRun::PlantTextChanged, this,
            [this](const QString& text) { SetStep(m_Label1, text); });
    connect(&m_Run, &DownloadRun::StepTextChanged, this,
            [this](const QString& text) { SetStep(m_Label5, text); });
    connect(&m_Run, &DownloadRun::ProgressRange, this, &FCommDownloadData::SetRange);
    connect(&m_Run, &DownloadRun::ProgressValue, m_ProgBarTransfer, &QProgressBar::setValue);
}

FCommDownloadData::~FCommDownloadData() = default;

void FCommDownloadData::Place(QWidget* control, qint32 left, qint32 top, qint32 width, qint32 height) {
    const qint32 dpiX = logicalDpiX(), dpiY = logicalDpiY();
    control->setGeometry(Twips::ToPixels(left, dpiX), Twips::ToPixels(top, dpiY),
                         Twips::ToPixels(width, dpiX), Twips::ToPixels(height, dpiY));
}

bool FCommDownloadData::Create(const CCommConfig& cc, CDownloadImpianto* di, CFileDirManager* fdmm) {
    m_Created = m_Run.Create(cc, di, fdmm, this);
    return m_Created;
}

void FCommDownloadData::SetRange(qint32 minimum, qint32 maximum) {
    // In this order no step leaves the minimum above the maximum.
    m_ProgBarTransfer->setMinimum(0);
    m_ProgBarTransfer->setValue(0);
    // For example, going from 10..50 at 30 to 100..200: the range becomes 0..50, the value 0, the
    // range 0..1, then 0..200, then 100..200.
    m_ProgBarTransfer->setMaximum(1);
    m_ProgBarTransfer->setMaximum(maximum);
    m_ProgBarTransfer->setMinimum(minimum);
    // Needed because Qt resets a bar whose value falls outside its new range, as 0 does once the
    // minimum is 100.
    m_ProgBarTransfer->setValue(minimum);
}

void FCommDownloadData::SetStep(QLabel* label, const QString& text) {
    label->setText(text);
    // Paints at once: the run occupies this thread, so an ordinary update would wait until events
    // are next processed.
    label->repaint();
}

void FCommDownloadData::showEvent(QShowEvent* event) {
    PageWindow::showEvent(event);
    if (m_Activated)
        return;
    // The window can be shown more than once, but the run must start only the first time.
    m_Activated = true;
    // Deferred until the show event has returned and the modal loop is turning, so that done() has
    // a loop to end.
    QTimer::singleShot(0, this, &FCommDownloadData::StartRun);
}

void FCommDownloadData::StartRun() {
    setWindowTitle(LoadResString(m_Run.CaptionText()));
    m_Running = true;
    try {
        // An exception must not travel through Qt's event loop; it is traced here and the window
        // still closes.
        m_Run.Run();
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("Errore imprevisto durante lo scarico: ") +
                            QString::fromLocal8Bit(error.what()));
    }
    // Cleared before done(), since closeEvent and reject hold the window open while it is set.
    m_Running = false;
    // The dialog code is the same however the run ended; callers take the outcome from Report.
    done(QDialog::Accepted);
}

void FCommDownloadData::CancelRun() {
    if (m_Running)
        m_Run.Cancel();
}

void FCommDownloadData::CancelToResume() {
    // Set before cancelling, so that it already holds if the run asks its question during the
    // Cancel call.
    m_ResumeOnCancel = true;
    CancelRun();
}

void FCommDownloadData::closeEvent(QCloseEvent* event) {
    // The close box cancels; the window closes when the run has ended.
    if (m_Running) {
        CancelRun();
        // Closing now would take the window away while StartRun is still on the stack.
        event->ignore();
        return;
    }
    PageWindow::closeEvent(event);
}

// QDialog sends Esc here without a close event, so the running case needs its own check.
void FCommDownloadData::reject() {
    if (m_Running) {
        CancelRun();
        return;
    }
    PageWindow::reject();
}

bool FCommDownloadData::AskYesNo(const QString& text, Title title) {
    // The question is recognised by its whole text, so the run must pass string 244 unaltered.
    // Other questions still open a box.
    if (m_ResumeOnCancel && text == LoadResString(244))
        return true;
    const QString caption = title == Title::Communication ? LoadResString(209) : ProgramTitle();
    // Esc or the box's close button counts as No.
    return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void FCommDownloadData::ShowError(const QString& text) {
    QMessageBox::warning(this, LoadResString(209), text);
}

void FCommDownloadData::ShowNotice(const QString& text) {
    QMessageBox::warning(this, ProgramTitle(), text);
}

void FCommDownloadData::ShowProgramFault(const QString& text) {
    QMessageBox::critical(this, ProgramTitle(), text);
}

DownloadRunReport FCommDownloadData::Report() const {
    // Positional: the order must match the fields of DownloadRunReport, where swapped booleans
    // would still compile.
    return {m_Run.Result(), m_Run.ReturnValue(), m_Run.AutomaticReadError(), m_Run.NameFileError(),
            m_Run.ErrorFileWritten()};
}

DownloadRunReport FCommDownloadData::Execute(QWidget* parent, const CCommConfig& cc, CDownloadImpianto& di,
                                             CFileDirManager* fdmm, qint32 action, qint32 resetCommands) {
    FCommDownloadData window(parent);
    // The action comes first because the run's title and its way of telling failures depend on it.
    window.setAction(action);
    window.setListResetCmd(resetCommands);
    if (window.Create(cc, &di, fdmm))
        window.exec();
    else
        window.m_Run.Run(); // tells why, as the run kind tells its failures
    // The report is built by value while the window, and the run inside it, still exist.
    return window.Report();
}
