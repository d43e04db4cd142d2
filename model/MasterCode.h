#pragma once

#include <QString>
#include <optional>

// The service code that every group password check accepts in place of the
// group's own password (plant window and download alike). It is a setting,
// not a constant of the program: section "Security", key "MasterCode" of the
// settings store. A missing key gives the code installers have always used,
// 5917; an empty text, or anything but a number 1..9999, turns it off. The
// code is never written to the trace.
class MasterCode {
public:
    static constexpr qint16 Default = 5917;
    static inline const QString Section = QStringLiteral("Security");
    static inline const QString Key = QStringLiteral("MasterCode");

    // The code in force; none when it is turned off.
    static std::optional<qint16> Value();
    // Whether the typed number is the code in force.
    static bool Accepts(qint32 typed);
};
