#pragma once

#include "platform/DialLinkObj.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/SimPort.h"

#include <QByteArray>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A link control under test and the helpers its tests share: waits in the
// event loop, transactions as the program runs them, Modbus frames.
class LinkTestBench : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 5000;

    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }

    // Status codes of the signals a spy saw (the first argument of each).
    static QList<qint32> Codes(const QSignalSpy& spy) {
        QList<qint32> codes;
        for (const QList<QVariant>& arguments : spy)
            codes.append(arguments.at(0).toInt());
        return codes;
    }

    static QByteArray ToQt(const std::vector<uint8_t>& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    // A holding-register read request, CRC included.
    static QByteArray ReadRequest(uint8_t address, uint16_t first, uint16_t count) {
        std::vector<uint8_t> body{address, ModbusRtu::ReadHolding};
        ModbusRtu::appendWord(body, first);
        ModbusRtu::appendWord(body, count);
        return ToQt(ModbusRtu::sealed(body));
    }
    static QByteArray ReadReply(uint8_t address, const std::vector<uint16_t>& values) {
        return ToQt(ModbusRtu::readReply(address, ModbusRtu::ReadHolding, values));
    }

    // The last request frame the simulated port took, once it has `count`.
    static QByteArray LastRequest(SimPort& port, size_t count) {
        if (!port.requests().waitFor(count, std::chrono::milliseconds(kWaitMs))) {
            ADD_FAILURE() << "the port took fewer than " << count << " frames";
            return {};
        }
        return ToQt(port.requests().frames().back().bytes);
    }

    // Sends `frame` and waits for the end of the transaction: its CommStatus code.
    qint32 transact(const QByteArray& frame, qint16 expected, qint32 timeOutMs = kWaitMs) {
        QSignalSpy status(&link, &DialLinkObj::CommStatus);
        link.setFrameTx(frame);
        link.setByteToReceive(expected);
        link.setTimeOutRx(timeOutMs);
        link.StartTxRx();
        if (!WaitFor([&] { return !status.isEmpty(); })) {
            ADD_FAILURE() << "no CommStatus";
            return -1;
        }
        return status.first().at(0).toInt();
    }

    DialLinkObj link;
};
