#pragma once

#include <QList>
#include <QtGlobal>

class CModBusConnect;

// Finds the speed and address of the group on the client's COM port: the
// port is opened once, then for each baud candidate (9600, 38400, 19200,
// 115200 b/s when automatic) every address candidate (1..247 when automatic)
// gets one presence test; the first answer wins and is written into the
// client's settings. Raises the client's step events for a progress bar.
class BaudAddressDetection {
public:
    enum Result : qint16 { Found = 0, NoAnswer = 1, Cancelled = 2, PortFailed = 3 };
    static constexpr qint16 AutomaticBaud = 255;

    // The client must hold its settings.
    explicit BaudAddressDetection(CModBusConnect& client) : m_Client(client) {}

    qint16 Run();

    // Link baud indexes in the order they are tried.
    static QList<qint32> BaudCandidates(qint16 BaudRate);
    static QList<qint16> AddressCandidates(qint16 SelNetworkAdd, qint16 NetworkAdd);

private:
    CModBusConnect& m_Client;
};
