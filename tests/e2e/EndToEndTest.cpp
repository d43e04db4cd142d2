// The program on a virtual X display with a real window manager and
// notification area (run through UnderXvfb.sh): a fresh start makes a plant,
// sends it, downloads, resets and views it live by clicks; the main window
// puts itself into the tray and a scheduled run starts from there, and the
// English edition itself, killed during a scheduled run and started again,
// downloads every record once. The English edition started and closed again
// and again keeps its place; the end of the session ends every window.
#include "archive/COption.h"
#include "archive/FCommProgSetup.h"
#include "archive/FGestioneImpianti.h"
#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "displaycontrols/CaptionLabel.h"
#include "displaycontrols/LabelExIXA.h"
#include "displaycontrols/ctrlViewVariableQDX_M.h"
#include "displaycontrols/ctrlViewVariableQDX_X.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "download/FCommDownloadData.h"
#include "download/ScheduleClock.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/FViewVariable.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxMMainParameter.h"
#include "model/CResetCmd.h"
#include "platform/DbConnection.h"
#include "platform/EndSignal.h"
#include "platform/SettingsStore.h"
#include "platform/TableRecordSet.h"
#include "shell/AppAutoStart.h"
#include "shell/AutomaticControl.h"
#include "shell/Avvio.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/download/DownloadFixture.h"
#include "tests/download/SimPlant.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/shell/MainBench.h"
#include "tests/shell/ModemIconWatch.h"
#include "tests/shell/StartupFixture.h"
#include "tests/sim/ChangingLiveValues.h"
#include "tests/sim/SimLine.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WorkbookReader.h"
#include "ui/CTrayIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <optional>
#include <unistd.h>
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

// The English edition in the test's program folder with everything its
// start-up reads; its path, empty when it cannot be copied.
QString StageEdition() {
    for (const QString& file : StartupFixture::Everything())
        if (!QFile::exists(StartupFixture::ProgramFile(file)))
            StartupFixture::Stage({file});
    const QString exe = StartupFixture::ProgramFile(QStringLiteral("Ixa-LumenDeskENG"));
    return QFile::copy(QStringLiteral(IXA_PROGRAM_DIR "/Ixa-LumenDeskENG"), exe) ? exe : QString();
}

// A program started as the user would on this display, with the test's settings.
void ForThisDisplay(QProcess& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), TestFolders::configFolder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

// The first page of the interactive wizards as a user fills it: COM1, the
// PC on the plant's local RS485 network at `speed`.
void StoreCommPage(qint16 speed) {
    CCommConfig comm;
    comm.setComPort(0);
    comm.setInterfaceType(CCommConfig::PlantRS485);
    comm.setBaudRate(speed);
    comm.setSelNetworkAdd(1);
    comm.setNetworkAdd(1);
    comm.SaveData(QString());
}

// The plant and group of a manual download and the workbooks' folder, as
// the wizard's pages store them; the folder, empty when it cannot be made.
QString StoreManualDownload(const StoredGroup& stored, const QString& plantName) {
    CDownloadImpianto selection;
    selection.setIDImpianto(stored.plant);
    selection.setNomeImpianto(plantName);
    selection.setSelectGruppo(CDownloadImpianto::OneGroup);
    selection.setIDGruppo(stored.id);
    selection.SaveData(QString());
    const QString out = StartupFixture::ProgramFile(QStringLiteral("out"));
    if (!QDir().mkpath(out))
        return QString();
    CFileDirManager manual;
    manual.setClassName(QStringLiteral("CFileDirManagerManual"));
    SetRunOptions(manual, out);
    manual.SaveData(QString());
    return out;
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

// Clicks a button of the main window's toolbar; fails when it is disabled.
void ClickMain(FMain& window, const char* key) {
    auto* button = window.findChild<QToolButton*>(key);
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses the first entry of a list that starts with `text`, as a click on
// it does; fails when the list is off or has no such entry.
void ChooseListEntry(QWidget& page, const QString& name, const QString& text) {
    auto* list = page.findChild<QComboBox*>(name);
    ASSERT_NE(list, nullptr) << name.toStdString();
    ASSERT_TRUE(list->isEnabled()) << name.toStdString();
    const int index = list->findText(text, Qt::MatchStartsWith);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// A new local RS485 plant made by clicks in the plant window: the group page
// with the names and a string module at each of `strings` first positions,
// the parameter wizard ended at once, the window closed.
void MakePlant(FMain& window, const QString& plant, const QString& group, int strings) {
    PageScript made;
    made.Then([](QWidget& plants) {
        QTimer::singleShot(0, &plants, [&plants] {
            PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(plants), "NewImpiantoRS485");
        });
    });
    made.Then([&](QWidget& page) {
        PlantWindowFixture::FillGroupPage(page, plant, group);
        for (int position = 0; position < strings; ++position) {
            auto* list = page.findChild<QComboBox*>(QStringLiteral("m_Modulo%1").arg(position));
            ASSERT_NE(list, nullptr) << position;
            ASSERT_TRUE(list->isEnabled()) << position;
            list->setCurrentIndex(list->findText(QStringLiteral("QDX-S / SB")));
        }
        PageScript::Click(page, "cmdDialogOk");
    });
    made.Then([](QWidget& wizard) { PageScript::Click(wizard, "cmdEnd"); });
    made.Then([](QWidget& plants) { plants.close(); });
    ClickMain(window, "InstrConfig");
    EXPECT_TRUE(made.Done()) << made.Shown().join(' ').toStdString();
}

// The group's configuration sent to its master from the plant window through
// its connection wizard, with the settings stored for it.
void SendGroup(FMain& window, const QString& group) {
    PageScript send;
    send.LeaveAlone([](QWidget& shown) {
        return qobject_cast<FCommProgSetup*>(&shown) || qobject_cast<QMessageBox*>(&shown);
    });
    send.Then([group](QWidget& plants) {
        QTimer::singleShot(0, &plants, [&plants, group] {
            PlantWindowFixture::ClickRow(plants, "lvGruppi", group);
            PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(plants), "SendGruppo");
        });
    });
    send.Then([](QWidget& page) { PageScript::Click(page, "cmdNext"); });
    send.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
    send.Then([](QWidget& plants) { plants.close(); });
    ClickMain(window, "InstrConfig");
    EXPECT_TRUE(send.Done()) << send.Shown().join(' ').toStdString();
    EXPECT_EQ(send.Shown().mid(1, 2), (QStringList{"FWCommConfig", "FWFinalSetupMessage"}));
}

// The download's folders page as the README fills it: "Measures download"
// and "Download events" ticked, each with `folder` typed in.
void TickBothDownloadsInto(QWidget& page, const QString& folder) {
    for (const auto& [tick, field] : {std::pair{"chkDataDownload", "txtDirDataFilesXLS"},
                                      std::pair{"chkEventDownload", "txtDirEventFilesXLS"}}) {
        auto* box = page.findChild<QCheckBox*>(QString::fromLatin1(tick));
        auto* text = page.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_TRUE(box && text) << tick;
        EXPECT_FALSE(box->isChecked()) << tick;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        ASSERT_TRUE(box->isChecked()) << tick;
        ASSERT_TRUE(text->isEnabled()) << field;
        text->selectAll();
        QTest::keyClicks(text, folder);
    }
}

// The events in the events workbooks of `folder`, every sheet's rows below its heading.
int EventsIn(const QString& folder) {
    int events = 0;
    for (const QString& book : QDir(folder).entryList({QStringLiteral("Events*")}, QDir::Files)) {
        const WorkbookReader reader(QDir(folder).filePath(book));
        for (const QString& sheet : reader.sheetNames())
            events += std::max(0, int(reader.rows(sheet).size()) - 1);
    }
    return events;
}

// Saves a window's picture among the test's screenshots as <prefix><name>.png.
std::function<void(QWidget&, const char*)> Shooter(const QString& prefix) {
    return [prefix](QWidget& window, const char* name) {
        EXPECT_TRUE(window.grab().save(ShotFolder::Shots() + u'/' + prefix + QLatin1String(name) +
                                       QStringLiteral(".png")))
            << name;
    };
}
} // namespace

// The start-up of a program folder holding only the templates, in the test
// process, with its splash wait skipped.
class FreshStart : public ::testing::Test {
protected:
    void SetUp() override { RequireXDisplay(); }
    void TearDown() override { g_Trace->setBugTraceMode(CTraceCode::tmNoTrace); }

    // The start-up of the staged templates; the main window shown, its end
    // of the program recorded in `ended`. Null when it did not come up.
    FMain* StartProgram() {
        StartupFixture::Stage(StartupFixture::Everything());
        avvio = std::make_unique<Avvio>();
        avvio->setCommandLine(QString());
        avvio->setPause([](qint64) {});
        if (!avvio->Main() || !avvio->MainWindow())
            return nullptr;
        FMain* main = avvio->MainWindow();
        main->setEndProgram([this](int code) { ended.append(code); });
        return QTest::qWaitForWindowExposed(main) ? main : nullptr;
    }

    std::unique_ptr<Avvio> avvio;
    QList<int> ended;
};

// The main window of a fresh start offers only what needs no plant; a plant
// and its group made in the plant window by clicks are in the archive when it
// closes, and the plant commands are on. The group's configuration then goes
// to its master from the plant window, a manual download saves the master's
// ring, a reset run moves its read pointer and the live view reads the group.
TEST_F(FreshStart, APlantMadeByClicksIsSentDownloadedResetAndViewedLive) {
    FMain* main = StartProgram();
    ASSERT_NE(main, nullptr);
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
    ClickMain(*main, "InstrConfig");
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
    // connection wizard.
    {
        SendGroup(*main, QStringLiteral("Roof"));
        EXPECT_GT(WritesTo(line, address), 0) << boxes.seen.join('/').toStdString();
        EXPECT_EQ(device.reg(0x3052), 1);
    }

    // A manual download of the group's measures into a workbook, then a reset of its measures log.
    const QString out = StoreManualDownload(roof, QStringLiteral("Solar farm"));
    ASSERT_FALSE(out.isEmpty());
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
    QString viewedName, viewedFirmware;
    LiveViewUser user([&](FViewVariable& view, int) {
        viewedName = view.Group(0).GruppoMaster().NomeGruppo();
        viewedFirmware = view.Group(0).FirmwareVersion();
        LiveViewUser::Close(view, ShotFolder::Shots() + QStringLiteral("/E2eLiveView.png"));
    });
    const ModalWatchdog watchdog(30000);
    EXPECT_EQ(RunMainWizard(*main, "ViewInstrData", 3),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFinalSetupMessage"}));
    EXPECT_EQ(user.groups(), 1);
    EXPECT_EQ(viewedName, QStringLiteral("Roof"));
    // Read from the master, shown over its panel.
    EXPECT_EQ(viewedFirmware, QStringLiteral("A12"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(boxes.seen, QStringList());
    EXPECT_EQ(ended, QList<int>());
}

// The README's way of trying the program without hardware, step for step as
// it reads and by the clicks it names: the simulator started with its records,
// changing live values and a string in alarm and one in error, its line
// mapped to COM1, a plant made in the plant window, the group's configuration
// sent, a manual download into workbooks with every record and the live view
// with values that change, the alarm's red cells and the error's LED.
TEST_F(FreshStart, TheReadmesTryItPathGivesWorkbooksAndLiveValues) {
    constexpr int kMeasures = 96;
    constexpr int kEvents = 12;
    FMain* main = StartProgram();
    ASSERT_NE(main, nullptr);
    BoxAnswerer boxes(true);
    const auto shoot = Shooter(QStringLiteral("Readme"));

    // Step 1: the simulator, as the README starts it.
    QProcess sim;
    sim.start(QStringLiteral(QDXSIM_TOOL),
              {"--group", "1@9600", "--module", "1=2", "--module", "2=2", "--measures",
               QString::number(kMeasures), "--events", QString::number(kEvents), "--live", "--status",
               "1=alarm", "--status", "2=error"});
    ASSERT_TRUE(sim.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.canReadLine(); }, 10000));
    const QString printed = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_TRUE(printed.startsWith(QStringLiteral("line /dev/pts/"))) << printed.toStdString();

    // Step 2: its line is COM1, read anew at each use: the running program takes it.
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"), printed.mid(5)));

    // Steps 3 and 4 in the plant window. Step 3: a new local RS485 plant (no
    // type asked), its names and two string modules on its group page, End
    // in the parameter wizard. Step 4: the group's configuration sent: the
    // port list opens on COM2, with the local network the baud list is off
    // at 9600; Next, End; the transfer window closes by itself; the window closed.
    StoredGroup bench;
    {
        PageScript plants;
        plants.LeaveAlone([](QWidget& shown) {
            return qobject_cast<FCommProgSetup*>(&shown) || qobject_cast<QMessageBox*>(&shown);
        });
        plants.Then([&](QWidget& window) {
            shoot(window, "Step3PlantWindow");
            QTimer::singleShot(0, &window, [&window] {
                PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(window), "NewImpiantoRS485");
            });
        });
        plants.Then([&](QWidget& page) {
            PlantWindowFixture::FillGroupPage(page, QStringLiteral("Try"), QStringLiteral("Bench"));
            for (int position = 0; position < 2; ++position)
                ChooseListEntry(page, QStringLiteral("m_Modulo%1").arg(position),
                                QStringLiteral("QDX-S / SB"));
            shoot(page, "Step3GroupPage");
            PageScript::Click(page, "cmdDialogOk");
        });
        plants.Then([&](QWidget& wizard) {
            shoot(wizard, "Step3ParameterWizard");
            PageScript::Click(wizard, "cmdEnd");
        });
        plants.Then([&](QWidget& window) {
            bench = FirstGroup();
            shoot(window, "Step3PlantMade");
            QTimer::singleShot(0, &window, [&window] {
                PlantWindowFixture::ClickRow(window, "lvGruppi", QStringLiteral("Bench"));
                PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(window), "SendGruppo");
            });
        });
        plants.Then([&](QWidget& page) {
            auto* ports = page.findChild<QComboBox*>(QStringLiteral("cmbComPort"));
            ASSERT_NE(ports, nullptr);
            EXPECT_TRUE(ports->currentText().startsWith(QStringLiteral("Com2 (")))
                << ports->currentText().toStdString();
            shoot(page, "Step4CommPageOpened");
            auto* local = page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType1"));
            ASSERT_NE(local, nullptr);
            QTest::mouseClick(local, Qt::LeftButton, {}, QPoint(8, local->height() / 2));
            ASSERT_TRUE(local->isChecked());
            auto* bauds = page.findChild<QComboBox*>(QStringLiteral("cmbBaudrate"));
            ASSERT_NE(bauds, nullptr);
            EXPECT_FALSE(bauds->isEnabled());
            EXPECT_EQ(bauds->currentText(), QStringLiteral("9600 b/s"));
            ChooseListEntry(page, QStringLiteral("cmbComPort"), QStringLiteral("Com1 (pts/"));
            shoot(page, "Step4CommPage");
            PageScript::Click(page, "cmdNext");
        });
        plants.Then([&](QWidget& page) {
            shoot(page, "Step4Closing");
            PageScript::Click(page, "cmdEnd");
        });
        plants.Then([&](QWidget& window) {
            shoot(window, "Step4PlantWindow");
            window.close();
        });
        ClickMain(*main, "InstrConfig");
        EXPECT_TRUE(plants.Done()) << plants.Shown().join(' ').toStdString();
        EXPECT_EQ(plants.Unexpected(), 0);
        EXPECT_EQ(plants.Shown().mid(1, 2), (QStringList{"FWGruppoMaster", "FWQdxMMainParameter"}));
        EXPECT_EQ(plants.Shown().mid(4, 2), (QStringList{"FWCommConfig", "FWFinalSetupMessage"}));
        // The transfer went without a word.
        EXPECT_EQ(boxes.seen, QStringList());
    }
    ASSERT_GT(bench.id, 0);
    // What the simulator was started as.
    EXPECT_EQ(bench.group.RealNetworkAdd(), 1);
    EXPECT_EQ(MasterSpeed(bench.master).first, 9600);
    EXPECT_EQ(bench.group.Modulo(0), 2);
    EXPECT_EQ(bench.group.Modulo(1), 2);
    // Units as the locale's date order says: imperial where the month comes first.
    EXPECT_EQ(bench.master.UnitaIngFormat(), COption().UnitaIngFormat());

    // Step 5: manual download: the first page as step 4 left it, Next; the
    // plant, Next; both kinds ticked, each with its folder (the program makes
    // it after a question), Next; End.
    const QString out = StartupFixture::ProgramFile(QStringLiteral("workbooks"));
    {
        PageScript download;
        download.LeaveAlone([](QWidget& shown) {
            return qobject_cast<FCommDownloadData*>(&shown) || qobject_cast<QMessageBox*>(&shown);
        });
        download.Then([&](QWidget& page) {
            auto* ports = page.findChild<QComboBox*>(QStringLiteral("cmbComPort"));
            auto* local = page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType1"));
            ASSERT_TRUE(ports && local);
            EXPECT_TRUE(ports->currentText().startsWith(QStringLiteral("Com1 (")))
                << ports->currentText().toStdString();
            EXPECT_TRUE(local->isChecked());
            shoot(page, "Step5CommPage");
            PageScript::Click(page, "cmdNext");
        });
        download.Then([&](QWidget& page) {
            auto* plants = page.findChild<QComboBox*>(QStringLiteral("cmbImpianto"));
            ASSERT_NE(plants, nullptr);
            EXPECT_EQ(plants->currentText(), QStringLiteral("Try"));
            shoot(page, "Step5PlantPage");
            PageScript::Click(page, "cmdNext");
        });
        download.Then([&](QWidget& page) {
            TickBothDownloadsInto(page, out);
            shoot(page, "Step5FolderPage");
            PageScript::Click(page, "cmdNext");
        });
        download.Then([&](QWidget& page) {
            shoot(page, "Step5Closing");
            PageScript::Click(page, "cmdEnd");
        });
        ClickMain(*main, "ManualDataDownload");
        EXPECT_TRUE(download.Done()) << download.Shown().join(' ').toStdString();
        EXPECT_EQ(download.Shown(), (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFileDirManager",
                                                 "FWFinalSetupMessage"}));
    }
    // The one question: the folder to make.
    ASSERT_EQ(boxes.seen.size(), 1) << boxes.seen.join('/').toStdString();
    EXPECT_TRUE(boxes.seen.at(0).contains(LoadResString(1691).section(u'|', 0, 0)))
        << boxes.seen.at(0).toStdString();
    const QStringList measures = QDir(out).entryList({QStringLiteral("Measures*")}, QDir::Files);
    ASSERT_FALSE(measures.isEmpty()) << boxes.seen.join('/').toStdString();
    // Each record once: 96 different moments.
    QStringList stamps;
    for (const QString& book : measures) {
        const auto rows = WorkbookReader(QDir(out).filePath(book)).rows(QStringLiteral("QDX-M_QDX-P"));
        for (int i = 1; i < rows.size(); ++i)
            stamps.append(rows.at(i).at(0).toString() + u' ' + rows.at(i).at(1).toString());
    }
    EXPECT_EQ(stamps.size(), kMeasures) << measures.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(stamps.begin(), stamps.end()).size(), kMeasures);
    EXPECT_EQ(EventsIn(out), kEvents);

    // Step 6: live view: Next, Next, End. The strings' voltages change; the
    // master shows its input status, BOS efficiency and AC energy dashes;
    // string 1's alarm values are red, string 2's LED B is lit; one alarm
    // and one error for the plant.
    QStringList voltages;
    QString input, bos, energy, alarms, errors;
    std::array<quint32, 8> firstRow{}, secondRow{};
    qint16 firstLeds = -1, secondLeds = -1;
    LiveViewUser user([&](FViewVariable& view, int) {
        auto* first = view.findChild<ctrlViewVariableQDX_X*>(QStringLiteral("QDX_X(0)"));
        auto* second = view.findChild<ctrlViewVariableQDX_X*>(QStringLiteral("QDX_X(1)"));
        if (!first || !second || voltages.size() >= 3)
            return;
        voltages << first->CellLabel(6)->text();
        if (voltages.size() < 3)
            return;
        for (int col = 0; col < 8; ++col) {
            firstRow[size_t(col)] = first->CellLabel(col)->BackColor();
            secondRow[size_t(col)] = second->CellLabel(col)->BackColor();
        }
        firstLeds = first->LedStatus();
        secondLeds = second->LedStatus();
        auto* master = view.findChild<ctrlViewVariableQDX_M*>();
        input = master ? master->ChildLabel(QStringLiteral("lblDigInput"))->text() : QString();
        bos = view.findChild<LabelExIXA*>(QStringLiteral("lblBOSEfficiency"))->Caption();
        energy = view.findChild<LabelExIXA*>(QStringLiteral("lblACEnergy"))->Caption();
        alarms = view.findChild<LabelExIXA*>(QStringLiteral("lblTotalAlarm"))->Caption();
        errors = view.findChild<LabelExIXA*>(QStringLiteral("lblTotalError"))->Caption();
        LiveViewUser::Close(view, ShotFolder::Shots() + QStringLiteral("/ReadmeStep6LiveView.png"));
    });
    EXPECT_EQ(RunMainWizard(*main, "ViewInstrData", 3),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFinalSetupMessage"}));
    ASSERT_EQ(voltages.size(), 3);
    for (const QString& voltage : voltages) {
        bool number = false;
        const double volts = voltage.toDouble(&number);
        EXPECT_TRUE(number && volts > 500 && volts < 700) << voltage.toStdString();
    }
    EXPECT_GT(QSet<QString>(voltages.begin(), voltages.end()).size(), 1) << voltages.join(' ').toStdString();
    EXPECT_EQ(input, LoadResString(1845));
    EXPECT_TRUE(bos.contains(QStringLiteral("---")) && energy.contains(QStringLiteral("---")))
        << bos.toStdString() << ' ' << energy.toStdString();
    // Red cells: current (5), power (4) and efficiency (3) of string 1, nothing of string 2.
    constexpr quint32 Red = 0x000000FF;
    for (int col = 3; col <= 5; ++col)
        EXPECT_EQ(firstRow[size_t(col)], Red) << col;
    EXPECT_NE(firstRow[6], Red);
    for (int col = 0; col < 8; ++col)
        EXPECT_NE(secondRow[size_t(col)], Red) << col;
    // LED B (bit 1) of string 2 alone.
    EXPECT_EQ(firstLeds, 0);
    EXPECT_EQ(secondLeds, 0x0002);
    // One alarm for each value in alarm: current, power, efficiency and string control.
    EXPECT_EQ(alarms, QStringLiteral("4"));
    EXPECT_EQ(errors, QStringLiteral("1"));
    EXPECT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(ended, QList<int>());
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
}

// The README's remote plant with the simulator: the group behind the
// simulated modem, the modem listed under its name, the plant read by the
// plant window's read wizard over the modem, as a remote RS485 network or as
// a GSM plant (true, whose group's configuration is then sent back to it),
// then a manual download of it over the modem. During each call the modem's
// icon is in the notification area (trayer), owned by the window of the call.
class ReadmeRemotePlant : public FreshStart, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadmeRemotePlant, IsReadAndDownloadedOverTheModem) {
    const bool gsm = GetParam();
    constexpr int kMeasures = 96;
    constexpr int kEvents = 12;
    const QString number = QStringLiteral("0422555");
    FMain* main = StartProgram();
    ASSERT_NE(main, nullptr);
    BoxAnswerer boxes(true);
    const auto shoot = Shooter(QStringLiteral("ReadmeModem"));

    // The simulator with the group behind its modem; the modem's line under [Modems].
    QProcess sim;
    sim.start(QStringLiteral(QDXSIM_TOOL),
              {"--modem-group", "1@9600", "--module", "1=2", "--module", "2=2", "--measures",
               QString::number(kMeasures), "--events", QString::number(kEvents), "--live"});
    ASSERT_TRUE(sim.waitForStarted());
    QString modem;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            while (sim.canReadLine()) {
                const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("modem ")))
                    modem = line.mid(6);
            }
            return !modem.isEmpty();
        },
        10000));
    ASSERT_TRUE(
        SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Simulated modem"), modem));
    // No dialling location is set up: the default one of a fresh install dials.

    // Acquire existing plant parameters: the modem, Next; a remote RS485
    // network at the modem's number, first group at address 1, Next; End.
    const auto chooseModem = [](QWidget& page) {
        auto* remote = page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType2"));
        ASSERT_NE(remote, nullptr);
        ASSERT_TRUE(remote->isEnabled());
        QTest::mouseClick(remote, Qt::LeftButton, {}, QPoint(8, remote->height() / 2));
        ASSERT_TRUE(remote->isChecked());
        ChooseListEntry(page, QStringLiteral("cmbDeviceList"), QStringLiteral("Simulated modem"));
        auto* dialing = page.findChild<QPushButton*>(QStringLiteral("cmdDialProperty"));
        ASSERT_NE(dialing, nullptr);
        EXPECT_TRUE(dialing->isEnabled());
    };
    // The program's notification area, as its main installs it.
    ModemIconWatch icons;
    // Whether a modem icon was docked in trayer while a call was up; the
    // screen a moment later, once trayer has made room for it.
    bool docked = false;
    bool shot = false;
    QTimer trayWatch;
    QObject::connect(&trayWatch, &QTimer::timeout, [&] {
        for (QSystemTrayIcon* tray : icons.Trays()) {
            if (docked || !tray->isVisible() || tray->geometry().isEmpty())
                continue;
            docked = true;
            QTimer::singleShot(500, &trayWatch, [&] {
                if (icons.Shown() == 0)
                    return;
                shot = QGuiApplication::primaryScreen()->grabWindow(0).save(
                    ShotFolder::Shots() +
                    QStringLiteral("/ReadmeModem%1TrayDuringRead.png").arg(gsm ? "Gsm" : ""));
            });
        }
    });
    trayWatch.start(20);
    QStringList plants, groups;
    {
        PageScript read;
        read.LeaveAlone([](QWidget& shown) {
            return qobject_cast<FCommProgSetup*>(&shown) || qobject_cast<QMessageBox*>(&shown);
        });
        read.Then([](QWidget& window) {
            QTimer::singleShot(0, &window, [&window] {
                PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(window), "ReadImpianto");
            });
        });
        read.Then([&](QWidget& page) {
            chooseModem(page);
            shoot(page, "CommPage");
            PageScript::Click(page, "cmdNext");
        });
        read.Then([&](QWidget& page) {
            auto* type = page.findChild<QComboBox*>(QStringLiteral("cmbTypeRemotePlant"));
            auto* phone = page.findChild<QLineEdit*>(QStringLiteral("txtPhoneNumberRS485"));
            auto* address = page.findChild<QLineEdit*>(QStringLiteral("txtNetworkAdd"));
            auto* first = page.findChild<QLineEdit*>(QStringLiteral("txtSMSNumber0"));
            ASSERT_TRUE(type && phone && address && first);
            EXPECT_EQ(type->currentText(),
                      QStringLiteral("PC connected to the plant by remote RS485 network"));
            if (gsm) {
                ChooseListEntry(page, QStringLiteral("cmbTypeRemotePlant"),
                                QStringLiteral("PC connected to the plant by remote GSM network"));
                ASSERT_TRUE(first->isEnabled());
                QTest::keyClicks(first, number);
            } else {
                QTest::keyClicks(phone, number);
                EXPECT_EQ(address->text(), QStringLiteral("1"));
            }
            shoot(page, gsm ? "GsmPlantPage" : "RemotePlantPage");
            PageScript::Click(page, "cmdNext");
        });
        read.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
        read.Then([&](QWidget& window) {
            plants = PlantWindowFixture::Rows(window, "lvImpianti");
            groups = PlantWindowFixture::Rows(window, "lvGruppi");
            shoot(window, gsm ? "GsmPlantRead" : "PlantRead");
            if (!gsm) {
                window.close();
                return;
            }
            // A GSM group's configuration can go back to it over the modem.
            QTimer::singleShot(0, &window, [&window] {
                PlantWindowFixture::ClickRow(window, "lvGruppi", QStringLiteral("Group 1"));
                PlantWindowFixture::ClickButton(static_cast<FGestioneImpianti&>(window), "SendGruppo");
            });
        });
        if (gsm) {
            read.Then([](QWidget& page) { PageScript::Click(page, "cmdNext"); });
            read.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
            read.Then([](QWidget& window) { window.close(); });
        }
        ClickMain(*main, "InstrConfig");
        EXPECT_TRUE(read.Done()) << read.Shown().join(' ').toStdString();
        EXPECT_EQ(read.Unexpected(), 0);
        EXPECT_EQ(read.Shown().mid(1, 3),
                  (QStringList{"FWCommConfig", "FWListRemotePhoneNumber", "FWFinalSetupMessage"}));
    }
    EXPECT_EQ(boxes.seen, QStringList());
    EXPECT_EQ(plants, QStringList{QStringLiteral("Simulated plant")});
    EXPECT_EQ(groups, QStringList{QStringLiteral("Group 1|") + number});
    // The read's call, and the send's of a GSM group.
    EXPECT_EQ(icons.Take(), QStringList(gsm ? 2 : 1, QStringLiteral("FCommProgSetup 10002")));
    EXPECT_TRUE(docked);
    EXPECT_TRUE(shot);
    EXPECT_EQ(icons.Shown(), 0);
    trayWatch.stop();

    // Manual download: the modem as the read left it, Next; the plant, Next;
    // both kinds into one folder (made after the question), Next; End.
    const QString out = StartupFixture::ProgramFile(QStringLiteral("remote"));
    {
        PageScript download;
        download.LeaveAlone([](QWidget& shown) {
            return qobject_cast<FCommDownloadData*>(&shown) || qobject_cast<QMessageBox*>(&shown);
        });
        download.Then([&](QWidget& page) {
            auto* remote = page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType2"));
            ASSERT_NE(remote, nullptr);
            EXPECT_TRUE(remote->isChecked());
            PageScript::Click(page, "cmdNext");
        });
        download.Then([](QWidget& page) { PageScript::Click(page, "cmdNext"); });
        download.Then([&](QWidget& page) {
            TickBothDownloadsInto(page, out);
            PageScript::Click(page, "cmdNext");
        });
        download.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
        ClickMain(*main, "ManualDataDownload");
        EXPECT_TRUE(download.Done()) << download.Shown().join(' ').toStdString();
    }
    ASSERT_EQ(boxes.seen.size(), 1) << boxes.seen.join('/').toStdString();
    int measures = 0;
    for (const QString& book : QDir(out).entryList({QStringLiteral("Measures*")}, QDir::Files))
        measures += std::max(
            0, int(WorkbookReader(QDir(out).filePath(book)).rows(QStringLiteral("QDX-M_QDX-P")).size()) - 1);
    EXPECT_EQ(measures, kMeasures);
    EXPECT_EQ(EventsIn(out), kEvents);
    EXPECT_EQ(icons.Take(), QStringList{QStringLiteral("FCommDownloadData 10002")});
    EXPECT_EQ(icons.Shown(), 0);
    EXPECT_EQ(ended, QList<int>());
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
}

INSTANTIATE_TEST_SUITE_P(RemoteRs485AndGsm, ReadmeRemotePlant, ::testing::Bool());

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
    const QString exe = StageEdition();
    ASSERT_FALSE(exe.isEmpty());
    // Slow enough replies that the run is still going when it is killed.
    Device(2).injectFault(Fault::slow(15, Fault::UntilCleared));

    QProcess program;
    ForThisDisplay(program);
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
    // Killed mid-run: the measures are exported and their ring marked as
    // read before the events were asked for; the events read so far wait in
    // the resume store, their ring's pointer unmoved, and the due time stands.
    EXPECT_TRUE(QFile::exists(StartupFixture::ProgramFile(QStringLiteral("ResumeDownload.dll"))));
    EXPECT_EQ(Device(2).reg(736), kMeasures);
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
    // The second start went on from the marked ring and the store: no
    // measures record was asked twice.
    EXPECT_EQ(Requests(Kind::Measures, kMeasures), kMeasures);

    EXPECT_EQ(Device(2).reg(736), kMeasures);
    EXPECT_EQ(Device(2).reg(738), kEvents);
    EXPECT_EQ(AllMarkers(Workbooks(QStringLiteral("Measures")), WorkbookMarkers), MarkerRange(1, kMeasures))
        << Workbooks(QStringLiteral("Measures")).join(' ').toStdString();
    EXPECT_EQ(AllMarkers(Workbooks(QStringLiteral("Events")), EventMarkers), MarkerRange(1, kEvents))
        << Workbooks(QStringLiteral("Events")).join(' ').toStdString();
}

namespace {
// The main window of a running edition as the window manager shows it, if
// it is shown. One search: this xdotool gives up with BadWindow when a
// window goes while it looks (the splash closing), so callers ask again.
std::optional<ShownPlace> MainWindowOnScreen() {
    const QStringList ids =
        Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), QStringLiteral("^Ixa-LumenDesk$")})
            .split(u'\n', Qt::SkipEmptyParts);
    if (ids.size() != 1)
        return std::nullopt;
    std::optional<ShownPlace> place = PlaceOf(ids.first());
    if (!place || place->inside.isEmpty() || place->frame.isNull())
        return std::nullopt;
    return place;
}

// The English edition of a program folder holding only the templates.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        RequireDesktop();
        if (IsSkipped())
            return;
        ASSERT_EQ(StageEdition(), Exe());
    }
    static QString Exe() { return StartupFixture::ProgramFile(QStringLiteral("Ixa-LumenDeskENG")); }
    static QString Trace() {
        return TestFiles::lines(StartupFixture::ProgramFile("Ixa-LumenDeskENG.DBG")).join('\n');
    }

    // Starts the edition, waits for its main window to settle on the screen,
    // and closes it with Alt+F4 as a user would; the place it was shown at.
    std::optional<ShownPlace> StartAndClose(const QString& shot = QString()) {
        QProcess program;
        ForThisDisplay(program);
        program.start(Exe(), {});
        if (!program.waitForStarted())
            return std::nullopt;
        // Shown after the splash's three seconds; then the frame must stay put.
        std::optional<ShownPlace> place;
        if (QTest::qWaitFor([] { return MainWindowOnScreen().has_value(); }, 30000))
            place = Settled([] { return MainWindowOnScreen(); }, 10000);
        if (place && !shot.isEmpty()) {
            EXPECT_TRUE(
                QGuiApplication::primaryScreen()->grabWindow(0).save(ShotFolder::Shots() + u'/' + shot));
        }
        // A key pressed while the window is still settling may be lost: the
        // user presses it again.
        bool ended = false;
        for (int press = 0; place && !ended && press < 5; ++press) {
            Tool(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), place->id});
            Tool(QStringLiteral("xdotool"),
                 {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
            ended = program.waitForFinished(3000);
        }
        ended = ended || program.waitForFinished(3000);
        EXPECT_TRUE(ended) << Trace().toStdString();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        return place;
    }
};
} // namespace

// Five starts in a row, each closed by the user: the frame and the toolbar
// come back to the very place they had, on the screen; a place stored partly
// off the screen comes back whole, moved no further than needed.
TEST_F(Desktop, MainWindowKeepsItsPlaceOverFiveStarts) {
    const QRect screen = WorkArea();
    ASSERT_FALSE(screen.isEmpty());
    std::vector<ShownPlace> places;
    for (int start = 0; start < 5; ++start) {
        const std::optional<ShownPlace> place =
            StartAndClose(start == 4 ? QStringLiteral("E2eFifthStart.png") : QString());
        ASSERT_TRUE(place.has_value()) << "start " << start << "\n" << Trace().toStdString();
        places.push_back(*place);
    }
    for (size_t start = 0; start < places.size(); ++start) {
        const ShownPlace& place = places[start];
        EXPECT_TRUE(screen.contains(place.Frame())) << "start " << start;
        EXPECT_GT(place.frame.top(), 0) << "no title bar at start " << start;
        const QPoint frameMoved = place.Frame().topLeft() - places.front().Frame().topLeft();
        const QPoint toolbarMoved = place.inside.topLeft() - places.front().inside.topLeft();
        EXPECT_LE(frameMoved.manhattanLength(), 1)
            << "start " << start << " frame moved " << frameMoved.x() << "," << frameMoved.y();
        EXPECT_LE(toolbarMoved.manhattanLength(), 1) << "start " << start;
        EXPECT_EQ(place.inside.size(), places.front().inside.size()) << "start " << start;
    }

    // Saved partly off the screen: moved just enough to lie wholly inside,
    // the title bar, the message area and the status strip in sight; kept
    // there at the next start.
    const QSize frame = places.front().Frame().size();
    // Twips at the virtual display's 96 dots per inch.
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    const struct {
        const char* what;
        QPoint stored;
        QPoint expected;
    } offScreen[] = {
        {"above and to the left", {-200, -40}, {screen.left(), screen.top()}},
        {"half off the bottom edge",
         {100, screen.bottom() + 1 - frame.height() / 2},
         {100, screen.bottom() + 1 - frame.height()}},
        {"half off the right edge",
         {screen.right() + 1 - frame.width() / 2, 100},
         {screen.right() + 1 - frame.width(), 100}},
    };
    for (const auto& c : offScreen) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                                               twips(c.stored.x())));
        ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Settings"), QStringLiteral("MainTop"),
                                               twips(c.stored.y())));
        const std::optional<ShownPlace> back = StartAndClose(
            QStringLiteral("E2eBroughtBack-%1.png").arg(QString::fromLatin1(c.what).replace(u' ', u'-')));
        ASSERT_TRUE(back.has_value()) << Trace().toStdString();
        EXPECT_TRUE(screen.contains(back->Frame())) << back->Frame().x() << "," << back->Frame().y();
        EXPECT_EQ(back->Frame().topLeft(), c.expected)
            << back->Frame().x() << "," << back->Frame().y() << " " << back->Frame().width() << "x"
            << back->Frame().height();
        if (c.stored.y() > 0 && c.stored.x() == 100) {
            const std::optional<ShownPlace> again = StartAndClose();
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->Frame().topLeft(), back->Frame().topLeft());
        }
    }
}

// A second copy started while the first runs says so in its box; the end of
// the session (the signal a log-out sends) while that box is shown ends the
// second copy and leaves the first running, which then ends the same way.
TEST_F(Desktop, ASecondCopyEndsWithTheSessionWhileItsBoxIsShown) {
    QProcess first;
    ForThisDisplay(first);
    first.start(Exe(), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindowOnScreen().has_value(); }, 30000))
        << Trace().toStdString();

    QProcess second;
    ForThisDisplay(second);
    second.start(Exe(), {});
    ASSERT_TRUE(second.waitForStarted());
    // The box as the window manager shows it: the only window of that process.
    QString box;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList ids = Tool(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(second.processId())})
                                        .split(u'\n', Qt::SkipEmptyParts);
            box = ids.size() == 1 ? ids.first() : QString();
            return !box.isEmpty() && PlaceOf(box).has_value();
        },
        30000));
    EXPECT_EQ(ShownTitle(box), LoadResString(301));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
        ShotFolder::Shots() + QStringLiteral("/E2eSecondCopyBox.png")));
    // Still there a moment later: the box waits for its answer.
    EXPECT_FALSE(second.waitForFinished(500));

    ASSERT_EQ(::kill(pid_t(second.processId()), SIGTERM), 0);
    const bool secondEnded = second.waitForFinished(5000);
    EXPECT_TRUE(secondEnded);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    if (!secondEnded) {
        second.kill();
        second.waitForFinished();
    }
    EXPECT_EQ(first.state(), QProcess::Running);

    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    const bool firstEnded = first.waitForFinished(10000);
    EXPECT_TRUE(firstEnded) << Trace().toStdString();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    if (!firstEnded) {
        first.kill();
        first.waitForFinished();
    }
}

// The session ends (the signal a log-out sends the session's processes)
// while the live view polls, while a group is half made in the plant window,
// and in the middle of a wizard: each time every window closes as its Cancel
// or Close does, no question is asked, the program ends within the live
// view's receive time-out, and the archive holds nothing of the half-done command.
TEST_F(FreshStart, LogOutEndsEveryWindowAndTheProgramKeepingNoHalfDoneCommand) {
    constexpr qint64 ReceiveTimeOutMs = 1000;
    ASSERT_TRUE(EndSignal::instance().install());
    FMain* first = StartProgram();
    ASSERT_NE(first, nullptr);
    SimLine line;
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           QString::fromStdString(line.path())));
    SimGroup& device = line.addGroup(1, 9600);
    device.setNames("Field", "String");
    device.addBehaviour(std::make_unique<ChangingLiveValues>());
    // The string in alarm (status bits 4, 5) and in error (bits 0, 2).
    device.setModule(1, 2, 0x0035);
    MakePlant(*first, QStringLiteral("Field"), QStringLiteral("String"), 1);
    // One main window at a time, as in the program: each case starts its own.
    first->close();
    delete first;
    ended.clear();
    const StoredGroup stored = FirstGroup();
    ASSERT_GT(stored.id, 0);
    ASSERT_EQ(MasterSpeed(stored.master).first, 9600);
    StoreCommPage(CCommConfig::Baud9600);
    const QString out = StoreManualDownload(stored, QStringLiteral("Field"));
    ASSERT_FALSE(out.isEmpty());
    // The plants and the groups of the archive.
    const auto rows = [] {
        TableRecordSet groups(*g_Connection);
        groups.OpenTable(QStringLiteral("CGruppoMaster"));
        return std::pair{ArchiveCatalogue::RowCount(*g_Connection, ArchiveCatalogue::ListaImpianti),
                         groups.RecordCount()};
    };

    struct Case {
        const char* what;
        const char* button;
        // Runs on the window on top until it says the moment has come.
        std::function<bool(QWidget& top)> step;
    };
    bool polled = false;
    bool clicked = false;
    const Case cases[] = {
        {"live view polling", "ViewInstrData",
         [&](QWidget& top) {
             if (auto* view = qobject_cast<FViewVariable*>(&top)) {
                 if (view->Polling() && !polled) {
                     polled = true;
                     QObject::connect(view->Polling(), &LiveViewPolling::GroupRead, view,
                                      [&clicked] { clicked = true; });
                 }
                 if (clicked) {
                     EXPECT_TRUE(
                         top.grab().save(ShotFolder::Shots() + QStringLiteral("/E2eLiveViewAlarmError.png")));
                 }
                 return clicked;
             }
             // Through the wizard's pages.
             if (top.objectName() == QLatin1String("FWFinalSetupMessage"))
                 PageScript::Click(top, "cmdEnd");
             else if (top.objectName().startsWith(QLatin1String("FW")))
                 PageScript::Click(top, "cmdNext");
             return false;
         }},
        {"plant window, a group half made", "InstrConfig",
         [&](QWidget& top) {
             if (top.objectName() == QLatin1String("FWGruppoMaster")) {
                 PlantWindowFixture::FillGroupPage(top, QStringLiteral("Half"), QStringLiteral("Made"));
                 return true;
             }
             if (auto* plants = qobject_cast<FGestioneImpianti*>(&top); plants && !clicked) {
                 clicked = true;
                 QTimer::singleShot(
                     0, plants, [plants] { PlantWindowFixture::ClickButton(*plants, "NewImpiantoRS485"); });
             }
             return false;
         }},
        {"manual download wizard", "ManualDataDownload",
         [&](QWidget& top) {
             if (top.objectName() == QLatin1String("FWDownloadImpianto"))
                 return true;
             if (!clicked && top.objectName() == QLatin1String("FWCommConfig")) {
                 clicked = true;
                 PageScript::Click(top, "cmdNext");
             }
             return false;
         }},
    };
    BoxAnswerer boxes(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polled = clicked = false;
        const auto before = rows();
        // A start of its own for each case: the program ends in each.
        auto started = std::make_unique<FMain>();
        FMain& window = *started;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QElapsedTimer sinceLogOut;
        qint64 endedAfter = -1;
        window.setEndProgram([&](int code) {
            ended.append(code);
            endedAfter = sinceLogOut.isValid() ? sinceLogOut.elapsed() : -1;
        });
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (!top || !top->isVisible() || sinceLogOut.isValid() || qobject_cast<QMessageBox*>(top))
                return;
            if (c.step(*top)) {
                sinceLogOut.start();
                ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
            }
        });
        user.start(10);
        const ModalWatchdog watchdog(30000);
        ClickMain(window, c.button);
        user.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 5000));
        EXPECT_TRUE(sinceLogOut.isValid()) << "never reached the moment";
        EXPECT_EQ(ended, QList<int>{0});
        EXPECT_GE(endedAfter, 0);
        EXPECT_LT(endedAfter, ReceiveTimeOutMs);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList());
        EXPECT_EQ(boxes.seen, QStringList());
        ended.clear();
    }
}
