/*
 * Formats the words of a memory image as trace lines, skipping the password by its register
 * number, wherever the block starts.
 */
#include "comm/WordDump.h"

#include "comm/QdxRegister.h"

QStringList WordDump::Lines(const QByteArray& image, quint16 Addr, qint32 nWord) {
    QStringList lines;
    // A short image ends the dump early, and an odd last byte gives no line.
    for (qint32 k = 0; k < nWord && 2 * k + 1 < image.size(); ++k) {
        const auto reg = static_cast<quint16>(Addr + k);
        if (reg == QdxRegister::Password)
            continue;
        const auto value = static_cast<quint16>(static_cast<quint8>(image[2 * k]) |
                                                static_cast<quint8>(image[2 * k + 1]) << 8);
        lines << Hex(reg) + QStringLiteral("h=") + Hex(value) + u'h';
    }
    return lines;
}

QString WordDump::Hex(quint16 value) {
    return QString::number(value, 16).toUpper();
}
