#pragma once

#include <cstdint>

class SimGroup;
class SimPort;

// The energy meter on a plant's RS485 network: bus address 247 at 9600 baud,
// its AC energy in tenths of kWh as a 32-bit value (low word first) in four
// registers from 52 (PX-110) or 62 (PX-120, PX-130); the last two words are
// the meter's own and read as 0.
class SimEnergyMeter {
public:
    enum class Model { Px110, Px120, Px130 };
    static constexpr int Address = 247;
    static constexpr int Baud = 9600;

    SimEnergyMeter(SimPort& port, Model model);

    void setEnergy(uint32_t tenths);
    uint16_t firstRegister() const;
    // The meter as a device on the line, for faults.
    SimGroup& device() { return m_Device; }

private:
    SimGroup& m_Device;
    Model m_Model;
};
