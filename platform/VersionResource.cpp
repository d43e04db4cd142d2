/*
 * Finds one named section in an ELF64 file and turns its text into fixed words, strings and a
 * translation pair. read and fromImage differ in how bytes are fetched; both hand a reader to
 * fromElf, which walks from the header to the section table, then the name table, then the
 * matching section, and passes its bytes to parseBlock. Offsets and sizes come from the file
 * itself, so they are bounded before use. A result with no matching or usable section keeps its
 * default NoBlock status, while a failed open or read gives FileError with its code.
 */
#include "platform/VersionResource.h"

#include <QFile>
#include <QScopeGuard>
#include <QSysInfo>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Bounds on what a sane binary holds; anything larger is taken as damage.
constexpr quint64 MaxSectionTable = 16u << 20;
constexpr quint64 MaxNameTable = 16u << 20;
constexpr quint64 MaxBlock = 64u << 10;

// The caller guarantees sizeof(T) bytes at offset; memcpy is used because the offset may not be
// aligned for T.
template <typename T> T copyOut(const QByteArray& bytes, quint64 offset) {
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}
} // namespace

VersionResource VersionResource::fileError(int code) {
    VersionResource r;
    r.m_Status = Status::FileError;
    r.m_ErrorCode = code != 0 ? code : EIO;
    return r;
}

VersionResource VersionResource::read(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a named pipe cannot hang the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fileError(errno);
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fileError(errno);
    if (S_ISDIR(info.st_mode))
        return fileError(EISDIR);
    // st_size gives no usable length for pipes and devices, so they count as having no block.
    if (!S_ISREG(info.st_mode))
        return {};

    // pread may return fewer bytes than asked, so the loop carries on from done; a signal before
    // the first byte just repeats the call.
    const ReadAt readAt = [fd](quint64 offset, quint64 size, QByteArray& out) {
        out.resize(qsizetype(size));
        quint64 done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd, out.data() + done, size - done, off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0) { // the file shrank under us
                errno = EIO;
                return false;
            }
            done += quint64(n);
        }
        return true;
    };
    return fromElf(quint64(info.st_size), readAt);
}

// The reader cannot fail, since fromElf asks for ranges inside the image; the result is NoBlock or
// Block.
VersionResource VersionResource::fromImage(const QByteArray& image) {
    return fromElf(quint64(image.size()), [&image](quint64 offset, quint64 size, QByteArray& out) {
        out = image.mid(qsizetype(offset), qsizetype(size));
        return true;
    });
}

VersionResource VersionResource::fromElf(quint64 fileSize, const ReadAt& readAt) {
    int error = 0;
    // Every range is checked against the file before it is read.
    const auto fetch = [&](quint64 offset, quint64 size, QByteArray& out) {
        // A subtraction, because offset + size from a damaged header could wrap around 64 bits and
        // pass.
        if (offset > fileSize || size > fileSize - offset)
            return false;
        if (readAt(offset, size, out) && quint64(out.size()) == size)
            return true;
        error = errno != 0 ? errno : EIO;
        return false;
    };
    // A range outside the file leaves error at 0 and means NoBlock; a read that failed means
    // FileError.
    const auto failed = [&] { return error != 0 ? fileError(error) : VersionResource(); };

    QByteArray bytes;
    if (!fetch(0, sizeof(Elf64_Ehdr), bytes))
        return failed();
    const auto header = copyOut<Elf64_Ehdr>(bytes, 0);
    // Structures are copied without swapping bytes, so the file must match this machine's order.
    const unsigned char nativeData =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != nativeData)
        return {};
    const quint64 entrySize = header.e_shentsize;
    if (header.e_shoff == 0 || entrySize < sizeof(Elf64_Shdr))
        return {};

    // Section 0 carries the count and the name-table index when they overflow the header.
    if (!fetch(header.e_shoff, sizeof(Elf64_Shdr), bytes))
        return failed();
    const auto first = copyOut<Elf64_Shdr>(bytes, 0);
    const quint64 count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const quint64 nameIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // Dividing keeps count * entrySize from overflowing: with 64-byte entries at most 262144
    // sections pass. The index check lets section() be called with nameIndex.
    if (count == 0 || nameIndex >= count || count > MaxSectionTable / entrySize)
        return {};

    QByteArray table;
    if (!fetch(header.e_shoff, count * entrySize, table))
        return failed();
    const auto section = [&](quint64 index) { return copyOut<Elf64_Shdr>(table, index * entrySize); };

    const Elf64_Shdr nameSection = section(nameIndex);
    if (nameSection.sh_type == SHT_NOBITS || nameSection.sh_size > MaxNameTable)
        return {};
    QByteArray names;
    if (!fetch(nameSection.sh_offset, nameSection.sh_size, names))
        return failed();

    // 12 characters here; the comparison takes 13 bytes, closing zero included, so ".ixa_version2"
    // does not match.
    const quint64 wantedLength = std::strlen(SectionName);
    for (quint64 i = 0; i < count; ++i) {
        const Elf64_Shdr s = section(i);
        // The name must end with its zero inside the name table.
        if (s.sh_name >= quint64(names.size()) || quint64(names.size()) - s.sh_name <= wantedLength ||
            std::memcmp(names.constData() + s.sh_name, SectionName, wantedLength + 1) != 0)
            continue;
        // The first section with the name decides: if it has no file bytes, is compressed or
        // exceeds 64 KiB, the search ends without a block.
        if (s.sh_type == SHT_NOBITS || (s.sh_flags & SHF_COMPRESSED) != 0 || s.sh_size > MaxBlock)
            return {};
        QByteArray block;
        if (!fetch(s.sh_offset, s.sh_size, block))
            return failed();
        return parseBlock(block);
    }
    return {};
}

// Hexadecimal needs its 0x prefix: "0x3F" is 63, and "010" is ten, as a leading zero does not mean
// octal.
bool VersionResource::parseNumber(const QByteArray& text, quint64& value) {
    const QByteArray t = text.trimmed();
    bool ok = false;
    if (t.startsWith("0x") || t.startsWith("0X"))
        value = t.mid(2).toULongLong(&ok, 16);
    else
        value = t.toULongLong(&ok, 10);
    return ok;
}

// Missing parts count as 0: "5.1" gives ms 0x00050001 and ls 0. More than four parts, an empty
// part or one above 65535 fails and leaves ms and ls untouched.
bool VersionResource::parseVersion(const QByteArray& text, quint32& ms, quint32& ls) {
    const QList<QByteArray> parts = text.trimmed().split('.');
    if (parts.size() > 4)
        return false;
    quint32 p[4] = {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const uint n = parts[i].toUInt(&ok, 10);
        if (!ok || n > 0xFFFF)
            return false;
        p[i] = n;
    }
    ms = p[0] << 16 | p[1];
    ls = p[2] << 16 | p[3];
    return true;
}

VersionResource VersionResource::parseBlock(const QByteArray& text) {
    VersionResource r;
    r.m_Status = Status::Block;
    r.m_Fixed[Signature] = SignatureValue;
    r.m_Fixed[StructVersion] = StructVersionValue;
    // A FileFlagsMask line can replace this default; the two words above have no key, so no line
    // changes them.
    r.m_Fixed[FlagsMask] = FlagsMaskValue;

    // The block is one C string; whatever follows its zero is not ours.
    const qsizetype end = text.indexOf('\0');
    const QByteArray body = end < 0 ? text : text.left(end);
    for (QByteArray line : body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray kind = line.left(colon).trimmed();
        const QByteArray rest = line.mid(colon + 1);

        if (kind == "translation") {
            const QList<QByteArray> ids = rest.simplified().split(' ');
            bool okLanguage = false;
            bool okCodePage = false;
            // The first well-formed entry wins; a malformed one leaves room for a later line.
            // "0409 04E4" gives language 0x0409 and code page 0x04E4, which is 1252.
            if (r.m_HasTranslation || ids.size() != 2 || ids[0].size() > 4 || ids[1].size() > 4)
                continue;
            const ushort language = ids[0].toUShort(&okLanguage, 16);
            const ushort codePage = ids[1].toUShort(&okCodePage, 16);
            if (okLanguage && okCodePage) {
                r.m_HasTranslation = true;
                r.m_Language = language;
                r.m_CodePage = codePage;
            }
            continue;
        }

        const qsizetype eq = rest.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = rest.left(eq).trimmed();
        // Not trimmed: strings keep their blanks, and the number parsers trim for themselves.
        const QByteArray value = rest.mid(eq + 1);

        if (kind == "string") {
            // The first of two values under one key is the one looked up.
            const QString name = QString::fromUtf8(key);
            const bool known = std::any_of(r.m_Strings.cbegin(), r.m_Strings.cend(), [&](const auto& entry) {
                return entry.first.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!name.isEmpty() && !known)
                r.m_Strings.append({name, QString::fromUtf8(value)});
        } else if (kind == "fixed") {
            if (key == "FileVersion" || key == "ProductVersion") {
                quint32 ms = 0;
                quint32 ls = 0;
                // A malformed version leaves both words as they were. Unlike strings, a later
                // valid line overwrites an earlier one.
                if (parseVersion(value, ms, ls)) {
                    const bool file = key == "FileVersion";
                    r.m_Fixed[file ? FileVersionMS : ProductVersionMS] = ms;
                    r.m_Fixed[file ? FileVersionLS : ProductVersionLS] = ls;
                }
                continue;
            }
            quint64 number = 0;
            if (!parseNumber(value, number))
                continue;
            if (key == "FileDate") {
                // One 64-bit number fills two words: 0x0000000100000002 gives 1 and 2.
                r.m_Fixed[FileDateMS] = quint32(number >> 32);
                r.m_Fixed[FileDateLS] = quint32(number);
                continue;
            }
            if (number > 0xFFFFFFFFu)
                continue;
            static const QList<QPair<QByteArray, Word>> words = {
                {"FileFlagsMask", FlagsMask}, {"FileFlags", Flags},         {"FileOS", FileOS},
                {"FileType", FileType},       {"FileSubtype", FileSubtype},
            };
            for (const auto& [name, word] : words)
                if (key == name)
                    r.m_Fixed[word] = quint32(number);
        }
    }
    return r;
}

// parseBlock keeps names unique regardless of case, so the first match is the only one. An empty
// result may also be a key stored with an empty value.
QString VersionResource::value(const QString& key) const {
    for (const auto& [name, text] : m_Strings)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return text;
    return {};
}
