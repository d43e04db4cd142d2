/*
 * Appends bytes to a file through POSIX calls and closes it again before returning, with open and
 * write repeated when a signal interrupts them.
 */
#include "platform/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AppendFile::Result AppendFile::append(const QByteArray& path, const QByteArray& bytes, qint64 limit) {
    int fd;
    // O_APPEND places each write at the current end of the file, even when another process has
    // made it longer since the open.
    do
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Result::Failed;
    struct stat info {};
    Result result = Result::Failed;
    if (fstat(fd, &info) == 0) {
        // The size counts before the write: with a limit of 1000, a file of exactly 1000 bytes
        // still takes the line and grows past it.
        if (info.st_size > limit) {
            result = Result::TooLarge;
        } else {
            const char* data = bytes.constData();
            auto left = static_cast<size_t>(bytes.size());
            // One write takes a line whole; the loop only finishes one that a
            // signal or a full disk cut short.
            while (left > 0) {
                const ssize_t put = ::write(fd, data, left);
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    break;
                data += put;
                left -= static_cast<size_t>(put);
            }
            result = left == 0 ? Result::Written : Result::Failed;
        }
    }
    ::close(fd);
    return result;
}
