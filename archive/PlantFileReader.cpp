/*
 * Parses a plant file's bytes into a PlantFileContent without touching the archive. Read limits
 * the size and loads the bytes; Parse then passes one Cursor through CheckHeader and, block by
 * block, ReadGroup, so the order of the Take, Word and Long calls is the file layout itself.
 * ReadGroup makes sure the bytes are there and the codes known, and CheckGroup compares the values
 * with their ranges and with the first block. The first failed check ends the parse with an empty
 * result and, where asked for, a reason.
 */
#include "archive/PlantFileReader.h"

#include "archive/PlantFileFormat.h"
#include "model/CGruppoMaster.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QtEndian>

namespace {

// A cursor over the file's bytes that refuses to run past the end.
class Cursor {
public:
    // Keeps a reference, so the byte array has to outlive the cursor.
    explicit Cursor(const QByteArray& bytes) : m_Bytes(bytes) {}
    qsizetype Left() const { return m_Bytes.size() - m_Pos; }
    QByteArray Take(qsizetype count) {
        const QByteArray part = m_Bytes.mid(m_Pos, count);
        // Moves by the full count even when fewer bytes were left, so Left() can turn negative;
        // the checks on it are made before a header, record or image part is taken.
        m_Pos += count;
        return part;
    }
    // Callers check Left() first; past the end reads as 0.
    qint16 Word() {
        const QByteArray bytes = Take(2);
        return bytes.size() == 2 ? qFromLittleEndian<qint16>(bytes.constData()) : 0;
    }
    qint32 Long() {
        const QByteArray bytes = Take(4);
        return bytes.size() == 4 ? qFromLittleEndian<qint32>(bytes.constData()) : 0;
    }

private:
    const QByteArray& m_Bytes;
    qsizetype m_Pos = 0;
};

// Returns false so that a check can refuse and leave in one statement; a null reason is allowed.
bool Refuse(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return false;
}

// An empty number passes, as a group without a telephone has one of blanks in the file.
bool IsTelephoneNumber(const QString& number) {
    for (const QChar c : number)
        if (!c.isDigit() && c != QLatin1Char('+'))
            return false;
    return true;
}

bool InRange(int value, int lowest, int highest) {
    return value >= lowest && value <= highest;
}

bool CheckHeader(Cursor& in, QString* reason) {
    if (in.Left() < PlantFileFormat::HeaderSize)
        return Refuse(reason, QStringLiteral("shorter than the header"));
    QByteArray name = in.Take(PlantFileFormat::NameFieldLength);
    // The padding goes before the comparison because ProgramNameField is not padded.
    while (name.endsWith(' '))
        name.chop(1);
    if (name != PlantFileFormat::ProgramNameField())
        return Refuse(reason, QStringLiteral("written by another program: ") + Windows1252::toUnicode(name));
    if (in.Word() != PlantFileFormat::MajorVersion)
        return Refuse(reason, QStringLiteral("another major version"));
    // Later minor versions are accepted: 219 is refused, 220 and 230 pass.
    if (in.Word() < PlantFileFormat::MinimumMinorVersion)
        return Refuse(reason, QStringLiteral("a minor version too old"));
    in.Word(); // the edition is not compared: the program name tells it
    return true;
}

bool ReadGroup(Cursor& in, PlantFileGroup& group, QString* reason) {
    // The 313 bytes are names 256, real address 2, modules 30, five numbers 10 and telephone 15.
    if (in.Left() < PlantFileFormat::GroupRecordSize)
        return Refuse(reason, QStringLiteral("a group record cut short"));
    group.namesBlock = in.Take(PlantFileFormat::NamesBlockSize);
    in.Word(); // the real address: the record works it out from the other two
    int busBytes = 0;
    for (qint16& code : group.modules) {
        code = in.Word();
        const int size = PlantFileFormat::BusImageSize(code);
        if (size < 0)
            return Refuse(reason, QStringLiteral("an unknown module code ") + QString::number(code));
        // The codes decide how long the images are: one QdxS and 14 empty positions need 52 + 14 *
        // 2 = 80 bytes.
        busBytes += size;
    }
    group.networkAdd = in.Word();
    group.nextNetworkAdd = in.Word();
    group.startNetworkAdd = in.Word();
    group.tipoImpianto = in.Word();
    group.tipoComunicazione = in.Word();
    group.telephoneNumber = Windows1252::toUnicode(in.Take(PlantFileFormat::TelephoneLength)).trimmed();
    if (!IsTelephoneNumber(group.telephoneNumber))
        return Refuse(reason, QStringLiteral("a telephone number with other characters than digits and +"));

    // With those 80 bytes the rest of the block is 182 + 80 + 4 = 266. Testing it once here means
    // that each image below is taken whole.
    if (in.Left() < PlantFileFormat::MasterImagesSize + busBytes + PlantFileFormat::ResetListSize)
        return Refuse(reason, QStringLiteral("a group block cut short"));
    static constexpr int masterSizes[] = {56, 22, 20, 84};
    for (int i = 0; i < 19; ++i) {
        const int slot = PlantFileFormat::ImageOrder[i];
        // The first four entries of ImageOrder are the master's slots 0, 16, 17 and 18 with fixed
        // sizes. From the fifth on, slots 1 to 15 are bus positions, whose codes sit one lower in
        // modules.
        const int size = i < 4 ? masterSizes[i] : PlantFileFormat::BusImageSize(group.modules[slot - 1]);
        group.images[slot] = in.Take(size);
    }
    group.resetList = in.Long();
    return true;
}

bool CheckGroup(const PlantFileGroup& group, const PlantFileGroup& first, QString* reason) {
    if (!InRange(group.tipoImpianto, CGruppoMaster::SimplePlant, CGruppoMaster::ComplexPlant) ||
        !InRange(group.tipoComunicazione, CGruppoMaster::LocalRs485, CGruppoMaster::RemoteRs485))
        return Refuse(reason, QStringLiteral("a plant or communication type out of range"));
    if (group.tipoImpianto != first.tipoImpianto || group.tipoComunicazione != first.tipoComunicazione ||
        group.startNetworkAdd != first.startNetworkAdd || group.nextNetworkAdd != first.nextNetworkAdd)
        return Refuse(reason, QStringLiteral("groups of different plants"));
    // A start of 5 and a relative address of 3 give 7. The sum is an int, so 16-bit values cannot
    // overflow it.
    const int real = group.startNetworkAdd + group.networkAdd - 1;
    // The relative address is tested by itself because a wrong one can still give a real address
    // in range: 10 and -2 also make 7.
    if (!InRange(group.startNetworkAdd, 1, PlantFileFormat::MaxAddress) || group.networkAdd < 1 ||
        !InRange(real, 1, PlantFileFormat::MaxAddress) ||
        !InRange(group.nextNetworkAdd, 1, PlantFileFormat::MaxAddress + 1))
        return Refuse(reason, QStringLiteral("an address out of range"));
    return true;
}

} // namespace

std::optional<PlantFileContent> PlantFileReader::Parse(const QByteArray& bytes, QString* reason) {
    if (bytes.size() > PlantFileFormat::MaxFileSize) {
        Refuse(reason, QStringLiteral("larger than any plant file"));
        return std::nullopt;
    }
    Cursor in(bytes);
    if (!CheckHeader(in, reason))
        return std::nullopt;
    PlantFileContent content;
    // At least one block is required. Further ones are read for a complex plant while bytes
    // remain, so a broken tail refuses the whole file; the first block is checked against itself.
    do {
        PlantFileGroup group;
        if (!ReadGroup(in, group, reason) ||
            !CheckGroup(group, content.groups.empty() ? group : content.groups.front(), reason))
            return std::nullopt;
        content.groups.push_back(std::move(group));
    } while (content.groups.front().tipoImpianto == CGruppoMaster::ComplexPlant && in.Left() > 0);

    // One modem per group limits a GSM plant; a network, local or behind one
    // modem, is limited by its addresses alone.
    const bool gsm = content.groups.front().tipoComunicazione == CGruppoMaster::Gsm;
    // The size limit does not replace this test: it is reckoned with the largest blocks of 1339
    // bytes, and 625 of the smallest, 529 bytes each, would still fit.
    if (content.groups.size() > size_t(gsm ? PlantFileFormat::MaxModemGroups : PlantFileFormat::MaxGroups)) {
        Refuse(reason, QStringLiteral("more groups than the plant can hold"));
        return std::nullopt;
    }
    return content;
}

std::optional<PlantFileContent> PlantFileReader::Read(const QString& path, QString* reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(reason, file.errorString());
        return std::nullopt;
    }
    if (file.size() > PlantFileFormat::MaxFileSize) {
        Refuse(reason, QStringLiteral("larger than any plant file"));
        return std::nullopt;
    }
    // Asks for one byte more than the limit, so a file that has grown since the size test is
    // refused by Parse and not cut off.
    return Parse(file.read(PlantFileFormat::MaxFileSize + 1), reason);
}
