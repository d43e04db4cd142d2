/*
 * Defines fsync and fdatasync for the process, tallies the calls whose descriptor belongs to the
 * watched folder and forwards each one through dlsym. The tallies are process-wide and watch()
 * resets them, so it is called before the work to be counted.
 */
#include "bench/download/SyncCounter.h"

#include <climits>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {
std::string g_Folder;
int g_FileSyncs = 0;
int g_FolderSyncs = 0;

void Count(int fd) {
    if (g_Folder.empty())
        return;
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = readlink(link.c_str(), path, sizeof path - 1);
    if (size <= 0)
        return;
    const std::string name(path, size_t(size));
    // With /tmp/out watched, /tmp/out/a.xlsx counts as a file; /tmp/out/sub/a and /tmp/output/a do
    // not.
    if (name == g_Folder)
        ++g_FolderSyncs;
    else if (name.size() > g_Folder.size() && name.compare(0, g_Folder.size() + 1, g_Folder + '/') == 0 &&
             name.find('/', g_Folder.size() + 1) == std::string::npos)
        ++g_FileSyncs;
}

template <typename Call> Call Next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}
} // namespace

void SyncCounter::watch(const std::string& folder) {
    g_Folder = folder;
    g_FileSyncs = 0;
    g_FolderSyncs = 0;
}

int SyncCounter::fileSyncs() {
    return g_FileSyncs;
}

int SyncCounter::folderSyncs() {
    return g_FolderSyncs;
}

// The process's syncs come here first (the executable defines them), are
// counted and go on to the C library.
extern "C" int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    // Counted before the call, so a failed sync counts too and readlink cannot overwrite the errno
    // the caller sees.
    Count(fd);
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto next = Next<int (*)(int)>("fdatasync");
    Count(fd);
    return next(fd);
}
