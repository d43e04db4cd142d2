// The program on a virtual X display with a real notification area (run
// through UnderXvfb.sh): a fresh start makes a plant, sends it, downloads,
// resets and views it live by clicks; the main window puts itself into the
// tray and a scheduled run starts from there, and the English edition itself,
// killed during a scheduled run and started again, downloads every record once.
#include "archive/FCommProgSetup.h"
#include "archive/FGestioneImpianti.h"
#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "download/ScheduleClock.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/FViewVariable.h"
#include "liveview/LiveViewPolling.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxMMainParameter.h"
#include "model/CResetCmd.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "platform/TableRecordSet.h"
#include "shell/AppAutoStart.h"
#include "shell/AutomaticControl.h"
#include "shell/Avvio.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/download/DownloadFixture.h"
#include "tests/download/SimPlant.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/shell/MainBench.h"
#include "tests/shell/StartupFixture.h"
#include "tests/sim/SimLine.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "ui/CTrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <utility>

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

// The first plant of the archive and its first group, as the program stored them.
struct StoredGroup {
    qint32 plant = 0;
    qint32 id = 0;
    CGruppoMaster group;
    CQdxMMainParameter master;
};

StoredGroup FirstGroup() {
    StoredGroup stored;
    TableRecordSet plants(*g_Connection);
    ArchiveCatalogue::Open(plants, ArchiveCatalogue::ListaImpianti);
    if (plants.Eof())
        return stored;
    stored.plant = plants.Field(QStringLiteral("IDImpianto")).toInt();
    TableRecordSet groups(*g_Connection);
    ArchiveCatalogue::Open(groups, ArchiveCatalogue::GruppiPerImpianto, {stored.plant});
    if (groups.Eof())
        return stored;
    stored.id = groups.Field(QStringLiteral("IDGruppo")).toInt();
    const QString criterion = QStringLiteral("IDGruppo=%1").arg(stored.id);
    stored.group.LoadDataFromADORS(criterion);
    stored.master.LoadDataFromADORS(criterion);
    return stored;
}

// The line speed of the master's speed setting, in baud and as the link's setting.
std::pair<int, qint16> MasterSpeed(const CQdxMMainParameter& master) {
    static constexpr std::pair<int, qint16> Speeds[] = {{9600, CCommConfig::Baud9600},
                                                        {19200, CCommConfig::Baud19200},
                                                        {38400, CCommConfig::Baud38400},
                                                        {115200, CCommConfig::Baud115200}};
    return master.BaudRate() >= 0 && master.BaudRate() < 4 ? Speeds[master.BaudRate()] : Speeds[0];
}

// The writes (06h, 10h) the line received for the address.
int WritesTo(SimPort& port, int address) {
    int count = 0;
    for (const auto& entry : port.requests().frames())
        count += entry.bytes.size() > 2 && entry.bytes[0] == address &&
                 (entry.bytes[1] == 0x06 || entry.bytes[1] == 0x10);
    return count;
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
// closes, and the plant commands are on. The group's configuration then goes
// to its master from the plant window, a manual download saves the master's
// ring, a reset run moves its read pointer and the live view reads the group.
TEST_F(FreshStart, APlantMadeByClicksIsSentDownloadedResetAndViewedLive) {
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
    std::optional<PageScript> made(std::in_place);
    PageScript& script = *made;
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
    // A script left alive takes every later window for one it did not expect.
    made.reset();
    EXPECT_EQ(plants, QStringList{QStringLiteral("Solar farm")});
    EXPECT_EQ(groups, QStringList{QStringLiteral("Roof|1")});
    ASSERT_NE(g_Connection, nullptr);
    EXPECT_EQ(QFileInfo(g_Connection->Path()), QFileInfo(StartupFixture::ProgramFile("InstrProgram.cfg")));
    EXPECT_EQ(ArchiveCatalogue::RowCount(*g_Connection, ArchiveCatalogue::ListaImpianti), 1);
    for (const QString& key : plantCommands)
        EXPECT_TRUE(main->Button(key)->isEnabled()) << key.toStdString();
    EXPECT_TRUE(main->grab().save(ShotFolder::Shots() + QStringLiteral("/E2eMainWithPlant.png")));

    // The field: the new group's master on COM1 at the speed of its settings,
    // a few measures and events in its rings.
    const StoredGroup roof = FirstGroup();
    ASSERT_GT(roof.id, 0);
    SimLine line;
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           QString::fromStdString(line.path())));
    const int address = roof.group.RealNetworkAdd();
    SimGroup& device = SimPlant::AddDevice(line, address, MasterSpeed(roof.master).first,
                                           QStringLiteral("Solar farm"), QStringLiteral("Roof"));
    device.setFirmware('A', 12);
    // The modules the group was made with.
    for (qint16 position = 0; position < 15; ++position)
        device.setModule(position + 1, uint16_t(roof.group.Modulo(position)));
    constexpr int kRecords = 5;
    constexpr int kEvents = 3;
    SimPlant::AddRing(device, Kind::Measures, 0, kRecords);
    SimPlant::AddRing(device, Kind::Events, 0, kEvents);
    // What the wizards start from: COM1, the plant's network, the group's speed.
    CCommConfig comm;
    comm.setComPort(0);
    comm.setInterfaceType(CCommConfig::PlantRS485);
    comm.setBaudRate(MasterSpeed(roof.master).second);
    comm.setSelNetworkAdd(1);
    comm.setNetworkAdd(1);
    comm.setPassword(0);
    comm.SaveData(QString());
    BoxAnswerer boxes(true);

    // The group's configuration sent from the plant window through its
    // connection wizard; the script ends with the block.
    {
        PageScript send;
        send.LeaveAlone([](QWidget& window) {
            return qobject_cast<FCommProgSetup*>(&window) || qobject_cast<QMessageBox*>(&window);
        });
        send.Then([](QWidget& window) {
            QTimer::singleShot(0, &window, [&window] {
                PlantWindowFixture::ClickRow(window, "lvGruppi", QStringLiteral("Roof"));
                PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(window), "SendGruppo");
            });
        });
        send.Then([](QWidget& page) { PageScript::Click(page, "cmdNext"); });
        send.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
        send.Then([](QWidget& window) { window.close(); });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(send.Done()) << send.Shown().join(' ').toStdString();
        EXPECT_EQ(send.Shown().mid(1, 2), (QStringList{"FWCommConfig", "FWFinalSetupMessage"}));
        EXPECT_GT(WritesTo(line, address), 0) << boxes.seen.join('/').toStdString();
        EXPECT_EQ(device.reg(0x3052), 1);
    }

    // A manual download of the group's measures into a workbook, then a reset of its measures log.
    CDownloadImpianto selection;
    selection.setIDImpianto(roof.plant);
    selection.setNomeImpianto(QStringLiteral("Solar farm"));
    selection.setSelectGruppo(CDownloadImpianto::OneGroup);
    selection.setIDGruppo(roof.id);
    selection.SaveData(QString());
    const QString out = StartupFixture::ProgramFile(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    CFileDirManager manual;
    manual.setClassName(QStringLiteral("CFileDirManagerManual"));
    SetRunOptions(manual, out);
    manual.SaveData(QString());
    CResetCmd reset;
    reset.setListResetCmd(DownloadRun::ResetMeasuresLog);
    reset.SaveData(QString());
    EXPECT_EQ(RunMainWizard(*main, "ManualDataDownload", 4),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFileDirManager", "FWFinalSetupMessage"}));
    const QStringList books = QDir(out).entryList({QStringLiteral("Measures*")}, QDir::Files);
    ASSERT_EQ(books.size(), 1) << books.join(' ').toStdString() << " boxes "
                               << boxes.seen.join('/').toStdString();
    EXPECT_EQ(WorkbookMarkers(QDir(out).filePath(books.at(0))), SimPlant::RingRange(1, kRecords));
    const QStringList events = QDir(out).entryList({QStringLiteral("Events*")}, QDir::Files);
    ASSERT_EQ(events.size(), 1) << events.join(' ').toStdString();
    EXPECT_EQ(RunBench::EventMarkers(QDir(out).filePath(events.at(0))), SimPlant::RingRange(1, kEvents));
    EXPECT_EQ(device.reg(736), 0);
    EXPECT_EQ(RunMainWizard(*main, "ResetCmd", 4),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWResetCmd", "FWFinalSetupMessage"}));
    // The reset moved the ring's read pointer up to its write pointer.
    EXPECT_EQ(device.reg(736), kRecords);

    // The live view after its wizard reads the group until it is closed.
    int viewed = -1;
    QString viewedName, viewedFirmware;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* view = qobject_cast<FViewVariable*>(QApplication::activeModalWidget());
        if (!view || viewed >= 0 || !view->Polling())
            return;
        viewed = view->GroupCount();
        QObject::connect(view->Polling(), &LiveViewPolling::GroupRead, view, [&, view] {
            QTimer::singleShot(0, view, [&, view] {
                viewedName = view->Group(0).GruppoMaster().NomeGruppo();
                viewedFirmware = view->Group(0).FirmwareVersion();
                EXPECT_TRUE(view->grab().save(ShotFolder::Shots() + QStringLiteral("/E2eLiveView.png")));
                QTest::mouseClick(view->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
            });
        });
    });
    user.start(10);
    ModalWatchdog watchdog(30000);
    EXPECT_EQ(RunMainWizard(*main, "ViewInstrData", 3),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFinalSetupMessage"}));
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(viewedName, QStringLiteral("Roof"));
    // Read from the master, shown over its panel.
    EXPECT_EQ(viewedFirmware, QStringLiteral("A12"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(boxes.seen, QStringList());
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
