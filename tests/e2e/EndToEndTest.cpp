// The program on a virtual X display with a real notification area (run
// through UnderXvfb.sh): the main window puts itself into the tray and a
// scheduled run starts from there, and the English edition itself, killed
// during a scheduled run and started again, downloads every record once.
#include "archive/FGestioneImpianti.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/ScheduleClock.h"
#include "model/ArchiveCatalogue.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "shell/AppAutoStart.h"
#include "shell/AutomaticControl.h"
#include "shell/Avvio.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/shell/MainBench.h"
#include "tests/shell/StartupFixture.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "ui/CTrayIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {
using Kind = LogRing::Kind;

QString StoredDue() {
    return SettingsStore::GetSetting(QStringLiteral("CEventSetup"), QStringLiteral("m_NextEventDate"));
}

// The markers of all the workbooks together, sorted: the ring's range exactly
// when no record is missing and none is there twice.
QList<int> AllMarkers(const QStringList& books, const std::function<QList<int>(const QString&)>& read) {
    QList<int> all;
    for (const QString& book : books)
        all += read(book);
    std::sort(all.begin(), all.end());
    return all;
}

// The screenshots' folder of the main window's tests.
struct ShotFolder : MainBench {
    using MainBench::Shots;
};

// Skips without Xvfb and trayer; fails when not run on the virtual display.
void RequireXDisplay() {
    const QByteArray missing = qgetenv("IXA_E2E_MISSING");
    if (!missing.isEmpty())
        GTEST_SKIP() << "Xvfb and trayer are needed for the end-to-end test, " << missing.constData();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run it through UnderXvfb.sh";
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
        << "trayer gives no notification area";
}
} // namespace

// The start-up of a program folder holding only the templates, in the test
// process, with its splash wait skipped.
class FreshStart : public ::testing::Test {
protected:
    void SetUp() override { RequireXDisplay(); }
    void TearDown() override { g_Trace->setBugTraceMode(CTraceCode::tmNoTrace); }
};

// The main window of a fresh start offers only what needs no plant; a plant
// and its group made in the plant window by clicks are in the archive when it
// closes, and the plant commands are on.
TEST_F(FreshStart, APlantMadeInThePlantWindowTurnsThePlantCommandsOn) {
    StartupFixture::Stage(StartupFixture::Everything());
    Avvio avvio;
    avvio.setCommandLine(QString());
    avvio.setPause([](qint64) {});
    ASSERT_TRUE(avvio.Main());
    FMain* main = avvio.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QList<int> ended;
    main->setEndProgram([&](int code) { ended.append(code); });
    const QStringList plantCommands = {"ViewInstrData", "ActivateControl", "AutomaticDataDownload",
                                       "ResetCmd"};
    for (const QString& key : plantCommands)
        EXPECT_FALSE(main->Button(key)->isEnabled()) << key.toStdString();

    QStringList plants, groups;
    PageScript script;
    // Clicked after the step has returned: the script's own timer drives the pages it opens.
    script.Then([](QWidget& window) {
        QTimer::singleShot(0, &window, [&window] {
            PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(window), "NewImpiantoRS485");
        });
    });
    script.Then([](QWidget& page) {
        PlantWindowFixture::FillGroupPage(page, QStringLiteral("Solar farm"), QStringLiteral("Roof"));
        PageScript::Click(page, "cmdDialogOk");
    });
    script.Then([](QWidget& wizard) { PageScript::Click(wizard, "cmdEnd"); });
    script.Then([&](QWidget& window) {
        plants = PlantWindowFixture::Rows(window, "lvImpianti");
        groups = PlantWindowFixture::Rows(window, "lvGruppi");
        EXPECT_TRUE(window.grab().save(ShotFolder::Shots() + QStringLiteral("/E2ePlantWindow.png")));
        window.close();
    });
    auto* button = main->findChild<QToolButton*>("InstrConfig");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    // The plant window, the group page, the parameter wizard, the plant window again.
    ASSERT_EQ(script.Shown().size(), 4);
    EXPECT_EQ(script.Shown().at(1), QStringLiteral("FWGruppoMaster"));
    EXPECT_EQ(script.Shown().at(3), script.Shown().at(0));
    EXPECT_EQ(plants, QStringList{QStringLiteral("Solar farm")});
    EXPECT_EQ(groups, QStringList{QStringLiteral("Roof|1")});
    ASSERT_NE(g_Connection, nullptr);
    EXPECT_EQ(QFileInfo(g_Connection->Path()), QFileInfo(StartupFixture::ProgramFile("InstrProgram.cfg")));
    EXPECT_EQ(ArchiveCatalogue::RowCount(*g_Connection, ArchiveCatalogue::ListaImpianti), 1);
    for (const QString& key : plantCommands)
        EXPECT_TRUE(main->Button(key)->isEnabled()) << key.toStdString();
    EXPECT_TRUE(main->grab().save(ShotFolder::Shots() + QStringLiteral("/E2eMainWithPlant.png")));
    EXPECT_EQ(ended, QList<int>());
}

class EndToEnd : public MainBench {
protected:
    void SetUp() override { RequireXDisplay(); }

    // The whole X screen, tray included.
    static void ShootScreen(const QString& name) {
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(Shots() + u'/' + name));
    }

    // How many of the ring's records 1..last the simulator has been asked for so far.
    int RecordsAsked(Kind kind, int last) const {
        const std::vector<Bytes> heard = Sent(line);
        int count = 0;
        for (int record = 1; record <= last; ++record)
            count += std::find(heard.begin(), heard.end(), RecordRequest(2, kind, uint16_t(record))) !=
                     heard.end();
        return count;
    }
    // The requests for the ring's records 1..last heard so far, repeats counted.
    int Requests(Kind kind, int last) const {
        int count = 0;
        for (const Bytes& frame : Sent(line))
            for (int record = 1; record <= last; ++record)
                count += frame == RecordRequest(2, kind, uint16_t(record));
        return count;
    }
};

// Automatic control started by its button puts the window into the real
// notification area; the icon's menu opens there, and the due run happens
// from the tray: its workbook holds the ring's records in order.
TEST_F(EndToEnd, ScheduledRunFromARealNotificationArea) {
    constexpr int kRecords = 12;
    AddRing(Device(2), Kind::Measures, 0, kRecords);
    StoreScheduledSettings();
    StoreDailySchedule(QDate(2024, 3, 12), QTime(10, 0));
    FMain& window = ShowMain();
    window.Automatic().setTrayAvailable(&QSystemTrayIcon::isSystemTrayAvailable);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.grab().save(Shots() + QStringLiteral("/E2eMainWindow.png")));

    QTest::mouseClick(window.findChild<QToolButton*>("ActivateControl"), Qt::LeftButton);
    ASSERT_TRUE(window.Automatic().Active());
    ASSERT_NE(window.Automatic().TrayIcon(), nullptr);
    auto* tray = window.Automatic().TrayIcon()->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    // Docked in trayer: the icon has a place on the screen, the window went.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tray->geometry().isEmpty(); }, 5000));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    QTest::qWait(300);
    ShootScreen(QStringLiteral("E2eTray.png"));

    emit tray->activated(QSystemTrayIcon::Context);
    QMenu& menu = window.Automatic().TrayMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    EXPECT_EQ(menu.actions().at(0)->text(), LoadResString(500));
    EXPECT_EQ(menu.actions().at(1)->text(), LoadResString(501));
    EXPECT_TRUE(menu.grab().save(Shots() + QStringLiteral("/E2eTrayMenu.png")));
    menu.hide();

    WindowCounter downloads("FCommDownloadData");
    FixClock(QDate(2024, 3, 12), QTime(10, 0));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.EventSetup().NextEventDate() == QDate(2024, 3, 13); }, 60000));
    EXPECT_EQ(downloads.count, 1);
    EXPECT_TRUE(window.Automatic().Active());
    EXPECT_FALSE(window.isVisible());
    const QStringList books = Workbooks(QStringLiteral("Measures"));
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(WorkbookMarkers(books.at(0)), MarkerRange(1, kRecords));
    // The scheduled run moves the ring's read pointer past what it saved.
    EXPECT_EQ(Device(2).reg(736), kRecords);
}

// The English edition starts with automatic control on and a run due; it is
// killed while it reads the events ring, started again, and finishes the
// run: the workbooks hold every record of both rings exactly once.
TEST_F(EndToEnd, EditionKilledDuringAScheduledRunResumesLosingAndRepeatingNothing) {
    constexpr int kMeasures = 40;
    constexpr int kEvents = 30;
    AddRing(Device(2), Kind::Measures, 0, kMeasures);
    AddRing(Device(2), Kind::Events, 0, kEvents);
    options.setEventDownload(true);
    StoreScheduledSettings();
    // Due a minute ago by the real clock, which the program goes by.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime due = now.time() < QTime(0, 1) ? QTime(0, 0) : now.time().addSecs(-60);
    FixClock(now.date(), now.time());
    StoreDailySchedule(now.date(), due);
    ScheduleClock::Fix(QDateTime());
    AppAutoStart::SetAutoStart();
    const QString dueBefore = StoredDue();
    ASSERT_FALSE(dueBefore.isEmpty());
    for (const QString& file : StartupFixture::Everything())
        if (!QFile::exists(StartupFixture::ProgramFile(file)))
            StartupFixture::Stage({file});
    const QString exe = StartupFixture::ProgramFile(QStringLiteral("Ixa-LumenDeskENG"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(IXA_PROGRAM_DIR "/Ixa-LumenDeskENG"), exe));
    // Slow enough replies that the run is still going when it is killed.
    Device(2).injectFault(Fault::slow(15, Fault::UntilCleared));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), TestFolders::configFolder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(exe, {QStringLiteral("/DEBUG_ALL")});
    ASSERT_TRUE(program.waitForStarted());
    const bool midway = QTest::qWaitFor(
        [&] {
            return RecordsAsked(Kind::Events, kEvents) >= kEvents / 2 || program.state() != QProcess::Running;
        },
        120000);
    ASSERT_TRUE(midway && program.state() == QProcess::Running)
        << TestFiles::lines(StartupFixture::ProgramFile("Ixa-LumenDeskENG.DBG")).join('\n').toStdString();
    ShootScreen(QStringLiteral("E2eEditionRunning.png"));
    program.kill();
    ASSERT_TRUE(program.waitForFinished());
    ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);
    // Killed mid-run: the measures are saved (so a fresh start would repeat
    // them), the events not all, and the due time stands.
    // The records read so far wait in the resume store; the device's read
    // pointers have not moved.
    EXPECT_TRUE(QFile::exists(StartupFixture::ProgramFile(QStringLiteral("ResumeDownload.dll"))));
    EXPECT_EQ(Device(2).reg(736), 0);
    EXPECT_EQ(Device(2).reg(738), 0);
    EXPECT_EQ(StoredDue(), dueBefore);

    program.start(exe, {QStringLiteral("/DEBUG_ALL")});
    ASSERT_TRUE(program.waitForStarted());
    const bool finished = QTest::qWaitFor(
        [&] { return StoredDue() != dueBefore || program.state() != QProcess::Running; }, 180000);
    const QString trace = TestFiles::lines(StartupFixture::ProgramFile("Ixa-LumenDeskENG.DBG")).join('\n');
    ASSERT_TRUE(finished && program.state() == QProcess::Running) << trace.toStdString();
    program.kill();
    program.waitForFinished();
    Device(2).faults().clear();
    // The second start went on from the store: no measures record was asked twice.
    EXPECT_EQ(Requests(Kind::Measures, kMeasures), kMeasures);

    EXPECT_EQ(Device(2).reg(736), kMeasures);
    EXPECT_EQ(Device(2).reg(738), kEvents);
    EXPECT_EQ(AllMarkers(Workbooks(QStringLiteral("Measures")), WorkbookMarkers), MarkerRange(1, kMeasures))
        << Workbooks(QStringLiteral("Measures")).join(' ').toStdString();
    EXPECT_EQ(AllMarkers(Workbooks(QStringLiteral("Events")), EventMarkers), MarkerRange(1, kEvents))
        << Workbooks(QStringLiteral("Events")).join(' ').toStdString();
}
