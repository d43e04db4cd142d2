// The live view window offscreen: a plant from the archive polled over the
// simulated RS485 line, driven by clicks and keys, and its screenshot.
#include "comm/CCommConfig.h"
#include "displaycontrols/CaptionLabel.h"
#include "displaycontrols/LabelExIXA.h"
#include "displaycontrols/ctrlViewVariableQDX_M.h"
#include "displaycontrols/ctrlViewVariableQDX_P.h"
#include "displaycontrols/ctrlViewVariableQDX_X.h"
#include "download/CDownloadImpianto.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/FViewVariable.h"
#include "liveview/LiveValueText.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "tests/liveview/AlarmPlant.h"
#include "tests/liveview/LiveGroupBuilder.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimLiveValues.h"
#include "tests/sim/SimModem.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QString D = LiveValueText::DefaultPrefix;

// Accepts every message box as it shows and keeps its title and text.
class BoxRecorder {
public:
    // A message box blocks its caller in an event loop of its own. The timer keeps firing inside
    // that loop, every 20 ms, so the box can be answered while the code that opened it is still
    // waiting.
    BoxRecorder() {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + "|" + box->text();
                box->accept();
            }
        });
        m_Timer.start(20);
    }
    // One entry for each box, in the order shown, with title and text joined by "|".
    QStringList boxes;

private:
    QTimer m_Timer;
};

// Rows are found by object name, "QDX_X(0)" being the first. A name that is not found gives "<no
// row>", so the comparison fails with a readable text instead of using a null pointer.
QString Cell(QWidget* window, const QString& row, int col) {
    auto* control = window->findChild<ctrlViewVariableQDX_X*>(row);
    return control ? control->CellLabel(col)->text() : QStringLiteral("<no row>");
}

// ASSERT_NE returns from this helper only. A missing button is recorded as a failure, but the
// calling test goes on.
void Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

// Common ground of the window tests: an archive, a simulated line, and the settings in cc and di
// from which a window is created. A test calls StorePlant() first, since it fills di with the
// plant's key and name, puts devices on the line, and then hands RunWindow() the step to run after
// each pass.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        InitProgramFont();
        EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                               QString::fromStdString(line.path())));
        // Port index 0 is COM1, whose entry has just been pointed at the simulated line.
        cc.setComPort(0);
        cc.setInterfaceType(CCommConfig::PlantRS485);
    }

    // A plant "Sunfield" of the given type with two groups at addresses 10
    // and 11; returns its key.
    qint32 StorePlant(qint16 plantType, std::vector<LiveGroupBuilder> builders) {
        archive.Connection().Execute(
            QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES (?, ?)"),
            {QStringLiteral("Sunfield"), plantType});
        const auto plant = static_cast<qint32>(archive.Connection().LastInsertId());
        for (size_t i = 0; i < builders.size(); ++i) {
            LiveGroupBuilder& b = builders[i];
            // Each group carries the plant's type as well as the plant row. With the start at 10,
            // the group at index 1 gets relative address 2 and answers at bus address 11. Baud
            // rate code 2 goes with the 38400 baud given to the simulated devices.
            b.group.setTipoImpianto(plantType);
            b.group.setStartNetworkAdd(10);
            b.group.setNetworkAdd(static_cast<qint16>(i + 1));
            b.main.setBaudRate(2);
            // Keys are added in group order, so ids[1] is the IDGruppo of the second group.
            ids.push_back(b.Store(plant));
        }
        di.setIDImpianto(plant);
        di.setNomeImpianto(QStringLiteral("Sunfield"));
        return plant;
    }

    // Runs the window modally; `step` runs after each plant pass until it
    // returns false, then Close is clicked.
    void RunWindow(FViewVariable& window, const std::function<bool(int pass)>& step) {
        // The polling is reached only after Create() has succeeded, and its timeout must be
        // shortened before exec() starts the passes.
        ASSERT_TRUE(window.Create(cc, di));
        window.Polling()->setNetworkTimeOutRx(150);
        int passes = 0;
        QObject::connect(window.Polling(), &LiveViewPolling::PlantTotals, &window, [&] {
            // Passes are counted from 1. The click comes from inside the polling's own signal, so
            // the window is still polling when it is told to close, and exec() returns once that
            // has ended. The locals captured by reference stay valid until then.
            if (!step(++passes))
                Click(&window, "cmdClose");
        });
        window.exec();
    }

    TestTrace trace;
    TestArchive archive;
    SimLine line;
    CCommConfig cc;
    CDownloadImpianto di;
    std::vector<qint32> ids;
};

TEST_F(WindowTest, PopulatedWindowShowsTheDisplayedGroupAndThePlant) {
    // Group G1 (displayed) has its one string module in alarm and error.
    StorePlant(CGruppoMaster::ComplexPlant, AlarmPlant::Groups());
    AlarmPlant::AddDevices(line);
    // Selecting one group by its key makes it the displayed one at the start; ids[1] is the second
    // group, index 1.
    di.setSelectGruppo(CDownloadImpianto::OneGroup);
    di.setIDGruppo(ids[1]);

    FViewVariable window;
    QString shot;
    RunWindow(window, [&](int pass) {
        // The first pass checks G1 and then switches to G0. Returning true allows one more pass,
        // so that the picture and the checks after the window show G0 with freshly read values.
        if (pass == 1) {
            EXPECT_EQ(window.DisplayedGroup(), 1);
            EXPECT_EQ(Cell(&window, "QDX_X(0)", 0), "QDX-S/SB (Pos. 1)");
            EXPECT_EQ(Cell(&window, "QDX_X(0)", 5), "0.05");
            // The first item of the list is "None", so two groups in alarm make three items.
            auto* alarms = window.findChild<QComboBox*>("cmbGroupAlarm");
            EXPECT_TRUE(alarms->isEnabled());
            // The theft input of G0 and the current of G1: both groups listed.
            EXPECT_EQ(alarms->count(), 3);
            EXPECT_EQ(window.findChild<LabelExIXA*>("lblTotalAlarm")->Caption(), "2");
            // Display the first group through the list of displayed groups.
            auto* select = window.findChild<QComboBox*>("cmbSelectGroup");
            select->setFocus();
            // Up moves the selection from index 1 to 0. On the RS485 line the display follows at
            // once, without waiting for the next pass.
            QTest::keyClick(select, Qt::Key_Up);
            EXPECT_EQ(window.DisplayedGroup(), 0);
            return true;
        }
        shot = TestFolders::programFolder() + "/FViewVariable.png";
        EXPECT_TRUE(window.grab().save(shot));
        // When IXA_SCREENSHOT_DIR is set, a second copy of the picture goes to that folder. Its
        // save is not checked, so a folder that cannot be written fails no test.
        if (const QByteArray dir = qgetenv("IXA_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QString::fromLocal8Bit(dir) + "/FViewVariable.png");
        return false;
    });

    // Group G0 as laid out and shown after its second read.
    EXPECT_EQ(window.findChild<QGroupBox*>("frmImpianto")->title(), "Sunfield");
    EXPECT_EQ(Cell(&window, "QDX_X(0)", 0), "QDX-S/SB (Pos. 1)");
    EXPECT_EQ(Cell(&window, "QDX_X(0)", 1), "12345.6");
    EXPECT_EQ(Cell(&window, "QDX_X(0)", 6), "582.1");
    EXPECT_EQ(Cell(&window, "QDX_X(1)", 0), "QDX-SC (Pos. 2)");
    EXPECT_EQ(Cell(&window, "QDX_X(2)", 1), "Status");
    EXPECT_EQ(Cell(&window, "QDX_X(3)", 1), "AL1=ON ( L )");
    EXPECT_EQ(Cell(&window, "QDX_S_Total", 0), "TOTAL");
    EXPECT_EQ(Cell(&window, "QDX_S_Total", 1), "24345.7");
    EXPECT_EQ(Cell(&window, "QDX_S_Title", 1), "DC energy");
    EXPECT_EQ(Cell(&window, "QDX_S_SubTitle", 4), "kW");
    // The window has 16 module rows, and this group uses the first four. The window is closed by
    // now, so isVisible() would be false for every row; isVisibleTo() tells whether a row would
    // show if the window did.
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(window.findChild<ctrlViewVariableQDX_X*>(QStringLiteral("QDX_X(%1)").arg(r))
                      ->isVisibleTo(&window),
                  r < 4)
            << r;
    EXPECT_EQ(window.findChild<ctrlViewVariableQDX_X*>("QDX_X(2)")->TypeRow(), 14);
    // The row of the QDX-P has no status LEDs, unlike a string module's row.
    EXPECT_FALSE(window.findChild<ctrlViewVariableQDX_X*>("QDX_X(2)")->ViewStatusLed());
    EXPECT_EQ(window.findChild<ctrlViewVariableQDX_X*>("QDX_X(3)")->TypeRow(), 4);
    EXPECT_EQ(window.findChild<ctrlViewVariableQDX_P*>("ctrlViewVariableQDX_P")->Frame()->title(),
              "QDX-P (Pos. 3)");
    EXPECT_EQ(window.findChild<ctrlViewVariableQDX_M*>("ctrlViewVariableQDX_M")->Frame()->title(),
              "QDX-M (Firmware version: C3)");
    EXPECT_EQ(window.findChild<LabelExIXA*>("lblBOSEfficiency")->Caption(), "93.1%");
    EXPECT_EQ(window.findChild<LabelExIXA*>("lblACEnergy")->Caption(), "5432.1");
    EXPECT_EQ(window.findChild<QLabel*>("Label1(13)")->text(), "+:Output connected with errors statuts");
    EXPECT_EQ(window.findChild<QLabel*>("Label1(14)")->text(), "");
    EXPECT_FALSE(shot.isEmpty());
    // The Close button ends the polling through Cancel(), not by letting a pass run out.
    EXPECT_TRUE(window.Polling()->Cancelled());
}

// One string module in alarm and in error: every cell of its row, the
// Errors cell with its LEDs included, lies inside the table as laid out, with
// its border; the LEDs show their letters, the lit ones red.
TEST_F(WindowTest, StringInAlarmAndErrorStaysInsideItsRow) {
    StorePlant(CGruppoMaster::SimplePlant, {LiveGroupBuilder({{1, 2}}, "Only")});
    SimGroup& device = line.addGroup(10, 38400);
    // Errors from status bits 0 and 2 (LEDs A and D), alarms from bits 4 and 5.
    SimLiveValues::setString(device, 1, 2, 0x0035, 5821, 812, 473, 968, 123456);
    FViewVariable window;
    // One pass is enough to fill the row. The geometry is measured after the window has closed,
    // when its widgets still hold their last layout.
    RunWindow(window, [&](int) {
        EXPECT_TRUE(window.grab().save(TestFolders::programFolder() + "/FViewVariableAlarmError.png"));
        if (const QByteArray dir = qgetenv("IXA_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QString::fromLocal8Bit(dir) + "/FViewVariableAlarmError.png");
        return false;
    });
    auto* title = window.findChild<ctrlViewVariableQDX_X*>("QDX_S_Title");
    auto* row = window.findChild<ctrlViewVariableQDX_X*>("QDX_X(0)");
    ASSERT_TRUE(row && title);
    ASSERT_TRUE(row->isVisibleTo(&window));
    ASSERT_TRUE(row->ViewStatusLed());
    // Gives a widget's rectangle in window coordinates, so that cells, LEDs and heading can be
    // compared although they have different parents.
    const auto inWindow = [&window](QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const QRect rowRect = inWindow(row);
    // Under the heading, in its columns.
    EXPECT_EQ(rowRect.left(), inWindow(title).left());
    EXPECT_EQ(rowRect.width(), inWindow(title).width());
    EXPECT_GE(rowRect.top(), inWindow(title).top());
    // LastCell() is an index and not a count, hence the <=. The last cell is the Errors cell,
    // which holds the LEDs.
    for (int col = 0; col <= row->LastCell(); ++col) {
        EXPECT_TRUE(rowRect.contains(inWindow(row->CellLabel(col)))) << col;
        EXPECT_EQ(row->CellLabel(col)->frameWidth(), 1) << col;
    }
    QWidget* errors = row->CellLabel(row->LastCell());
    // The frame checked above is 1 pixel wide, so a cell of 60 by 20 leaves 58 by 18 for the LEDs.
    // A LED that touches the border fails the checks below.
    const QRect insideBorder = inWindow(errors).adjusted(1, 1, -1, -1);
    EXPECT_TRUE(insideBorder.contains(inWindow(row->LedBar())));
    const QString letters[] = {"A", "B", "C", "D", "K"};
    for (int i = 0; i < 5; ++i) {
        QLabel* led = row->LedLabel(i);
        EXPECT_TRUE(led->isVisibleTo(&window)) << i;
        EXPECT_TRUE(insideBorder.contains(inWindow(led))) << i;
        EXPECT_EQ(led->text(), letters[i]) << i;
        // The letter fits in its LED.
        EXPECT_LE(led->fontMetrics().height(), led->contentsRect().height()) << i;
        // Indexes 0 and 3 are the letters A and D, lit by bits 0 and 2 of the status. Comparing
        // the colour with the expected state also fails the test if B, C or K is red.
        EXPECT_EQ(led->palette().color(QPalette::Window) == QColor(255, 0, 0), i == 0 || i == 3) << i;
    }
}

TEST_F(WindowTest, AlarmListFollowsTheGroupsAndChoosesTheDisplayedOne) {
    StorePlant(CGruppoMaster::ComplexPlant,
               {LiveGroupBuilder({{1, 2}}, "A"), LiveGroupBuilder({{1, 2}}, "B")});
    // This device gets no values yet, so group A starts without alarms.
    SimGroup& d10 = line.addGroup(10, 38400);
    SimGroup& d11 = line.addGroup(11, 38400);
    // 0x0030 sets bits 4 and 5, which count as two alarms of the same module.
    SimLiveValues::setString(d11, 1, 2, 0x0030, 0, 0, 0, 0, 0);
    FViewVariable window;
    RunWindow(window, [&](int pass) {
        auto* list = window.findChild<QComboBox*>("cmbGroupAlarm");
        auto* total = window.findChild<LabelExIXA*>("lblTotalAlarm");
        // Each case checks what the case before it put into the devices. The handler runs between
        // two passes, so a change made here is seen by the next pass's reads.
        switch (pass) {
        case 1:
            // Two alarms of B: B listed once, the total in white on red.
            EXPECT_EQ(total->Caption(), "2");
            EXPECT_EQ(total->InnerLabel()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
            EXPECT_EQ(list->count(), 2);
            EXPECT_EQ(list->itemText(1), "B");
            EXPECT_EQ(window.DisplayedGroup(), 0);
            // "None" changes nothing; B becomes the displayed group.
            list->setFocus();
            // Down moves from "None" at index 0 to B at index 1, and choosing a group in this list
            // displays it.
            QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(window.DisplayedGroup(), 1);
            // Bit 4 alone gives A one alarm. The next pass must then total 1 + 2 = 3 and list
            // "None", A and B.
            SimLiveValues::setString(d10, 1, 2, 0x0010, 0, 0, 0, 0, 0);
            return true;
        case 2:
            EXPECT_EQ(total->Caption(), "3");
            EXPECT_EQ(list->count(), 3);
            SimLiveValues::setString(d10, 1, 2, 0, 0, 0, 0, 0, 0);
            SimLiveValues::setString(d11, 1, 2, 0, 0, 0, 0, 0, 0);
            return true;
        default:
            // Back to none: the list holds "None" again and the colours are the default ones.
            EXPECT_EQ(total->Caption(), "0");
            EXPECT_EQ(list->count(), 1);
            EXPECT_EQ(list->itemText(0), "None");
            // The default colour depends on the palette in use, so the check is only that the text
            // is no longer white.
            EXPECT_NE(total->InnerLabel()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
            return false;
        }
    });
}

TEST_F(WindowTest, CloseBoxEndsThePollingOfASimplePlant) {
    StorePlant(CGruppoMaster::SimplePlant, {LiveGroupBuilder({{1, 2}}, "Only")});
    line.addGroup(10, 38400);
    FViewVariable window;
    RunWindow(window, [&](int) {
        // A plant of the simple type has both lists disabled and a single group to select.
        EXPECT_FALSE(window.findChild<QComboBox*>("cmbGroupAlarm")->isEnabled());
        EXPECT_FALSE(window.findChild<QComboBox*>("cmbGroupError")->isEnabled());
        EXPECT_EQ(window.findChild<QComboBox*>("cmbSelectGroup")->count(), 1);
        // The close box does what Close does: the window waits for the polling's end.
        window.close();
        // The window is still there right after close(), because this handler runs inside the
        // polling that has to end first.
        EXPECT_TRUE(window.isVisible());
        // Returning true keeps RunWindow() from clicking Close as well, so the close box alone
        // must bring the window to its end.
        return true;
    });
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Polling()->Cancelled());
    // The polling's captions appear as the window title, and the last one stays.
    EXPECT_EQ(window.windowTitle(), "Communication error: disconnection in progress...");
}

TEST_F(WindowTest, PlantGoneFromTheArchiveIsToldAndTheWindowCloses) {
    // It must exist before the window does, since nobody else would answer the box and the test
    // would hang.
    BoxRecorder recorder;
    // The archive can fail in two ways. In the first round no plant has the key 9999; in the
    // second the plant is stored, which also replaces that key in di, but its group has lost its
    // main parameter row.
    for (const bool groupRowMissing : {false, true}) {
        SCOPED_TRACE(groupRowMissing);
        recorder.boxes.clear();
        if (groupRowMissing) {
            StorePlant(CGruppoMaster::ComplexPlant, {LiveGroupBuilder({{1, 2}}, "Gone")});
            archive.Connection().Execute(QStringLiteral("DELETE FROM CQdxMMainParameter WHERE IDGruppo = ?"),
                                         {ids.back()});
        } else {
            di.setIDImpianto(9999);
        }
        FViewVariable window;
        EXPECT_FALSE(window.Create(cc, di));
        // Nothing here closes the window, so after a failed Create() exec() must return by itself.
        window.exec();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(recorder.boxes,
                  QStringList{"COMMUNICATION ERROR  !!!|The plant or one of its groups is no longer "
                              "in the archive."});
    }
}

TEST_F(WindowTest, ModemPlantCallsTheGroupChosenInTheList) {
    SimModem modem;
    modem.setGuardTime(10);
    SimLiveValues::setString(modem.addGroup(10), 1, 2, 0, 4000, 125, 50, 985, 1000);
    SimLiveValues::setString(modem.addGroup(11), 1, 5, 0x0001, 4100, 130, 52, 950, 1000);
    EXPECT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", QString::fromStdString(modem.path())));
    EXPECT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;"));
    cc.setInterfaceType(CCommConfig::RemoteModem);
    cc.setCurrentDevice("Field modem");
    cc.setCurrentLocation("Office");
    // Without a time limit, only the choice of another group or Close ends a call.
    cc.setMaxTimeConnection(0);
    LiveGroupBuilder first({{1, 2}}, "North"), second({{1, 5}}, "South");
    first.group.setTipoComunicazione(CGruppoMaster::Gsm);
    first.group.setTelephoneNumber("111");
    second.group.setTipoComunicazione(CGruppoMaster::Gsm);
    second.group.setTelephoneNumber("222");
    StorePlant(CGruppoMaster::ComplexPlant, {first, second});
    FViewVariable window;
    QStringList titles;
    RunWindow(window, [&](int pass) {
        // Over a modem these two lists stay disabled even in a complex plant, where the RS485 line
        // has them enabled.
        EXPECT_FALSE(window.findChild<QComboBox*>("cmbGroupAlarm")->isEnabled());
        EXPECT_FALSE(window.findChild<QComboBox*>("cmbGroupError")->isEnabled());
        if (pass == 1) {
            EXPECT_EQ(modem.dialledNumber(), "111");
            EXPECT_EQ(Cell(&window, "QDX_X(0)", 0), "QDX-S/SB (Pos. 1)");
            auto* select = window.findChild<QComboBox*>("cmbSelectGroup");
            select->setFocus();
            // Choosing the second group makes the polling hang up and dial again, so the next pass
            // already belongs to the call to 222.
            QTest::keyClick(select, Qt::Key_Down);
            // Laid out only when its call starts.
            EXPECT_EQ(Cell(&window, "QDX_X(0)", 0), "QDX-S/SB (Pos. 1)");
            return true;
        }
        // The new call shows the second group and its own totals only.
        EXPECT_EQ(modem.dialledNumber(), "222");
        // Module type 5 is shown as QDX-SC and type 2 as QDX-S/SB, so the name tells which group's
        // layout is in the row.
        EXPECT_EQ(Cell(&window, "QDX_X(0)", 0), "QDX-SC (Pos. 1)");
        EXPECT_EQ(window.findChild<LabelExIXA*>("lblTotalError")->Caption(), "1");
        return false;
    });
    EXPECT_EQ(window.DisplayedGroup(), 1);
    EXPECT_FALSE(modem.connected());
}

TEST_F(WindowTest, CloseBeforeTheFirstActivationPollsNothing) {
    StorePlant(CGruppoMaster::ComplexPlant, {LiveGroupBuilder({{1, 2}}, "Only")});
    line.addGroup(10, 38400);
    FViewVariable window;
    ASSERT_TRUE(window.Create(cc, di));
    window.show();
    // The click comes before the event loop has had a turn, so the polling has not started yet.
    Click(&window, "cmdClose");
    // Lets events already queued run, so that a polling started late would show up in the checks
    // below.
    QTest::qWait(300);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(line.requests().frames().empty());
    // There was no polling to stop, so closing does not go through Cancel().
    EXPECT_FALSE(window.Polling()->Cancelled());
}

TEST_F(WindowTest, MainWindowEntryShowsTheWindowUntilItsPollingEnds) {
    StorePlant(CGruppoMaster::ComplexPlant, {LiveGroupBuilder({{1, 2}}, "Only")});
    line.addGroup(10, 38400);
    // ShowLiveView() makes the window itself and returns only when it is gone, so the test can
    // reach it only from a timer that runs in the window's own event loop.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The cast gives null while no modal window is up or when it is of another type, and the
        // timer then simply tries again.
        auto* window = qobject_cast<FViewVariable*>(QApplication::activeModalWidget());
        // Closed once its first pass has read the group.
        if (window && line.requests().size() >= 4)
            Click(window, "cmdClose");
    });
    // The first pass sends four requests: the presence probe, the firmware word and two reads of
    // the variable memory. Waiting for the fourth puts the click after the polling has started.
    closer.start(50);
    FViewVariable::ShowLiveView(cc, di);
    EXPECT_GE(line.requests().size(), 4u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
