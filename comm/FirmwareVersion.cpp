/*
 * Defines the two program-wide firmware bytes, both zero at start.
 */
#include "comm/FirmwareVersion.h"

quint8 g_FirmwareLetter = 0;
quint8 g_FirmwareNumber = 0;
