// The main window offscreen: command enabling from the archive, placement in
// twips, the wizards of the commands with their page skips, and the end of
// the program when the archive cannot be opened.
#include "archive/FGestioneImpianti.h"
#include "common/Global.h"
#include "download/DownloadRun.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/FViewVariable.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMTempParameter.h"
#include "model/CResetCmd.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "shell/AppAutoStart.h"
#include "shell/AutomaticControl.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/shell/MainBench.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {
const QStringList PlantCommands = {"ViewInstrData", "ActivateControl", "AutomaticDataDownload", "ResetCmd"};
const QStringList FreeCommands = {"ManualDataDownload", "InstrConfig", "About"};

QString Setting(const char* key) {
    return SettingsStore::GetSetting(QStringLiteral("Settings"), QString::fromLatin1(key));
}

void ClickButton(FMain& window, const QString& key) {
    auto* button = window.findChild<QToolButton*>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList Enabled(FMain& window) {
    QStringList on;
    for (const QString& key : PlantCommands + FreeCommands)
        if (window.Button(key)->isEnabled())
            on << key;
    return on;
}
} // namespace

class FMainTest : public MainBench {};

// The four plant commands need an RS485 or a modem plant; the plant window
// counts the plants again when it closes.
TEST_F(FMainTest, CommandsFollowThePlantsOfTheArchive) {
    const struct {
        QList<qint16> kinds;
        bool plantCommands;
    } cases[] = {{{}, false}, {{0}, true}, {{1}, true}, {{2}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds.size() == 1 ? c.kinds.first() : -1);
        archive.Connection().Execute(QStringLiteral("DELETE FROM CListaImpianti"));
        for (qint16 kind : c.kinds)
            AddPlant(QStringLiteral("Plant"), kind);
        FMain& window = ShowMain();
        EXPECT_EQ(Enabled(window), c.plantCommands ? PlantCommands + FreeCommands : FreeCommands);
        EXPECT_EQ(window.Button("ViewInstrData")->toolTip(), LoadResString(430));
        EXPECT_EQ(window.Button("About")->toolTip(), LoadResString(435));
        if (c.kinds.isEmpty()) {
            EXPECT_TRUE(window.grab().save(Shots() + QStringLiteral("/FMain_disabled.png")));
        }
    }

    // A plant added in the plant window enables them.
    archive.Connection().Execute(QStringLiteral("DELETE FROM CListaImpianti"));
    FMain& window = ShowMain();
    ASSERT_EQ(Enabled(window), FreeCommands);
    PageScript script;
    script.Then([this](QWidget& plants) {
        EXPECT_EQ(plants.objectName(), QStringLiteral("FGestioneImpianti"));
        AddPlant(QStringLiteral("New"), 1);
        PageScript::Click(plants, "cmdDialogOk");
    });
    ClickButton(window, "InstrConfig");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Enabled(window), PlantCommands + FreeCommands);
}

// The place is kept in twips in section "Settings"; a place on no screen is
// moved onto one, with a trace line; a window closed minimised keeps the
// stored place.
TEST_F(FMainTest, PlacementIsKeptInTwips) {
    const QString moved = QStringLiteral("Posizione della finestra fuori dagli schermi: spostata");
    FMain& fresh = ShowMain();
    const auto px = [&](int twips) { return Twips::ToPixels(twips, fresh.logicalDpiX()); };
    EXPECT_EQ(fresh.pos(), QPoint(px(100), px(100)));
    EXPECT_EQ(fresh.width(), px(5900));
    EXPECT_EQ(fresh.windowState(), Qt::WindowNoState);
    EXPECT_FALSE(fresh.findChild<QPlainTextEdit*>("txtMessage")->isVisible());
    EXPECT_TRUE(fresh.grab().save(Shots() + QStringLiteral("/FMain.png")));
    fresh.move(px(1500), px(750));
    fresh.close();
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(Setting("MainLeft"), QStringLiteral("1500"));
    EXPECT_EQ(Setting("MainTop"), QStringLiteral("750"));
    // Whole pixels: the width comes back as the twips of its pixels.
    EXPECT_EQ(Setting("MainWidth"), QString::number(Twips::FromPixels(px(5900), fresh.logicalDpiX())));
    EXPECT_EQ(Setting("WindowState"), QStringLiteral("0"));
    EXPECT_FALSE(trace.lines().contains(moved));

    SettingsStore::SaveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                               QStringLiteral("9000000"));
    SettingsStore::SaveSetting(QStringLiteral("Settings"), QStringLiteral("MainTop"),
                               QStringLiteral("-9000000"));
    FMain& away = ShowMain();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(away.frameGeometry())) << away.x() << "," << away.y();
    EXPECT_EQ(trace.lines().count(moved), 1);

    SettingsStore::SaveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("300"));
    SettingsStore::SaveSetting(QStringLiteral("Settings"), QStringLiteral("WindowState"),
                               QStringLiteral("1"));
    FMain& minimised = ShowMain();
    EXPECT_TRUE(minimised.isMinimized());
    minimised.close();
    EXPECT_EQ(Setting("WindowState"), QStringLiteral("0"));
    EXPECT_EQ(Setting("MainLeft"), QStringLiteral("300"));
}

// Each wizard that offers the PC wired to one group skips the plant page
// for it, both ways; the plant page lists the plants of the interface
// chosen (over RS485 or by modem); Cancel saves nothing.
TEST_F(FMainTest, WizardsSkipThePlantPageForAWiredGroup) {
    const struct {
        const char* key;
        bool wiredOffered;
        const char* thirdPage;
        int caption;
    } wizards[] = {{"ViewInstrData", false, "", 1509},
                   {"AutomaticDataDownload", false, "", 1507},
                   {"ManualDataDownload", true, "FWFileDirManager", 1506},
                   {"ResetCmd", true, "FWResetCmd", 1508}};
    AddGroup(AddPlant(QStringLiteral("Far plant"), 1), QStringLiteral("Far group"), 9, nullptr, 1,
             QStringLiteral("0422"));
    SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                               QStringLiteral("/dev/null"));
    FMain& window = ShowMain();
    const auto plants = [](QWidget& page) {
        QStringList names;
        auto* list = page.findChild<QComboBox*>("cmbImpianto");
        for (int i = 0; list && i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    };
    for (const auto& w : wizards) {
        SCOPED_TRACE(w.key);
        const QString stored =
            SettingsStore::GetSetting(QStringLiteral("CCommConfig"), QStringLiteral("m_InterfaceType"));
        QStringList rs485, modem;
        PageScript script;
        script.Then([&](QWidget& page) {
            EXPECT_EQ(page.windowTitle(), LoadResString(w.caption));
            EXPECT_TRUE(page.grab().save(Shots() + QStringLiteral("/Wizard_") + QString::fromLatin1(w.key) +
                                         QStringLiteral(".png")));
            auto* wired = page.findChild<QRadioButton*>("optInterfaceType0");
            EXPECT_EQ(wired->isEnabled(), w.wiredOffered);
            if (w.wiredOffered) {
                QTest::mouseClick(wired, Qt::LeftButton);
                PageScript::Click(page, "cmdNext");
            } else {
                QTest::mouseClick(page.findChild<QRadioButton*>("optInterfaceType2"), Qt::LeftButton);
                PageScript::Click(page, "cmdNext");
            }
        });
        if (!w.wiredOffered)
            script.Then([&](QWidget& page) {
                modem = plants(page);
                PageScript::Click(page, "cmdBack");
            });
        else
            script.Then([&](QWidget& page) { PageScript::Click(page, "cmdBack"); });
        script.Then([&](QWidget& page) {
            QTest::mouseClick(page.findChild<QRadioButton*>("optInterfaceType1"), Qt::LeftButton);
            PageScript::Click(page, "cmdNext");
        });
        script.Then([&](QWidget& page) {
            rs485 = plants(page);
            PageScript::Click(page, "cmdCancel");
        });
        ClickButton(window, w.key);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        const QString second =
            w.wiredOffered ? QString::fromLatin1(w.thirdPage) : QStringLiteral("FWDownloadImpianto");
        EXPECT_EQ(script.Shown(),
                  (QStringList{"FWCommConfig", second, "FWCommConfig", "FWDownloadImpianto"}));
        EXPECT_EQ(rs485, (QStringList{"Plant of G1", "Solar farm"}));
        if (!w.wiredOffered) {
            EXPECT_EQ(modem, QStringList{"Far plant"});
        }
        EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("CCommConfig"), QStringLiteral("m_InterfaceType")),
                  stored);
        EXPECT_FALSE(window.Automatic().Active());
    }
}

// One key of one settings object of a wizard that cannot be read: the wizard
// opens with the rest loaded, no box, and one trace line names class and key.
TEST_F(FMainTest, AWizardOpensWhileOneOfItsSettingsCannotBeRead) {
    SettingsStore::SaveSetting(QStringLiteral("CEventSetup"), QStringLiteral("m_NextEventDate"),
                               QStringLiteral("abc"));
    FMain& window = ShowMain();
    BoxAnswerer answers(true);
    const qsizetype before = trace.lines().size();
    PageScript script;
    script.Then([](QWidget& page) { PageScript::Click(page, "cmdCancel"); });
    ClickButton(window, QStringLiteral("AutomaticDataDownload"));
    EXPECT_EQ(script.Shown(), QStringList{"FWCommConfig"});
    EXPECT_EQ(answers.seen, QStringList());
    const QStringList named = trace.lines()
                                  .mid(before)
                                  .filter(QStringLiteral("m_NextEventDate"))
                                  .filter(QStringLiteral("CEventSetup"));
    EXPECT_EQ(named.size(), 1) << trace.lines().mid(before).join(u'\n').toStdString();
}

// The reset wizard ended with End but no reset command opens no window.
TEST_F(FMainTest, ResetWizardWithoutCommandsOpensNoWindow) {
    FMain& window = ShowMain();
    WindowCounter downloads("FCommDownloadData");
    PageScript script;
    script.Then([](QWidget& page) {
        QTest::mouseClick(page.findChild<QRadioButton*>("optInterfaceType0"), Qt::LeftButton);
        PageScript::Click(page, "cmdNext");
    });
    script.Then([](QWidget& page) { PageScript::Click(page, "cmdNext"); });
    script.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
    ClickButton(window, "ResetCmd");
    EXPECT_EQ(script.Shown(), (QStringList{"FWCommConfig", "FWResetCmd", "FWFinalSetupMessage"}));
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(downloads.count, 0);
    CResetCmd stored;
    stored.LoadData(QString());
    EXPECT_EQ(stored.ListResetCmd(), 0);
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("CCommConfig"), QStringLiteral("m_InterfaceType")),
              QStringLiteral("0"));
}

// An archive that cannot be opened: a message naming the file and the
// reason, and the program ends with a non-zero code.
TEST_F(FMainTest, ArchiveThatCannotBeOpenedEndsTheProgram) {
    archive.Connection().Close();
    const QString path = archive.Path();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // Automatic control was on and a download is due: none starts.
    AppAutoStart::SetAutoStart();
    StoreDailySchedule(QDate(2024, 3, 11), QTime(8, 0));
    WindowCounter downloads("FCommDownloadData");
    BoxAnswerer answers(true);
    FMain& window = ShowMain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == QList<int>{1}; }));
    ASSERT_EQ(ended, QList<int>{1});
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_TRUE(answers.seen.first().contains(path)) << answers.seen.first().toStdString();
    EXPECT_FALSE(window.isVisible());
    QTest::qWait(50);
    EXPECT_EQ(downloads.count, 0);

    // The same as a program of its own: its event loop returns 1.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(IXA_MAIN_DRIVER), {TestFolders::programFolder()});
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("box[Ixa-LumenDesk|The plant archive ") + path))
        << said.toStdString();
}

// The manual download and the reset run follow their wizards' End: the
// download writes the group's measures into a workbook, the reset moves the
// group's measures log past its last record.
TEST_F(FMainTest, ManualDownloadAndResetRunAfterTheirWizards) {
    AddRing(Device(2), LogRing::Kind::Measures, 0, 5);
    StoreInteractiveSettings();
    CResetCmd reset;
    reset.setListResetCmd(DownloadRun::ResetMeasuresLog);
    reset.SaveData(QString());
    FMain& window = ShowMain();
    BoxAnswerer answers(true);
    WindowCounter downloads("FCommDownloadData");
    EXPECT_EQ(RunMainWizard(window, "ManualDataDownload", 4),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFileDirManager", "FWFinalSetupMessage"}));
    EXPECT_EQ(downloads.count, 1);
    ASSERT_EQ(Workbooks(QStringLiteral("Measures")).size(), 1);
    EXPECT_EQ(WorkbookMarkers(Workbooks(QStringLiteral("Measures")).first()), RingRange(1, 5));
    EXPECT_EQ(Device(2).reg(736), 0);
    EXPECT_EQ(RunMainWizard(window, "ResetCmd", 4),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWResetCmd", "FWFinalSetupMessage"}));
    EXPECT_EQ(downloads.count, 2);
    EXPECT_EQ(Device(2).reg(736), 5);
    EXPECT_EQ(answers.seen, QStringList());
}

// The live view follows its wizard's End and polls the chosen plant's group
// until it is closed.
TEST_F(FMainTest, LiveViewAfterItsWizard) {
    // The rows the live view reads besides those of the download.
    CQdxMTempParameter().SaveDataInADORS(group);
    CLinkAlarm().SaveDataInADORS(group);
    CCommConfig comm;
    comm.SetData(config);
    comm.SaveData(QString());
    selection.SaveData(QString());
    FMain& window = ShowMain();
    // Closed by its button once the group was read.
    QString plantName;
    LiveViewUser user([&](FViewVariable& view, int) {
        plantName = view.Group(0).GruppoMaster().NomeGruppo();
        LiveViewUser::Close(view);
    });
    BoxAnswerer answers(true);
    const ModalWatchdog watchdog(20000);
    EXPECT_EQ(RunMainWizard(window, "ViewInstrData", 3),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFinalSetupMessage"}));
    EXPECT_EQ(answers.seen, QStringList());
    EXPECT_EQ(user.groups(), 1);
    EXPECT_EQ(plantName, QStringLiteral("Roof"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
