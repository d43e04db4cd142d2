/*
 * Translates serial-setting indexes into control codes through constant tables, with one bounds
 * check shared by the three lookups.
 */
#include "comm/DialLinkSerialCodes.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <cstddef>

namespace {
constexpr qint32 BaudCodes[] = {0, 1, 2, 3, 6, 5, 9};
constexpr qint32 ParityCodes[] = {0, 1, 2};
// Index and code differ here: index 1 (two stop bits) gives 2, and index 2 (one and a half) gives
// 1.
constexpr qint32 StopBitsCodes[] = {0, 2, 1};

// N comes from the table itself, so the check follows its length.
template <std::size_t N> qint32 CodeOf(const qint32 (&table)[N], qint32 index) {
    if (index < 0 || index >= qint32(N))
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("CDialLink"),
                           QStringLiteral("Subscript out of range"));
    return table[index];
}
} // namespace

qint32 DialLinkSerialCodes::baudCode(qint32 index) {
    return CodeOf(BaudCodes, index);
}

qint32 DialLinkSerialCodes::parityCode(qint32 index) {
    return CodeOf(ParityCodes, index);
}

qint32 DialLinkSerialCodes::stopBitsCode(qint32 index) {
    return CodeOf(StopBitsCodes, index);
}
