#pragma once

#include <QFile>

// A file whose writes are whole or fail with the system's reason. The system
// may take only a part of a write (the disk fills up in the middle of it);
// a plain QFile then answers with the shorter count and no error, and later
// reports "Unknown error". Here the rest is written at once, so the write
// that fails is the one the system refuses, and errorString() tells why
// ("No space left on device").
class WholeWriteFile : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 writeData(const char* data, qint64 len) override;
};
