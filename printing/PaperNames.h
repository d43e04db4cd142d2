#pragma once

#include <QString>

// The names of the paper-size codes 1..41 (the platform's paper codes).
class PaperNames {
public:
    static constexpr qint16 UserDefined = 256;
    // "User-defined" for 256, "Not recognized" for any other code outside 1..41.
    static QString Name(qint32 code);
};
