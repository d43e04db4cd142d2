#pragma once

#include "download/DownloadRun.h"

#include <QString>

// What a finished download or reset run tells its caller (the main window,
// or automatic control for a scheduled run).
struct DownloadRunReport {
    DownloadRun::Outcome outcome = DownloadRun::Outcome::NotStarted;
    bool ReturnValue = false;
    bool AutomaticReadError = false;
    // The error text file of a scheduled run; empty for the other kinds.
    QString NameFileError;
    // Whether a line was appended to that file during the run.
    bool ErrorFileWritten = false;
};
