#pragma once

#include <QString>

// The report text of a coded value whose texts are the consecutive strings
// baseId + lowest .. baseId + highest: the string of the value (its visible
// part when the strings are list entries), or the bare number for a value
// outside them, which only a foreign row or a device can bring and for which
// the string table has no text.
QString ChoiceText(int baseId, qint32 value, qint32 lowest, qint32 highest, bool listEntry);
