/*
 * Reads the version block of an executable and turns its raw 32-bit words and named strings into
 * displayable values. Create fills m_Data, and the properties work from that one record: the
 * numeric ones take its words, in part through the static table functions, and the textual ones
 * look up a key through stringValue. The static functions use no object state, so they also serve
 * words that come from elsewhere.
 */
#include "common/CVersion.h"

#include "platform/ProgramInfo.h"

#include <QStringList>

#include <limits>

namespace {
// Codes above this are our own and carry the object-error bit.
constexpr qint32 MaxSystemCode = 1000;
constexpr quint32 ObjectErrorBase = 0x80040000;
// 100 ns ticks from 1601-01-01 to 1970-01-01.
constexpr qint64 FileTimeUnixEpoch = 116444736000000000LL;
} // namespace

// Clears first, so a read that raises, or a file without a usable block, leaves no facts of the
// previous file behind.
void CVersion::Create(const QString& sExeNameA) {
    ClearVersionInfo();
    VersionResource data = VersionResource::read(sExeNameA);
    if (data.status() == VersionResource::Status::FileError)
        RaiseVersionError(data.errorCode());
    // A block without a translation has no strings to offer: treat it as none.
    if (data.status() != VersionResource::Status::Block || !data.hasTranslation())
        return;
    // Record and name are set together and only at the end, so ExeName() stays empty while no
    // block is held.
    m_Data = std::move(data);
    m_ExeName = sExeNameA;
}

// Naming a file reads it at once, so this can raise the same ProgramError as Create.
void CVersion::setExeName(const QString& sExeName) {
    ClearVersionInfo();
    Create(sExeName);
}

void CVersion::ClearVersionInfo() {
    m_ExeName.clear();
    m_Data = VersionResource();
}

// Codes up to and including 1000 go out unchanged under the suffix ".VBError"; larger ones are
// combined with the base under ".Version". Code 1001 (0x3E9) becomes 0x800403E9, which is negative
// as a qint32, so a handler must compare with the combined value.
ProgramError CVersion::versionError(qint32 code) {
    const QString program = ProgramInfo::programFileName();
    if (code <= MaxSystemCode)
        return ProgramError(code, program + QStringLiteral(".VBError"), QString());
    return ProgramError(qint32(quint32(code) | ObjectErrorBase), program + QStringLiteral(".Version"),
                        QString());
}

void CVersion::RaiseVersionError(qint32 code) {
    throw versionError(code);
}

QString CVersion::fullVersion(quint32 high, quint32 low) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(qint16(high >> 16))
        .arg(qint16(high & 0xFFFF))
        .arg(qint16(low >> 16))
        .arg(qint16(low & 0xFFFF));
}

// A word's position in the table is its bit number, so the order must not change. Flags 0x3 give
// "Debug Prerelease " with the trailing space kept; bits past the sixth are ignored.
QString CVersion::buildString(quint32 flags) {
    static const char* const words[] = {"Debug ",        "Prerelease ",   "Patched ",
                                        "PrivateBuild ", "InfoInferred ", "SpecialBuild "};
    QString text;
    for (int bit = 0; bit < 6; ++bit)
        if (flags & (1u << bit))
            text += QLatin1String(words[bit]);
    return text;
}

// The low half picks the system and the high half its host: 0x00040004 gives "Windows (32-bit)
// under Windows-NT". An index past the end of a list yields an empty text from value(), so an
// unknown half simply drops out.
QString CVersion::environmentText(quint32 os) {
    static const QStringList bases = {QString(), QStringLiteral("Windows (16-bit)"),
                                      QStringLiteral("PM (16-bit)"), QStringLiteral("PM (32-bit)"),
                                      QStringLiteral("Windows (32-bit)")};
    static const QStringList hosts = {
        QString(), QStringLiteral(" under MS-DOS"), QStringLiteral(" under OS/2 (16-bit)"),
        QStringLiteral(" under OS/2 (32-bit)"), QStringLiteral(" under Windows-NT")};
    return bases.value(qsizetype(os & 0xFFFF)) + hosts.value(qsizetype(os >> 16));
}

// The subtype counts only for types 3 and 4. Type 3 with subtype 4 gives "Driver:Display"; a
// subtype of zero or past the list leaves plain "Driver".
QString CVersion::exeTypeText(quint32 type, quint32 subtype) {
    static const QStringList drivers = {QString(),
                                        QStringLiteral(":Printer"),
                                        QStringLiteral(":Keyboard"),
                                        QStringLiteral(":Language"),
                                        QStringLiteral(":Display"),
                                        QStringLiteral(":Mouse"),
                                        QStringLiteral(":Network"),
                                        QStringLiteral(":System"),
                                        QStringLiteral(":Installable"),
                                        QStringLiteral(":Sound"),
                                        QStringLiteral(":Communications")};
    static const QStringList fonts = {QString(), QStringLiteral(":Raster"), QStringLiteral(":Vector"),
                                      QStringLiteral(":TrueType")};
    switch (type) {
    case 1:
        return QStringLiteral("Application");
    case 2:
        return QStringLiteral("Dynamic Link Library");
    case 3:
        return QStringLiteral("Driver") + drivers.value(qsizetype(subtype));
    case 4:
        return QStringLiteral("Font") + fonts.value(qsizetype(subtype));
    case 5:
        return QStringLiteral("VXD");
    case 7:
        return QStringLiteral("Static Library");
    default:
        return QStringLiteral("Unknown");
    }
}

QDateTime CVersion::fileTime(quint32 high, quint32 low) {
    // The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    const quint64 ticks = quint64(high) << 32 | low;
    // Zero is "no date"; the top half of the range is not a time at all.
    if (ticks == 0 || ticks > quint64(std::numeric_limits<qint64>::max()))
        return {};
    // A millisecond is 10,000 ticks, and the finer rest is dropped. Ticks of 116444736010000000
    // lie 10,000,000 past the epoch and give 1000 ms, one second into 1970 UTC. Earlier dates come
    // out negative, hence the signed subtraction.
    const qint64 msecs = (qint64(ticks) - FileTimeUnixEpoch) / 10000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
    return local.isValid() ? local : QDateTime();
}

QString CVersion::FullFileVersion() const {
    return held() ? fullVersion(word(VersionResource::FileVersionMS), word(VersionResource::FileVersionLS))
                  : QString();
}

QString CVersion::FullProductVersion() const {
    return held()
               ? fullVersion(word(VersionResource::ProductVersionMS), word(VersionResource::ProductVersionLS))
               : QString();
}

// Returns the whole word, with two version parts packed in it: version 1.2 gives 0x00010002, that
// is 65538. FileVersionMinor and the two product getters pack their parts the same way.
qint32 CVersion::FileVersionMajor() const {
    return qint32(word(VersionResource::FileVersionMS));
}

qint32 CVersion::FileVersionMinor() const {
    return qint32(word(VersionResource::FileVersionLS));
}

qint32 CVersion::ProductVersionMajor() const {
    return qint32(word(VersionResource::ProductVersionMS));
}

qint32 CVersion::ProductVersionMinor() const {
    return qint32(word(VersionResource::ProductVersionLS));
}

qint32 CVersion::BuildOptions() const {
    return qint32(word(VersionResource::Flags));
}

QString CVersion::BuildString() const {
    return buildString(word(VersionResource::Flags));
}

QString CVersion::Environment() const {
    return environmentText(word(VersionResource::FileOS));
}

QString CVersion::ExeType() const {
    return exeTypeText(word(VersionResource::FileType), word(VersionResource::FileSubtype));
}

QDateTime CVersion::TimeStamp() const {
    return fileTime(word(VersionResource::FileDateMS), word(VersionResource::FileDateLS));
}

// The textual properties all pass through here, so the test for a held block stands in one place.
QString CVersion::stringValue(const QString& key) const {
    return held() ? m_Data.value(key) : QString();
}

QString CVersion::Company() const {
    return stringValue(QStringLiteral("CompanyName"));
}

QString CVersion::Comments() const {
    return stringValue(QStringLiteral("Comments"));
}

QString CVersion::Description() const {
    return stringValue(QStringLiteral("FileDescription"));
}

// Uses the same key as ProductVersion(). This is the block's own text, read independently of the
// numbers that FullProductVersion formats.
QString CVersion::ProductVersionString() const {
    return stringValue(QStringLiteral("ProductVersion"));
}

QString CVersion::FileVersionString() const {
    return stringValue(QStringLiteral("FileVersion"));
}

QString CVersion::InternalName() const {
    return stringValue(QStringLiteral("InternalName"));
}

QString CVersion::Copyright() const {
    return stringValue(QStringLiteral("LegalCopyright"));
}

QString CVersion::Trademarks() const {
    return stringValue(QStringLiteral("LegalTradeMarks"));
}

QString CVersion::OriginalFilename() const {
    return stringValue(QStringLiteral("OriginalFilename"));
}

QString CVersion::PrivateBuild() const {
    return stringValue(QStringLiteral("PrivateBuild"));
}

QString CVersion::ProductName() const {
    return stringValue(QStringLiteral("ProductName"));
}

QString CVersion::ProductVersion() const {
    return stringValue(QStringLiteral("ProductVersion"));
}

QString CVersion::SpecialBuild() const {
    return stringValue(QStringLiteral("SpecialBuild"));
}

QString CVersion::Custom(const QString& sCustom) const {
    return stringValue(sCustom);
}
