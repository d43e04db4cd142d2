// A client released by a window message while one of its requests waits:
// the wait ends, the operation returns, and nothing touches the freed client
// (run under AddressSanitizer to see the difference).
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "platform/DialLinkObj.h"
#include "tests/comm/ModbusBench.h"
#include "tests/sim/SimLine.h"
#include "tests/support/TestTrace.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
enum class Release { Delete, DeleteLater };

class ClientLifetimeTest : public ::testing::TestWithParam<Release> {
protected:
    ClientLifetimeTest() { ModbusBench::SetUpClient(*client, control, line, config); }
    ~ClientLifetimeTest() override { delete client.data(); }

    // Releases the client the way the test's parameter says.
    void release() {
        if (GetParam() == Release::Delete)
            delete client.data();
        else
            client->deleteLater();
    }

    TestTrace trace;
    SimLine line;
    DialLinkObj control;
    std::shared_ptr<CCommConfig> config = std::make_shared<CCommConfig>();
    QPointer<CModBusConnect> client = new CModBusConnect;
};

TEST_P(ClientLifetimeTest, ReleasedDuringReadMemoryEndsTheRequest) {
    qint32 nCom = 1, baud = CCommConfig::Baud9600, parity = 0, stopBits = 0;
    ASSERT_TRUE(client->Rs232()->OpenRs232(nCom, baud, parity, stopBits));
    // Nobody answers address 9; the link would wait 3 s three times.
    client->Rs232()->setTimeOutRx(3000);
    QTimer::singleShot(50, [this] { release(); });
    QByteArray ab(4, '\0');
    EXPECT_FALSE(client->ReadMemory(9, 500, 2, ab));
    // Gone during the wait, a deferred delete included, and never sent again.
    EXPECT_TRUE(client.isNull());
    EXPECT_EQ(line.requests().frames().size(), 1u);
    EXPECT_FALSE(control.PortOpen());
    EXPECT_TRUE(trace.lines().contains(
        QStringLiteral("Richiesta annullata: il client è stato rilasciato durante l'attesa")));
}

TEST_P(ClientLifetimeTest, ReleasedDuringDetectionEndsItAsCancelled) {
    config->setBaudRate(CCommConfig::BaudDetect);
    config->setSelNetworkAdd(0);
    client->setPresenceTimeOut(40);
    // From a timer while a presence test waits, and from a step handler.
    const struct {
        const char* name;
        std::function<void()> arm;
    } ways[] = {
        {"timer", [this] { QTimer::singleShot(1300, [this] { release(); }); }},
        {"step handler",
         [this] {
             QObject::connect(client.data(), &CModBusConnect::OperationCurrentStep,
                              [this](qint32 step, const QVariant&) {
                                  if (step == 3)
                                      release();
                              });
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        if (client.isNull()) {
            client = new CModBusConnect;
            client->Rs232()->Create(nullptr, &control, nullptr);
            client->setCommConfig(config);
            client->setPresenceTimeOut(40);
        }
        line.requests().clear();
        way.arm();
        EXPECT_EQ(client->OpenConnection(), IConnect::OpenCancelled);
        EXPECT_TRUE(client.isNull());
        // Tries stop with the client; its settings stay as they were.
        EXPECT_LT(line.requests().frames().size(), 40u);
        EXPECT_EQ(config->BaudRate(), CCommConfig::BaudDetect);
        EXPECT_FALSE(control.PortOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(Release, ClientLifetimeTest,
                         ::testing::Values(Release::Delete, Release::DeleteLater), [](const auto& info) {
                             return std::string(info.param == Release::Delete ? "Delete" : "DeleteLater");
                         });
} // namespace
