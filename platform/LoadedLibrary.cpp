/*
 * Finds loaded libraries by walking the dynamic linker's list of objects, and compares two files
 * by content, with the cheap checks before the reading.
 */
#include "platform/LoadedLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <link.h>

namespace {

struct Search {
    QString fileName;
    QStringList paths;
};

int Visit(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    // The executable itself comes with an empty name.
    if (info->dlpi_name && *info->dlpi_name) {
        const QString path = QString::fromLocal8Bit(info->dlpi_name);
        if (QFileInfo(path).fileName() == search->fileName)
            search->paths << path;
    }
    // Zero lets the walk go on, so further copies of the library are listed too.
    return 0;
}

} // namespace

QStringList LoadedLibrary::Paths(const QString& fileName) {
    Search search{fileName, {}};
    dl_iterate_phdr(&Visit, &search);
    return search.paths;
}

bool LoadedLibrary::SameContents(const QString& first, const QString& second) {
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (!a.isFile() || !b.isFile())
        return false;
    if (a.canonicalFilePath() == b.canonicalFilePath())
        return true;
    if (a.size() != b.size())
        return false;
    QFile one(first);
    QFile two(second);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!one.atEnd()) {
        const QByteArray left = one.read(Chunk);
        // The second file is asked for just as many bytes as the first gave, so both stay in step.
        // An empty read before the end is an error and counts as different.
        if (left.isEmpty() || left != two.read(left.size()))
            return false;
    }
    return two.atEnd();
}
