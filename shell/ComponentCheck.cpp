/*
 * Tries the run-time components one after another and gathers a text for each that fails, so an
 * empty list means that all passed. The helpers for driver, libraries and templates share one
 * convention: an empty string is success, anything else is the finished message. A failure does
 * not stop the round, so a single start reports all the gaps at once.
 */
#include "shell/ComponentCheck.h"

#include "platform/LoadedLibrary.h"
#include "platform/ProgramError.h"
#include "platform/WorkbookFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace {

QString SqliteFailure() {
    // A name of its own keeps the check from replacing the program's default connection.
    const QString name = QStringLiteral("ixa-component-check");
    QString failure;
    {
        // The object lives in an inner block because removeDatabase wants no QSqlDatabase of that
        // name left in use. Nothing is opened; an invalid object already tells that the driver is
        // missing.
        const QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!db.isValid())
            failure = QStringLiteral("QSQLITE (driver SQLite di Qt SQL): driver non disponibile");
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QString LibraryFailure(const QDir& folder, const QString& file) {
    const QString path = folder.filePath(file);
    // QLibrary tries other names when the file is missing; say plainly that it is.
    if (!QFileInfo(path).isFile())
        return file + QStringLiteral(" (libreria dei controlli): file non trovato");
    // The program links the control libraries: the copy in use is checked by
    // being in use, and another copy is compared with it, never loaded beside it.
    if (const QStringList loaded = LoadedLibrary::Paths(file); !loaded.isEmpty()) {
        // Contents decide, not paths: the same library loaded from another folder passes.
        if (LoadedLibrary::SameContents(loaded.first(), path))
            return QString();
        return file + QStringLiteral(" (libreria dei controlli): diversa dalla copia in uso ") +
               loaded.first();
    }
    // Destroying a QLibrary does not unload it, so a library loaded here stays in the process.
    QLibrary library(path);
    if (library.load())
        return QString();
    return file + QStringLiteral(" (libreria dei controlli): ") + library.errorString();
}

QString TemplateFailure(const QDir& folder, const QString& file, const QString& scratch) {
    try {
        WorkbookFile workbook;
        workbook.Create(folder.filePath(file), scratch + QStringLiteral("/check.xlsx"));
        // Closed inside the try, so a ProgramError raised at this point counts against the
        // template too.
        workbook.Close();
        return QString();
    } catch (const ProgramError& error) {
        return file + QStringLiteral(" (modello di cartella di lavoro): ") + QString::fromUtf8(error.what());
    }
}

} // namespace

const QStringList& ComponentCheck::ControlLibraries() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList files = {QStringLiteral("libCtrlForIXA.so"), QStringLiteral("libGridprint.so")};
    return files;
}

const QStringList& ComponentCheck::WorkbookTemplates() {
    static const QStringList files = {QStringLiteral("ModDat.dll"), QStringLiteral("ModDatFF.dll"),
                                      QStringLiteral("ModEven.dll")};
    return files;
}

QStringList ComponentCheck::Failures(const QString& programFolder) {
    const QDir folder(programFolder);
    QStringList failures;
    if (const QString failure = SqliteFailure(); !failure.isEmpty())
        failures << failure;
    if (QGuiApplication::platformName().isEmpty())
        failures << QStringLiteral("piattaforma grafica di Qt: nessun plugin caricato");
    for (const QString& file : ControlLibraries())
        if (const QString failure = LibraryFailure(folder, file); !failure.isEmpty())
            failures << failure;
    // The folder and the check.xlsx in it are removed when this function returns.
    const QTemporaryDir scratch;
    for (const QString& file : WorkbookTemplates())
        if (const QString failure = TemplateFailure(folder, file, scratch.path()); !failure.isEmpty())
            failures << failure;
    return failures;
}
