/*
 * Builds and parses Modbus RTU frames as byte vectors. Replies are put together without a checksum
 * and passed through sealed last, since the CRC covers all bytes before it. The block parsers
 * check lengths and counts but not the CRC, which is crcOk's part, and requestLength tells from
 * the first bytes of a request how long it will be.
 */
#include "tests/sim/ModbusRtu.h"

namespace {
constexpr size_t MaxReadWords = 125;
constexpr size_t MaxWriteWords = 123;
} // namespace

uint16_t ModbusRtu::crc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // A001h is the CRC polynomial 8005h with its bits reversed, because the bits are shifted
        // out lowest first.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

std::vector<uint8_t> ModbusRtu::sealed(std::vector<uint8_t> body) {
    const uint16_t crc = crc16(body.data(), body.size());
    body.push_back(static_cast<uint8_t>(crc & 0xFF));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    return body;
}

bool ModbusRtu::crcOk(const std::vector<uint8_t>& frame) {
    // Without this, the size - 2 below would wrap for a frame of 0 or 1 bytes.
    if (frame.size() < 3)
        return false;
    const size_t n = frame.size() - 2;
    return crc16(frame.data(), n) == (frame[n] | (frame[n + 1] << 8));
}

uint16_t ModbusRtu::word(const std::vector<uint8_t>& frame, size_t offset) {
    return static_cast<uint16_t>((frame.at(offset) << 8) | frame.at(offset + 1));
}

void ModbusRtu::appendWord(std::vector<uint8_t>& frame, uint16_t value) {
    frame.push_back(static_cast<uint8_t>(value >> 8));
    frame.push_back(static_cast<uint8_t>(value & 0xFF));
}

std::vector<uint8_t> ModbusRtu::exception(uint8_t address, uint8_t function, uint8_t code) {
    return sealed({address, static_cast<uint8_t>(function | 0x80), code});
}

std::vector<uint8_t> ModbusRtu::readReply(uint8_t address, uint8_t function,
                                          const std::vector<uint16_t>& values) {
    // The count is one byte: 125 words, the most readBlock lets through, give 250.
    std::vector<uint8_t> reply{address, function, static_cast<uint8_t>(2 * values.size())};
    for (uint16_t v : values)
        appendWord(reply, v);
    return sealed(std::move(reply));
}

std::vector<uint8_t> ModbusRtu::writeReply(uint8_t address, uint8_t function, uint16_t first,
                                           uint16_t count) {
    std::vector<uint8_t> reply{address, function};
    appendWord(reply, first);
    appendWord(reply, count);
    return sealed(std::move(reply));
}

std::optional<ModbusRtu::ReadBlock> ModbusRtu::readBlock(const std::vector<uint8_t>& request) {
    if (request.size() != 8)
        return std::nullopt;
    const size_t count = word(request, 4);
    if (count < 1 || count > MaxReadWords)
        return std::nullopt;
    return ReadBlock{word(request, 2), count};
}

std::optional<ModbusRtu::WriteBlock> ModbusRtu::writeBlock(const std::vector<uint8_t>& request) {
    if (request.size() < 9)
        return std::nullopt;
    const size_t count = word(request, 4);
    const size_t bytes = request[6];
    // The count and the byte count must agree with the real length before any word is read: 2
    // registers need 4 data bytes and a frame of 13.
    if (count < 1 || count > MaxWriteWords || bytes != 2 * count || request.size() != 9 + bytes)
        return std::nullopt;
    WriteBlock block{word(request, 2), {}};
    for (size_t i = 0; i < count; ++i)
        block.words.push_back(word(request, 7 + 2 * i));
    return block;
}

std::optional<size_t> ModbusRtu::requestLength(const uint8_t* data, size_t size) {
    if (size < 2)
        return std::nullopt;
    switch (data[1]) {
    case ReadHolding:
    case ReadInput:
    case WriteSingle:
    case Privileged:
    case ModemRead:
        return 8;
    case WriteMultiple:
    case ModemWrite:
        // The byte count is the seventh byte, so the length stays open until it is there; a count
        // of 4 gives 13 bytes in all.
        if (size < 7)
            return std::nullopt;
        return 9 + static_cast<size_t>(data[6]);
    case ReadFileRecord:
        if (size < 3)
            return std::nullopt;
        // One 7-byte sub-request gives 12: address, function, count, the 7 and the CRC.
        return 5 + static_cast<size_t>(data[2]);
    default:
        return std::nullopt;
    }
}
