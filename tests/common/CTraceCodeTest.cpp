/*
 * Drives the trace object from switch parsing through start, messages, pauses and assertions, and
 * judges it by what lands in a file or on standard error. FileTrace sets up file output,
 * BugStartTrace writes the start line and, for a new file, the header, and the file is then read
 * back as lines. The file tests share one path, so what that file holds beforehand matters.
 * Failing assertions end the process, so they run as gtest death tests in a child process, where
 * the kind of exit and the error text are compared.
 */
#include "common/CTraceCode.h"
#include "platform/AssertionBox.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QString tracePath() {
    return TestFolders::programFolder() + "/trace.DBG";
}

QStringList traceLines() {
    return TestFiles::lines(tracePath());
}

// A trace as start-up configures it, writing to the test's own file.
struct FileTrace : CTraceCode {
    explicit FileTrace(TraceModeType level = tmTraceNormal, FileCreateModeType create = fcmNew) {
        setBugFileName(tracePath());
        setBugMode(bmTraceFile);
        setBugTraceMode(level);
        setBugFileCreateMode(create);
        setBugProgramVersion("Ixa-LumenDesk Version 1.222.1");
    }
};

// The order is part of the check: expectHeader looks for entry i on line first + 1 + i, and
// FactsCarryRealValues uses the same entries to cut the label off a line.
const QStringList SystemLabels = {"Memoria fisica libera: ",
                                  "Memoria fisica disponibile: ",
                                  "Memoria virtuale libera: ",
                                  "Memoria virtuale disponibile: ",
                                  "Memoria caricata: ",
                                  "Processore: ",
                                  "Nome sistema operativo: ",
                                  "Windows Version: ",
                                  "Windows Directory: ",
                                  "System Directory: ",
                                  "Nome utente: ",
                                  "Nome macchina: "};

// Checks the header that begins at `first`: start line, twelve facts, an empty line, the version.
void expectHeader(const QStringList& lines, int first, const QString& startText) {
    // 1 start line, 12 facts, 1 empty line and 1 version make 15, so the indexing below stays
    // inside the list. A failed ASSERT leaves this helper but not the calling test.
    ASSERT_GE(lines.size(), first + 15);
    static const QRegularExpression stamp("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
    ASSERT_TRUE(lines[first].startsWith(startText)) << lines[first].toStdString();
    EXPECT_TRUE(stamp.match(lines[first].mid(startText.size())).hasMatch()) << lines[first].toStdString();
    for (int i = 0; i < SystemLabels.size(); ++i)
        EXPECT_TRUE(lines[first + 1 + i].startsWith(SystemLabels[i])) << lines[first + 1 + i].toStdString();
    EXPECT_EQ(lines[first + 13], "");
    EXPECT_EQ(lines[first + 14], "Ixa-LumenDesk Version 1.222.1");
}

} // namespace

TEST(CTraceCode, CommandLineSwitches) {
    struct Case {
        const char* line;
        bool found;
        qint32 level;
    };
    // A switch needs its slash, but may be in either case and inside a longer word: /DEBUGGER
    // counts as /debug, and x/DEBUG_ALLy as /debug_all, which must win over the shorter /debug it
    // contains.
    const Case cases[] = {
        {"", false, CTraceCode::tmNoTrace},
        {"    ", false, CTraceCode::tmNoTrace},
        {"-debug debug", false, CTraceCode::tmNoTrace},
        {"  /debug_all  ", true, CTraceCode::tmTraceAll},
        {"first /Debug second", true, CTraceCode::tmTraceNormal},
        {"/DEBUGGER", true, CTraceCode::tmTraceNormal},
        {"x/DEBUG_ALLy", true, CTraceCode::tmTraceAll},
    };
    for (const Case& c : cases) {
        CTraceCode trace;
        // Append is set beforehand so that a change shows: a switch that is found selects a new
        // file, while a line without one must leave this setting alone.
        trace.setBugFileCreateMode(CTraceCode::fcmAppend);
        EXPECT_EQ(trace.ProcessCommandLine(c.line), c.found) << c.line;
        EXPECT_EQ(trace.BugTraceMode(), c.level) << c.line;
        EXPECT_EQ(trace.BugMode(), c.found ? CTraceCode::bmTraceFile : CTraceCode::bmTraceImmediate)
            << c.line;
        EXPECT_EQ(trace.BugFileCreateMode(), c.found ? CTraceCode::fcmNew : CTraceCode::fcmAppend) << c.line;
    }
}

TEST(CTraceCode, DefaultFileIsBesideTheProgram) {
    CTraceCode trace;
    EXPECT_EQ(trace.BugFileName(), TestFolders::programFolder() + "/Ixa-LumenDeskTest.DBG");
}

TEST(CTraceCode, NewFileStartsWithHeaderThenMessages) {
    TestFiles::write(tracePath(), "old content\n");
    FileTrace trace;
    trace.BugStartTrace();
    trace.BugMessage("first message");
    trace.BugStartTrace(); // a second start writes no second header
    trace.BugMessage("second message");

    const QStringList lines = traceLines();
    expectHeader(lines, 0, "Effettuata nuova esecuzione: ");
    // The header takes indices 0 to 14, so the messages begin at 15; a second header would appear
    // between the two texts.
    EXPECT_EQ(lines.mid(15), QStringList({"first message", "second message"}));
    EXPECT_FALSE(lines.contains("old content"));
}

TEST(CTraceCode, FactsCarryRealValues) {
    FileTrace trace;
    trace.BugStartTrace();
    const QStringList lines = traceLines();
    ASSERT_GE(lines.size(), 13);
    static const QRegularExpression kb("^\\d+ KB$");
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(kb.match(lines[i].mid(SystemLabels[i - 1].size())).hasMatch()) << lines[i].toStdString();
    EXPECT_FALSE(lines[6].mid(SystemLabels[5].size()).isEmpty());   // processor
    EXPECT_FALSE(lines[11].mid(SystemLabels[10].size()).isEmpty()); // user
}

TEST(CTraceCode, AppendModeKeepsFileAndAddsOnlyStartLine) {
    TestFiles::write(tracePath(), "earlier run\n");
    FileTrace trace(CTraceCode::tmTraceNormal, CTraceCode::fcmAppend);
    trace.BugStartTrace();
    const QStringList lines = traceLines();
    // The kept line plus the start line: a file that already has text gets no system facts and no
    // version.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "earlier run");
    EXPECT_TRUE(lines[1].startsWith("Effettuata nuova esecuzione: "));
}

// With no file to continue, append mode writes the same header as a new file; the choice depends
// on the file as well as on the mode.
TEST(CTraceCode, AppendModeWithoutFileWritesFullHeader) {
    FileTrace trace(CTraceCode::tmTraceNormal, CTraceCode::fcmAppend);
    trace.BugStartTrace();
    expectHeader(traceLines(), 0, "Effettuata nuova esecuzione: ");
}

TEST(CTraceCode, StopAndStartPauseOutputWithoutNewHeader) {
    FileTrace trace;
    trace.BugStartTrace();
    trace.BugStopTrace();
    trace.BugMessage("dropped");
    trace.BugStartTrace();
    trace.BugMessage("resumed");
    const QStringList lines = traceLines();
    // 15 header lines and "resumed": the dropped message is not kept for later, and the second
    // start adds neither a start line nor a header.
    EXPECT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.last(), "resumed");
    EXPECT_FALSE(lines.contains("dropped"));
}

TEST(CTraceCode, NormalLevelSwitchDoesNotNest) {
    FileTrace trace;
    trace.BugStartTrace();
    trace.BugTraceDisable();
    trace.BugTraceDisable();
    trace.BugMessage("muted");
    // One enable undoes both disables, so the switch acts as a plain flag and not as a counter.
    trace.BugTraceEnable();
    trace.BugMessage("after one enable");
    const QStringList lines = traceLines();
    EXPECT_FALSE(lines.contains("muted"));
    EXPECT_EQ(lines.last(), "after one enable");
}

TEST(CTraceCode, HighestLevelIgnoresTheSwitch) {
    FileTrace trace(CTraceCode::tmTraceAll);
    trace.BugStartTrace();
    trace.BugTraceDisable();
    trace.BugMessage("still written");
    EXPECT_EQ(traceLines().last(), "still written");
}

// Callers build costly lines only when the trace says it writes them: it must
// say so exactly when a message gets through.
TEST(CTraceCode, TracingTellsWhetherAMessageIsWritten) {
    const struct {
        CTraceCode::TraceModeType level;
        bool started;
        bool switchedOff;
        bool written;
    } cases[] = {
        {CTraceCode::tmTraceNormal, true, false, true},  {CTraceCode::tmTraceNormal, true, true, false},
        {CTraceCode::tmTraceNormal, false, false, false}, {CTraceCode::tmTraceAll, true, true, true},
        {CTraceCode::tmTraceAll, false, false, false},    {CTraceCode::tmNoTrace, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " started " << c.started << " off "
                                          << c.switchedOff);
        // Append mode would keep the lines of the round before, and the "probe" written by the
        // first row would then be found in rows that expect none.
        QFile::remove(tracePath());
        FileTrace trace(c.level, CTraceCode::fcmAppend);
        trace.setBugProgramVersion({});
        trace.setBugIdentifySystem(false);
        trace.BugStartTrace();
        // The trace is started in each round and then stopped again, so started = false covers a
        // stopped trace, not one that was never started.
        if (!c.started)
            trace.BugStopTrace();
        if (c.switchedOff)
            trace.BugTraceDisable();
        EXPECT_EQ(trace.BugTracing(), c.written);
        trace.BugMessage("probe");
        EXPECT_EQ(traceLines().contains("probe"), c.written);
    }
}

TEST(CTraceCode, NoTraceLevelWritesNothing) {
    FileTrace trace(CTraceCode::tmNoTrace);
    trace.BugStartTrace();
    trace.BugMessage("nothing");
    EXPECT_FALSE(QFile::exists(tracePath()));
}

TEST(CTraceCode, DebuggerModeSendsBareMessagesToStandardError) {
    CTraceCode trace;
    trace.setBugTraceMode(CTraceCode::tmTraceNormal);
    trace.setBugFileName(tracePath());
    ::testing::internal::CaptureStderr();
    // setBugMode is not called, so output goes to standard error although a file name is set.
    // There the start writes nothing and messages get no line break, hence "onetwo".
    trace.BugStartTrace();
    trace.BugMessage("one");
    trace.BugMessage("two");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "onetwo");
    EXPECT_FALSE(QFile::exists(tracePath()));
}

TEST(CTraceCode, RestartsPastSizeLimitOnly) {
    {
        // The start line is appended to a file of exactly the limit.
        TestFiles::write(tracePath(), QByteArray(CTraceCode::MaxTraceFileSize, 'x'));
        FileTrace trace(CTraceCode::tmTraceNormal, CTraceCode::fcmAppend);
        trace.BugStartTrace();
        QFile file(tracePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A size equal to the limit is still accepted: the start line is added behind the old
        // bytes, so the file grows past the limit and its first byte is still x.
        EXPECT_GT(file.size(), CTraceCode::MaxTraceFileSize);
        EXPECT_EQ(file.read(1), "x");
    }
    TestFiles::write(tracePath(), QByteArray(CTraceCode::MaxTraceFileSize + 1, 'x'));
    FileTrace trace(CTraceCode::tmTraceNormal, CTraceCode::fcmAppend);
    trace.BugStartTrace(); // the start line is the first message after the restart
    trace.BugMessage("after restart");
    const QStringList lines = traceLines();
    expectHeader(lines, 0, "Reinizializzato file per raggiunto limite dimensioni: ");
    ASSERT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines[15].startsWith("Effettuata nuova esecuzione: "));
    EXPECT_EQ(lines[16], "after restart");
}

TEST(CTraceCode, UnwritableFileIsPassedOver) {
    CTraceCode trace;
    trace.setBugFileName(TestFolders::programFolder() + "/missing/folder/trace.DBG");
    trace.setBugMode(CTraceCode::bmTraceFile);
    trace.setBugTraceMode(CTraceCode::tmTraceAll);
    // The folder does not exist, so the file cannot be opened. Both calls must return without an
    // exception and must not create the path.
    trace.BugStartTrace();
    trace.BugMessage("lost");
    EXPECT_FALSE(QFile::exists(trace.BugFileName()));
}

TEST(CTraceCode, TrueAssertionDoesNothing) {
    FileTrace trace;
    trace.BugStartTrace();
    // Counted after the start so that the header is left out of the comparison. The empty text is
    // tried too, because with a false condition it takes the aborting path.
    const auto before = traceLines().size();
    trace.BugAssert(true, "never shown");
    trace.BugAssert(true, "");
    EXPECT_EQ(traceLines().size(), before);
}

namespace {
enum class Box { None, Shows, Fails };

// Runs a failing assertion with the given box installed; the box writes
// "box[<title>|<text>]" to standard error, as the program's box would show it.
void failAssertion(CTraceCode::TraceModeType level, const QString& text, Box box = Box::Shows) {
    if (box != Box::None) {
        AssertionBox::install([box](const QString& title, const QString& shown) {
            std::fprintf(stderr, "box[%s|%s]\n", qPrintable(title), qPrintable(shown));
            if (box == Box::Fails)
                throw std::runtime_error("the box failed");
        });
    }
    CTraceCode trace;
    trace.setBugTraceMode(level); // debugger mode: the line goes to stderr
    trace.BugStartTrace();
    trace.BugAssert(false, text);
    // Reached only if BugAssert returns. The expected patterns end in $, so this extra line would
    // also spoil the match.
    std::fprintf(stderr, "continued\n");
}
} // namespace

TEST(CTraceCodeDeathTest, FailedAssertionWithTextShowsTheInstalledBoxAndEnds) {
    // The traced line has no line break, so the box output follows it directly as "rulebox". The
    // pattern also fixes the order: first the trace, then the box.
    EXPECT_EXIT(
        failAssertion(CTraceCode::tmTraceNormal, "broken rule"), ::testing::ExitedWithCode(EXIT_FAILURE),
        "g_Trace.BugAssert fallito: broken rulebox\\[g_Trace.BugAssert fallito: \\|broken rule\\]\n$");
    // Without a trace the box still shows.
    EXPECT_EXIT(failAssertion(CTraceCode::tmNoTrace, "quiet"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "box\\[g_Trace.BugAssert fallito: \\|quiet\\]\n$");
}

TEST(CTraceCodeDeathTest, WithoutABoxTheTextGoesToStandardErrorAndTheProgramEnds) {
    EXPECT_EXIT(failAssertion(CTraceCode::tmNoTrace, "no box", Box::None),
                ::testing::ExitedWithCode(EXIT_FAILURE), "g_Trace.BugAssert fallito: no box\n$");
    // A box that fails ends the program all the same, and says why on standard error.
    EXPECT_EXIT(failAssertion(CTraceCode::tmNoTrace, "bad box", Box::Fails),
                ::testing::ExitedWithCode(EXIT_FAILURE),
                "box\\[g_Trace.BugAssert fallito: \\|bad box\\]\ng_Trace.BugAssert fallito: bad box\n$");
}

TEST(CTraceCodeDeathTest, FailedAssertionWithoutTextAbortsWithoutABox) {
    // Empty text takes another way out: SIGABRT instead of an exit code. A box is installed by
    // default here, and the $ right after the label proves that it printed nothing.
    EXPECT_EXIT(failAssertion(CTraceCode::tmTraceNormal, ""), ::testing::KilledBySignal(SIGABRT),
                "g_Trace.BugAssert fallito: $");
}
