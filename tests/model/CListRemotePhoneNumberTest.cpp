/*
 * Checks how CListRemotePhoneNumber keeps its thirteen values in the settings store or in an ini
 * file, and how it copies them between objects. Values turns an object into a list of strings and
 * Fill gives it recognisable contents, so most tests compare whole lists after a save, load or
 * copy. The file name is state inside the object: once a path has been given, later loads and
 * saves of that object keep using it. The archive and report methods are expected to do nothing.
 */
#include "model/CListRemotePhoneNumber.h"
#include "common/CINIManager.h"
#include "model/ReportTable.h"
#include "platform/MemoryRecordSet.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Serves both as the section name in the store and as the expected class name.
const QString Section = QStringLiteral("CListRemotePhoneNumber");

// The thirteen values, in the order of the keys read.
QStringList Values(const CListRemotePhoneNumber& p) {
    // The SMS numbers follow three other values, so SMSNumber(i) is at index 3 + i. Tests that
    // patch a single entry depend on this.
    QStringList values{QString::number(p.TypeRemotePlant()), p.PhoneNumberRS485(),
                       QString::number(p.NetworkAdd())};
    for (qint16 i = 0; i < 10; ++i)
        values << p.SMSNumber(i);
    return values;
}

// The state of a new object, also expected after a load that finds no keys and after a refused
// copy.
QStringList NewValues() {
    return QStringList{"0", "", "1"} + QStringList(10, QString());
}

void Fill(CListRemotePhoneNumber& p) {
    p.setTypeRemotePlant(1);
    p.setPhoneNumberRS485("+390422555000");
    p.setNetworkAdd(17);
    for (qint16 i = 0; i < 10; ++i)
        p.setSMSNumber(i, QStringLiteral("+3933512340%1").arg(i));
}

// key=value lines of the settings store's file.
QStringList StoredKeys() {
    QStringList keys;
    // Keeps file order and takes the text before the first equals sign, so a value that contains
    // one does no harm. Lines without the sign, such as section headers, are skipped.
    for (const QString& line : TestFiles::lines(SettingsStore::filePath()))
        if (line.contains('='))
            keys << line.section('=', 0, 0).trimmed();
    return keys;
}

// This is the order of writing, with the network address before the RS485 number; Values has those
// two the other way round.
QStringList KeyNames() {
    QStringList keys{"m_TypeRemotePlant", "m_NetworkAdd", "m_PhoneNumberRS485"};
    for (int i = 0; i < 10; ++i)
        keys << QStringLiteral("m_SMSNumber%1").arg(i, 2, 10, QLatin1Char('0'));
    // Pads the index to two digits, so index 3 gives m_SMSNumber03.
    return keys;
}

} // namespace

TEST(CListRemotePhoneNumber, NewObjectSavesThirteenKeys) {
    CListRemotePhoneNumber p;
    EXPECT_EQ(p.ClassName(), Section);
    EXPECT_EQ(Values(p), NewValues());
    p.SaveData("");
    EXPECT_EQ(StoredKeys(), KeyNames()) << "written in this order";
    EXPECT_EQ(SettingsStore::Setting(Section, "m_TypeRemotePlant"), std::optional<QString>("0"));
    EXPECT_EQ(SettingsStore::Setting(Section, "m_NetworkAdd"), std::optional<QString>("1"));
    // An empty number is still written as a key, so the optional holds a value here.
    EXPECT_EQ(SettingsStore::Setting(Section, "m_SMSNumber09"), std::optional<QString>(""));
}

TEST(CListRemotePhoneNumber, SettingsStoreRoundTrip) {
    CListRemotePhoneNumber written;
    Fill(written);
    written.SaveData("");
    EXPECT_EQ(SettingsStore::Setting(Section, "m_NetworkAdd"), std::optional<QString>("17"));
    EXPECT_EQ(SettingsStore::Setting(Section, "m_SMSNumber03"), std::optional<QString>("+39335123403"));

    CListRemotePhoneNumber read;
    read.LoadData("");
    EXPECT_EQ(Values(read), Values(written));
}

TEST(CListRemotePhoneNumber, MissingKeysKeepTheValuesInMemory) {
    // Relies on a store that has none of these keys yet.
    CListRemotePhoneNumber fresh;
    fresh.LoadData("");
    EXPECT_EQ(Values(fresh), NewValues());

    SettingsStore::SaveSetting(Section, "m_SMSNumber01", "0422");
    CListRemotePhoneNumber p;
    Fill(p);
    QStringList expected = Values(p);
    // Index 4 is SMSNumber(1), the only key present. The other twelve values must remain as Fill
    // set them.
    expected[4] = "0422";
    p.LoadData("");
    EXPECT_EQ(Values(p), expected);
}

// After the save to the path, the object stays with that file: the later 200 arrives in the ini
// file, and the settings store has no such key.
TEST(CListRemotePhoneNumber, IniFileNameSwitchesLaterLoadsAndSaves) {
    const QString path = QDir(TestFolders::programFolder()).filePath("remote.ini");
    CListRemotePhoneNumber p;
    Fill(p);
    p.SaveData(path);
    EXPECT_EQ(p.FileName(), path);
    CINIManager ini;
    // Create is called on the file just saved, and the values can still be read from it.
    ini.Create(path);
    EXPECT_EQ(ini.INIGetLong(Section, "m_TypeRemotePlant", -1), 1);
    EXPECT_EQ(ini.INIGetInt(Section, "m_NetworkAdd", -1), 17);
    EXPECT_EQ(ini.INIGetString(Section, "m_PhoneNumberRS485", "?"), "+390422555000");

    p.setNetworkAdd(200);
    p.SaveData("");
    EXPECT_EQ(ini.INIGetInt(Section, "m_NetworkAdd", -1), 200);
    EXPECT_FALSE(SettingsStore::Setting(Section, "m_NetworkAdd").has_value());

    // Changes the file behind the object's back, which shows that the load reads the file again.
    ini.INIAddKeyString(Section, "m_SMSNumber09", "112");
    p.LoadData("");
    EXPECT_EQ(p.SMSNumber(9), "112");

    CListRemotePhoneNumber read;
    read.LoadData(path);
    QStringList expected = Values(p);
    EXPECT_EQ(Values(read), expected);
}

// The load goes through all keys before it raises one error 13 that names both bad ones. The
// number 70000 counts as unreadable too, not only the text, and good keys after the bad ones are
// still taken over.
TEST(CListRemotePhoneNumber, UnreadableKeysKeepTheirValuesAndTheOthersAreRead) {
    TestTrace trace{"remote.DBG"};
    SettingsStore::SaveSetting(Section, "m_TypeRemotePlant", "GSM");
    SettingsStore::SaveSetting(Section, "m_NetworkAdd", "70000");
    SettingsStore::SaveSetting(Section, "m_PhoneNumberRS485", "0422");
    SettingsStore::SaveSetting(Section, "m_SMSNumber00", "+39");
    CListRemotePhoneNumber p;
    const ProgramError error = ErrorOf([&] { p.LoadData(""); });
    EXPECT_EQ(error.number(), 13);
    EXPECT_TRUE(error.description().contains("m_TypeRemotePlant")) << error.description().toStdString();
    EXPECT_TRUE(error.description().contains("m_NetworkAdd")) << error.description().toStdString();
    EXPECT_EQ(p.TypeRemotePlant(), 0);
    EXPECT_EQ(p.NetworkAdd(), 1);
    EXPECT_EQ(p.PhoneNumberRS485(), "0422");
    EXPECT_EQ(p.SMSNumber(0), "+39");
    // The record reports; tracing is left to whoever loads it.
    EXPECT_TRUE(error.description().contains("CListRemotePhoneNumber")) << error.description().toStdString();
    // Guards against the same failure being traced by the record as well as by its caller.
    EXPECT_FALSE(trace.lines().join('\n').contains("m_NetworkAdd"));
}

TEST(CListRemotePhoneNumber, CopiesCarryAllThirteenValuesBetweenObjectsOfTheClass) {
    CListRemotePhoneNumber source;
    Fill(source);
    CListRemotePhoneNumber page, third;
    // SetData copies into the object it is called on and GetData out of it, so the values reach
    // third by way of page.
    page.SetData(source);
    page.GetData(third);
    EXPECT_EQ(Values(third), Values(source));

    CListRemotePhoneNumber stranger;
    // With a different class name on one side, neither direction copies, and the refused copy
    // leaves the name alone as well.
    stranger.setClassName("CCommConfig");
    source.GetData(stranger);
    stranger.SetData(source);
    EXPECT_EQ(Values(stranger), NewValues());
    EXPECT_EQ(stranger.ClassName(), "CCommConfig");
}

TEST(CListRemotePhoneNumber, NoArchiveNoReportAndTenNumbers) {
    CListRemotePhoneNumber p;
    Fill(p);
    // No archive is open: these must not even look for one.
    p.SaveDataInADORS(QVariant(3));
    p.LoadDataFromADORS(QStringLiteral("IDGruppo=3"));
    MemoryRecordSet rs;
    ReportTable::Declare(rs);
    rs.Open();
    p.SetReport(rs);
    EXPECT_EQ(rs.RecordCount(), 0);

    // Valid indexes are 0 to 9, so these are the nearest values outside the range, tried on both
    // getter and setter.
    for (qint16 i : {-1, 10}) {
        EXPECT_EQ(ErrorOf([&] { p.SMSNumber(i); }).number(), 9);
        EXPECT_EQ(ErrorOf([&] { p.setSMSNumber(i, "1"); }).number(), 9);
    }
}
