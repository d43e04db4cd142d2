#pragma once

#include "platform/OwnerLife.h"

#include <QList>
#include <QtGlobal>

class CModBusConnect;

// Finds the speed and address of the group on the client's COM port: the
// port is opened once, then for each baud candidate (9600, 38400, 19200,
// 115200 b/s when automatic) every address candidate (1..247 when automatic)
// gets one presence test; the first answer wins and is written into the
// client's settings. Raises the client's step events for a progress bar.
// A client deleted during a try (by a window message or a step handler)
// ends the detection as cancelled without touching the client again.
class BaudAddressDetection {
public:
    enum Result : qint16 { Found = 0, NoAnswer = 1, Cancelled = 2, PortFailed = 3 };
    static constexpr qint16 AutomaticBaud = 255;

    // The client must hold its settings; `client` tells whether it still lives.
    BaudAddressDetection(CModBusConnect& client, OwnerLife::Watch alive)
        : m_Client(client), m_Alive(std::move(alive)) {}

    qint16 Run();

    // Link baud indexes in the order they are tried.
    static QList<qint32> BaudCandidates(qint16 BaudRate);
    static QList<qint16> AddressCandidates(qint16 SelNetworkAdd, qint16 NetworkAdd);

private:
    CModBusConnect& m_Client;
    OwnerLife::Watch m_Alive;
};
