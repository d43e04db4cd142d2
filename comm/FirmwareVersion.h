#pragma once

#include <QtGlobal>

// The firmware of the master last read by IConnect::ReadInstrInfo, for the
// whole program: the configuration transfer chooses its anti-theft procedure
// and parameter ranges by it (letter 'A' with number 10 is firmware A10).
// Zero until a read succeeded.
extern quint8 g_FirmwareLetter;
extern quint8 g_FirmwareNumber;
