// The group printout through the printing control, read back from PDF: the
// tables per group kind, the page header, the dressing options, and the
// failures told to the user.
#include "archive/GroupPrintout.h"
#include "archive/CGestioneImpianti.h"
#include "archive/COption.h"
#include "model/ArchiveCatalogue.h"
#include "model/CGruppoMaster.h"
#include "platform/MemoryRecordSet.h"
#include "printing/Sheetcraft.h"
#include "tests/archive/GroupFixture.h"
#include "tests/archive/PlantFixture.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/printing/SheetcraftFixture.h"
#include "tests/printing/TestPrinters.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestArchive.h"

#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace PlantFixture;
using G = CGruppoMaster;

namespace {

// The control as the main program sets it up, printing to PDF without the dialog.
class GroupPrintoutTest : public SheetcraftFixture {
protected:
    // The print dialog is switched off because it would wait for a user. The archive member is
    // complete before this body runs, so the plant can be created through its connection.
    GroupPrintoutTest() {
        control->setViewPrintDialog(false);
        plant = ArchiveCatalogue::NewPlant(archive.Connection(), 0);
    }

    // Every call adds a further group to the same plant, so one test can print several. The module
    // codes fill the positions from 1 on, and fill can change settings of the group's set.
    qint32 Group(qint16 communication, qint16 plantType, const std::vector<qint32>& modules,
                 const std::function<void(CGestioneImpianti&)>& fill = {}) {
        G group;
        group.setNomeGruppo("Roof");
        group.setTipoComunicazione(communication);
        group.setTipoImpianto(plantType);
        GroupFixture::SetModules(group, modules);
        return AddSavedGroup(archive.Connection(), plant, group, fill);
    }

    // Prints the group and gives the text of every page.
    QStringList Print(qint32 id, const QString& plantName = "Current plant") {
        // True means that the run was not refused; a failed print also gives true, as a test below
        // shows. The page texts are therefore what proves the printout.
        EXPECT_TRUE(GroupPrintout::PrintGroup(id, plantName, options, *control, header, style));
        QStringList pages;
        for (int p = 1; p <= PdfPageCount(Pdf()); ++p)
            pages << PdfPageText(Pdf(), p);
        return pages;
    }

    TestArchive archive;
    qint32 plant = 0;
    COption options;
    // Both record sets start null and are handed to every print or preview call. The
    // refused-password test relies on the null start to see that no document was begun.
    std::shared_ptr<MemoryRecordSet> header;
    std::shared_ptr<MemoryRecordSet> style;
};

int Count(const QString& text, const QString& part) {
    return int(text.count(part));
}

// Whether a table is titled for bus position n: the group table names the
// positions only in brackets ("Module type (Position n)").
bool Titled(const QString& text, int n) {
    // The lookbehind rejects a number that follows an opening bracket, so "(Position 3)" in the
    // group table is no title. The word boundary keeps 1 from matching "Position 12".
    return text.contains(QRegularExpression(QStringLiteral("(?<!\\()Position %1\\b").arg(n)));
}

} // namespace

// Each row names texts that must appear and the positions that must have a titled table, with 0
// standing for the master. Titles outside the list are errors too.
TEST_F(GroupPrintoutTest, EachGroupKindPrintsItsTables) {
    struct Case {
        const char* what;
        qint16 communication;
        qint16 plantType;
        std::vector<qint32> modules;
        QString typeText;
        QStringList present;
        std::vector<int> titled;
    };
    // In the last row the codes fall on positions 1 to 5: the QDX-OB at 2 gets no title, and the
    // gap at 4 hides the QDX-S at 5, which leaves 0, 1 and 3.
    const Case cases[] = {
        {"the master alone",
         G::LocalRs485,
         G::SimplePlant,
         {},
         "Simple RS485 plant",
         {"Network address"},
         {0}},
        {"a GSM group",
         G::Gsm,
         G::ComplexPlant,
         {G::QdxS},
         "Complex GSM plant",
         {"Telephone number"},
         {0, 1}},
        {"remote RS485", G::RemoteRs485, G::ComplexPlant, {}, "Complex remote RS485", {}, {0}},
        // Nothing after the first empty position; a QDX-OB has no table of its own.
        {"modules",
         G::LocalRs485,
         G::ComplexPlant,
         {G::QdxO, G::QdxOB, G::QdxPA, 0, G::QdxS},
         "Complex RS485 plant",
         {},
         {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pages are joined, so the checks do not depend on where a page break falls.
        const QString text = Print(Group(c.communication, c.plantType, c.modules)).join("\n");
        EXPECT_TRUE(text.contains("Current plant")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.typeText)) << text.toStdString();
        EXPECT_EQ(Count(text, "GROUP CONFIGURATION MODULES"), 1);
        EXPECT_EQ(Count(text, "RESET COMMANDS"), 1);
        for (const QString& part : c.present)
            EXPECT_TRUE(text.contains(part)) << part.toStdString();
        // Goes through all positions, so a table too many fails just like one too few. For the GSM
        // row, position 1 must be titled and position 2 must not.
        for (int p = 0; p <= 15; ++p)
            EXPECT_EQ(Titled(text, p), std::count(c.titled.begin(), c.titled.end(), p) == 1) << p;
    }
}

TEST_F(GroupPrintoutTest, TheOptionsDressThePagesAndLongTablesContinue) {
    // All fifteen positions are filled to make the tables run over several pages, which the
    // continuation mark and the page numbers need.
    const qint32 id = Group(G::Gsm, G::SimplePlant,
                            {G::QdxOA, G::QdxO, G::QdxOB, G::QdxPB, G::QdxS, G::QdxSC, G::QdxS, G::QdxSC,
                             G::QdxS, G::QdxSC, G::QdxS, G::QdxSC, G::QdxS, G::QdxSC, G::QdxS},
                            [](CGestioneImpianti& set) {
                                GroupFixture::FillValues(set);
                                // FillValues leaves a nonzero password, which would bring up the
                                // login window with no step to answer it. The reset has to come
                                // after the filling.
                                set.QdxMMainParameter().setPassword(0);
                            });
    // Printed before any option is set, as the measure for the dressed run of the same group.
    const QStringList plain = Print(id);
    ASSERT_GT(plain.size(), 3);
    // With page numbers off, a text such as "1/5" for five pages must not appear.
    EXPECT_FALSE(plain.join("\n").contains(QString("1/%1").arg(plain.size())));
    EXPECT_TRUE(plain.join("\n").contains("(following...)"));

    QImage picture(300, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString path = dir.filePath("logo.png");
    // The picture has to exist on disk, since a header picture that cannot be loaded is left out
    // together with its band, and the page counts below would not differ as expected.
    ASSERT_TRUE(picture.save(path));
    options.setPrintHeaderPage(true);
    options.setHeaderPagePath(path);
    options.setPrintNotePiePagina(true);
    options.setNotePiePagina1("Installed by Sun & Co.");
    options.setNotePiePagina2("Service 0800 123");
    options.setPrintPageNumber(true);
    const QStringList dressed = Print(id);
    EXPECT_GT(dressed.size(), plain.size()) << "the header band and the notes take room";
    for (int p = 0; p < dressed.size(); ++p) {
        // The number is the page and the total of this run: the third of six pages must read
        // "3/6".
        EXPECT_TRUE(dressed[p].contains(QString("%1/%2").arg(p + 1).arg(dressed.size())));
        EXPECT_TRUE(dressed[p].contains("Installed by Sun & Co."));
    }
}

// A cell text may begin with a format prefix between # signs, which the printing control takes as
// formatting. User names of that shape must come out letter by letter, while the program's own
// prefixes keep working.
TEST_F(GroupPrintoutTest, UserTextsAreNotTakenForCellFormats) {
    // Names that look like a format prefix, in the page header and in the group table.
    const struct {
        QString plant, group;
    } names[] = {
        {"#F40SB#Farm", "#SB#Roof"},
        {"#SB#", "#SBAC#PARAMETER VALUE"},
    };
    // The footnote lines are the options' own: their prefix stays a format.
    options.setPrintNotePiePagina(true);
    // Here the prefix must be consumed: the line is printed as "Service line", without "#SB#"
    // before it.
    options.setNotePiePagina1("#SB#Service line");
    for (const auto& n : names) {
        SCOPED_TRACE(n.plant.toStdString());
        G group;
        group.setNomeGruppo(n.group);
        group.setTipoComunicazione(G::Gsm);
        group.setTelephoneNumber("+3902");
        // Saved directly and not through Group, which would give every group the name Roof.
        const qint32 id = AddSavedGroup(archive.Connection(), plant, group);
        const QString text = Print(id, n.plant).join("\n");
        EXPECT_TRUE(text.contains(n.plant)) << text.toStdString();
        EXPECT_TRUE(text.contains(n.group)) << text.toStdString();
        EXPECT_TRUE(text.contains("Service line"));
        EXPECT_FALSE(text.contains("#SB#Service")) << text.toStdString();
    }

    // The title and the column headings are the program's; a value below them is the user's.
    auto rs = GroupPrintout::NewReportRecordset();
    // The last field is the second column expected after escaping: two more # signs go before a
    // user's value, so "#SB#Roof" becomes "###SB#Roof", and a value without a prefix stays as it
    // is. The same "#SBAC#PARAMETER VALUE" is kept as a heading beside PARAMETER NAME but escaped
    // beside "Group name".
    const struct {
        int columns;
        QString column1, column2, printed;
    } rows[] = {{1, "#SB#Title", "", ""},
                {2, "#SBAC#PARAMETER NAME", "#SBAC#PARAMETER VALUE", "#SBAC#PARAMETER VALUE"},
                {2, "#SB#Group name", "#SB#Roof", "###SB#Roof"},
                {2, "Group name", "Roof", "Roof"},
                {2, "Group name", "#SBAC#PARAMETER VALUE", "###SBAC#PARAMETER VALUE"},
                {1, "#SB#Inputs", "", ""}};
    for (const auto& row : rows) {
        rs->AddNew();
        rs->SetField("nColumn", row.columns);
        rs->SetField("Column1", row.column1);
        rs->SetField("Column2", row.column2);
        rs->Update();
    }
    GroupPrintout::EscapeUserTexts(*rs);
    // Reading starts again at the first row, wherever adding and escaping left the cursor.
    rs->MoveFirst();
    for (const auto& row : rows) {
        // The first column must be untouched in every row, even where it carries a prefix.
        EXPECT_EQ(rs->Field("Column1").toString(), row.column1);
        EXPECT_EQ(rs->Field("Column2").toString(), row.printed);
        rs->MoveNext();
    }
}

TEST_F(GroupPrintoutTest, AHeaderPictureThatCannotBeLoadedIsToldOnceAndLeftOut) {
    const qint32 id = Group(G::LocalRs485, G::SimplePlant, {});
    options.setPrintHeaderPage(true);
    options.setHeaderPagePath(dir.filePath("missing.png"));
    PageScript script;
    QString told;
    // One step for one message: a second box would find no step and be counted as unexpected.
    script.Then([&](QWidget& w) {
        told = qobject_cast<QMessageBox*>(&w)->text();
        qobject_cast<QMessageBox*>(&w)->button(QMessageBox::Ok)->click();
    });
    options.setPrintHeaderPage(false);
    // The measure without a header. This run must stay silent, or it would use up the step meant
    // for the next one.
    const int pagesWithout = int(Print(id).size());
    options.setPrintHeaderPage(true);
    const QStringList pages = Print(id);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(told.contains("missing.png")) << told.toStdString();
    EXPECT_EQ(pages.size(), pagesWithout) << "no header band without its picture";
    EXPECT_TRUE(pages.join("").contains("RESET COMMANDS"));

    // With the header off the picture is not needed: nothing is said.
    options.setPrintHeaderPage(false);
    // A script without steps, so any window during this print counts as unexpected. The path still
    // names the absent picture, which shows that the switch alone decides whether it is loaded.
    PageScript quiet;
    EXPECT_EQ(Print(id).size(), pagesWithout);
    EXPECT_EQ(quiet.Unexpected(), 0);
    EXPECT_TRUE(quiet.Shown().isEmpty());
}

TEST_F(GroupPrintoutTest, AFailedPrintRunIsTold) {
    const qint32 id = Group(G::LocalRs485, G::SimplePlant, {});
    // No folder can be created under /proc, so writing the file fails whatever rights the test
    // runs with.
    TestPrinters broken({"PDF"}, "/proc/no/such/folder/out.pdf");
    PageScript script;
    QString told;
    script.Then([&](QWidget& w) {
        told = qobject_cast<QMessageBox*>(&w)->text();
        qobject_cast<QMessageBox*>(&w)->button(QMessageBox::Ok)->click();
    });
    // The result is true although nothing was printed, because the password did not stop the run.
    // The failure is reported through LastError and the message box.
    EXPECT_TRUE(GroupPrintout::PrintGroup(id, "Farm", options, *control, header, style));
    EXPECT_FALSE(control->LastError().isEmpty());
    // The user must see the control's own error text, already known not to be empty from the check
    // before.
    EXPECT_EQ(told, control->LastError());
}

TEST_F(GroupPrintoutTest, ThePreviewOfAGroupWithModules) {
    const qint32 id =
        Group(G::Gsm, G::ComplexPlant, {G::QdxS, G::QdxPA, G::QdxO},
              [](CGestioneImpianti& set) { set.QdxMMainParameter().setStringControlFunction(1); });
    // Prepares the document without printing it; the pages come with StartPreviewDoc below, which
    // needs this call first.
    GroupPrintout::BuildDocument(id, "Preview plant", options, *control, header, style);
    control->resize(900, 1100);
    control->show();
    // Stops the test on failure, since page count, button and pictures all need a running preview.
    ASSERT_TRUE(control->StartPreviewDoc());
    // A second page is needed for the click on the next-page button to have somewhere to go.
    EXPECT_GE(control->TotalPage(), 2);
    WindowTest::SaveShot(*control, "GroupPrintoutPreview");
    // The next page, by its button: the module tables.
    QTest::mouseClick(WindowTest::Child<QPushButton>(*control, "cbNextPage"), Qt::LeftButton);
    EXPECT_EQ(control->CurrentPage(), 2);
    WindowTest::SaveShot(*control, "GroupPrintoutPreviewPage2");
}

TEST_F(GroupPrintoutTest, ARefusedPasswordPrintsNothing) {
    // The nonzero password is what makes the print ask; with 0 it would go straight on.
    const qint32 id = Group(G::LocalRs485, G::SimplePlant, {},
                            [](CGestioneImpianti& set) { set.QdxMMainParameter().setPassword(1234); });
    PageScript script;
    script.Then([](QWidget& login) { PageScript::Click(login, "cmdDialogCancel"); });
    // Cancelling the login must give false with no message, so FLogin is the only window in the
    // list.
    EXPECT_FALSE(GroupPrintout::PrintGroup(id, "Farm", options, *control, header, style));
    EXPECT_EQ(script.Shown(), QStringList{"FLogin"});
    EXPECT_FALSE(QFileInfo::exists(Pdf()));
    // Still null, so the run stopped before the report was built and not merely before the file
    // was written.
    EXPECT_EQ(header, nullptr);
}
