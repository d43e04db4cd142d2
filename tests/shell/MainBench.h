#pragma once

#include "shell/FMain.h"
#include "tests/download/RunBench.h"
#include "tests/support/BoxAnswerer.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class FViewVariable;

// The main window over a test archive and, where a run is needed, the
// simulated plant of the download tests: a plant "Solar farm" with the
// group "Roof" at address 2 on COM1, scheduled settings that download its
// measures into `outFolder`, a fixed schedule clock and a tick of a few
// milliseconds. The window's end of the program is recorded, not carried out.
class MainBench : public RunBench {
protected:
    MainBench();
    ~MainBench() override;

    // A window made and shown (its load runs), with its tick shortened.
    FMain& ShowMain(bool trayAvailable = true);
    // The schedule stored for the next load: daily at `hour` from the day
    // before `firstDue`, so the first due time is `firstDue` at `hour`.
    void StoreDailySchedule(const QDate& firstDue, const QTime& hour, bool confirm = false,
                            bool stopOnError = false);
    // Stores the settings of the scheduled download (RunBench's settings).
    void StoreScheduledSettings();
    // The same for the interactive commands (manual download, reset, live view).
    void StoreInteractiveSettings();
    static void FixClock(const QDate& day, const QTime& time);
    // The folder the screenshots are saved in.
    static QString Shots();

    qint32 plant = 0;
    qint32 group = 0;
    std::unique_ptr<FMain> main;
    QList<int> ended;
};

// A wizard of the main window: Next through its pages, End on the last; the
// script ends with the wizard, leaving the window that follows to its run.
// What was shown, with "(no End)" last when the wizard stopped short.
QStringList RunMainWizard(FMain& window, const char* key, int pages);

// Fails the test and closes the modal window still open `ms` after it was made.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int ms);

private:
    QTimer m_Timer;
};

// Plays the user of the live view the main window opens: once the first
// view's polling runs, `read` is called on the event loop after each group
// read (the view, the group's index); it closes the view when it has seen enough.
class LiveViewUser {
public:
    using Read = std::function<void(FViewVariable& view, int index)>;
    explicit LiveViewUser(Read read);

    // The groups of the view; -1 until one was seen.
    int groups() const { return m_Groups; }
    // Saves the view's picture in the file `shot` when one is named, then
    // closes the view by its button.
    static void Close(FViewVariable& view, const QString& shot = QString());

private:
    Read m_Read;
    int m_Groups = -1;
    QTimer m_Timer;
};

// Counts the scheduled download windows shown while it lives.
class WindowCounter : public QObject {
public:
    explicit WindowCounter(const char* className);
    ~WindowCounter() override;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* m_ClassName;
};
