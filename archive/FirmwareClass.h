#pragma once

#include <QtGlobal>

// The two firmware classes of a group's master by which the configuration
// read and write leave registers out: "before A10/B5" (letter A up to 9,
// B up to 4) and "before A12/B7" (A up to 11, B up to 6). Any other letter
// belongs to neither. Without arguments: the revision ReadInstrInfo last read.
namespace FirmwareClass {
bool BeforeA10B5(quint8 letter, quint8 number);
bool BeforeA12B7(quint8 letter, quint8 number);
bool BeforeA10B5();
bool BeforeA12B7();
} // namespace FirmwareClass
