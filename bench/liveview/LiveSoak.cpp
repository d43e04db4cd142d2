// Soak of the live view, run by hand: "live_soak [minutes] [groups] [warm-up]"
// (30, 8 and 5 minutes by default). A plant of `groups` groups in a scratch
// archive is polled by one live view window after another over a simulated
// RS485 line that injects random faults (silence, bad CRC, short frames,
// refusals, late replies) into random groups. Each window is closed by a
// click on Close at a random moment. A message box (a link that did not
// open) is accepted at once and counted.
//
// Memory is sampled after every window, when the window is gone: the
// resident set, its anonymous part and the heap in use (see MemoryTrend).
// Reported: the three after the first window, after the warm-up (the
// program's and the libraries' caches fill in the first minutes) and at the
// end, and their growth per hour from least-squares fits of the samples
// after the warm-up and over the run's second half. Also the longest time
// from a click on Close to the window's end, with the step the window was
// at, against the link's receive time-out.
#include "bench/liveview/MemoryTrend.h"
#include "comm/CCommConfig.h"
#include "comm/CDialLink.h"
#include "common/Global.h"
#include "download/CDownloadImpianto.h"
#include "liveview/FViewVariable.h"
#include "platform/DbConnection.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "tests/liveview/LiveGroupBuilder.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimLiveValues.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int Baud = 38400;

QString Line(const QString& label, const MemoryTrend::Sample& s) {
    return QString::asprintf("%-24s %6.2f min  resident %6lld KiB  anonymous %6lld KiB  heap %6lld KiB",
                             qPrintable(label), s.minutes, s.residentKiB, s.anonymousKiB, s.heapKiB);
}

Fault RandomFault(QRandomGenerator& random) {
    switch (random.bounded(5)) {
    case 0:
        return Fault::noAnswer(random.bounded(1, 4));
    case 1:
        return Fault::badCrc();
    case 2:
        return Fault::shortFrame(random.bounded(1, 5));
    case 3:
        return Fault::exception(4);
    default:
        return Fault::slow(random.bounded(50, 1500));
    }
}
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!StringTable::loadCompiled())
        return 2;
    InitProgramFont();
    const int minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    const int count = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 8;
    const double warmUp = argc > 3 ? QString::fromLocal8Bit(argv[3]).toDouble() : 5;

    const QString archivePath = scratch.path() + QStringLiteral("/InstrProgram.cfg");
    if (!QFile::copy(QStringLiteral(IXA_PROGRAM_DIR "/InstrSetup.dll"), archivePath))
        return 3;
    QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
    DbConnection archive;
    archive.Open(archivePath);
    g_Connection = &archive;
    archive.Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES ('Soak', 1)"));
    const auto plant = static_cast<qint32>(archive.LastInsertId());

    SimLine line;
    QRandomGenerator random(20261217);
    std::vector<SimGroup*> devices;
    for (int i = 0; i < count; ++i) {
        LiveGroupBuilder b({{1, 2}, {2, 5}, {3, 3}, {4, 7}}, QStringLiteral("Group %1").arg(i + 1));
        b.group.setTipoImpianto(1);
        b.group.setStartNetworkAdd(10);
        b.group.setNetworkAdd(static_cast<qint16>(i + 1));
        b.main.setBaudRate(2);
        b.Store(plant);
        SimGroup& g = line.addGroup(10 + i, Baud);
        SimLiveValues::setString(g, 1, 2, 0, 5800, 810, 470, 960, 120000);
        SimLiveValues::setString(g, 2, 5, 0, 5790, 805, 466, 951, 120001);
        SimLiveValues::setBlock(g, 3, {3, 0, 412, 187, 865, 32, 0, 0});
        SimLiveValues::setBlock(g, 4, {7, 0, 1, 0, 0, 1, 0, 0});
        devices.push_back(&g);
    }
    SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                               QString::fromStdString(line.path()));
    CCommConfig cc;
    cc.setComPort(0);
    cc.setInterfaceType(CCommConfig::PlantRS485);
    CDownloadImpianto di;
    di.setIDImpianto(plant);
    di.setNomeImpianto(QStringLiteral("Soak"));

    // Faults and changing values while the windows poll.
    QTimer faults;
    QObject::connect(&faults, &QTimer::timeout, [&] {
        SimGroup* g = devices[random.bounded(count)];
        g->injectFault(RandomFault(random));
        SimLiveValues::setString(*g, 1, 2, static_cast<uint16_t>(random.bounded(0x400)), 5800, 810, 470, 960,
                                 random.bounded(200000));
        faults.setInterval(random.bounded(100, 1500));
    });
    faults.start(500);

    // A link that does not open is told by a message box: accept it as the user would.
    int boxes = 0;
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->accept();
        }
    });
    boxCloser.start(100);

    QTextStream out(stdout);
    QElapsedTimer run;
    run.start();
    const qint64 end = static_cast<qint64>(minutes) * 60000;
    qint64 longestCloseMs = 0, timeOutMs = 0, windows = 0, passes = 0;
    QString longestCloseStep; // the caption when that Close was clicked
    MemoryTrend memory;
    while (run.elapsed() < end) {
        FViewVariable window;
        if (!window.Create(cc, di))
            return 4;
        QElapsedTimer closing;
        QString step;
        // The simulator logs every request frame; that log is not the program's memory.
        QObject::connect(window.Polling(), &LiveViewPolling::PlantTotals, [&] {
            ++passes;
            line.requests().clear();
        });
        QTimer::singleShot(static_cast<int>(random.bounded(5000, 60000)), &window, [&] {
            timeOutMs = std::max<qint64>(timeOutMs, window.Polling()->Connection().Rs232()->TimeOutRx());
            step = window.windowTitle();
            closing.start();
            window.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });
        window.exec();
        if (closing.isValid() && closing.elapsed() > longestCloseMs) {
            longestCloseMs = closing.elapsed();
            longestCloseStep = step;
        }
        ++windows;
        line.requests().clear();
        memory.Take(static_cast<double>(run.elapsed()) / 60000.0);
        out << Line(QStringLiteral("window %1").arg(windows), memory.Samples().back()) << Qt::endl;
    }
    using S = MemoryTrend::Sample;
    out << "windows " << windows << ", passes " << passes << ", message boxes " << boxes << "\n";
    out << Line(QStringLiteral("after the first window"), memory.At(0)) << "\n";
    out << Line(QStringLiteral("after the warm-up"), memory.At(warmUp)) << "\n";
    out << Line(QStringLiteral("at the end"), memory.At(minutes)) << "\n";
    // A leak grows in both spans alike; a cache that fills flattens out.
    const auto growth = [&](const char* span, double from) {
        out << QString::asprintf(
            "growth per hour %s (fit of %d samples): resident %+.0f KiB, anonymous %+.0f "
            "KiB, heap %+.0f KiB\n",
            span, memory.Count(from), memory.GrowthKiBPerHour(from, &S::residentKiB),
            memory.GrowthKiBPerHour(from, &S::anonymousKiB), memory.GrowthKiBPerHour(from, &S::heapKiB));
    };
    growth("after the warm-up", warmUp);
    growth("over the second half", minutes / 2.0);
    out << "longest time from Close to the window's end " << longestCloseMs << " ms (clicked during \""
        << longestCloseStep << "\"), receive time-out " << timeOutMs << " ms\n";
    g_Connection = nullptr;
    return 0;
}
