/*
 * Runs transactions through the link and compares its status code, its signals, its trace lines
 * and the frames the simulator received. A common fixture wires the link to a timer, a control and
 * a window object and answers its checks of each reply; one derived fixture adds a wired line, the
 * other a modem with its dialling rules. A transaction needs the mode, the frame and the expected
 * length set before StartTxRx, and then a running event loop until TxRxInProgress turns false. The
 * recorded trace runs on through a whole test, so table cases compare the part added since their
 * start where it matters.
 */
#include "comm/CDialLink.h"
#include "common/Global.h"

#include "platform/DialLinkObj.h"
#include "platform/SettingsStore.h"
#include "tests/comm/TrayIconRecorder.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimModem.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The link end to end: a real link control on pseudo-terminals served by
// the device simulator (a wired line of groups, or a Hayes modem).
namespace {
using Bytes = std::vector<uint8_t>;
using Signal = void (CDialLink::*)();

// An upper limit for waiting on a condition, not an expected duration; a wait ends as soon as its
// condition holds.
constexpr int kWaitMs = 20000;
// Create sets the reply time-out to 3000 ms and a telephone open sets it to 10000, so this short
// value has to be set again after each of them.
constexpr qint32 kTimeOutRx = 250;
// The waits before a dial, shortened; the rules stay those of the link.
constexpr qint32 kOpenWait = 150;
// Waited before every redial within a transaction, the first included, while the open wait applies
// from the second dial of an open. The two values differ so that the recorded events show which
// one was used.
constexpr qint32 kCallWait = 100;
// The space stays in the events but is gone from the dial command, which reads ATDT0422123456.
const QString kNumber = QStringLiteral("0422 123456");

QByteArray ToBytes(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Address, function, two words and the CRC make 8 bytes, which is what the test with an output
// buffer of 4 relies on.
Bytes ReadRequest(uint8_t address, uint16_t first, uint16_t count) {
    Bytes body{address, ModbusRtu::ReadHolding};
    ModbusRtu::appendWord(body, first);
    ModbusRtu::appendWord(body, count);
    return ModbusRtu::sealed(body);
}

// Address, function, byte count and two CRC bytes make 5, plus two bytes for each register: 7 for
// one register, 25 for ten.
qint16 ReplyLength(uint16_t count) {
    return qint16(5 + 2 * count);
}

// The RedialingStatus events as "status:info".
QStringList Events(const QSignalSpy& spy) {
    // Status 0 carries the wait in milliseconds, 1 the number being dialled and 2 whether the
    // attempt connected, which the variant turns into \"true\" or \"false\".
    QStringList events;
    for (const QList<QVariant>& arguments : spy)
        events.append(QString::number(arguments.at(0).toInt()) + u':' + arguments.at(1).toString());
    return events;
}

// The events of `dials` attempts after the first waits `firstWait`, the later
// ones `wait`; the first `failing` of them do not connect.
QStringList DialEvents(int dials, int failing, qint32 firstWait, qint32 wait) {
    // For example two dials with one failing, a first wait of 0 and a later one of 150 give 0:0,
    // the number, 2:false, 0:150, the number, 2:true.
    QStringList events;
    for (int i = 0; i < dials; ++i)
        events << QStringLiteral("0:%1").arg(i == 0 ? firstWait : wait) << QStringLiteral("1:") + kNumber
               << (i < failing ? QStringLiteral("2:false") : QStringLiteral("2:true"));
    return events;
}

// Holds what the wired and the telephone tests share. The signal handlers installed here stand in
// for the Modbus client, without which the link would have nobody to judge a reply.
class DialLinkTest : public ::testing::Test {
protected:
    DialLinkTest() {
        link.Create(&timer, &control, &window);
        // The Modbus client's check of every reply.
        QObject::connect(&link, &CDialLink::VerifyCRC, [](const QByteArray& frame, bool& ok) {
            ok = ModbusRtu::crcOk(Bytes(frame.begin(), frame.end()));
        });
        // The verdict goes back through the bool reference. That works because a lambda connected
        // without a context object is called directly, before the emit returns.
        QObject::connect(&link, &CDialLink::VerifyFrameRx,
                         [this](const QByteArray&, bool& ok) { ok = !rejectFrames; });
    }
    // A cancel flag left set would end every later operation, so it is taken back first. The port
    // is closed while the control, the timer and the simulator still exist.
    void TearDown() override {
        link.setCancelTxRx(false);
        link.CloseRs232();
    }

    // One frame as the Modbus client sends it: CommMode 1, then it polls.
    qint32 transact(const Bytes& request, qint16 replyLength, qint32 mode = 1) {
        link.setCommMode(mode);
        link.setFrameTx(ToBytes(request));
        link.setByteToReceive(replyLength);
        link.StartTxRx();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !link.TxRxInProgress(); }, kWaitMs));
        // The codes seen in these tests are 0 for a complete reply, 1 line error, 2 time-out, 3
        // cancelled, 4 bad CRC, 5 rejected frame and 6 failed redialling.
        return link.Error();
    }
    // Compares whole trace lines, so a fragment of a line does not count.
    bool traced(const QString& line) const { return trace.lines().contains(line); }
    qsizetype tracedTimes(const QString& line) const { return trace.lines().count(line); }
    TrayIconRecorder::Icon* icon() const { return tray.shown(); }

    // Members are destroyed in reverse order: the link goes before the control, timer and window
    // it was given, and the trace outlives them all.
    TestTrace trace;
    TrayIconRecorder tray;
    QObject window;
    QTimer timer;
    DialLinkObj control;
    CDialLink link;
    bool rejectFrames = false;
};

// ---- serial port ---------------------------------------------------------

class SerialLinkTest : public DialLinkTest {
protected:
    // The link is given a port number and finds the device path under \"Ports\", so COM1 leads to
    // the simulator's pseudo-terminal. The register gets a known value that the reply can be
    // compared with.
    void SetUp() override {
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM1", QString::fromStdString(line.path())));
        group.setReg(SimGroup::PresenceRegister, 42);
        link.setTimeOutRx(kTimeOutRx);
    }
    // The arguments are indexes, not speeds: baud index 3 is 9600, which the group on the line
    // uses, and 4 is 38400.
    bool open(qint32 baud = 3, qint32 com = 1, qint32 parity = 0, qint32 stopBits = 0) {
        return link.OpenRs232(com, baud, parity, stopBits);
    }

    // Has to be declared before the group, which is a reference into this line.
    SimLine line;
    SimGroup& group = line.addGroup(1, 9600);
    const Bytes presence = ReadRequest(1, SimGroup::PresenceRegister, 1);
};

// Both modes end with the same reply and status 0. Mode 0 also announces the end by a signal,
// while mode 1 stays silent and leaves the caller to poll.
TEST_F(SerialLinkTest, ACompleteReplyEndsTheTransactionInEitherCommMode) {
    ASSERT_TRUE(open());
    const QByteArray reply = ToBytes(ModbusRtu::readReply(1, ModbusRtu::ReadHolding, {42}));
    for (const qint32 mode : {1, 0}) {
        SCOPED_TRACE(mode);
        line.requests().clear();
        QSignalSpy ended(&link, &CDialLink::EndTxRx);
        QSignalSpy failed(&link, &CDialLink::UARTError);
        QSignalSpy timedOut(&link, &CDialLink::TimeOutError);
        EXPECT_EQ(transact(presence, ReplyLength(1), mode), 0);
        EXPECT_EQ(link.FrameRx(), reply);
        EXPECT_EQ(ended.size(), mode == 0 ? 1 : 0);
        EXPECT_TRUE(failed.isEmpty());
        EXPECT_TRUE(timedOut.isEmpty());
        const auto frames = line.requests().frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].bytes, presence);
    }
}

// A frame is tried three times and the third failure ends the transaction with the code of that
// error. Two failures followed by a good reply still end with 0. All cases run in mode 0, because
// they count the closing signal.
TEST_F(SerialLinkTest, RepeatedErrorsEndTheTransactionAtTheirLimit) {
    ASSERT_TRUE(open());
    const struct {
        const char* name;
        std::function<void()> arrange;
        qint32 status;
        // The frames that reached the line, not the attempts: a refused frame is counted as an
        // error three times without being sent once.
        size_t sends;
        Signal event;
        QStringList lines;
    } cases[] = {
        {"no answer",
         [&] { line.injectFault(Fault::noAnswer(Fault::UntilCleared)); },
         2,
         3,
         &CDialLink::TimeOutError,
         {"Errore di timeout nr.3", "Errore TIMEOUT"}},
        {"bad CRC",
         [&] { line.injectFault(Fault::badCrc(Fault::UntilCleared)); },
         4,
         3,
         &CDialLink::CRCError,
         {"Errore di CRC nr.3", "Errore CRC"}},
        {"rejected frame",
         [&] { rejectFrames = true; },
         5,
         3,
         &CDialLink::FrameRxError,
         {"Errore di FrameRx nr.3", "Errore FrameRx"}},
        // The control refuses a frame longer than its output buffer.
        {"frame refused",
         [&] { link.setOutBufferSize(4); },
         1,
         0,
         &CDialLink::UARTError,
         {"Errore UART nr.3", "Errore UART"}},
        {"two bad replies, then a good one",
         [&] { line.injectFault(Fault::badCrc(2)); },
         0,
         3,
         &CDialLink::EndTxRx,
         {"Errore di CRC nr.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back what the previous case arranged; faults that last until cleared, the rejected
        // frames and the small buffer would otherwise spoil this one.
        line.faults().clear();
        line.requests().clear();
        rejectFrames = false;
        link.setOutBufferSize(512);
        c.arrange();
        QSignalSpy event(&link, c.event);
        const qsizetype linesBefore = trace.lines().size();

        EXPECT_EQ(transact(presence, ReplyLength(1), 0), c.status);
        EXPECT_EQ(event.size(), 1);
        const auto frames = line.requests().frames();
        EXPECT_EQ(frames.size(), c.sends);
        // Looks only at the lines traced since the case began, as several cases share the same
        // wording.
        const QStringList lines = trace.lines().mid(linesBefore);
        for (const QString& expected : c.lines)
            EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
        EXPECT_FALSE(lines.contains("Errore CRC") && c.status == 0);
        // Each send after a time-out waited for the time-out, not resent at once. The simulator
        // stamps a frame when its thread gets to it, which a loaded machine delays by tens of
        // milliseconds, so the gap is allowed that much slack.
        if (c.status == 2) {
            for (size_t i = 1; i < frames.size(); ++i)
                EXPECT_GE(frames[i].time - frames[i - 1].time, std::chrono::milliseconds(kTimeOutRx - 100));
        }
    }
}

// A Cancel during the wait for a reply ends the transaction without a resend. The flag then stays
// in force, and once it is taken back the link works again without reopening the port.
TEST_F(SerialLinkTest, CancelEndsTheTransactionAndHoldsUntilCleared) {
    ASSERT_TRUE(open());
    line.injectFault(Fault::noAnswer());
    // Long enough for the Cancel to arrive before the time-out, which would send the frame again.
    link.setTimeOutRx(600);
    QSignalSpy cancelled(&link, &CDialLink::CancelError);
    link.setCommMode(0);
    link.setFrameTx(ToBytes(presence));
    link.setByteToReceive(ReplyLength(1));
    link.StartTxRx();
    // The Cancel must not come before the frame is on the line, or the case of a running wait
    // would not be tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.requests().size() == 1; }, kWaitMs));
    link.setCancelTxRx(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.TxRxInProgress(); }, kWaitMs));
    EXPECT_EQ(link.Error(), 3);
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_TRUE(traced("Annullata operazione di Tx Rx"));
    EXPECT_EQ(line.requests().size(), 1u);

    // Until the flag is taken back, every transaction ends before it sends.
    EXPECT_EQ(transact(presence, ReplyLength(1)), 3);
    // Still the single frame from before the Cancel: the transaction started in between sent
    // nothing.
    EXPECT_EQ(line.requests().size(), 1u);
    link.setCancelTxRx(false);
    EXPECT_EQ(transact(presence, ReplyLength(1)), 0);
    EXPECT_EQ(line.requests().size(), 2u);
}

// Whether the device is missing or an index is out of range, the open returns false and traces the
// same sentence with the port number. Only the missing device has its reason checked in the
// control.
TEST_F(SerialLinkTest, AnOpenThatFailsTracesThePortAndRecordsNothing) {
    const QString absent = TestFolders::configFolder() + "/ttyABSENT";
    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM2", absent));
    const struct {
        const char* name;
        qint32 com, baud, parity;
        QString line;
        QString lastError; // a fragment of the control's reason
    } cases[] = {
        {"missing device", 2, 3, 0, "Porta COM2 già aperta o non presente sul sistema.", absent},
        {"baud index 7", 1, 7, 0, "Porta COM1 già aperta o non presente sul sistema.", ""},
        {"parity index 3", 1, 3, 3, "Porta COM1 già aperta o non presente sul sistema.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype linesBefore = trace.lines().size();
        EXPECT_FALSE(open(c.baud, c.com, c.parity));
        EXPECT_TRUE(trace.lines().mid(linesBefore).contains(c.line));
        if (!c.lastError.isEmpty()) {
            EXPECT_TRUE(control.LastError().contains(c.lastError)) << control.LastError().toStdString();
        }
        EXPECT_FALSE(control.PortOpen());
        EXPECT_EQ(icon(), nullptr);
        // A negative value asks Settings for the current index instead of setting one.
        qint32 baud = -1, parity = -1, stopBits = -1;
        link.Settings(baud, parity, stopBits);
        // These are the values the link had before the open. The first case asked for parity 0, so
        // the 2 shows that a failed open stores nothing.
        EXPECT_EQ(QList<qint32>({baud, parity, stopBits}), QList<qint32>({3, 2, 0}));
    }
}

TEST_F(SerialLinkTest, SettingsGivesBackAndAppliesTheCurrentIndexes) {
    // The second group listens at another speed on the same line, so an answer from it proves that
    // index 4 was really applied and not just stored.
    line.addGroup(2, 38400).setReg(SimGroup::PresenceRegister, 7);
    ASSERT_TRUE(open(4));
    qint32 baud = -1, parity = -1, stopBits = -1;
    link.Settings(baud, parity, stopBits);
    EXPECT_EQ(QList<qint32>({baud, parity, stopBits}), QList<qint32>({4, 0, 0}));
    EXPECT_EQ(line.currentBaud(), 38400);
    EXPECT_EQ(transact(ReadRequest(2, SimGroup::PresenceRegister, 1), ReplyLength(1)), 0);

    // The group at 9600 answers once the speed is back at index 3.
    baud = 3;
    // All three variables now hold indexes from 0 up, so this call applies them to the open port
    // instead of reading them.
    link.Settings(baud, parity, stopBits);
    EXPECT_EQ(line.currentBaud(), 9600);
    EXPECT_EQ(transact(presence, ReplyLength(1)), 0);
    baud = parity = stopBits = -1;
    link.Settings(baud, parity, stopBits);
    EXPECT_EQ(QList<qint32>({baud, parity, stopBits}), QList<qint32>({3, 0, 0}));

    baud = 7;
    // An index out of range raises an error here, whereas the open answers the same index 7 by
    // returning false.
    EXPECT_EQ(ErrorOf([&] { link.Settings(baud, parity, stopBits); }).number(), 9);
}

// Covers a port that was never opened and one that was opened and closed again. Both end inside
// StartTxRx itself, so the state is checked without running the event loop.
TEST_F(SerialLinkTest, AStartOnAClosedPortEndsAsALineError) {
    QSignalSpy failed(&link, &CDialLink::UARTError);
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore);
        if (openedBefore) {
            ASSERT_TRUE(open());
            link.CloseRs232();
        }
        link.setCommMode(0);
        link.setFrameTx(ToBytes(presence));
        link.StartTxRx();
        EXPECT_FALSE(link.TxRxInProgress());
        EXPECT_EQ(link.Error(), 1);
    }
    EXPECT_EQ(failed.size(), 2);
    EXPECT_EQ(tracedTimes("La porta di comunicazione risulta chiusa!!"), 2);
    // Gives a frame sent late the time to show up, since the next line has to prove that nothing
    // went out.
    QTest::qWait(100);
    EXPECT_EQ(line.requests().size(), 0u);
}

// The icon belongs to the open port but must not decide about it: the open and a transaction
// succeed in each case, with the icon shown, failed or absent.
TEST_F(SerialLinkTest, TheIconShowsWhileThePortIsOpen) {
    const struct {
        const char* name;
        bool window;
        bool destroyed;
        bool area;
        bool shown;
        QString line;
    } cases[] = {
        {"window", true, false, true, true, "Icona 10001 nell'area di notifica."},
        // Without a timer of the owner the link runs on one of its own.
        {"no window, no timer", false, false, true, false, ""},
        // A failure of the icon does not fail the open.
        {"window gone", true, true, true, false, "Icona 10001 non mostrata nell'area di notifica: "},
        // The program installed no notification area.
        {"no area", true, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.area)
            NotificationArea::install(nullptr);
        auto owner = std::make_unique<QObject>();
        // Creating the link anew for each case also resets the reply time-out to 3000, hence the
        // short value set again below.
        link.Create(c.window ? &timer : nullptr, &control, c.window ? owner.get() : nullptr);
        EXPECT_EQ(link.TimeOutRx(), 3000);
        link.setTimeOutRx(kTimeOutRx);
        // The window disappears after the link was told of it. The link has to notice, and
        // HandleWnd then gives null instead of a dead pointer.
        if (c.destroyed)
            owner.reset();
        EXPECT_EQ(link.HandleWnd(), c.window && !c.destroyed ? owner.get() : nullptr);
        const qsizetype linesBefore = trace.lines().size();
        ASSERT_TRUE(open());
        // Puts the recorder back after the case without an area, so that the open ran without it
        // but the later cases find it again.
        NotificationArea::install(&tray);
        ASSERT_EQ(icon() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(icon()->Tip(), LoadResString(ProgramTitleText));
            EXPECT_EQ(icon()->picture(), NotificationArea::SerialPort);
        }
        const QStringList lines = trace.lines().mid(linesBefore);
        // Counts the icon lines of this case alone: one where an icon was shown or failed, none
        // where there was nothing to show it with.
        EXPECT_EQ(lines.filter("Icona").size(), c.line.isEmpty() ? 0 : 1);
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(lines.filter("Icona").first().startsWith(c.line));
        }
        EXPECT_EQ(transact(presence, ReplyLength(1)), 0);
        link.CloseRs232();
        EXPECT_EQ(icon(), nullptr);
        EXPECT_FALSE(control.PortOpen());
    }
}

TEST_F(SerialLinkTest, ALineErrorWhileIdleSendsNothingAgain) {
    // On the heap, so that the whole line can be destroyed in the middle of the test as if the
    // device were unplugged.
    auto gone = std::make_unique<SimLine>();
    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM3", QString::fromStdString(gone->path())));
    ASSERT_TRUE(open(3, 3));
    gone->addGroup(1).setReg(SimGroup::PresenceRegister, 5);
    ASSERT_EQ(transact(presence, ReplyLength(1)), 0);

    // The device vanishes between two transactions.
    gone.reset();
    // The link learns of the loss through the event loop. The short wait after it leaves room for
    // a wrong resend to be traced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.PortOpen(); }, kWaitMs));
    QTest::qWait(100);
    EXPECT_TRUE(traced("Errore di linea senza transazione in corso: nessun reinvio."));
    EXPECT_FALSE(traced("Errore UART nr.1"));
    EXPECT_FALSE(link.TxRxInProgress());
    // The status still belongs to the last transaction, which had ended well; an error between
    // transactions does not overwrite it.
    EXPECT_EQ(link.Error(), 0);
}

// The control's signals are emitted by hand, so no port is needed. The codes are traced in
// hexadecimal, 12 as &HC, and one without a name gets \"Sconosciuto\".
TEST_F(DialLinkTest, TheControlsReportsAreTracedByName) {
    const struct {
        std::function<void()> report;
        const char* line;
    } cases[] = {
        {[&] { emit control.TapiStatus(3); }, "Tapi status: &H3->lcsRingback"},
        {[&] { emit control.TapiStatus(5); }, "Tapi status: &H5->Sconosciuto"},
        {[&] { emit control.ModemDisconnected(12); }, "Modem disconnected!!!! &HC->dcNoDialtone"},
        {[&] { emit control.ModemDisconnected(0); }, "Modem disconnected!!!! &H0->Sconosciuto"},
        {[&] { emit control.ModemDisconnected(13); }, "Modem disconnected!!!! &HD->Sconosciuto"},
        {[&] { emit control.TapiError("no modem"); }, "Tapi error:no modem"},
    };
    for (const auto& c : cases) {
        c.report();
        EXPECT_TRUE(traced(c.line)) << c.line;
    }
}

// ---- modem ---------------------------------------------------------------

class TelephoneLinkTest : public DialLinkTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            SettingsStore::SaveSetting("Modems", "Field modem", QString::fromStdString(modem().path())));
        // The parts are the country code, the area code and what is dialled before the number
        // under the dialling rules; \"0,\" turns 0422123456 into 0,0422123456.
        ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
        // A pseudo-terminal has no DTR: hang-ups go through "+++" and ATH0.
        control.setHangUpTime(50);
        modem().setGuardTime(20);
        // Ten equal registers give the block read of these tests a known reply.
        modem().addGroup(1, 9600).setRegs(0, std::vector<uint16_t>(10, 0x1234));
        link.setRedialWaitOpen(kOpenWait);
        link.setRedialWaitTransaction(kCallWait);
    }

    SimModem& modem() { return *m_Modem; }
    bool call(bool dialingRules = false, const QString& number = kNumber) {
        const bool connected = link.OpenTelephonComm(number, dialingRules, "Office", "Field modem");
        // The open has just set the time-out to 10000. It is shortened after a success only, since
        // a refused open may happen while another one is at work.
        if (connected)
            link.setTimeOutRx(kTimeOutRx);
        return connected;
    }
    // The modem connects again once `failing` more dials got BUSY.
    void failDials(int failing) {
        // Sets the result of the next dials and then counts them by their status 1 events. With
        // failing = 1 the first event leaves BUSY in place and the second switches to a
        // connection, which works because the event comes before the modem gets the dial command.
        modem().setDefaultDialResult(failing > 0 ? SimModem::DialResult::Busy
                                                 : SimModem::DialResult::Connect);
        // Removes the counter of an earlier call, which would otherwise go on switching the modem
        // by its own count.
        QObject::disconnect(m_Switch);
        m_Switch = QObject::connect(&link, &CDialLink::RedialingStatus,
                                    [this, failing, dials = 0](qint32 status, const QVariant&) mutable {
                                        if (status == 1 && ++dials > failing)
                                            modem().setDefaultDialResult(SimModem::DialResult::Connect);
                                    });
    }
    // A call made afresh for one case of a table, with its redial setting;
    // then the next `busy` dials get BUSY. What the call itself recorded is cleared.
    void CallForCase(bool redialingIfSerialError, int busy) {
        // The order matters: the call has to connect before the busy dials are arranged, and the
        // records are cleared last. The ASSERT leaves just this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        failDials(0);
        ASSERT_TRUE(call());
        link.setRedialingIfSerialError(redialingIfSerialError);
        failDials(busy);
        redialing.clear();
        modem().requests().clear();
    }
    // The AT commands of `dials` calls.
    static std::vector<std::string> DialCommands(int dials, const std::string& number = "0422123456") {
        // Each dial begins with a reset and the echo setting, so three commands stand for one
        // attempt.
        std::vector<std::string> commands;
        for (int i = 0; i < dials; ++i)
            commands.insert(commands.end(), {"ATZ", "ATE0V1", "ATDT" + number});
        return commands;
    }

    // Held by pointer so that a test can make the modem vanish; after that modem() must not be
    // called.
    std::unique_ptr<SimModem> m_Modem = std::make_unique<SimModem>();
    QSignalSpy redialing{&link, &CDialLink::RedialingStatus};
    QMetaObject::Connection m_Switch;
    // Ten words: a reply longer than the modem's "NO CARRIER" line.
    const Bytes block = ReadRequest(1, 0, 10);
    const qint16 blockReply = ReplyLength(10);
};

// One call without and one with the dialling rules, each followed by a block read and a hang-up.
TEST_F(TelephoneLinkTest, ACallThatConnectsCarriesTransactions) {
    const struct {
        bool dialingRules;
        std::string dialled;
    } cases[] = {{false, "0422123456"}, {true, "0,0422123456"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialingRules);
        // The modem keeps its commands over both cases, so the comparison starts behind those of
        // the previous one.
        const size_t commandsBefore = modem().commands().size();
        redialing.clear();
        // Opens directly instead of through call(), which would already have replaced the 10000
        // checked next.
        ASSERT_TRUE(link.OpenTelephonComm(kNumber, c.dialingRules, "Office", "Field modem"));
        EXPECT_EQ(link.TimeOutRx(), 10000);
        link.setTimeOutRx(kTimeOutRx);
        const std::vector<std::string> commands = modem().commands();
        EXPECT_EQ(std::vector<std::string>(commands.begin() + commandsBefore, commands.end()),
                  DialCommands(1, c.dialled));
        EXPECT_EQ(Events(redialing), DialEvents(1, 0, 0, 0));
        EXPECT_EQ(control.CountryCode(), "39");
        EXPECT_EQ(control.AreaCode(), "0422");
        ASSERT_NE(icon(), nullptr);
        EXPECT_EQ(icon()->Tip(), LoadResString(ProgramTitleText));
        EXPECT_EQ(icon()->picture(), NotificationArea::TelephoneLine);

        EXPECT_EQ(transact(block, blockReply), 0);
        EXPECT_EQ(link.FrameRx(), ToBytes(ModbusRtu::readReply(1, ModbusRtu::ReadHolding,
                                                               std::vector<uint16_t>(10, 0x1234))));
        link.CloseRs232();
        // Closing the link hangs up the call, with ATH0 as the last command the modem saw.
        EXPECT_FALSE(modem().connected());
        EXPECT_EQ(modem().commands().back(), "ATH0");
        EXPECT_EQ(icon(), nullptr);
    }
    for (const char* line : {"Modem connected!!!!", "Tapi status: &H4->lcsTapiInizialize",
                             "Tapi status: &H1->lcsDialing", "Icona 10002 nell'area di notifica."})
        EXPECT_TRUE(traced(line)) << line;
}

// An open dials at most three times: one busy answer leads to a second dial that connects, three
// use up the attempts and the open fails. There is no wait before the first dial.
TEST_F(TelephoneLinkTest, AnOpenRedialsABusyNumberAfterTheWait) {
    const struct {
        int busy;
        bool connected;
        int dials;
    } cases[] = {{1, true, 2}, {3, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busy);
        const size_t commandsBefore = modem().commands().size();
        const qsizetype busyBefore = tracedTimes("Modem disconnected!!!! &H5->dcBusy");
        redialing.clear();
        failDials(c.busy);
        // When each attempt ended and the next one dialled.
        QList<qint64> ended, dialled;
        QElapsedTimer clock;
        clock.start();
        // A second listener notes when an attempt ended and when the next dial began. It refers to
        // variables of this pass, so it is disconnected as soon as the open returns.
        const auto stamps = QObject::connect(&link, &CDialLink::RedialingStatus, [&](qint32 status) {
            if (status == 1)
                dialled.append(clock.elapsed());
            else if (status == 2)
                ended.append(clock.elapsed());
        });

        EXPECT_EQ(call(), c.connected);
        QObject::disconnect(stamps);
        EXPECT_EQ(Events(redialing), DialEvents(c.dials, c.busy, 0, kOpenWait));
        const std::vector<std::string> commands = modem().commands();
        EXPECT_EQ(std::vector<std::string>(commands.begin() + commandsBefore, commands.end()),
                  DialCommands(c.dials));
        EXPECT_EQ(tracedTimes("Modem disconnected!!!! &H5->dcBusy") - busyBefore, c.busy);
        // Searches the whole trace, which also holds the earlier case. The case that connects
        // therefore has to come first in the table.
        EXPECT_EQ(traced("Apertura comunicazione telefonica non riuscita."), !c.connected);
        EXPECT_TRUE(traced(QStringLiteral("Ricomposizione tra %1 millisec").arg(kOpenWait)));
        // Dial i is compared with the end of attempt i - 1, so the first dial has nothing to
        // compare. Five milliseconds of tolerance make the limit 145.
        for (qsizetype i = 1; i < dialled.size() && i <= ended.size(); ++i)
            EXPECT_GE(dialled[i] - ended[i - 1], kOpenWait - 5);
        link.CloseRs232();
    }
}

// A Cancel in the middle of dialling hangs up and makes the open fail with status 3. The two
// attempts left still announce their wait but dial nothing.
TEST_F(TelephoneLinkTest, CancelWhileDiallingHangsUpAndEndsTheOpen) {
    // Keeps the modem dialling long enough for the watch, which looks every 10 ms, to catch that
    // state.
    modem().setDialDelay(10000);
    link.setRedialWaitOpen(5000);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (modem().state() == SimModem::State::Dialing) {
            watch.stop();
            link.setCancelTxRx(true);
        }
    });
    watch.start(10);
    EXPECT_FALSE(call());
    EXPECT_EQ(link.Error(), 3);
    // The later attempts end in their wait, without dialling.
    EXPECT_EQ(Events(redialing), DialEvents(1, 1, 0, 0) + QStringList({"0:5000", "0:5000"}));
    // Back in command state, the modem is no longer dialling, so the hang-up has reached it.
    EXPECT_EQ(modem().state(), SimModem::State::Command);
    const std::vector<std::string> commands = modem().commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 3), DialCommands(1));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ATDT0422123456"), 1);
}

// The call is lost while a reply is awaited. With redialingIfSerialError set the link gives up
// after four busy dials with status 6; without it four busy dials are followed by a fifth that
// connects.
TEST_F(TelephoneLinkTest, ADroppedCallIsRedialledAsTheLimitsSay) {
    const struct {
        const char* name;
        bool redialingIfSerialError;
        int busy;
        qint32 status;
        int dials;
        Signal event;
    } cases[] = {
        {"redial connects", true, 0, 0, 1, &CDialLink::EndTxRx},
        {"redials used up", true, 9, 6, 4, &CDialLink::RedialingError},
        {"redials without limit", false, 4, 0, 5, &CDialLink::EndTxRx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The connected call and the cleared records have to be in place before the fault is
        // injected, so that the drop hits the frame sent below.
        ASSERT_NO_FATAL_FAILURE(CallForCase(c.redialingIfSerialError, c.busy));
        QSignalSpy event(&link, c.event);
        modem().injectFault(Fault::droppedCall());
        const qsizetype linesBefore = trace.lines().size();

        EXPECT_EQ(transact(block, blockReply, 0), c.status);
        EXPECT_EQ(event.size(), 1);
        // Unlike in an open, the first dial waits too, because it already is a redial.
        EXPECT_EQ(Events(redialing), DialEvents(c.dials, c.busy, kCallWait, kCallWait));
        // The frame went again once the line was back.
        EXPECT_EQ(modem().requests().size(), c.status == 0 ? 2u : 1u);
        const QStringList lines = trace.lines().mid(linesBefore);
        EXPECT_TRUE(lines.contains("Modem disconnected!!!! &H1->dcUnknown"));
        EXPECT_TRUE(lines.contains("Ricomposizione nr.0"));
        EXPECT_EQ(lines.contains("Errore Stato linea telefonica o ricomposizione"), c.status == 6);
        link.CloseRs232();
    }
}

// Three time-outs in a row count as a bad line. With redialling the link hangs up, dials again and
// sends the frame a fourth time; if both redials fail, the transaction keeps its first cause,
// status 2, and not the 6 of a dropped call. Without redialling it ends with the call still up.
TEST_F(TelephoneLinkTest, AnErrorLimitOnTheTelephoneLineHangsUpAndRedials) {
    const struct {
        const char* name;
        bool redialingIfSerialError;
        int unanswered;
        int busy;
        qint32 status;
        int dials;
        size_t sends;
        QString line;
    } cases[] = {
        {"redial connects", true, 3, 0, 0, 1, 4, "Ricomposizione nr.1"},
        {"redials fail", true, Fault::UntilCleared, 9, 2, 2, 3, "Comunicazione modem: Errore TIMEOUT"},
        {"no redialling", false, Fault::UntilCleared, 0, 2, 0, 3, "Errore TIMEOUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(CallForCase(c.redialingIfSerialError, c.busy));
        // Removes a fault that lasts until cleared, so the number of unanswered frames is exactly
        // that of the case.
        modem().faults().clear();
        modem().injectFault(Fault::noAnswer(c.unanswered));
        const size_t commandsBefore = modem().commands().size();

        EXPECT_EQ(transact(block, blockReply), c.status);
        EXPECT_EQ(Events(redialing), DialEvents(c.dials, c.busy, kCallWait, kCallWait));
        EXPECT_EQ(modem().requests().size(), c.sends);
        EXPECT_TRUE(traced(c.line));
        const std::vector<std::string> commands = modem().commands();
        // The commands since the case began; the first one tells whether the link hung up at all.
        const std::vector<std::string> after(commands.begin() + commandsBefore, commands.end());
        // A close for redial hangs up first; without redialling the call stays.
        EXPECT_EQ(after.empty() ? "" : after.front(), c.dials > 0 ? "ATH0" : "");
        EXPECT_EQ(modem().connected(), c.status == 0 || !c.redialingIfSerialError);
        // The icon went with the close for redial and does not come back.
        EXPECT_EQ(icon() != nullptr, c.dials == 0);
        modem().faults().clear();
        link.CloseRs232();
    }
}

// Nothing is under way when the line drops, so the link just traces it and waits. The next
// transaction dials first and then sends its frame once.
TEST_F(TelephoneLinkTest, ACallDroppedWhileIdleRedialsAtTheNextSend) {
    ASSERT_TRUE(call());
    ASSERT_EQ(transact(block, blockReply), 0);
    redialing.clear();
    modem().dropCall();
    // The drop is noticed through the event loop; until the control has closed, a new transaction
    // would test another case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.PortOpen(); }, kWaitMs));
    QTest::qWait(100);
    EXPECT_TRUE(
        traced("Linea telefonica caduta senza transazione in corso: ricomposizione al prossimo invio."));
    EXPECT_FALSE(link.TxRxInProgress());
    EXPECT_EQ(modem().requests().size(), 1u);
    EXPECT_TRUE(redialing.isEmpty());

    EXPECT_EQ(transact(block, blockReply), 0);
    EXPECT_EQ(Events(redialing), DialEvents(1, 0, kCallWait, kCallWait));
    EXPECT_EQ(modem().requests().size(), 2u);
    // Two dials and nothing else: the modem had already ended the call, so no ATH0 is sent.
    EXPECT_EQ(modem().commands(), DialCommands(2));
}

TEST_F(TelephoneLinkTest, ACallDroppedRightAfterItsReplySendsNothingAgain) {
    ASSERT_TRUE(call());
    redialing.clear();
    // The modem hangs up in the same write as the reply: the device has carried
    // the request out, so sending it again could repeat a command.
    modem().injectFault(Fault::dropAfterReply());
    // The reply is complete, so the transaction ends well although the call is gone. Neither a
    // second request nor a redial may follow by itself.
    EXPECT_EQ(transact(block, blockReply), 0);
    EXPECT_EQ(link.FrameRx(),
              ToBytes(ModbusRtu::readReply(1, ModbusRtu::ReadHolding, std::vector<uint16_t>(10, 0x1234))));
    EXPECT_EQ(modem().requests().size(), 1u);
    EXPECT_TRUE(redialing.isEmpty());
    EXPECT_TRUE(
        traced("Linea telefonica caduta dopo una risposta completa: nessun reinvio, ricomposizione al "
               "prossimo invio."));

    // The lost call is repaired here, at the cost of one wait and one dial before the frame goes
    // out.
    EXPECT_EQ(transact(block, blockReply), 0) << "the next transaction redials first";
    EXPECT_EQ(Events(redialing), DialEvents(1, 0, kCallWait, kCallWait));
    EXPECT_EQ(modem().requests().size(), 2u);
}

TEST_F(TelephoneLinkTest, ACallLostWithTheReplyAfterARedialEndsTheTransaction) {
    // A close for redial leaves later drops to the transaction's own limits.
    link.setMaxErrorTimeOut(1);
    // With a limit of one, a single unanswered frame makes the link hang up, redial and send
    // again. That leaves two requests on record and the link in the state this test needs.
    ASSERT_TRUE(call());
    redialing.clear();
    modem().injectFault(Fault::noAnswer());
    ASSERT_EQ(transact(block, blockReply), 0);
    ASSERT_EQ(Events(redialing), DialEvents(1, 0, kCallWait, kCallWait));

    // The modem vanishes while the link waits for a reply.
    modem().injectFault(Fault::slow(5000));
    link.setTimeOutRx(10000);
    link.setCommMode(1);
    link.setFrameTx(ToBytes(block));
    link.setByteToReceive(blockReply);
    link.StartTxRx();
    // The third request is the new one, after the lost frame and its repetition; from here on the
    // link is waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem().requests().size() == 3; }, kWaitMs));
    m_Modem.reset();
    // Its pseudo-terminal's name may go to another test's device.
    ASSERT_TRUE(
        SettingsStore::SaveSetting("Modems", "Field modem", TestFolders::configFolder() + "/ttyGONE"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.TxRxInProgress(); }, kWaitMs));
    // The loss ends as a line error, 1, and not as the failed redialling, 6, that a dropped call
    // gives before a close for redial.
    EXPECT_EQ(link.Error(), 1);
    EXPECT_TRUE(traced("Modem disconnected!!!! &HB->dcUnavail"));
    EXPECT_TRUE(traced("Linea telefonica caduta durante l'attesa della risposta: nuovo invio."));
    EXPECT_TRUE(traced("Comunicazione modem: Errore UART"));
}

// While an open waits or a frame is under way the link refuses a second operation, traces the
// refusal and carries the first one to its normal end.
TEST_F(TelephoneLinkTest, ASecondRequestDuringAWaitIsRefused) {
    const QString refused = "Richiesta rifiutata: un'altra operazione sul collegamento è in corso.";
    // Window messages handled while the open waits to dial again.
    QList<bool> nested;
    // One busy dial makes the open wait before the second, and that wait is where the nested
    // requests are made.
    failDials(1);
    const auto during =
        QObject::connect(&link, &CDialLink::RedialingStatus, [&](qint32 status, const QVariant& info) {
            // The first dial also reports status 0, with a wait of 0. Skipping it leaves the 150
            // ms wait as the single moment for the nested calls.
            if (status != 0 || info.toInt() == 0)
                return;
            qint32 com = 1, baud = 3, parity = 0, stopBits = 0;
            nested << link.OpenRs232(com, baud, parity, stopBits) << call();
        });
    ASSERT_TRUE(call());
    QObject::disconnect(during);
    EXPECT_EQ(nested, QList<bool>({false, false}));
    EXPECT_EQ(tracedTimes(refused), 2);
    // No events from the refused call appear between those of the running open.
    EXPECT_EQ(Events(redialing), DialEvents(2, 1, 0, kOpenWait));

    // A frame started while one is under way is not sent; the first ends as usual.
    modem().injectFault(Fault::slow(200));
    link.setCommMode(1);
    link.setFrameTx(ToBytes(block));
    link.setByteToReceive(blockReply);
    link.StartTxRx();
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem().requests().size() == 1; }, kWaitMs));
    // The values set for the second frame must not disturb the first: the expected length remains
    // 25, and the reply has that size.
    link.setFrameTx(ToBytes(ReadRequest(1, 0, 1)));
    link.setByteToReceive(ReplyLength(1));
    link.StartTxRx();
    EXPECT_EQ(tracedTimes(refused), 3);
    EXPECT_EQ(link.ByteToReceive(), blockReply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.TxRxInProgress(); }, kWaitMs));
    EXPECT_EQ(link.Error(), 0);
    EXPECT_EQ(link.FrameRx().size(), blockReply);
    // A frame held back and sent later would turn up in this time.
    QTest::qWait(100);
    EXPECT_EQ(modem().requests().size(), 1u);
}

// A hyphen, a semicolon or a letter makes the open fail before the modem gets a single command,
// not even its reset. A location that is not in the settings is refused in the same way, although
// the call does not use the dialling rules.
TEST_F(TelephoneLinkTest, NumbersBeyondTheDialCharactersNeverReachTheModem) {
    for (const char* number : {"0422-123456", "123;ATH", "12a"}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(call(false, number));
    }
    EXPECT_FALSE(link.OpenTelephonComm(kNumber, false, "Mars", "Field modem"));
    // Three numbers and one unknown location give four lines. No redial events are recorded, so
    // such a failure is not tried again.
    EXPECT_EQ(tracedTimes("Apertura comunicazione telefonica non riuscita."), 4);
    EXPECT_TRUE(redialing.isEmpty());
    EXPECT_TRUE(modem().commands().empty());
}

} // namespace
