/*
 * Checks the program's start-up in two ways: as edition processes running in the test's program
 * folder, and inside the test process through an Avvio object whose splash wait is replaced by a
 * recorder. Both ways read the trace file to learn how far the start-up came and in which order.
 * Runs inside the test process share g_Trace and g_Connection and compete for one lock file, so a
 * run is destroyed before the next may start, and the trace is silenced afterwards. Other tests
 * look at the trace set-up, string tables, version resources and component check on their own.
 */
#include "common/CTraceCode.h"
#include "common/CVersion.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "platform/DbConnection.h"
#include "platform/LoadedLibrary.h"
#include "platform/StringTable.h"
#include "platform/VersionResource.h"
#include "printing/CPrintDlg.h"
#include "shell/Avvio.h"
#include "shell/ComponentCheck.h"
#include "shell/FMain.h"
#include "shell/FSplash.h"
#include "shell/InitTrace.h"
#include "tests/printing/TestPrinters.h"
#include "tests/shell/StartupFixture.h"
#include "tests/support/EditionStrings.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WidgetTestTools.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Trace lines of the start-up itself, in the order it writes them.
const QStringList StartupLines = {
    "Inizio IXA-LumenDesk",           "Mostra splash window",     "Verifica esistenza DB...",
    "Verifica esistenza Cont.dll...", "Crea oggetto connection.", "Crea form",
    "Visualizza form main",           "Sub Main() step 1",        "End Sub Main()"};

// Where each start-up line stands in the trace; -1 when it is missing.
QList<qsizetype> PositionsOf(const QStringList& trace, const QStringList& wanted) {
    // Whole lines are matched and the first occurrence counts. Callers must look for -1 before
    // they test the order: {-1, 15, 16} is sorted although its first line is missing.
    QList<qsizetype> at;
    for (const QString& line : wanted)
        at << trace.indexOf(line);
    return at;
}

// An edition started as a process in the test's program folder (so the trace
// lands there), with its own configuration folder.
struct Edition {
    // Full program name such as "Ixa-LumenDeskENG", set by start(). trace() builds on it and gives
    // "Ixa-LumenDeskENG.DBG", so it has no meaning before start().
    QString name;
    // The unique_ptr together with the destructor below makes an Edition neither copyable nor
    // movable. A vector of them therefore has to get its size when it is built and cannot grow.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    QString trace() const { return StartupFixture::ProgramFile(name + ".DBG"); }

    void start(const QString& edition, const QStringList& arguments, const QString& configFolder) {
        name = "Ixa-LumenDesk" + edition;
        // A failed ASSERT leaves start() but not the calling test. The process then is not
        // running, so reachesEventLoop() returns false at once and the test fails there as well.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(IXA_PROGRAM_DIR) + "/" + name, StartupFixture::ProgramFile(name)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform draws into memory, so the program needs no display server.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", configFolder);
        process->setProcessEnvironment(env);
        process->start(StartupFixture::ProgramFile(name), arguments);
        ASSERT_TRUE(process->waitForStarted());
    }

    // Waits until the start-up has shown the main window; the program then
    // lives in its event loop until it is ended.
    bool reachesEventLoop() {
        // The loop gives up after 60 seconds, or earlier when the process ends, so a crash during
        // start-up does not cost the full wait.
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && process->state() == QProcess::Running) {
            if (TestFiles::lines(trace()).contains("End Sub Main()")) {
                // Still there a moment later: the splash closing did not end it.
                QTest::qWait(500);
                return process->state() == QProcess::Running;
            }
            // qWait() runs the event loop, through which QProcess learns that its program has
            // ended. With a plain sleep, state() would stay at Running after a crash.
            QTest::qWait(50);
        }
        return false;
    }

    ~Edition() {
        // A program that has reached its event loop does not end by itself, so it is killed, and
        // waited for before the QProcess is destroyed. For an Edition that never started, both
        // calls do nothing.
        process->kill();
        process->waitForFinished();
    }
};

// The test process holds the trace the start-up makes; keep it quiet afterwards.
struct QuietTraceAfterwards {
    // g_Trace is read when the guard ends, not when it is made, so the guard silences the trace
    // object that InitTrace has put there in the meantime.
    ~QuietTraceAfterwards() { g_Trace->setBugTraceMode(CTraceCode::tmNoTrace); }
};

} // namespace

TEST(Startup, EditionStartsInAFolderOfTemplatesAndLivesInItsEventLoop) {
    // Just the two data-file templates are staged. The edition has to reach its event loop without
    // the workbook templates and control libraries.
    StartupFixture::Stage({"InstrSetup.dll", "Tnoc.dll"});
    Edition eng;
    eng.start("ENG", {"/DEBUG_ALL"}, TestFolders::configFolder());
    ASSERT_TRUE(eng.reachesEventLoop()) << eng.process->readAllStandardError().toStdString();

    const QStringList lines = TestFiles::lines(eng.trace());
    // The trace begins with a head of 15 lines, indexes 0 to 14, the last being the program
    // version. The size is asserted because the fixed indexes below would otherwise read past the
    // end.
    ASSERT_GE(lines.size(), 15);
    EXPECT_TRUE(QRegularExpression("^Effettuata nuova esecuzione: \\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Memoria fisica libera: "));
    EXPECT_TRUE(lines[12].startsWith("Nome macchina: "));
    EXPECT_EQ(lines[14], "Ixa-LumenDesk Version 1.222.1");
    const QList<qsizetype> at = PositionsOf(lines, StartupLines);
    EXPECT_FALSE(at.contains(-1)) << lines.join('\n').toStdString();
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << lines.join('\n').toStdString();
    {
        // The block ends this connection before the process is killed and a second start-up works
        // on the same archive. Zero rows show that a new archive holds no plant.
        DbConnection archive;
        archive.Open(StartupFixture::ProgramFile("InstrProgram.cfg"));
        EXPECT_EQ(ArchiveCatalogue::RowCount(archive, ArchiveCatalogue::ListaImpianti), 0);
    }
    // Cont.dll was never staged: the start-up has to make it as an exact copy of Tnoc.dll.
    EXPECT_EQ(TestFiles::read(StartupFixture::ProgramFile("Cont.dll")),
              TestFiles::read(StartupFixture::ProgramFile("Tnoc.dll")));
    // Killed: the lock stays behind with a process that is gone, and the next
    // start takes it over.
    eng.process->kill();
    eng.process->waitForFinished();
    ASSERT_TRUE(QFile::exists(Avvio::LockFilePath()));
    // Made before the second Avvio and so destroyed after it: the trace is silenced once that run
    // has been torn down.
    QuietTraceAfterwards quiet;
    Avvio again;
    // An empty pause function skips the splash wait, whose length does not matter here.
    again.setPause([](qint64) {});
    EXPECT_TRUE(again.Main());
}

TEST(Startup, EveryEditionStarts) {
    StartupFixture::Stage({"InstrSetup.dll", "Tnoc.dll"});
    // The four programs are started before the first one is waited for, so they run side by side.
    // Their names differ, which gives each its own trace file, and the end of the vector kills
    // them.
    std::vector<Edition> editions(4);
    const char* names[] = {"DEU", "ITA", "ESP", "FRA"};
    for (int i = 0; i < 4; ++i) {
        // One configuration folder each, so that they do not refuse each other.
        const QString config = TestFolders::configFolder() + "/" + names[i];
        QDir().mkpath(config);
        editions[i].start(names[i], {}, config);
    }
    for (Edition& edition : editions) {
        EXPECT_TRUE(edition.reachesEventLoop()) << edition.name.toStdString();
        EXPECT_TRUE(TestFiles::lines(edition.trace()).contains("Inizio IXA-LumenDesk"))
            << edition.name.toStdString() << ": the normal level is the default";
    }
}

TEST(Startup, EachEditionCarriesItsLanguageAsRevision) {
    const struct {
        const char* edition;
        quint32 language;
    } editions[] = {{"ITA", 0}, {"ENG", 1}, {"ESP", 2}, {"DEU", 3}, {"FRA", 4}};
    for (const auto& e : editions) {
        const QString path = QStringLiteral(IXA_PROGRAM_DIR) + "/Ixa-LumenDesk" + e.edition;
        const VersionResource block = VersionResource::read(path);
        ASSERT_EQ(block.status(), VersionResource::Status::Block) << e.edition;
        EXPECT_EQ(block.word(VersionResource::FileVersionLS) & 0xFFFF, e.language) << e.edition;
        // The same number is read a second time through CVersion, which has to put all four parts
        // together as text.
        CVersion version;
        version.Create(path);
        EXPECT_EQ(version.FullFileVersion(), "1.222.1." + QString::number(e.language)) << e.edition;
    }
}

TEST(Startup, InitTraceWithoutSwitchSelectsNormalFileTrace) {
    QuietTraceAfterwards quiet;
    CTraceCode* before = g_Trace;
    // A command line of blanks must count as one without a switch.
    InitTrace("Ixa-LumenDesk Version 1.222.1", "  ");
    EXPECT_NE(g_Trace, before);
    EXPECT_EQ(g_Trace->BugMode(), CTraceCode::bmTraceFile);
    EXPECT_EQ(g_Trace->BugTraceMode(), CTraceCode::tmTraceNormal);
    EXPECT_EQ(g_Trace->BugProgramVersion(), "Ixa-LumenDesk Version 1.222.1");
    const QStringList lines = TestFiles::lines(g_Trace->BugFileName());
    // Exactly 15 lines: InitTrace writes the head and nothing after it.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[14], "Ixa-LumenDesk Version 1.222.1");

    // Neither an unrelated switch nor one written with a dash may change the level; both end at
    // the normal trace.
    for (const char* other : {"/NOLOGO", "-debug"}) {
        InitTrace("X", other);
        EXPECT_EQ(g_Trace->BugTraceMode(), CTraceCode::tmTraceNormal) << other;
    }
    InitTrace("X", "/debug_all");
    EXPECT_EQ(g_Trace->BugTraceMode(), CTraceCode::tmTraceAll);
}

TEST(Startup, EditionTablesHoldTheSameIds) {
    int bad = 0;
    // English is the reference for the other four tables. It must not be empty, since two empty
    // tables would compare as equal.
    const auto english = EditionStrings("ENG", &bad);
    EXPECT_EQ(bad, 0);
    EXPECT_GT(english.size(), 0);
    for (const char* lang : {"DEU", "ITA", "ESP", "FRA"}) {
        const auto other = EditionStrings(lang, &bad);
        EXPECT_EQ(bad, 0) << lang;
        // keys() of a hash come in no fixed order, so both lists are sorted before the comparison.
        // An id missing on either side, or one too many, makes them differ.
        QList<int> englishIds = english.keys(), otherIds = other.keys();
        std::sort(englishIds.begin(), englishIds.end());
        std::sort(otherIds.begin(), otherIds.end());
        EXPECT_EQ(englishIds, otherIds) << lang;
    }
}

// The start-up in the test process, with the splash wait recorded instead of waited.
class AvvioTest : public ::testing::Test {
protected:
    // Runs before each test, and is called again by the tests that loop over several start-ups.
    // The new Avvio is built before the assignment drops the old one, which is why those loops
    // reset avvio at the end of a pass: a finished run must have let go of the lock by then.
    void SetUp() override {
        pauses.clear();
        splashShownDuringPause = false;
        // Starts with the value the test rejects, as does splashShownDuringPause. If the pause
        // function were never called, the checks would fail instead of passing unnoticed.
        mainShownDuringPause = true;
        avvio = std::make_unique<Avvio>();
        avvio->setCommandLine(QString());
        // Main() calls this in place of the splash wait, in the middle of the start-up. What holds
        // at that moment is gone when Main() returns, so it is stored here and checked by the test
        // later.
        avvio->setPause([this](qint64 ms) {
            pauses << ms;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<FSplash*>(window) && window->isVisible())
                    splashShownDuringPause = true;
            // False both when there is no main window yet and when there is one that is still
            // hidden.
            mainShownDuringPause = avvio->MainWindow() && avvio->MainWindow()->isVisible();
            archiveDuringPause = TestFiles::read(StartupFixture::ProgramFile("InstrProgram.cfg"));
            // True needs an existing connection that is not open; a null g_Connection gives false.
            connectionClosedDuringPause = g_Connection && !g_Connection->IsOpen();
        });
    }
    void TearDown() override { g_Trace->setBugTraceMode(CTraceCode::tmNoTrace); }

    static bool SplashVisible() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<FSplash*>(window) && window->isVisible())
                return true;
        return false;
    }
    QStringList Trace() const { return TestFiles::lines(g_Trace->BugFileName()); }

    std::unique_ptr<Avvio> avvio;
    QList<qint64> pauses;
    bool splashShownDuringPause = false;
    bool mainShownDuringPause = true;
    QByteArray archiveDuringPause;
    bool connectionClosedDuringPause = false;
};

TEST_F(AvvioTest, FolderOfTemplatesGetsItsDataFilesAndShowsTheMainWindowAfterTheSplash) {
    StartupFixture::Stage(StartupFixture::Everything());
    avvio->setCommandLine("/debug_all");
    // Main() returns once the main window is shown and does not stay in the event loop, so the
    // test can look at the running program.
    ASSERT_TRUE(avvio->Main());

    EXPECT_EQ(g_Trace->BugTraceMode(), CTraceCode::tmTraceAll);
    // The list must hold exactly one entry: a single wait of 3000 ms.
    EXPECT_EQ(pauses, QList<qint64>{3000});
    EXPECT_TRUE(splashShownDuringPause);
    EXPECT_FALSE(mainShownDuringPause);
    EXPECT_FALSE(SplashVisible());
    ASSERT_NE(avvio->MainWindow(), nullptr);
    EXPECT_TRUE(avvio->MainWindow()->isVisible());
    // Qt keeps override cursors on a stack, and overrideCursor() is null when the stack is empty,
    // so every hourglass that was set must have been taken back.
    EXPECT_FALSE(QApplication::overrideCursor()) << "the hourglass is back to normal";

    // Before the main window loaded, the data files were the templates' copies
    // and the connection of the run existed, not yet open.
    EXPECT_EQ(archiveDuringPause, TestFiles::read(StartupFixture::ProgramFile("InstrSetup.dll")));
    EXPECT_EQ(TestFiles::read(StartupFixture::ProgramFile("Cont.dll")),
              TestFiles::read(StartupFixture::ProgramFile("Tnoc.dll")));
    EXPECT_TRUE(connectionClosedDuringPause);
    // The main window's load opens it; where it has not, the archive opens all the same.
    ASSERT_NE(g_Connection, nullptr);
    if (!g_Connection->IsOpen())
        g_Connection->Open(StartupFixture::ProgramFile("InstrProgram.cfg"));
    // Comparing QFileInfo objects compares the files meant, not the spelling of their paths.
    EXPECT_EQ(QFileInfo(g_Connection->Path()), QFileInfo(StartupFixture::ProgramFile("InstrProgram.cfg")));
    EXPECT_EQ(ArchiveCatalogue::RowCount(*g_Connection, ArchiveCatalogue::ListaImpianti), 0);
    // Remembered for the comparison after the run has ended; it is not dereferenced again.
    const DbConnection* connection = g_Connection;

    const QStringList trace = Trace();
    const QList<qsizetype> at = PositionsOf(trace, StartupLines);
    EXPECT_FALSE(at.contains(-1)) << trace.join('\n').toStdString();
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << trace.join('\n').toStdString();
    EXPECT_FALSE(trace.join('\n').contains("Impossibile caricare il componente"));

    avvio.reset();
    EXPECT_NE(g_Connection, connection) << "no pointer to the ended run's connection is left";
}

TEST_F(AvvioTest, DataFileCases) {
    // The last two columns show the order of the copies. Without InstrSetup.dll the start-up stops
    // before it reaches Cont.dll, so neither file exists although Tnoc.dll is there. Without
    // Tnoc.dll the archive has already been made when the start-up stops, so archiveAfter is true
    // and theftAfter false.
    const struct {
        const char* what;
        QStringList staged;
        bool archiveWithPlant; // an archive with one plant is there at start
        bool runs;
        QString messageNames; // the file message 2503 names; empty: no message
        bool archiveAfter, theftAfter;
    } cases[] = {
        {"archive present, anti-theft file missing",
         {"InstrSetup.dll", "Tnoc.dll"},
         true,
         true,
         "",
         true,
         true},
        {"no archive template", {"Tnoc.dll"}, false, false, "InstrSetup.dll", false, false},
        {"no anti-theft template", {"InstrSetup.dll"}, false, false, "Tnoc.dll", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy() refuses to overwrite, so Stage() would fail on files left by the case
        // before. An archive left over would also hide that its template is missing.
        QDir(TestFolders::programFolder()).removeRecursively();
        QDir().mkpath(TestFolders::programFolder());
        QFile::remove(Avvio::LockFilePath());
        StartupFixture::Stage(c.staged);
        const QString archive = StartupFixture::ProgramFile("InstrProgram.cfg");
        // The archive is made from the template and given one plant. The count of 1 after the run
        // proves that the start-up kept it, as a new copy of the template would have none.
        if (c.archiveWithPlant) {
            ASSERT_TRUE(QFile::copy(StartupFixture::ProgramFile("InstrSetup.dll"), archive));
            DbConnection db;
            db.Open(archive);
            ArchiveCatalogue::NewPlant(db, 0);
        }
        SetUp();
        // Must exist before Main(): an error message blocks there until the log's timer closes it.
        MessageBoxLog boxes;

        EXPECT_EQ(avvio->Main(), c.runs);
        EXPECT_EQ(avvio->MainWindow() != nullptr, c.runs);
        EXPECT_FALSE(SplashVisible());
        EXPECT_FALSE(QApplication::overrideCursor());
        if (c.messageNames.isEmpty()) {
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            // Asserted, not just expected, because the lines below read the first box.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, FormatResString(2503, c.messageNames));
            EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
            EXPECT_EQ(boxes.boxes()[0].title, "Ixa-LumenDesk");
            EXPECT_TRUE(pauses.isEmpty()) << "the program ends without waiting";
        }
        EXPECT_EQ(QFile::exists(StartupFixture::ProgramFile("InstrProgram.cfg")), c.archiveAfter);
        EXPECT_EQ(QFile::exists(StartupFixture::ProgramFile("Cont.dll")), c.theftAfter);
        if (c.archiveWithPlant) {
            DbConnection db;
            db.Open(archive);
            EXPECT_EQ(ArchiveCatalogue::RowCount(db, ArchiveCatalogue::ListaImpianti), 1) << "kept as it was";
        }
        // Ends the run before the next case empties the folder and starts another one.
        avvio.reset();
    }
}

// A copy cut short by the file-size limit: the program ends with a message and
// no partial archive is left under any name.
TEST_F(AvvioTest, FailedCopyIsReportedAndLeavesNoHalfFile) {
    StartupFixture::Stage({"InstrSetup.dll", "Tnoc.dll"});
    const QStringList before = StartupFixture::ProgramFolderEntries();
    const qint64 templateSize = QFileInfo(StartupFixture::ProgramFile("InstrSetup.dll")).size();
    // The limit is half the template, so more than 4096 bytes: for a template of 20000 bytes the
    // copy breaks off at 10000. The limit holds for every file the process writes, the trace
    // included.
    ASSERT_GT(templateSize, 8192);
    MessageBoxLog boxes;

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The soft limit alone is lowered. The hard limit keeps its value, so that the process may
    // raise the soft one again without special rights.
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(templateSize / 2);
    // By default SIGXFSZ ends the process that writes past the limit. When it is ignored, the
    // write fails with an error that the start-up can report. It has to be ignored before the
    // limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later: an ASSERT at this place could leave the test with the
    // limit still lowered for the tests that follow.
    const bool runs = avvio->Main();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(runs);
    EXPECT_EQ(avvio->MainWindow(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("System file InstrProgram.cfg cannot be created: "))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[0].icon, QMessageBox::Critical);
    QStringList after = StartupFixture::ProgramFolderEntries();
    // The trace is the one file a failed start-up may add. The listing includes hidden files, so a
    // temporary copy with a leading dot would be noticed too.
    after.removeAll("Ixa-LumenDeskTest.DBG");
    EXPECT_EQ(after, before);
}

TEST_F(AvvioTest, SecondInstanceIsRefusedUntilTheFirstEnds) {
    StartupFixture::Stage({"InstrSetup.dll", "Tnoc.dll"});
    ASSERT_TRUE(avvio->Main());
    // Taken before the second start, to show afterwards that not one line was added or lost.
    const QStringList firstTrace = Trace();

    MessageBoxLog boxes;
    // Both objects live in the same process, so the refusal depends on the running Avvio and not
    // on the process id.
    Avvio second;
    second.setPause([](qint64) {});
    EXPECT_FALSE(second.Main());
    EXPECT_EQ(second.MainWindow(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, LoadResString(2505));
    // The refused one did not start the running one's trace anew.
    EXPECT_EQ(TestFiles::lines(StartupFixture::ProgramFile("Ixa-LumenDeskTest.DBG")), firstTrace);

    // Destroying the first run frees the lock. The third start then succeeds, and the count of
    // boxes staying at 1 shows that it raised no message.
    avvio.reset();
    Avvio third;
    third.setPause([](qint64) {});
    EXPECT_TRUE(third.Main());
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// The start-up puts Qt's own texts into the edition's language: the buttons
// of a Yes/No box and the print dialog as the program opens them, in the
// edition's words (pictures QtTexts-<box>_<edition>.png). English is Qt's
// own, and Qt's texts are English again once the start-up has ended.
TEST_F(AvvioTest, QtTextsTakeTheLanguageOfTheEdition) {
    StartupFixture::Stage({"InstrSetup.dll", "Tnoc.dll"});
    // Declared before the printers and so destroyed after them, as their output path lies in this
    // folder.
    QTemporaryDir folder;
    TestPrinters printers({QStringLiteral("PDF")}, folder.filePath(QStringLiteral("out.pdf")));
    const struct {
        const char* edition;
        QString yes, no, print;
    } editions[] = {{"ENG", "&Yes", "&No", "Print"},
                    {"DEU", "&Ja", "&Nein", "Drucken"},
                    {"ITA", "&Sì", "&No", "Stampa"},
                    {"ESP", "&Sí", "&No", "Imprimir"},
                    {"FRA", "&Oui", "&Non", "Imprimer"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.edition);
        const QString edition = QString::fromLatin1(e.edition);
        SetUp();
        // Has to come before Main(), which installs the translation for the edition.
        avvio->setEdition(edition);
        ASSERT_TRUE(avvio->Main());
        EXPECT_FALSE(Trace().join('\n').contains("Testi di Qt")) << "every edition's translation is there";

        QString yes, no;
        // Set up before the box opens, because question() blocks until it is answered. The handler
        // runs inside that call, so the local variables it refers to are still alive.
        HandleNextDialog(
            [&](QDialog* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                ASSERT_NE(box, nullptr);
                // The texts are read here because the box is gone when question() returns.
                yes = box->button(QMessageBox::Yes)->text();
                no = box->button(QMessageBox::No)->text();
                WidgetTest::SaveShot(*box, "QtTexts-YesNo_" + edition);
                // Clicking No closes the box and gives the result that is expected from question()
                // below.
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            },
            false);
        const QHash<int, QString> table = EditionStrings(edition);
        EXPECT_EQ(QMessageBox::question(avvio->MainWindow(), table.value(301), table.value(2500),
                                        QMessageBox::Yes | QMessageBox::No),
                  QMessageBox::No);
        EXPECT_EQ(yes, e.yes);
        EXPECT_EQ(no, e.no);

        QString title;
        // This handler notes the title, saves a picture and presses nothing; ShowPrintDlg() is
        // then expected to return false.
        HandleNextDialog(
            [&](QDialog* dialog) {
                title = dialog->windowTitle();
                WidgetTest::SaveShot(*dialog, "QtTexts-PrintDialog_" + edition);
            },
            false);
        CPrintDlg printer;
        EXPECT_FALSE(printer.ShowPrintDlg());
        EXPECT_EQ(title, e.print);
        avvio.reset();
    }
    // The last edition in the loop is FRA. Had its translation outlived the run, this button would
    // read "&Oui".
    QMessageBox after(QMessageBox::Question, "Ixa-LumenDesk", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(after.button(QMessageBox::Yes)->text(), "&Yes");
}

// A translation that cannot be found leaves Qt's texts English and says so in
// one trace line; the program starts all the same.
TEST_F(AvvioTest, AMissingQtTranslationLeavesQtTextsEnglish) {
    StartupFixture::Stage({"InstrSetup.dll", "Tnoc.dll"});
    // An existing folder without any file, so the search for the German translation has to fail.
    QTemporaryDir empty;
    avvio->setEdition("DEU");
    avvio->setQtTranslationsFolder(empty.path());
    ASSERT_TRUE(avvio->Main());
    const QStringList lines = Trace().filter("Testi di Qt in inglese: ");
    ASSERT_EQ(lines.size(), 1);
    // The trace line must name the full path that was tried; for DEU the file is qtbase_de.qm.
    EXPECT_TRUE(lines[0].contains(QDir(empty.path()).filePath("qtbase_de.qm"))) << lines[0].toStdString();
    // Made while the start-up is still alive, so it shows the texts of the running program. The
    // box needs no showing, as its buttons have their texts once they are created.
    QMessageBox box(QMessageBox::Question, "Ixa-LumenDesk", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes");
}

TEST(ComponentCheck, NamesEachComponentThatDoesNotLoad) {
    const struct {
        const char* what;
        QStringList missing;
        QString damaged;
        QStringList failing;
    } cases[] = {
        {"everything in place", {}, "", {}},
        {"control libraries missing",
         {"libCtrlForIXA.so", "libGridprint.so"},
         "",
         {"libCtrlForIXA.so", "libGridprint.so"}},
        {"a template missing", {"ModDatFF.dll"}, "", {"ModDatFF.dll"}},
        {"a damaged template", {}, "ModEven.dll", {"ModEven.dll"}},
        {"a damaged library", {}, "libGridprint.so", {"libGridprint.so"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own folder, named after its description: "a template missing"
        // becomes "a_template_missing". Nothing has to be cleared between cases.
        const QString folder =
            TestFolders::programFolder() + "/" + QString::fromLatin1(c.what).replace(' ', '_');
        QDir().mkpath(folder);
        for (const QString& file : StartupFixture::Everything())
            if (!c.missing.contains(file)) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(IXA_PROGRAM_DIR) + "/" + file, folder + "/" + file));
            }
        // The file is replaced by a short text, so it exists under the right name but cannot be
        // loaded. This tells a damaged component from a missing one.
        if (!c.damaged.isEmpty()) {
            QFile::remove(folder + "/" + c.damaged);
            TestFiles::write(folder + "/" + c.damaged, "not what it should be");
        }
        QStringList named;
        // A failure text begins with the file name, and section() keeps what stands before the
        // first blank. The comparison below covers the order of the names as well.
        for (const QString& failure : ComponentCheck::Failures(folder))
            named << failure.section(' ', 0, 0);
        EXPECT_EQ(named, c.failing);
        // The test links both libraries: a copy of them is compared, never loaded beside them.
        for (const QString& library : ComponentCheck::ControlLibraries())
            EXPECT_EQ(LoadedLibrary::Paths(library).size(), 1) << library.toStdString();
    }
}
