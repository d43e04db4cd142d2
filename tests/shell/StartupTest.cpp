#include "common/CTraceCode.h"
#include "platform/StringTable.h"
#include "shell/InitTrace.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Copies an edition into the test's program folder and runs it there, so the
// trace file lands in the test's folder and not in the build tree.
int runEdition(const QString& edition, const QStringList& arguments) {
    const QString name = "Ixa-LumenDesk" + edition;
    const QString target = TestFolders::programFolder() + "/" + name;
    if (!QFile::copy(QStringLiteral(IXA_PROGRAM_DIR) + "/" + name, target))
        return -100;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(target, arguments);
    if (!process.waitForFinished(60000))
        return -101;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -102;
}

} // namespace

TEST(Startup, EditionWritesTraceHeaderBesideItself) {
    ASSERT_EQ(runEdition("ENG", {"/DEBUG_ALL"}), 0);
    const QStringList lines = TestFiles::lines(TestFolders::programFolder() + "/Ixa-LumenDeskENG.DBG");
    ASSERT_EQ(lines.size(), 15) << lines.join('\n').toStdString();
    EXPECT_TRUE(QRegularExpression("^Effettuata nuova esecuzione: \\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Memoria fisica libera: "));
    EXPECT_TRUE(lines[12].startsWith("Nome macchina: "));
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "Ixa-LumenDesk Version 1.222.1");
}

TEST(Startup, EveryEditionStartsAndEnds) {
    for (const char* edition : {"DEU", "ITA", "ESP", "FRA"}) {
        EXPECT_EQ(runEdition(edition, {}), 0) << edition;
        const QString trace = TestFolders::programFolder() + "/Ixa-LumenDesk" + edition + ".DBG";
        EXPECT_FALSE(TestFiles::lines(trace).isEmpty()) << edition << ": the normal level is the default";
    }
}

TEST(Startup, InitTraceWithoutSwitchSelectsNormalFileTrace) {
    CTraceCode* before = g_Trace;
    InitTrace("Ixa-LumenDesk Version 1.222.1", "  ");
    EXPECT_NE(g_Trace, before);
    EXPECT_EQ(g_Trace->BugMode(), CTraceCode::bmTraceFile);
    EXPECT_EQ(g_Trace->BugTraceMode(), CTraceCode::tmTraceNormal);
    EXPECT_EQ(g_Trace->BugProgramVersion(), "Ixa-LumenDesk Version 1.222.1");
    const QStringList lines = TestFiles::lines(g_Trace->BugFileName());
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[14], "Ixa-LumenDesk Version 1.222.1");

    InitTrace("X", "/debug_all");
    EXPECT_EQ(g_Trace->BugTraceMode(), CTraceCode::tmTraceAll);
    g_Trace->setBugTraceMode(CTraceCode::tmNoTrace);
}

TEST(Startup, EditionTablesHoldTheSameIds) {
    const QString folder = QStringLiteral(IXA_SOURCE_DIR) + "/resources/strings/";
    auto load = [&](const QString& lang, int* bad) {
        QFile file(folder + lang + ".txt");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << lang.toStdString();
        return StringTable::parse(file.readAll(), bad);
    };
    int bad = 0;
    const auto english = load("ENG", &bad);
    EXPECT_EQ(bad, 0);
    EXPECT_GT(english.size(), 0);
    for (const char* lang : {"DEU", "ITA", "ESP", "FRA"}) {
        const auto other = load(lang, &bad);
        EXPECT_EQ(bad, 0) << lang;
        QList<int> englishIds = english.keys(), otherIds = other.keys();
        std::sort(englishIds.begin(), englishIds.end());
        std::sort(otherIds.begin(), otherIds.end());
        EXPECT_EQ(englishIds, otherIds) << lang;
    }
}
