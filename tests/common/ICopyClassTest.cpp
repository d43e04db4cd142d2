/*
 * Tests how objects save and load their members by key, in the settings store or, once a file name
 * is set, in an INI file. CTestSettings plays the part of a real class: SaveData and LoadData
 * first hand the file name to its private ICopyClass object, then pass each member through it with
 * the class name as section. The stored text is read and planted with IniFile, apart from the code
 * under test. The parameterised suite runs once for each store.
 */
#include "common/ICopyClass.h"
#include "platform/IniFile.h"
#include "platform/ProgramError.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestFolders.h"

#include "tests/support/TestFiles.h"
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// An implementor as the program's classes are written: it owns a private
// contract object, forwards the file name to it and stores its members under
// its own class name.
class CTestSettings : public ICopyClass {
public:
    // A test can give another name to make the same members go to a different section, as
    // MissingSectionOrKeyLeavesMembersAlone does.
    explicit CTestSettings(QString name = QStringLiteral("CTestSettings")) : m_Name(std::move(name)) {}

    QString ClassName() const override { return m_Name; }
    QString FileName() const override { return m_Copy.FileName(); }
    void setFileName(const QString& name) override { m_Copy.setFileName(name); }

    void SaveData(const QString& NomeFile) override {
        // Comes first because it sets the store that the following calls write to; an empty name
        // keeps the one set before.
        m_Copy.SaveData(NomeFile);
        // m_Copy has no class name of its own, so the section passed here decides where the value
        // goes.
        m_Copy.SaveVariable("m_Port", m_Port, ClassName());
        m_Copy.SaveVariable("m_Baud", m_Baud, ClassName());
        m_Copy.SaveVariable("m_Noct", m_Noct, ClassName());
        m_Copy.SaveVariable("m_Start", m_Start, ClassName());
        // The key "m_Name" holds m_Text; the member m_Name is the section name and is not stored
        // under a key.
        m_Copy.SaveVariable("m_Name", m_Text, ClassName());
        m_Copy.SaveVariable("m_Verify", m_Verify, ClassName());
        m_Copy.SaveVariable("m_Ratio", m_Ratio, ClassName());
        m_Copy.SaveVariable("m_Flags", m_Flags, ClassName());
    }
    void LoadData(const QString& NomeFile) override {
        m_Copy.LoadData(NomeFile);
        // Loading passes the members by reference: one whose key is missing keeps its value, and
        // one whose text cannot be converted raises, which skips the members after it.
        m_Copy.LoadVariable("m_Port", m_Port, ClassName());
        m_Copy.LoadVariable("m_Baud", m_Baud, ClassName());
        m_Copy.LoadVariable("m_Noct", m_Noct, ClassName());
        m_Copy.LoadVariable("m_Start", m_Start, ClassName());
        m_Copy.LoadVariable("m_Name", m_Text, ClassName());
        m_Copy.LoadVariable("m_Verify", m_Verify, ClassName());
        m_Copy.LoadVariable("m_Ratio", m_Ratio, ClassName());
        m_Copy.LoadVariable("m_Flags", m_Flags, ClassName());
    }

    qint16 m_Port = 1;
    qint32 m_Baud = 9600;
    float m_Noct = 25.0f;
    QDateTime m_Start = QDateTime(QDate(2005, 1, 1), QTime(0, 0));
    QString m_Text = QStringLiteral("default");
    bool m_Verify = false;
    double m_Ratio = 0.5;
    quint8 m_Flags = 3;

private:
    QString m_Name;
    ICopyClass m_Copy;
};

void setValues(CTestSettings& s) {
    s.m_Port = -12;
    s.m_Baud = 19200;
    s.m_Noct = 77.7f;
    s.m_Start = QDateTime(QDate(2005, 10, 22), QTime(17, 22, 20));
    // The equals sign checks that a value is not cut at the character that separates key and value
    // in an INI line.
    s.m_Text = QStringLiteral("North field = 3");
    s.m_Verify = true;
    s.m_Ratio = 2.5;
    s.m_Flags = 9;
}

QString iniPath() {
    return TestFolders::programFolder() + QStringLiteral("/settings.ini");
}

// The stored text of a key in the settings store (empty path) or an INI file.
std::optional<QString> storedText(const QString& path, const QString& key) {
    // Reads the file directly and not through ICopyClass, so a mistake made alike in saving and
    // loading still shows. A missing key gives nullopt.
    return IniFile(path.isEmpty() ? SettingsStore::filePath() : path).value("CTestSettings", key);
}

void storeText(const QString& path, const QString& key, const QString& text) {
    ASSERT_TRUE(
        IniFile(path.isEmpty() ? SettingsStore::filePath() : path).setValue("CTestSettings", key, text));
}

} // namespace

// Both key stores: the settings store (no file name) and an INI file.
class ICopyClassStoreTest : public ::testing::TestWithParam<bool> {
protected:
    // An empty path selects the settings store only on an object that has no file name yet, so the
    // tests pass it to newly built ones.
    QString path() const { return GetParam() ? iniPath() : QString(); }
};

TEST_P(ICopyClassStoreTest, MembersSurviveASaveAndLoad) {
    CTestSettings saved;
    setValues(saved);
    saved.SaveData(path());

    CTestSettings loaded;
    loaded.LoadData(path());
    EXPECT_EQ(loaded.m_Port, -12);
    EXPECT_EQ(loaded.m_Baud, 19200);
    EXPECT_EQ(loaded.m_Noct, 77.7f);
    EXPECT_EQ(loaded.m_Start, saved.m_Start);
    EXPECT_EQ(loaded.m_Text, QString("North field = 3"));
    EXPECT_TRUE(loaded.m_Verify);
    // Neither key store keeps doubles or bytes.
    EXPECT_EQ(loaded.m_Ratio, 0.5);
    EXPECT_EQ(loaded.m_Flags, 3);
    EXPECT_EQ(storedText(path(), "m_Ratio"), std::nullopt);
    EXPECT_EQ(storedText(path(), "m_Flags"), std::nullopt);

    EXPECT_EQ(storedText(path(), "m_Verify"), QString("1"));
    // false must overwrite the stored 1 with 0; if it were left out, the next load would still
    // read true.
    saved.m_Verify = false;
    saved.SaveData(path());
    EXPECT_EQ(storedText(path(), "m_Verify"), QString("0"));
}

TEST_P(ICopyClassStoreTest, AnImplementorKeepsItsVariablesInItsOwnSection) {
    CTestSettings implementor;
    implementor.setFileName(path());
    // Called through the base type, SaveVariable and LoadVariable still take the section from the
    // overridden ClassName, so the argument "Elsewhere" has no effect.
    ICopyClass& contract = implementor;
    contract.SaveVariable("m_Port", qint16(7), "Elsewhere");
    contract.SaveVariable("m_Name", QStringLiteral("north"), "Elsewhere");
    EXPECT_EQ(storedText(path(), "m_Port"), QString("7"));
    EXPECT_EQ(storedText(path(), "m_Name"), QString("north"));
    const QString file = path().isEmpty() ? SettingsStore::filePath() : path();
    EXPECT_FALSE(IniFile(file).value("Elsewhere", "m_Port").has_value());

    // The same key gets different values in the two sections, so the loaded 38400 or 1200 tells
    // which section was read.
    ASSERT_TRUE(IniFile(file).setValue("Elsewhere", "m_Baud", "1200"));
    storeText(path(), "m_Baud", "38400");
    qint32 baud = 0;
    contract.LoadVariable("m_Baud", baud, "Elsewhere");
    EXPECT_EQ(baud, 38400);

    // The contract object itself has no name: it uses the section it is given.
    ICopyClass plain;
    plain.setFileName(path());
    plain.SaveVariable("m_Port", qint16(9), "Elsewhere");
    EXPECT_EQ(IniFile(file).value("Elsewhere", "m_Port"), QString("9"));
    qint32 elsewhereBaud = 0;
    plain.LoadVariable("m_Baud", elsewhereBaud, "Elsewhere");
    EXPECT_EQ(elsewhereBaud, 1200);
}

TEST_P(ICopyClassStoreTest, MissingSectionOrKeyLeavesMembersAlone) {
    CTestSettings other("COtherClass");
    setValues(other);
    other.SaveData(path());

    CTestSettings loaded;
    loaded.LoadData(path());
    const CTestSettings defaults;
    EXPECT_EQ(loaded.m_Port, defaults.m_Port);
    EXPECT_EQ(loaded.m_Baud, defaults.m_Baud);
    EXPECT_EQ(loaded.m_Noct, defaults.m_Noct);
    EXPECT_EQ(loaded.m_Start, defaults.m_Start);
    EXPECT_EQ(loaded.m_Text, defaults.m_Text);
    EXPECT_EQ(loaded.m_Verify, defaults.m_Verify);

    // Now the section exists but holds a single key: m_Port takes the 4, and the members without a
    // key stay as they were.
    storeText(path(), "m_Port", "4");
    loaded.LoadData(path());
    EXPECT_EQ(loaded.m_Port, 4);
    EXPECT_EQ(loaded.m_Baud, defaults.m_Baud);
}

TEST_P(ICopyClassStoreTest, DoublesAndBytesAreSkipped) {
    // 7 differs from the starting values and from the values saved below, so it shows that neither
    // load nor save acts on these keys.
    storeText(path(), "m_Ratio", "7");
    storeText(path(), "m_Flags", "7");
    ICopyClass copy;
    copy.setFileName(path());
    double ratio = 0.5;
    quint8 flags = 3;
    copy.LoadVariable("m_Ratio", ratio, "CTestSettings");
    copy.LoadVariable("m_Flags", flags, "CTestSettings");
    EXPECT_EQ(ratio, 0.5);
    EXPECT_EQ(flags, 3);
    copy.SaveVariable("m_Ratio", 1.25, "CTestSettings");
    copy.SaveVariable("m_Flags", quint8(1), "CTestSettings");
    EXPECT_EQ(storedText(path(), "m_Ratio"), QString("7"));
    EXPECT_EQ(storedText(path(), "m_Flags"), QString("7"));
}

TEST_P(ICopyClassStoreTest, FailedConversionRaisesAndKeepsTheMember) {
    // 13 marks text that cannot be converted, 6 a number out of range: 40000 is above 32767, the
    // limit of qint16, and 1e39 above the largest float, about 3.4e38.
    const struct {
        const char* key;
        const char* text;
        qint32 error;
    } cases[] = {
        {"m_Port", "abc", 13}, {"m_Port", "40000", 6},     {"m_Noct", "warm", 13},
        {"m_Noct", "1e39", 6}, {"m_Start", "someday", 13}, {"m_Verify", "maybe", 13},
    };
    for (const auto& c : cases) {
        storeText(path(), c.key, c.text);
        CTestSettings loaded;
        try {
            loaded.LoadData(path());
            ADD_FAILURE() << c.key << "=" << c.text << " was accepted";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), c.error) << c.key << "=" << c.text;
            EXPECT_TRUE(e.description().contains(c.key)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(c.text)) << e.description().toStdString();
        }
        const CTestSettings defaults;
        EXPECT_EQ(loaded.m_Port, defaults.m_Port);
        EXPECT_EQ(loaded.m_Noct, defaults.m_Noct);
        EXPECT_EQ(loaded.m_Start, defaults.m_Start);
        EXPECT_EQ(loaded.m_Verify, defaults.m_Verify);
        // A bad text left behind would raise again in the next round: with m_Port still "40000",
        // loading would stop there before m_Noct is reached.
        IniFile(path().isEmpty() ? SettingsStore::filePath() : path()).removeKey("CTestSettings", c.key);
    }
}

TEST_P(ICopyClassStoreTest, RealsAndDatesAreWrittenInvariantAndReadRegionally) {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    CTestSettings saved;
    setValues(saved);
    saved.SaveData(path());
    // Written with a point and with the year first although the default locale is Italian, so the
    // stored text does not depend on the region.
    EXPECT_EQ(storedText(path(), "m_Noct"), QString("77.7"));
    EXPECT_EQ(storedText(path(), "m_Start"), QString("2005-10-22 17:22:20"));

    // Reading follows the Italian locale: the comma is the decimal sign, and 1/2/2006 is 1
    // February, not 2 January.
    storeText(path(), "m_Noct", "2,5");
    storeText(path(), "m_Start", "1/2/2006 7:05:00");
    CTestSettings loaded;
    loaded.LoadData(path());
    EXPECT_EQ(loaded.m_Noct, 2.5f);
    EXPECT_EQ(loaded.m_Start, QDateTime(QDate(2006, 2, 1), QTime(7, 5)));
}

INSTANTIATE_TEST_SUITE_P(Stores, ICopyClassStoreTest, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "IniFile" : "SettingsStore");
});

TEST(ICopyClassTest, StoredBooleanTextsReadByTheRulesOfEachStore) {
    // The stores differ on 2 and -1, which are true in the settings store and false from an INI
    // file. On 0 and 1, with or without a decimal part, they agree.
    const struct {
        const char* text;
        bool settingsStore;
        bool iniFile;
    } cases[] = {
        {"2", true, false},  {"1", true, true},   {"0", false, false},
        {"-1", true, false}, {"1.0", true, true}, {"0.0", false, false},
    };
    for (const auto& c : cases) {
        for (const bool ini : {false, true}) {
            const QString path = ini ? iniPath() : QString();
            storeText(path, "m_Verify", c.text);
            ICopyClass copy;
            copy.setFileName(path);
            const bool expected = ini ? c.iniFile : c.settingsStore;
            // Starts as the opposite of the expected value, so a load that leaves the variable
            // alone fails the check.
            bool value = !expected;
            copy.LoadVariable("m_Verify", value, "CTestSettings");
            EXPECT_EQ(value, expected) << c.text << (ini ? " from the INI file" : " from the settings store");
        }
    }

    // The words only in the settings store.
    ICopyClass copy;
    for (const char* word : {"True", "TRUE", "true"}) {
        storeText("", "m_Verify", word);
        bool value = false;
        copy.LoadVariable("m_Verify", value, "CTestSettings");
        EXPECT_TRUE(value) << word;
    }
    storeText("", "m_Verify", "fAlSe");
    bool value = true;
    copy.LoadVariable("m_Verify", value, "CTestSettings");
    EXPECT_FALSE(value);
}

TEST(ICopyClassTest, NegativeLongIsNotWrittenToAnIniFile) {
    ICopyClass copy;
    copy.SaveVariable("m_Offset", -5, "CTestSettings");
    EXPECT_EQ(storedText("", "m_Offset"), QString("-5"));

    copy.setFileName(iniPath());
    // 8 is stored first to show that saving -5 leaves the old value in place instead of removing
    // or replacing it. This concerns qint32: the qint16 value -12 does reach the INI file in
    // MembersSurviveASaveAndLoad.
    copy.SaveVariable("m_Offset", 8, "CTestSettings");
    copy.SaveVariable("m_Offset", -5, "CTestSettings");
    EXPECT_EQ(storedText(iniPath(), "m_Offset"), QString("8"));
}

TEST(ICopyClassTest, LiteralTextIsStoredAsText) {
    ICopyClass copy;
    // A literal decays to a char pointer, which C++ would rather convert to bool than to QString;
    // the expected value shows that the text itself is stored.
    copy.SaveVariable("m_Phone", "+39 02 555", "CTestSettings");
    EXPECT_EQ(storedText("", "m_Phone"), QString("+39 02 555"));
}

TEST(ICopyClassTest, EmptyFileNameKeepsTheEarlierStore) {
    CTestSettings saved;
    setValues(saved);
    saved.SaveData(iniPath());
    EXPECT_EQ(saved.FileName(), iniPath());
    saved.m_Baud = 4800;
    saved.SaveData("");
    EXPECT_EQ(saved.FileName(), iniPath());

    CTestSettings loaded;
    loaded.LoadData(iniPath());
    // Cleared so that 4800 can come only from the reload, which with an empty name must go back to
    // the INI file.
    loaded.m_Baud = 0;
    loaded.LoadData("");
    EXPECT_EQ(loaded.FileName(), iniPath());
    EXPECT_EQ(loaded.m_Baud, 4800);
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::filePath()));
}

TEST(ICopyClassTest, StartsWithNoNameAndTheSettingsStore) {
    ICopyClass copy;
    EXPECT_EQ(copy.ClassName(), QString());
    EXPECT_EQ(copy.FileName(), QString());
    copy.LoadData("a.ini");
    EXPECT_EQ(copy.FileName(), QString("a.ini"));
    copy.SaveData("b.ini");
    EXPECT_EQ(copy.FileName(), QString("b.ini"));
    copy.LoadData("");
    EXPECT_EQ(copy.FileName(), QString("b.ini"));
}

TEST(ICopyClassTest, VerifySameClassComparesNamesExactly) {
    const ICopyClass copy;
    const CTestSettings a("CCommConfig");
    const CTestSettings same("CCommConfig");
    // A difference in case and a longer name with the same beginning both count as another class,
    // while two objects without a name count as the same.
    const CTestSettings otherCase("CCOMMCONFIG");
    const CTestSettings other("CCommConfigAutomatic");
    EXPECT_TRUE(copy.VerifySameClass(a, same));
    EXPECT_FALSE(copy.VerifySameClass(a, otherCase));
    EXPECT_FALSE(copy.VerifySameClass(a, other));
    EXPECT_TRUE(copy.VerifySameClass(ICopyClass(), ICopyClass()));
}
