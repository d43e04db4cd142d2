/*
 * Builds Modbus RTU requests and tests and unpacks their replies, with no state between calls.
 * Each request builder lays out address, function and fields in a byte array, then passes it
 * through Sealed, which adds the CRC. Replies are matched with Answers, IsException or
 * IsWriteAnswer, and their data is read with CopyReplyWords or ReplyWord; these two check the
 * bounds but not the CRC, so that test belongs before them.
 */
#include "comm/ModbusFrame.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

namespace {
// Raises 9 unless bytes [from, from + count) lie inside a buffer of `size` bytes.
void RequireInside(qsizetype size, qsizetype from, qsizetype count, const char* what) {
    // The end is exclusive: 2 bytes from 3 fit a buffer of 5, and zero bytes from 5 also pass.
    if (from < 0 || count < 0 || from + count > size)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("ModbusFrame"),
                           QStringLiteral("%1: bytes %2..%3 outside a buffer of %4 bytes.")
                               .arg(QString::fromLatin1(what))
                               .arg(from)
                               .arg(from + count - 1)
                               .arg(size));
}
} // namespace

quint16 ModbusFrame::CalcCRC16(const QByteArray& frame) {
    quint16 crc = 0xFFFF;
    // The size is signed, so a frame shorter than two bytes skips the loop and gives FFFFh.
    for (qsizetype i = 0; i < frame.size() - 2; ++i) {
        crc ^= static_cast<quint8>(frame[i]);
        // Works from the low bit up, which is why the polynomial 8005h appears mirrored as A001h.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

bool ModbusFrame::CheckFrameCRC(const QByteArray& frame) {
    // At least one byte must stand before the CRC; this also keeps the two reads below inside the
    // frame.
    if (frame.size() < 3)
        return false;
    const qsizetype n = frame.size();
    const quint16 sent =
        static_cast<quint16>(static_cast<quint8>(frame[n - 2]) | static_cast<quint8>(frame[n - 1]) << 8);
    return sent == CalcCRC16(frame);
}

QByteArray ModbusFrame::Sealed(QByteArray body) {
    // CalcCRC16 leaves out the last two bytes, so room for the CRC must be there before it runs;
    // otherwise the last two body bytes would go unchecked.
    body.append(2, '\0');
    const quint16 crc = CalcCRC16(body);
    body[body.size() - 2] = static_cast<char>(crc & 0xFF);
    body[body.size() - 1] = static_cast<char>(crc >> 8);
    return body;
}

void ModbusFrame::AppendWord(QByteArray& frame, quint16 value) {
    frame.append(static_cast<char>(value >> 8));
    frame.append(static_cast<char>(value & 0xFF));
}

QByteArray ModbusFrame::ReadWords(quint8 slave, quint8 function, quint16 first, quint16 count) {
    QByteArray body;
    body.append(static_cast<char>(slave));
    body.append(static_cast<char>(function));
    AppendWord(body, first);
    AppendWord(body, count);
    return Sealed(body);
}

QByteArray ModbusFrame::WriteWords(quint8 slave, quint8 function, quint16 first, const QByteArray& image,
                                   qsizetype index, quint16 count) {
    // The byte count travels in one byte.
    if (count > 0xFF / 2)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("ModbusFrame"),
                           QStringLiteral("WriteWords: %1 words do not fit one request.").arg(count));
    RequireInside(image.size(), index, 2 * qsizetype(count), "WriteWords");
    QByteArray body;
    body.append(static_cast<char>(slave));
    body.append(static_cast<char>(function));
    AppendWord(body, first);
    AppendWord(body, count);
    body.append(static_cast<char>(2 * count));
    // Image bytes 34 12 hold the word 1234h and are sent as 12 34.
    for (qsizetype k = 0; k < count; ++k) {
        body.append(image[index + 2 * k + 1]);
        body.append(image[index + 2 * k]);
    }
    return Sealed(body);
}

QByteArray ModbusFrame::WriteWord(quint8 slave, quint16 reg, quint8 high, quint8 low) {
    QByteArray body;
    body.append(static_cast<char>(slave));
    body.append(static_cast<char>(WriteSingle));
    AppendWord(body, reg);
    body.append(static_cast<char>(high));
    body.append(static_cast<char>(low));
    return Sealed(body);
}

QByteArray ModbusFrame::ReadRecord(quint8 slave, quint16 file, quint16 record, quint16 words) {
    // Counts the bytes from the reference type to the word count: 1 + 2 + 2 + 2.
    constexpr char ByteCount = 0x07;
    constexpr char ReferenceType = 0x06;
    QByteArray body;
    body.append(static_cast<char>(slave));
    body.append(static_cast<char>(ReadFileRecord));
    body.append(ByteCount);
    body.append(ReferenceType);
    body.append('\0');
    body.append(static_cast<char>(file & 0xFF));
    AppendWord(body, record);
    AppendWord(body, words);
    return Sealed(body);
}

QByteArray ModbusFrame::PrivilegedMode(quint8 slave, quint16 guard, quint16 logOnOff) {
    QByteArray body;
    body.append(static_cast<char>(slave));
    body.append(static_cast<char>(Privileged));
    AppendWord(body, guard);
    AppendWord(body, logOnOff);
    return Sealed(body);
}

void ModbusFrame::CopyReplyWords(const QByteArray& reply, qsizetype from, QByteArray& image, qsizetype index,
                                 qsizetype count) {
    // Both buffers are checked before the first copy, so a raised error leaves the image
    // untouched.
    RequireInside(reply.size(), from, 2 * count, "CopyReplyWords");
    RequireInside(image.size(), index, 2 * count, "CopyReplyWords");
    for (qsizetype k = 0; k < count; ++k) {
        image[index + 2 * k] = reply[from + 2 * k + 1];
        image[index + 2 * k + 1] = reply[from + 2 * k];
    }
}

qint16 ModbusFrame::ReplyWord(const QByteArray& reply, qsizetype at) {
    RequireInside(reply.size(), at, 2, "ReplyWord");
    // Bytes FF FE give FFFEh, which is -2 as a signed word.
    return static_cast<qint16>(static_cast<quint8>(reply[at]) << 8 | static_cast<quint8>(reply[at + 1]));
}

bool ModbusFrame::Answers(const QByteArray& request, const QByteArray& reply) {
    if (request.size() < 2 || reply.size() < 2 || reply[0] != request[0])
        return false;
    const auto function = static_cast<quint8>(request[1]);
    const auto answered = static_cast<quint8>(reply[1]);
    // A request 03h is answered by 03h or 83h.
    return answered == function || answered == (function | ExceptionFlag);
}

bool ModbusFrame::IsException(const QByteArray& reply) {
    // The length test comes first, so that reply[1] exists when it is read.
    return reply.size() == ExceptionReplyLength && (static_cast<quint8>(reply[1]) & ExceptionFlag) != 0 &&
           CheckFrameCRC(reply);
}

qsizetype ModbusFrame::ExceptionAtStart(const QByteArray& received) {
    return received.size() >= ExceptionReplyLength && IsException(received.left(ExceptionReplyLength))
               ? ExceptionReplyLength
               : 0;
}

bool ModbusFrame::IsWriteAnswer(const QByteArray& request, const QByteArray& reply) {
    // Address, function, first register and count: the first six bytes of both.
    constexpr qsizetype Echoed = 6;
    // Only six bytes are compared, because a block write goes on with its byte count and data
    // where the reply already has its CRC.
    return request.size() >= Echoed && reply.size() == WriteReplyLength && CheckFrameCRC(reply) &&
           reply.left(Echoed) == request.left(Echoed);
}
