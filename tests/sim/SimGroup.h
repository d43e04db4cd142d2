#pragma once

#include "comm/QdxRegister.h"

#include "tests/sim/MemorySlave.h"
#include "tests/sim/SimBehaviour.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FirmwareCycle;
class TheftDistribution;

// One group as the line sees it: the QDX-M master at its network address and
// line speed, with the memory of the whole group. Functions 03h and 04h read
// the same registers (the program reads single words with 03h and blocks
// with 04h from one memory); 06h and 10h write them; 14h reads record files;
// 41h switches the privileged mode. Every member may be called from any
// thread while the port serves requests.
class SimGroup : public MemorySlave {
public:
    static constexpr uint16_t PresenceRegister = QdxRegister::Presence;
    static constexpr uint16_t PasswordRegister = QdxRegister::Password;
    static constexpr uint16_t AddressRegister = 98;
    static constexpr uint16_t VariableMemory = QdxRegister::VariableMemory;
    static constexpr uint16_t ModuleTable = QdxRegister::ModuleTable; // type 776 + 8i, status 777 + 8i
    static constexpr uint16_t FirmwareRegister = QdxRegister::Firmware;
    static constexpr uint16_t NamesBlock = 1280;
    static constexpr size_t NamesWords = 128;

    SimGroup(int address, int baud);
    ~SimGroup() override;

    int address() const;
    int baud() const;
    void setBaud(int baud);

    void setRegs(uint16_t first, const std::vector<uint16_t>& values);
    // Memory-image bytes (low byte first) to and from registers.
    std::vector<uint8_t> image(uint16_t first, size_t count) const;
    void setImage(uint16_t first, const std::vector<uint8_t>& bytes);
    void markIllegal(uint16_t first, size_t count);
    // Runs `change` on the memory under the group's lock.
    void edit(const std::function<void(SimMemory&)>& change);

    // Bus module at position 1..15: its type code at the start of its block
    // (224 + 32 x position) and in the module table, its status word beside.
    void setModule(int position, uint16_t type, uint16_t status = 0);
    // Register 1024: the number in the low byte, the letter in the high byte.
    void setFirmware(char letter, uint8_t number);
    void setPassword(uint16_t password);
    // The names block with the product-line signature, names in plain byte order.
    void setNames(const std::string& plant, const std::string& group);
    void setRecord(uint16_t file, uint16_t record, std::vector<uint16_t> words);

    bool privileged() const;
    // The guard word the 41h request must carry; none accepts any.
    void setPrivilegedGuard(std::optional<uint16_t> guard);
    std::optional<uint16_t> lastPrivilegedGuard() const;
    // When on (the default), the anti-theft set points and 5020h answer
    // exception 02 outside the privileged mode.
    void setPrivilegedOnly(bool on);

    void setCyclePeriod(int ms);
    void setCycleChangesLeft(int changes);
    void setTheftStep(int ms);
    void addBehaviour(std::unique_ptr<SimBehaviour> behaviour);

    void injectFault(const Fault& fault) { m_Faults.inject(fault); }

private:
    Reply serve(const std::vector<uint8_t>& request) override;
    Reply readRegisters(const std::vector<uint8_t>& request);
    Reply writeSingle(const std::vector<uint8_t>& request);
    Reply writeMultiple(const std::vector<uint8_t>& request);
    Reply readFileRecord(const std::vector<uint8_t>& request);
    Reply privilegedMode(const std::vector<uint8_t>& request);
    std::optional<uint8_t> refusal(uint16_t first, size_t count) const;
    void store(uint16_t reg, uint16_t value);
    static bool privilegedRegister(uint16_t reg);

    int m_Address;
    int m_Baud;
    bool m_Privileged = false;
    bool m_PrivilegedOnly = true;
    std::optional<uint16_t> m_Guard;
    std::optional<uint16_t> m_LastGuard;
    FirmwareCycle* m_Cycle;
    TheftDistribution* m_Theft;
    std::vector<std::unique_ptr<SimBehaviour>> m_Behaviours;
};
