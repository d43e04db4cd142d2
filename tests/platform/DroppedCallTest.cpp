#include "platform/DialLinkObj.h"

#include "platform/SettingsStore.h"
#include "tests/sim/Fault.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimModem.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

// A call that drops around a transaction, with the link control dialling the
// simulated Hayes modem over its pseudo-terminal.
namespace {
using Bytes = std::vector<uint8_t>;

constexpr int kWaitMs = 5000;

QByteArray ToBytes(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

const Bytes Presence = ModbusRtu::sealed({1, ModbusRtu::ReadHolding, 0x00, 0x0B, 0x00, 0x01});
const Bytes Answer = ModbusRtu::readReply(1, ModbusRtu::ReadHolding, {42});

class DroppedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            SettingsStore::SaveSetting("Modems", "Field modem", QString::fromStdString(modem.path())));
        ASSERT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;0,"));
        modem.addGroup(1).setReg(0x0B, 42);
        // A pseudo-terminal has no DTR: a hang-up goes through "+++" and ATH0.
        modem.setGuardTime(20);
        link.setHangUpTime(20);
        link.setLinkMode(DialLinkObj::lmTelephone);
        link.setDialNumber("0422 123456");
        link.setTimeOutRx(1000);
        QObject::connect(&link, &DialLinkObj::CommStatus, [this](qint32 code, const QString&) {
            events.append(QStringLiteral("CommStatus %1").arg(code));
        });
        QObject::connect(&link, &DialLinkObj::ModemDisconnected, [this](qint32 reason) {
            events.append(QStringLiteral("ModemDisconnected %1").arg(reason));
        });
    }

    bool dial() {
        link.setPortOpen(true);
        return QTest::qWaitFor([&] { return !link.Busy(); }, kWaitMs) && link.PortOpen();
    }

    // Starts the presence read; its CommStatus lands in `events`.
    void startPresence() {
        link.setFrameTx(ToBytes(Presence));
        link.setByteToReceive(qint16(Answer.size()));
        link.StartTxRx();
    }

    bool waitForEvents(qsizetype count) {
        return QTest::qWaitFor([&] { return events.size() >= count; }, kWaitMs);
    }

    SimModem modem;
    DialLinkObj link;
    QStringList events; // CommStatus and ModemDisconnected, in order
};

TEST_F(DroppedCallTest, AReplyIsDeliveredBeforeTheDropThatFollowsIt) {
    const QString Reply = QStringLiteral("CommStatus 15");
    const QString Dropped = QStringLiteral("ModemDisconnected 1");
    const struct {
        const char* name;
        std::optional<Fault> fault;
        bool dropWhileIdle; // the modem loses the call after the reply is in
        QStringList events;
        QString next; // what the transaction after these gets
    } cases[] = {
        {"NO CARRIER in the read of the reply",
         Fault::dropAfterReply(),
         false,
         {Reply, Dropped},
         QStringLiteral("CommStatus 10")},
        {"NO CARRIER alone while idle",
         std::nullopt,
         true,
         {Reply, Dropped},
         QStringLiteral("CommStatus 10")},
        {"reply alone", std::nullopt, false, {Reply}, Reply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ASSERT_TRUE(dial());
        if (c.fault)
            modem.injectFault(*c.fault);

        startPresence();
        ASSERT_TRUE(waitForEvents(1));
        EXPECT_EQ(link.FrameRx(), ToBytes(Answer));
        if (c.dropWhileIdle)
            modem.dropCall();
        EXPECT_TRUE(waitForEvents(c.events.size()));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(link.PortOpen(), !c.events.contains(Dropped));

        // A lost call shows on the next transaction as a closed link, never
        // as a time-out; a kept one still carries frames.
        startPresence();
        ASSERT_TRUE(waitForEvents(c.events.size() + 1));
        EXPECT_EQ(events.mid(c.events.size()), QStringList{c.next});

        link.setPortOpen(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !modem.connected(); }, kWaitMs));
    }
}

} // namespace
