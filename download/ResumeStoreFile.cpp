#include "download/ResumeStoreFile.h"

#include "common/CTraceCode.h"
#include "download/ExportLedger.h"
#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString ResumeStoreFile::DefaultPath() {
    return QDir(ProgramInfo::programFolder()).filePath(QStringLiteral("ResumeDownload.dll"));
}

namespace {
const QString kSource = QStringLiteral("ResumeStoreFile");

[[noreturn]] void Raise(const QString& path, const QString& reason) {
    throw ProgramError::OfFile(ErrorNumber::PathFileAccessError, kSource, path, reason);
}
} // namespace

void ResumeStoreFile::Open(DbConnection& connection, const QString& path) {
    if (!QFileInfo::exists(path)) {
        g_Trace->BugMessage(QStringLiteral("Creo il file di resume: ") + path);
        // Made beside its name and renamed when complete, so a failure leaves no half store.
        const QString building = path + QStringLiteral(".new");
        QFile::remove(building);
        QFile file(building);
        if (!file.open(QIODevice::WriteOnly))
            Raise(building, file.errorString());
        file.close();
        {
            DbConnection maker;
            maker.Open(building);
            DbTransaction transaction(maker);
            // The script holds plain statements: no semicolon inside a text.
            static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
            const QString script = QString::fromUtf8(Schema).remove(comment);
            for (const QString& statement : script.split(u';', Qt::SkipEmptyParts))
                if (!statement.trimmed().isEmpty())
                    maker.Execute(statement.trimmed());
            transaction.Commit();
        }
        if (!file.rename(path))
            Raise(building, file.errorString());
    }
    // The store is written at every record: one that cannot be written
    // (a folder in its place, a read-only file or file system) is told
    // here with the system's reason.
    QFile store(path);
    if (!store.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        Raise(path, store.errorString());
    store.close();
    connection.Open(path);
    connection.Execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    connection.Execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // Stores made before the export ledger existed get its table here.
    ExportLedger::Prepare(connection);
}
