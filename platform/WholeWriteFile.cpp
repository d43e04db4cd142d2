/*
 * Repeats the base write on the remaining bytes until all are taken, so a caller gets len or -1.
 */
#include "platform/WholeWriteFile.h"

qint64 WholeWriteFile::writeData(const char* data, qint64 len) {
    qint64 done = 0;
    while (done < len) {
        const qint64 written = QFile::writeData(data + done, len - done);
        if (written < 0)
            return -1;
        // Without progress the loop might never end.
        if (written == 0) {
            setErrorString(QStringLiteral("No byte of the write was taken."));
            return -1;
        }
        done += written;
    }
    return done;
}
