#pragma once

#include <QString>
#include <optional>

// The errors of one transaction, counted apart by kind, and the limits at
// which they end it.
class DialLinkErrorCounts {
public:
    // Line errors end a transaction at this count; no setting changes it.
    static constexpr qint16 MaxLineErrors = 3;

    // How a transaction ends: its status and the trace line that says why.
    struct Ending {
        qint32 status;
        QString trace;
    };

    void clear();
    // Each counts one error and returns the trace line of the new count.
    QString addLineError();
    QString addTimeOut();
    QString addCrcError();
    QString addFrameError();

    // A line, time-out or CRC limit is reached.
    bool anyLimit() const;
    // The first reached of the line, time-out and CRC limits, in that order;
    // none when none is reached.
    std::optional<Ending> limitEnding() const;
    // The same over a modem that used up its redials: the telephone-line
    // error when no limit is reached.
    Ending modemEnding() const;
    std::optional<Ending> frameEnding() const;

    qint16 maxTimeOut() const { return m_MaxTimeOut; }
    void setMaxTimeOut(qint16 limit) { m_MaxTimeOut = limit; }
    qint16 maxCrc() const { return m_MaxCrc; }
    void setMaxCrc(qint16 limit) { m_MaxCrc = limit; }
    qint16 maxFrame() const { return m_MaxFrame; }
    void setMaxFrame(qint16 limit) { m_MaxFrame = limit; }

private:
    qint16 m_LineErrors = 0;
    qint16 m_TimeOuts = 0;
    qint16 m_CrcErrors = 0;
    qint16 m_FrameErrors = 0;
    qint16 m_MaxTimeOut = 3;
    qint16 m_MaxCrc = 3;
    qint16 m_MaxFrame = 3;
};
