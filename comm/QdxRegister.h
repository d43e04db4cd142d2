#pragma once

#include <cstdint>

// Register numbers of a QDX group, named once for the client and the
// device simulator of the tests.
namespace QdxRegister {
// Read by the presence test.
inline constexpr std::uint16_t Presence = 0x000B;
// The group password; never shown in a trace.
inline constexpr std::uint16_t Password = 80;
// Module type of bus position i at ModuleTable + ModuleEntryWords * i, its status in the next word.
inline constexpr std::uint16_t ModuleTable = 776;
inline constexpr std::uint16_t ModuleEntryWords = 8;
inline constexpr int BusPositions = 15;
// The group's instantaneous values: 16 blocks of 8 words, block 0 the
// master, block k the module at bus position k (its type and status words
// are the module table above).
inline constexpr std::uint16_t VariableMemory = 768;
inline constexpr std::uint16_t VariableMemoryWords = 128;
// The master's firmware: number in the low byte, letter in the high byte.
inline constexpr std::uint16_t Firmware = 1024;
inline constexpr std::uint16_t FirmwareWords = 16;
// Hands the anti-theft values of the master to its string modules.
inline constexpr std::uint16_t TheftDistribution = 0x3053;
// Changes once per firmware cycle.
inline constexpr std::uint16_t FirmwareCycle = 0x5007;
// Anti-theft registers of the master itself (newer firmware): 5017h..501Dh.
inline constexpr std::uint16_t TheftFirst = 0x5017;
inline constexpr std::uint16_t TheftLast = 0x501D;
inline constexpr std::uint16_t NegativeCurrentAlarm = 0x5020;
// From here up: the GSM modem's own memory.
inline constexpr std::uint16_t ModemMemory = 0x8000;
} // namespace QdxRegister
