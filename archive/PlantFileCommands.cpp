/*
 * Runs the save and open commands for plant files, from the user's choice of a file to the
 * archive. Each command is split in two: the first half asks the user, the second (ExportTo,
 * ImportFrom) works on a given path and needs no file dialog. The file's content is handled by a
 * CGestioneImpianti made for the one operation. Export turns a raised ProgramError into a warning,
 * while import turns a refused file into a rollback, a warning and the result 0.
 */
#include "archive/PlantFileCommands.h"

#include "archive/CGestioneImpianti.h"
#include "archive/GroupPassword.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/SystemFacts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

constexpr int TextFileFilter = 1006;
constexpr int TextNotCompatible = 1007;
constexpr int TextNotWritten = 1040;
constexpr int TextNoName = 1686;
const QString PlantFileSuffix = QStringLiteral("QDX");

// "QDX file (*.QDX)|*.QDX": the part the file dialog shows.
QString DialogFilter() {
    return LoadResString(TextFileFilter).section(QLatin1Char('|'), 0, 0);
}

void Warn(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, ProgramTitle(), text);
}

} // namespace

// Works character by character, then on the whole name: "A/B" becomes "A_B.QDX" and "..x" becomes
// "x.QDX".
QString PlantFileCommands::FileNameFor(const QString& plantName) {
    QString name;
    for (const QChar c : plantName)
        name += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                    ? QChar(u'_')
                    : c;
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Reached by an empty name, one of blanks or one of dots alone. The trimming is for the test
    // only, so blanks around a usable name stay. The resource text is used without its first
    // character.
    if (name.trimmed().isEmpty())
        name = LoadResString(TextNoName).mid(1);
    return name + u'.' + PlantFileSuffix;
}

QString PlantFileCommands::ProposedPath(const QString& plantName) {
    QString folder = ProgramInfo::programFolder();
    if (!QFileInfo(folder).isWritable())
        folder = SystemFacts::documentsFolder();
    return QDir(folder).filePath(FileNameFor(plantName));
}

bool PlantFileCommands::ExportPlant(qint32 IDImpianto, const QString& plantName, QWidget* parent) {
    // The passwords come first, so a refusal ends the command before any path is proposed or asked
    // for.
    if (!CheckPlantPassword(IDImpianto))
        return false;
    g_Trace->BugMessage(QStringLiteral("Export programma ") + plantName);
    // Splits the proposal into the folder where the dialog opens and the name it preselects.
    const QFileInfo proposed(ProposedPath(plantName));
    QFileDialog dialog(parent, QString(), proposed.absolutePath(), DialogFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without the suffix gets it, so that the open dialog lists the file.
    dialog.setDefaultSuffix(PlantFileSuffix);
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return ExportTo(dialog.selectedFiles().constFirst(), IDImpianto, plantName, parent);
}

bool PlantFileCommands::ExportTo(const QString& path, qint32 IDImpianto, const QString& plantName,
                                 QWidget* parent) {
    g_Trace->BugMessage(QStringLiteral("Nome file export: ") + path);
    // Only ProgramError is turned into a message here; an exception of another type passes on to
    // the caller.
    try {
        CGestioneImpianti set;
        return set.Export(path, IDImpianto, plantName);
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Err_cmdExportImpianto"));
        g_Trace->BugMessage(QStringLiteral("err.Number=") + QString::number(error.number()));
        g_Trace->BugMessage(QStringLiteral("err.Description=") + error.description());
        Warn(parent, FormatResString(TextNotWritten, path, error.description()));
        return false;
    }
}

qint32 PlantFileCommands::ImportPlant(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QString(), ProgramInfo::programFolder(), DialogFilter());
    if (path.isEmpty())
        return 0;
    return ImportFrom(path, parent);
}

qint32 PlantFileCommands::ImportFrom(const QString& path, QWidget* parent) {
    g_Trace->BugMessage(QStringLiteral("Nome file import: ") + path);
    // Opened before the plant row is made, so that row is undone together with the groups when the
    // import does not finish.
    DbTransaction transaction(*g_Connection);
    // The plant row has to exist first because Import attaches the groups to its id; the name and
    // kind are still unknown and are filled in afterwards.
    const qint32 IDImpianto = ArchiveCatalogue::NewPlant(*g_Connection, 0);
    QString name;
    qint16 kind = 0;
    CGestioneImpianti set;
    if (!set.Import(path, IDImpianto, name, kind)) {
        // Rolled back before the warning, so the transaction is not left open while the message
        // waits for the user.
        transaction.Rollback();
        g_Trace->BugMessage(QStringLiteral("Fallita operazione import da file ") + path);
        Warn(parent, FormatResString(TextNotCompatible, path));
        return 0;
    }
    g_Trace->BugMessage(
        QStringLiteral("Importata nuova configurazione; aggiornamento griglia configurazioni"));
    // Both values come out of the file through Import, and these updates belong to the same
    // transaction as the groups.
    ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Rename_Impianto, {name, IDImpianto});
    ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Update_TipoImpianto, {kind, IDImpianto});
    transaction.Commit();
    return IDImpianto;
}
