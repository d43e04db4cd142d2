/*
 * Moves the SMS settings between typed values, three word-addressed device images, an archive row
 * and report rows. The constructor adds the address groups in the order of the group numbers that
 * both Convert methods switch on, so the two must change together. Writing builds each record in
 * Record and swaps its bytes in CopyMemoryStringBB_BH; reading undoes this with ReadMemoryString
 * and TrimBlanks. Every path works on m_Values, and setting values are carried as they are, with
 * range tests only on caller-supplied indices and on the texts of the report.
 */
#include "model/CQdxMSMSModem.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/ResourceListItem.h"
#include "model/CheckedIndex.h"
#include "model/MemoryImage.h"
#include "platform/Windows1252.h"

namespace {
// The modem's address groups: the five records, the switch, the language.
constexpr quint16 RecordsRegister = 0x9000;
constexpr quint16 SwitchRegister = 0x9050;
constexpr quint16 LanguageRegister = 0x9052;
constexpr qint16 RecordsGroup = 0;
constexpr qint16 SwitchGroup = 1;
constexpr qint16 LanguageGroup = 2;
// Every conversion first blanks the bytes of the largest group.
constexpr int BlankedBytes = 80;
constexpr char Blank = ' ';
// The class travels as a digit character: 48 is the code of '0', so class 3 is sent as '3', code
// 51.
constexpr int ClassCharacterBase = 48;

constexpr int LanguageLabel = 5325;
constexpr int LanguageList = 1329; // + Lingua 1..5
constexpr int SwitchLabel = 5311;
constexpr int SwitchList = 1312; // + GlobalEnableSMS 0..1
constexpr int NumberLabel = 5315;
constexpr int NumberName = 5316; // + Indice
constexpr int ClassLine = 5326;
constexpr int ClassList = 1355; // + ControlloSMS 0..3

// The visible text of entry `first` + value of a list of `count` entries;
// empty for a value the list lacks.
QString ListText(int first, qint32 value, qint32 lowest, qint32 count) {
    // The value is added to `first` directly, so a list that starts at 1 has its first text at
    // `first` + 1: Lingua 1 loads string 1330 and Lingua 5 string 1334. The test keeps a foreign
    // value such as 6 from loading a neighbouring, unrelated string.
    if (value < lowest || value >= lowest + count)
        return QString();
    return ResourceListItem::Text(LoadResString(first + value));
}

// Only blanks are trimmed: any other character, NUL included, stays in the number.
QByteArray TrimBlanks(const QByteArray& bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    // An all-blank input moves `begin` up to `end`, which also stops the second loop at once, and
    // the result is empty.
    while (begin < end && bytes.at(begin) == Blank)
        ++begin;
    while (end > begin && bytes.at(end - 1) == Blank)
        --end;
    return bytes.mid(begin, end - begin);
}

// The low 16 bits of `value` replaced by the word read; the high bits stay.
qint32 WithLowWord(qint32 value, qint16 word) {
    // The cast through quint16 prevents sign extension: word -1 put into 0x00010000 gives
    // 0x0001FFFF, while a direct widening would set the high half to ones as well.
    return static_cast<qint32>((static_cast<quint32>(value) & 0xFFFF0000u) | static_cast<quint16>(word));
}
} // namespace

CQdxMSMSModem::CQdxMSMSModem() : CMemoryParameterObject(QStringLiteral("CQdxMSMSModem")) {
    // Group lengths count 16-bit words: five records of 16 bytes make 40 registers. The cast turns
    // 0x9000 into -28672 with the same bit pattern.
    m_AddressGroup.Add(static_cast<qint16>(RecordsRegister), NumberCount * RecordLength / 2);
    m_AddressGroup.Add(static_cast<qint16>(SwitchRegister), 1);
    m_AddressGroup.Add(static_cast<qint16>(LanguageRegister), 1);
}

qint32 CQdxMSMSModem::ControlloSMS(qint16 Indice) const {
    return m_Values.ControlloSMS[CheckedIndex(Indice, NumberCount, "ControlloSMS")];
}

QString CQdxMSMSModem::SMSNumber(qint16 Indice) const {
    return m_Values.SMSNumber[CheckedIndex(Indice, NumberCount, "SMSNumber")];
}

void CQdxMSMSModem::setControlloSMS(qint16 Indice, qint32 value) {
    m_Values.ControlloSMS[CheckedIndex(Indice, NumberCount, "ControlloSMS")] = value;
}

void CQdxMSMSModem::setSMSNumber(qint16 Indice, const QString& value) {
    m_Values.SMSNumber[CheckedIndex(Indice, NumberCount, "SMSNumber")] = value;
}

void CQdxMSMSModem::GetData(CQdxMSMSModem& Dst) const {
    if (!m_CopyClass.VerifySameClass(Dst, *this))
        return;
    Dst.setClassName(ClassName());
    Dst.m_Values = m_Values;
}

void CQdxMSMSModem::SetData(const CQdxMSMSModem& Src) {
    if (!m_CopyClass.VerifySameClass(Src, *this))
        return;
    setClassName(Src.ClassName());
    m_Values = Src.m_Values;
}

void CQdxMSMSModem::SetReport(RecordSet& rs) {
    AddReportRow(rs, LoadResString(LanguageLabel), ListText(LanguageList, m_Values.Lingua, 1, 5));
    AddReportRow(rs, LoadResString(SwitchLabel), ListText(SwitchList, m_Values.GlobalEnableSMS, 0, 2));
    // Any value but 1 ends the report after these two rows, including a foreign value whose own
    // text came out empty.
    if (m_Values.GlobalEnableSMS != 1)
        return;
    for (qint16 i = 0; i < NumberCount; ++i) {
        // A slot without a number gets no row, even when its class is not 0.
        if (m_Values.SMSNumber[i].isEmpty())
            continue;
        AddReportRow(rs, FormatResString(NumberLabel, LoadResString(NumberName + i)),
                     m_Values.SMSNumber[i] +
                         FormatResString(ClassLine, ListText(ClassList, m_Values.ControlloSMS[i], 0, 4)));
    }
}

bool CQdxMSMSModem::ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) {
    // The blanking comes before the group is looked at, so an unknown group also gets 80 blank
    // bytes and still answers true. For the switch and the language, bytes 2 to 79 stay blank
    // because only word 0 is written.
    for (int index = 0; index < BlankedBytes; ++index)
        MemoryImage::SetByte(ab, index, Blank);
    switch (nGroup) {
    case RecordsGroup:
        for (qint16 i = 0; i < NumberCount; ++i)
            CopyMemoryStringBB_BH(ab, RecordLength * i, Record(i));
        break;
    case SwitchGroup:
        // The cast keeps the low 16 bits, the same half that WithLowWord replaces when the word is
        // read back.
        MemoryImage::SetWord(ab, 0, static_cast<qint16>(m_Values.GlobalEnableSMS));
        break;
    case LanguageGroup:
        MemoryImage::SetWord(ab, 0, static_cast<qint16>(m_Values.Lingua));
        break;
    default:
        break;
    }
    return true;
}

bool CQdxMSMSModem::ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) {
    switch (nGroup) {
    case RecordsGroup:
        for (qint16 i = 0; i < NumberCount; ++i) {
            // RecordLength is even, so exactly 16 bytes come back and the access to the class
            // character at index 15 is in range.
            const QByteArray record = ReadMemoryString(ab, RecordLength * i, RecordLength);
            // The unsigned cast keeps codes above 127 positive, so the result lies between -48 and
            // 207; '2', code 50, gives 2.
            m_Values.ControlloSMS[i] = static_cast<quint8>(record.at(NumberLength)) - ClassCharacterBase;
            m_Values.SMSNumber[i] = Windows1252::toUnicode(TrimBlanks(record.left(NumberLength)));
        }
        break;
    case SwitchGroup:
        m_Values.GlobalEnableSMS = WithLowWord(m_Values.GlobalEnableSMS, MemoryImage::Word(ab, 0));
        break;
    case LanguageGroup:
        m_Values.Lingua = WithLowWord(m_Values.Lingua, MemoryImage::Word(ab, 0));
        break;
    default:
        break;
    }
    return true;
}

// The index is not checked here: the caller loops over 0 to NumberCount - 1. The result is always
// 16 bytes long, which the packing at RecordLength * i relies on.
QByteArray CQdxMSMSModem::Record(qint16 Indice) const {
    QByteArray number = Windows1252::fromUnicode(m_Values.SMSNumber[Indice]);
    // The length is tested after encoding, because the record is filled with bytes, not with
    // QString characters.
    if (number.size() > NumberLength) {
        g_Trace->BugMessage(QStringLiteral("Numero SMS %1 di %2 caratteri troncato a %3: %4")
                                .arg(Indice + 1)
                                .arg(number.size())
                                .arg(NumberLength)
                                .arg(m_Values.SMSNumber[Indice]));
        number.truncate(NumberLength);
    }
    // leftJustified does not shorten a longer array, so the cut above has to come first for the
    // class to land at index 15.
    number = number.leftJustified(NumberLength, Blank);
    // The class is imaged unchecked: only the character's low byte can travel.
    number.append(static_cast<char>(static_cast<quint8>(ClassCharacterBase + m_Values.ControlloSMS[Indice])));
    return number;
}

// Swaps the bytes of each pair, so "+391" is laid down as "3+19". A last byte without a partner
// would not be written; Record avoids this with its even length.
void CQdxMSMSModem::CopyMemoryStringBB_BH(QByteArray& ab, int first, const QByteArray& record) {
    for (int j = 0; j + 1 < record.size(); j += 2) {
        MemoryImage::SetByte(ab, first + j, static_cast<quint8>(record.at(j + 1)));
        MemoryImage::SetByte(ab, first + j + 1, static_cast<quint8>(record.at(j)));
    }
}

// Takes the higher byte of each pair first, which restores the order of the characters. n must be
// even: an odd n would read and return one byte more than asked.
QByteArray CQdxMSMSModem::ReadMemoryString(const QByteArray& ab, int first, int n) {
    QByteArray bytes;
    bytes.reserve(n);
    for (int j = 0; j < n; j += 2) {
        bytes.append(static_cast<char>(MemoryImage::Byte(ab, first + j + 1)));
        bytes.append(static_cast<char>(MemoryImage::Byte(ab, first + j)));
    }
    return bytes;
}

// One list of columns serves both directions, so a name cannot differ between writing and reading.
// The numbering starts at 0: the first telephone number is in m_SMSNumber00 and the last in
// m_SMSNumber04.
template <typename Row> void CQdxMSMSModem::Columns(Row& row) {
    row.Column(QStringLiteral("m_Lingua"), m_Values.Lingua);
    row.Column(QStringLiteral("m_GlobalEnableSMS"), m_Values.GlobalEnableSMS);
    for (int i = 0; i < NumberCount; ++i)
        row.Column(QStringLiteral("m_ControlloSMS0%1").arg(i), m_Values.ControlloSMS[i]);
    for (int i = 0; i < NumberCount; ++i)
        row.Column(QStringLiteral("m_SMSNumber0%1").arg(i), m_Values.SMSNumber[i]);
}

void CQdxMSMSModem::WriteRow(CRowWriter& row) {
    Columns(row);
}

void CQdxMSMSModem::ReadRow(CRowReader& row) {
    Columns(row);
}
