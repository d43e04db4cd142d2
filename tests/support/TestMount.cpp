/*
 * Mounts a tmpfs over a folder through the Linux mount calls and detaches it on destruction. Fill
 * and Unfill switch it between full and free by means of one filler file.
 */
#include "tests/support/TestMount.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

TestMount::~TestMount() {
    // Lazily, so a file a failed test left open does not keep it.
    ::umount2(QFile::encodeName(m_Folder).constData(), MNT_DETACH);
}

std::unique_ptr<TestMount> TestMount::Tmpfs(const QString& folder, qint64 bytes, bool readOnly,
                                            QString* why) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    unsigned long flags = MS_NOSUID | MS_NODEV;
    if (readOnly)
        flags |= MS_RDONLY;
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags, options.constData()) != 0) {
        if (why)
            *why = QStringLiteral("no tmpfs can be mounted on %1 (%2)")
                       .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // The object is made only once the mount has succeeded, so its destructor has something to
    // unmount. The private constructor rules out make_unique.
    return std::unique_ptr<TestMount>(new TestMount(folder));
}

QString TestMount::FillerPath() const {
    return QDir(m_Folder).filePath(QStringLiteral(".filler"));
}

bool TestMount::Fill() {
    QFile filler(FillerPath());
    // Append keeps what an earlier Fill wrote and goes on from there. Unbuffered sends each write
    // straight to the file, so a short count shows at once that space ran out.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last block may have gone in part: the rest, byte by byte.
    while (filler.write("f", 1) == 1) {
    }
    return true;
}

void TestMount::Unfill() {
    QFile::remove(FillerPath());
}
