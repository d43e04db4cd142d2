#pragma once

#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "platform/DialLinkObj.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimLine.h"
#include "tests/support/TestTrace.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A Modbus client on COM1, which is a simulated RS485 line, the way a window
// sets one up: its link bound to a link control, its own settings.
class ModbusBench : public ::testing::Test {
public:
    // Binds `client` that way: COM1 mapped to `line`, the link to `control`,
    // `config` its settings (direct RS485 at 9600 baud, address 1).
    static void SetUpClient(CModBusConnect& client, DialLinkObj& control, const SimLine& line,
                            const std::shared_ptr<CCommConfig>& config);

protected:
    using Bytes = std::vector<uint8_t>;

    ModbusBench();

    // Opens COM1 at a baud index of the link, as the client does after detection.
    bool OpenPort(qint32 baudIndex = CCommConfig::Baud9600);
    // The request frames the line has received, in order.
    std::vector<Bytes> Sent() const;
    // Receive time-out of the link, short for the cases where nothing answers.
    void ShortTimeOut(qint32 milliseconds = 200) { client.Rs232()->setTimeOutRx(milliseconds); }

    // Frames as the simulator checks them.
    static Bytes ReadRequest(uint8_t address, uint8_t function, uint16_t first, uint16_t count);
    static Bytes WriteSingle(uint8_t address, uint16_t reg, uint16_t value);
    static Bytes WriteBlock(uint8_t address, uint8_t function, uint16_t first,
                            const std::vector<uint16_t>& values);
    static Bytes Privileged(uint8_t address, uint16_t guard, uint16_t on) {
        return ReadRequest(address, ModbusRtu::Privileged, guard, on);
    }
    static Bytes Presence(uint8_t address) { return ReadRequest(address, ModbusRtu::ReadHolding, 0x000B, 1); }

    static QByteArray ToQt(const Bytes& bytes);
    static Bytes FromQt(const QByteArray& bytes);
    // A memory image of `count` words k * step + first.
    static QByteArray Pattern(int count, uint16_t first, uint16_t step);

    TestTrace trace;
    SimLine line;
    DialLinkObj control;
    std::shared_ptr<CCommConfig> config = std::make_shared<CCommConfig>();
    CModBusConnect client;
};
