/*
 * Tries the baud and address candidates over one opened port until a device answers. Run announces
 * the number of tries, steps through the pairs, closes the port and stores the pair that answered
 * in the settings. Event handlers may delete the client along the way, so the life watch is tested
 * before the client or its link is used again.
 */
#include "comm/BaudAddressDetection.h"

#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/LinkStatus.h"
#include "common/MUtility.h"

#include <optional>
#include <utility>

namespace {
constexpr qint16 LastAddress = 247;
} // namespace

QList<qint32> BaudAddressDetection::BaudCandidates(qint16 BaudRate) {
    if (BaudRate == AutomaticBaud)
        return {CCommConfig::Baud9600, CCommConfig::Baud38400, CCommConfig::Baud19200,
                CCommConfig::Baud115200};
    return {BaudRate};
}

QList<qint16> BaudAddressDetection::AddressCandidates(qint16 SelNetworkAdd, qint16 NetworkAdd) {
    // Any choice other than 0 gives the one fixed address, without a check of its range.
    if (SelNetworkAdd != 0)
        return {NetworkAdd};
    QList<qint16> all;
    for (qint16 address = 1; address <= LastAddress; ++address)
        all.append(address);
    return all;
}

qint16 BaudAddressDetection::Run() {
    // The settings are held here, so that a client deleted meanwhile leaves them whole.
    const std::shared_ptr<CCommConfig> held = m_Client.CommConfig();
    CCommConfig& config = *held;
    CDialLink& link = *m_Client.Rs232();
    const QList<qint32> bauds = BaudCandidates(config.BaudRate());
    const QList<qint16> addresses = AddressCandidates(config.SelNetworkAdd(), config.NetworkAdd());
    // With both on automatic this announces 4 x 247 = 988 steps; with both fixed, 1.
    emit m_Client.OperationTotalStep(static_cast<qint32>(bauds.size() * addresses.size()), QVariant());
    if (!m_Alive)
        return Cancelled;

    // ComPort counts from 0 and the link from 1, so 0 opens COM1. The 9600 here only opens the
    // port; each candidate sets its own speed below.
    qint32 nCom = config.ComPort() + 1, baud = CCommConfig::Baud9600, parity = 0, stopBits = 0;
    const bool opened = link.OpenRs232(nCom, baud, parity, stopBits);
    if (!m_Alive)
        return Cancelled;
    if (!opened)
        return PortFailed;
    Pause(1);
    if (!m_Alive)
        return Cancelled;

    qint32 step = 0;
    bool cancelled = false;
    std::optional<std::pair<qint32, qint16>> found;
    for (const qint32 candidate : bauds) {
        // Settings takes these by reference and may write to them, so all three are set afresh for
        // each candidate.
        baud = candidate;
        parity = 0;
        stopBits = 0;
        link.Settings(baud, parity, stopBits);
        for (const qint16 address : addresses) {
            emit m_Client.OperationCurrentStep(++step, QVariant());
            const bool answered = m_Alive && m_Client.TestCommunication(address);
            if (!m_Alive)
                return Cancelled;
            // Tested before the answer, so a cancelled try is never taken as found.
            if (link.Error() == LinkStatus::Cancelled) {
                cancelled = true;
                break;
            }
            if (answered) {
                found = {candidate, address};
                break;
            }
        }
        if (cancelled || found)
            break;
    }
    link.CloseRs232();

    if (cancelled)
        return Cancelled;
    if (!found)
        return NoAnswer;
    config.setBaudRate(static_cast<qint16>(found->first));
    config.setNetworkAdd(found->second);
    return Found;
}
