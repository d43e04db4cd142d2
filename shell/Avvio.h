#pragma once

#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class DbConnection;
class FMain;
class FSplash;
class QLockFile;
class QTranslator;

// The start-up of the program: puts Qt's own texts into the edition's
// language, takes the one-instance lock, starts the trace,
// chooses the program font, shows the splash window while it makes sure the
// data files exist and checks what the program loads at run time, creates
// the archive connection and the main window, and shows the main window.
// The object keeps what it created (lock, connection, main window) for the
// run, so it lives as long as the event loop.
class Avvio {
public:
    // How long the splash window stays at least.
    static constexpr qint64 SplashMilliseconds = 3000;
    // The data files the program changes, and their templates.
    static constexpr const char* ArchiveFile = "InstrProgram.cfg";
    static constexpr const char* ArchiveTemplate = "InstrSetup.dll";
    static constexpr const char* TheftFile = "Cont.dll";
    static constexpr const char* TheftTemplate = "Tnoc.dll";

    Avvio();
    ~Avvio();
    Avvio(const Avvio&) = delete;
    Avvio& operator=(const Avvio&) = delete;

    // Runs the start-up. True when the main window is shown and the program
    // runs; false when it must end (a second instance, a data file that
    // cannot be made, a failure of a later step), after the user was told.
    bool Main();

    // The wait that keeps the splash window up, processing window messages;
    // tests put their own in its place.
    void setPause(std::function<void(qint64 milliseconds)> pause);
    // The command line the trace level is read from; the program's own
    // arguments when never set.
    void setCommandLine(const QString& commandLine);

    // The edition ("ENG", "DEU", ...) whose language Qt's own texts take;
    // English when never set.
    void setEdition(const QString& edition);
    // Where Qt's translations are looked for; Qt's own folder when never set.
    void setQtTranslationsFolder(const QString& folder);

    // The main window once created; null before and after a failed start.
    FMain* MainWindow() const;

    // The lock that lets one instance run: a file in the configuration folder,
    // shared by every edition.
    static QString LockFilePath();

private:
    bool TakeInstanceLock();
    bool EnsureDataFile(const QString& fileName, const QString& templateName);
    void CheckComponentRegistration();
    void EndWithMessage(const QString& text);
    void CloseSplash();

    // First, so that it ends last: every window of the run uses it.
    std::unique_ptr<QTranslator> m_QtTexts;
    std::unique_ptr<QLockFile> m_Lock;
    std::unique_ptr<FSplash> m_Splash;
    std::unique_ptr<DbConnection> m_Connection;
    QPointer<FMain> m_Main;
    std::function<void(qint64)> m_Pause;
    QString m_CommandLine;
    bool m_CommandLineSet = false;
    QString m_Edition;
    QString m_QtTranslationsFolder;
    bool m_Hourglass = false;
};
