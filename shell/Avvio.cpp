/*
 * Brings the program up in a fixed order and owns what it made until the event loop is over. Main
 * installs the Qt translator, takes the lock file and starts the trace; under a wait cursor and
 * the splash it then makes the data files, the connection and the main window. A refusal or an
 * exception on the way goes through EndWithMessage, which clears the screen of cursor, splash and
 * window before Main returns false. g_Connection only borrows the connection held here, so this
 * object has to outlive the windows that use it.
 */
#include "shell/Avvio.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "platform/DbConnection.h"
#include "platform/EndSignal.h"
#include "platform/MessageWait.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "shell/ComponentCheck.h"
#include "shell/DataFileCopy.h"
#include "shell/FMain.h"
#include "shell/FSplash.h"
#include "shell/InitTrace.h"
#include "shell/QtTranslation.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QTranslator>

namespace {
constexpr int TextVersion = 303;
constexpr int TextFileMissing = 2503;
constexpr int TextFileNotMade = 2504;
constexpr int TextAlreadyRunning = 2505;
constexpr int TextLockFailed = 2506;

// A box of a start-up that ends the program. The end of the session closes
// it, so that a log-out while it is shown leaves no process behind.
void ShowEndingBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, ProgramTitle(), text, QMessageBox::Ok);
    // A rejected box ends its exec loop, so a session that ends lets the start-up return. The link
    // goes away with the box.
    QObject::connect(&EndSignal::instance(), &EndSignal::EndRequested, &box, &QMessageBox::reject);
    box.exec();
}
} // namespace

Avvio::Avvio()
    : m_Pause([](qint64 milliseconds) { MessageWait::waitFor(milliseconds); }),
      m_QtTranslationsFolder(QtTranslation::Folder()) {}

// The window is deleted in the body, while the connection is still there; members are destroyed
// only after the body. m_Main is a QPointer, so a window that is already gone reads as null and
// the delete does nothing.
Avvio::~Avvio() {
    CloseSplash();
    delete m_Main;
    // Cleared only while it still names this object's connection; a pointer set by someone else
    // stays.
    if (g_Connection == m_Connection.get())
        g_Connection = nullptr;
    if (m_Hourglass)
        QApplication::restoreOverrideCursor();
}

void Avvio::setPause(std::function<void(qint64)> pause) {
    m_Pause = std::move(pause);
}

// The separate flag makes an empty command line count as given, so Main passes it on instead of
// letting InitTrace use its default.
void Avvio::setCommandLine(const QString& commandLine) {
    m_CommandLine = commandLine;
    m_CommandLineSet = true;
}

void Avvio::setEdition(const QString& edition) {
    m_Edition = edition;
}

void Avvio::setQtTranslationsFolder(const QString& folder) {
    m_QtTranslationsFolder = folder;
}

FMain* Avvio::MainWindow() const {
    return m_Main;
}

QString Avvio::LockFilePath() {
    return QFileInfo(SettingsStore::filePath()).dir().filePath(QStringLiteral("Ixa-LumenDesk.lock"));
}

bool Avvio::Main() {
    // Before the first box; a translation that is missing is traced once the
    // trace runs.
    QString qtTextsFailure;
    m_QtTexts =
        QtTranslation::Install(QtTranslation::LanguageOf(m_Edition), m_QtTranslationsFolder, &qtTextsFailure);
    // Before the trace: a second instance of the same edition would start the
    // first one's trace file anew.
    if (!TakeInstanceLock())
        return false;
    try {
        const QString version = ProgramTitle() + u' ' + LoadResString(TextVersion);
        if (m_CommandLineSet)
            InitTrace(version, m_CommandLine);
        else
            InitTrace(version);
        g_Trace->BugMessage(QStringLiteral("Inizio IXA-LumenDesk"));
        if (!qtTextsFailure.isEmpty())
            g_Trace->BugMessage(QStringLiteral("Testi di Qt in inglese: ") + qtTextsFailure);
        InitProgramFont();

        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Records that one restore is owed. Qt stacks override cursors, so each set needs exactly
        // one restore, here or in EndWithMessage or the destructor.
        m_Hourglass = true;
        g_Trace->BugMessage(QStringLiteral("Mostra splash window"));
        m_Splash = std::make_unique<FSplash>();
        m_Splash->ShowNow();

        g_Trace->BugMessage(QStringLiteral("Verifica esistenza DB..."));
        // Has to come before the window is shown, because the window's load opens this very file.
        if (!EnsureDataFile(QString::fromLatin1(ArchiveFile), QString::fromLatin1(ArchiveTemplate)))
            return false;
        g_Trace->BugMessage(QStringLiteral("Verifica esistenza Cont.dll..."));
        if (!EnsureDataFile(QString::fromLatin1(TheftFile), QString::fromLatin1(TheftTemplate)))
            return false;

        g_Trace->BugMessage(QStringLiteral("Crea oggetto connection."));
        m_Connection = std::make_unique<DbConnection>();
        // Set before the window is shown: FMain::OpenArchive reaches the archive through this
        // global and treats null as an error.
        g_Connection = m_Connection.get();
        g_Trace->BugMessage(QStringLiteral("Crea form"));
        m_Main = new FMain();
        CheckComponentRegistration();
        // Waits after the work is done, so the splash stays for the 3000 ms plus the time the work
        // took.
        m_Pause(SplashMilliseconds);
        CloseSplash();

        g_Trace->BugMessage(QStringLiteral("Visualizza form main"));
        // The first show also runs FMain::Load. An archive that cannot be used is handled there:
        // the window hides and queues an exit with code 1, which takes effect once the event loop
        // runs.
        m_Main->show();
        g_Trace->BugMessage(QStringLiteral("Sub Main() step 1"));
        QApplication::restoreOverrideCursor();
        m_Hourglass = false;
        g_Trace->BugMessage(QStringLiteral("End Sub Main()"));
        return true;
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Errore nell'avvio: ") + QString::number(error.number()) + u' ' +
                            error.description());
        EndWithMessage(error.description());
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("Errore nell'avvio: ") + QString::fromLocal8Bit(error.what()));
        EndWithMessage(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

bool Avvio::TakeInstanceLock() {
    const QString path = LockFilePath();
    // QLockFile does not make the folder, which may be absent on a first run.
    QDir().mkpath(QFileInfo(path).path());
    auto lock = std::make_unique<QLockFile>(path);
    // The lock is held for the whole run: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    // A timeout of 0 means one try without waiting. On success m_Lock takes the lock over and
    // holds it until this object ends.
    if (lock->tryLock(0)) {
        m_Lock = std::move(lock);
        return true;
    }
    // LockFailedError means another process holds the lock; other errors mean the file itself
    // could not be made, so that text names the path.
    if (lock->error() == QLockFile::LockFailedError)
        ShowEndingBox(QMessageBox::Warning, LoadResString(TextAlreadyRunning));
    else
        ShowEndingBox(QMessageBox::Critical, FormatResString(TextLockFailed, QDir::toNativeSeparators(path)));
    return false;
}

// The user has been told by the time this returns false, so Main just returns.
bool Avvio::EnsureDataFile(const QString& fileName, const QString& templateName) {
    QString reason;
    switch (DataFileCopy::Ensure(ProgramInfo::programFolder(), fileName, templateName, &reason)) {
    case DataFileCopy::Result::Present:
    case DataFileCopy::Result::Created:
        return true;
    case DataFileCopy::Result::TemplateMissing:
        g_Trace->BugMessage(QStringLiteral("File di sistema non trovato: ") + templateName);
        EndWithMessage(FormatResString(TextFileMissing, templateName));
        return false;
    case DataFileCopy::Result::Failed:
        g_Trace->BugMessage(QStringLiteral("Impossibile creare ") + fileName + QStringLiteral(": ") + reason);
        EndWithMessage(FormatResString(TextFileNotMade, fileName, reason));
        return false;
    }
    return false;
}

// A failing component is only traced; the start-up goes on without it.
void Avvio::CheckComponentRegistration() {
    for (const QString& failure : ComponentCheck::Failures(ProgramInfo::programFolder()))
        g_Trace->BugMessage(QStringLiteral("Impossibile caricare il componente ") + failure);
}

void Avvio::EndWithMessage(const QString& text) {
    // The wait cursor goes before the box that wants a click, and the cleared flag keeps the
    // destructor from restoring a second time.
    if (m_Hourglass) {
        QApplication::restoreOverrideCursor();
        m_Hourglass = false;
    }
    ShowEndingBox(QMessageBox::Critical, text);
    CloseSplash();
    // The QPointer turns null here, so MainWindow() gives null and the destructor finds nothing to
    // delete.
    delete m_Main;
}

// May be called again at any time: after the first call there is no splash left to unload.
void Avvio::CloseSplash() {
    if (m_Splash)
        m_Splash->Unload();
    m_Splash.reset();
}
