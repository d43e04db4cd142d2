/*
 * Streams the template into a QSaveFile, which gives the copy its final name only at commit. An
 * existing data file ends the work before the template is looked at, so a missing template matters
 * only when the data file is missing too.
 */
#include "shell/DataFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// A template of 150000 bytes is read as 65536, 65536 and 18928 bytes, then an empty chunk ends the
// loop.
constexpr qint64 ChunkBytes = 64 * 1024;

DataFileCopy::Result Fail(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return DataFileCopy::Result::Failed;
}
} // namespace

DataFileCopy::Result DataFileCopy::Ensure(const QString& folder, const QString& fileName,
                                          const QString& templateName, QString* reason) {
    const QDir dir(folder);
    const QString target = dir.filePath(fileName);
    if (QFileInfo::exists(target))
        return Result::Present;
    QFile source(dir.filePath(templateName));
    if (!source.exists())
        return Result::TemplateMissing;
    if (!source.open(QIODevice::ReadOnly))
        return Fail(reason, source.errorString());

    QSaveFile copy(target);
    // Never write straight into the data file, not even where a temporary file cannot be made.
    copy.setDirectWriteFallback(false);
    if (!copy.open(QIODevice::WriteOnly))
        return Fail(reason, copy.errorString());
    for (;;) {
        const QByteArray chunk = source.read(ChunkBytes);
        // An empty chunk means either the end or a read error. Without asking error(), a template
        // cut short by a failure would be committed as complete.
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError) {
                copy.cancelWriting();
                return Fail(reason, source.errorString());
            }
            break;
        }
        if (copy.write(chunk) != chunk.size()) {
            // Fetched before cancelWriting, so that the text still tells of the failed write.
            const QString text = copy.errorString();
            copy.cancelWriting();
            return Fail(reason, text);
        }
    }
    if (!copy.commit())
        return Fail(reason, copy.errorString());
    return Result::Created;
}
