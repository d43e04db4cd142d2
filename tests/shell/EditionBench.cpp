#include "tests/shell/EditionBench.h"

#include "archive/CGestioneImpianti.h"
#include "archive/COption.h"
#include "archive/ConfigTransfer.h"
#include "archive/FCommProgSetup.h"
#include "archive/FGestioneImpianti.h"
#include "archive/FLogin.h"
#include "archive/FOption.h"
#include "archive/FWGruppoMaster.h"
#include "archive/InstrConnectWizard.h"
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/CProcessError.h"
#include "common/Global.h"
#include "download/FCommDownloadData.h"
#include "liveview/FViewVariable.h"
#include "liveview/LiveViewPolling.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/CListRemotePhoneNumber.h"
#include "model/CQdxMMainParameter.h"
#include "platform/SettingsStore.h"
#include "printing/CPrintDlg.h"
#include "setuplauncher/LaunchSetupDialog.h"
#include "shell/FAbout.h"
#include "shell/FSplash.h"
#include "tests/liveview/AlarmPlant.h"
#include "tests/printing/TestPrinters.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"
#include "tests/wizard/GroupPages.h"
#include "ui/CWizardTabs.h"
#include "ui/DialingLocationDialog.h"
#include "ui/FWFinalSetupMessage.h"
#include "wizard/FWQdxMMainParameter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString Modems = QStringLiteral("Modems");
const QString ModemNumber = QStringLiteral("0422111");

void Click(QWidget& window, const QString& name) {
    PageScript::Click(window, name.toLatin1().constData());
}

// Cancel of a page shown alone: the dialog form's button, else the wizard's.
void CancelPage(QWidget& page) {
    auto* cancel = page.findChild<QPushButton*>(QStringLiteral("cmdDialogCancel"));
    if (!cancel || !cancel->isVisible())
        cancel = page.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
}

// A message box the pages or runs bring up is not one of the windows looked at.
bool IsMessageBox(QWidget& window) {
    return qobject_cast<QMessageBox*>(&window) != nullptr;
}

} // namespace

const std::vector<EditionBench::Scene>& EditionBench::Scenes() {
    static const std::vector<Scene> scenes = {
        {"identity", &EditionBench::Identity},
        {"setup launcher", &EditionBench::SetupLauncher},
        {"main window", &EditionBench::MainWindow},
        {"command wizards", &EditionBench::CommandWizards},
        {"send and read wizards", &EditionBench::ConnectWizards},
        {"plant window", &EditionBench::PlantWindow},
        {"group page", &EditionBench::GroupPage},
        {"group wizard pages", &EditionBench::GroupPages},
        {"password", &EditionBench::Login},
        {"options", &EditionBench::Options},
        {"print dialog", &EditionBench::PrintDialog},
        {"dialling locations", &EditionBench::DialingLocations},
        {"transfer window", &EditionBench::TransferWindow},
        {"download window", &EditionBench::DownloadWindow},
        {"reset window", &EditionBench::ResetWindow},
        {"live view", &EditionBench::LiveView},
    };
    return scenes;
}

EditionBench::EditionBench()
    : transferConfig(std::make_shared<CCommConfig>()), modemConfig(std::make_shared<CCommConfig>()) {
    // The test archive's own group has none of a group's settings.
    archive.Connection().Execute(
        QStringLiteral("DELETE FROM CListaImpianti WHERE IDImpianto = "
                       "(SELECT IDImpianto FROM CGruppoMaster WHERE IDGruppo = ?)"),
        {archive.GroupId()});
    // The download window's run.
    AddRing(Device(2), LogRing::Kind::Measures, 0, 30);
    // The plant window's plants: a second group here, a GSM plant beside it.
    AddGroup(plant, QStringLiteral("Carport"), 3);
    AddGroup(AddPlant(QStringLiteral("Far plant"), 1), QStringLiteral("Far group"), 9, nullptr, 1, ModemNumber);
    // The wizards' settings: every download folder there, a modem installed.
    StoreScheduledSettings();
    CFileDirManager manual;
    manual.setClassName(QStringLiteral("CFileDirManagerManual"));
    manual.SetData(options);
    manual.SaveData(QString());
    SettingsStore::SaveSetting(Modems, QStringLiteral("Field modem"), QStringLiteral("/dev/null"));

    // The transfer: a group alone on COM2, and one behind the modem.
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM2"),
                                           QString::fromStdString(transferLine.path())));
    transferConfig->setComPort(1);
    transferConfig->setInterfaceType(CCommConfig::PlantRS485);
    transferConfig->setBaudRate(CCommConfig::Baud9600);
    transferConfig->setSelNetworkAdd(1);
    transferConfig->setNetworkAdd(1);
    transferLine.addGroup(1).setFirmware('A', 12);
    transferLine.group(1)->setNames("Transfer plant", "First");
    sendGroup = CompleteGroup(AddPlant(QStringLiteral("Transfer plant")), QStringLiteral("First"), 1);
    modem.setGuardTime(10);
    modem.addGroup(1).setFirmware('A', 12);
    EXPECT_TRUE(SettingsStore::SaveSetting(Modems, QStringLiteral("Transfer modem"),
                                           QString::fromStdString(modem.path())));
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("DialingLocations"), QStringLiteral("Office"),
                                           QStringLiteral("39;0422;")));
    modemConfig->setInterfaceType(CCommConfig::RemoteModem);
    modemConfig->setCurrentDevice(QStringLiteral("Transfer modem"));
    modemConfig->setCurrentLocation(QStringLiteral("Office"));
    modemGroup = CompleteGroup(AddPlant(QStringLiteral("Remote plant"), 1), QStringLiteral("Remote"), 1,
                               ModemNumber);

    // The live view: a plant of two groups on the line, the second one
    // (shown first) with a string in alarm and error.
    livePlant = AddPlant(QStringLiteral("Sunfield"));
    qint16 relative = 1;
    for (LiveGroupBuilder& b : AlarmPlant::Groups()) {
        b.group.setTipoImpianto(CGruppoMaster::ComplexPlant);
        b.group.setStartNetworkAdd(10);
        b.group.setNetworkAdd(relative++);
        b.main.setBaudRate(2);
        liveGroup = b.Store(livePlant);
    }
    AlarmPlant::AddDevices(line);
}

EditionBench::~EditionBench() = default;

qint32 EditionBench::CompleteGroup(qint32 plantId, const QString& name, qint16 address, const QString& telephone) {
    CGruppoMaster record;
    record.setNomeGruppo(name);
    record.setNetworkAdd(address);
    record.setStartNetworkAdd(1);
    record.setTelephoneNumber(telephone);
    record.setTipoComunicazione(telephone.isEmpty() ? CGruppoMaster::LocalRs485 : CGruppoMaster::Gsm);
    const qint32 id = ArchiveCatalogue::NewGroup(archive.Connection(), plantId);
    record.SaveDataInADORS(QStringLiteral("IDGruppo=%1").arg(id));
    CGestioneImpianti set;
    set.Create(record);
    set.AggiornaLinkAlarm();
    set.SaveDataInADORS(id);
    return id;
}

WindowFits EditionBench::Pass(const QString& edition, const std::vector<Scene>& scenes) {
    WindowFits fits(edition);
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        (this->*scene.show)(fits);
    }
    return fits;
}

void EditionBench::Walk(WindowFits& fits, const QString& name, const QStringList& pages,
                        const QStringList& buttons, const std::function<void()>& start,
                        const std::function<void(QWidget& page, int n)>& prepare) {
    BoxAnswerer boxes(true);
    PageScript script;
    script.LeaveAlone(IsMessageBox);
    for (int n = 0; n < buttons.size(); ++n)
        script.Then([&, n](QWidget& page) {
            fits.Look(page, QStringLiteral("%1/%2-%3").arg(name).arg(n).arg(page.objectName()));
            if (prepare)
                prepare(page, n);
            Click(page, buttons.at(n));
        });
    start();
    EXPECT_TRUE(script.Done()) << name.toStdString();
    EXPECT_EQ(script.Unexpected(), 0) << name.toStdString();
    EXPECT_EQ(script.Shown(), pages) << name.toStdString();
}

void EditionBench::Identity(WindowFits& fits) {
    {
        FSplash splash;
        splash.ShowNow();
        fits.Look(splash, QStringLiteral("FSplash"));
        splash.Unload();
    }
    FAbout about;
    Walk(fits, QStringLiteral("FAbout"), {QStringLiteral("FAbout")}, {QStringLiteral("cmdOK")},
         [&] { about.exec(); });
}

void EditionBench::SetupLauncher(WindowFits& fits) {
    LaunchSetupDialog dialog(TestFolders::programFolder(), QLocale::English);
    dialog.show();
    fits.Look(dialog, QStringLiteral("LaunchSetupDialog"));
    dialog.close();
}

// The main window telling of errors in the scheduled download, with the next
// one in its status strip.
void EditionBench::MainWindow(WindowFits& fits) {
    StoreDailySchedule(QDate(2024, 3, 13), QTime(6, 30));
    FMain& window = ShowMain();
    const QString errors =
        CProcessError::ErrorFileName(QStringLiteral("C:/Ixa-LumenDesk/Errors"), QDate(2024, 3, 12));
    window.ShowMessage(FormatResString(700, errors));
    window.ShowStatus(window.EventSetup().NextEventText());
    EXPECT_FALSE(window.EventSetup().NextEventText().isEmpty());
    QCoreApplication::processEvents();
    fits.Look(window, QStringLiteral("FMain"));
    window.close();
    main.reset();
}

// The four command wizards of the toolbar, page by page over the RS485
// plant, each cancelled on its closing page.
void EditionBench::CommandWizards(WindowFits& fits) {
    const QString comm = QStringLiteral("FWCommConfig"), plants = QStringLiteral("FWDownloadImpianto"),
                  closing = QStringLiteral("FWFinalSetupMessage");
    const struct {
        const char* key;
        QStringList pages;
    } wizards[] = {
        {"ViewInstrData", {comm, plants, closing}},
        {"ManualDataDownload", {comm, plants, QStringLiteral("FWFileDirManager"), closing}},
        {"AutomaticDataDownload",
         {comm, plants, QStringLiteral("FWFileDirManager"), QStringLiteral("FWEventSetup"), closing}},
        {"ResetCmd", {comm, plants, QStringLiteral("FWResetCmd"), closing}},
    };
    FMain& window = ShowMain();
    for (const auto& w : wizards) {
        const QString key = QString::fromLatin1(w.key);
        QStringList buttons(w.pages.size() - 1, QStringLiteral("cmdNext"));
        buttons << QStringLiteral("cmdCancel");
        Walk(
            fits, key, w.pages, buttons,
            [&] {
                auto* button = window.findChild<QToolButton*>(key);
                ASSERT_TRUE(button && button->isEnabled()) << w.key;
                QTest::mouseClick(button, Qt::LeftButton);
            },
            [](QWidget& page, int n) {
                if (n == 0)
                    QTest::mouseClick(page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType1")),
                                      Qt::LeftButton);
            });
    }
    window.close();
    main.reset();
}

// The plant window's send and read wizards: the communication page of each
// action, and the remote-plant page of a read by modem.
void EditionBench::ConnectWizards(WindowFits& fits) {
    const QString comm = QStringLiteral("FWCommConfig"), closing = QStringLiteral("FWFinalSetupMessage");
    const QStringList twoPages = {comm, closing};
    const QStringList nextCancel = {QStringLiteral("cmdNext"), QStringLiteral("cmdCancel")};
    for (const qint32 action : {ConfigTransfer::SendPlantRs485, ConfigTransfer::SendGroup,
                                ConfigTransfer::SendPlantModem, ConfigTransfer::SendGroupModem}) {
        CCommConfig settings;
        Walk(fits, QStringLiteral("InstrConnectWizard%1").arg(action), twoPages, nextCancel,
             [&] { EXPECT_FALSE(InstrConnectWizard::Run(action, settings, nullptr)); });
    }
    CCommConfig settings;
    CListRemotePhoneNumber remote;
    Walk(
        fits, QStringLiteral("InstrConnectWizard%1").arg(ConfigTransfer::AcquirePlant),
        {comm, QStringLiteral("FWListRemotePhoneNumber"), closing},
        {QStringLiteral("cmdNext"), QStringLiteral("cmdNext"), QStringLiteral("cmdCancel")},
        [&] { EXPECT_FALSE(InstrConnectWizard::Run(ConfigTransfer::AcquirePlant, settings, &remote)); },
        [&fits](QWidget& page, int n) {
            if (n == 0)
                QTest::mouseClick(page.findChild<QRadioButton*>(QStringLiteral("optInterfaceType2")),
                                  Qt::LeftButton);
            // The page opens on the remote RS485 network; the GSM plant's
            // texts are measured too, and the page goes on with the first
            // group's number.
            if (n == 1) {
                auto* type = page.findChild<QComboBox*>(QStringLiteral("cmbTypeRemotePlant"));
                type->setFocus();
                QTest::keyClick(type, Qt::Key_Down);
                fits.Look(page, QStringLiteral("InstrConnectWizard%1/1-FWListRemotePhoneNumber-GSM")
                                    .arg(ConfigTransfer::AcquirePlant));
                QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("txtSMSNumber0")), ModemNumber);
            }
        });
}

// The plant window with the RS485 plant of two groups chosen, then the GSM plant.
void EditionBench::PlantWindow(WindowFits& fits) {
    BoxAnswerer boxes(true);
    PageScript script;
    script.LeaveAlone(IsMessageBox);
    script.Then([&](QWidget& window) {
        fits.Look(window, QStringLiteral("FGestioneImpianti"));
        auto* plants = window.findChild<QTreeWidget*>(QStringLiteral("lvImpianti"));
        ASSERT_NE(plants, nullptr);
        const QList<QTreeWidgetItem*> far = plants->findItems(QStringLiteral("Far plant"), Qt::MatchExactly, 0);
        ASSERT_EQ(far.size(), 1);
        QTest::mouseClick(plants->viewport(), Qt::LeftButton, {}, plants->visualItemRect(far.first()).center());
        fits.Look(window, QStringLiteral("FGestioneImpianti-gsm"));
        Click(window, QStringLiteral("cmdDialogOk"));
    });
    FGestioneImpianti window;
    window.exec();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(u'/').toStdString();
}

// The group page for a new plant, for a group of an RS485 plant and for a
// group called by telephone.
void EditionBench::GroupPage(WindowFits& fits) {
    const struct {
        const char* name;
        qint32 action;
        qint16 communication;
    } cases[] = {
        {"FWGruppoMaster-newplant", FWGruppoMaster::ActionNewPlant, CGruppoMaster::LocalRs485},
        {"FWGruppoMaster-rs485", FWGruppoMaster::ActionGroup, CGruppoMaster::LocalRs485},
        {"FWGruppoMaster-gsm", FWGruppoMaster::ActionGroup, CGruppoMaster::Gsm},
    };
    for (const auto& c : cases) {
        CGruppoMaster record;
        record.setNomeImpianto(QStringLiteral("Solar farm"));
        record.setNomeGruppo(QStringLiteral("Roof"));
        record.setTipoComunicazione(c.communication);
        record.setTelephoneNumber(c.communication == CGruppoMaster::Gsm ? ModemNumber : QString());
        record.setModulo(0, 2);
        FWGruppoMaster page;
        page.setAction(c.action);
        CWizardTabs wizard;
        wizard.Add(&page, &record);
        PageScript script;
        script.Then([&](QWidget& w) {
            fits.Look(w, QString::fromLatin1(c.name));
            CancelPage(w);
        });
        wizard.Start();
        EXPECT_TRUE(script.Done()) << c.name;
    }
}

// Every page of a group with every kind of module, the master's pages with
// the settings that change their captions and the reduced master page of a
// later group of a complex plant; in metric, then in imperial units.
void EditionBench::GroupPages(WindowFits& fits) {
    for (const qint16 imperial : {0, 1}) {
        ::GroupPages g;
        g.string.setPVUnitaIng(imperial);
        g.string.setPVTotalPanel(24);
        g.string.CalculateTotalPanelArea();
        g.stringC.setPVUnitaIng(imperial);
        g.stringC.CalculateTotalPanelArea();
        g.environment.setPVUnitaIng(imperial);
        g.master.main.setDCACEfficiencyEnable(1);
        g.master.main.setPVEfficiencyEnable(1);
        g.master.pv.setPVEfficiencyEnable(1);
        g.master.pv.setPVUnitaIng(imperial);
        g.master.temp.setPVUnitaIng(imperial);
        FWQdxMMainParameter laterPage;
        CQdxMMainParameter later;
        later.setLinkAlarm(g.table);
        later.setTipoImpianto(CGruppoMaster::ComplexPlant);
        later.setNetworkAdd(2);

        CWizardTabs wizard;
        QStringList buttons;
        for (const auto& [page, data] : g.Pages()) {
            wizard.Add(page, data);
            buttons << QStringLiteral("cmdNext");
        }
        buttons.last() = QStringLiteral("cmdCancel");
        const QStringList shown = {
            "FWQdxOParameter",     "FWQdxOParameter",     "FWLinkAlarm",       "FWQdxNoModuleParameter",
            "FWQdxSParameter",     "FWQdxSParameter",     "FWQdxPParameter",   "FWQdxMMainParameter",
            "FWQdxMPVParameter",   "FWQdxMTempParameter", "FWQdxMSMSModem",    "FWResetCmd",
            "FWFinalSetupMessage"};
        const QString name = imperial ? QStringLiteral("GroupPages-imperial") : QStringLiteral("GroupPages-metric");
        Walk(fits, name, shown, buttons, [&] { wizard.Start(); });

        // A wizard keeps one object of a class: the later group's page in one of its own.
        CWizardTabs laterWizard;
        laterWizard.Add(&laterPage, &later);
        laterWizard.Add(&g.closing, nullptr);
        Walk(fits, name + QStringLiteral("-later"), {"FWQdxMMainParameter", "FWFinalSetupMessage"},
             {"cmdNext", "cmdCancel"}, [&] { laterWizard.Start(); });
    }
}

void EditionBench::Login(WindowFits& fits) {
    FLogin login;
    Walk(fits, QStringLiteral("FLogin"), {QStringLiteral("FLogin")}, {QStringLiteral("cmdDialogCancel")},
         [&] { login.ShowModal(); });
}

// The print and international options in dialog form, each tab.
void EditionBench::Options(WindowFits& fits) {
    FOption dialog;
    dialog.setFormType(IWizardPage::DialogForm);
    dialog.SetData(COption());
    Walk(fits, QStringLiteral("FOption"), {QStringLiteral("FOption")}, {QStringLiteral("cmdDialogCancel")},
         [&] { dialog.ShowModal(); });
}

// The printer dialog of the group printout, with the PDF printer.
void EditionBench::PrintDialog(WindowFits& fits) {
    QTemporaryDir folder;
    TestPrinters printers({QStringLiteral("PDF")}, folder.filePath(QStringLiteral("out.pdf")));
    bool shown = false;
    HandleNextDialog(
        [&](QDialog* dialog) {
            shown = true;
            fits.Look(*dialog, QStringLiteral("CPrintDlg"));
        },
        false);
    CPrintDlg printer;
    EXPECT_FALSE(printer.ShowPrintDlg());
    EXPECT_TRUE(shown);
}

// The dialling-properties editor on a location, with the number as it is
// dialled from there, then telling each reason why Add refuses: no name, a
// name that cannot be a key, codes that are not digits, a prefix with other
// characters, a name taken, a settings file that cannot be written.
void EditionBench::DialingLocations(WindowFits& fits) {
    const QString name = QStringLiteral("DialingLocationDialog");
    DialingLocationDialog dialog(nullptr, QStringLiteral("Office"), ModemNumber);
    dialog.show();
    fits.Look(dialog, name);
    const auto refused = [&](const char* state, const QStringList& fields, bool picture) {
        const char* const edits[] = {"txtName", "txtCountryCode", "txtAreaCode", "txtPrefix"};
        for (int i = 0; i < 4; ++i) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(edits[i]));
            ASSERT_NE(edit, nullptr) << edits[i];
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, fields.at(i));
        }
        Click(dialog, QStringLiteral("cmdAdd"));
        auto* status = dialog.findChild<QLabel*>(QStringLiteral("lblStatus"));
        EXPECT_FALSE(status && status->text().isEmpty()) << state;
        const QString shown = name + QStringLiteral("-refused-") + QString::fromLatin1(state);
        if (picture)
            fits.Look(dialog, shown);
        else
            fits.Measure(dialog, shown);
    };
    refused("noname", {"", "39", "0422", ""}, false);
    refused("key", {"[Shop", "39", "0422", ""}, true);
    refused("country", {"Shop", "3a", "0422", ""}, false);
    refused("area", {"Shop", "39", "04-22", ""}, false);
    refused("prefix", {"Shop", "39", "0422", "0;ATH"}, true);
    refused("taken", {"Office", "39", "0422", ""}, false);
    // The settings file made a folder for the while.
    const QString store = SettingsStore::filePath();
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray settings = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::remove(store));
    ASSERT_TRUE(QDir().mkpath(store));
    refused("unwritable", {"Shop", "39", "0422", ""}, false);
    ASSERT_TRUE(QDir(store).removeRecursively());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(settings), settings.size());
    file.close();
    dialog.close();
}

void EditionBench::Transfer(WindowFits& fits, const QString& name, std::shared_ptr<CCommConfig> settings,
                            qint32 action, qint32 id, const ShotWhen& shotWhen, const std::function<void()>& onStep) {
    BoxAnswerer boxes(true);
    FCommProgSetup window;
    ASSERT_TRUE(window.Create(std::move(settings)));
    window.setAction(action);
    window.setIDImpianto(id);
    window.setNomeImpianto(QStringLiteral("Transfer plant"));
    window.Run().DialLink().setHangUpTime(20);
    window.Run().Client().Rs232()->setRedialWaitOpen(1000);
    int texts = 0, steps = 0;
    qint32 progress = 0;
    bool shot = false;
    const auto measure = [&] {
        ++texts;
        if (!shot && shotWhen(steps, progress)) {
            shot = true;
            fits.Look(window, name);
        } else {
            fits.Measure(window, name);
        }
    };
    QObject::connect(&window.Run(), &ConfigTransfer::progressChanged, &window,
                     [&](qint32 value, qint32) { progress = value; });
    QObject::connect(&window.Run(), &ConfigTransfer::subjectChanged, &window, measure);
    QObject::connect(&window.Run(), &ConfigTransfer::stepChanged, &window, [&] {
        ++steps;
        measure();
        if (onStep)
            onStep();
    });
    window.ShowModal();
    EXPECT_TRUE(shot) << name.toStdString();
    EXPECT_GE(texts, 3) << name.toStdString();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(u'/').toStdString();
}

// The transfer window sending a group, reading a plant, and dialling a
// group again after its first call found no answer (pictured as it waits
// for the second attempt).
void EditionBench::TransferWindow(WindowFits& fits) {
    const auto halfway = [](int, qint32 progress) { return progress >= 9; };
    Transfer(fits, QStringLiteral("FCommProgSetup-send"), transferConfig, ConfigTransfer::SendGroup, sendGroup,
             halfway);
    const qint32 read = ArchiveCatalogue::NewPlant(archive.Connection(), 0);
    Transfer(fits, QStringLiteral("FCommProgSetup-read"), transferConfig, ConfigTransfer::AcquirePlant, read,
             halfway);
    // The plant read is not kept: the next pass starts from the same archive.
    archive.Connection().Execute(QStringLiteral("DELETE FROM CListaImpianti WHERE IDImpianto = ?"), {read});

    modem.setDialResult(ModemNumber.toStdString(), SimModem::DialResult::NoAnswer);
    int steps = 0;
    Transfer(
        fits, QStringLiteral("FCommProgSetup-redial"), modemConfig, ConfigTransfer::SendGroupModem, modemGroup,
        [](int step, qint32) { return step == 3; },
        [&] {
            // The second attempt reaches the modem.
            if (++steps == 3)
                modem.setDialResult(ModemNumber.toStdString(), SimModem::DialResult::Connect);
        });
    EXPECT_GE(steps, 3);
}

// A manual download of 30 measure records: every text the run shows is
// measured as it shows; the picture is taken halfway through the reading.
void EditionBench::DownloadWindow(WindowFits& fits) {
    Select(plant, group);
    // The workbook of an earlier pass would be asked about.
    for (const QString& workbook : Workbooks(QString()))
        QFile::remove(workbook);
    FCommDownloadData window;
    window.setAction(DownloadRun::ManualDownload);
    ASSERT_TRUE(window.Create(config, &selection, &options));
    window.Run().Connection().Rs232()->setTimeOutRx(300);
    const QString name = QStringLiteral("FCommDownloadData");
    int texts = 0;
    const auto measure = [&] {
        ++texts;
        fits.Measure(window, name);
    };
    QObject::connect(&window.Run(), &DownloadRun::PlantTextChanged, &window, measure);
    QObject::connect(&window.Run(), &DownloadRun::StepTextChanged, &window, measure);
    bool saved = false;
    QObject::connect(&window.Run(), &DownloadRun::ProgressValue, &window, [&](qint32 position) {
        if (position == 15 && !saved) {
            saved = true;
            fits.Look(window, name);
        }
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(window.ReturnValue());
    EXPECT_TRUE(saved);
    // The group, the network, the reading and the workbook at least.
    EXPECT_GE(texts, 4);
    Select(plant);
}

// The reset commands sent to the plant's groups.
void EditionBench::ResetWindow(WindowFits& fits) {
    Select(plant, group);
    FCommDownloadData window;
    window.setAction(DownloadRun::ResetRun);
    window.setListResetCmd(0x15);
    ASSERT_TRUE(window.Create(config, &selection, nullptr));
    window.Run().Connection().Rs232()->setTimeOutRx(300);
    const QString name = QStringLiteral("FCommDownloadData-reset");
    int texts = 0;
    const auto measure = [&] {
        ++texts;
        fits.Measure(window, name);
        if (texts == 2)
            fits.Look(window, name);
    };
    QObject::connect(&window.Run(), &DownloadRun::PlantTextChanged, &window, measure);
    QObject::connect(&window.Run(), &DownloadRun::StepTextChanged, &window, measure);
    window.exec();
    Select(plant);
    EXPECT_GE(texts, 2);
}

// The live view of the plant: the group in alarm and error first, then the
// other one, chosen in the list of groups.
void EditionBench::LiveView(WindowFits& fits) {
    CCommConfig cc;
    cc.setComPort(0);
    cc.setInterfaceType(CCommConfig::PlantRS485);
    CDownloadImpianto di;
    di.setIDImpianto(livePlant);
    di.setNomeImpianto(QStringLiteral("Sunfield"));
    di.setSelectGruppo(CDownloadImpianto::OneGroup);
    di.setIDGruppo(liveGroup);
    FViewVariable window;
    ASSERT_TRUE(window.Create(cc, di));
    window.Polling()->setNetworkTimeOutRx(150);
    int passes = 0;
    QObject::connect(window.Polling(), &LiveViewPolling::PlantTotals, &window, [&] {
        if (++passes > 2)
            return;
        if (passes == 1) {
            fits.Look(window, QStringLiteral("FViewVariable-alarm"));
            auto* select = window.findChild<QComboBox*>(QStringLiteral("cmbSelectGroup"));
            select->setFocus();
            QTest::keyClick(select, Qt::Key_Up);
            return;
        }
        fits.Look(window, QStringLiteral("FViewVariable"));
        Click(window, QStringLiteral("cmdClose"));
    });
    window.exec();
    EXPECT_GE(passes, 2);
}
