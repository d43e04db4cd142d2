/*
 * Builds one world for a run test twice over: plants and groups as rows of the archive, and the
 * same groups as devices answering on a simulated port. AddPlant comes first, then AddGroup, then
 * AddRing and Select, since each step uses a key, name or device left by the one before. NewRun
 * then ties the shared settings and selection to a fresh run. Afterwards Sent shows what crossed
 * the port, and Workbooks and Exported show what reached the out folder.
 */
#include "tests/download/RunBench.h"

#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "comm/ModbusFrame.h"
#include "common/Global.h"
#include "model/CQdxMMainParameter.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "tests/download/SimPlant.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QFile>

RunBench::RunBench() {
    ProgramInfo::setProgramFolder(TestFolders::programFolder());
    DownloadFixture::CopyTemplates(TestFolders::programFolder());
    outFolder = QDir(TestFolders::programFolder()).filePath(QStringLiteral("out"));
    QDir().mkpath(outFolder);
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           QString::fromStdString(line.path())));
    config.setComPort(0);
    config.setInterfaceType(CCommConfig::PlantRS485);
    config.setBaudRate(CCommConfig::Baud115200);
    config.setSelNetworkAdd(1);
    config.setNetworkAdd(1);
    config.setPassword(0);
    SetRunOptions(options, outFolder);
}

// Call it before NewRun, which hands `config` to the run. It replaces the RS485 interface type set
// by the constructor.
void RunBench::UseModem(SimModem& modem) {
    modem.setGuardTime(10);
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                                           QString::fromStdString(modem.path())));
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("DialingLocations"), QStringLiteral("Office"),
                                           QStringLiteral("39;0422;")));
    config.setInterfaceType(CCommConfig::RemoteModem);
    config.setCurrentDevice(QStringLiteral("Field modem"));
    config.setCurrentLocation(QStringLiteral("Office"));
}

// The run was given the addresses of `selection` and `options`, so it ends while they still exist,
// whatever the order of the members.
RunBench::~RunBench() {
    run.reset();
}

qint32 RunBench::AddPlant(const QString& name, qint16 kind) {
    archive.Connection().Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES (?, ?)"),
        {name, kind});
    // Read straight after the insert: another insert on this connection would replace the key.
    const auto plant = qint32(archive.Connection().LastInsertId());
    m_PlantNames[plant] = name;
    return plant;
}

// Takes a plant key returned by AddPlant, whose name the device on the port gets too; a null port
// means `line`.
qint32 RunBench::AddGroup(qint32 plant, const QString& name, qint16 address, SimPort* port, qint16 kind,
                          const QString& phone) {
    archive.Connection().Execute(
        QStringLiteral(
            "INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo, m_Modulo01, m_TipoImpianto, "
            "m_TipoComunicazione, m_StartNetworkAdd, m_NetworkAdd, m_NextNetworkAdd, m_TelephoneNumber) "
            "VALUES (?, ?, 2, 0, ?, 1, ?, ?, ?)"),
        {plant, name, kind, address, address + 1, phone});
    const auto id = qint32(archive.Connection().LastInsertId());
    // Column names can't be bound as parameters, so the number goes into the text, padded to two
    // digits: position 2 gives m_Modulo02, position 15 m_Modulo15.
    for (int position = 2; position <= 15; ++position)
        archive.Connection().Execute(
            QStringLiteral("UPDATE CGruppoMaster SET m_Modulo%1 = 0 WHERE IDGruppo = ?")
                .arg(position, 2, 10, QChar(u'0')),
            {id});
    CQdxMMainParameter master;
    master.setBaudRate(3);
    master.SaveDataInADORS(QVariant(id));
    SimPlant::AddDevice(port ? *port : line, address, Baud, m_PlantNames[plant], name);
    return id;
}

qint32 RunBench::AddRoof(qint16 address, uint16_t measures, uint16_t events) {
    const qint32 plant = AddPlant(QStringLiteral("Solar farm"));
    AddGroup(plant, QStringLiteral("Roof"), address);
    AddRing(Device(address), LogRing::Kind::Measures, 0, measures);
    AddRing(Device(address), LogRing::Kind::Events, 0, events);
    Select(plant);
    return plant;
}

// The address must have been added with AddGroup on this same port.
SimGroup& RunBench::Device(qint16 address, SimPort* port) {
    SimGroup* device = (port ? port : &line)->group(address);
    EXPECT_NE(device, nullptr);
    return *device;
}

// A negative group selects all groups of the plant, and is stored as the group key as well.
void RunBench::Select(qint32 plant, qint32 group) {
    selection.setIDImpianto(plant);
    selection.setNomeImpianto(m_PlantNames[plant]);
    selection.setSelectGruppo(group < 0 ? CDownloadImpianto::AllGroups : CDownloadImpianto::OneGroup);
    selection.setIDGruppo(group);
}

LogRing* RunBench::AddRing(SimGroup& device, LogRing::Kind kind, uint16_t refA, uint16_t refB,
                           const std::function<QDate(int)>& date) {
    return SimPlant::AddRing(device, kind, refA, refB, date);
}

// Replaces the run of an earlier call, so a reference returned by that call is no longer valid.
DownloadRun& RunBench::NewRun(qint32 action) {
    run = std::make_unique<DownloadRun>(prompt);
    run->setAction(action);
    EXPECT_TRUE(run->Create(config, &selection, &options));
    run->Connection().Rs232()->setTimeOutRx(300);
    return *run;
}

std::vector<RunBench::Bytes> RunBench::Sent(const SimPort& port) const {
    std::vector<Bytes> frames;
    bool started = false;
    for (const auto& entry : const_cast<SimPort&>(port).requests().frames()) {
        // Byte 1 is the function, 0x04 for reading input registers, and bytes 2 and 3 the
        // register, high byte first: 0x0053 is 83. The size is tested first because a frame may be
        // shorter.
        const Bytes& b = entry.bytes;
        // The unit word of register 83 opens the reading of a ring.
        const bool ring = b.size() >= 4 && b[1] == 0x04 && b[2] == 0x00 && b[3] == 0x53;
        // Stays true once set, so the opening frame and whatever follows it are kept, writes
        // included, while the setup requests before it are dropped.
        started = started || ring;
        if (started)
            frames.push_back(b);
    }
    return frames;
}

// Turns each char into an unsigned byte, so that 0xFF compares as 255 with the frames from Sent.
RunBench::Bytes RunBench::Frame(const QByteArray& frame) {
    return Bytes(frame.begin(), frame.end());
}

RunBench::Bytes RunBench::RecordRequest(uint8_t address, LogRing::Kind kind, uint16_t record) {
    return Frame(ModbusFrame::ReadRecord(address, LogRing::file(kind), record, LogRing::recordWords(kind)));
}

RunBench::Bytes RunBench::ReadWord(uint8_t address, uint16_t reg) {
    return Frame(ModbusFrame::ReadWords(address, ModbusFrame::ReadInput, reg, 1));
}

RunBench::Bytes RunBench::WriteWord(uint8_t address, uint16_t reg, uint16_t value) {
    QByteArray image(2, '\0');
    // The image holds the low byte first: 736 (0x02E0) becomes E0 02.
    image[0] = char(value & 0xFF);
    image[1] = char(value >> 8);
    return Frame(ModbusFrame::WriteWords(address, ModbusFrame::WriteMultiple, reg, image, 0, 1));
}

QStringList RunBench::Workbooks(const QString& prefix) const {
    QStringList paths;
    // An empty prefix gives the pattern "*", which lists every file. Hidden files are left out, as
    // QDir::Hidden is not asked for.
    for (const QString& name : QDir(outFolder).entryList({prefix + u'*'}, QDir::Files, QDir::Name))
        paths.append(QDir(outFolder).filePath(name));
    return paths;
}

// Keeps duplicates, so a record exported to two workbooks appears twice.
QList<int> RunBench::Exported(const QString& prefix, bool measures) const {
    QList<int> markers;
    for (const QString& book : Workbooks(prefix))
        markers += measures ? WorkbookMarkers(book) : EventMarkers(book);
    return markers;
}

QStringList RunBench::FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are skipped, so the line end after the last line adds no entry: "a\r\nb\r\n"
    // gives two lines. Blank lines inside the file vanish too.
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QList<int> RunBench::EventMarkers(const QString& workbook) {
    QList<int> markers;
    const auto rows = WorkbookReader(workbook).rows(QStringLiteral("Command"));
    // Starts at 1 to pass over the first row of the sheet; the marker is the third cell, so each
    // later row needs at least three.
    for (int i = 1; i < rows.size(); ++i)
        markers.append(rows.at(i).at(2).toInt());
    return markers;
}

QList<int> RunBench::RingRange(int first, int last) {
    return SimPlant::RingRange(first, last);
}
