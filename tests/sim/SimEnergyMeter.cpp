/*
 * Sets up the meter as a group on the port and splits its energy into words: 70000 tenths become
 * 1170h, 0001h, 0, 0.
 */
#include "tests/sim/SimEnergyMeter.h"

#include "tests/sim/SimPort.h"

SimEnergyMeter::SimEnergyMeter(SimPort& port, Model model)
    : m_Device(port.addGroup(Address, Baud)), m_Model(model) {
    setEnergy(0);
}

uint16_t SimEnergyMeter::firstRegister() const {
    return m_Model == Model::Px110 ? 52 : 62;
}

void SimEnergyMeter::setEnergy(uint32_t tenths) {
    m_Device.setRegs(firstRegister(),
                     {static_cast<uint16_t>(tenths & 0xFFFF), static_cast<uint16_t>(tenths >> 16), 0, 0});
}
