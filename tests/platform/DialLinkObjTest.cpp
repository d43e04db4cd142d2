/*
 * Exercises the link control end to end against a pseudo-terminal, first as a plain serial port
 * and then as a dial-up line. The settings store carries the terminal's path: a test saves it
 * under a port or modem name, and the control looks the name up when it opens. Bytes the control
 * writes reach the peer through a socket notifier, which hands them to a callback that plays the
 * device and writes back. Both ends share one thread, so nothing moves unless the event loop runs,
 * and the tests therefore wait on conditions instead of blocking. Outcomes are read from the
 * control's signals, its properties and the bytes the peer collected.
 */
#include "platform/DialLinkObj.h"

#include "platform/SettingsStore.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

// The device side of a link: the master of a pseudo-terminal whose slave the
// program opens as its serial port. Runs in the test's own event loop.
namespace {

// Upper limit for a condition to come true, not a fixed delay: a wait ends as soon as its
// condition holds.
constexpr int kWaitMs = 5000;

class PtyPeer : public QObject {
public:
    // On failure the constructor returns early with m_Path still empty, which is what ok() tests.
    // The peer keeps its own slave descriptor open for its whole life, so the terminal's settings
    // stay readable and the master does not see a hang-up each time the program closes the port.
    PtyPeer() {
        char name[256] = {};
        if (::openpty(&m_Master, &m_Slave, name, nullptr, nullptr) != 0)
            return;
        // Raw mode stops the terminal from echoing the peer's bytes back or translating CR and LF,
        // either of which would corrupt binary frames and modem answers.
        termios raw{};
        ::tcgetattr(m_Slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_Slave, TCSANOW, &raw);
        ::fcntl(m_Master, F_SETFL, ::fcntl(m_Master, F_GETFL) | O_NONBLOCK);
        m_Path = QString::fromLocal8Bit(name);
        m_Notifier = new QSocketNotifier(m_Master, QSocketNotifier::Read, this);
        connect(m_Notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
    }
    ~PtyPeer() override {
        closeMaster();
        if (m_Slave >= 0)
            ::close(m_Slave);
    }

    bool ok() const { return !m_Path.isEmpty(); }
    const QString& path() const { return m_Path; }
    const QByteArray& received() const { return m_Received; }
    // Returns void because ASSERT_EQ can be used only in a function without a result. A short
    // write is a test failure, since the master is non-blocking and could take fewer bytes than
    // given.
    void write(const QByteArray& bytes) const {
        ASSERT_EQ(::write(m_Master, bytes.data(), bytes.size()), bytes.size());
    }
    // The device vanishes.
    void closeMaster() {
        // Possibly called from the notifier's own signal.
        if (m_Notifier != nullptr) {
            // The notifier must stop watching the descriptor before it is closed below. Deletion
            // is deferred because the object may still be emitting.
            m_Notifier->setEnabled(false);
            m_Notifier->deleteLater();
            m_Notifier = nullptr;
        }
        if (m_Master >= 0)
            ::close(m_Master);
        // Marks the master as closed, so the destructor can call this again after a test has
        // already made the device vanish.
        m_Master = -1;
    }
    // The line as the program set it.
    termios lineSettings() const {
        // Terminal settings belong to the terminal and not to a descriptor, so the peer's own
        // slave descriptor shows what the program set through its separate open.
        termios settings{};
        ::tcgetattr(m_Slave, &settings);
        return settings;
    }
    // Bytes sent to the program that it has not read yet.
    int unread() const {
        // The input queue is shared by everyone who has the slave open, so the count falls to zero
        // once the program has read everything. It is also zero before written bytes have arrived,
        // so callers pause before relying on it.
        int count = 0;
        ::ioctl(m_Slave, FIONREAD, &count);
        return count;
    }

    // Called with each chunk the program writes.
    std::function<void(const QByteArray&)> onBytes;

private:
    // Takes at most 512 bytes per activation; the notifier fires again while more is waiting. A
    // chunk is whatever one read returned, so a frame may be split over several.
    void readMaster() {
        char buffer[512];
        const ssize_t count = ::read(m_Master, buffer, sizeof buffer);
        if (count <= 0)
            return;
        const QByteArray chunk(buffer, count);
        // Recorded before the callback runs, so the callback already finds the chunk in
        // received(). Nothing is touched after the callback, which lets it close the master.
        m_Received += chunk;
        if (onBytes)
            onBytes(chunk);
    }

    int m_Master = -1;
    int m_Slave = -1;
    QString m_Path;
    QSocketNotifier* m_Notifier = nullptr;
    QByteArray m_Received;
};

// A Hayes modem on the peer: echoes commands until ATE0, answers OK, and
// answers ATDT with `dialResult` (nothing when empty). After CONNECT it is
// the plant's device and answers `dataReply` to any frame.
class FakeModem {
public:
    // Takes over the peer's single callback and captures this object in it, so the peer has to be
    // declared first and must not deliver bytes once the modem is gone.
    explicit FakeModem(PtyPeer& peer) : m_Peer(peer) {
        m_Peer.onBytes = [this](const QByteArray& chunk) { take(chunk); };
    }

    QByteArray dialResult = "CONNECT 9600";
    QByteArray dataReply;
    QList<QByteArray> commands;

private:
    void answer(const QByteArray& text) { m_Peer.write("\r\n" + text + "\r\n"); }

    void take(const QByteArray& chunk) {
        // Online, a chunk is judged whole and is not collected into lines. An escape is recognised
        // only when "+++" arrives as a chunk of its own; it brings the modem back to command mode
        // without ending the call.
        if (m_Online) {
            if (chunk == "+++") {
                commands.append(chunk);
                m_Online = false;
                answer("OK");
            } else if (!dataReply.isEmpty()) {
                m_Peer.write(dataReply);
            }
            return;
        }
        // Commands may arrive split or joined, so text is kept until a CR completes it. For
        // example "ATZ\rATE0" yields the command ATZ and leaves "ATE0" for the next chunk.
        m_Line += chunk;
        for (qsizetype end = m_Line.indexOf('\r'); end >= 0; end = m_Line.indexOf('\r')) {
            const QByteArray command = m_Line.left(end);
            m_Line.remove(0, end + 1);
            if (command.isEmpty())
                continue;
            commands.append(command);
            // The echo goes out before the command is carried out, so ATE0V1 itself is still
            // echoed and the commands after it are not. The link therefore has to cope with echoed
            // text ahead of the first answers.
            if (m_Echo)
                m_Peer.write(command + '\r');
            if (command == "ATE0V1")
                m_Echo = false;
            if (!command.startsWith("ATDT")) {
                answer("OK");
            } else if (!dialResult.isEmpty()) {
                answer(dialResult);
                // Only a CONNECT result switches to data mode. After BUSY, or with no result at
                // all, the modem keeps reading commands, which is what lets a pending dial be
                // stopped with ATH0.
                m_Online = dialResult.startsWith("CONNECT");
            }
        }
    }

    PtyPeer& m_Peer;
    QByteArray m_Line;
    bool m_Echo = true;
    bool m_Online = false;
};

// Runs the event loop while polling, which is what lets the link and the peer exchange bytes.
// Returns false if the condition still fails after kWaitMs.
bool WaitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, kWaitMs);
}

// Status codes of the CommStatus signals a spy saw.
QList<qint32> Codes(const QSignalSpy& spy) {
    QList<qint32> codes;
    for (const QList<QVariant>& arguments : spy)
        codes.append(arguments.at(0).toInt());
    return codes;
}

class DialLinkObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        // Port indexes count from zero while names count from one, so index 2 looks up the entry
        // "COM3".
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM3", peer.path()));
        link.setPortIndex(2);
    }

    // Sends `frame` and waits for the end of the transaction.
    qint32 transact(const QByteArray& frame, qint16 expected, qint32 timeOutMs = kWaitMs) {
        // The spy is attached before the start, so a status emitted during StartTxRx itself is
        // still caught.
        QSignalSpy status(&link, &DialLinkObj::CommStatus);
        link.setFrameTx(frame);
        link.setByteToReceive(expected);
        link.setTimeOutRx(timeOutMs);
        link.StartTxRx();
        if (!WaitFor([&] { return !status.isEmpty(); })) {
            ADD_FAILURE() << "no CommStatus";
            // No status code the tests expect is -1, so the caller's comparison fails as well.
            return -1;
        }
        return status.first().at(0).toInt();
    }

    PtyPeer peer;
    DialLinkObj link;
};

// ---- serial port ---------------------------------------------------------

TEST_F(DialLinkObjTest, OpensThePortsDeviceEightNoneOneAtTheSpeedOfTheCode) {
    const struct {
        qint32 code;
        speed_t speed;
    } cases[] = {{0, B1200}, {3, B9600}, {5, B19200}, {6, B38400}, {9, B115200}};
    // Data bits, parity and stop bits are left untouched, so the eight-none-one checks below cover
    // the control's defaults. Opening and closing once per code also shows that the control can be
    // reopened.
    for (const auto& c : cases) {
        link.setBaudRateCode(c.code);
        link.setPortOpen(true);
        ASSERT_TRUE(link.PortOpen()) << c.code;
        EXPECT_FALSE(link.Busy());
        EXPECT_EQ(link.LastError(), "");
        const termios line = peer.lineSettings();
        EXPECT_EQ(::cfgetospeed(&line), c.speed) << c.code;
        EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
        link.setPortOpen(false);
        EXPECT_FALSE(link.PortOpen());
    }

    // A speed changed while the port is open applies at once; the port
    // itself cannot change then.
    link.setPortOpen(true);
    link.setBaudRateCode(6);
    const termios line = peer.lineSettings();
    EXPECT_EQ(::cfgetospeed(&line), speed_t(B38400));
    EXPECT_EQ(ErrorOf([&] { link.setPortIndex(0); }).number(), 8005);
    EXPECT_EQ(ErrorOf([&] { link.setLinkMode(DialLinkObj::lmTelephone); }).number(), 8005);
    // The refused change must leave the old index in place, not just raise an error.
    EXPECT_EQ(link.PortIndex(), 2);
}

TEST_F(DialLinkObjTest, RefusesValuesItDoesNotTake) {
    // Code 4 is refused although 3 and 5 are taken in the speed test, so the valid speed codes are
    // not one unbroken range.
    const std::function<void()> calls[] = {
        [&] { link.setBaudRateCode(4); },   [&] { link.setBaudRateCode(10); },
        [&] { link.setBaudRateCode(-1); },  [&] { link.setDataBits(9); },
        [&] { link.setStopBitsCode(1); },   [&] { link.setStopBitsCode(3); },
        [&] { link.setParityCode(5); },     [&] { link.setPortIndex(-1); },
        [&] { link.setLinkMode(2); },       [&] { link.setTimeOutRx(0); },
        [&] { link.setByteToReceive(-1); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(ErrorOf(call).number(), DialLinkObj::InvalidPropertyValue);
    // Neither the default speed code nor the index from SetUp may be disturbed by the refused
    // calls.
    EXPECT_EQ(link.BaudRateCode(), 3);
    EXPECT_EQ(link.PortIndex(), 2);
}

TEST_F(DialLinkObjTest, AFailedOpenSaysWhichDeviceAndWhy) {
    // Checks the raised error and the state left behind together: LastError repeats the raised
    // text, and the control is neither open nor busy, so the next index can be tried on the same
    // object.
    const auto expectFailure = [&](qint32 index, qint32 number, const QStringList& fragments) {
        link.setPortIndex(index);
        const ProgramError error = ErrorOf([&] { link.setPortOpen(true); });
        EXPECT_EQ(error.number(), number);
        for (const QString& fragment : fragments)
            EXPECT_TRUE(error.description().contains(fragment)) << error.description().toStdString();
        EXPECT_EQ(link.LastError(), error.description());
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(link.Busy());
    };

    const QString absent = TestFolders::configFolder() + "/ttyABSENT";
    ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM2", absent));
    expectFailure(1, 8002, {"COM2", absent, "not present"});

    // Without a "Ports" entry, COM10 is /dev/ttyUSB9.
    if (!QFileInfo::exists("/dev/ttyUSB9"))
        expectFailure(9, 8002, {"COM10", "/dev/ttyUSB9", "not present"});

    // A second control holds the device open until the test ends, so the refusal comes from a real
    // competing open of the same path.
    DialLinkObj holder;
    holder.setPortIndex(2);
    holder.setPortOpen(true);
    ASSERT_TRUE(holder.PortOpen());
    expectFailure(2, 8005, {"COM3", peer.path(), "in use"});

    // Root opens anything: the refusal can only be seen as another user.
    if (::geteuid() != 0) {
        // A plain file with no permissions is enough here, because the open is refused before it
        // matters that the file is not a terminal.
        const QString locked = TestFiles::write("ttyLOCKED", "");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM4", locked));
        expectFailure(3, 70, {"COM4", locked, "add the user to group"});
    }
}

TEST_F(DialLinkObjTest, ATransactionCollectsExactlyTheExpectedBytesWithinTheTimeOut) {
    // QByteArrayLiteral keeps the zero byte inside the reply; building the array from a bare C
    // string would stop there.
    const QByteArray ModbusReply = QByteArrayLiteral("\x01\x03\x02\x00\x2A\x38\x5B");
    const struct {
        const char* name;
        qint16 expected;
        QList<QByteArray> chunks; // written one after the other
        qint32 timeOutMs;
        qint32 code;
        QByteArray frameRx;
    } cases[] = {
        {"whole reply", 7, {ModbusReply}, kWaitMs, 15, ModbusReply},
        {"no reply expected", 0, {}, kWaitMs, 15, ""},
        {"reply in pieces", 5, {"AB", "CD", "EFG"}, kWaitMs, 15, "ABCDE"},
        {"short reply", 7, {"ABC"}, 300, 16, "ABC"},
        {"no reply", 4, {}, 300, 16, ""},
    };
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    for (const auto& c : cases) {
        // The flag makes the peer answer once per transaction even if the request arrives in
        // several chunks. Pieces are then sent 20 ms apart: "AB" at 0, "CD" at 20 and "EFG" at 40.
        // With five bytes expected the reply is "ABCDE", and the leftover "FG" must not show up in
        // the next case.
        peer.onBytes = [&, answered = false](const QByteArray&) mutable {
            if (std::exchange(answered, true))
                return;
            for (int i = 0; i < c.chunks.size(); ++i)
                QTimer::singleShot(20 * i, &peer, [&, i] { peer.write(c.chunks[i]); });
        };
        const QByteArray frame = QByteArrayLiteral("\x01\x03\x00\x00\x00\x01\x84\x0A");
        // The peer's record grows over all cases, so each one compares only what was added after
        // this point.
        const qsizetype sentBefore = peer.received().size();
        EXPECT_EQ(transact(frame, c.expected, c.timeOutMs), c.code) << c.name;
        EXPECT_EQ(link.FrameRx(), c.frameRx) << c.name;
        // When no reply is expected, the transaction can end before the peer has read the request,
        // so the comparison has to wait for it.
        WaitFor([&] { return peer.received().size() >= sentBefore + frame.size(); });
        EXPECT_EQ(peer.received().mid(sentBefore), frame) << c.name;
    }
}

TEST_F(DialLinkObjTest, StrayBytesNeverEnterAReply) {
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    peer.write("junk before the request");
    // Time for the kernel to hand the bytes over, then for the link to read them.
    QTest::qWait(200);
    // The link has to read the junk while idle. Otherwise the bytes would still be queued in the
    // terminal and the test would not show that idle input is dropped.
    ASSERT_TRUE(WaitFor([&] { return peer.unread() == 0; }));

    // A reply longer than asked for leaves its tail behind.
    peer.onBytes = [&, answered = false](const QByteArray&) mutable {
        if (!std::exchange(answered, true))
            peer.write("ABCDE-tail");
    };
    // Five of the ten bytes are taken. The remaining "-tail" is also five bytes long, so if it
    // were kept it would fill the next reply exactly and hide "12345".
    EXPECT_EQ(transact("Q1", 5), 15);
    EXPECT_EQ(link.FrameRx(), "ABCDE");
    QTest::qWait(200);
    ASSERT_TRUE(WaitFor([&] { return peer.unread() == 0; }));

    peer.onBytes = [&, answered = false](const QByteArray&) mutable {
        if (!std::exchange(answered, true))
            peer.write("12345");
    };
    EXPECT_EQ(transact("Q2", 5), 15);
    EXPECT_EQ(link.FrameRx(), "12345");
}

TEST_F(DialLinkObjTest, ATransactionThatCannotBeSentEndsAsALineError) {
    QSignalSpy status(&link, &DialLinkObj::CommStatus);
    link.setFrameTx("Q");
    // The call itself does not fail; the refusal arrives as a CommStatus, so a caller has one
    // place to learn how a transaction ended.
    link.StartTxRx(); // port closed
    ASSERT_TRUE(WaitFor([&] { return !status.isEmpty(); }));
    EXPECT_EQ(Codes(status), QList<qint32>{DialLinkObj::csNotOpen});

    status.clear();
    link.setPortOpen(true);
    // The eight-byte frame exceeds the four-byte buffer. The whole frame is refused, as the empty
    // record at the peer shows, and no first part of it is sent.
    link.setOutBufferSize(4);
    link.setFrameTx("TOO LONG");
    link.StartTxRx();
    ASSERT_TRUE(WaitFor([&] { return !status.isEmpty(); }));
    EXPECT_EQ(Codes(status), QList<qint32>{DialLinkObj::csTxOverflow});
    EXPECT_EQ(peer.received(), "");
}

TEST_F(DialLinkObjTest, AVanishedDeviceIsOneLineErrorAndClosesThePort) {
    link.setPortOpen(true);
    QSignalSpy status(&link, &DialLinkObj::CommStatus);
    // The device disappears on receiving the request, while the link is still waiting for three
    // bytes.
    peer.onBytes = [&](const QByteArray&) { peer.closeMaster(); };
    link.setFrameTx("Q");
    link.setByteToReceive(3);
    link.StartTxRx();
    ASSERT_TRUE(WaitFor([&] { return !status.isEmpty(); }));
    // Qt reports the hang-up of the line as a read error or a lost resource.
    EXPECT_TRUE(Codes(status).first() == DialLinkObj::csReadError ||
                Codes(status).first() == DialLinkObj::csDeviceGone)
        << Codes(status).first();
    EXPECT_FALSE(link.PortOpen());
    // Leaves time for a second report, such as a time-out of the same transaction, which would
    // make the count below wrong.
    QTest::qWait(100);
    EXPECT_EQ(status.size(), 1);
}

// ---- telephone -----------------------------------------------------------

class DialLinkObjPhoneTest : public DialLinkObjTest {
protected:
    // Replaces the serial SetUp without calling it, so the path is stored as a modem and no port
    // entry is made here.
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        ASSERT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", peer.path()));
        // The fields are country code, area code and a prefix dialled ahead of the number. "Home"
        // has an empty prefix.
        ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
        ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Home", "39;049;"));
        link.setLinkMode(DialLinkObj::lmTelephone);
        link.setDialNumber("0422 123456");
        link.setUseDialingRules(true);
        link.setDialTimeOut(300);
        link.setHangUpTime(20);
    }

    // Dials and waits, as the program does, while the control is busy.
    void dial() {
        // Opening only starts the dial and returns while it is under way. Busy falls on success
        // and failure alike, so callers check PortOpen to learn whether the call stands.
        link.setPortOpen(true);
        EXPECT_TRUE(link.Busy());
        EXPECT_TRUE(WaitFor([&] { return !link.Busy(); }));
    }

    // Built after the base fixture's peer, whose callback it occupies. A test that set
    // peer.onBytes itself would disconnect this modem.
    FakeModem modem{peer};
};

TEST_F(DialLinkObjPhoneTest, LocationsAndModemsComeFromTheSettingsStore) {
    EXPECT_EQ(link.LocationList(), QStringList({"Office", "Home"}));
    EXPECT_EQ(link.DeviceList(), QStringList({"Field modem"}));
    EXPECT_EQ(link.CurrentLocation(), "Office");
    EXPECT_EQ(link.CurrentDevice(), "Field modem");

    // Names match regardless of case, and the property then gives the spelling held in the store.
    link.setCurrentLocation("home");
    EXPECT_EQ(link.CurrentLocation(), "Home");
    EXPECT_EQ(link.LocationCountryCode(), "39");
    EXPECT_EQ(link.LocationAreaCode(), "049");

    EXPECT_EQ(ErrorOf([&] { link.setCurrentLocation("Mars"); }).number(), DialLinkObj::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { link.setCurrentDevice("Other modem"); }).number(),
              DialLinkObj::InvalidPropertyValue);
    EXPECT_EQ(link.CurrentLocation(), "Home");

    // The lists follow the store as it is now, and a chosen location whose entry has gone reads as
    // empty instead of keeping its old values.
    ASSERT_TRUE(SettingsStore::DeleteSetting("DialingLocations"));
    ASSERT_TRUE(SettingsStore::DeleteSetting("Modems"));
    EXPECT_TRUE(link.LocationList().isEmpty());
    EXPECT_TRUE(link.DeviceList().isEmpty());
    EXPECT_EQ(link.CurrentLocation(), "");
    EXPECT_EQ(link.LocationAreaCode(), "");
}

TEST_F(DialLinkObjPhoneTest, DialsWithTheHayesSequenceAndReportsTheResult) {
    const struct {
        QByteArray result;
        bool connected;
        qint32 reason; // of ModemDisconnected, 0 for none
        bool tapiError;
    } cases[] = {
        {"CONNECT 9600", true, 0, false},
        {"BUSY", false, DialLinkObj::dcBusy, false},
        {"NO ANSWER", false, DialLinkObj::dcNoAnswer, false},
        {"NO CARRIER", false, DialLinkObj::dcNoAnswer, false},
        {"NO DIALTONE", false, DialLinkObj::dcNoDialtone, false},
        {"ERROR", false, 0, true},
        {"", false, DialLinkObj::dcNoAnswer, false}, // dial time-out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        // Each case gets a fresh terminal and modem under the same stored name, so echo and online
        // state start anew. The link reads the path again at each open.
        PtyPeer line;
        ASSERT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", line.path()));
        FakeModem fake(line);
        fake.dialResult = c.result;
        QSignalSpy connected(&link, &DialLinkObj::ModemConnected);
        QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
        QSignalSpy tapiError(&link, &DialLinkObj::TapiError);
        QSignalSpy tapiStatus(&link, &DialLinkObj::TapiStatus);

        link.setPortOpen(true);
        EXPECT_TRUE(link.Busy());
        ASSERT_TRUE(WaitFor([&] { return !link.Busy(); }));

        // The prefix "0," is put before "0422 123456" and the space is dropped, giving
        // ATDT0,0422123456.
        EXPECT_EQ(fake.commands, QList<QByteArray>({"ATZ", "ATE0V1", "ATDT0,0422123456"}));
        EXPECT_EQ(link.PortOpen(), c.connected);
        EXPECT_EQ(connected.size(), c.connected ? 1 : 0);
        EXPECT_EQ(disconnected.size(), c.reason != 0 ? 1 : 0);
        // EXPECT_EQ does not stop the test, so the list is checked again before its first element
        // is read.
        if (c.reason != 0 && !disconnected.isEmpty()) {
            EXPECT_EQ(disconnected.first().at(0).toInt(), c.reason);
        }
        EXPECT_EQ(tapiError.size(), c.tapiError ? 1 : 0);
        // The same three stages are reported whatever the result, so the outcome has to be taken
        // from the other signals.
        EXPECT_EQ(Codes(tapiStatus), QList<qint32>({DialLinkObj::tsInitialize, DialLinkObj::tsDialtone,
                                                    DialLinkObj::tsDialing}));
        // The link lets go of the terminal before this case's peer is destroyed.
        link.setPortOpen(false);
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(link.Busy());
    }
}

TEST_F(DialLinkObjPhoneTest, DialsTheNumberAsGivenWithoutDialingRules) {
    link.setUseDialingRules(false);
    link.setDialNumber("+39 0422 123 456");
    dial();
    // The third command is the dial, after ATZ and ATE0V1. The leading plus stays, the spaces go
    // and no location prefix is added; value() gives an empty array if the command never came.
    EXPECT_EQ(modem.commands.value(2), "ATDT+390422123456");
}

TEST_F(DialLinkObjPhoneTest, RefusesDialStringsAModemCouldTakeForCommands) {
    for (const char* number : {"0422-123456", "12a", "1;ATH", "0422\r123"}) {
        EXPECT_EQ(ErrorOf([&] { link.setDialNumber(number); }).number(), DialLinkObj::InvalidPropertyValue)
            << number;
        EXPECT_EQ(link.DialNumber(), "0422 123456");
    }
    // The prefix of a hand-edited location is checked as well, and an empty number.
    ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;ATH"));
    // Location entries come from the store and bypass the number's setter, so the assembled dial
    // string is checked when the port opens.
    EXPECT_EQ(ErrorOf([&] { link.setPortOpen(true); }).number(), DialLinkObj::InvalidPropertyValue);
    link.setUseDialingRules(false);
    link.setDialNumber("");
    EXPECT_EQ(ErrorOf([&] { link.setPortOpen(true); }).number(), DialLinkObj::InvalidPropertyValue);

    EXPECT_FALSE(link.Busy());
    // Gives any stray write time to reach the peer, so the empty record means that no command was
    // sent.
    QTest::qWait(50);
    EXPECT_EQ(peer.received(), "");
}

TEST_F(DialLinkObjPhoneTest, CarriesTransactionsAndSeesADroppedCall) {
    dial();
    ASSERT_TRUE(link.PortOpen());
    modem.dataReply = "REPLY";
    EXPECT_EQ(transact("REQUEST", 5), 15);
    EXPECT_EQ(link.FrameRx(), "REPLY");

    QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
    // With no transaction running, the text is taken as the modem's own message that the call has
    // ended, not as data.
    peer.write("\r\nNO CARRIER\r\n");
    ASSERT_TRUE(WaitFor([&] { return !disconnected.isEmpty(); }));
    EXPECT_EQ(disconnected.first().at(0).toInt(), DialLinkObj::dcUnknown);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(DialLinkObjPhoneTest, ANoCarrierInPlaceOfAReplyEndsTheTransactionThenTheCall) {
    dial();
    ASSERT_TRUE(link.PortOpen());
    modem.dataReply = "\r\nNO CARRIER\r\n";
    QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
    QSignalSpy status(&link, &DialLinkObj::CommStatus);
    link.setFrameTx("REQUEST");
    // The modem's text is 14 bytes, two for each line end and ten for the words, so the 40
    // expected bytes are never reached and the 300 ms time-out ends the transaction.
    link.setByteToReceive(40);
    link.setTimeOutRx(300);
    link.StartTxRx();
    ASSERT_TRUE(WaitFor([&] { return !disconnected.isEmpty(); }));
    // The bytes belonged to the reply being collected: the time-out comes first.
    EXPECT_EQ(Codes(status), QList<qint32>{DialLinkObj::csReceiveTimeOut});
    EXPECT_EQ(link.FrameRx(), "\r\nNO CARRIER\r\n");
    EXPECT_EQ(disconnected.first().at(0).toInt(), DialLinkObj::dcUnknown);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(DialLinkObjPhoneTest, HangsUpACallOrADial) {
    // A pseudo-terminal has no DTR line: the hang-up falls back to the commands.
    const struct {
        QByteArray dialResult;
        QList<QByteArray> afterDial;
    } cases[] = {
        {"CONNECT 9600", {"+++", "ATH0"}}, {"", {"ATH0"}}, // still dialling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialResult.toStdString());
        PtyPeer line;
        ASSERT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", line.path()));
        FakeModem fake(line);
        fake.dialResult = c.dialResult;
        // A long dial time-out keeps the unanswered dial pending, so it is HangUp that ends it and
        // not the time-out.
        link.setDialTimeOut(kWaitMs);
        QSignalSpy disconnected(&link, &DialLinkObj::ModemDisconnected);
        link.setPortOpen(true);
        // ATZ, ATE0V1 and the dial command make three; what HangUp sends is counted from there.
        ASSERT_TRUE(WaitFor([&] { return fake.commands.size() == 3; }));
        if (!c.dialResult.isEmpty()) {
            ASSERT_TRUE(WaitFor([&] { return link.PortOpen(); }));
        }

        link.HangUp();

        // Checked without a wait: the modem records commands only while the event loop runs, so
        // HangUp is expected to keep it running until they are delivered. A connected modem needs
        // "+++" first to leave data mode, while one still dialling takes ATH0 directly.
        EXPECT_EQ(fake.commands.mid(3), c.afterDial);
        EXPECT_FALSE(link.PortOpen());
        EXPECT_FALSE(link.Busy());
        // A hang-up the program asked for is not announced as a disconnection; that signal is left
        // for calls that fail or drop.
        EXPECT_TRUE(disconnected.isEmpty());
    }
}

} // namespace
