#pragma once

#include <QString>

// Trace texts of the serial and modem link: the names of the link control's
// telephony states and disconnect reasons, and the lines the link writes
// where it refuses or passes over something.
class DialLinkText {
public:
    // Upper-case hexadecimal of the 32-bit pattern.
    static QString Hex(qint32 value);
    // "lcsDialtone" ... for 0 to 4, "Sconosciuto" otherwise.
    static QString TapiStateName(qint32 status);
    // "dcUnknown" ... for 1 to 12, "Sconosciuto" otherwise.
    static QString DisconnectName(qint32 reason);

    static QString Refused();
    static QString ClosedDuringTransaction();
    static QString IdleLineError();
    static QString IdleCallDropped();
    static QString ReplyLostWithCall();
    static QString CallDroppedAfterReply();
};
