#pragma once

#include "comm/CCommConfig.h"
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "tests/download/DownloadFixture.h"
#include "tests/sim/LogRing.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimModem.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestTrace.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Texts in the failure messages of these tests.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A plant archive and its groups on a simulated RS485 line (or behind a
// simulated modem), with the settings a download window hands to its run:
// COM1 is the line, all groups at 115200 baud, both logs into `outFolder`.
class RunBench : public ::testing::Test {
public:
    // The markers of an events workbook of command records, in row order.
    static QList<int> EventMarkers(const QString& workbook);
    // Record numbers first, first + 1, ... last with the wrap at 10000.
    static QList<int> RingRange(int first, int last);

protected:
    using Bytes = std::vector<uint8_t>;
    static constexpr int Baud = 115200;

    RunBench();
    ~RunBench() override;

    // A plant of the archive; kind as the archive keeps it (0 RS485, 1 GSM, 2 remote RS485).
    qint32 AddPlant(const QString& name, qint16 kind = 0);
    // A group of the plant at a real bus address, in the archive and as a
    // master on `port`: the same names, a string module at position 1, the
    // master's speed setting 3 (115200 baud), password 0.
    qint32 AddGroup(qint32 plant, const QString& name, qint16 address, SimPort* port = nullptr,
                    qint16 kind = 0, const QString& phone = QString());
    SimGroup& Device(qint16 address, SimPort* port = nullptr);
    // The settings dial through `modem` (short guard time, "Field modem" at "Office").
    void UseModem(SimModem& modem);
    // The plant "Solar farm" with its one group "Roof" at `address`, whose
    // rings hold the records 1..measures and 1..events; selected. Its key.
    qint32 AddRoof(qint16 address, uint16_t measures, uint16_t events);
    // Selects the plant, and one of its groups when given.
    void Select(qint32 plant, qint32 group = -1);
    // A ring of the device holding the records after refA up to refB, each
    // dated by `date(k)` for the k-th record from 0, marker = record number.
    LogRing* AddRing(SimGroup& device, LogRing::Kind kind, uint16_t refA, uint16_t refB,
                     const std::function<QDate(int)>& date = {});

    // A run of the settings as they stand, created; the link's receive time-out short.
    DownloadRun& NewRun(qint32 action);

    // The frames the port received from the first ring reading on (its read
    // of the unit word, register 83).
    std::vector<Bytes> Sent(const SimPort& port) const;
    static Bytes Frame(const QByteArray& frame);
    static Bytes RecordRequest(uint8_t address, LogRing::Kind kind, uint16_t record);
    static Bytes ReadWord(uint8_t address, uint16_t reg);
    static Bytes WriteWord(uint8_t address, uint16_t reg, uint16_t value);

    // Workbooks in the out folder whose name starts with `prefix`, sorted.
    QStringList Workbooks(const QString& prefix) const;
    // The records of a log in those workbooks, in order of their names.
    QList<int> Exported(const QString& prefix, bool measures) const;
    // The lines of an error text file; none when it is missing.
    static QStringList FileLines(const QString& path);

    TestTrace trace;
    TestArchive archive;
    SimLine line;
    RecordingPrompt prompt;
    CCommConfig config;
    CDownloadImpianto selection;
    CFileDirManager options;
    QString outFolder;
    std::unique_ptr<DownloadRun> run;

private:
    std::map<qint32, QString> m_PlantNames;
};
