/*
 * Tests a firmware revision, given as letter and number, against two limits; the forms without
 * arguments apply the same tests to the global revision.
 */
#include "archive/FirmwareClass.h"

#include "comm/FirmwareVersion.h"

namespace {
bool Before(quint8 letter, quint8 number, quint8 lastA, quint8 lastB) {
    return (letter == 'A' && number <= lastA) || (letter == 'B' && number <= lastB);
}
} // namespace

namespace FirmwareClass {
// The limits passed on are the last revisions inside the class: A9 gives true, A10 false.
bool BeforeA10B5(quint8 letter, quint8 number) {
    return Before(letter, number, 9, 4);
}
bool BeforeA12B7(quint8 letter, quint8 number) {
    return Before(letter, number, 11, 6);
}
bool BeforeA10B5() {
    return BeforeA10B5(g_FirmwareLetter, g_FirmwareNumber);
}
bool BeforeA12B7() {
    return BeforeA12B7(g_FirmwareLetter, g_FirmwareNumber);
}
} // namespace FirmwareClass
