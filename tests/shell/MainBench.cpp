/*
 * Prepares an archive with one plant and one group, a fixed clock and stored settings, then shows
 * the main window and plays its user. Tests store the settings they need before they click a
 * command. Wizards and the live view block the click that opens them, so the helpers work from
 * timers and event filters that run inside those nested event loops.
 */
#include "tests/shell/MainBench.h"

#include "download/ScheduleClock.h"
#include "liveview/FViewVariable.h"
#include "liveview/LiveViewPolling.h"
#include "platform/SettingsStore.h"
#include "shell/AutomaticControl.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"
#include "ui/ProgramFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

MainBench::MainBench() {
    // As the start-up does before it makes the main window.
    InitProgramFont();
    plant = AddPlant(QStringLiteral("Solar farm"));
    group = AddGroup(plant, QStringLiteral("Roof"), 2);
    Select(plant);
    options.setEventDownload(false);
    FixClock(QDate(2024, 3, 12), QTime(9, 0));
}

MainBench::~MainBench() {
    // The window goes before the clock is changed, so it never runs with another time than the
    // fixed one.
    main.reset();
    ScheduleClock::Fix(QDateTime());
}

// The exit code is collected in ended instead of ending the test program, and all hooks are set
// before show. A second call destroys the earlier window, so references to it must not be used
// afterwards.
FMain& MainBench::ShowMain(bool trayAvailable) {
    main = std::make_unique<FMain>();
    main->setEndProgram([this](int code) { ended.append(code); });
    main->Automatic().setTrayAvailable([trayAvailable] { return trayAvailable; });
    main->Automatic().Timer().setInterval(5);
    main->show();
    return *main;
}

void MainBench::StoreDailySchedule(const QDate& firstDue, const QTime& hour, bool confirm, bool stopOnError) {
    CEventSetup schedule;
    schedule.setPeriodEvent(0);
    schedule.setEveryDays(1);
    schedule.setAtHour(hour);
    // With a period of one day the first event falls a day after the start: for 11 March the start
    // is 10 March.
    schedule.setDailyStartEvent(firstDue.addDays(-1));
    schedule.setRequestConfirm(confirm);
    schedule.setDisableAutomaticControlIfError(stopOnError);
    EXPECT_EQ(schedule.NextEventDate(), firstDue);
    schedule.SaveData(QString());
}

// The class name must be set before SaveData, as it keeps these copies apart from the interactive
// settings. The bench's own objects keep their names.
void MainBench::StoreScheduledSettings() {
    CCommConfig comm;
    comm.setClassName(QStringLiteral("CCommConfigAutomatic"));
    comm.SetData(config);
    comm.SaveData(QString());
    CDownloadImpianto chosen;
    chosen.setClassName(QStringLiteral("CDownloadImpiantoAutomatic"));
    chosen.SetData(selection);
    chosen.SaveData(QString());
    CFileDirManager stored;
    stored.setClassName(QStringLiteral("CFileDirManagerAutomatic"));
    stored.SetData(options);
    stored.SaveData(QString());
}

void MainBench::StoreInteractiveSettings() {
    CCommConfig comm;
    comm.SetData(config);
    comm.SaveData(QString());
    selection.SaveData(QString());
    CFileDirManager manual;
    manual.setClassName(QStringLiteral("CFileDirManagerManual"));
    manual.SetData(options);
    manual.SaveData(QString());
}

void MainBench::FixClock(const QDate& day, const QTime& time) {
    ScheduleClock::Fix(QDateTime(day, time));
}

QString MainBench::Shots() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

QStringList RunMainWizard(FMain& window, const char* key, int pages) {
    // Held in an optional so that it can be dropped while the click is still running; otherwise it
    // would take the window that follows the wizard for another page.
    std::optional<PageScript> script(std::in_place);
    QStringList shown;
    for (int i = 0; i < pages - 1; ++i)
        script->Then([](QWidget& page) { PageScript::Click(page, "cmdNext"); });
    script->Then([&](QWidget& page) {
        PageScript::Click(page, "cmdEnd");
        shown = script->Shown();
        // Deferred, because the step now running belongs to the script and must not be destroyed
        // under itself.
        QTimer::singleShot(0, [&script] { script.reset(); });
    });
    auto* button = window.findChild<QToolButton*>(QString::fromLatin1(key));
    EXPECT_TRUE(button && button->isEnabled()) << key;
    if (button && button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton);
    // Still held means End did not drop it; the added entry makes a comparison with the expected
    // pages fail.
    if (script)
        shown = script->Shown() + QStringList{QStringLiteral("(no End)")};
    return shown;
}

ModalWatchdog::ModalWatchdog(int ms) {
    m_Timer.setSingleShot(true);
    // Closing the window lets its nested loop return, so a stuck test fails instead of hanging.
    QObject::connect(&m_Timer, &QTimer::timeout, [] {
        if (QWidget* stuck = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "still open: " << stuck->metaObject()->className();
            stuck->close();
        }
    });
    m_Timer.start(ms);
}

LiveViewUser::LiveViewUser(Read read) : m_Read(std::move(read)) {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
        // Wizard pages are modal too, so the cast gives null until the live view is in front; the
        // timer then tries again.
        auto* view = qobject_cast<FViewVariable*>(QApplication::activeModalWidget());
        if (!view || !view->Polling())
            return;
        m_Timer.stop();
        m_Groups = view->GroupCount();
        // Called after the read's signal, so that closing the view is not done inside it.
        const QPointer<FViewVariable> guarded(view);
        QObject::connect(view->Polling(), &LiveViewPolling::GroupRead, &m_Timer, [this, guarded](int index) {
            QTimer::singleShot(0, &m_Timer, [this, guarded, index] {
                if (guarded)
                    m_Read(*guarded, index);
            });
        });
    });
    m_Timer.start(10);
}

void LiveViewUser::Close(FViewVariable& view, const QString& shot) {
    if (!shot.isEmpty())
        EXPECT_TRUE(view.grab().save(shot)) << shot.toStdString();
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
}

WindowCounter::WindowCounter(const char* className) : m_ClassName(className) {
    qApp->installEventFilter(this);
}

WindowCounter::~WindowCounter() {
    qApp->removeEventFilter(this);
}

// Counts each showing, also of derived classes; a window hidden and shown again counts twice.
// Returning false lets the event go on to its window.
bool WindowCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->inherits(m_ClassName))
        ++count;
    return false;
}
