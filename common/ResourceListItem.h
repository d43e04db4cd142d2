#pragma once

#include <QString>

// A list entry of the string table: the visible text, "#", then the item code
// as "&h" and eight hexadecimal digits, e.g. "9600 baud#&h00000000".
class ResourceListItem {
public:
    static constexpr int SuffixLength = 11;

    // The visible text: the entry without its last 11 characters.
    static QString Text(const QString& entry);
    // The item code: the last 8 digits read as a signed 32-bit number
    // (FFFFFFFF is -1, an entry without a code). -1 when they are not hexadecimal.
    static qint32 Code(const QString& entry);
    static QString Make(const QString& text, qint32 code);
};
