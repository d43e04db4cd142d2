/*
 * Saves and loads the communication settings record and checks both the record and the raw keys in
 * the INI file behind it. An empty file name selects the common settings store, and the class name
 * of a record selects its section. Values flattens a record into a list that is compared with
 * Defaults or Filled, so these lists, Fill and KeyOrder must change together when a stored member
 * is added. The tests count on a settings store that is empty at their start, since some check
 * that no file or no other section exists.
 */
#include "comm/CCommConfig.h"
#include "platform/IniFile.h"
#include "platform/ProtectedText.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The class name of a fresh record. The second name contains this one whole, which is what lets
// records of the two names exchange data.
const QString Section = QStringLiteral("CCommConfig");
const QString AutomaticSection = QStringLiteral("CCommConfigAutomatic");

// The order in which a save writes the keys; keyNames is compared with it position by position, so
// a moved key fails as well as a missing one.
const QStringList KeyOrder{"m_ComPort",       "m_InterfaceType",     "m_BaudRate",
                           "m_SelNetworkAdd", "m_NetworkAdd",        "m_VerifyModule",
                           "m_Password",      "m_MaxTimeConnection", "m_CurrentLocation",
                           "m_CurrentDevice", "m_UseCountryAreaCode"};

// The eleven stored members, in key order.
QStringList Values(const CCommConfig& c) {
    // The flag is written here as \"true\" or \"false\", whereas the file holds \"1\" or \"0\", so
    // this list cannot be compared with raw file values. The phone number is left out because it
    // is not stored.
    return {QString::number(c.ComPort()),
            QString::number(c.InterfaceType()),
            QString::number(c.BaudRate()),
            QString::number(c.SelNetworkAdd()),
            QString::number(c.NetworkAdd()),
            QString::number(c.VerifyModule()),
            QString::number(c.Password()),
            QString::number(c.MaxTimeConnection()),
            c.CurrentLocation(),
            c.CurrentDevice(),
            c.UseCountryAreaCode() ? "true" : "false"};
}

const QStringList Defaults{"1", "0", "3", "0", "1", "1", "0", "10", "", "", "false"};
// What Values gives after Fill: RemoteModem appears as 2 and BaudDetect as 255.
const QStringList Filled{"9",   "2", "255", "1", "247", "0", "9999", "0", "Milano ufficio", "USB Modem #2",
                         "true"};

// Each stored member gets a value that differs from its default, so a key forgotten by a save, a
// load or a copy shows up in the comparison.
void Fill(CCommConfig& c) {
    c.setComPort(9);
    c.setInterfaceType(CCommConfig::RemoteModem);
    c.setBaudRate(CCommConfig::BaudDetect);
    c.setSelNetworkAdd(1);
    c.setNetworkAdd(247);
    c.setVerifyModule(0);
    c.setPassword(9999);
    c.setMaxTimeConnection(0);
    c.setCurrentLocation("Milano ufficio");
    c.setCurrentDevice("USB Modem #2");
    c.setUseCountryAreaCode(true);
    c.setPhoneNumber("+39 02 5550123");
}

// The name also decides the section the record is saved to and loaded from.
CCommConfig Named(const QString& name) {
    CCommConfig c;
    c.setClassName(name);
    return c;
}

// Well formed, but sealed with no key of ours.
QString ForeignProtected() {
    return QStringLiteral("sodium:") + QString::fromLatin1(QByteArray(48, 'x').toBase64());
}

} // namespace

TEST(CCommConfig, FreshRecordSavesDefaultsInKeyOrder) {
    CCommConfig fresh;
    EXPECT_EQ(fresh.ClassName(), Section);
    EXPECT_EQ(Values(fresh), Defaults);
    EXPECT_EQ(fresh.PhoneNumber(), QString());
    fresh.SaveData(QString());

    const IniFile store(SettingsStore::filePath());
    EXPECT_EQ(store.keyNames(Section), KeyOrder);
    EXPECT_EQ(store.value(Section, "m_ComPort"), QString("1"));
    EXPECT_EQ(store.value(Section, "m_BaudRate"), QString("3"));
    EXPECT_EQ(store.value(Section, "m_MaxTimeConnection"), QString("10"));
    EXPECT_EQ(store.value(Section, "m_CurrentLocation"), QString(""));
    EXPECT_EQ(store.value(Section, "m_UseCountryAreaCode"), QString("0"));

    CCommConfig loaded;
    // Filled first, so that the defaults found after the load must have come from the file and not
    // from the constructor.
    Fill(loaded);
    loaded.LoadData(QString());
    EXPECT_EQ(Values(loaded), Defaults);
}

// The same round trip is made through both targets, because the empty name and a given path take
// the record to different files.
TEST(CCommConfig, RoundTripsThroughSettingsStoreAndIniFile) {
    const struct {
        const char* store;
        QString nomeFile;
    } cases[] = {
        {"settings store", QString()},
        {"INI file", QDir(TestFolders::programFolder()).filePath("Comm.ini")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        // Mirrors the rule of the record: no name means the file of the settings store.
        const QString path = c.nomeFile.isEmpty() ? SettingsStore::filePath() : c.nomeFile;
        CCommConfig saved;
        Fill(saved);
        saved.SaveData(c.nomeFile);
        // Saving also makes the record remember the name it was given, even the empty one.
        EXPECT_EQ(saved.FileName(), c.nomeFile);

        const IniFile file(path);
        EXPECT_EQ(file.keyNames(Section), KeyOrder) << "no key for the phone number";
        EXPECT_EQ(file.value(Section, "m_BaudRate"), QString("255"));
        EXPECT_EQ(file.value(Section, "m_UseCountryAreaCode"), QString("1"));
        const QString storedPassword = file.value(Section, "m_Password").value_or(QString());
        EXPECT_TRUE(storedPassword.startsWith("sodium:")) << storedPassword.toStdString();
        // Searches the raw bytes of the whole file, so the password would be found in clear under
        // whatever key it was written.
        EXPECT_FALSE(TestFiles::read(path).contains("9999"));

        CCommConfig loaded;
        // No key exists for the phone number, so a load has to leave this value alone.
        loaded.setPhoneNumber("0422 1");
        loaded.LoadData(c.nomeFile);
        EXPECT_EQ(Values(loaded), Filled);
        EXPECT_EQ(loaded.PhoneNumber(), QString("0422 1"));
    }
}

// A password stored as bare digits is accepted by a load, and the next save replaces it by the
// protected form, which then reads back as the same number.
TEST(CCommConfig, PlainDecimalPasswordIsReadAndProtectedAtTheNextSave) {
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_Password", "4321"));
    CCommConfig c;
    c.LoadData(QString());
    EXPECT_EQ(c.Password(), 4321);

    c.SaveData(QString());
    const QString stored = SettingsStore::GetSetting(Section, "m_Password");
    EXPECT_TRUE(stored.startsWith("sodium:")) << stored.toStdString();
    CCommConfig again;
    again.LoadData(QString());
    EXPECT_EQ(again.Password(), 4321);
}

// A password that cannot be read does not fail the load, unlike the number keys of the next test:
// the record keeps what it had and the trace gets a line that names the key but not the value.
TEST(CCommConfig, UnreadablePasswordKeepsItsValueAndNeverReachesTheTrace) {
    TestTrace trace;
    {
        // A readable password comes first. Setting 0 before the load proves that 2468 came from
        // the store, and it puts a real password within reach of the trace that is searched at the
        // end.
        CCommConfig c;
        c.setPassword(2468);
        c.SaveData(QString());
        c.setPassword(0);
        c.LoadData(QString());
        EXPECT_EQ(c.Password(), 2468);
    }
    // Each row fails at another step: opening the protected text, reading a number, or fitting it
    // into 16 signed bits, where 97531 is above 32767. The last row opens properly and fails only
    // as a number.
    const struct {
        const char* what;
        QString stored;
    } cases[] = {
        {"foreign key", ForeignProtected()},
        {"damaged", QStringLiteral("sodium:AAAA")},
        {"clear, not a number", QStringLiteral("pw7531x")},
        {"clear, beyond 16 bits", QStringLiteral("97531")},
        {"protected, not a number", ProtectedText::Protect(QStringLiteral("pw8642y"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_Password", c.stored));
        ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_NetworkAdd", "12"));
        CCommConfig record;
        record.setPassword(55);
        record.LoadData(QString());
        EXPECT_EQ(record.Password(), 55);
        EXPECT_EQ(record.NetworkAdd(), 12) << "the other keys are still read";
    }
    const QString log = trace.lines().join('\n');
    // Five unreadable values give five mentions; the load that succeeded adds none.
    EXPECT_EQ(log.count("m_Password"), 5);
    // The digits are looked for without the letters around them, so a trace that showed part of a
    // value would be caught too.
    for (const char* secret : {"2468", "7531", "97531", "8642", "sodium:"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret;
}

// \"COM3\" is no number and 70000 does not fit into 16 bits. Both are named in one error raised at
// the end, and their members keep the values 1 and 10 of a fresh record. The area code flag is the
// last key, after both failures, so finding it set shows that the load went on; a stored 2 counts
// as true.
TEST(CCommConfig, UnreadableKeysAreReportedTogetherAfterTheOthersAreRead) {
    TestTrace trace;
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_ComPort", "COM3"));
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_MaxTimeConnection", "70000"));
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_NetworkAdd", "9"));
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_UseCountryAreaCode", "2"));
    CCommConfig c;
    const ProgramError error = ErrorOf([&] { c.LoadData(QString()); });
    EXPECT_EQ(error.number(), 13);
    EXPECT_TRUE(error.description().contains("m_ComPort")) << error.what();
    EXPECT_TRUE(error.description().contains("m_MaxTimeConnection")) << error.what();
    EXPECT_EQ(c.ComPort(), 1);
    EXPECT_EQ(c.MaxTimeConnection(), 10);
    EXPECT_EQ(c.NetworkAdd(), 9);
    EXPECT_TRUE(c.UseCountryAreaCode());
}

TEST(CCommConfig, UnusableKeyFileWritesNothingAndIsReported) {
    const QString keyFile = ProtectedText::KeyFilePath();
    QDir().mkpath(QFileInfo(keyFile).absolutePath());
    TestFiles::write(keyFile, QByteArray(32, 'k'));
    // Mode 0644 lets other users read the key file, and that alone makes it unusable here. The
    // file has to be in place before the record first needs a key.
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0644), 0);

    CCommConfig c;
    Fill(c);
    const ProgramError saveError = ErrorOf([&] { c.SaveData(QString()); });
    EXPECT_TRUE(saveError.description().contains(keyFile)) << saveError.what();
    // The password is the seventh key. A save that protected it only on reaching it would already
    // have written six others.
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::filePath())) << "no half-written record";

    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_Password", ForeignProtected()));
    ASSERT_TRUE(SettingsStore::SaveSetting(Section, "m_ComPort", "4"));
    CCommConfig loaded;
    // Here the load does raise an error, because the fault lies in the key file and not in one
    // stored value. The remaining keys are read first, so the port arrives while the password
    // stays 0.
    const ProgramError loadError = ErrorOf([&] { loaded.LoadData(QString()); });
    EXPECT_TRUE(loadError.description().contains("m_Password")) << loadError.what();
    EXPECT_TRUE(loadError.description().contains(keyFile)) << loadError.what();
    EXPECT_EQ(loaded.ComPort(), 4);
    EXPECT_EQ(loaded.Password(), 0);
}

// Two names match when either contains the other, in whichever order they are passed. The
// comparison minds the case of letters, and an empty name is contained in every other.
TEST(CCommConfig, VerifySameClassAcceptsNamesContainingEachOther) {
    const struct {
        QString a, b;
        bool same;
    } cases[] = {
        {Section, Section, true},        {Section, AutomaticSection, true}, {AutomaticSection, Section, true},
        {Section, "ccommconfig", false}, {Section, "COption", false},       {"", Section, true},
    };
    const CCommConfig judge;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.a + " / " + c.b).toStdString());
        EXPECT_EQ(judge.VerifySameClass(Named(c.a), Named(c.b)), c.same);
    }
}

// SetData copies from its argument into the record, GetData from the record into its argument.
// Neither touches the class name or the phone number of the receiver.
TEST(CCommConfig, GetDataAndSetDataCopyAllButNameAndPhoneNumber) {
    CCommConfig automatic = Named(AutomaticSection);
    Fill(automatic);

    CCommConfig interactive;
    interactive.setPhoneNumber("0422 2");
    interactive.SetData(automatic);
    EXPECT_EQ(Values(interactive), Filled);
    EXPECT_EQ(interactive.ClassName(), Section);
    EXPECT_EQ(interactive.PhoneNumber(), QString("0422 2"));

    CCommConfig target = Named(AutomaticSection);
    // Differs from the 247 set by Fill, so the value found in the target must come from this
    // record.
    interactive.setNetworkAdd(33);
    interactive.GetData(target);
    EXPECT_EQ(target.NetworkAdd(), 33);
    EXPECT_EQ(target.ClassName(), AutomaticSection);
    EXPECT_EQ(target.PhoneNumber(), QString());

    // The names do not contain each other, so both directions copy nothing, and they do so without
    // raising an error.
    CCommConfig stranger = Named("COption");
    stranger.SetData(automatic);
    EXPECT_EQ(Values(stranger), Defaults);
    automatic.GetData(stranger);
    EXPECT_EQ(Values(stranger), Defaults);
}

TEST(CCommConfig, SecondInstanceKeepsItsOwnSection) {
    CCommConfig automatic = Named(AutomaticSection);
    Fill(automatic);
    automatic.SaveData(QString());

    const IniFile store(SettingsStore::filePath());
    // Saving the second instance must not create the section of the first, whose load then still
    // ends with the defaults.
    EXPECT_EQ(store.sectionNames(), QStringList{AutomaticSection});
    EXPECT_EQ(store.keyNames(AutomaticSection), KeyOrder);

    CCommConfig interactive;
    interactive.LoadData(QString());
    EXPECT_EQ(Values(interactive), Defaults);
    CCommConfig reloaded = Named(AutomaticSection);
    reloaded.LoadData(QString());
    EXPECT_EQ(Values(reloaded), Filled);
}
