/*
 * Builds a plant of live groups and its polling over a simulated line, and records what the
 * polling signals so that tests can compare it. A test adds its devices and groups first, then
 * calls Polling(), which takes pointers to the groups present at that moment, and then runs the
 * result. UseModem() replaces the RS485 settings when a test needs calls. Read() and Presence()
 * build the request frames a test expects, and Sent() gives those a simulated port received.
 */
#include "tests/liveview/PollingFixture.h"

#include "platform/SettingsStore.h"
#include "tests/sim/ModbusRtu.h"

PollingFixture::PollingFixture() {
    Fresh();
    cc.setComPort(0);
    cc.setInterfaceType(CCommConfig::PlantRS485);
    cc.setBaudRate(CCommConfig::Baud9600);
}

void PollingFixture::Fresh() {
    // The polling is built on raw pointers to the groups, so it must go before they do.
    polling.reset();
    groups.clear();
    captions.clear();
    messages.clear();
    reads.clear();
    calls.clear();
    passes = 0;
    m_Line.reset();
    m_Line = std::make_unique<SimLine>();
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           QString::fromStdString(m_Line->path())));
}

CGruppoMasterVariable& PollingFixture::AddGroup(LiveGroupBuilder builder, qint16 kind, const QString& phone) {
    // The third group added gets index 2, the name G2 and relative address 3, which is bus address
    // 12.
    const auto index = static_cast<qint16>(groups.size());
    builder.group.setNomeGruppo(QStringLiteral("G%1").arg(index));
    builder.group.setStartNetworkAdd(10);
    builder.group.setNetworkAdd(static_cast<qint16>(index + 1));
    builder.group.setTipoComunicazione(kind);
    builder.group.setTelephoneNumber(phone);
    builder.main.setBaudRate(2);
    auto live = std::make_unique<CGruppoMasterVariable>();
    builder.Configure(*live, index);
    groups.push_back(std::move(live));
    return *groups.back();
}

LiveViewPolling& PollingFixture::Polling() {
    std::vector<CGruppoMasterVariable*> plant;
    for (const auto& g : groups)
        plant.push_back(g.get());
    polling = std::make_unique<LiveViewPolling>(plant, cc);
    polling->setNetworkTimeOutRx(150);
    polling->setIdlePassWaitMs(400);
    polling->LinkControl().setHangUpTime(20);
    // Slots run in the order they were connected, so these records are already up to date when a
    // test's own handler, connected after Polling() returns, looks at passes or reads.
    QObject::connect(polling.get(), &LiveViewPolling::Caption, [this](const QString& t) { captions << t; });
    QObject::connect(polling.get(), &LiveViewPolling::LinkMessage,
                     [this](LiveViewPolling::Message m) { messages.push_back(m); });
    QObject::connect(polling.get(), &LiveViewPolling::GroupRead, [this](int k) { reads.push_back(k); });
    QObject::connect(polling.get(), &LiveViewPolling::CallStarting, [this](int k) { calls.push_back(k); });
    QObject::connect(polling.get(), &LiveViewPolling::PlantTotals, [this] { ++passes; });
    return *polling;
}

void PollingFixture::UseModem(const std::string& path) {
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Modems"), QStringLiteral("Field modem"),
                                           QString::fromStdString(path)));
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("DialingLocations"), QStringLiteral("Office"),
                                           QStringLiteral("39;0422;")));
    cc.setInterfaceType(CCommConfig::RemoteModem);
    cc.setCurrentDevice(QStringLiteral("Field modem"));
    cc.setCurrentLocation(QStringLiteral("Office"));
}

PollingFixture::Bytes PollingFixture::Read(uint8_t address, uint16_t first, uint16_t count) {
    Bytes body{address, ModbusRtu::ReadInput};
    ModbusRtu::appendWord(body, first);
    ModbusRtu::appendWord(body, count);
    return ModbusRtu::sealed(body);
}

PollingFixture::Bytes PollingFixture::Presence(uint8_t address) {
    // The probe is a read of one holding register, unlike the polling's other reads, which ask for
    // input registers.
    Bytes body{address, ModbusRtu::ReadHolding};
    ModbusRtu::appendWord(body, 0x000B);
    ModbusRtu::appendWord(body, 1);
    return ModbusRtu::sealed(body);
}

std::vector<PollingFixture::Bytes> PollingFixture::Sent(const SimPort& port) const {
    std::vector<Bytes> frames;
    // The cast is needed only to call requests() through a const reference; the frames are copied
    // out.
    for (const auto& entry : const_cast<SimPort&>(port).requests().frames())
        frames.push_back(entry.bytes);
    return frames;
}
