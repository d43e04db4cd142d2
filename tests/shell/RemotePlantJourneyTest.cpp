// A plant reached as an RS485 network behind one modem, by clicks from the
// main window against the simulated modem with eleven groups behind it: read
// through the plant window's wizard, saved to a plant file and opened again,
// downloaded, viewed live and its logs reset; the modem's icon in the
// notification area during every call, owned by the window that makes it.
#include "archive/FCommProgSetup.h"
#include "archive/FGestioneImpianti.h"
#include "common/Global.h"
#include "download/CFileDirManager.h"
#include "download/DownloadRun.h"
#include "liveview/CGruppoMasterVariable.h"
#include "liveview/FViewVariable.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "model/CResetCmd.h"
#include "platform/TableRecordSet.h"
#include "tests/download/SimPlant.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/shell/MainBench.h"
#include "tests/shell/ModemIconWatch.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

namespace {

constexpr int FirstAddress = 5;
constexpr int Groups = 11;
const QString Number = QStringLiteral("0422555");
const QString PlantName = QStringLiteral("Far plant");

template <typename T> T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Clicks a toolbar button after the step has returned, so that the script's
// timer drives the windows it opens.
void ClickLater(QWidget& window, const char* key) {
    QTimer::singleShot(0, &window, [&window, key] {
        auto* button = Child<QToolButton>(window, key);
        ASSERT_TRUE(button && button->isEnabled()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

QStringList Rows(QWidget& window, const char* list) {
    QStringList rows;
    auto* view = Child<QTreeWidget>(window, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        rows << view->topLevelItem(i)->text(0) + u'|' + view->topLevelItem(i)->text(1);
    return rows;
}

// The groups the simulated modem has behind it, as the plant window lists them.
QStringList ExpectedRows() {
    QStringList rows;
    for (int address = FirstAddress; address < FirstAddress + Groups; ++address)
        rows << QStringLiteral("R%1|%2").arg(address).arg(Number);
    return rows;
}

// "name start/relative real type comm tel next" of every group of a plant, in the archive's order.
QStringList StoredGroups(qint32 plant) {
    QStringList groups;
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {plant});
    for (; !rs.Eof(); rs.MoveNext()) {
        CGruppoMaster group;
        group.LoadDataFromADORS(
            QStringLiteral("IDGruppo=%1").arg(rs.Field(QStringLiteral("IDGruppo")).toInt()));
        groups << QStringLiteral("%1 %2/%3 %4 type %5 comm %6 tel %7 next %8")
                      .arg(group.NomeGruppo())
                      .arg(group.StartNetworkAdd())
                      .arg(group.NetworkAdd())
                      .arg(group.RealNetworkAdd())
                      .arg(group.TipoImpianto())
                      .arg(group.TipoComunicazione())
                      .arg(group.TelephoneNumber())
                      .arg(group.NextNetworkAdd());
    }
    return groups;
}

int Dials(SimModem& modem) {
    int dials = 0;
    for (const std::string& command : modem.commands())
        dials += command.rfind("ATD", 0) == 0;
    return dials;
}

class RemotePlantJourneyTest : public MainBench {
protected:
    RemotePlantJourneyTest() {
        // The test archive's own plant has no complete group for the plant window to list.
        archive.Connection().Execute(
            QStringLiteral("DELETE FROM CListaImpianti WHERE IDImpianto = "
                           "(SELECT IDImpianto FROM CGruppoMaster WHERE IDGruppo = ?)"),
            {archive.GroupId()});
        UseModem(modem);
        for (int address = FirstAddress; address < FirstAddress + Groups; ++address) {
            SimGroup& device =
                SimPlant::AddDevice(modem, address, Baud, PlantName, QStringLiteral("R%1").arg(address));
            device.setFirmware('A', 12);
            SimPlant::AddRing(device, LogRing::Kind::Measures, 0, Records);
        }
        // What the wizards start from: the modem, dialled from its location.
        CCommConfig comm;
        comm.SetData(config);
        comm.SaveData(QString());
    }

    // One telephone-line icon for each call, owned by the window of the call.
    static QStringList IconsOf(const char* window, int calls) {
        return QStringList(calls, QString::fromLatin1(window) + QStringLiteral(" 10002"));
    }

    static constexpr int Records = 3;
    SimModem modem;
    ModemIconWatch icons;
};

} // namespace

TEST_F(RemotePlantJourneyTest, ReadSavedOpenedDownloadedAndViewedLive) {
    FMain& window = ShowMain();
    BoxAnswerer boxes(true);
    const QString file = QDir(TestFolders::programFolder()).filePath(QStringLiteral("far.QDX"));
    QStringList readRows, importedRows;
    qint16 readIcon = 0, importedIcon = 0;
    qint32 readPlant = 0, importedPlant = 0;

    std::optional<PageScript> made(std::in_place);
    PageScript& script = *made;
    script.LeaveAlone([](QWidget& shown) {
        return qobject_cast<FCommProgSetup*>(&shown) || qobject_cast<QMessageBox*>(&shown);
    });
    script.Then([](QWidget& plants) { ClickLater(plants, "ReadImpianto"); });
    script.Then([](QWidget& page) {
        EXPECT_TRUE(Child<QWidget>(page, "optInterfaceType2")->property("checked").toBool());
        PageScript::Click(page, "cmdNext");
    });
    script.Then([](QWidget& page) {
        // Both plant kinds are offered; the record's default is the network behind one modem.
        auto* type = Child<QComboBox>(page, "cmbTypeRemotePlant");
        EXPECT_EQ(type->count(), 2);
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        EXPECT_EQ(type->currentIndex(), 1);
        QTest::keyClick(type, Qt::Key_Up);
        EXPECT_EQ(type->currentText(), QStringLiteral("PC connected to the plant by remote RS485 network"));
        QTest::keyClicks(Child<QLineEdit>(page, "txtPhoneNumberRS485"), Number);
        auto* address = Child<QLineEdit>(page, "txtNetworkAdd");
        address->setFocus();
        for (int i = 1; i < FirstAddress; ++i)
            QTest::keyClick(address, Qt::Key_Up);
        EXPECT_EQ(address->text(), QString::number(FirstAddress));
        EXPECT_TRUE(page.grab().save(MainBench::Shots() + QStringLiteral("/JourneyRemotePlantPage.png")));
        PageScript::Click(page, "cmdNext");
    });
    script.Then([](QWidget& page) { PageScript::Click(page, "cmdEnd"); });
    // Back in the plant window once the read has run.
    script.Then([&](QWidget& plants) {
        auto& w = static_cast<FGestioneImpianti&>(plants);
        readPlant = w.CurrentIDImpianto();
        readIcon = w.PlantIcon(readPlant);
        readRows = Rows(plants, "lvGruppi");
        ClickLater(plants, "ExportImpianto");
    });
    // The file's name typed without its suffix.
    script.Then([&file](QWidget& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QFileInfo(file).absolutePath());
        auto* name = Child<QLineEdit>(shown, "fileNameEdit");
        name->clear();
        QTest::keyClicks(name, QFileInfo(file).completeBaseName());
        QTest::keyClick(name, Qt::Key_Return);
    });
    script.Then([](QWidget& plants) { ClickLater(plants, "ImportImpianto"); });
    script.Then([&file](QWidget& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();
    });
    script.Then([&](QWidget& plants) {
        auto& w = static_cast<FGestioneImpianti&>(plants);
        importedPlant = w.CurrentIDImpianto();
        importedIcon = w.PlantIcon(importedPlant);
        importedRows = Rows(plants, "lvGruppi");
        EXPECT_TRUE(plants.grab().save(MainBench::Shots() + QStringLiteral("/JourneyPlantWindow.png")));
        plants.close();
    });
    auto* config = Child<QToolButton>(window, "InstrConfig");
    ASSERT_NE(config, nullptr);
    QTest::mouseClick(config, Qt::LeftButton);
    EXPECT_TRUE(script.Done()) << script.Shown().join(' ').toStdString();
    EXPECT_EQ(script.Unexpected(), 0);
    made.reset();
    EXPECT_EQ(boxes.seen, QStringList());

    // Read: kind 2 (icon 3), the groups at consecutive addresses from the first, one call.
    EXPECT_EQ(readIcon, 3);
    EXPECT_EQ(readRows, ExpectedRows());
    QStringList expected;
    for (int k = 0; k < Groups; ++k)
        expected << QStringLiteral("R%1 %2/%3 %4 type 1 comm 2 tel %5 next %6")
                        .arg(FirstAddress + k)
                        .arg(FirstAddress)
                        .arg(k + 1)
                        .arg(FirstAddress + k)
                        .arg(Number)
                        .arg(Groups + 1);
    EXPECT_EQ(StoredGroups(readPlant), expected);
    EXPECT_EQ(Dials(modem), 1);
    EXPECT_EQ(icons.Take(), IconsOf("FCommProgSetup", 1));
    EXPECT_EQ(icons.Shown(), 0);
    EXPECT_EQ(archive
                  .Value(QStringLiteral("SELECT m_NomeImpianto FROM CListaImpianti WHERE IDImpianto = ?"),
                         {readPlant})
                  .toString(),
              PlantName);

    // Saved with its suffix and opened again as a new plant of the same groups.
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_NE(importedPlant, readPlant);
    EXPECT_EQ(importedIcon, 3);
    EXPECT_EQ(importedRows, ExpectedRows());
    EXPECT_EQ(StoredGroups(importedPlant), expected);

    // The imported plant downloaded: one workbook of its measures per group.
    selection.setIDImpianto(importedPlant);
    selection.setNomeImpianto(PlantName);
    selection.setSelectGruppo(CDownloadImpianto::AllGroups);
    selection.SaveData(QString());
    CFileDirManager manual;
    manual.setClassName(QStringLiteral("CFileDirManagerManual"));
    manual.SetData(options);
    manual.SaveData(QString());
    const int dialsBeforeDownload = Dials(modem);
    EXPECT_EQ(RunMainWizard(window, "ManualDataDownload", 4),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFileDirManager", "FWFinalSetupMessage"}));
    const QStringList books = Workbooks(QStringLiteral("Measures"));
    EXPECT_EQ(books.size(), Groups) << books.join(' ').toStdString();
    for (const QString& book : books)
        EXPECT_EQ(WorkbookMarkers(book), RingRange(1, Records)) << book.toStdString();
    EXPECT_EQ(boxes.seen, QStringList());
    EXPECT_GT(Dials(modem), dialsBeforeDownload);
    EXPECT_EQ(icons.Take(), IconsOf("FCommDownloadData", Dials(modem) - dialsBeforeDownload));
    EXPECT_EQ(icons.Shown(), 0);

    // Viewed live: every group read through one call, the view closed after the first pass.
    const int dialsBefore = Dials(modem);
    QStringList names;
    LiveViewUser user([&](FViewVariable& view, int index) {
        names << view.Group(index).GruppoMaster().NomeGruppo();
        if (index + 1 == view.GroupCount())
            LiveViewUser::Close(view, Shots() + QStringLiteral("/JourneyLiveView.png"));
    });
    ModalWatchdog watchdog(60000);
    EXPECT_EQ(RunMainWizard(window, "ViewInstrData", 3),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWFinalSetupMessage"}));
    EXPECT_EQ(user.groups(), Groups);
    QStringList expectedNames;
    for (int address = FirstAddress; address < FirstAddress + Groups; ++address)
        expectedNames << QStringLiteral("R%1").arg(address);
    EXPECT_EQ(names.mid(0, Groups), expectedNames);
    EXPECT_EQ(Dials(modem), dialsBefore + 1);
    EXPECT_EQ(icons.Take(), IconsOf("FViewVariable", 1));
    EXPECT_EQ(icons.Shown(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(boxes.seen, QStringList());

    // The plant's measures logs reset.
    CResetCmd reset;
    reset.setListResetCmd(DownloadRun::ResetMeasuresLog);
    reset.SaveData(QString());
    const int dialsBeforeReset = Dials(modem);
    EXPECT_EQ(RunMainWizard(window, "ResetCmd", 4),
              (QStringList{"FWCommConfig", "FWDownloadImpianto", "FWResetCmd", "FWFinalSetupMessage"}));
    EXPECT_EQ(modem.group(FirstAddress)->reg(736), Records);
    EXPECT_GT(Dials(modem), dialsBeforeReset);
    EXPECT_EQ(icons.Take(), IconsOf("FCommDownloadData", Dials(modem) - dialsBeforeReset));
    EXPECT_EQ(icons.Shown(), 0);
    EXPECT_EQ(boxes.seen, QStringList());
    EXPECT_EQ(ended, QList<int>());
}
