// Soak of the live view, run by hand: "live_soak [minutes] [groups]" (30 and
// 8 by default). A plant of `groups` groups in a scratch archive is polled by
// one live view window after another over a simulated RS485 line that
// injects random faults (silence, bad CRC, short frames, refusals, late
// replies) into random groups. Each window is closed by a click on Close at
// a random moment. Reports the resident memory after the first window and at
// the end, and the longest time from a click on Close to the window's end.
// A message box (a link that did not open) is accepted at once and counted.
#include "comm/CCommConfig.h"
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
#include <cstdio>

namespace {
constexpr int Baud = 38400;

qint64 ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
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

    QElapsedTimer run;
    run.start();
    const qint64 end = static_cast<qint64>(minutes) * 60000;
    qint64 firstKiB = -1, longestCloseMs = 0, windows = 0, passes = 0;
    while (run.elapsed() < end) {
        FViewVariable window;
        if (!window.Create(cc, di))
            return 4;
        QElapsedTimer closing;
        QObject::connect(window.Polling(), &LiveViewPolling::PlantTotals, [&] { ++passes; });
        QTimer::singleShot(static_cast<int>(random.bounded(5000, 60000)), &window, [&] {
            closing.start();
            window.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });
        window.exec();
        if (closing.isValid())
            longestCloseMs = std::max(longestCloseMs, closing.elapsed());
        ++windows;
        // The simulator logs every request frame; that log is not the program's memory.
        line.requests().clear();
        if (firstKiB < 0)
            firstKiB = ResidentKiB();
    }
    QTextStream out(stdout);
    out << "windows " << windows << ", passes " << passes << ", message boxes " << boxes << "\n";
    out << "resident memory after the first window " << firstKiB << " KiB, at the end " << ResidentKiB()
        << " KiB\n";
    out << "longest time from Close to the window's end " << longestCloseMs << " ms\n";
    g_Connection = nullptr;
    return 0;
}
