// Child process of the run kill test: one whole download run of a plant
// over the simulated line that the parent serves (COM1 of the inherited
// settings), with the settings of the run tests.
//
//     RunDriver <program folder> <plant id> <action> <kill step> [<interface> <address>]
//
// Interface 1 (the default) reaches the plant's groups over its network;
// interface 0 the one group wired to the PC at <address>.
// Kill step -1 runs to the end. Otherwise the process ends itself with
// SIGKILL at that step: every text and progress report of the run is a
// step (record reads, exports, log resets).
// With IXA_KILL_AT_RENAME=before or after, the process also ends itself
// when a file whose name holds IXA_KILL_RENAME_NAME is renamed into place
// (a workbook): just before the rename, or just after it.
// With IXA_SYNC_LOG, every sync of a file or folder to the disk ("sync
// <path>") and every rename ("rename <from> <to>") is appended to that file
// as it happens, in the order of the process's calls.
// Prints the number of steps of the run on its standard output.
// Exit code: the run's outcome (0 completed, 1 failed, ...), 9 usage.
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "platform/DbConnection.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"
#include "tests/download/DownloadFixture.h"

#include "tests/download/KillStep.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// One line of the sync log, written whole with one call.
void LogLine(const std::string& line) {
    const char* path = std::getenv("IXA_SYNC_LOG");
    if (!path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

void LogSync(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(link.c_str(), path, sizeof path - 1);
    LogLine("sync " + std::string(path, size > 0 ? size_t(size) : 0));
}
} // namespace

// These take the place of the C library's calls for this process (and the
// libraries it loads: the executable exports them), so that a kill can fall
// exactly on either side of a workbook's rename, and the order of the
// process's renames and syncs can be recorded.
extern "C" int rename(const char* from, const char* to) {
    const char* when = std::getenv("IXA_KILL_AT_RENAME");
    const char* name = std::getenv("IXA_KILL_RENAME_NAME");
    const bool target = when && name && std::strstr(to, name);
    if (target && std::strcmp(when, "before") == 0)
        std::raise(SIGKILL);
    const int result = renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (result == 0)
        LogLine(std::string("rename ") + from + ' ' + to);
    if (target && std::strcmp(when, "after") == 0)
        std::raise(SIGKILL);
    return result;
}

extern "C" int fsync(int fd) {
    const int result = int(::syscall(SYS_fsync, fd));
    if (result == 0)
        LogSync(fd);
    return result;
}

extern "C" int fdatasync(int fd) {
    const int result = int(::syscall(SYS_fdatasync, fd));
    if (result == 0)
        LogSync(fd);
    return result;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() != 5 && args.size() != 7) || !StringTable::loadCompiled())
        return 9;
    const QString folder = args.at(1);
    KillStep::killStep = args.at(4).toLongLong();
    ProgramInfo::setProgramFolder(folder);
    DbConnection archive;
    archive.Open(QDir(folder).filePath(QStringLiteral("InstrProgram.cfg")));
    g_Connection = &archive;

    CCommConfig config;
    config.setComPort(0);
    config.setInterfaceType(args.size() == 7 ? qint16(args.at(5).toInt()) : CCommConfig::PlantRS485);
    config.setSelNetworkAdd(1);
    config.setBaudRate(CCommConfig::Baud115200);
    if (args.size() == 7)
        config.setNetworkAdd(qint16(args.at(6).toInt()));
    CDownloadImpianto selection;
    selection.setIDImpianto(args.at(2).toInt());
    selection.setNomeImpianto(QStringLiteral("Solar farm"));
    CFileDirManager options;
    const QString out = QDir(folder).filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    SetRunOptions(options, out);

    RecordingPrompt prompt;
    DownloadRun run(prompt);
    run.setAction(args.at(3).toInt());
    QObject::connect(&run, &DownloadRun::ProgressValue, [](qint32) { KillStep::Next(); });
    QObject::connect(&run, &DownloadRun::StepTextChanged, [](const QString&) { KillStep::Next(); });
    if (!run.Create(config, &selection, &options))
        return 9;
    run.Connection().Rs232()->setTimeOutRx(300);
    run.Run();
    for (const QString& error : prompt.errors)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    std::printf("%lld\n", static_cast<long long>(KillStep::step));
    return int(run.Result());
}
