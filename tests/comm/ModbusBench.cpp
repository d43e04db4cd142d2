/*
 * Connects a Modbus client to a simulated serial line and builds the frames that tests compare
 * with what the line received. Setup maps COM1 to the line's path, binds the link to its control
 * and then hands over the settings, all before a port is opened. Expected frames get their CRC
 * from the simulator's code, so they do not lean on the client's own.
 */
#include "tests/comm/ModbusBench.h"

#include "platform/SettingsStore.h"

void ModbusBench::SetUpClient(CModBusConnect& client, DialLinkObj& control, const SimLine& line,
                              const std::shared_ptr<CCommConfig>& config) {
    EXPECT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM1"),
                                           QString::fromStdString(line.path())));
    client.Rs232()->Create(nullptr, &control, nullptr);
    // Index 0 is COM1 here, while OpenPort passes 1 for the same port.
    config->setComPort(0);
    config->setInterfaceType(CCommConfig::DirectRS485);
    config->setBaudRate(CCommConfig::Baud9600);
    config->setSelNetworkAdd(1);
    config->setNetworkAdd(1);
    client.setCommConfig(config);
}

ModbusBench::ModbusBench() {
    SetUpClient(client, control, line, config);
}

bool ModbusBench::OpenPort(qint32 baudIndex) {
    qint32 nCom = 1, parity = 0, stopBits = 0;
    return client.Rs232()->OpenRs232(nCom, baudIndex, parity, stopBits);
}

std::vector<ModbusBench::Bytes> ModbusBench::Sent() const {
    std::vector<Bytes> frames;
    // requests() is not callable on a const line; the cast is only used to read the frames.
    for (const auto& entry : const_cast<SimLine&>(line).requests().frames())
        frames.push_back(entry.bytes);
    return frames;
}

ModbusBench::Bytes ModbusBench::ReadRequest(uint8_t address, uint8_t function, uint16_t first,
                                            uint16_t count) {
    Bytes body{address, function};
    ModbusRtu::appendWord(body, first);
    ModbusRtu::appendWord(body, count);
    return ModbusRtu::sealed(body);
}

ModbusBench::Bytes ModbusBench::WriteSingle(uint8_t address, uint16_t reg, uint16_t value) {
    // A single write has the layout of a read request, with the value in place of the count.
    return ReadRequest(address, ModbusRtu::WriteSingle, reg, value);
}

ModbusBench::Bytes ModbusBench::WriteBlock(uint8_t address, uint8_t function, uint16_t first,
                                           const std::vector<uint16_t>& values) {
    Bytes body{address, function};
    ModbusRtu::appendWord(body, first);
    ModbusRtu::appendWord(body, static_cast<uint16_t>(values.size()));
    // The count is one byte, so up to 127 words fit (254).
    body.push_back(static_cast<uint8_t>(2 * values.size()));
    for (uint16_t v : values)
        ModbusRtu::appendWord(body, v);
    return ModbusRtu::sealed(body);
}

QByteArray ModbusBench::ToQt(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

ModbusBench::Bytes ModbusBench::FromQt(const QByteArray& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

QByteArray ModbusBench::Pattern(int count, uint16_t first, uint16_t step) {
    QByteArray image;
    for (int k = 0; k < count; ++k) {
        // Wraps at 16 bits. Words are stored low byte first: 1234h becomes 34 12.
        const auto word = static_cast<uint16_t>(first + k * step);
        image.append(static_cast<char>(word & 0xFF));
        image.append(static_cast<char>(word >> 8));
    }
    return image;
}
