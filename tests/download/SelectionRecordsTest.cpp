/*
 * Checks how the plant selection and the download options go to SettingsStore and come back, and
 * when one record may be copied into another. The class name of a record picks its settings
 * section and decides which records accept its data, so two helpers build records under a given
 * name. Fill and SameOptions supply and compare a complete set of options. The tests that load a
 * fresh record count on its section being empty when they start.
 */
#include "download/CDownloadImpianto.h"
#include "download/CFileDirManager.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestErrors.h"

#include <gtest/gtest.h>

namespace {

CDownloadImpianto Selection(const QString& className) {
    CDownloadImpianto selection;
    selection.setClassName(className);
    return selection;
}

CFileDirManager Options(const QString& className) {
    CFileDirManager options;
    options.setClassName(className);
    return options;
}

// Gives the members values other than false, 0 or empty text, so a member dropped by a save or a
// copy cannot pass by matching a default.
void Fill(CFileDirManager& o) {
    o.setDataDownload(true);
    o.setFileNameData(QStringLiteral("Report.xls"));
    o.setFileNameEvent(QStringLiteral("Ev"));
    o.setEventDownload(true);
    o.setDataFileNameMode(1);
    o.setEventFileNameMode(1);
    o.setDirDataFilesXLS(QStringLiteral("/data/m/"));
    o.setDirEventFilesXLS(QStringLiteral("/data/e/"));
    o.setDownloadMode(1);
    o.setStartDate(QDateTime(QDate(2011, 8, 5), QTime(0, 0)));
    o.setEndDate(QDateTime(QDate(2011, 9, 30), QTime(0, 0)));
}

// Compares the eleven members that Fill sets and leaves out the class name, so records of
// different sections can be equal. A new option needs a line in both functions, or the round trip
// will not notice its loss.
bool SameOptions(const CFileDirManager& a, const CFileDirManager& b) {
    return a.DataDownload() == b.DataDownload() && a.FileNameData() == b.FileNameData() &&
           a.FileNameEvent() == b.FileNameEvent() && a.EventDownload() == b.EventDownload() &&
           a.DataFileNameMode() == b.DataFileNameMode() && a.EventFileNameMode() == b.EventFileNameMode() &&
           a.DirDataFilesXLS() == b.DirDataFilesXLS() && a.DirEventFilesXLS() == b.DirEventFilesXLS() &&
           a.DownloadMode() == b.DownloadMode() && a.StartDate() == b.StartDate() &&
           a.EndDate() == b.EndDate();
}

} // namespace

TEST(CDownloadImpianto, StoresFourMembersPerSection) {
    CDownloadImpianto fresh;
    fresh.LoadData(QString());
    EXPECT_EQ(fresh.IDImpianto(), -1);
    EXPECT_EQ(fresh.NomeImpianto(), QString());
    EXPECT_EQ(fresh.SelectGruppo(), 0);
    EXPECT_EQ(fresh.IDGruppo(), -1);

    CDownloadImpianto saved;
    saved.setIDImpianto(12);
    saved.setNomeImpianto(QStringLiteral("Plant A"));
    saved.setSelectGruppo(1);
    saved.setIDGruppo(123);
    // Set to 2 so that the 0 read at the end of the test shows the value never reached the store.
    saved.setInterfaceType(2);
    saved.SaveData(QString());
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("CDownloadImpianto"), QStringLiteral("m_IDGruppo")),
              QStringLiteral("123"));

    // The scheduled selection lives in its own section.
    CDownloadImpianto automatic = Selection(QStringLiteral("CDownloadImpiantoAutomatic"));
    // The default section already holds 12 here, so -1 shows that an empty section does not fall
    // back to another one.
    automatic.LoadData(QString());
    EXPECT_EQ(automatic.IDImpianto(), -1);

    // A deleted key keeps the member's value; InterfaceType is not stored.
    ASSERT_TRUE(
        SettingsStore::DeleteSetting(QStringLiteral("CDownloadImpianto"), QStringLiteral("m_IDGruppo")));
    CDownloadImpianto loaded;
    // 77 is neither the saved 123 nor the default -1, so finding it after the load proves the
    // member was left untouched.
    loaded.setIDGruppo(77);
    loaded.LoadData(QString());
    EXPECT_EQ(loaded.IDImpianto(), 12);
    EXPECT_EQ(loaded.NomeImpianto(), QStringLiteral("Plant A"));
    EXPECT_EQ(loaded.SelectGruppo(), 1);
    EXPECT_EQ(loaded.IDGruppo(), 77);
    EXPECT_EQ(loaded.InterfaceType(), 0);
}

TEST(CDownloadImpianto, CopiesOnlyBetweenRelatedClassNames) {
    CDownloadImpianto source;
    source.setIDImpianto(5);
    source.setNomeImpianto(QStringLiteral("P"));
    source.setSelectGruppo(1);
    source.setIDGruppo(9);
    source.setInterfaceType(1);
    CDownloadImpianto automatic = Selection(QStringLiteral("CDownloadImpiantoAutomatic"));
    // GetData writes into its argument. The target takes the five values but keeps its own class
    // name, and so still saves to its own section.
    source.GetData(automatic);
    EXPECT_EQ(automatic.IDImpianto(), 5);
    EXPECT_EQ(automatic.NomeImpianto(), QStringLiteral("P"));
    EXPECT_EQ(automatic.SelectGruppo(), 1);
    EXPECT_EQ(automatic.IDGruppo(), 9);
    EXPECT_EQ(automatic.InterfaceType(), 1);
    EXPECT_EQ(automatic.ClassName(), QStringLiteral("CDownloadImpiantoAutomatic"));

    // A name of the other record type is refused in both directions: the members stay at -1 and no
    // error is raised.
    CDownloadImpianto foreign = Selection(QStringLiteral("CFileDirManagerManual"));
    source.GetData(foreign);
    EXPECT_EQ(foreign.IDImpianto(), -1);
    foreign.SetData(source);
    EXPECT_EQ(foreign.IDGruppo(), -1);
}

TEST(CDownloadImpianto, BadStoredValueKeepsMemberAndReadsTheRest) {
    // One unreadable number and one good one, to show that the load goes on past the bad key.
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("CDownloadImpianto"),
                                           QStringLiteral("m_IDImpianto"), QStringLiteral("abc")));
    ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("CDownloadImpianto"), QStringLiteral("m_IDGruppo"),
                                           QStringLiteral("4")));
    CDownloadImpianto loaded;
    // The error still reaches the caller, yet the record is usable afterwards: the bad member
    // keeps -1 and the group is read as 4.
    EXPECT_EQ(ErrorOf([&] { loaded.LoadData(QString()); }).number(), 13);
    EXPECT_EQ(loaded.IDImpianto(), -1);
    EXPECT_EQ(loaded.IDGruppo(), 4);
}

TEST(CFileDirManager, FreshRecordLoadsDefaults) {
    CFileDirManager fresh = Options(QStringLiteral("CFileDirManagerManual"));
    fresh.LoadData(QString());
    EXPECT_FALSE(fresh.DataDownload());
    EXPECT_FALSE(fresh.EventDownload());
    EXPECT_EQ(fresh.DataFileNameMode(), 0);
    EXPECT_EQ(fresh.EventFileNameMode(), 0);
    EXPECT_EQ(fresh.DirDataFilesXLS(), QString());
    EXPECT_EQ(fresh.FileNameData(), QString());
    EXPECT_EQ(fresh.DownloadMode(), 0);
    // Day zero of OLE Automation dates, so an unset date is a valid QDate and not a null one.
    EXPECT_EQ(fresh.StartDate().date(), QDate(1899, 12, 30));
    EXPECT_EQ(fresh.EndDate().date(), QDate(1899, 12, 30));
}

TEST(CFileDirManager, RoundTripsInItsSectionWithItsKeys) {
    CFileDirManager manual = Options(QStringLiteral("CFileDirManagerManual"));
    Fill(manual);
    manual.SaveData(QString());
    const QString section = QStringLiteral("CFileDirManagerManual");
    // The stored text is part of the contract: true is kept as 1, and a date at midnight as
    // year-month-day without a time.
    EXPECT_EQ(SettingsStore::GetSetting(section, QStringLiteral("m_bDataDownload")), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::GetSetting(section, QStringLiteral("m_StartDate")),
              QStringLiteral("2011-08-05"));

    CFileDirManager loaded = Options(section);
    loaded.LoadData(QString());
    EXPECT_TRUE(SameOptions(loaded, manual));

    // The scheduled options are independent of the manual ones.
    CFileDirManager automatic = Options(QStringLiteral("CFileDirManagerAutomatic"));
    automatic.LoadData(QString());
    EXPECT_FALSE(automatic.DataDownload());

    // A missing key keeps the member.
    ASSERT_TRUE(SettingsStore::DeleteSetting(section, QStringLiteral("m_DirEventFilesXLS")));
    CFileDirManager partial = Options(section);
    // This folder is neither stored nor a default, so it can only survive if the load skips the
    // deleted key. The other folder still comes from the store.
    partial.setDirEventFilesXLS(QStringLiteral("/kept/"));
    partial.LoadData(QString());
    EXPECT_EQ(partial.DirEventFilesXLS(), QStringLiteral("/kept/"));
    EXPECT_EQ(partial.DirDataFilesXLS(), QStringLiteral("/data/m/"));
}

TEST(CFileDirManager, PageRecordCopiesToEitherInstanceButThoseRefuseEachOther) {
    // The page's record keeps the class name it was constructed with, which both named instances
    // accept.
    CFileDirManager page;
    Fill(page);
    CFileDirManager automatic = Options(QStringLiteral("CFileDirManagerAutomatic"));
    page.GetData(automatic);
    EXPECT_TRUE(SameOptions(automatic, page));

    CFileDirManager manual = Options(QStringLiteral("CFileDirManagerManual"));
    // The scheduled record is filled by now, so if either call copied anything, the manual one
    // would show true and /data/m/.
    automatic.GetData(manual);
    manual.SetData(automatic);
    EXPECT_FALSE(manual.DataDownload());
    EXPECT_EQ(manual.DirDataFilesXLS(), QString());
}
