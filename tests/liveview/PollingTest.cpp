// The polling of a plant end to end against the simulated RS485 line and
// modem: frames byte for byte, speeds, silent groups, the energy meter, the
// modem's calls, their time limit and Close.
#include "liveview/LiveValueText.h"
#include "tests/liveview/PollingFixture.h"
#include "tests/sim/SimEnergyMeter.h"
#include "tests/sim/SimLiveValues.h"
#include "tests/sim/SimModem.h"

#include <QElapsedTimer>
#include <QTimer>
#include <optional>

namespace {
const QString D = LiveValueText::DefaultPrefix;
const QString Dashes = QStringLiteral("-------");

// A plant of two string groups whose first master takes its AC energy from
// a PX-120 meter.
LiveGroupBuilder MeterPlant(int stringType) {
    // Source 1 takes the AC energy from the meter, and instrument 3 is the PX-120, whose energy is
    // read at register 62; instrument 2, used further down, is the PX-110 at register 52.
    LiveGroupBuilder builder({{1, stringType}});
    builder.main.setDCACEfficiencyEnable(1);
    builder.main.setSourceACEnergy(1);
    builder.main.setEnergyCounterInstr(3);
    return builder;
}
} // namespace

using PollingTest = PollingFixture;

// Runs a single pass and compares the line's request log with a full list of frames and speeds.
// The size is asserted first, because the loop indexes the expected list by the log's length.
TEST_F(PollingTest, BusPassReadsEveryGroupThenTheMeterAtItsOwnSpeed) {
    SimGroup& g10 = line().addGroup(10, 38400);
    g10.setFirmware('B', 7);
    // The value 4000 comes back as 400.0 in column 6, and the last argument is the DC energy in
    // tenths of a kWh. Two groups at 1000 therefore make the 200.0 kWh that the efficiency divides
    // by.
    SimLiveValues::setString(g10, 1, 2, 0, 4000, 125, 50, 985, 1000);
    SimGroup& g11 = line().addGroup(11, 38400);
    SimLiveValues::setString(g11, 1, 5, 0, 4100, 130, 52, 950, 1000);
    SimEnergyMeter meter(line(), SimEnergyMeter::Model::Px120);
    meter.setEnergy(1900);
    AddGroup(MeterPlant(2));
    AddGroup(MeterPlant(5));
    LiveViewPolling& p = Polling();
    int baudAfterPass = 0;
    QObject::connect(&p, &LiveViewPolling::PlantTotals, [&] {
        // The speed is sampled as the pass ends, before the polling winds down. Cancelling in the
        // same handler keeps a second pass from adding frames to the log.
        baudAfterPass = line().currentBaud();
        p.Cancel();
    });

    p.Run();

    const auto log = line().requests().frames();
    // The variable memory is 16 blocks of 8 words, 128 in all, read in two requests: 112 words
    // from 768, then 16 from 768 + 112 = 880. The firmware word at 1024 comes before them. The
    // presence probe goes out once, to the first group, and the meter at address 247 is asked
    // last.
    const std::vector<std::pair<Bytes, int>> expected = {
        {Presence(10), 38400},      {Read(10, 1024, 1), 38400}, {Read(10, 768, 112), 38400},
        {Read(10, 880, 16), 38400}, {Read(11, 1024, 1), 38400}, {Read(11, 768, 112), 38400},
        {Read(11, 880, 16), 38400}, {Read(247, 62, 4), 9600},
    };
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].bytes, expected[i].first) << "frame " << i;
        EXPECT_EQ(log[i].baud, expected[i].second) << "frame " << i;
    }
    // The line is back at the groups' speed.
    EXPECT_EQ(baudAfterPass, 38400);
    EXPECT_EQ(reads, (std::vector<int>{0, 1}));
    EXPECT_EQ(groups[0]->FirmwareVersion(), "B7");
    // No firmware is set on the second device, so A12 is what the simulated group answers by
    // default.
    EXPECT_EQ(groups[1]->FirmwareVersion(), "A12");
    EXPECT_EQ(groups[0]->RowVariable(0).TextCol(6), D + "400.0");
    EXPECT_EQ(groups[1]->RowVariable(0).TextCol(0), "QDX-SC (Pos. 1)");
    EXPECT_EQ(groups[1]->TextCol(1), D + "100.0");
    // 190.0 kWh delivered of 200.0 kWh produced.
    EXPECT_EQ(p.ACEnergyText(), "190.0");
    EXPECT_EQ(p.BOSText(), "95.0 %");
    EXPECT_EQ(captions.front(), "Communication parameters auto-detection in progress...");
    EXPECT_TRUE(captions.contains("Group G1 with bus address 11."));
    // An ordinary Cancel ends with this caption too. The empty message list checked next is what
    // tells it from a link that failed.
    EXPECT_EQ(captions.back(), "Communication error: disconnection in progress...");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(trace.lines().contains("Inizio lettura variabili gruppo G1"));
}

TEST_F(PollingTest, PlantTotalsByEnergySource) {
    struct Case {
        const char* what;
        qint16 dcac, source;
        bool meter;
        uint32_t ac, dc;
        QString bos, energy;
    };
    // Energies are in tenths of a kWh, so the first row gives 1900 / 2000 = 95.0 %. An AC reading
    // of 0 is valid and gives 0.0 %, while a DC energy of 0 leaves nothing to divide by, so only
    // the percentage turns to dashes. A silent meter dashes both. With the efficiency off the
    // dashes come without the prefix.
    const Case cases[] = {
        {"meter", 1, 1, true, 1900, 2000, "95.0 %", "190.0"},
        {"meter reads 0", 1, 1, true, 0, 1000, "0.0 %", "0.0"},
        {"no DC energy", 1, 1, true, 1900, 0, D + Dashes, "190.0"},
        {"meter silent", 1, 1, false, 0, 1000, D + Dashes, D + Dashes},
        {"master's pulse input", 1, 0, false, 0, 1000, D + "92.3%", "1234.5"},
        {"efficiency off", 0, 1, true, 1900, 1000, Dashes, Dashes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a line and a polling of its own, or the devices, frames and pass count of
        // the row before would carry over.
        Fresh();
        SimGroup& g10 = line().addGroup(10, 38400);
        SimLiveValues::setString(g10, 1, 2, 0, 4000, 125, 50, 985, c.dc);
        // Block 0 is the master's. Its word 4, 923, is shown as 92.3%, and words 6 and 7 hold
        // 12345, shown as 1234.5. The master's own percentage has no space before the sign, unlike
        // the one computed from a meter.
        SimLiveValues::setBlock(g10, 0, {1, 0, 0, 0, 923, 0, 12345, 0});
        // Left empty, nothing answers at the meter's address, which is how the silent case is
        // made. When filled, the meter lives until the end of the row, past Run().
        std::optional<SimEnergyMeter> meter;
        if (c.meter) {
            meter.emplace(line(), SimEnergyMeter::Model::Px110);
            meter->setEnergy(c.ac);
        }
        LiveGroupBuilder builder({{1, 2}});
        builder.main.setDCACEfficiencyEnable(c.dcac);
        builder.main.setSourceACEnergy(c.source);
        builder.main.setEnergyCounterInstr(2);
        AddGroup(builder);
        LiveViewPolling& p = Polling();
        QObject::connect(&p, &LiveViewPolling::PlantTotals, [&] { p.Cancel(); });
        p.Run();
        EXPECT_EQ(passes, 1);
        EXPECT_EQ(p.BOSText(), c.bos);
        EXPECT_EQ(p.ACEnergyText(), c.energy);
        // The PX-110 keeps its energy at register 52, read at 9600 baud.
        const auto log = line().requests().frames();
        // The request depends on the configuration alone: a silent meter is still asked, so
        // c.meter has no part in this condition.
        const bool meterRead = c.dcac != 0 && c.source == 1;
        EXPECT_EQ(!log.empty() && log.back().bytes == Read(247, 52, 4), meterRead);
        if (meterRead) {
            EXPECT_EQ(log.back().baud, 9600);
        }
        // On the RS485 network a silent meter is no reason to stop or to tell the user.
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(PollingTest, SilentGroupIsSkippedAndShownAsNotAvailable) {
    SimGroup& g10 = line().addGroup(10, 38400);
    // Status 0x0101 sets bits 0 and 8 yet counts as one error, as the change from 0 to 1 expected
    // below shows.
    SimLiveValues::setString(g10, 1, 2, 0x0101, 4000, 125, 50, 985, 1000);
    SimGroup& g11 = line().addGroup(11, 38400);
    SimLiveValues::setString(g11, 1, 2, 0x0001, 4100, 130, 52, 950, 1000);
    AddGroup(LiveGroupBuilder({{1, 2}}));
    AddGroup(LiveGroupBuilder({{1, 2}}));
    LiveViewPolling& p = Polling();
    // Each entry is the group's index, its old error count and its new one. {1, 1, 0} is the
    // second group going from one error back to none when it stops answering.
    std::vector<std::vector<int>> errors;
    for (const auto& g : groups)
        QObject::connect(g.get(), &CGruppoMasterVariable::ErrorChanged, [&](qint16 i, qint16 o, qint16 n) {
            errors.push_back({i, o, n});
        });
    // Pass 1 reads both; in pass 2 group 11 is silent; pass 3 ends it.
    QObject::connect(&p, &LiveViewPolling::PlantTotals, [&] {
        // The fixture has already counted this pass, so the fault set at 1 is in place before pass
        // 2 starts and silences group 11 for the whole of it.
        if (passes == 1)
            g11.injectFault(Fault::noAnswer(Fault::UntilCleared));
        if (passes == 2)
            p.Cancel();
    });

    p.Run();

    EXPECT_EQ(passes, 2);
    // GroupRead is signalled for the silent group as well, so both indexes appear in each pass.
    EXPECT_EQ(reads, (std::vector<int>{0, 1, 0, 1}));
    // Its error count drops with the silence; its values read as not available.
    EXPECT_EQ(errors, (std::vector<std::vector<int>>{{0, 0, 1}, {1, 0, 1}, {1, 1, 0}}));
    EXPECT_EQ(groups[1]->FirmwareVersion(), "**");
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(groups[1]->RowVariable(0).TextCol(col), D + Dashes) << col;
        EXPECT_EQ(groups[1]->TextCol(col), D + Dashes) << col;
    }
    EXPECT_EQ(groups[0]->RowVariable(0).TextCol(6), D + "400.0");
    EXPECT_EQ(groups[0]->TotalError(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PollingTest, PassWithoutAnyAnswerWaitsBeforeTheNext) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        Fresh();
        SimGroup& g10 = line().addGroup(10, 38400);
        AddGroup(LiveGroupBuilder({{1, 2}}));
        LiveViewPolling& p = Polling();
        QElapsedTimer clock;
        qint64 firstPassEnd = 0, secondPassStart = 0;
        bool injected = false;
        // A caption starting with "Group" marks the start of a group's read. The first one injects
        // the fault, which leaves the auto-detection its answer but silences the read itself, and
        // the first one after pass 1 gives the start of pass 2.
        QObject::connect(&p, &LiveViewPolling::Caption, [&](const QString& text) {
            if (!text.startsWith("Group"))
                return;
            if (silent && !injected) {
                g10.injectFault(Fault::noAnswer(Fault::UntilCleared));
                injected = true;
            }
            if (passes == 1 && secondPassStart == 0)
                secondPassStart = clock.elapsed();
        });
        QObject::connect(&p, &LiveViewPolling::PlantTotals, [&] {
            if (passes == 1) {
                // The clock starts at the end of pass 1, so the time noted at the next group
                // caption is the pause between the passes.
                clock.start();
                firstPassEnd = clock.elapsed();
            } else {
                p.Cancel();
            }
        });
        p.Run();
        ASSERT_EQ(passes, 2);
        // The fixture sets the idle wait to 400 ms. The silent case allows 10 ms of timer
        // tolerance below it, and the answered case must stay under 300 ms, too short for the wait
        // to have taken place.
        const qint64 gap = secondPassStart - firstPassEnd;
        if (silent)
            EXPECT_GE(gap, 390);
        else
            EXPECT_LT(gap, 300);
    }
}

TEST_F(PollingTest, CloseDuringTheWaitAfterASilentPassEndsAtOnce) {
    SimGroup& g10 = line().addGroup(10, 38400);
    AddGroup(LiveGroupBuilder({{1, 2}}));
    LiveViewPolling& p = Polling();
    // The wait is made far longer than the 1000 ms allowed below, so a Close that had to sit it
    // out would fail the test.
    p.setIdlePassWaitMs(5000);
    QObject::connect(&p, &LiveViewPolling::Caption, [&](const QString& text) {
        if (text.startsWith("Group"))
            g10.injectFault(Fault::noAnswer(Fault::UntilCleared));
    });
    QElapsedTimer clock;
    QObject::connect(&p, &LiveViewPolling::PlantTotals, [&] {
        // The timer fires about 100 ms into the wait, which works only if the wait keeps the event
        // loop running. If it never fired, the clock would stay invalid and the assertion after
        // Run() would tell.
        QTimer::singleShot(100, &p, [&] {
            clock.start();
            p.Cancel();
        });
    });

    p.Run();

    EXPECT_EQ(passes, 1);
    ASSERT_TRUE(clock.isValid());
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(PollingTest, RemoteNetworkIsDialledAtTheFirstGroupsNumber) {
    SimModem modem;
    modem.setGuardTime(10);
    SimLiveValues::setString(modem.addGroup(10), 1, 2, 0, 4000, 125, 50, 985, 1000);
    SimLiveValues::setString(modem.addGroup(11), 1, 2, 0, 4100, 130, 52, 950, 1000);
    UseModem(modem.path());
    AddGroup(LiveGroupBuilder({{1, 2}}), CGruppoMaster::RemoteRs485, "0422 555");
    // This number must not be dialled: both groups share one remote network, which a single call
    // reaches.
    AddGroup(LiveGroupBuilder({{1, 2}}), CGruppoMaster::RemoteRs485, "0999 999");
    LiveViewPolling& p = Polling();
    QObject::connect(&p, &LiveViewPolling::PlantTotals, [&] { p.Cancel(); });

    p.Run();

    // The space in the stored number is dropped before dialling.
    EXPECT_EQ(modem.dialledNumber(), "0422555");
    // Unlike a pass over the local RS485 line, no presence probe comes before the first group's
    // reads.
    EXPECT_EQ(Sent(modem), (std::vector<Bytes>{Read(10, 1024, 1), Read(10, 768, 112), Read(10, 880, 16),
                                               Read(11, 1024, 1), Read(11, 768, 112), Read(11, 880, 16)}));
    EXPECT_EQ(groups[1]->RowVariable(0).TextCol(6), D + "410.0");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PollingTest, ModemCallEndsAtTheConnectionTimeLimit) {
    SimModem modem;
    modem.setGuardTime(10);
    SimLiveValues::setString(modem.addGroup(10), 1, 2, 0, 4000, 125, 50, 985, 1000);
    UseModem(modem.path());
    // The limit is one minute, and setMinuteMs() below makes a minute last 600 ms, so the call
    // must hold for at least that long.
    cc.setMaxTimeConnection(1);
    AddGroup(LiveGroupBuilder({{1, 2}}), CGruppoMaster::Gsm, "0422 111");
    LiveViewPolling& p = Polling();
    p.setMinuteMs(600);
    QElapsedTimer clock;
    clock.start();

    // No handler cancels here, so Run() can return only because the time limit ends the call.
    p.Run();

    // One call, hung up by the limit, without a message.
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(calls, std::vector<int>{0});
    EXPECT_EQ(modem.dialledNumber(), "0422111");
    EXPECT_FALSE(modem.connected());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(trace.lines().contains("Timeout durata massima di connessione."));
    // The caption keeps the number as it was entered, space included, while the modem gets it
    // without.
    EXPECT_EQ(captions.front(), "Connection with the user 0422 111");
    EXPECT_TRUE(captions.contains("Group G0 with bus address 10."));
    // The group over and over: firmware, then the variable memory in two requests.
    const auto sent = Sent(modem);
    ASSERT_GE(sent.size(), 3u);
    // The limit takes effect between two cycles, not inside one, so the requests come in whole
    // threes. A call cut in mid-cycle would leave a remainder here.
    ASSERT_EQ(sent.size() % 3, 0u);
    for (size_t i = 0; i < sent.size(); i += 3)
        EXPECT_EQ(std::vector<Bytes>(sent.begin() + i, sent.begin() + i + 3),
                  (std::vector<Bytes>{Read(10, 1024, 1), Read(10, 768, 112), Read(10, 880, 16)}));
}

TEST_F(PollingTest, DisplayingAnotherGroupHangsUpAndCallsIt) {
    SimModem modem;
    modem.setGuardTime(10);
    SimLiveValues::setString(modem.addGroup(10), 1, 2, 0, 4000, 125, 50, 985, 1000);
    SimLiveValues::setString(modem.addGroup(11), 1, 2, 0x0001, 4100, 130, 52, 950, 1000);
    UseModem(modem.path());
    // With 0 the call has no time limit, so nothing but the change of group ends the first call.
    cc.setMaxTimeConnection(0);
    AddGroup(LiveGroupBuilder({{1, 2}}), CGruppoMaster::Gsm, "111");
    AddGroup(LiveGroupBuilder({{1, 2}}), CGruppoMaster::Gsm, "222");
    LiveViewPolling& p = Polling();
    std::vector<std::string> dialled;
    // 32767 is the voltage of a row whose value is not available; the view shows such values as
    // dashes.
    QObject::connect(&p, &LiveViewPolling::CallStarting, [&](int k) {
        // Each call starts from values that are not available.
        EXPECT_EQ(groups[k]->RowVariable(0).Voltage(), 32767.0f);
        EXPECT_EQ(p.BOSText(), D + Dashes);
    });
    QObject::connect(&p, &LiveViewPolling::GroupRead, [&](int k) {
        // The number is noted at each read, which ties every read to its call. The fixture has
        // already recorded this read, so a size of 2 means the first group's second cycle, and
        // choosing group 1 there lets that cycle finish before the hang-up.
        dialled.push_back(modem.dialledNumber());
        if (k == 0 && reads.size() == 2)
            p.setDisplayedGroup(1);
        if (k == 1)
            p.Cancel();
    });

    p.Run();

    // The first call completes its cycle, hangs up, then the new group is dialled.
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(reads, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(dialled, (std::vector<std::string>{"111", "111", "222"}));
    const auto sent = Sent(modem);
    // Three reads of three requests each make 9 frames, so index 6 is the first request of the
    // second call.
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[6], Read(11, 1024, 1));
    EXPECT_EQ(groups[1]->TotalError(), 1);
    // This finds the first hang-up, the one between the calls, and not the one that follows
    // Cancel. The caption right after it must announce the new call; mid() gives an empty list if
    // there is none, so the comparison fails without an index out of range.
    const auto hangUp = captions.indexOf("Communication error: disconnection in progress...");
    ASSERT_GE(hangUp, 0);
    EXPECT_EQ(captions.mid(hangUp + 1, 1), QStringList{"Connection with the user 222"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(PollingTest, CloseWhileTheModemDialsEndsWithoutAMessage) {
    SimModem modem;
    // Dialling takes 20 seconds, far beyond the 5 allowed below, so the test passes only if Cancel
    // cuts the dialling short.
    modem.setDialDelay(20000);
    modem.addGroup(10);
    UseModem(modem.path());
    AddGroup(LiveGroupBuilder({{1, 2}}), CGruppoMaster::Gsm, "0422 333");
    LiveViewPolling& p = Polling();
    QObject::connect(&p, &LiveViewPolling::Caption, [&](const QString& text) {
        // The caption comes as the call starts, so 300 ms later the modem is still dialling.
        if (text.startsWith("Connection with the user"))
            QTimer::singleShot(300, &p, [&] { p.Cancel(); });
    });
    QElapsedTimer clock;
    clock.start();

    p.Run();

    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reads.empty());
    EXPECT_TRUE(trace.lines().contains("Operazione annullata !!!"));
    EXPECT_FALSE(modem.connected());
    // The cancelled call never became a link, so no request may have gone out through the modem.
    EXPECT_TRUE(Sent(modem).empty());
}
