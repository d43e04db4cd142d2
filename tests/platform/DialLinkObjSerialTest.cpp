#include "platform/SettingsStore.h"
#include "tests/platform/LinkTestBench.h"
#include "tests/sim/SimLine.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <fcntl.h>
#include <optional>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

// ---- against the simulated RS485 line --------------------------------------

// COM3 is a simulated line with one group at address 1, 9600 baud.
class DialLinkObjSerialTest : public LinkTestBench {
protected:
    void SetUp() override {
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM3", QString::fromStdString(line.path())));
        link.setPortIndex(2);
    }

    SimLine line;
    SimGroup& group = line.addGroup(1);
};

TEST_F(DialLinkObjSerialTest, OpensThePortsDeviceAtTheSpeedOfTheCodeWithOneStopBit) {
    const struct {
        qint32 code;
        int baud;
    } cases[] = {{0, 1200}, {3, 9600}, {5, 19200}, {6, 38400}, {9, 115200}};
    for (const auto& c : cases) {
        link.setBaudRateCode(c.code);
        link.setPortOpen(true);
        ASSERT_TRUE(link.PortOpen()) << c.code;
        EXPECT_FALSE(link.Busy());
        EXPECT_EQ(link.LastError(), "");
        EXPECT_EQ(line.currentBaud(), c.baud) << c.code;
        EXPECT_EQ(line.currentStopBits(), 1) << c.code;
        link.setPortOpen(false);
        EXPECT_FALSE(link.PortOpen());
    }

    // Line settings changed while the port is open apply at once; the port
    // itself cannot change then.
    link.setPortOpen(true);
    link.setBaudRateCode(6);
    link.setStopBitsCode(2);
    EXPECT_EQ(line.currentBaud(), 38400);
    EXPECT_EQ(line.currentStopBits(), 2);
    EXPECT_EQ(ErrorOf([&] { link.setPortIndex(0); }).number(), 8005);
    EXPECT_EQ(ErrorOf([&] { link.setLinkMode(DialLinkObj::lmTelephone); }).number(), 8005);
    EXPECT_EQ(link.PortIndex(), 2);
}

TEST_F(DialLinkObjSerialTest, RefusesValuesItDoesNotTake) {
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
    EXPECT_EQ(link.BaudRateCode(), 3);
    EXPECT_EQ(link.PortIndex(), 2);
}

TEST_F(DialLinkObjSerialTest, AFailedOpenSaysWhichDeviceAndWhy) {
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

    DialLinkObj holder;
    holder.setPortIndex(2);
    holder.setPortOpen(true);
    ASSERT_TRUE(holder.PortOpen());
    expectFailure(2, 8005, {"COM3", QString::fromStdString(line.path()), "in use"});

    // A file or a folder is no port: refused before it is opened.
    const QString file = TestFiles::write("notATty.txt", "keep");
    const QString folder = TestFolders::configFolder();
    for (const QString& path : {file, folder}) {
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM5", path));
        expectFailure(4, 8015, {"COM5", path, "is not a serial device"});
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    // Root opens anything: the refusal can only be seen as another user.
    if (::geteuid() != 0) {
        const QString locked = TestFiles::write("ttyLOCKED", "");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM4", locked));
        expectFailure(3, 70, {"COM4", locked, "add the user to group"});
    }
}

TEST_F(DialLinkObjSerialTest, ATransactionCollectsTheExpectedBytesWithinTheTimeOut) {
    // Written out by hand, so that the simulator's own encoding is checked too.
    const QByteArray read = QByteArrayLiteral("\x01\x03\x00\x00\x00\x01\x84\x0A");
    const QByteArray reply = QByteArrayLiteral("\x01\x03\x02\x00\x2A\x39\x9B");
    // Register 500 := 11 for every group: nobody answers a broadcast.
    const QByteArray broadcast = QByteArrayLiteral("\x00\x06\x01\xF4\x00\x0B\x89\xD2");
    group.setReg(0, 42);
    // The group answers at the pace of the wire: a reply may take several reads.
    line.setWireTime(true);
    const struct {
        const char* name;
        QByteArray frame;
        qint16 expected;
        std::optional<Fault> fault;
        qint32 timeOutMs;
        qint32 code;
        QByteArray frameRx;
    } cases[] = {
        {"whole reply", read, 7, std::nullopt, kWaitMs, DialLinkObj::csReplyComplete, reply},
        {"no reply expected", broadcast, 0, std::nullopt, kWaitMs, DialLinkObj::csReplyComplete, ""},
        {"short reply", read, 7, Fault::shortFrame(4), 300, DialLinkObj::csReceiveTimeOut, reply.left(3)},
        {"no reply", read, 7, Fault::noAnswer(), 300, DialLinkObj::csReceiveTimeOut, ""},
    };
    link.setPortOpen(true);
    ASSERT_TRUE(link.PortOpen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            group.injectFault(*c.fault);
        const size_t sentBefore = line.requests().size();
        EXPECT_EQ(transact(c.frame, c.expected, c.timeOutMs), c.code);
        EXPECT_EQ(link.FrameRx(), c.frameRx);
        // Exactly the frame went out, as one frame.
        EXPECT_EQ(LastRequest(line, sentBefore + 1), c.frame);
        EXPECT_EQ(line.requests().size(), sentBefore + 1);
    }
    EXPECT_EQ(group.reg(500), 11);
}

TEST_F(DialLinkObjSerialTest, ATransactionThatCannotBeSentEndsAsALineError) {
    QSignalSpy status(&link, &DialLinkObj::CommStatus);
    link.setFrameTx(ReadRequest(1, 0x000B, 1));
    link.StartTxRx(); // port closed
    ASSERT_TRUE(WaitFor([&] { return !status.isEmpty(); }));
    EXPECT_EQ(Codes(status), QList<qint32>{DialLinkObj::csNotOpen});

    status.clear();
    link.setPortOpen(true);
    link.setOutBufferSize(4);
    link.StartTxRx();
    ASSERT_TRUE(WaitFor([&] { return !status.isEmpty(); }));
    EXPECT_EQ(Codes(status), QList<qint32>{DialLinkObj::csTxOverflow});

    // Nothing went out: the next frame that fits is the first the line sees,
    // and it is answered.
    link.setOutBufferSize(512);
    group.setReg(0x000B, 3);
    EXPECT_EQ(transact(ReadRequest(1, 0x000B, 1), 7), DialLinkObj::csReplyComplete);
    EXPECT_EQ(link.FrameRx(), ReadReply(1, {3}));
    EXPECT_EQ(LastRequest(line, 1), ReadRequest(1, 0x000B, 1));
    EXPECT_EQ(line.requests().size(), 1u);
}

// ---- against a raw pseudo-terminal -------------------------------------------
// The simulator answers whole Modbus frames and never vanishes: a reply split
// at chosen points, bytes nobody asked for and a device that goes away in the
// middle of a transaction need a peer of our own that writes bytes as told.

// The master of a pseudo-terminal whose slave the program opens as its
// serial port. Runs in the test's own event loop.
class PtyPeer : public QObject {
public:
    PtyPeer() {
        char name[256] = {};
        if (::openpty(&m_Master, &m_Slave, name, nullptr, nullptr) != 0)
            return;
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
    void write(const QByteArray& bytes) const {
        ASSERT_EQ(::write(m_Master, bytes.data(), bytes.size()), bytes.size());
    }
    // The device vanishes.
    void closeMaster() {
        // Possibly called from the notifier's own signal.
        if (m_Notifier != nullptr) {
            m_Notifier->setEnabled(false);
            m_Notifier->deleteLater();
            m_Notifier = nullptr;
        }
        if (m_Master >= 0)
            ::close(m_Master);
        m_Master = -1;
    }
    // Bytes sent to the program that it has not read yet.
    int unread() const {
        int count = 0;
        ::ioctl(m_Slave, FIONREAD, &count);
        return count;
    }

    // Called with each chunk the program writes.
    std::function<void(const QByteArray&)> onBytes;

private:
    void readMaster() {
        char buffer[512];
        const ssize_t count = ::read(m_Master, buffer, sizeof buffer);
        if (count <= 0)
            return;
        const QByteArray chunk(buffer, count);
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

class DialLinkObjRawLineTest : public LinkTestBench {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        ASSERT_TRUE(SettingsStore::SaveSetting("Ports", "COM3", peer.path()));
        link.setPortIndex(2);
        link.setPortOpen(true);
        ASSERT_TRUE(link.PortOpen());
    }

    // The peer answers the first chunk of the next request with `bytes`.
    void answerOnce(const QByteArray& bytes) {
        peer.onBytes = [this, bytes, answered = false](const QByteArray&) mutable {
            if (!std::exchange(answered, true))
                peer.write(bytes);
        };
    }

    PtyPeer peer;
};

TEST_F(DialLinkObjRawLineTest, AReplyInPiecesIsCollectedUpToTheExpectedLength) {
    const QList<QByteArray> pieces = {"AB", "CD", "EFG"};
    peer.onBytes = [&, answered = false](const QByteArray&) mutable {
        if (std::exchange(answered, true))
            return;
        for (int i = 0; i < pieces.size(); ++i)
            QTimer::singleShot(20 * i, &peer, [&, i] { peer.write(pieces[i]); });
    };
    EXPECT_EQ(transact("REQUEST", 5), DialLinkObj::csReplyComplete);
    EXPECT_EQ(link.FrameRx(), "ABCDE");
    ASSERT_TRUE(WaitFor([&] { return peer.received().size() >= 7; }));
    EXPECT_EQ(peer.received(), "REQUEST");
}

TEST_F(DialLinkObjRawLineTest, AShortReplyTheTestRecognisesCompletesTheTransaction) {
    // "NO" followed by three bytes is the short reply of this test; the
    // expected length is never reached.
    link.setShortReply([](const QByteArray& received) -> qsizetype {
        return received.startsWith("NO") && received.size() >= 5 ? 5 : 0;
    });
    peer.onBytes = [&, answered = false](const QByteArray&) mutable {
        if (std::exchange(answered, true))
            return;
        peer.write("NO");
        QTimer::singleShot(20, &peer, [&] { peer.write("123xy"); });
    };
    EXPECT_EQ(transact("REQUEST", 12), DialLinkObj::csReplyComplete);
    EXPECT_EQ(link.FrameRx(), "NO123");

    // Without the test, only the expected length completes it.
    link.setShortReply({});
    answerOnce("NO123");
    EXPECT_EQ(transact("REQUEST", 12, 300), DialLinkObj::csReceiveTimeOut);
    EXPECT_EQ(link.FrameRx(), "NO123");
}

TEST_F(DialLinkObjRawLineTest, StrayBytesNeverEnterAReply) {
    peer.write("junk before the request");
    // Time for the kernel to hand the bytes over, then for the link to read them.
    QTest::qWait(200);
    ASSERT_TRUE(WaitFor([&] { return peer.unread() == 0; }));

    // A reply longer than asked for leaves its tail behind.
    answerOnce("ABCDE-tail");
    EXPECT_EQ(transact("Q1", 5), DialLinkObj::csReplyComplete);
    EXPECT_EQ(link.FrameRx(), "ABCDE");
    QTest::qWait(200);
    ASSERT_TRUE(WaitFor([&] { return peer.unread() == 0; }));

    answerOnce("12345");
    EXPECT_EQ(transact("Q2", 5), DialLinkObj::csReplyComplete);
    EXPECT_EQ(link.FrameRx(), "12345");
}

TEST_F(DialLinkObjRawLineTest, AVanishedDeviceIsOneLineErrorAndClosesThePort) {
    QSignalSpy status(&link, &DialLinkObj::CommStatus);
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
    QTest::qWait(100);
    EXPECT_EQ(status.size(), 1);
}

} // namespace
