// A program killed while the new-plant editor is open leaves no plant behind:
// the plant and group rows live in the command's transaction until the
// editor ends. The child process is this test executable running only
// NewPlantChild, which stops in the editor until it is killed.
#include "archive/FGestioneImpianti.h"
#include "common/Global.h"
#include "platform/DbConnection.h"
#include "tests/archive/PlantWindowFixture.h"
#include "tests/support/PageScript.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

using namespace PlantWindowFixture;

namespace {
const char* ArchiveVariable = "IXA_PLANT_KILL_ARCHIVE";
const char* StopVariable = "IXA_PLANT_KILL_STOP";

// Tells the parent where the child stands and waits there, inside the editor, for the kill.
[[noreturn]] void ReadyAndWait() {
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
} // namespace

// The child: run only by the kill test, never on its own.
TEST(NewPlantChild, DISABLED_StopsInTheEditorUntilKilled) {
    const QString path = qEnvironmentVariable(ArchiveVariable);
    ASSERT_FALSE(path.isEmpty());
    const bool onGroupPage = qEnvironmentVariable(StopVariable) == QStringLiteral("page");
    DbConnection db;
    db.Open(path);
    g_Connection = &db;
    FGestioneImpianti w;
    w.show();
    PageScript script;
    script.Then([onGroupPage](QWidget& page) {
        FillGroupPage(page, QStringLiteral("Half made"), QStringLiteral("Half made"));
        if (onGroupPage)
            ReadyAndWait();
        PageScript::Click(page, "cmdDialogOk");
    });
    // The parameter wizard's first page: the editor waits for the user.
    script.Then([](QWidget&) { ReadyAndWait(); });
    ClickButton(w, "NewImpiantoRS485");
    FAIL() << "the editor ended before the kill";
}

TEST(FGestioneImpiantiKillTest, AKilledNewPlantEditorLeavesNoNamelessPlant) {
    Archive a;
    for (const char* stop : {"page", "wizard"}) {
        SCOPED_TRACE(stop);
        a.Clear();
        const qint32 plant = a.AddPlant(QStringLiteral("Kept"), 0);
        a.AddGroup(plant, QStringLiteral("G1"), 0, 1, 1, 2);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ArchiveVariable), a.archive.Path());
        environment.insert(QString::fromLatin1(StopVariable), QString::fromLatin1(stop));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=NewPlantChild.DISABLED_StopsInTheEditorUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("ready") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << out.toStdString() << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        // The next start.
        FGestioneImpianti w;
        EXPECT_EQ(Rows(w, "lvImpianti"), QStringList{QStringLiteral("Kept")});
        EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CListaImpianti")), 1);
        EXPECT_EQ(a.Count(QStringLiteral("SELECT COUNT(*) FROM CGruppoMaster")), 1);
    }
}
