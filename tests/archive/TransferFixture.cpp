/*
 * Drives a ConfigTransfer against simulated devices and turns what happened into data that tests
 * can compare. The constructor points COM1 at the simulated line, prepares the shared settings and
 * records the run's signals in lists. Tests then put groups on the line and matching rows in the
 * archive, call Run, and read back the requests, signals or stored groups. The current line
 * pointer ties these together: both the devices added and the requests decoded belong to the line
 * chosen last.
 */
#include "tests/archive/TransferFixture.h"

#include "comm/CDialLink.h"
#include "common/Global.h"
#include "platform/DialLinkObj.h"

#include "model/ArchiveCatalogue.h"
#include "platform/SettingsStore.h"
#include "platform/TableRecordSet.h"
#include "tests/sim/ModbusRtu.h"
#include <QApplication>
#include <QMessageBox>

namespace {
// Modbus sends the high byte first: bytes 0x30, 0x52 give 0x3052. The caller must make sure that
// at + 1 lies within the frame.
int WordAt(const std::vector<uint8_t>& frame, size_t at) {
    return frame[at] << 8 | frame[at + 1];
}
} // namespace

TransferFixture::TransferFixture() {
    UseLine(line);
    config->setComPort(0);
    config->setInterfaceType(CCommConfig::PlantRS485);
    config->setBaudRate(CCommConfig::Baud9600);
    config->setSelNetworkAdd(1);
    config->setNetworkAdd(1);
    // Create comes before the waits are shortened, here as in Acquire, because Client() is used
    // only on a run that has its settings.
    run.Create(config);
    run.Client().setPresenceTimeOut(100);
    run.setTheftPollTimeOut(1000);
    QObject::connect(&run, &ConfigTransfer::warning, [this](const QString& text) { warnings << text; });
    QObject::connect(&run, &ConfigTransfer::progressChanged,
                     [this](qint32 value, qint32 maximum) { progress.emplace_back(value, maximum); });
    QObject::connect(&run, &ConfigTransfer::stepChanged, [this](const QString& text) { steps << text; });
    QObject::connect(&run, &ConfigTransfer::subjectChanged,
                     [this](const QString& text) { subjects << text; });
}

std::vector<TransferFixture::Request> TransferFixture::Requests() const {
    std::vector<Request> requests;
    for (const auto& entry : current->requests().frames()) {
        const auto& f = entry.bytes;
        // Both words up to byte 5 are read below, so shorter frames are dropped before they can be
        // indexed out of range.
        if (f.size() < 8)
            continue;
        Request r{f[0], f[1], WordAt(f, 2), WordAt(f, 4)};
        // In a single write the second word is the value written, not a count; it is replaced by 1
        // so that comparisons see one register.
        if (r.function == ModbusRtu::WriteSingle)
            r.count = 1;
        if (!requests.empty()) {
            Request& last = requests.back();
            const bool block = r.function == ModbusRtu::WriteMultiple || r.function == ModbusRtu::ReadInput;
            // A request is joined only if it continues the previous one exactly and that one so
            // far consists of full 112-register blocks. 300 registers arrive as 112 + 112 + 76 and
            // become one request of 300; as 300 is no multiple of 112, whatever follows starts a
            // new one. A request of another kind in between also ends the joining.
            if (block && last.function == r.function && last.address == r.address && last.count % 112 == 0 &&
                r.first == last.first + last.count) {
                last.count += r.count;
                continue;
            }
        }
        requests.push_back(r);
    }
    return requests;
}

std::vector<TransferFixture::Request> TransferFixture::Writes() const {
    std::vector<Request> writes;
    for (const Request& r : Requests())
        if (r.function == ModbusRtu::WriteSingle || r.function == ModbusRtu::WriteMultiple ||
            r.function == ModbusRtu::Privileged)
            writes.push_back(r);
    return writes;
}

qint32 TransferFixture::NewPlant(qint16 kind) {
    return ArchiveCatalogue::NewPlant(archive.Connection(), kind);
}

// The row must exist before the group is saved, because saving addresses it by its new IDGruppo.
// The edit runs before the alarm links are updated and the set is stored, so its changes reach
// both. An empty telephone number makes a local RS485 group, any other a GSM one.
qint32 TransferFixture::AddGroup(qint32 plant, qint16 relative, qint16 start,
                                 const std::vector<qint32>& modules, const SetEdit& edit, const QString& name,
                                 const QString& telephone) {
    CGruppoMaster group;
    group.setNomeGruppo(name);
    group.setNetworkAdd(relative);
    group.setStartNetworkAdd(start);
    group.setTelephoneNumber(telephone);
    group.setTipoComunicazione(telephone.isEmpty() ? CGruppoMaster::LocalRs485 : CGruppoMaster::Gsm);
    for (size_t i = 0; i < modules.size(); ++i)
        group.setModulo(static_cast<qint16>(i), modules[i]);
    const qint32 id = ArchiveCatalogue::NewGroup(archive.Connection(), plant);
    group.SaveDataInADORS(QStringLiteral("IDGruppo=%1").arg(id));
    CGestioneImpianti set;
    set.Create(group);
    if (edit)
        edit(set);
    set.AggiornaLinkAlarm();
    set.SaveDataInADORS(id);
    return id;
}

SimGroup& TransferFixture::Device(int address, char letter, int number,
                                  const std::vector<uint16_t>& modules) {
    // The device goes on the current line, so UseLine must be called before this when a test wants
    // another one. Module positions count from 1 here, but from 0 in AddGroup's setModulo.
    SimGroup& group = current->addGroup(address);
    group.setFirmware(letter, static_cast<uint8_t>(number));
    for (size_t i = 0; i < modules.size(); ++i)
        group.setModule(static_cast<int>(i + 1), modules[i]);
    return group;
}

void TransferFixture::Run(qint32 action, qint32 id) {
    run.setAction(action);
    run.setIDImpianto(id);
    run.Run();
}

void TransferFixture::UseLine(SimLine& other) {
    current = &other;
    // The path is stored under the COM1 setting, which is how a run with COM port 0 reaches the
    // simulated line.
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           QString::fromStdString(other.path())));
}

std::vector<CGruppoMaster> TransferFixture::PlantGroups(qint32 plant) {
    TableRecordSet rs(archive.Connection());
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {plant});
    std::vector<CGruppoMaster> groups;
    for (; !rs.Eof(); rs.MoveNext()) {
        groups.emplace_back();
        // The record set supplies only keys and their order; each group then loads its own row by
        // key.
        groups.back().LoadDataFromADORS(
            QStringLiteral("IDGruppo=%1").arg(rs.Field(QStringLiteral("IDGruppo")).toInt()));
    }
    return groups;
}

CGruppoMaster TransferFixture::DeviceNames(SimGroup& device) {
    CGruppoMaster names;
    // The block is zero-filled and has a fixed size: the copied image may not exceed 256 bytes,
    // and a shorter one leaves zeros at the end.
    QByteArray block(256, '\0');
    const auto bytes = device.image(1280, 128);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    names.ConvertMemorySetupToUserSetup(0, block);
    return names;
}

BoxAnswerer::BoxAnswerer() {
    // A modal box blocks the code that opened it but keeps processing events, so the timer still
    // fires and can close it. Other modal widgets fail the cast and are left alone.
    QObject::connect(&timer, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() + QStringLiteral("|") + box->text();
            box->accept();
        }
    });
    timer.start(5);
}

void TransferFixture::UseModem(SimModem& modem) {
    modem.setGuardTime(10);
    // The modem and location names saved here must equal those given to the settings below, since
    // they are the keys of the entries.
    EXPECT_TRUE(SettingsStore::SaveSetting("Modems", "Field modem", QString::fromStdString(modem.path())));
    EXPECT_TRUE(SettingsStore::SaveSetting("DialingLocations", "Office", "39;0422;"));
    config->setInterfaceType(CCommConfig::RemoteModem);
    config->setCurrentDevice("Field modem");
    config->setCurrentLocation("Office");
}

qint32 TransferFixture::ModemPlant() {
    const qint32 plant = NewPlant(1);
    // All three groups have the same addresses, so only the telephone number tells them apart;
    // being non-empty, it also makes AddGroup store them as GSM.
    for (const char* number : {"0422111", "0422222", "0422333"})
        AddGroup(plant, 1, 1, {}, {}, QStringLiteral("G"), QString::fromLatin1(number));
    return plant;
}

void TransferFixture::ShortModemWaits(ConfigTransfer& one) {
    one.DialLink().setHangUpTime(20);
    one.Client().Rs232()->setRedialWaitOpen(20);
}

int TransferFixture::EndsOfProgramming(SimPort& port) {
    int ends = 0;
    // Each matching frame adds 1. The size test comes first so that bytes 1 to 3 exist; 0x30, 0x52
    // is register 0x3052.
    for (const auto& entry : port.requests().frames())
        ends += entry.bytes.size() > 3 && entry.bytes[1] == ModbusRtu::WriteMultiple &&
                entry.bytes[2] == 0x30 && entry.bytes[3] == 0x52;
    return ends;
}

// Only the fixture's own run is connected to the lists, so warnings and progress of this one are
// not recorded. The key comes back whether or not the read succeeded.
qint32 TransferFixture::Acquire(ConfigTransfer& one) {
    one.Create(config);
    one.Client().setPresenceTimeOut(100);
    const qint32 plant = NewPlant();
    one.setAction(ConfigTransfer::AcquirePlant);
    one.setIDImpianto(plant);
    one.Run();
    return plant;
}
