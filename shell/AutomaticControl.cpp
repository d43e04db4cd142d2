/*
 * Runs scheduled downloads while the main window is hidden behind a tray icon, or minimised where
 * no icon can be had. Start switches the mode on with a one-second timer; Tick compares the
 * schedule with the clock, asks for confirmation if required, runs the download, then advances and
 * saves the schedule. Stop ends the mode and brings the window back, whereas Shutdown only
 * releases the timer and icon. m_Active and the main window's busy flag hold this together,
 * because ticks and user commands can arrive while a question is open.
 */
#include "shell/AutomaticControl.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/DownloadRun.h"
#include "download/FCommDownloadData.h"
#include "download/ScheduleClock.h"
#include "shell/AppAutoStart.h"
#include "shell/FMain.h"
#include "ui/CTrayIcon.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
constexpr int TickMilliseconds = 1000;
constexpr int TextDisableControl = 500;
constexpr int TextExit = 501;
constexpr int TextPlantGone = 246;
constexpr int TextGroupErrors = 700;
constexpr int TextConfirmDownload = 1991;
constexpr int TextDueNotMoved = 1992;

QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}
QString TimeText(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}
} // namespace

AutomaticControl::AutomaticControl(FMain& main)
    : QObject(&main), m_Main(main), tmrVerifyEvent(new QTimer(this)), mnuTray(new QMenu(&main)),
      m_TrayAvailable(&QSystemTrayIcon::isSystemTrayAvailable) {
    tmrVerifyEvent->setObjectName(QStringLiteral("tmrVerifyEvent"));
    tmrVerifyEvent->setInterval(TickMilliseconds);
    connect(tmrVerifyEvent, &QTimer::timeout, this, &AutomaticControl::Tick);

    mnuTray->setObjectName(QStringLiteral("mnuTray"));
    mnuTray->setTitle(QStringLiteral("TrayMenu"));
    // Captions are string ids until the window's load puts the texts in place.
    mnuTrayDisableControl = new QAction(QString::number(TextDisableControl), &main);
    mnuTrayDisableControl->setObjectName(QStringLiteral("mnuTrayDisableControl"));
    mnuTrayExit = new QAction(QString::number(TextExit), &main);
    mnuTrayExit->setObjectName(QStringLiteral("mnuTrayExit"));
    mnuTray->addAction(mnuTrayDisableControl);
    mnuTray->addAction(mnuTrayExit);
    mnuTray->setDefaultAction(mnuTrayDisableControl);
    connect(mnuTrayDisableControl, &QAction::triggered, this, &AutomaticControl::Stop);
    connect(mnuTrayExit, &QAction::triggered, &m_Main, &FMain::ExitProgram);
}

AutomaticControl::~AutomaticControl() {
    Shutdown();
}

// A past date is due whatever its time, so a missed event is caught up. For 10 May 08:00, 07:59
// that day is too early, while 08:00 that day and 00:00 on 11 May are both due.
bool AutomaticControl::IsDue(const QDate& nextDate, const QTime& nextTime, const QDate& today,
                             const QTime& now) {
    if (nextDate > today)
        return false;
    return !(nextDate == today && nextTime > now);
}

QString AutomaticControl::NextEventTip() const {
    return m_Main.EventSetup().NextEventText();
}

void AutomaticControl::Start() {
    g_Trace->BugMessage(QStringLiteral("Creazione della classe per l'icona sulla status bar"));
    CreateIcon();
    // Saved at once, so the setting already says on if the program ends without Stop.
    AppAutoStart::SetAutoStart();
    m_Active = true;
    // At the window's load the start-up shows the window all the same.
    if (!m_Main.Loading())
        PutAway();
    else if (m_TrayMissing)
        m_Main.ShowStatus(NextEventTip());
    tmrVerifyEvent->start();
}

// Called by Start, and again by Tick once a missing notification area appears. m_TrayMissing comes
// out true if the area is absent or Create throws; the mode then carries on without an icon.
void AutomaticControl::CreateIcon() {
    // A new icon replaces the old one, which goes with its object.
    m_TrayIcon = std::make_unique<CTrayIcon>();
    connect(m_TrayIcon.get(), &CTrayIcon::TrayMessage, this, &AutomaticControl::TrayMessage);
    m_TrayMissing = !m_TrayAvailable();
    try {
        m_TrayIcon->Create(&m_Main, m_Main.windowIcon(), NextEventTip());
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("Icona di notifica non creata: ") +
                            QString::fromUtf8(error.what()));
        m_TrayMissing = true;
    }
    if (m_TrayMissing)
        g_Trace->BugMessage(QStringLiteral("Area di notifica assente: finestra ridotta a icona"));
}

// Without an icon a hidden window would leave the user nothing to click, so it is only minimised
// and the next event goes to the status line instead of the tip.
void AutomaticControl::PutAway() {
    if (m_TrayMissing) {
        m_Main.ShowStatus(NextEventTip());
        m_Main.showMinimized();
    } else {
        m_Main.ShowStatus(QString());
        m_Main.hide();
    }
}

// Also reached from Tick and RunAutomaticDownload, not just from the tray. If a question is open,
// closing it lets the waiting Tick go on, which then finds m_Active false and starts no run.
void AutomaticControl::Stop() {
    tmrVerifyEvent->stop();
    AppAutoStart::ResetAutoStart();
    m_Active = false;
    m_TrayIcon.reset();
    // The status line holds the tip only while the icon is missing, so this test must come before
    // the flag is reset.
    if (m_TrayMissing)
        m_Main.ShowStatus(QString());
    m_TrayMissing = false;
    CloseQuestion();
    m_Main.showNormal();
    m_Main.raise();
    m_Main.activateWindow();
}

// Unlike Stop, this leaves the saved setting alone, so a mode that was on resumes at the next
// start. A second call, such as the destructor's, finds nothing left to do.
void AutomaticControl::Shutdown() {
    tmrVerifyEvent->stop();
    m_Active = false;
    m_TrayIcon.reset();
}

void AutomaticControl::CloseQuestion() {
    if (m_Question)
        m_Question->done(QMessageBox::No);
}

void AutomaticControl::RefreshTip() {
    if (m_TrayIcon)
        m_TrayIcon->setTip(NextEventTip());
    if (m_TrayMissing)
        m_Main.ShowStatus(NextEventTip());
}

void AutomaticControl::TrayMessage(qint32 Message, qint32) {
    // The mode cannot be stopped in the middle of a run.
    if (m_bAutomaticDownload)
        return;
    // Acted on once the icon's own signal has returned: stopping releases the icon.
    if (Message == CTrayIcon::LeftButtonDouble)
        QMetaObject::invokeMethod(this, &AutomaticControl::Stop, Qt::QueuedConnection);
    else if (Message == CTrayIcon::RightButtonUp)
        QMetaObject::invokeMethod(this, &AutomaticControl::ShowTrayMenu, Qt::QueuedConnection);
}

void AutomaticControl::ShowTrayMenu() {
    // Aligned with its right edge at the mouse.
    const QPoint at = QCursor::pos() - QPoint(mnuTray->sizeHint().width(), 0);
    // With the mouse at x = 1000 and a menu 160 wide, it opens at x = 840.
    mnuTray->popup(at);
}

void AutomaticControl::Tick() {
    if (!m_Active)
        return;
    if (m_TrayMissing && m_TrayAvailable()) {
        // The notification area has come: the icon takes the window's place.
        CreateIcon();
        if (!m_TrayMissing && !m_Main.Busy().Busy()) {
            m_Main.ShowStatus(QString());
            // A window the user has restored in the meantime stays open.
            if (m_Main.isMinimized())
                m_Main.hide();
        }
    }
    // A command of the main window, an earlier tick's question or run.
    if (m_Main.Busy().Busy())
        return;
    CEventSetup& schedule = m_Main.EventSetup();
    const QDate today = ScheduleClock::Today();
    const QTime now = ScheduleClock::TimeOfDay();
    if (!IsDue(schedule.NextEventDate(), schedule.NextEventTime(), today, now))
        return;
    g_Trace->BugMessage(QStringLiteral("Evento scaduto!! Data ora impostati:") +
                        DateText(schedule.NextEventDate()) + QStringLiteral(" ") +
                        TimeText(schedule.NextEventTime()) + QStringLiteral("Data ora attuale:") +
                        DateText(today) + QStringLiteral(" ") + TimeText(now));
    {
        // Held across the question and the run: the timer keeps firing inside the question's event
        // loop, and the busy check above turns those ticks away.
        BusyFlag::Scope busy(m_Main.Busy());
        // The lambda lets every early return skip the remaining work and still reach
        // EndIfExitPending below, which runs after the scope has given up the busy flag.
        [&] {
            if (schedule.RequestConfirm()) {
                const bool yes = Confirmed();
                // A stop or an exit chosen while the question was open wins.
                if (!m_Active || m_Main.ExitPending())
                    return;
                if (!yes) {
                    // A "No" ends the whole mode, not just this event.
                    Stop();
                    return;
                }
            }
            // Copied because SetNextEvent replaces the values they are compared with afterwards.
            const QDate dueDate = schedule.NextEventDate();
            const QTime dueTime = schedule.NextEventTime();
            // On false the mode was stopped or the session is ending; the schedule is neither
            // advanced nor saved.
            if (!RunAutomaticDownload())
                return;
            schedule.SetNextEvent();
            // Measured against the old due time, not the clock: after 10 May 08:00, another 10 May
            // 08:00 stops the mode, while 11 May 08:00 is accepted. A next time that has advanced
            // but is already past is accepted too and comes due at the following tick.
            if (QDateTime(schedule.NextEventDate(), schedule.NextEventTime()) <=
                QDateTime(dueDate, dueTime)) {
                // The same due time would run the download at every tick.
                g_Trace->BugMessage(
                    QStringLiteral("Scadenza successiva non avanzata: controllo automatico fermato"));
                Stop();
                m_Main.ShowMessage(LoadResString(TextDueNotMoved));
                return;
            }
            schedule.SaveData(QString());
            RefreshTip();
        }();
    }
    m_Main.EndIfExitPending();
}

// m_Question points at this local box only while exec waits, so that CloseQuestion can end it from
// outside. The answer then reads as "No", which is why Tick checks m_Active before looking at it.
bool AutomaticControl::Confirmed() {
    QMessageBox question(QMessageBox::Question, ProgramTitle(), LoadResString(TextConfirmDownload),
                         QMessageBox::Yes | QMessageBox::No, &m_Main);
    question.setObjectName(QStringLiteral("ConfirmDownload"));
    m_Question = &question;
    const int answer = question.exec();
    m_Question = nullptr;
    return answer == QMessageBox::Yes;
}

// True lets Tick advance the schedule, even after some failed runs. False means that the session
// ended or that Stop has already been called here.
bool AutomaticControl::RunAutomaticDownload() {
    // While this is set, TrayMessage ignores clicks on the icon.
    m_bAutomaticDownload = true;
    const DownloadRunReport report =
        FCommDownloadData::Execute(&m_Main, m_Main.CommConfigAutomatic(), m_Main.DownloadImpiantoAutomatic(),
                                   &m_Main.FileDirManagerAutomatic(), DownloadRun::ScheduledDownload);
    m_bAutomaticDownload = false;
    // The session ended during the run: it was kept for a resume and the
    // mode stays on for the next start.
    if (!m_Active || m_Main.ExitPending())
        return false;
    // An error file is reported even if the run completed; a read error without one only if the
    // run failed.
    if (report.ErrorFileWritten || (!report.ReturnValue && report.AutomaticReadError))
        m_Main.ShowMessage(FormatResString(TextGroupErrors, report.NameFileError));
    switch (report.outcome) {
    case DownloadRun::Outcome::Completed:
        return true;
    case DownloadRun::Outcome::Failed:
    case DownloadRun::Outcome::NotStarted: // the resume store could not be opened
        // Only failures with an error file or a read error are left to the user's setting; any
        // other failure falls through to the Stop at the end.
        if (report.ErrorFileWritten || report.AutomaticReadError) {
            if (m_Main.EventSetup().DisableAutomaticControlIfError()) {
                Stop();
                return false;
            }
            // Counts as done, so the schedule moves on and the failed download is not repeated at
            // the next tick.
            return true;
        }
        break;
    case DownloadRun::Outcome::PlantMissing:
        // Nobody watched the run: the plant must be chosen again.
        m_Main.ShowMessage(LoadResString(TextPlantGone));
        break;
    case DownloadRun::Outcome::Cancelled:
        break;
    }
    // Cancelled runs, a missing plant and failures without read errors end here: the mode goes
    // off, its saved setting too, and the window returns.
    Stop();
    return false;
}
