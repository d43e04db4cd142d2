/*
 * Checks that VersionResource reads version data kept as text lines, whether from a bare block, an
 * ELF image in memory or a file on disk. makeElf wraps a block in a tiny ELF64 file and records
 * where its section headers start, so that patch can change single fields in a copy. The parsing
 * tests look at values, while the damage and file tests look at the status, which tells a block
 * found from no block and from a file that could not be read.
 */
#include "platform/VersionResource.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <elf.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

namespace {

using Status = VersionResource::Status;

// Holds the awkward cases on purpose: a value with an equals sign in it, a CRLF line end, a name
// repeated in another case, an empty value and a second translation. The numbers expected in
// ParsesBlockText are worked out from these lines, so change both together.
const QByteArray blockFixture = "fixed:FileVersion=4.71.3110.0\n"
                                "fixed:ProductVersion=65535.32768.0.1\n"
                                "fixed:FileFlags=9\n"
                                "fixed:FileOS=0x00040004\n"
                                "fixed:FileType=3\n"
                                "fixed:FileSubtype=10\n"
                                "fixed:FileDate=0x01BF53EB256D4000\n"
                                "translation:0410 04E4\n"
                                "translation:0409 04B0\n"
                                "string:CompanyName=Ixa-Lumen\r\n"
                                "string:Comments=a=b c\n"
                                "string:companyname=second\n"
                                "string:Empty=\n";

// Callers name T so that the width written matches the ELF field, whatever the type of the value
// passed. The offset is not checked and must leave sizeof(T) bytes inside the image. data()
// detaches the array, so patching a copy does not change the fixture it came from.
template <typename T> void patch(QByteArray& image, quint64 offset, T value) {
    std::memcpy(image.data() + offset, &value, sizeof value);
}

// A minimal ELF64 file: header, the block, the section-name table, then the
// null section, the name table's and the block's section headers.
struct ElfFixture {
    QByteArray image;
    quint64 sections = 0;
    // Gives the file offset of one field in one section header: with headers of 64 bytes, field 24
    // of section 2 lies at sections + 152.
    quint64 section(int index, std::size_t field) const {
        return sections + index * sizeof(Elf64_Shdr) + field;
    }
};

ElfFixture makeElf(const QByteArray& block) {
    // The length is passed because the text contains zero bytes, where the plain constructor would
    // stop. Counting from 0, .shstrtab begins at 1 and .ixa_version at 11; these are the sh_name
    // values below, so renaming a section can move them.
    const QByteArray names = QByteArray("\0.shstrtab\0.ixa_version\0", 24);
    const quint64 blockAt = sizeof(Elf64_Ehdr);
    const quint64 namesAt = blockAt + block.size();
    // Rounds up to a multiple of 8, the alignment of Elf64_Shdr: 89 becomes 96, and 96 stays 96.
    const quint64 sectionsAt = (namesAt + names.size() + 7) & ~quint64(7);

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    // The structs are copied out as they lie in memory, so the header has to declare the host's
    // own byte order.
    header.e_ident[EI_DATA] = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shoff = sectionsAt;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 1;

    Elf64_Shdr sections[3]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesAt;
    sections[1].sh_size = quint64(names.size());
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_flags = SHF_ALLOC;
    sections[2].sh_offset = blockAt;
    sections[2].sh_size = quint64(block.size());

    ElfFixture elf;
    elf.image = QByteArray(reinterpret_cast<const char*>(&header), sizeof header) + block + names;
    // Up to seven zero bytes bring the image to sectionsAt. The pieces must be joined in the order
    // in which the offsets above were computed.
    elf.image.append(QByteArray(qsizetype(sectionsAt) - elf.image.size(), '\0'));
    elf.image.append(reinterpret_cast<const char*>(sections), sizeof sections);
    elf.sections = sectionsAt;
    return elf;
}

TEST(VersionResourceTest, ParsesBlockText) {
    const VersionResource r = VersionResource::parseBlock(blockFixture + '\0' + "string:After=zero\n");
    ASSERT_EQ(r.status(), Status::Block);
    // A version packs two 16-bit parts into a word: 4.71 gives 0x00040047 and 3110.0 gives
    // 0x0C260000. The 64-bit file date fills two words, high half first. The first two words and
    // 0x3F have no line in the block, so the parser supplies them.
    const std::array<quint32, VersionResource::WordCount> expected = {
        0xFEEF04BD, 0x00010000, 0x00040047, 0x0C260000, 0xFFFF8000, 0x00000001, 0x3F,
        9,          0x00040004, 3,          10,         0x01BF53EB, 0x256D4000};
    EXPECT_EQ(r.fixed(), expected);
    // Only the first translation counts.
    EXPECT_TRUE(r.hasTranslation());
    EXPECT_EQ(r.language(), 0x0410);
    EXPECT_EQ(r.codePage(), 0x04E4);

    // Lookup ignores case, the first of two equal names wins, and the carriage return is not part
    // of the value.
    EXPECT_EQ(r.value("CompanyName"), "Ixa-Lumen");
    EXPECT_EQ(r.value("COMPANYNAME"), "Ixa-Lumen");
    EXPECT_EQ(r.value("Comments"), "a=b c");
    EXPECT_EQ(r.value("Empty"), "");
    EXPECT_EQ(r.value("After"), "");
    EXPECT_EQ(r.value("Missing"), "");
    // Empty text comes back both for an empty string and for an absent name, so the count is what
    // shows that the line after the zero byte was ignored: CompanyName, Comments and Empty make 3.
    EXPECT_EQ(r.strings().size(), 3);
}

// A bad line is dropped on its own and reading goes on, as the valid FileFlags line at the end
// shows. Numbers must fit: 70000 exceeds a 16-bit part and 0x100000000 exceeds 32 bits. One bad
// part rejects the whole version, so the 1 of 1.70000 is not kept either.
TEST(VersionResourceTest, SkipsMalformedLines) {
    const VersionResource r = VersionResource::parseBlock("fixed:FileVersion=1.2.3.4.5\n"
                                                          "fixed:ProductVersion=1.70000\n"
                                                          "fixed:FileType=abc\n"
                                                          "fixed:FileOS=0x100000000\n"
                                                          "fixed:FileSubtype\n"
                                                          "translation:zz 04E4\n"
                                                          "translation:04090 04E4\n"
                                                          "no colon here\n"
                                                          "string:=nameless\n"
                                                          "fixed:FileFlags=2\n");
    ASSERT_EQ(r.status(), Status::Block);
    for (const auto w :
         {VersionResource::FileVersionMS, VersionResource::FileVersionLS, VersionResource::ProductVersionMS,
          VersionResource::FileType, VersionResource::FileOS, VersionResource::FileSubtype})
        EXPECT_EQ(r.word(w), 0u) << int(w);
    EXPECT_EQ(r.word(VersionResource::Flags), 2u);
    EXPECT_FALSE(r.hasTranslation());
    EXPECT_TRUE(r.strings().isEmpty());
}

TEST(VersionResourceTest, FindsSectionInElfImage) {
    const ElfFixture elf = makeElf(blockFixture);
    const VersionResource r = VersionResource::fromImage(elf.image);
    ASSERT_EQ(r.status(), Status::Block);
    EXPECT_EQ(r.word(VersionResource::FileVersionMS), 0x00040047u);
    EXPECT_EQ(r.value("CompanyName"), "Ixa-Lumen");

    // Section count and name-table index kept in section 0, as large files do.
    QByteArray extended = elf.image;
    patch<Elf64_Half>(extended, offsetof(Elf64_Ehdr, e_shnum), 0);
    patch<Elf64_Half>(extended, offsetof(Elf64_Ehdr, e_shstrndx), SHN_XINDEX);
    patch<Elf64_Xword>(extended, elf.section(0, offsetof(Elf64_Shdr, sh_size)), 3);
    patch<Elf64_Word>(extended, elf.section(0, offsetof(Elf64_Shdr, sh_link)), 1);
    EXPECT_EQ(VersionResource::fromImage(extended).status(), Status::Block);
}

TEST(VersionResourceTest, DamagedElfHasNoBlock) {
    const ElfFixture elf = makeElf(blockFixture);
    const quint64 size = quint64(elf.image.size());
    struct Damage {
        const char* what;
        std::function<void(QByteArray&)> apply;
    };
    // Some rows would pass a plain offset-plus-size check: a table offset of 2^64 - 9 plus three
    // 64-byte headers wraps round to 183. 0xFEFF lies just below SHN_LORESERVE, so it is still an
    // ordinary section count. A name table of 15 bytes ends four characters into the name that
    // starts at 11. The extended count is empty because sh_size of section 0 is 0 in the fixture.
    // Subtracting from the sum of both byte orders flips the value on either kind of host.
    const Damage damages[] = {
        {"bad magic", [](QByteArray& i) { i[1] = 'X'; }},
        {"32-bit class", [](QByteArray& i) { i[EI_CLASS] = ELFCLASS32; }},
        {"foreign byte order",
         [](QByteArray& i) { i[EI_DATA] = char(ELFDATA2LSB + ELFDATA2MSB - i[EI_DATA]); }},
        {"no section table", [&](QByteArray& i) { patch<Elf64_Off>(i, offsetof(Elf64_Ehdr, e_shoff), 0); }},
        {"section table past end",
         [&](QByteArray& i) { patch<Elf64_Off>(i, offsetof(Elf64_Ehdr, e_shoff), size - 10); }},
        {"section table offset wraps",
         [&](QByteArray& i) { patch<Elf64_Off>(i, offsetof(Elf64_Ehdr, e_shoff), ~quint64(0) - 8); }},
        {"too many sections",
         [&](QByteArray& i) { patch<Elf64_Half>(i, offsetof(Elf64_Ehdr, e_shnum), 0xFEFF); }},
        {"short section entries",
         [&](QByteArray& i) { patch<Elf64_Half>(i, offsetof(Elf64_Ehdr, e_shentsize), 16); }},
        {"name table index out of range",
         [&](QByteArray& i) { patch<Elf64_Half>(i, offsetof(Elf64_Ehdr, e_shstrndx), 3); }},
        {"empty extended count",
         [&](QByteArray& i) { patch<Elf64_Half>(i, offsetof(Elf64_Ehdr, e_shnum), 0); }},
        {"name table past end",
         [&](QByteArray& i) { patch<Elf64_Off>(i, elf.section(1, offsetof(Elf64_Shdr, sh_offset)), size); }},
        {"name table size wraps",
         [&](QByteArray& i) {
             patch<Elf64_Xword>(i, elf.section(1, offsetof(Elf64_Shdr, sh_size)), ~quint64(0));
         }},
        {"name table cut inside the name",
         [&](QByteArray& i) { patch<Elf64_Xword>(i, elf.section(1, offsetof(Elf64_Shdr, sh_size)), 15); }},
        {"name outside the name table",
         [&](QByteArray& i) { patch<Elf64_Word>(i, elf.section(2, offsetof(Elf64_Shdr, sh_name)), 5000); }},
        {"block past end",
         [&](QByteArray& i) {
             patch<Elf64_Off>(i, elf.section(2, offsetof(Elf64_Shdr, sh_offset)), size - 2);
         }},
        {"block size wraps",
         [&](QByteArray& i) {
             // The block starts at 64, so 2^64 - 33 + 64 wraps round to 31.
             patch<Elf64_Xword>(i, elf.section(2, offsetof(Elf64_Shdr, sh_size)), ~quint64(0) - 32);
         }},
        {"block without bytes",
         [&](QByteArray& i) {
             // SHT_NOBITS says that the section occupies no bytes in the file, so its offset and
             // size lead to no data.
             patch<Elf64_Word>(i, elf.section(2, offsetof(Elf64_Shdr, sh_type)), SHT_NOBITS);
         }},
    };
    for (const Damage& d : damages) {
        // A fresh copy for each row keeps the damages from adding up.
        QByteArray image = elf.image;
        d.apply(image);
        EXPECT_EQ(VersionResource::fromImage(image).status(), Status::NoBlock) << d.what;
    }
    // The section table comes last in the image, so even a cut of one byte leaves it incomplete.
    for (qsizetype length = 0; length < elf.image.size(); ++length)
        ASSERT_EQ(VersionResource::fromImage(elf.image.left(length)).status(), Status::NoBlock) << length;
}

// Needs the test program to be built with a block of its own and to keep the file name stored in
// OriginalFilename; a renamed copy fails here.
TEST(VersionResourceTest, ReadsRunningExecutable) {
    const QString path = QCoreApplication::applicationFilePath();
    const VersionResource r = VersionResource::read(path);
    ASSERT_EQ(r.status(), Status::Block);
    EXPECT_EQ(r.errorCode(), 0);
    EXPECT_EQ(r.word(VersionResource::Signature), VersionResource::SignatureValue);
    EXPECT_EQ(r.word(VersionResource::FileType), 1u);
    EXPECT_NE(r.word(VersionResource::FileVersionMS), 0u);
    EXPECT_EQ(r.language(), 0x0409);
    EXPECT_EQ(r.codePage(), 0x04E4);
    EXPECT_EQ(r.value("OriginalFilename"), QFileInfo(path).fileName());
}

TEST(VersionResourceTest, ReadsFilesOfEveryKind) {
    QFile self(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    // For the cut.elf row to give NoBlock, the section table or the block must lie beyond this
    // head, so the program has to be longer than 64 KiB.
    const QByteArray selfHead = self.read(64 * 1024);
    struct Case {
        QString path;
        Status status;
        int error;
    };
    // A file that can be read but has no block is no error: NoBlock comes with code 0. FileError
    // carries the errno value, such as EISDIR for a folder.
    const Case cases[] = {
        {TestFiles::write("fixture.elf", makeElf(blockFixture).image), Status::Block, 0},
        {TestFiles::write("notes.txt", "fixed:FileVersion=1.2.3.4\nnot an executable\n"), Status::NoBlock, 0},
        {TestFiles::write("empty.bin", QByteArray()), Status::NoBlock, 0},
        {TestFiles::write("cut.elf", selfHead), Status::NoBlock, 0},
        {QStringLiteral("/dev/null"), Status::NoBlock, 0},
        {QDir(TestFolders::programFolder()).filePath("missing.exe"), Status::FileError, ENOENT},
        {QString(), Status::FileError, ENOENT},
        {TestFolders::programFolder(), Status::FileError, EISDIR},
    };
    for (const Case& c : cases) {
        const VersionResource r = VersionResource::read(c.path);
        EXPECT_EQ(r.status(), c.status) << c.path.toStdString();
        EXPECT_EQ(r.errorCode(), c.error) << c.path.toStdString();
    }
}

} // namespace
