#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Byte-level helpers of Modbus RTU as the QDX devices speak it: every 16-bit
// field high byte first, the CRC-16/MODBUS low byte first.
class ModbusRtu {
public:
    enum Function : uint8_t {
        ReadHolding = 0x03,
        ReadInput = 0x04,
        WriteSingle = 0x06,
        WriteMultiple = 0x10,
        ReadFileRecord = 0x14,
        Privileged = 0x41,
        ModemRead = 0x43,
        ModemWrite = 0x46,
    };
    enum Exception : uint8_t {
        IllegalFunction = 0x01,
        IllegalAddress = 0x02,
        IllegalValue = 0x03,
    };

    static constexpr uint8_t Broadcast = 0;
    static constexpr uint8_t LastAddress = 247;
    static constexpr size_t MaxFrame = 256;

    static uint16_t crc16(const uint8_t* data, size_t size);
    // The frame with its CRC appended.
    static std::vector<uint8_t> sealed(std::vector<uint8_t> body);
    static bool crcOk(const std::vector<uint8_t>& frame);

    static uint16_t word(const std::vector<uint8_t>& frame, size_t offset);
    static void appendWord(std::vector<uint8_t>& frame, uint16_t value);

    static std::vector<uint8_t> exception(uint8_t address, uint8_t function, uint8_t code);
    // Reply of a register read: address, function, byte count, the words.
    static std::vector<uint8_t> readReply(uint8_t address, uint8_t function,
                                          const std::vector<uint16_t>& values);
    // Reply of a block write: address, function, first register, count.
    static std::vector<uint8_t> writeReply(uint8_t address, uint8_t function, uint16_t first, uint16_t count);

    // The registers a block request names: a read (03h, 04h, 43h) its first
    // register and count, a write (10h, 46h) its first register and words.
    // None when the frame's length, count or byte count is wrong (exception 03).
    struct ReadBlock {
        uint16_t first;
        size_t count;
    };
    struct WriteBlock {
        uint16_t first;
        std::vector<uint16_t> words;
    };
    static std::optional<ReadBlock> readBlock(const std::vector<uint8_t>& request);
    static std::optional<WriteBlock> writeBlock(const std::vector<uint8_t>& request);

    // Length of the request whose first bytes are given, once the bytes that
    // fix it have arrived; no value for an unknown function (the silent
    // interval then ends the frame).
    static std::optional<size_t> requestLength(const uint8_t* data, size_t size);
};
