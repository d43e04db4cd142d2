#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>

class CCommConfig;
class CDialLink;

// The one contract through which the program talks to a group of modules.
// Device operations return false on failure and leave the status of the last
// exchange in CommunicationStatus, a LinkStatus: 0 success, 1 line error, 2 time-out,
// 3 cancelled (the link is closed and stays unusable), 4 CRC error,
// 5 rejected reply, 6 telephone line error.
// Memory images hold word k in bytes 2k (low) and 2k+1 (high).
class IConnect {
public:
    // OpenConnection results.
    enum OpenResult : qint16 {
        OpenOk = 0,
        OpenNotReady = 1, // no link or no settings, or detection found no group
        OpenCancelled = 2,
        OpenPortFailed = 3,
        OpenDialFailed = 5,
    };

    virtual ~IConnect() = default;

    // Opens the COM port (detecting baud rate and address as the settings
    // ask) or dials the group's modem.
    virtual qint16 OpenConnection() = 0;
    virtual void CloseConnection() = 0;
    virtual qint32 CommunicationStatus() const = 0;
    // Held, not copied: the windows hand over their private copy.
    virtual void setCommConfig(std::shared_ptr<CCommConfig> config) = 0;
    virtual std::shared_ptr<CCommConfig> CommConfig() const = 0;
    virtual CDialLink* Rs232() const = 0;
    // Ends the running exchange with status 3; the client is of no further use.
    virtual void CancelTxRx() = 0;

    // Registers from 8000h up (negative Addr) are the modem's own memory.
    virtual bool ReadMemory(qint16 NetworkAdd, qint16 Addr, qint16 nWord, QByteArray& ab) = 0;
    virtual bool WriteMemory(qint16 NetworkAdd, qint16 Addr, qint16 nWord, const QByteArray& ab) = 0;
    // One record in one request: file 0 measures (116 words), file 1 events (16 words).
    virtual bool ReadRecordFile(qint16 NetworkAdd, qint16 FileNum, qint16 recNum, qint16 NumWordPerRecord,
                                QByteArray& ab) = 0;
    // The 96-byte instrument information block.
    virtual bool ReadInstrInfo(qint16 NetworkAdd, QByteArray& ab) = 0;
    // Whether a group answers at that address.
    virtual bool TestCommunication(qint16 NetworkAdd) = 0;
    // Privileged mode of the master: 1 on, 0 off.
    virtual bool SuperUser(qint16 NetworkAdd, qint16 LogOn_LogOff) = 0;
    // Anti-theft writes: QDXS_SubAddr 1..15 is the bus position of a string
    // module (older firmware), 0 the master's own registers (newer firmware).
    virtual bool WriteTheftThreshold(qint16 NetworkAdd, qint16 QDXS_SubAddr) = 0;
    virtual bool WriteTheftLimit(qint16 NetworkAdd, qint16 QDXS_SubAddr) = 0;
    virtual bool WriteTheftMin(qint16 NetworkAdd, qint16 QDXS_SubAddr) = 0;
};
