#pragma once

#include <QtGlobal>

// The index of an indexed property, checked against its count: an index
// outside 0..count-1 raises ProgramError 9 naming the property, before the
// caller touches anything.
qsizetype CheckedIndex(qint16 index, qsizetype count, const char* property);
