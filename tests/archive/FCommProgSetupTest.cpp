// The transfer window offscreen over the simulated line: it runs once at its
// first showing, shows the run's lines, bar and warnings, and Cancel, the
// close box and Esc stop the run while the window stays until it has stopped.
#include "archive/FCommProgSetup.h"
#include "tests/archive/TransferFixture.h"
#include "tests/archive/WindowTestTools.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
using FCommProgSetupTest = TransferFixture;
using WindowTest::Child;
using WindowTest::SaveShot;

} // namespace

TEST_F(FCommProgSetupTest, ASendRunsOnceAtTheFirstShowingAndShowsItsSteps) {
    SimGroup& device = Device(1, 'A', 12);
    const qint32 id = AddGroup(NewPlant(), 1, 1);
    FCommProgSetup w;
    w.Create(config);
    w.setAction(ConfigTransfer::SendGroup);
    w.setIDImpianto(id);
    w.setNomeImpianto(QStringLiteral("Roof plant"));
    bool shot = false;
    // ShowModal returns only when the run is over, so the texts of a running transfer are looked
    // at from inside its progress signal, once, at step 10 of 22.
    QObject::connect(&w.Run(), &ConfigTransfer::progressChanged, [&](qint32 value, qint32 maximum) {
        if (!shot && maximum == 22 && value == 10) {
            shot = true;
            EXPECT_EQ(Child<QLabel>(w, "Label5")->text(),
                      QStringLiteral("New configuration transfer in progress..."));
            SaveShot(w, QStringLiteral("FCommProgSetup_send"));
        }
    });
    w.ShowModal();

    // Without this a run that skipped step 10 would pass with the checks in the handler left out.
    EXPECT_TRUE(shot);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Single group configuration..."));
    // The two blanks enclose the group's name, which is empty here; the read test below shows the
    // same text with a name in it.
    EXPECT_EQ(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Group  with bus address 1."));
    EXPECT_EQ(Child<QProgressBar>(w, "ProgBarTransfer")->value(), 20);
    EXPECT_EQ(Child<QPushButton>(w, "cmdCancel")->text(), QStringLiteral("Cancel"));
    // The register is 1 after a completed programming; the stopped runs below leave it at 0.
    EXPECT_EQ(device.reg(0x3052), 1);
    // The plant name of the send is in the group's names block.
    const CGruppoMaster names = DeviceNames(device);
    EXPECT_EQ(names.NomeImpianto(), QStringLiteral("Roof plant"));
}

TEST_F(FCommProgSetupTest, CancelCloseBoxAndEscStopTheRunSilently) {
    const struct {
        const char* name;
        std::function<void(FCommProgSetup&)> stop;
    } cases[] = {
        {"Cancel",
         [](FCommProgSetup& w) { QTest::mouseClick(Child<QPushButton>(w, "cmdCancel"), Qt::LeftButton); }},
        {"close box", [](FCommProgSetup& w) { w.close(); }},
        {"Esc", [](FCommProgSetup& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    SimGroup& device = Device(1, 'A', 12);
    const qint32 id = AddGroup(NewPlant(), 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three cases share one device, so the mark is cleared before each run and a 1 at the
        // end can only come from that run.
        device.setReg(0x3052, 0);
        BoxAnswerer boxes;
        FCommProgSetup w;
        w.Create(config);
        w.setAction(ConfigTransfer::SendGroup);
        w.setIDImpianto(id);
        bool stopped = false, visibleAfterStop = false;
        QObject::connect(&w.Run(), &ConfigTransfer::progressChanged, [&](qint32 value, qint32 maximum) {
            if (!stopped && maximum == 22 && value == 5) {
                // Set before the stop, so that a progress report arriving while the stop is
                // handled does not stop a second time.
                stopped = true;
                c.stop(w);
                // The run is still inside its own signal here, so the window must not be gone yet;
                // it is hidden by the time ShowModal returns.
                visibleAfterStop = w.isVisible();
            }
        });
        w.ShowModal();

        EXPECT_TRUE(stopped);
        EXPECT_TRUE(visibleAfterStop);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.ReturnValue());
        // A stop by the user is no error: no message box may have come up.
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join('/').toStdString();
        EXPECT_EQ(device.reg(0x3052), 0);
    }
}

TEST_F(FCommProgSetupTest, AReadShowsItsProgressAndAWarningReturnsNoSecondRun) {
    Device(1, 'A', 12).setNames("Plant", "First");
    SimGroup& second = Device(2, 'A', 12);
    // This password makes the read of the second group fail, after the first group has been
    // reached and shown.
    second.setPassword(55);
    const qint32 plant = NewPlant();
    BoxAnswerer boxes;
    FCommProgSetup w;
    w.Create(config);
    w.setAction(ConfigTransfer::AcquirePlant);
    w.setIDImpianto(plant);
    int runs = 0;
    // Counts the ends of runs: the warning box opens and closes while the window is up, and that
    // must not start the run again.
    QObject::connect(&w.Run(), &ConfigTransfer::finished, [&] { ++runs; });
    bool shot = false;
    QObject::connect(&w.Run(), &ConfigTransfer::progressChanged, [&](qint32 value, qint32 maximum) {
        if (!shot && maximum == 18 && value == 9) {
            shot = true;
            EXPECT_EQ(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Group First with bus address 1."));
            SaveShot(w, QStringLiteral("FCommProgSetup_read"));
        }
    });
    w.ShowModal();

    EXPECT_TRUE(shot);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Plant configuration..."));
    EXPECT_FALSE(w.ReturnValue());
    EXPECT_EQ(boxes.seen,
              QStringList{QStringLiteral("COMMUNICATION ERROR  !!!|The used password doesn't allow to "
                                         "carry on the requested function !!!")});
    // The failure at the second group drops the whole plant: the first group, though already read,
    // is not kept either.
    EXPECT_TRUE(PlantGroups(plant).empty());
}
