#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>

class CTrayIcon;
class FMain;
class QAction;
class QMenu;
class QMessageBox;
class QTimer;

// Automatic control of the main window: the program waits as an icon in the
// notification area and runs the scheduled download whenever the schedule
// says it is due, one run at a time and never while another window of the
// main window works. Without a notification area the window is minimised
// instead and the status strip shows the next due time; the icon is tried
// again at every tick.
class AutomaticControl : public QObject {
    Q_OBJECT
public:
    explicit AutomaticControl(FMain& main);
    ~AutomaticControl() override;

    // Due when its date is before today, or is today at a time not later than now.
    static bool IsDue(const QDate& nextDate, const QTime& nextTime, const QDate& today, const QTime& now);

    bool Active() const { return m_Active; }
    // True while the scheduled download window is open.
    bool AutomaticDownload() const { return m_bAutomaticDownload; }
    void Start();
    void Stop();
    // The program ends: timer and icon go, "AutoStart" keeps its value.
    void Shutdown();
    // Closes question 1991 if it is open; the tick then does nothing more.
    void CloseQuestion();
    QString NextEventTip() const;
    // The scheduled download; true when it counts as done.
    bool RunAutomaticDownload();

    CTrayIcon* TrayIcon() const { return m_TrayIcon.get(); }
    QTimer& Timer() { return *tmrVerifyEvent; }
    QMenu& TrayMenu() { return *mnuTray; }
    // Whether the desktop has a notification area now (the system's answer by default).
    void setTrayAvailable(std::function<bool()> available) { m_TrayAvailable = std::move(available); }
    // Whether the window was put away without an icon.
    bool TrayMissing() const { return m_TrayMissing; }

private:
    void Tick();
    void TrayMessage(qint32 Message, qint32 ID);
    void ShowTrayMenu();
    void CreateIcon();
    // Out of sight: hidden with an icon, minimised without one.
    void PutAway();
    void RefreshTip();
    bool Confirmed();

    FMain& m_Main;
    QTimer* tmrVerifyEvent;
    QMenu* mnuTray;
    QAction* mnuTrayDisableControl;
    QAction* mnuTrayExit;
    std::unique_ptr<CTrayIcon> m_TrayIcon;
    QPointer<QMessageBox> m_Question;
    std::function<bool()> m_TrayAvailable;
    bool m_Active = false;
    bool m_bAutomaticDownload = false;
    bool m_TrayMissing = false;
};
