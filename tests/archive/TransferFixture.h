#pragma once

#include "archive/CGestioneImpianti.h"
#include "archive/ConfigTransfer.h"
#include "comm/CCommConfig.h"
#include "model/CGruppoMaster.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimModem.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestTrace.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A configuration run against groups of the simulated RS485 line, with a
// plant archive: the requests as the line received them, the warnings and
// the progress the run reported.
class TransferFixture : public ::testing::Test {
public:
    // One request: what it asks for (a privileged-mode request: first = guard, count = on/off).
    struct Request {
        int address;
        int function;
        int first;
        int count;
        bool operator==(const Request&) const = default;
    };
    using SetEdit = std::function<void(CGestioneImpianti&)>;

protected:
    TransferFixture();

    // The requests received, the blocks of a split read or write joined.
    std::vector<Request> Requests() const;
    // Only the writes (06h, 10h) and privileged-mode requests.
    std::vector<Request> Writes() const;
    // A plant of the given kind; its groups are added with AddGroup.
    qint32 NewPlant(qint16 kind = 0);
    // A group row with every parameter row, modules by code from position 1.
    qint32 AddGroup(qint32 plant, qint16 relative, qint16 start, const std::vector<qint32>& modules = {},
                    const SetEdit& edit = {}, const QString& name = QStringLiteral("G"),
                    const QString& telephone = QString());
    // A master on the line with its firmware and modules (type codes from position 1).
    SimGroup& Device(int address, char letter, int number, const std::vector<uint16_t>& modules = {});
    // Runs the action for the key with the settings as they are.
    void Run(qint32 action, qint32 id);
    // A new run that reads a plant into the new plant row; returns its key.
    qint32 Acquire(ConfigTransfer& one);
    // COM1 becomes that line; Device and Requests use it from then on.
    void UseLine(SimLine& other);
    // The modem becomes the settings' device, dialled from a location of its own.
    void UseModem(SimModem& modem);
    // A plant of three groups, each behind its own telephone number 0422111, 0422222, 0422333.
    qint32 ModemPlant();
    // A run with short waits for hanging up and dialling again.
    void ShortModemWaits(ConfigTransfer& one);
    // The end-of-programming commands a port received.
    static int EndsOfProgramming(SimPort& port);
    // The group records of a plant in the archive's order.
    std::vector<CGruppoMaster> PlantGroups(qint32 plant);
    // The plant and group names a device holds in its names block.
    static CGruppoMaster DeviceNames(SimGroup& device);

    TestTrace trace;
    TestArchive archive;
    SimLine line;
    SimLine* current = &line;
    std::shared_ptr<CCommConfig> config = std::make_shared<CCommConfig>();
    ConfigTransfer run;
    QStringList warnings;
    std::vector<std::pair<qint32, qint32>> progress; // value, maximum
    QStringList steps;
    QStringList subjects;
};

// Answers every message box of the run's window with OK, noting "title|text".
struct BoxAnswerer {
    BoxAnswerer();
    QStringList seen;
    QTimer timer;
};

inline std::ostream& operator<<(std::ostream& os, const TransferFixture::Request& r) {
    return os << "{" << r.address << ", " << std::hex << "0x" << r.function << ", 0x" << r.first << std::dec
              << ", " << r.count << "}";
}
