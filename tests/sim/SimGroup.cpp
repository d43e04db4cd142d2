/*
 * Plays a group's master on the line: serve picks a handler by function code, and the handler
 * checks the request, works on m_Memory and builds the reply. Register requests pass refusal
 * before anything is read or stored. Behaviours hook in around the memory access, before a
 * register or record is read and after a register is written. Requests arrive with m_Mutex already
 * held by MemorySlave::respond, while the public setters take it themselves, so handlers and
 * behaviours must not call those setters.
 */
#include "tests/sim/SimGroup.h"

#include "tests/sim/FirmwareCycle.h"
#include "tests/sim/ModbusRtu.h"
#include "tests/sim/TheftDistribution.h"

namespace {
constexpr uint16_t LastRecord = 9999;
constexpr uint8_t RecordReference = 6;
constexpr uint8_t MasterType = 1;
const char* const Signature = "Ixa-Lumen";
} // namespace

SimGroup::SimGroup(int address, int baud) : m_Address(address), m_Baud(baud) {
    m_Memory.setWord(VariableMemory, MasterType);
    m_Memory.setWord(AddressRegister, static_cast<uint16_t>(address));
    m_Memory.setWord(FirmwareRegister, static_cast<uint16_t>(('A' << 8) | 12));
    auto cycle = std::make_unique<FirmwareCycle>();
    auto theft = std::make_unique<TheftDistribution>();
    // m_Behaviours takes ownership below; these pointers stay for the setters of the two and hold
    // as long as neither is removed from the list.
    m_Cycle = cycle.get();
    m_Theft = theft.get();
    m_Behaviours.push_back(std::move(cycle));
    m_Behaviours.push_back(std::move(theft));
}

SimGroup::~SimGroup() = default;

int SimGroup::address() const {
    return m_Address;
}

int SimGroup::baud() const {
    std::lock_guard lock(m_Mutex);
    return m_Baud;
}

void SimGroup::setBaud(int baud) {
    std::lock_guard lock(m_Mutex);
    m_Baud = baud;
}

void SimGroup::setRegs(uint16_t first, const std::vector<uint16_t>& values) {
    std::lock_guard lock(m_Mutex);
    m_Memory.setWords(first, values);
}

std::vector<uint8_t> SimGroup::image(uint16_t first, size_t count) const {
    std::lock_guard lock(m_Mutex);
    return m_Memory.image(first, count);
}

void SimGroup::setImage(uint16_t first, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(m_Mutex);
    m_Memory.setImage(first, bytes);
}

void SimGroup::markIllegal(uint16_t first, size_t count) {
    std::lock_guard lock(m_Mutex);
    m_Memory.markIllegal(first, count);
}

void SimGroup::edit(const std::function<void(SimMemory&)>& change) {
    std::lock_guard lock(m_Mutex);
    change(m_Memory);
}

void SimGroup::setModule(int position, uint16_t type, uint16_t status) {
    if (position < 1 || position > 15)
        return;
    std::lock_guard lock(m_Mutex);
    // The type is kept in two places, here at 256 for position 1 up to 704 for position 15, and in
    // the table, 8 words a position; one lock covers both, so no request is served between the
    // writes.
    m_Memory.setWord(static_cast<uint16_t>(224 + 32 * position), type);
    m_Memory.setWord(static_cast<uint16_t>(ModuleTable + 8 * (position - 1)), type);
    m_Memory.setWord(static_cast<uint16_t>(ModuleTable + 8 * (position - 1) + 1), status);
}

void SimGroup::setFirmware(char letter, uint8_t number) {
    // The letter goes in the high byte: 'A' and 12 give 410Ch. setReg takes the lock, so none is
    // taken here; the mutex is not recursive.
    setReg(FirmwareRegister, static_cast<uint16_t>((static_cast<uint8_t>(letter) << 8) | number));
}

void SimGroup::setPassword(uint16_t password) {
    setReg(PasswordRegister, password);
}

void SimGroup::setNames(const std::string& plant, const std::string& group) {
    // Built whole and zero-filled, so a shorter name leaves nothing of an older one. Names are cut
    // to 50 bytes, which keeps byte 60 after the plant at 0.
    std::vector<uint8_t> block(2 * NamesWords, 0);
    const auto put = [&](size_t at, const std::string& text, size_t width) {
        for (size_t i = 0; i < text.size() && i < width; ++i)
            block[at + i] = static_cast<uint8_t>(text[i]);
    };
    put(0, Signature, 9);
    put(10, plant, 50);
    put(61, group, 50);
    setImage(NamesBlock, block);
}

void SimGroup::setRecord(uint16_t file, uint16_t record, std::vector<uint16_t> words) {
    std::lock_guard lock(m_Mutex);
    m_Memory.setRecord(file, record, std::move(words));
}

bool SimGroup::privileged() const {
    std::lock_guard lock(m_Mutex);
    return m_Privileged;
}

void SimGroup::setPrivilegedGuard(std::optional<uint16_t> guard) {
    std::lock_guard lock(m_Mutex);
    // With no guard set, privilegedMode takes any guard word.
    m_Guard = guard;
}

std::optional<uint16_t> SimGroup::lastPrivilegedGuard() const {
    std::lock_guard lock(m_Mutex);
    return m_LastGuard;
}

void SimGroup::setPrivilegedOnly(bool on) {
    std::lock_guard lock(m_Mutex);
    m_PrivilegedOnly = on;
}

void SimGroup::setCyclePeriod(int ms) {
    std::lock_guard lock(m_Mutex);
    m_Cycle->setPeriod(ms);
}

void SimGroup::setCycleChangesLeft(int changes) {
    std::lock_guard lock(m_Mutex);
    m_Cycle->setChangesLeft(changes);
}

void SimGroup::setTheftStep(int ms) {
    std::lock_guard lock(m_Mutex);
    m_Theft->setStep(ms);
}

void SimGroup::addBehaviour(std::unique_ptr<SimBehaviour> behaviour) {
    std::lock_guard lock(m_Mutex);
    // Behaviours run in the order they were added, the two built-in ones first.
    m_Behaviours.push_back(std::move(behaviour));
}

SimGroup::Reply SimGroup::serve(const std::vector<uint8_t>& request) {
    switch (request[1]) {
    case ModbusRtu::ReadHolding:
    case ModbusRtu::ReadInput:
        return readRegisters(request);
    case ModbusRtu::WriteSingle:
        return writeSingle(request);
    case ModbusRtu::WriteMultiple:
        return writeMultiple(request);
    case ModbusRtu::ReadFileRecord:
        return readFileRecord(request);
    case ModbusRtu::Privileged:
        return privilegedMode(request);
    default:
        return ModbusRtu::exception(request[0], request[1], ModbusRtu::IllegalFunction);
    }
}

SimGroup::Reply SimGroup::readRegisters(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    const auto block = ModbusRtu::readBlock(request);
    if (!block)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    // Checked for the block as a whole, so a refused read runs no behaviour.
    if (const auto code = refusal(block->first, block->count))
        return ModbusRtu::exception(address, function, *code);
    std::vector<uint16_t> values;
    for (size_t i = 0; i < block->count; ++i) {
        const auto reg = static_cast<uint16_t>(block->first + i);
        // Run just before this one value is taken, so a behaviour can set it, or a later register
        // of the block, but not one already in the reply.
        for (const auto& behaviour : m_Behaviours)
            behaviour->beforeRead(m_Memory, reg);
        values.push_back(m_Memory.word(reg));
    }
    return ModbusRtu::readReply(address, function, values);
}

SimGroup::Reply SimGroup::writeSingle(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    if (request.size() != 8)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    const uint16_t reg = ModbusRtu::word(request, 2);
    if (const auto code = refusal(reg, 1))
        return ModbusRtu::exception(address, function, *code);
    store(reg, ModbusRtu::word(request, 4));
    // The reply is the request byte for byte, its CRC included, so it is not sealed again.
    return request;
}

SimGroup::Reply SimGroup::writeMultiple(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    const auto block = ModbusRtu::writeBlock(request);
    if (!block)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    const size_t count = block->words.size();
    if (const auto code = refusal(block->first, count))
        return ModbusRtu::exception(address, function, *code);
    // Ascending, each word with its behaviours before the next: a behaviour that acts on a
    // register finds the block's lower words already stored and its higher ones not yet.
    for (size_t i = 0; i < count; ++i)
        store(static_cast<uint16_t>(block->first + i), block->words[i]);
    return ModbusRtu::writeReply(address, function, block->first, static_cast<uint16_t>(count));
}

// The standard reply: a data length byte, then per sub-request its length
// byte (1 + 2n), the reference type 6 and the n words.
SimGroup::Reply SimGroup::readFileRecord(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    const size_t bytes = request[2];
    // F5h is 245, or 35 sub-requests of 7 bytes; the 5 are address, function, byte count and CRC.
    if (bytes < 7 || bytes > 0xF5 || bytes % 7 != 0 || request.size() != 5 + bytes)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    std::vector<uint8_t> data;
    for (size_t at = 3; at < 3 + bytes; at += 7) {
        const uint16_t file = ModbusRtu::word(request, at + 1);
        const uint16_t number = ModbusRtu::word(request, at + 3);
        const size_t length = ModbusRtu::word(request, at + 5);
        if (request[at] != RecordReference || number > LastRecord)
            return ModbusRtu::exception(address, function, ModbusRtu::IllegalAddress);
        // Behaviours come before the lookup because they may append records; the pointer is taken
        // afterwards and its words copied before the next sub-request runs them again.
        for (const auto& behaviour : m_Behaviours)
            behaviour->beforeRecordRead(m_Memory, file, number);
        const std::vector<uint16_t>* record = m_Memory.record(file, number);
        // Asking for fewer words than the record has gets its first ones; asking for more fails
        // the request, whatever came before.
        if (!record || record->size() < length)
            return ModbusRtu::exception(address, function, ModbusRtu::IllegalAddress);
        data.push_back(static_cast<uint8_t>(1 + 2 * length));
        data.push_back(RecordReference);
        for (size_t k = 0; k < length; ++k)
            ModbusRtu::appendWord(data, (*record)[k]);
    }
    // A 116-word record takes 234 bytes, so a reply holds one but not two. A length above 127,
    // which the length byte cannot hold, is stopped here too.
    if (data.size() > 0xF5)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    Reply reply{address, function, static_cast<uint8_t>(data.size())};
    reply.insert(reply.end(), data.begin(), data.end());
    return ModbusRtu::sealed(std::move(reply));
}

// Request: guard word, then 1 (on) or 0 (off). The reply echoes the request,
// as for a single-register write.
SimGroup::Reply SimGroup::privilegedMode(const std::vector<uint8_t>& request) {
    const uint8_t address = request[0], function = request[1];
    if (request.size() != 8)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    const uint16_t guard = ModbusRtu::word(request, 2);
    const uint16_t on = ModbusRtu::word(request, 4);
    // Kept before the check, so lastPrivilegedGuard also reports a guard that was refused.
    m_LastGuard = guard;
    if ((m_Guard && guard != *m_Guard) || on > 1)
        return ModbusRtu::exception(address, function, ModbusRtu::IllegalValue);
    m_Privileged = on == 1;
    return request;
}

std::optional<uint8_t> SimGroup::refusal(uint16_t first, size_t count) const {
    if (!m_Memory.legal(first, count))
        return ModbusRtu::IllegalAddress;
    // Holds for reads and writes alike; a single privileged register in the block refuses all of
    // it.
    if (m_PrivilegedOnly && !m_Privileged)
        for (size_t i = 0; i < count; ++i)
            if (privilegedRegister(static_cast<uint16_t>(first + i)))
                return ModbusRtu::IllegalAddress;
    return std::nullopt;
}

void SimGroup::store(uint16_t reg, uint16_t value) {
    // Only requests store through here; setReg and the other setters write the memory directly and
    // run no behaviour. The word is set first, so a behaviour finds the new value in memory and
    // may replace it.
    m_Memory.setWord(reg, value);
    for (const auto& behaviour : m_Behaviours)
        behaviour->afterWrite(m_Memory, reg, value);
}

// The anti-theft set points of the master (5017h..501Dh), those it passes to
// the module at bus position p ((F0h | p) x 256 + 6..8), and the negative
// string current alarm (5020h).
bool SimGroup::privilegedRegister(uint16_t reg) {
    if (reg >= QdxRegister::TheftFirst && reg <= QdxRegister::TheftLast)
        return true;
    if (reg == QdxRegister::NegativeCurrentAlarm)
        return true;
    const uint8_t high = reg >> 8, low = reg & 0xFF;
    // F306h, position 3, matches; F309h does not, nor does F006h, whose position would be 0.
    return high >= 0xF1 && low >= 0x06 && low <= 0x08;
}
