#pragma once

#include <QByteArray>
#include <QtGlobal>

// Request frames of the Modbus RTU client, byte for byte, and the reading of
// their replies. Every 16-bit field goes high byte first; the CRC-16/MODBUS
// is the one exception and goes low byte first. Memory images hold word k in
// bytes 2k (low) and 2k+1 (high), so words are swapped on the way in and out.
// A builder or reader asked for bytes outside its buffer raises ProgramError 9.
class ModbusFrame {
public:
    enum Function : quint8 {
        ReadHolding = 0x03,
        ReadInput = 0x04,
        WriteSingle = 0x06,
        WriteMultiple = 0x10,
        ReadFileRecord = 0x14,
        Privileged = 0x41,
        ModemRead = 0x43,
        ModemWrite = 0x46,
    };

    // Largest block of one read or write request.
    static constexpr qint16 MaxWordsPerRequest = 112;
    // An exception reply: address, function with ExceptionFlag set, code, CRC.
    static constexpr quint8 ExceptionFlag = 0x80;
    static constexpr qint16 ExceptionReplyLength = 5;

    // CRC-16/MODBUS of every byte but the last two.
    static quint16 CalcCRC16(const QByteArray& frame);
    // True when the last two bytes, low byte first, hold that CRC.
    static bool CheckFrameCRC(const QByteArray& frame);

    // 03h, 04h or 43h: `count` registers from `first` (also the presence test).
    static QByteArray ReadWords(quint8 slave, quint8 function, quint16 first, quint16 count);
    // 10h or 46h: `count` words of `image` from byte `index` on.
    static QByteArray WriteWords(quint8 slave, quint8 function, quint16 first, const QByteArray& image,
                                 qsizetype index, quint16 count);
    // 06h: one register.
    static QByteArray WriteWord(quint8 slave, quint16 reg, quint8 high, quint8 low);
    // 14h: one record of reference type 6; the file number's high byte is always 0.
    static QByteArray ReadRecord(quint8 slave, quint16 file, quint16 record, quint16 words);
    // 41h: the guard word, then 1 (on) or 0 (off).
    static QByteArray PrivilegedMode(quint8 slave, quint16 guard, quint16 logOnOff);

    static qint16 ReadReplyLength(qint16 words) { return static_cast<qint16>(2 * words + 5); }
    static qint16 RecordReplyLength(qint16 words) { return static_cast<qint16>(2 * words + 7); }
    // The standard answer of 06h, 10h, 46h and 41h.
    static constexpr qint16 WriteReplyLength = 8;
    // Where word 0 lies in the reply of a register read and of a record read.
    static constexpr qsizetype ReadReplyData = 3;
    static constexpr qsizetype RecordReplyData = 5;

    // Copies `count` words of `reply` from byte `from` on into `image` from byte
    // `index` on, swapping each pair into image order.
    static void CopyReplyWords(const QByteArray& reply, qsizetype from, QByteArray& image, qsizetype index,
                               qsizetype count);
    // The signed word at `at`, high byte first.
    static qint16 ReplyWord(const QByteArray& reply, qsizetype at);
    // True when `reply` comes from the address of `request` and carries its
    // function (plain, or flagged as an exception).
    static bool Answers(const QByteArray& request, const QByteArray& reply);
    // True for a complete exception reply with a good CRC.
    static bool IsException(const QByteArray& reply);
    // The exception reply at the start of `received`: its length, or 0.
    static qsizetype ExceptionAtStart(const QByteArray& received);
    // True when `reply` is the standard answer to the block write `request`:
    // its address, function, first register and count, with a good CRC.
    static bool IsWriteAnswer(const QByteArray& request, const QByteArray& reply);

private:
    // Appends the CRC of `body` (computed as if the CRC bytes followed).
    static QByteArray Sealed(QByteArray body);
    static void AppendWord(QByteArray& frame, quint16 value);
};
