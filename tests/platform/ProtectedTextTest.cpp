/*
 * Checks the sealing of short texts: Protect turns a text into "sodium:" plus base64, Unprotect
 * turns it back, and both depend on a 32-byte key file at KeyFilePath. Some tests expect that file
 * to be absent until Protect runs, so they need a fresh configuration folder. The helpers write a
 * key file with a chosen mode, read a mode back and change one bit of a stored value. A damaged
 * value gives nullopt, while a key file that is refused raises a ProgramError.
 */
#include "platform/ProtectedText.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type: a
    // regular file with st_mode 0100600 gives 0600.
    return info.st_mode & 07777;
}

void WriteKeyFile(const QByteArray& bytes, mode_t mode) {
    QDir().mkpath(QFileInfo(ProtectedText::KeyFilePath()).absolutePath());
    TestFiles::write(ProtectedText::KeyFilePath(), bytes);
    // A separate chmod sets the mode exactly, whereas the mode of a newly created file is cut by
    // the umask. A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(::chmod(QFile::encodeName(ProtectedText::KeyFilePath()).constData(), mode), 0);
}

// A protected value with one byte changed.
QString Tampered(const QString& stored, qsizetype index) {
    // mid(7) drops the seven characters of "sodium:".
    QByteArray box = QByteArray::fromBase64(stored.mid(7).toLatin1());
    // XOR with 0x01 flips the lowest bit, so the byte differs whatever it held: 0x41 becomes 0x40.
    // The index must lie inside the decoded bytes.
    box[index] = static_cast<char>(box[index] ^ 0x01);
    return QStringLiteral("sodium:") + QString::fromLatin1(box.toBase64());
}

} // namespace

TEST(ProtectedText, RoundTripsThroughTheProtectedForm) {
    for (const QString& plain : {QStringLiteral("0"), QStringLiteral("9999"), QString(),
                                 QStringLiteral("Päss wörd ✓ with = and / signs")}) {
        SCOPED_TRACE(plain.toStdString());
        const QString stored = ProtectedText::Protect(plain);
        EXPECT_TRUE(stored.startsWith("sodium:"));
        EXPECT_TRUE(ProtectedText::IsProtected(stored));
        EXPECT_EQ(ProtectedText::Unprotect(stored), plain);
        // A fresh nonce every time: equal passwords are not recognisable in the store.
        EXPECT_NE(ProtectedText::Protect(plain), stored);
    }
}

TEST(ProtectedText, TextInClearIsReturnedAsItStands) {
    // "Sodium:AAAA" differs from the prefix only by its capital S, so the prefix has to match
    // case-sensitively.
    for (const QString& clear : {QStringLiteral("1234"), QStringLiteral("-5"), QString(),
                                 QStringLiteral("abc"), QStringLiteral("Sodium:AAAA")}) {
        SCOPED_TRACE(clear.toStdString());
        EXPECT_FALSE(ProtectedText::IsProtected(clear));
        EXPECT_EQ(ProtectedText::Unprotect(clear), clear);
    }
    // Reading clear text never needs the key.
    EXPECT_FALSE(QFileInfo::exists(ProtectedText::KeyFilePath()));
}

TEST(ProtectedText, DamagedOrForeignValueGivesNoValue) {
    const QString stored = ProtectedText::Protect(QStringLiteral("4321"));
    // The decoded value holds the nonce in bytes 0 to 23, the tag in 24 to 39 and the ciphertext
    // from 40 on. The 30 bytes of the short case therefore cannot hold nonce and tag.
    const qsizetype sealedStart = 24; // after the nonce
    const struct {
        const char* what;
        QString value;
    } cases[] = {
        {"prefix alone", QStringLiteral("sodium:")},
        {"not base64", QStringLiteral("sodium:%%%%")},
        {"non-ASCII", QStringLiteral("sodium:AAAAé")},
        {"too short for nonce and tag",
         QStringLiteral("sodium:") + QString::fromLatin1(QByteArray(30, 'x').toBase64())},
        {"changed nonce", Tampered(stored, 0)},
        {"changed tag", Tampered(stored, sealedStart)},
        {"changed ciphertext", Tampered(stored, sealedStart + 16)},
        {"cut short", stored.left(stored.size() - 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProtectedText::Unprotect(c.value), std::nullopt);
    }

    // A value protected with a key that is gone.
    ASSERT_TRUE(QFile::remove(ProtectedText::KeyFilePath()));
    EXPECT_EQ(ProtectedText::Unprotect(stored), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(ProtectedText::KeyFilePath())) << "a missing key is not made up";
    // This call makes a new key, so the nullopt that follows comes from a key that does not fit
    // and no longer from an absent file.
    ProtectedText::Protect(QStringLiteral("new key"));
    EXPECT_EQ(ProtectedText::Unprotect(stored), std::nullopt);
}

TEST(ProtectedText, KeyFileIsCreatedPrivateBesideTheSettings) {
    EXPECT_EQ(QFileInfo(ProtectedText::KeyFilePath()).absolutePath(),
              QFileInfo(SettingsStore::filePath()).absolutePath());
    EXPECT_TRUE(ProtectedText::KeyFilePath().startsWith(TestFolders::configFolder()));
    ASSERT_FALSE(QFileInfo::exists(ProtectedText::KeyFilePath()));

    const QString stored = ProtectedText::Protect(QStringLiteral("17"));
    ASSERT_TRUE(QFileInfo::exists(ProtectedText::KeyFilePath()));
    EXPECT_EQ(ModeOf(ProtectedText::KeyFilePath()), mode_t(0600));
    const QByteArray key = TestFiles::read(ProtectedText::KeyFilePath());
    EXPECT_EQ(key.size(), 32);
    EXPECT_NE(key, QByteArray(32, '\0'));

    // Later calls use the same key; no temporary file is left behind.
    ProtectedText::Protect(QStringLiteral("18"));
    EXPECT_EQ(TestFiles::read(ProtectedText::KeyFilePath()), key);
    // The settings file is not listed either, because this test saves no setting.
    EXPECT_EQ(QDir(QFileInfo(ProtectedText::KeyFilePath()).absolutePath()).entryList(QDir::Files),
              QStringList{"Ixa-LumenDesk.key"});
    // The value was sealed before the second Protect, so it opens only if that call left the key
    // alone.
    EXPECT_EQ(ProtectedText::Unprotect(stored), QString("17"));
}

TEST(ProtectedText, UntrustworthyKeyFileIsRefusedAndKept) {
    const QByteArray goodKey(32, 'k');
    // Well-formed enough that only the key decides.
    const QString sealed = QStringLiteral("sodium:") + QString::fromLatin1(QByteArray(48, 'x').toBase64());
    // Number 70 goes with a mode that is too open and 75 with a wrong length. The length cases use
    // mode 0600, so that the mode cannot be the ground for refusal.
    const struct {
        const char* what;
        QByteArray bytes;
        mode_t mode;
        qint32 number;
        const char* says;
    } cases[] = {
        {"group may read", goodKey, 0640, 70, "chmod 600"},
        {"others may read", goodKey, 0604, 70, "chmod 600"},
        {"group may write", goodKey, 0620, 70, "mode 0620"},
        {"too short", QByteArray(16, 'k'), 0600, 75, "16 bytes instead of 32"},
        {"too long", QByteArray(33, 'k'), 0600, 75, "33 bytes instead of 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteKeyFile(c.bytes, c.mode);
        // Both directions load the key, so both must refuse it. The 48 sealed bytes exceed the 40
        // of nonce and tag; a shorter value could be dismissed before the key is looked at.
        const ProgramError errors[] = {
            ErrorOf([] { ProtectedText::Protect(QStringLiteral("1")); }),
            ErrorOf([&] { ProtectedText::Unprotect(sealed); }),
        };
        for (const ProgramError& error : errors) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_TRUE(error.description().contains(ProtectedText::KeyFilePath())) << error.what();
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.says))) << error.what();
        }
        EXPECT_EQ(TestFiles::read(ProtectedText::KeyFilePath()), c.bytes) << "the file is never replaced";
        EXPECT_EQ(ModeOf(ProtectedText::KeyFilePath()), c.mode);
    }
}

TEST(ProtectedText, KeyBehindASymbolicLinkIsRefused) {
    // The target is a good key in length and mode, which leaves the link as the only ground for
    // refusal.
    const QString target = TestFiles::write(QStringLiteral("elsewhere.key"), QByteArray(32, 'k'));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    QDir().mkpath(QFileInfo(ProtectedText::KeyFilePath()).absolutePath());
    ASSERT_TRUE(QFile::link(target, ProtectedText::KeyFilePath()));
    const ProgramError error = ErrorOf([] { ProtectedText::Protect(QStringLiteral("1")); });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.description().contains("cannot be opened")) << error.what();
}
