#pragma once

#include "comm/CCommConfig.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/LiveViewPolling.h"
#include "tests/liveview/LiveGroupBuilder.h"
#include "tests/sim/SimLine.h"
#include "tests/support/TestTrace.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A plant of live groups polled over COM1, which is a simulated RS485 line
// (or a simulated modem once a test says so), with short waits.
class PollingFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;

    PollingFixture();

    // A new line, no groups, nothing recorded: for the next case of a table.
    void Fresh();
    SimLine& line() { return *m_Line; }

    // Adds a group at relative address index + 1 of a plant starting at
    // address 10; the first group's master reads at 38400 baud.
    CGruppoMasterVariable& AddGroup(LiveGroupBuilder builder, qint16 kind = CGruppoMaster::LocalRs485,
                                    const QString& phone = QString());
    // The polling of the groups added, recording what it reports.
    LiveViewPolling& Polling();
    // Routes the modem "Field modem" to `path` and dials through it.
    void UseModem(const std::string& path);

    static Bytes Read(uint8_t address, uint16_t first, uint16_t count);
    static Bytes Presence(uint8_t address);
    std::vector<Bytes> Sent(const SimPort& port) const;

    TestTrace trace;
    CCommConfig cc;
    std::vector<std::unique_ptr<CGruppoMasterVariable>> groups;
    std::unique_ptr<LiveViewPolling> polling;
    QStringList captions;
    std::vector<LiveViewPolling::Message> messages;
    std::vector<int> reads;
    std::vector<int> calls;
    int passes = 0;

private:
    std::unique_ptr<SimLine> m_Line;
};
