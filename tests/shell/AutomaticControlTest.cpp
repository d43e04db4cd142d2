// Automatic control of the main window offscreen, with a fixed schedule
// clock and a tick of a few milliseconds; the scheduled downloads run
// against the simulated plant.
#include "shell/AutomaticControl.h"
#include "comm/CProcessError.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "download/FCommDownloadData.h"
#include "download/ResumeStoreFile.h"
#include "platform/DialLinkObj.h"
#include "platform/DialingSettings.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "shell/AppAutoStart.h"
#include "tests/download/WorkbookFault.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/shell/MainBench.h"
#include "tests/sim/SimModem.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/PageScript.h"
#include "ui/CTrayIcon.h"
#include "ui/DesktopHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cerrno>

namespace {
using Kind = LogRing::Kind;
const QDate Today(2024, 3, 12);

// The icon's picture as the desktop would activate it.
void Activate(FMain& window, QSystemTrayIcon::ActivationReason reason) {
    CTrayIcon* icon = window.Automatic().TrayIcon();
    ASSERT_NE(icon, nullptr);
    auto* tray = icon->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    emit tray->activated(reason);
}

QString MessageText(FMain& window) {
    auto* text = window.findChild<QPlainTextEdit*>("txtMessage");
    return text->isVisible() ? text->toPlainText() : QString();
}

QString StoredDue() {
    return SettingsStore::GetSetting(QStringLiteral("CEventSetup"), QStringLiteral("m_NextEventDate"));
}
} // namespace

class AutomaticControlTest : public MainBench {
protected:
    AutomaticControlTest() { StoreScheduledSettings(); }
    // Five records to download.
    void SmallRing() { AddRing(Device(2), Kind::Measures, 0, 5); }
    QStringList AllWorkbooks() const {
        QStringList paths;
        for (const QString& name :
             QDir(outFolder).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
            paths.append(QDir(outFolder).filePath(name));
        return paths;
    }
    // A window loaded with automatic control on.
    FMain& ShowInAutomaticControl(bool trayAvailable = true) {
        AppAutoStart::SetAutoStart();
        FMain& window = ShowMain(trayAvailable);
        EXPECT_TRUE(window.Automatic().Active());
        return window;
    }
};

// Due when the date is before today, or is today at a time not later than now.
TEST(AutomaticControlDue, DueTestAtItsEdges) {
    const QDate today(2024, 3, 12);
    const QTime now(9, 0, 0);
    const struct {
        QDate date;
        QTime time;
        bool due;
    } cases[] = {{today.addDays(-1), QTime(23, 0), true},
                 {today, QTime(9, 0, 1), false},
                 {today, now, true},
                 {today, QTime(0, 0), true},
                 {today.addDays(1), QTime(0, 0), false},
                 {today.addDays(-400), QTime(23, 59, 59), true}};
    for (const auto& c : cases)
        EXPECT_EQ(AutomaticControl::IsDue(c.date, c.time, today, now), c.due)
            << c.date.toString().toStdString() << " " << c.time.toString().toStdString();
}

// At a start with "AutoStart" on the mode runs with the window visible; a
// tick before the due time does nothing; a due time asks question 1991
// (at the second it is reached); No stops the mode and keeps the due time.
TEST_F(AutomaticControlTest, ConfirmationNoStopsAndKeepsTheDueTime) {
    StoreDailySchedule(Today, QTime(9, 30), true);
    BoxAnswerer answers(false);
    WindowCounter downloads("FCommDownloadData");
    FMain& window = ShowInAutomaticControl();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Automatic().TrayIcon()->Tip(), window.EventSetup().NextEventText());
    QTest::qWait(100);
    EXPECT_TRUE(answers.seen.isEmpty());
    const QString due = StoredDue();

    FixClock(Today, QTime(9, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.seen.size() == 1; }));
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen.first(), LoadResString(301) + u'|' + LoadResString(1991));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().Active(); }));
    EXPECT_EQ(downloads.count, 0);
    EXPECT_EQ(window.Automatic().TrayIcon(), nullptr);
    EXPECT_FALSE(AppAutoStart::IsAutoStart());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(StoredDue(), due);
    EXPECT_EQ(window.EventSetup().NextEventDate(), Today);
}

// A stop or an exit chosen from the icon while the question is open closes
// it; no run follows. The exit ends the program with the mode kept on.
TEST_F(AutomaticControlTest, StopOrExitWhileTheQuestionIsOpenWins) {
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit);
        StoreDailySchedule(Today, QTime(8, 0), true);
        WindowCounter downloads("FCommDownloadData");
        // The question's own loop runs until it closes: the icon is used from a timer.
        QPointer<QMessageBox> question;
        QTimer user;
        FMain* shown = nullptr;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown || question || !box || box->objectName() != QStringLiteral("ConfirmDownload"))
                return;
            question = box;
            if (exit)
                shown->Automatic().TrayMenu().actions().at(1)->trigger();
            else
                Activate(*shown, QSystemTrayIcon::DoubleClick);
        });
        user.start(10);
        ended.clear();
        FMain& window = ShowInAutomaticControl();
        shown = &window;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().Active(); }));
        EXPECT_TRUE(question.isNull() || !question->isVisible());
        QTest::qWait(50);
        EXPECT_EQ(downloads.count, 0);
        EXPECT_EQ(window.EventSetup().NextEventDate(), Today);
        EXPECT_EQ(ended, exit ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(AppAutoStart::IsAutoStart(), exit);
    }
}

// The icon: a double-click stops the mode; the right button shows the two
// entries; Exit ends the program with "AutoStart" still on.
TEST_F(AutomaticControlTest, TrayIconStopsAndExits) {
    StoreDailySchedule(Today.addDays(1), QTime(8, 0));
    FMain& window = ShowMain();
    QToolButton* activate = window.findChild<QToolButton*>("ActivateControl");
    QTest::mouseClick(activate, Qt::LeftButton);
    EXPECT_TRUE(window.Automatic().Active());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(AppAutoStart::IsAutoStart());
    Activate(window, QSystemTrayIcon::DoubleClick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().Active(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(AppAutoStart::IsAutoStart());

    QTest::mouseClick(activate, Qt::LeftButton);
    Activate(window, QSystemTrayIcon::Context);
    QMenu& menu = window.Automatic().TrayMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(0)->text(), LoadResString(500));
    EXPECT_EQ(menu.actions().at(1)->text(), LoadResString(501));
    EXPECT_EQ(menu.defaultAction(), menu.actions().at(0));
    EXPECT_TRUE(menu.grab().save(Shots() + QStringLiteral("/TrayMenu.png")));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().at(1)).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == QList<int>{0}; }));
    ASSERT_EQ(ended, QList<int>{0});
    EXPECT_TRUE(AppAutoStart::IsAutoStart());
    EXPECT_EQ(window.Automatic().TrayIcon(), nullptr);
    EXPECT_FALSE(SettingsStore::GetSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft")).isEmpty());
}

// A run that falls due while a command's window is open waits until it has closed.
TEST_F(AutomaticControlTest, NoRunWhileAManualWindowIsOpen) {
    SmallRing();
    StoreDailySchedule(Today, QTime(9, 30));
    WindowCounter downloads("FCommDownloadData");
    FMain& window = ShowInAutomaticControl();
    {
        // The script ends with the wizard: the run's window is not its to close.
        PageScript script;
        script.Then([&](QWidget& page) {
            FixClock(Today, QTime(10, 0));
            QTest::qWait(100);
            EXPECT_EQ(downloads.count, 0);
            EXPECT_EQ(window.EventSetup().NextEventDate(), Today);
            PageScript::Click(page, "cmdCancel");
        });
        QTest::mouseClick(window.findChild<QToolButton*>("ManualDataDownload"), Qt::LeftButton);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.EventSetup().NextEventDate() == Today.addDays(1); }, 30000));
    ASSERT_EQ(window.EventSetup().NextEventDate(), Today.addDays(1));
    EXPECT_EQ(downloads.count, 1);
    EXPECT_TRUE(window.Automatic().Active());
    EXPECT_EQ(window.Automatic().TrayIcon()->Tip(), window.EventSetup().NextEventText());
}

// Missed periods are caught up one run per tick from the stored due time.
TEST_F(AutomaticControlTest, CatchUpRunsOnePerTick) {
    SmallRing();
    const struct {
        QTime now;
        int runs;
        QDate due;
    } cases[] = {{QTime(9, 0), 3, Today}, {QTime(11, 0), 4, Today.addDays(1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        FixClock(Today, c.now);
        StoreDailySchedule(Today.addDays(-3), QTime(10, 0));
        WindowCounter downloads("FCommDownloadData");
        FMain& window = ShowInAutomaticControl();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.EventSetup().NextEventDate() == c.due; }, 60000));
        ASSERT_EQ(window.EventSetup().NextEventDate(), c.due);
        QTest::qWait(100);
        EXPECT_EQ(downloads.count, c.runs);
        CEventSetup stored;
        stored.LoadData(QString());
        EXPECT_EQ(stored.NextEventDate(), c.due);
        EXPECT_TRUE(window.Automatic().Active());
        EXPECT_TRUE(MessageText(window).isEmpty());
    }
}

// A group that refuses the run is written to the error file: message 700
// with its path; the mode stays on with the due time advanced unless the
// schedule asks to stop on errors. OK clears the message.
TEST_F(AutomaticControlTest, GroupErrorsShowMessage700AndStopWhenAsked) {
    Device(2).setPassword(4321);
    for (const bool stopOnError : {false, true}) {
        SCOPED_TRACE(stopOnError);
        StoreDailySchedule(Today, QTime(8, 0), false, stopOnError);
        const QString due = StoredDue();
        FMain& window = ShowInAutomaticControl();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !MessageText(window).isEmpty(); }, 30000));
        QTest::qWait(50);
        const QString text = MessageText(window);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Warning !!!! A communication error")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(outFolder + QStringLiteral("/Error_"))) << text.toStdString();
        EXPECT_EQ(window.Automatic().Active(), !stopOnError);
        EXPECT_EQ(window.EventSetup().NextEventDate(), stopOnError ? Today : Today.addDays(1));
        EXPECT_EQ(StoredDue() == due, stopOnError);
        if (!stopOnError) {
            EXPECT_EQ(window.Automatic().TrayIcon()->Tip(), window.EventSetup().NextEventText());
        } else {
            window.show();
            EXPECT_TRUE(window.grab().save(Shots() + QStringLiteral("/FMain_message700.png")));
        }
        QTest::mouseClick(window.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(MessageText(window).isEmpty());
        EXPECT_FALSE(window.findChild<QPushButton*>("cmdOK")->isVisible());
    }
}

// A resume store that cannot be opened when a scheduled run starts: no box,
// message 700 with the error file, whose line names the store and why; the
// mode goes on and the records stay on the device.
TEST_F(AutomaticControlTest, ResumeStoreThatCannotBeOpenedShowsMessage700) {
    SmallRing();
    const QString store = ResumeStoreFile::DefaultPath();
    QFile::remove(store);
    ASSERT_TRUE(QDir().mkpath(store));
    StoreDailySchedule(Today, QTime(8, 0));
    BoxAnswerer boxes(true);
    FMain& window = ShowInAutomaticControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MessageText(window).isEmpty(); }, 30000));
    QDir(store).removeRecursively();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(u'\n').toStdString();
    const QString errorFile = CProcessError::ErrorFileName(outFolder, QDate::currentDate());
    EXPECT_EQ(MessageText(window), FormatResString(700, errorFile));
    QFile file(errorFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << errorFile.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              FormatResString(708, store + QStringLiteral(": ") + ApiErrorText(EISDIR)) +
                  QStringLiteral("\r\n"));
    EXPECT_TRUE(window.Automatic().Active());
    EXPECT_EQ(window.EventSetup().NextEventDate(), Today.addDays(1));
    EXPECT_EQ(Device(2).reg(736), 0);
}

// A plant removed from the archive: message 246 and the mode stops.
TEST_F(AutomaticControlTest, PlantGoneStopsWithItsMessage) {
    archive.Connection().Execute(QStringLiteral("DELETE FROM CListaImpianti WHERE IDImpianto = ?"), {plant});
    StoreDailySchedule(Today, QTime(8, 0));
    FMain& window = ShowInAutomaticControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().Active(); }));
    EXPECT_TRUE(MessageText(window).startsWith(QStringLiteral("Impossible to start automatic discharge")))
        << MessageText(window).toStdString();
    EXPECT_EQ(window.EventSetup().NextEventDate(), Today);
}

// A schedule whose next due time does not move would run at every tick:
// the mode stops with a message.
TEST_F(AutomaticControlTest, DueTimeThatDoesNotMoveStopsTheMode) {
    SmallRing();
    StoreDailySchedule(Today.addDays(1), QTime(8, 0));
    WindowCounter downloads("FCommDownloadData");
    FMain& window = ShowInAutomaticControl();
    window.EventSetup().setDailyStartEvent(Today);
    window.EventSetup().setEveryDays(0);
    ASSERT_EQ(window.EventSetup().NextEventDate(), Today);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().Active(); }, 30000));
    EXPECT_EQ(downloads.count, 1);
    EXPECT_TRUE(
        MessageText(window).startsWith(QStringLiteral("The next scheduled download could not be moved")));
    EXPECT_FALSE(AppAutoStart::IsAutoStart());
}

// Without a notification area the window is minimised and the status strip
// shows the next due time; once the area is there the icon takes over.
TEST_F(AutomaticControlTest, WithoutANotificationAreaTheWindowIsMinimised) {
    StoreDailySchedule(Today.addDays(2), QTime(8, 0));
    bool tray = false;
    FMain& window = ShowMain();
    window.Automatic().setTrayAvailable([&tray] { return tray; });
    QTest::mouseClick(window.findChild<QToolButton*>("ActivateControl"), Qt::LeftButton);
    EXPECT_TRUE(window.Automatic().TrayMissing());
    EXPECT_TRUE(window.isMinimized());
    const QString status = window.findChild<QLabel*>("sbStatusBarText")->text();
    EXPECT_EQ(status, window.EventSetup().NextEventText());
    EXPECT_TRUE(status.contains(ArgumentText(Today.addDays(2)))) << status.toStdString();
    tray = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().TrayMissing(); }));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.findChild<QLabel*>("sbStatusBarText")->text().isEmpty());
}

// The session ends during a scheduled run: the run is cancelled and kept,
// the program ends with the mode still on, and the next run downloads every
// record exactly once.
TEST_F(AutomaticControlTest, EndOfSessionDuringARunKeepsItForTheNextStart) {
    // A ring long enough to be cut in the middle.
    AddRing(Device(2), Kind::Measures, 0, 400);
    StoreDailySchedule(Today, QTime(8, 0));
    FMain& window = ShowInAutomaticControl();
    bool asked = false;
    auto* counter = new QTimer(&window);
    QObject::connect(counter, &QTimer::timeout, [&] {
        auto* running = window.findChild<FCommDownloadData*>();
        if (asked || !running || !running->Running())
            return;
        if (!running->Run().StepText().startsWith(QStringLiteral("Reading")))
            return;
        asked = true;
        window.EndOfSession();
    });
    counter->start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == QList<int>{0}; }, 60000));
    ASSERT_EQ(ended, QList<int>{0});
    EXPECT_TRUE(AppAutoStart::IsAutoStart());
    EXPECT_EQ(window.EventSetup().NextEventDate(), Today);
    EXPECT_TRUE(AllWorkbooks().isEmpty());

    // The next start resumes it.
    FMain& next = ShowInAutomaticControl();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return next.EventSetup().NextEventDate() == Today.addDays(1); }, 60000));
    ASSERT_EQ(next.EventSetup().NextEventDate(), Today.addDays(1));
    QList<int> markers;
    for (const QString& workbook : AllWorkbooks())
        markers += WorkbookMarkers(workbook);
    EXPECT_EQ(markers, RingRange(1, 400));
}

// From a fresh store: the scheduled download set up through a modem keeps
// the default location. Later the user adds "Office", with an outside-line
// prefix, in the dialling properties of the manual download's wizard and
// leaves it; "Your Location" stays the default there. The next scheduled run
// dials from the default as before, without the prefix, and completes; the
// default is still listed.
TEST_F(AutomaticControlTest, AScheduledModemRunKeepsTheDefaultLocationOnceTheUserAddsOne) {
    DesktopHandlers::install();
    SimModem modem;
    modem.setGuardTime(10);
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                                           QString::fromStdString(modem.path())));
    const qint32 hill = AddPlant(QStringLiteral("Hill"), 1);
    AddGroup(hill, QStringLiteral("North"), 1, &modem, 1, QStringLiteral("0422111"));
    AddRing(Device(1, &modem), Kind::Measures, 0, 5);
    Select(hill);
    StoreScheduledSettings();
    StoreDailySchedule(Today, QTime(10, 0));
    BoxAnswerer boxes(true);
    FMain& window = ShowMain();
    const QString defaultName = DialingSettings::defaultLocation().Name;
    QStringList offered;
    // The communication page: the modem chosen, the locations offered noted.
    const auto modemPage = [&offered](QWidget& page, bool rules) {
        QTest::mouseClick(page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType2")), Qt::LeftButton);
        if (rules) {
            auto* box = page.findChild<QCheckBox*>(QStringLiteral("chkUseCountryArea"));
            ASSERT_TRUE(box && box->isEnabled() && !box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            EXPECT_TRUE(box->isChecked());
        }
        auto* list = page.findChild<QComboBox*>(QStringLiteral("cmbLocationList"));
        ASSERT_NE(list, nullptr);
        offered.clear();
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        offered << QStringLiteral("chosen: ") + list->currentText();
    };
    const auto run = [&window](const char* command, std::vector<PageScript::Step> steps) {
        PageScript script;
        for (PageScript::Step& step : steps)
            script.Then(std::move(step));
        QTest::mouseClick(window.findChild<QToolButton*>(QString::fromLatin1(command)), Qt::LeftButton);
        EXPECT_TRUE(script.Done()) << script.Shown().join(u' ').toStdString();
        EXPECT_EQ(script.Unexpected(), 0);
    };
    const auto click = [](const char* button) {
        return [button](QWidget& page) { PageScript::Click(page, button); };
    };

    // Set up on the fresh store: the modem, its dialling rules, the default location.
    run("AutomaticDataDownload", {[&](QWidget& page) {
                                      modemPage(page, true);
                                      PageScript::Click(page, "cmdNext");
                                  },
                                  click("cmdNext"), click("cmdNext"), click("cmdNext"), click("cmdEnd")});
    EXPECT_EQ(offered, QStringList({defaultName, QStringLiteral("chosen: ") + defaultName}));
    CCommConfig scheduled;
    scheduled.setClassName(QStringLiteral("CCommConfigAutomatic"));
    scheduled.LoadData(QString());
    EXPECT_EQ(scheduled.CurrentLocation(), defaultName);
    EXPECT_EQ(scheduled.InterfaceType(), CCommConfig::RemoteModem);
    EXPECT_TRUE(scheduled.UseCountryAreaCode());
    // The wizard's End turned the mode on: the user turns it off from the icon.
    if (window.Automatic().Active()) {
        Activate(window, QSystemTrayIcon::DoubleClick);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Automatic().Active(); }));
    }

    // "Office" added in the dialling properties of the manual download, by clicks.
    run("ManualDataDownload",
        {[&](QWidget& page) {
             modemPage(page, false);
             auto* button = page.findChild<QPushButton*>(QStringLiteral("cmdDialProperty"));
             ASSERT_TRUE(button && button->isEnabled());
             // The dialog is modal: clicked once this step is over.
             QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
         },
         [](QWidget& dialog) {
             for (const auto& [field, text] :
                  {std::pair{"txtName", "Office"}, std::pair{"txtCountryCode", "39"},
                   std::pair{"txtAreaCode", "0422"}, std::pair{"txtPrefix", "9"}}) {
                 auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
                 ASSERT_NE(edit, nullptr) << field;
                 edit->selectAll();
                 QTest::keyClicks(edit, QString::fromLatin1(text));
             }
             PageScript::Click(dialog, "cmdAdd");
             PageScript::Click(dialog, "cmdClose");
         },
         [&](QWidget& page) {
             modemPage(page, false);
             PageScript::Click(page, "cmdCancel");
         }});
    EXPECT_EQ(offered,
              QStringList({defaultName, QStringLiteral("Office"), QStringLiteral("chosen: ") + defaultName}));

    // The next scheduled run, with the settings stored at the start.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("ActivateControl")), Qt::LeftButton);
    ASSERT_TRUE(window.Automatic().Active());
    const QDate due = window.EventSetup().NextEventDate();
    FixClock(due, window.EventSetup().NextEventTime());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.EventSetup().NextEventDate() > due; }, 30000));
    EXPECT_EQ(modem.dialledNumber(), "0422111");
    EXPECT_EQ(Device(1, &modem).reg(736), 5);
    const QStringList books = AllWorkbooks();
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(WorkbookMarkers(books.first()), RingRange(1, 5));
    EXPECT_TRUE(MessageText(window).isEmpty()) << MessageText(window).toStdString();
    EXPECT_FALSE(QFile::exists(CProcessError::ErrorFileName(outFolder, QDate::currentDate())));
    EXPECT_EQ(DialLinkObj().LocationList(), QStringList({defaultName, QStringLiteral("Office")}));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(u'|').toStdString();
}

// A scheduled run whose workbook cannot be written: no box holds the
// unattended run, the main window shows message 700 with the error file,
// which names the group, the workbook and the reason, and the mode goes on.
class AutomaticWorkbookFault : public AutomaticControlTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutomaticWorkbookFault, ShowsMessage700WithTheWorkbookInTheErrorFile) {
    WorkbookFault fault = std::move(WorkbookFault::All().at(size_t(GetParam())));
    SCOPED_TRACE(fault.Name().toStdString());
    options.setEventDownload(true);
    StoreScheduledSettings();
    AddRing(Device(2), Kind::Measures, 0, 5);
    AddRing(Device(2), Kind::Events, 0, 3);
    const bool imperial = fault.templateName() == QLatin1String("ModDatFF.dll");
    Device(2).edit([imperial](SimMemory& m) { m.setWord(83, imperial ? 1 : 0); });
    QString why;
    if (!fault.Make(ProgramInfo::programFolder(), outFolder, &why))
        GTEST_SKIP() << fault.Name().toStdString() << ": " << why.toStdString();
    StoreDailySchedule(Today, QTime(8, 0));
    FMain& window = ShowInAutomaticControl();
    bool boxShown = false;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            boxShown = boxShown || (qobject_cast<QMessageBox*>(top) && top->isVisible());
    });
    boxWatch.start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MessageText(window).isEmpty(); }, 30000));
    boxWatch.stop();
    EXPECT_FALSE(boxShown);
    const QString text = MessageText(window);
    const QString start = FormatResString(700, QStringLiteral("\x1F")).section(QChar(0x1F), 0, 0);
    EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
    // In the logs' folder, or in the program folder where that folder refuses it.
    QString errorFile = CProcessError::ErrorFileName(outFolder, QDate::currentDate());
    if (fault.OnFolder())
        errorFile = CProcessError::ErrorFileName(ProgramInfo::programFolder(), QDate::currentDate());
    EXPECT_TRUE(text.contains(errorFile)) << text.toStdString();
    QFile file(errorFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << errorFile.toStdString();
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QString lineStart = FormatResString(705, QStringLiteral("Roof"), QStringLiteral("\x1F"), QString())
                                  .section(QChar(0x1F), 0, 0);
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith(lineStart)) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("_Roof_")) && line.contains(QStringLiteral(".xlsx' ")))
            << line.toStdString();
        // After the workbook, the reason alone.
        const QString lineEnd = fault.ExpectedMessage(QStringLiteral("Roof"), QStringLiteral("\x1F"), true)
                                    .section(QChar(0x1F), 1);
        EXPECT_TRUE(line.endsWith(lineEnd)) << line.toStdString();
    }
    EXPECT_TRUE(window.Automatic().Active());
    EXPECT_EQ(window.EventSetup().NextEventDate(), Today.addDays(1));
    if (GetParam() == 1) {
        window.show();
        EXPECT_TRUE(window.grab().save(Shots() + QStringLiteral("/FMain_workbookFault.png")));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, AutomaticWorkbookFault,
                         ::testing::Range(0, int(WorkbookFault::All().size())));
