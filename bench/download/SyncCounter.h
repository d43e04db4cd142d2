#pragma once

#include <string>

// Counts the syncs (fsync, fdatasync) the process makes of the files in one
// folder and of the folder itself, so that the export benchmark's reference
// puts its workbook on the disk exactly as far as our export does. The
// program's own calls reach the C library through it.
class SyncCounter {
public:
    // Starts counting afresh for `folder` (an absolute path without a trailing "/").
    static void watch(const std::string& folder);
    static int fileSyncs();
    static int folderSyncs();
};
