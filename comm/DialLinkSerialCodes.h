#pragma once

#include <QtGlobal>

// The indexes the program uses for a serial setting, turned into the codes
// of the link control. An index outside its table raises ProgramError 9
// (subscript out of range).
class DialLinkSerialCodes {
public:
    // 0..6; 3 = 9600, 4 = 38400, 5 = 19200, 6 = 115200 baud.
    static qint32 baudCode(qint32 index);
    // 0..2: none, odd, even.
    static qint32 parityCode(qint32 index);
    // 0..2: one, two, one and a half.
    static qint32 stopBitsCode(qint32 index);
};
