#pragma once

#include <QByteArray>

// Appends to a file that is open only for the time of one write: one open
// (the file is created when missing), one size query on the open file, one
// write and one close, and nothing else. For logs that must lose nothing when
// the program ends abruptly and must cost little per line.
class AppendFile {
public:
    enum class Result { Written, TooLarge, Failed };

    // Writes `bytes` at the end of the file at `path` (in the file system's
    // encoding), unless it already holds more than `limit` bytes: then nothing
    // is written and the file is left as it is.
    static Result append(const QByteArray& path, const QByteArray& bytes, qint64 limit);
};
