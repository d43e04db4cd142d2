// The Modbus client end to end against the simulated RS485 line: frames are
// checked byte for byte as the simulator received them.
#include "comm/FirmwareVersion.h"
#include "tests/comm/ModbusBench.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestErrors.h"

#include <QTimer>
#include <functional>
#include <optional>

namespace {
// Takes words low byte first: bytes 0x34, 0x12 give 0x1234. `from` and `count` are in words, so
// the image must hold at least 2 * (from + count) bytes. The casts to uint8_t keep a byte of 0x80
// or more from being sign-extended into the other half of the word.
std::vector<uint16_t> Words(const QByteArray& image, int from, int count) {
    std::vector<uint16_t> words;
    for (int k = from; k < from + count; ++k)
        words.push_back(static_cast<uint16_t>(static_cast<uint8_t>(image[2 * k]) |
                                              static_cast<uint8_t>(image[2 * k + 1]) << 8));
    return words;
}
} // namespace

using CModBusConnectTest = ModbusBench;

// 1 and 247 are the ends of the range of Modbus device addresses; no group is added at 100, so
// that call can only time out, which is status 2.
TEST_F(CModBusConnectTest, PresenceTestSendsOneFrameToItsOwnAddress) {
    line.addGroup(1);
    line.addGroup(247);
    ASSERT_TRUE(OpenPort());
    client.setPresenceTimeOut(200);
    // A value unlike the presence time-out of 200, so that the check at the end can tell whether
    // the presence test put the link's own time-out back.
    client.Rs232()->setTimeOutRx(1234);

    const struct {
        uint8_t address;
        bool answers;
    } cases[] = {{1, true}, {247, true}, {100, false}};
    for (const auto& c : cases) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.address));
        EXPECT_EQ(client.TestCommunication(c.address), c.answers);
        EXPECT_EQ(client.CommunicationStatus(), c.answers ? 0 : 2);
    }
    // No repetition after a time-out, and the link's own values come back.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Presence(1), Presence(247), Presence(100)}));
    // One frame spelled out in bytes, so the check does not rest on the Presence() helper alone:
    // address 1, function 3, register 0x000B, one register, then the CRC with its low byte first.
    EXPECT_EQ(Sent().front(), (Bytes{0x01, 0x03, 0x00, 0x0B, 0x00, 0x01, 0xF5, 0xC8}));
    EXPECT_EQ(client.Rs232()->TimeOutRx(), 1234);
    EXPECT_EQ(client.Rs232()->MaxErrorTimeOut(), 3);
}

TEST_F(CModBusConnectTest, ReadInstrInfoReadsModulesPasswordAndFirmware) {
    SimGroup& group = line.addGroup(2);
    // Bus positions count from 1 here, while the request loop below counts from 0: position 1 is
    // read at register 776, position 15 at 776 + 8 * 14 = 888.
    group.setModule(1, 2, 0x0101);
    group.setModule(15, 4, 0x0F0F);
    group.setPassword(1234);
    group.setFirmware('A', 9);
    // Register 1025 follows the firmware word at 1024, so these two words must arrive through the
    // same 16-word read as the firmware.
    group.setRegs(1025, {0x1111, 0x2222});
    // A master whose module table breaks off at bus position 5.
    line.addGroup(3).markIllegal(808, 2);
    ASSERT_TRUE(OpenPort());
    std::vector<qint32> totals, steps;
    QObject::connect(&client, &CModBusConnect::OperationTotalStep,
                     [&](qint32 n, const QVariant&) { totals.push_back(n); });
    QObject::connect(&client, &CModBusConnect::OperationCurrentStep,
                     [&](qint32 n, const QVariant&) { steps.push_back(n); });

    // Both globals are cleared first, so that a value found later can only come from the reads in
    // this test.
    g_FirmwareLetter = g_FirmwareNumber = 0;
    ShortTimeOut();
    QByteArray broken(96, '\x77');
    EXPECT_FALSE(client.ReadInstrInfo(3, broken));
    // The device refuses the range: a rejected reply, at once.
    EXPECT_EQ(client.CommunicationStatus(), 5);
    // Register 808 is 776 + 8 * 4, the fifth position. Its step 4 is missing, so a step is
    // reported only after its module has been read.
    EXPECT_EQ(steps, (std::vector<qint32>{0, 1, 2, 3}));
    // Four modules of two words each fill 4 * 4 = 16 bytes; the other 80 keep their filler, so a
    // failed read leaves the rest of the caller's buffer alone.
    EXPECT_EQ(broken.mid(16), QByteArray(80, '\x77'));
    EXPECT_EQ(g_FirmwareLetter, 0);

    // Requests and steps start afresh for the good group, but the totals are kept and cover both
    // calls.
    line.requests().clear();
    steps.clear();
    QByteArray ab(96, '\x77');
    ASSERT_TRUE(client.ReadInstrInfo(2, ab));
    std::vector<Bytes> expected;
    Bytes image;
    for (int i = 0; i < 15; ++i) {
        // Modules lie 8 registers apart, but only the first 2 of each are requested, one request
        // per bus position.
        const auto reg = static_cast<uint16_t>(776 + 8 * i);
        expected.push_back(ReadRequest(2, ModbusRtu::ReadInput, reg, 2));
        const Bytes words = group.image(reg, 2);
        image.insert(image.end(), words.begin(), words.end());
    }
    // Order matters here: the modules come first, then the password register, then the block that
    // starts with the firmware word.
    expected.push_back(ReadRequest(2, ModbusRtu::ReadInput, 80, 1));
    expected.push_back(ReadRequest(2, ModbusRtu::ReadInput, 1024, 16));
    EXPECT_EQ(Sent(), expected);
    // The modules take 15 * 4 = 60 bytes. Two zero bytes follow, then the password at offset 62
    // (1234 is 0x04D2, low byte first), and at offset 64 the 16 words from register 1024, with the
    // firmware number in the low byte and the letter in the high one.
    image.insert(image.end(), {0, 0, 0xD2, 0x04, 9, 'A', 0x11, 0x11, 0x22, 0x22});
    // 64 bytes plus 16 words make 96; registers 1027 to 1039 were never set in the simulator and
    // are expected as zero.
    image.resize(96, 0);
    EXPECT_EQ(FromQt(ab), image);
    // One total per call, the failed one included. It is the number of the last step, 14, and not
    // the count of 15 positions.
    EXPECT_EQ(totals, (std::vector<qint32>{14, 14}));
    EXPECT_EQ(steps, (std::vector<qint32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(g_FirmwareLetter, 'A');
    EXPECT_EQ(g_FirmwareNumber, 9);
    // The password register stays out of the word dumps.
    for (const QString& traced : trace.lines())
        EXPECT_FALSE(traced.startsWith("50h=")) << traced.toStdString();
}

// 128 words go out as 112 + 16, the second request starting at 1280 + 112 = 1392. For the 240
// words from 2000 the second block starts at 2112, exactly the register marked illegal.
TEST_F(CModBusConnectTest, BlockReadsAreSplitIntoRequestsOfAtMost112Words) {
    SimGroup& group = line.addGroup(1);
    group.setImage(1280, FromQt(Pattern(128, 0x8000, 3)));
    group.setImage(2000, FromQt(Pattern(240, 1, 1)));
    group.markIllegal(2112, 1);
    ASSERT_TRUE(OpenPort());

    QByteArray names(256, '\0');
    ASSERT_TRUE(client.ReadMemory(1, 1280, 128, names));
    EXPECT_EQ(names, Pattern(128, 0x8000, 3));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ReadRequest(1, ModbusRtu::ReadInput, 1280, 112),
                                          ReadRequest(1, ModbusRtu::ReadInput, 1392, 16)}));

    // The device refuses the second request: the first block stays, the
    // rest is untouched, and the refused request is not sent again.
    line.requests().clear();
    ShortTimeOut();
    QByteArray ab(480, '\x77');
    EXPECT_FALSE(client.ReadMemory(1, 2000, 240, ab));
    EXPECT_EQ(client.CommunicationStatus(), 5);
    // The first block is 112 words, so 224 bytes are filled and 480 - 224 = 256 must still hold
    // the filler.
    EXPECT_EQ(ab.left(224), Pattern(112, 1, 1));
    EXPECT_EQ(ab.mid(224), QByteArray(256, '\x77'));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ReadRequest(1, ModbusRtu::ReadInput, 2000, 112),
                                          ReadRequest(1, ModbusRtu::ReadInput, 2112, 112)}));
    // The trace shows the size of the request after the split, the byte offset in the caller's
    // array (112 * 2 = 224) and the register in hex (0x840 is 2112).
    EXPECT_TRUE(trace.lines().contains("nWordToRead=112 StartArray=224 Addr=0x840"));
}

// The 112-word limit of block reads does not apply to records: 116 words travel in one request. In
// the frames 0x14 is the function, 0x07 the count of bytes that follow, 0x06 the reference type,
// then file, record and length, high byte first; 0x0074 is 116.
TEST_F(CModBusConnectTest, RecordReadIsOneRequestOfTheRecordSize) {
    SimGroup& group = line.addGroup(3);
    std::vector<uint16_t> measure(116), event(16);
    // Each word of a record differs from the others, so words that are shifted or swapped cannot
    // pass the comparison.
    for (size_t k = 0; k < measure.size(); ++k)
        measure[k] = static_cast<uint16_t>(0xA000 + k);
    for (size_t k = 0; k < event.size(); ++k)
        event[k] = static_cast<uint16_t>(0x0100 * k + 5);
    group.setRecord(0, 1, measure);
    group.setRecord(1, 5, event);
    ASSERT_TRUE(OpenPort());

    QByteArray measureImage(232, '\0'), eventImage(32, '\0');
    ASSERT_TRUE(client.ReadRecordFile(3, 0, 1, 116, measureImage));
    ASSERT_TRUE(client.ReadRecordFile(3, 1, 5, 16, eventImage));
    EXPECT_EQ(Words(measureImage, 0, 116), measure);
    EXPECT_EQ(Words(eventImage, 0, 16), event);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{
                          ModbusRtu::sealed({0x03, 0x14, 0x07, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x74}),
                          ModbusRtu::sealed({0x03, 0x14, 0x07, 0x06, 0x00, 0x01, 0x00, 0x05, 0x00, 0x10})}));
    EXPECT_EQ(trace.lines().filter("Time of ModBusReadRecordFile()").size(), 2);
}

// The caller's work for a request runs once, while the request is out and
// its exchange not over: the simulator has the whole request by then,
// whether a reply comes or the link gives up after its repetitions.
TEST_F(CModBusConnectTest, WorkForARequestRunsOnceWhileItsReplyIsAwaited) {
    SimGroup& group = line.addGroup(3);
    const std::vector<uint16_t> event(16, 0x0A0B);
    group.setRecord(1, 5, event);
    ASSERT_TRUE(OpenPort());
    ShortTimeOut();
    struct Case {
        const char* name;
        Fault fault;
        bool answered;
    };
    for (const Case& c : {Case{"answered late", Fault::slow(300), true},
                          Case{"never answered", Fault::noAnswer(Fault::UntilCleared), false}}) {
        SCOPED_TRACE(c.name);
        line.requests().clear();
        group.injectFault(c.fault);
        int runs = 0;
        bool exchanging = false, heard = false;
        // Set again for each case, because the work serves a single request and is then dropped.
        client.setWhileAwaitingReply([&] {
            ++runs;
            exchanging = client.Rs232()->TxRxInProgress();
            // Blocks the work for up to two seconds until the request has reached the simulator;
            // the list was emptied above, so an earlier case's request cannot satisfy it.
            heard = line.requests().waitFor(1, std::chrono::seconds(2));
        });
        QByteArray image(32, '\0');
        EXPECT_EQ(client.ReadRecordFile(3, 1, 5, 16, image), c.answered);
        group.faults().clear();
        // In the unanswered case the link sends the request again, yet the work must not run with
        // each repetition.
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(exchanging);
        EXPECT_TRUE(heard);
        if (c.answered)
            EXPECT_EQ(Words(image, 0, 16), event);
    }
}

// A failure of the work comes out of its request once the exchange has
// ended: the reply was taken and the link serves the next request.
TEST_F(CModBusConnectTest, AFailureOfTheWorkForARequestComesOutOfItAfterTheExchange) {
    line.addGroup(1).setRegs(500, {7});
    ASSERT_TRUE(OpenPort());
    client.setWhileAwaitingReply(
        [] { throw ProgramError(3021, QStringLiteral("Store"), QStringLiteral("the row is gone")); });
    QByteArray ab(2, '\0');
    EXPECT_EQ(ErrorOf([&] { client.ReadMemory(1, 500, 1, ab); }).description(), "the row is gone");
    EXPECT_FALSE(client.Rs232()->TxRxInProgress());
    // Status 0 although the call threw: the exchange itself succeeded, and the error is the work's
    // alone.
    EXPECT_EQ(client.CommunicationStatus(), 0);
    // Nothing is set anew before this read, and it does not throw: work that failed is dropped
    // like work that succeeded.
    EXPECT_TRUE(client.ReadMemory(1, 500, 1, ab));
    EXPECT_EQ(Words(ab, 0, 1), std::vector<uint16_t>{7});
    // One frame per read; the failure of the work did not cause a repetition.
    EXPECT_EQ(Sent().size(), 2u);
}

// A write longer than 112 words is split as reads are: words 0 to 111 go to 1280, words 112 to 127
// to 1392.
TEST_F(CModBusConnectTest, BlockWriteIsDoneOnlyWhenTheStandardAnswerComesBack) {
    SimGroup& group = line.addGroup(1);
    ASSERT_TRUE(OpenPort());
    const QByteArray image = Pattern(128, 0x0102, 0x0101);
    ASSERT_TRUE(client.WriteMemory(1, 1280, 128, image));
    EXPECT_EQ(FromQt(ToQt(group.image(1280, 128))), FromQt(image));
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{WriteBlock(1, ModbusRtu::WriteMultiple, 1280, Words(image, 0, 112)),
                                  WriteBlock(1, ModbusRtu::WriteMultiple, 1392, Words(image, 112, 16))}));

    ShortTimeOut();
    // Three sends are the first one and two repetitions. Status 2 means that nothing came, 5 that
    // the reply was rejected. In the write answer byte 0 is the address and byte 5 the low byte of
    // the word count, so altering either one spoils the confirmation.
    const struct {
        const char* name;
        qint16 address;
        std::optional<Fault> fault;
        qint32 status;
        size_t sends;
    } cases[] = {
        {"no group at the address", 9, std::nullopt, 2, 3},
        {"answer with another count", 1, Fault::altered(5, Fault::UntilCleared), 5, 3},
        {"answer from another address", 1, Fault::altered(0, Fault::UntilCleared), 5, 3},
        // A refused write is never sent again.
        {"exception reply", 1, Fault::exception(4, Fault::UntilCleared), 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line.requests().clear();
        if (c.fault)
            group.injectFault(*c.fault);
        EXPECT_FALSE(client.WriteMemory(c.address, 3000, 2, Pattern(2, 7, 1)));
        EXPECT_EQ(client.CommunicationStatus(), c.status);
        EXPECT_EQ(Sent().size(), c.sends);
        // A fault set until cleared would otherwise also hit the next case.
        group.faults().clear();
    }
}

TEST_F(CModBusConnectTest, ReplyIsTakenOnlyFromTheRequestsAddressAndFunction) {
    SimGroup& group = line.addGroup(1);
    group.setRegs(500, {0x1234, 0x5678});
    ASSERT_TRUE(OpenPort());
    ShortTimeOut();
    // When the attempts run out, the status tells how they failed: 2 for silence, 4 for a broken
    // CRC, 5 for a frame that does not match the request or is an exception. A single bad reply
    // costs one extra send and leaves status 0.
    const struct {
        const char* name;
        Fault fault;
        bool read;
        qint32 status;
        size_t sends;
    } cases[] = {
        {"no answer: three sends, then time-out", Fault::noAnswer(Fault::UntilCleared), false, 2, 3},
        {"broken CRC every time: CRC error", Fault::badCrc(Fault::UntilCleared), false, 4, 3},
        {"one broken CRC is sent again", Fault::badCrc(1), true, 0, 2},
        {"one short reply is sent again", Fault::shortFrame(1, 1), true, 0, 2},
        {"a reply from another address is sent again", Fault::altered(0), true, 0, 2},
        {"a reply with another function is sent again", Fault::altered(1), true, 0, 2},
        {"replies from another address every time: frame error", Fault::altered(0, Fault::UntilCleared),
         false, 5, 3},
        {"an exception reply ends the request at once", Fault::exception(2, Fault::UntilCleared), false, 5,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line.requests().clear();
        group.injectFault(c.fault);
        QByteArray ab(4, '\0');
        EXPECT_EQ(client.ReadMemory(1, 500, 2, ab), c.read);
        EXPECT_EQ(client.CommunicationStatus(), c.status);
        // The repetitions must equal the first frame byte for byte, so the whole list is one
        // request repeated `sends` times.
        EXPECT_EQ(Sent(), std::vector<Bytes>(c.sends, ReadRequest(1, ModbusRtu::ReadInput, 500, 2)));
        if (c.read) {
            EXPECT_EQ(Words(ab, 0, 2), (std::vector<uint16_t>{0x1234, 0x5678}));
        }
        group.faults().clear();
    }
}

TEST_F(CModBusConnectTest, AnExceptionReplyEndsTheRequestAtOnceWithItsCode) {
    SimGroup& group = line.addGroup(1);
    group.markIllegal(600, 4);
    ASSERT_TRUE(OpenPort());
    // The link's own time-out of 3 s stays: the refusal must not wait for it.
    QByteArray ab(8, '\0');
    EXPECT_FALSE(client.ReadMemory(1, 600, 4, ab));
    EXPECT_EQ(client.CommunicationStatus(), 5);
    EXPECT_EQ(Sent(), std::vector<Bytes>{ReadRequest(1, ModbusRtu::ReadInput, 600, 4)});
    EXPECT_TRUE(trace.lines().contains("Risposta di eccezione dallo strumento: codice 2"));
    // A refusal by the device leaves the link open, unlike a cancel, which closes it.
    EXPECT_TRUE(control.PortOpen());
}

TEST_F(CModBusConnectTest, WriteMemoryRefusesAnImageShorterThanItsWords) {
    line.addGroup(1);
    ASSERT_TRUE(OpenPort());
    // Three words need 6 bytes; 5 is the nearest size that is too short, and 0 is the empty image.
    for (const qsizetype size : {0, 1, 5}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(ErrorOf([&] { client.WriteMemory(1, 100, 3, QByteArray(size, '\x42')); }).number(), 9);
    }
    // The size is checked before anything is sent, so no part of a short image reaches the device.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CModBusConnectTest, ARequestRefusedDuringAnotherLeavesAFailureStatus) {
    SimGroup& group = line.addGroup(1);
    group.setRegs(500, {7});
    ASSERT_TRUE(OpenPort());
    QByteArray ab(2, '\0');
    ASSERT_TRUE(client.ReadMemory(1, 500, 1, ab));
    // The status starts at 0, so the non-zero value seen later must have been set by the refused
    // call and is not left from before.
    ASSERT_EQ(client.CommunicationStatus(), 0);

    group.injectFault(Fault::slow(200));
    std::optional<bool> nested;
    std::optional<qint32> nestedStatus;
    // Fires 50 ms into an exchange whose reply takes 200 ms. This works because the client keeps
    // handling Qt events while it waits, and for the same reason a second request can arrive in
    // the middle of the first.
    QTimer::singleShot(50, &client, [&] {
        QByteArray other(2, '\0');
        nested = client.ReadMemory(1, 500, 1, other);
        nestedStatus = client.CommunicationStatus();
    });
    EXPECT_TRUE(client.ReadMemory(1, 500, 1, ab));
    // An empty optional would mean that the timer never fired during the read, and the checks
    // below would prove nothing.
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(*nested);
    EXPECT_NE(*nestedStatus, 0);
    // The outer request ended after the refusal: its own status stands.
    EXPECT_EQ(client.CommunicationStatus(), 0);
    // The first read and the outer one; the refused request put nothing on the line.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(CModBusConnectTest, CancelEndsTheExchangeAndClosesTheLink) {
    line.addGroup(1).injectFault(Fault::noAnswer(Fault::UntilCleared));
    ASSERT_TRUE(OpenPort());
    ShortTimeOut(300);
    // Cancels at 50 ms, well inside the first wait, so the single send below shows that a
    // cancelled request is not repeated.
    QTimer::singleShot(50, &client, [&] { client.CancelTxRx(); });
    QByteArray ab(2, '\0');
    EXPECT_FALSE(client.ReadMemory(1, 500, 1, ab));
    EXPECT_EQ(client.CommunicationStatus(), 3);
    EXPECT_FALSE(control.PortOpen());
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(trace.lines().contains("Cancellata procedura TxRx"));
}

// Each call must end the process, so it runs in a death test, and the text is searched for in what
// the child process writes to stderr. The port is not opened here: these mistakes are caught
// without a link.
TEST_F(CModBusConnectTest, ProgrammingErrorsEndTheProgramWithTheirText) {
    const struct {
        const char* name;
        std::function<void(CModBusConnect&)> call;
        const char* text;
    } cases[] = {
        {"image too small",
         [](CModBusConnect& c) {
             // One byte short of the 32 that 16 words need. The message gives the address in hex,
             // so 0x500 appears as 500.
             QByteArray ab(31, '\0');
             c.ReadMemory(1, 0x500, 16, ab);
         },
         "Array dati troppo piccolo: Addr=500 nWord=16"},
        {"modem memory over a wired link",
         [](CModBusConnect& c) {
             // 80 bytes are exactly 40 words, so the size is right and the address alone causes
             // the failure.
             QByteArray ab(80, '\0');
             c.ReadMemory(1, qint16(0x9000), 40, ab);
         },
         "letta se la comunicazione"},
        {"modem memory write over a wired link",
         [](CModBusConnect& c) { c.WriteMemory(1, qint16(0x9050), 1, QByteArray(2, '\0')); },
         "scritta se la comunicazione"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The closer has to be started before the call, because the call does not return and an
        // open message box would keep the child process waiting.
        EXPECT_DEATH(
            {
                CloseMessageBoxesWhenShown();
                c.call(client);
            },
            c.text);
    }
}
