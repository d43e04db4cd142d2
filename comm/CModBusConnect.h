#pragma once

#include "comm/AntiTheftWriter.h"
#include "comm/IConnect.h"
#include "platform/OwnerLife.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class CCommConfig;
class CDialLink;

// The Modbus RTU master of the program: every request runs as one
// transaction of its CDialLink (CommMode 1, waited for while window messages
// are processed), blocks travel in requests of at most 112 words. A reply is
// taken when its length and CRC are right and it comes from the request's
// address with the request's function; a block write also waits for the
// standard answer and checks its first register and count. An exception
// reply of the device ends the request at once with status 5.
//
// The client may be deleted (directly or with deleteLater) by a window
// message handled during one of its waits: the request then ends as
// cancelled, the operation returns false and nothing touches the client.
//
// The windows create one client per use, call Rs232()->Create(...) with their
// timer, link control and window, hand over their settings with
// setCommConfig, and listen to the signals below.
class CModBusConnect : public QObject, public IConnect {
    Q_OBJECT
public:
    // Settings-store place of the guard word of the privileged-mode request.
    static constexpr const char* GuardSection = "CModBusConnect";
    static constexpr const char* GuardKey = "PrivilegedGuard";
    // The guard word when the settings store holds none.
    static constexpr quint16 DefaultPrivilegedGuard = 0xA55A;
    // The presence test waits this long for its answer on a COM port.
    static constexpr qint32 DefaultPresenceTimeOut = 500;
    static constexpr qint32 ModemPresenceTimeOut = 5000;

    explicit CModBusConnect(QObject* parent = nullptr);
    // Cancels a waiting request and closes the link.
    ~CModBusConnect() override;

    qint16 OpenConnection() override;
    void CloseConnection() override;
    // The link's status of the last exchange; 2 also after a firmware cycle
    // that did not come in time.
    qint32 CommunicationStatus() const override;
    void setCommConfig(std::shared_ptr<CCommConfig> config) override;
    std::shared_ptr<CCommConfig> CommConfig() const override;
    CDialLink* Rs232() const override;
    void CancelTxRx() override;
    bool ReadMemory(qint16 NetworkAdd, qint16 Addr, qint16 nWord, QByteArray& ab) override;
    bool WriteMemory(qint16 NetworkAdd, qint16 Addr, qint16 nWord, const QByteArray& ab) override;
    bool ReadRecordFile(qint16 NetworkAdd, qint16 FileNum, qint16 recNum, qint16 NumWordPerRecord,
                        QByteArray& ab) override;
    bool ReadInstrInfo(qint16 NetworkAdd, QByteArray& ab) override;
    bool TestCommunication(qint16 NetworkAdd) override;
    // Switching on also takes the anti-theft values from "Cont.dll" in the
    // program folder when the file is there.
    bool SuperUser(qint16 NetworkAdd, qint16 LogOn_LogOff) override;
    bool WriteTheftThreshold(qint16 NetworkAdd, qint16 QDXS_SubAddr) override;
    bool WriteTheftLimit(qint16 NetworkAdd, qint16 QDXS_SubAddr) override;
    bool WriteTheftMin(qint16 NetworkAdd, qint16 QDXS_SubAddr) override;

    // The anti-theft values the writes send now.
    const AntiTheftValues& TheftValues() const { return m_Theft.Values(); }

    // Waits in milliseconds (the rules stay the same; tests shorten them).
    qint32 PresenceTimeOut() const { return m_PresenceTimeOut; }
    void setPresenceTimeOut(qint32 milliseconds) { m_PresenceTimeOut = milliseconds; }
    qint32 FirmwareCycleTimeOut() const { return m_Theft.CycleTimeOut(); }
    void setFirmwareCycleTimeOut(qint32 milliseconds) { m_Theft.setCycleTimeOut(milliseconds); }

    // The guard word from the settings store, or the default.
    static quint16 PrivilegedGuard();

    // Work to do while the next request's reply is on its way: it runs once
    // the request is on the line, and at the latest before the request
    // returns, whatever its outcome (not when the client goes during the
    // wait). What it raises comes out of the request, once the request has
    // ended.
    void setWhileAwaitingReply(std::function<void()> work) { m_WhileAwaitingReply = std::move(work); }

signals:
    // Detection: the number of baud/address tries; ReadInstrInfo: 14. Info is always empty.
    void OperationTotalStep(qint32 TotalStep, const QVariant& Info);
    // Detection: the try now made, from 1; ReadInstrInfo: the bus position index 0..14 just read.
    void OperationCurrentStep(qint32 CurrentStep, const QVariant& Info);
    // Passed on from the link: 0 waiting Info ms before a dial, 1 dialling the
    // number Info, 2 dial ended, Info = connected.
    void RedialingStatus(qint32 DialingStatus, const QVariant& Info);

private:
    // One request: steps of the transaction up to the end of the link's wait.
    // False when a request is already running (a nested call from a handler:
    // status 1) or when the client was deleted during the wait; after false,
    // a caller touches no member before it has looked at its Watch.
    bool RunTransaction(const QByteArray& frame, qint16 replyLength, bool checkWriteAnswer = false);
    // RunTransaction, then the link's status: true on success.
    bool Transaction(const QByteArray& frame, qint16 replyLength, bool checkWriteAnswer = false);
    // True when the link's Error is not 0; closes the link on status 3.
    bool TransactionFailed();

    // Runs `request(first register, image byte index, words)` for each block of
    // at most 112 words of Addr .. Addr + nWord - 1, tracing each under `label`.
    using BlockRequest = std::function<bool(quint16 addr, qsizetype index, qint16 n)>;
    bool ForEachBlock(const QString& label, qint16 Addr, qint16 nWord, const BlockRequest& request);
    bool ModBusReadMultipleWordFromInstr(QByteArray& ab, qint16 Addr, qint16 nWord);
    bool ModBusWriteMultipleWordToInstr(const QByteArray& ab, qint16 Addr, qint16 nWord);
    bool ModBusReadRecordFile(QByteArray& ab, qint16 FileNum, qint16 recNum, qint16 NumWordPerRecord);
    bool WriteWordToInstr(quint8 high, quint8 low, qint16 Addr);
    bool ReadWordFromInstr(qint16 Addr, qint16& value);
    // Registers from 8000h up: asserts a modem link, traces, answers 43h/46h.
    quint8 ModemMemoryFunction(bool write) const;
    void TraceWords(const QString& text, const QByteArray& ab, qint16 Addr, qint16 nWord) const;

    // 0 found, 1 no answer, 2 cancelled, 3 the port does not open.
    qint16 DetectLinkParameters();
    // Runs an anti-theft write; a firmware that did not cycle in time reads as a time-out.
    bool TheftWritten(const std::function<bool()>& write);

    void m_Rs232_VerifyCRC(const QByteArray& FrameRx, bool& CRCOK);
    void m_Rs232_VerifyFrameRx(const QByteArray& FrameRx, bool& FrameRxOK);
    void m_Rs232_RedialingStatus(qint32 DialingStatus, const QVariant& Info);

    std::unique_ptr<CDialLink> m_Rs232;
    std::shared_ptr<CCommConfig> m_pCommConfig;
    quint8 m_Slave = 0;
    AntiTheftWriter m_Theft;
    qint32 m_PresenceTimeOut = DefaultPresenceTimeOut;
    // A status of the client's own that stands over the link's until the next request.
    std::optional<qint32> m_OwnStatus;
    // The running request, which the reply must answer.
    QByteArray m_Request;
    bool m_CheckWriteAnswer = false;
    std::function<void()> m_WhileAwaitingReply;
    // A request is running; declared last, so that its waits end first.
    OwnerLife m_Life;
};
