#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// A hand-built variable memory: 16 blocks of 8 words, block 0 the master,
// block k the module at bus position k; words low byte first.
class LiveImage {
public:
    LiveImage() : m_Bytes(256, '\0') {}

    // Block k's type code and status word.
    LiveImage& module(int k, uint16_t type, uint16_t status = 0) {
        return word(k, 0, type).word(k, 1, status);
    }
    // Word w (0..7) of block k.
    LiveImage& word(int k, int w, uint16_t value) {
        const int at = 16 * k + 2 * w;
        m_Bytes[at] = static_cast<char>(value & 0xFF);
        m_Bytes[at + 1] = static_cast<char>(value >> 8);
        return *this;
    }
    // The 32-bit value of words 6 and 7 of block k, low word first.
    LiveImage& energy(int k, uint32_t value) {
        return word(k, 6, static_cast<uint16_t>(value & 0xFFFF))
            .word(k, 7, static_cast<uint16_t>(value >> 16));
    }
    const QByteArray& bytes() const { return m_Bytes; }
    // Registers 768.. as the simulator holds them.
    std::vector<uint16_t> words() const {
        std::vector<uint16_t> out;
        for (int i = 0; i < 128; ++i)
            out.push_back(static_cast<uint16_t>(static_cast<uint8_t>(m_Bytes[2 * i]) |
                                                static_cast<uint8_t>(m_Bytes[2 * i + 1]) << 8));
        return out;
    }

private:
    QByteArray m_Bytes;
};

#include <QString>
#include <ostream>

// Texts in test failures as they read.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
