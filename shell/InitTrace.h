#pragma once

#include <QString>

// Creates the program-wide trace g_Trace and starts it: the command-line
// switches choose its level; without one it writes the normal level to the
// trace file beside the program. `programVersion` closes the file's header.
void InitTrace(const QString& programVersion);
// The same with an explicit command line (the program's arguments, joined).
void InitTrace(const QString& programVersion, const QString& commandLine);
