// A program killed in the middle of a plant read leaves no part of the new
// plant in the archive. The child process is this test executable running
// only PlantReadChild, which reads a plant of three groups from the line the
// parent simulates and ends itself with SIGKILL at a chosen step of the run.
#include "archive/FCommProgSetup.h"
#include "archive/TransferCommands.h"
#include "comm/CCommConfig.h"
#include "common/Global.h"
#include "model/CListRemotePhoneNumber.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "tests/archive/TransferFixture.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdio>

namespace {
const char* ArchiveVariable = "IXA_READ_KILL_ARCHIVE";
const char* PortVariable = "IXA_READ_KILL_PORT";
const char* StepVariable = "IXA_READ_KILL_STEP";

// Every report of the run (subject, step line, bar) is one step; the step
// numbered killStep ends the process (-1: never).
struct KillSteps : QObject {
    qint64 step = 0;
    qint64 killStep = -1;
    void Next() {
        if (step++ == killStep)
            std::raise(SIGKILL);
    }
    // The transfer window's run is reached when the window shows, before it starts.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<FCommProgSetup*>(watched);
                window && !window->property("counted").toBool()) {
                window->setProperty("counted", true);
                ConfigTransfer& run = window->Run();
                connect(&run, &ConfigTransfer::subjectChanged, this, [this] { Next(); });
                connect(&run, &ConfigTransfer::stepChanged, this, [this] { Next(); });
                connect(&run, &ConfigTransfer::progressChanged, this, [this] { Next(); });
            }
        return false;
    }
};

struct Outcome {
    bool killed;
    qint64 steps;
};

class PlantReadKillTest : public TransferFixture {
protected:
    PlantReadKillTest() {
        for (int address : {1, 2, 3})
            Device(address, 'A', 12).setNames("Hill plant", "N" + std::to_string(address));
    }

    Outcome Drive(qint64 killStep) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ArchiveVariable), archive.Path());
        environment.insert(QString::fromLatin1(PortVariable), QString::fromStdString(line.path()));
        environment.insert(QString::fromLatin1(StepVariable), QString::number(killStep));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PlantReadChild.DISABLED_ReadsAPlantUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(child.waitForStarted(10000));
        // The simulator answers from its own thread; this one only waits.
        EXPECT_TRUE(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        qint64 steps = -1;
        for (const QByteArray& lineOut : out.split('\n'))
            if (lineOut.startsWith("steps "))
                steps = lineOut.mid(6).toLongLong();
        if (!killed)
            EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
        return {killed, steps};
    }

    qint64 Count(const char* table) {
        return archive.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
            .toLongLong();
    }
};
} // namespace

// The child: run only by the kill test, never on its own.
TEST(PlantReadChild, DISABLED_ReadsAPlantUntilKilled) {
    const QString path = qEnvironmentVariable(ArchiveVariable);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           qEnvironmentVariable(PortVariable)));
    DbConnection db;
    db.Open(path);
    g_Connection = &db;
    KillSteps steps;
    steps.killStep = qEnvironmentVariable(StepVariable).toLongLong();
    qApp->installEventFilter(&steps);
    auto settings = std::make_shared<CCommConfig>();
    settings->setComPort(0);
    settings->setInterfaceType(CCommConfig::PlantRS485);
    settings->setBaudRate(CCommConfig::Baud9600);
    settings->setSelNetworkAdd(1);
    settings->setNetworkAdd(1);
    const auto plant = TransferCommands::ReadPlant(settings, CListRemotePhoneNumber());
    qApp->removeEventFilter(&steps);
    ASSERT_TRUE(plant.has_value());
    std::printf("steps %lld\n", static_cast<long long>(steps.step));
    std::fflush(stdout);
}

TEST_F(PlantReadKillTest, AKillDuringThePlantReadLeavesNoRowOfThePlant) {
    const qint64 plants = Count("CListaImpianti");
    const qint64 groups = Count("CGruppoMaster");
    const qint64 mains = Count("CQdxMMainParameter");
    // A whole read, to count its steps: it stores the plant with its three groups.
    const Outcome whole = Drive(-1);
    ASSERT_FALSE(whole.killed);
    ASSERT_GT(whole.steps, 20);
    EXPECT_EQ(Count("CListaImpianti"), plants + 1);
    EXPECT_EQ(Count("CGruppoMaster"), groups + 3);
    EXPECT_EQ(Count("CQdxMMainParameter"), mains + 3);
    // Killed early, midway and late in the read.
    for (const qint64 at : {whole.steps / 5, whole.steps / 2, whole.steps * 9 / 10}) {
        SCOPED_TRACE(at);
        const Outcome cut = Drive(at);
        EXPECT_TRUE(cut.killed);
        EXPECT_EQ(Count("CListaImpianti"), plants + 1);
        EXPECT_EQ(Count("CGruppoMaster"), groups + 3);
        EXPECT_EQ(Count("CQdxMMainParameter"), mains + 3);
    }
}
