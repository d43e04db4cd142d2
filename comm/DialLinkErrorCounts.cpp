/*
 * Counts a transaction's errors by kind and tells when a count has reached its limit. The add
 * calls raise a counter and return its trace text; the ending calls only compare, so they can be
 * asked repeatedly. clear() zeroes the counters and leaves the limits as set.
 */
#include "comm/DialLinkErrorCounts.h"

#include "comm/LinkStatus.h"

void DialLinkErrorCounts::clear() {
    m_LineErrors = 0;
    m_TimeOuts = 0;
    m_CrcErrors = 0;
    m_FrameErrors = 0;
}

QString DialLinkErrorCounts::addLineError() {
    return QStringLiteral("Errore UART nr.") + QString::number(++m_LineErrors);
}

QString DialLinkErrorCounts::addTimeOut() {
    return QStringLiteral("Errore di timeout nr.") + QString::number(++m_TimeOuts);
}

QString DialLinkErrorCounts::addCrcError() {
    return QStringLiteral("Errore di CRC nr.") + QString::number(++m_CrcErrors);
}

QString DialLinkErrorCounts::addFrameError() {
    return QStringLiteral("Errore di FrameRx nr.") + QString::number(++m_FrameErrors);
}

bool DialLinkErrorCounts::anyLimit() const {
    return limitEnding().has_value();
}

std::optional<DialLinkErrorCounts::Ending> DialLinkErrorCounts::limitEnding() const {
    if (m_LineErrors >= MaxLineErrors)
        return Ending{LinkStatus::LineError, QStringLiteral("Errore UART")};
    // With a limit of 3 and no redialling, the frame goes out three times: the third time-out ends
    // the transaction at the check before a fourth send.
    if (m_TimeOuts >= m_MaxTimeOut)
        return Ending{LinkStatus::TimeOut, QStringLiteral("Errore TIMEOUT")};
    if (m_CrcErrors >= m_MaxCrc)
        return Ending{LinkStatus::CrcError, QStringLiteral("Errore CRC")};
    return std::nullopt;
}

DialLinkErrorCounts::Ending DialLinkErrorCounts::modemEnding() const {
    if (const std::optional<Ending> limit = limitEnding())
        return {limit->status, QStringLiteral("Comunicazione modem: ") + limit->trace};
    // Reached when the redials ran out through failed dials or dropped calls, which raise none of
    // these counters.
    return {LinkStatus::TelephoneLineError, QStringLiteral("Errore Stato linea telefonica o ricomposizione")};
}

std::optional<DialLinkErrorCounts::Ending> DialLinkErrorCounts::frameEnding() const {
    // Kept out of limitEnding() because DialLinkTransaction answers those limits with a redial on
    // a modem, but ends on this one without redialling.
    if (m_FrameErrors >= m_MaxFrame)
        return Ending{LinkStatus::FrameError, QStringLiteral("Errore FrameRx")};
    return std::nullopt;
}
