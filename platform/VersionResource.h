#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <functional>

// The version block that the build compiles into every binary (ELF section
// ".ixa_version", one "kind:key=value" a line), read back from a file.
// The fixed record keeps the thirteen 32-bit words of the classic fixed
// file-info record, so callers see the same numbers on every platform.
class VersionResource {
public:
    enum class Status {
        NoBlock,   // read, but not an ELF file or no version section in it
        FileError, // the file cannot be opened or read; errorCode() says why
        Block,     // the version section was found and parsed
    };
    enum Word {
        Signature,
        StructVersion,
        FileVersionMS,
        FileVersionLS,
        ProductVersionMS,
        ProductVersionLS,
        FlagsMask,
        Flags,
        FileOS,
        FileType,
        FileSubtype,
        FileDateMS,
        FileDateLS,
        WordCount
    };
    static constexpr quint32 SignatureValue = 0xFEEF04BD;
    static constexpr quint32 StructVersionValue = 0x00010000;
    static constexpr quint32 FlagsMaskValue = 0x3F;
    static constexpr const char* SectionName = ".ixa_version";

    // Reads the version section of an ELF64 file of this machine's byte order.
    static VersionResource read(const QString& path);
    // The same over a file image held in memory.
    static VersionResource fromImage(const QByteArray& image);
    // Parses the text of a version section; unknown or malformed lines are skipped.
    static VersionResource parseBlock(const QByteArray& text);

    Status status() const { return m_Status; }
    // The errno of a FileError, else 0.
    int errorCode() const { return m_ErrorCode; }

    quint32 word(Word w) const { return m_Fixed[size_t(w)]; }
    const std::array<quint32, WordCount>& fixed() const { return m_Fixed; }
    // The first translation entry; a block without one carries no strings to look up.
    bool hasTranslation() const { return m_HasTranslation; }
    quint16 language() const { return m_Language; }
    quint16 codePage() const { return m_CodePage; }
    // The string value of a key (keys match regardless of case); empty when absent.
    QString value(const QString& key) const;
    const QList<QPair<QString, QString>>& strings() const { return m_Strings; }

private:
    // Copies size bytes at offset into out; false with errno set when the read fails.
    using ReadAt = std::function<bool(quint64 offset, quint64 size, QByteArray& out)>;

    static VersionResource fromElf(quint64 fileSize, const ReadAt& readAt);
    static VersionResource fileError(int code);
    // "a.b.c.d" into the high and low words; false when malformed.
    static bool parseVersion(const QByteArray& text, quint32& ms, quint32& ls);
    static bool parseNumber(const QByteArray& text, quint64& value);

    Status m_Status = Status::NoBlock;
    int m_ErrorCode = 0;
    std::array<quint32, WordCount> m_Fixed{};
    bool m_HasTranslation = false;
    quint16 m_Language = 0;
    quint16 m_CodePage = 0;
    QList<QPair<QString, QString>> m_Strings;
};
