// The download options page in a wizard, driven by clicks: the checks of End
// and Next in their order with their messages, the folder made when the user
// agrees, the enables, the manual and scheduled layouts, and the folder and
// save dialogs.
#include "download/FWFileDirManager.h"
#include "platform/ProgramInfo.h"
#include "tests/download/SettingsPageTools.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace SettingsPages;
using Answer = QMessageBox::StandardButton;

// The page (after a page before it, when asked), then the closing page.
struct OptionsWizard {
    // The wizard is given the pages in the order they are walked, and the options page gets its
    // action before it is added. The page works on `options`, so the tests read from there what
    // End stored; the two message pages carry no record.
    explicit OptionsWizard(qint32 action = FWFileDirManager::ManualDownload, bool pageBefore = false) {
        InitProgramFont();
        // The record's class name follows the action. Whatever is not ManualDownload gets the
        // automatic name, so record and page agree on the kind of download.
        options.setClassName(action == FWFileDirManager::ManualDownload
                                 ? QStringLiteral("CFileDirManagerManual")
                                 : QStringLiteral("CFileDirManagerAutomatic"));
        page.setAction(action);
        // The page `before` is constructed in either case but joins the wizard only on request. A
        // test that wants to press Back needs it there, since the options page otherwise comes
        // first.
        if (pageBefore)
            wizard.Add(&before, nullptr);
        wizard.Add(&page, &options);
        wizard.Add(&closing, nullptr);
    }
    // The wizard holds the addresses of the members above it. Declared last, it is destroyed
    // first, while the pages and the record still exist; keep it at the end.
    CFileDirManager options;
    FWFinalSetupMessage before;
    FWFileDirManager page;
    FWFinalSetupMessage closing;
    CWizardTabs wizard;
};

// Root of the folders these tests make. ChecksOfNextInTheirOrder removes it with its whole content
// before every case, so nothing that must outlive a case belongs in it.
QString Root() {
    return TestFolders::programFolder() + QStringLiteral("/out");
}

// Both logs to existing folders, named by hand, all the records.
void Sound(CFileDirManager& o) {
    // The two folders have to be on the disk: for a missing one, Next would ask whether to create
    // it, and a case that expects no box would fail.
    QDir().mkpath(Root() + QStringLiteral("/m"));
    QDir().mkpath(Root() + QStringLiteral("/e"));
    o.setDataDownload(true);
    o.setEventDownload(true);
    o.setDirDataFilesXLS(Root() + QStringLiteral("/m/"));
    o.setDirEventFilesXLS(Root() + QStringLiteral("/e/"));
    o.setDataFileNameMode(1);
    o.setEventFileNameMode(1);
    // One name ends in .xlsx, the other in .xls. The "all sound" case leaves the page with both,
    // so it also covers .xls as an accepted extension for the events.
    o.setFileNameData(QStringLiteral("Measures.xlsx"));
    o.setFileNameEvent(QStringLiteral("Events.xls"));
    // Start and end are the same day, the shortest period that passes. Moving the start by one day
    // is enough to make it wrong. The download mode is not set here; cases that need the period
    // set it to 1 themselves.
    o.setStartDate(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    o.setEndDate(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
}

// A shown box is compared as its kind, a bar and its text, so a question with the right words
// would not pass for an information box.
QString Info(const QString& text) {
    return QStringLiteral("information|") + text;
}

// These texts are compared in full with what the boxes showed, punctuation included. A message
// changed on the page has to be changed here too.
const QString MeasuresFolderBad =
    Info(QStringLiteral("Destination folder for measures files missing of invalid.!!!"));
const QString EventsFolderBad =
    Info(QStringLiteral("Destination folder for events files missing of invalid.!!!"));
const QString MeasuresNameBad =
    Info(QStringLiteral("Unable to save measures: missing or invalid file name!!!"));
const QString EventsNameBad = Info(QStringLiteral("Unable to save events: missing or invalid file name!!!"));
// Measures and events share this message. The expected focus is what tells in the table which of
// the two names was refused.
const QString ExtensionBad = Info(QStringLiteral("The extension for files in Excel format must be .xlsx."));
const QString PeriodBad =
    Info(QStringLiteral("An error occurred during the setting time for the measures or events download."));

// The folder is expected with its closing slash even where the record had none, because the page
// completes the text before it asks.
QString Missing(const QString& folder) {
    return QStringLiteral("question|The folder '%1' doesn't exist.\n\rCreate a new folder ?").arg(folder);
}

} // namespace

// Runs a table of cases. Each starts from a sound record, spoils or changes something in it and
// presses Next once; the boxes shown, whether the page was left and where the focus went are then
// compared with the row. A last run checks the folders on disk and in the record.
TEST(FWFileDirManager, ChecksOfNextInTheirOrder) {
    TestTrace trace;
    // No part of the path below Root exists, so one Yes has to make new, a, b and c together. The
    // text also lacks its closing slash, which the question must show added.
    const QString deep = Root() + QStringLiteral("/new/a/b/c");
    // A level longer than a file name may be cannot be made.
    const QString tooLong = Root() + QStringLiteral("/") + QString(300, u'x') + QStringLiteral("/");
    // An ordinary file. A path such as /plain/m/ runs through it and can therefore never be a
    // folder, which is refused without offering to create it.
    QFile file(Root() + QStringLiteral("/plain"));
    // In a row, `setup` changes the sound record, `answers` are given to the questions in order,
    // `boxes` are the texts expected in order, and `left` tells whether Next leaves the page. An
    // empty `focus` means that the focus is not checked.
    const struct {
        const char* what;
        std::function<void(CFileDirManager&)> setup;
        std::deque<Answer> answers;
        QStringList boxes;
        bool left;
        const char* focus;
    } cases[] = {
        {"all sound", [](CFileDirManager&) {}, {}, {}, true, ""},
        {"measures folder empty",
         [](CFileDirManager& o) { o.setDirDataFilesXLS(QString()); },
         {},
         {MeasuresFolderBad},
         false,
         "txtDirDataFilesXLS"},
        {"measures folder under a file",
         [](CFileDirManager& o) { o.setDirDataFilesXLS(Root() + QStringLiteral("/plain/m/")); },
         {},
         {MeasuresFolderBad},
         false,
         "txtDirDataFilesXLS"},
        {"measures name empty",
         [](CFileDirManager& o) { o.setFileNameData(QString()); },
         {},
         {MeasuresNameBad},
         false,
         "txtFileNameData"},
        {"measures name in a missing folder",
         [](CFileDirManager& o) { o.setFileNameData(QStringLiteral("nowhere/M.xlsx")); },
         {},
         {MeasuresNameBad},
         false,
         "txtFileNameData"},
        {"measures name with the path of an existing folder",
         [](CFileDirManager& o) { o.setFileNameData(Root() + QStringLiteral("/M.xlsx")); },
         {},
         {MeasuresNameBad},
         false,
         "txtFileNameData"},
        {"events name with the path of an existing folder",
         [](CFileDirManager& o) { o.setFileNameEvent(Root() + QStringLiteral("/E.xls")); },
         {},
         {EventsNameBad},
         false,
         "txtFileNameEvent"},
        {"measures name of another kind",
         [](CFileDirManager& o) { o.setFileNameData(QStringLiteral("M.csv")); },
         {},
         {ExtensionBad},
         false,
         "txtFileNameData"},
        {"names without extension or in capitals",
         [](CFileDirManager& o) {
             // Both names pass: "M" has no extension to object to, and "E.XLSX" shows that the
             // comparison ignores capitals.
             o.setFileNameData(QStringLiteral("M"));
             o.setFileNameEvent(QStringLiteral("E.XLSX"));
         },
         {},
         {},
         true,
         ""},
        {"automatic naming ignores the name",
         [](CFileDirManager& o) {
             // The same "M.csv" is refused when naming is by hand (mode 1). In mode 0 the name is
             // not used, so it is not checked either.
             o.setDataFileNameMode(0);
             o.setFileNameData(QStringLiteral("M.csv"));
         },
         {},
         {},
         true,
         ""},
        {"the measures are checked first",
         [](CFileDirManager& o) {
             // Two mistakes at once, but a single box is expected: the checks stop at the first
             // failure, and the measures name comes before the events folder.
             o.setFileNameData(QStringLiteral("M.csv"));
             o.setDirEventFilesXLS(QString());
         },
         {},
         {ExtensionBad},
         false,
         "txtFileNameData"},
        {"events name of another kind",
         [](CFileDirManager& o) { o.setFileNameEvent(QStringLiteral("E.txt")); },
         {},
         {ExtensionBad},
         false,
         "txtFileNameEvent"},
        {"events folder empty",
         [](CFileDirManager& o) { o.setDirEventFilesXLS(QString()); },
         {},
         {EventsFolderBad},
         false,
         "txtDirEventFilesXLS"},
        {"events name empty",
         [](CFileDirManager& o) { o.setFileNameEvent(QString()); },
         {},
         {EventsNameBad},
         false,
         "txtFileNameEvent"},
        {"unticked events are not checked",
         [](CFileDirManager& o) {
             // The empty folder would bring the events folder message if the events were ticked.
             o.setEventDownload(false);
             o.setDirEventFilesXLS(QString());
         },
         {},
         {},
         true,
         ""},
        {"missing folder three levels deep, made",
         [deep](CFileDirManager& o) { o.setDirEventFilesXLS(deep); },
         {QMessageBox::Yes},
         {Missing(deep + "/")},
         true,
         ""},
        {"missing folder, not made",
         [deep](CFileDirManager& o) { o.setDirDataFilesXLS(deep + "/"); },
         {QMessageBox::No},
         {Missing(deep + "/")},
         false,
         ""},
        {"a folder that cannot be made",
         [tooLong](CFileDirManager& o) { o.setDirDataFilesXLS(tooLong); },
         {QMessageBox::Yes},
         {Missing(tooLong), QStringLiteral("information|Unable to create the folder '%1' !!!.").arg(tooLong)},
         false,
         ""},
        {"period start after its end",
         [](CFileDirManager& o) {
             // Mode 1 makes the period count. The start on 2 May is then one day after the end on
             // 1 May; the next row has the same dates without the mode and passes.
             o.setDownloadMode(1);
             o.setStartDate(QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
         },
         {},
         {PeriodBad},
         false,
         ""},
        {"start after end, all records",
         [](CFileDirManager& o) { o.setStartDate(QDateTime(QDate(2026, 5, 2), QTime(0, 0))); },
         {},
         {},
         true,
         ""},
        {"period of one day", [](CFileDirManager& o) { o.setDownloadMode(1); }, {}, {}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Folders made by one case must not reach the next. The case that answers Yes creates the
        // same deep folder that the following case expects to be missing; left in place, no
        // question would come.
        QDir(Root()).removeRecursively();
        // The root has to be back before the file is opened, because QFile creates a file but not
        // the folders above it.
        ASSERT_TRUE(QDir().mkpath(Root()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        OptionsWizard run;
        Sound(run.options);
        // Applied after Sound, so that the change of the case wins over the sound value, and
        // before Start, so that the page shows it.
        c.setup(run.options);
        QStringList boxes;
        QString focus;
        bool stayed = false;
        PageScript script;
        script.Then([&](QWidget& w) {
            {
                // The click returns once the boxes it raised are closed. The list of shown boxes
                // is copied out while the helper still exists, since it ends with this block.
                BoxAnswers answers(c.answers);
                PageScript::Click(w, "cmdNext");
                boxes = answers.Shown();
            }
            // If Next led on, this page is hidden by now and the closing page takes over. If it is
            // still visible the checks held it back, and Cancel has to end the wizard.
            stayed = w.isVisible();
            if (stayed) {
                // The focus is read before Cancel is clicked, as that ends the page. Without a
                // focus widget the name stays empty and the comparison fails instead of crashing.
                focus = w.focusWidget() ? w.focusWidget()->objectName() : QString();
                PageScript::Click(w, "cmdCancel");
            }
        });
        // The closing page comes up just for the cases that get past Next, so the step that ends
        // the wizard there is added for them alone.
        if (c.left)
            script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
        run.wizard.Start();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(!stayed, c.left);
        // Rows that stay but name no focus, such as a refused folder creation or a wrong period,
        // are judged by their boxes alone.
        if (!c.left && *c.focus) {
            EXPECT_EQ(focus, QString::fromLatin1(c.focus));
        }
    }
    // The folder made on Yes is there with every level, and its text was closed.
    QDir(Root()).removeRecursively();
    // A run on an emptied root, this time with End: both folder texts are given without the
    // closing slash, and the stored record must have it on both.
    OptionsWizard run;
    Sound(run.options);
    run.options.setDirEventFilesXLS(deep);
    run.options.setDirDataFilesXLS(Root() + QStringLiteral("/m"));
    PageScript script;
    script.Then([](QWidget& w) {
        // One Yes is enough: Sound has just made the measures folder, so the events folder is the
        // one missing.
        BoxAnswers answers({QMessageBox::Yes});
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    ASSERT_EQ(run.wizard.Start(), 0);
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_EQ(run.options.DirEventFilesXLS(), deep + "/");
    EXPECT_EQ(run.options.DirDataFilesXLS(), Root() + "/m/");
}

// The folder check passes and completes the text with a slash before the name "M.doc" is refused.
// The failure must not undo that slash, neither in the box nor in what Back keeps.
TEST(FWFileDirManager, AFailedLaterCheckKeepsTheClosedFolderText) {
    TestTrace trace;
    // Asks for the page before, so that Back has somewhere to go.
    OptionsWizard run(FWFileDirManager::ManualDownload, true);
    Sound(run.options);
    run.options.setDirDataFilesXLS(Root() + QStringLiteral("/m"));
    run.options.setFileNameData(QStringLiteral("M.doc"));
    QString shownFolder;
    PageScript script;
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([&](QWidget& w) {
        {
            BoxAnswers answers;
            PageScript::Click(w, "cmdNext");
        }
        shownFolder = Child<QLineEdit>(w, QStringLiteral("txtDirDataFilesXLS"))->text();
        // Back leaves without the checks and stores what the boxes hold.
        PageScript::Click(w, "cmdBack");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdCancel"); });
    run.wizard.Start();
    EXPECT_EQ(shownFolder, Root() + QStringLiteral("/m/"));
    CFileDirManager kept;
    // The wizard was cancelled, which leaves `options` as it was. What Back stored is in the
    // page's own copy, so it is fetched from the page.
    run.page.GetData(kept);
    EXPECT_EQ(kept.FileNameData(), QStringLiteral("M.doc"));
    EXPECT_EQ(kept.DirDataFilesXLS(), Root() + QStringLiteral("/m/"));
}

// Clicks through six settings and notes after each which inputs are enabled. The measures inputs
// follow their tick box and the naming list, the dates follow the download mode, and Next needs at
// least one ticked box.
TEST(FWFileDirManager, TickBoxesNamingListsAndModeSetTheEnables) {
    TestTrace trace;
    OptionsWizard run;
    struct State {
        bool next, folder, naming, name, saveAs, dates;
    };
    // isEnabled is also false when a parent is disabled, so it makes no difference whether the
    // page turns off an input or the frame around it.
    const auto read = [](QWidget& w) {
        return State{Child<QPushButton>(w, QStringLiteral("cmdNext"))->isEnabled(),
                     Child<QLineEdit>(w, QStringLiteral("txtDirDataFilesXLS"))->isEnabled(),
                     Child<QComboBox>(w, QStringLiteral("cmbDataFileNameMode"))->isEnabled(),
                     Child<QLineEdit>(w, QStringLiteral("txtFileNameData"))->isEnabled(),
                     Child<QPushButton>(w, QStringLiteral("cmdSaveAsDatiFileNameXLS"))->isEnabled(),
                     Child<QComboBox>(w, QStringLiteral("cmbDate3"))->isEnabled()};
    };
    std::vector<State> states;
    PageScript script;
    script.Then([&](QWidget& w) {
        // Never saved: both boxes clear, automatic naming, all records, today.
        states.push_back(read(w));
        EXPECT_EQ(Child<QComboBox>(w, QStringLiteral("cmbEventFileNameMode"))->currentText(),
                  QStringLiteral("Automatic allocation"));
        EXPECT_TRUE(Child<QRadioButton>(w, QStringLiteral("optDownloadMode1"))->isChecked());
        const QDate today = QDate::currentDate();
        // Two dates of three lists each: i is 0 and then 3, which covers lists 0 to 2 and 3 to 5
        // in the order month, day, year.
        for (int i = 0; i < 6; i += 3) {
            EXPECT_EQ(Child<QComboBox>(w, QStringLiteral("cmbDate%1").arg(i))->currentText().toInt(),
                      today.month());
            EXPECT_EQ(Child<QComboBox>(w, QStringLiteral("cmbDate%1").arg(i + 1))->currentText().toInt(),
                      today.day());
            EXPECT_EQ(Child<QComboBox>(w, QStringLiteral("cmbDate%1").arg(i + 2))->currentText().toInt(),
                      today.year());
        }
        ClickOption(Child<QCheckBox>(w, QStringLiteral("chkDataDownload")));
        states.push_back(read(w));
        // Entry 1 is naming by hand. It opens the name box and its Save As button, which stay
        // closed under automatic naming although the measures are ticked.
        Choose(Child<QComboBox>(w, QStringLiteral("cmbDataFileNameMode")), 1);
        states.push_back(read(w));
        ClickOption(Child<QRadioButton>(w, QStringLiteral("optDownloadMode2")));
        states.push_back(read(w));
        // With neither box ticked Next goes off, and so do the name inputs, although naming by
        // hand is still chosen. The dates stay on, as they do not depend on the ticks.
        ClickOption(Child<QCheckBox>(w, QStringLiteral("chkDataDownload")));
        states.push_back(read(w));
        // Ticking the events brings Next back but leaves the measures inputs off.
        ClickOption(Child<QCheckBox>(w, QStringLiteral("chkEventDownload")));
        states.push_back(read(w));
        SaveShot(w, QStringLiteral("FWFileDirManager_Manual"));
        PageScript::Click(w, "cmdCancel");
    });
    run.wizard.Start();
    EXPECT_TRUE(script.Done());
    // One row for each state pushed above, in the same order; the columns are those of State. A
    // click added to the script needs its row here.
    const State expected[] = {
        {false, false, false, false, false, false}, {true, true, true, false, false, false},
        {true, true, true, true, true, false},      {true, true, true, true, true, true},
        {false, false, false, false, false, true},  {true, false, false, false, false, true},
    };
    // The loop indexes `expected` by the size of `states`, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(states.size(), std::size(expected));
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].next, expected[i].next);
        EXPECT_EQ(states[i].folder, expected[i].folder);
        EXPECT_EQ(states[i].naming, expected[i].naming);
        EXPECT_EQ(states[i].name, expected[i].name);
        EXPECT_EQ(states[i].saveAs, expected[i].saveAs);
        EXPECT_EQ(states[i].dates, expected[i].dates);
    }
    // Cancelled: the record is untouched.
    EXPECT_FALSE(run.options.DataDownload());
}

// Takes the same record through both layouts. The scheduled one hides mode and period, uncovers
// the warning and stores mode 0 whatever the record held.
TEST(FWFileDirManager, TheScheduledLayoutShowsTheWarningsAndReadsEverything) {
    TestTrace trace;
    for (const qint32 action : {FWFileDirManager::ManualDownload, FWFileDirManager::ScheduledDownload}) {
        SCOPED_TRACE(action);
        OptionsWizard run(action);
        Sound(run.options);
        run.options.setDownloadMode(1);
        bool modeShown = false, periodShown = false, warningSeen = false, periodOffered = false;
        PageScript script;
        script.Then([&](QWidget& w) {
            // isVisibleTo looks at the parents up to the page and no further, so the answer is
            // about the layout and not about the window being on screen.
            modeShown = Child<QGroupBox>(w, QStringLiteral("frmDownloadMode"))->isVisibleTo(&w);
            periodShown = Child<QGroupBox>(w, QStringLiteral("frmDownloadPeriod"))->isVisibleTo(&w);
            periodOffered = Child<QRadioButton>(w, QStringLiteral("optDownloadMode2"))->isEnabled();
            // The warning is seen when its frame reaches below it.
            auto* frame = Child<QGroupBox>(w, QStringLiteral("frmDownloadEvent"));
            auto* warning = Child<QLabel>(w, QStringLiteral("Label10"));
            // A label cut off by a frame that is too short still counts as visible for Qt, so its
            // lower edge is compared with the frame's height.
            warningSeen = warning->geometry().bottom() < frame->height();
            EXPECT_EQ(warning->text(),
                      QStringLiteral("WARNING: at the end of the operation all the downloaded "
                                     "events will be deleted from the instrument memory."));
            if (action == FWFileDirManager::ScheduledDownload)
                SaveShot(w, QStringLiteral("FWFileDirManager_Scheduled"));
            PageScript::Click(w, "cmdNext");
        });
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
        ASSERT_EQ(run.wizard.Start(), 0);
        const bool manual = action == FWFileDirManager::ManualDownload;
        EXPECT_EQ(modeShown, manual);
        EXPECT_EQ(periodShown, manual);
        EXPECT_EQ(periodOffered, manual);
        EXPECT_EQ(warningSeen, !manual);
        // The record came in with mode 1. The manual page gives it back; the scheduled page must
        // turn it into 0, all records.
        EXPECT_EQ(run.options.DownloadMode(), manual ? 1 : 0);
        // The hidden dates are not lost: in both layouts the start comes back as it was set.
        EXPECT_EQ(run.options.StartDate(), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    }
}

TEST(FWFileDirManager, TheFolderAndSaveDialogsFillTheBoxes) {
    TestTrace trace;
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/m")));
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/other")));
    // Sound is not used here, so the events folder stays empty and its save dialog has to fall
    // back on the program folder.
    OptionsWizard run;
    run.options.setDataDownload(true);
    run.options.setEventDownload(true);
    run.options.setDataFileNameMode(1);
    run.options.setEventFileNameMode(1);
    run.options.setDirDataFilesXLS(Root() + QStringLiteral("/m/"));
    QString folderInstruction, dataDir, dataProposed, eventDir, eventProposed, filter, afterCancel;
    PageScript script;
    script.Then([&](QWidget& w) {
        auto* dataName = Child<QLineEdit>(w, QStringLiteral("txtFileNameData"));
        // The save dialog: "NoName" in the measures folder; a file chosen
        // elsewhere gives the box its name only.
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            dataDir = dialog->directory().absolutePath();
            dataProposed = Child<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"))->text();
            filter = dialog->selectedNameFilter();
            // The typed path has no extension and lies outside the measures folder. The box must
            // then show "Report.xlsx": extension added, folder dropped.
            Child<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"))
                ->setText(Root() + QStringLiteral("/other/Report"));
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Save)
                ->click();
        });
        // The click returns after the dialog has closed, so the handler that answers the dialog
        // has to be registered before it.
        PageScript::Click(w, "cmdSaveAsDatiFileNameXLS");
        EXPECT_EQ(dataName->text(), QStringLiteral("Report.xlsx"));
        // Cancelled: the box keeps its name.
        WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        PageScript::Click(w, "cmdSaveAsDatiFileNameXLS");
        afterCancel = dataName->text();
        // No events folder: the program folder, and "NoName" there too.
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            eventDir = dialog->directory().absolutePath();
            eventProposed = Child<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        PageScript::Click(w, "cmdSaveAsEventFileNameXLS");
        // The folder dialog: a new folder typed under the one shown.
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            folderInstruction = Child<QLabel>(*dialog, QStringLiteral("lblInstruction"))->text();
            // A relative name counts from the folder the dialog shows, here /m, and gives
            // /m/Fresh/. Choosing it does not create it: the question at Next below still finds it
            // missing.
            Child<QLineEdit>(*dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Fresh"));
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Open)
                ->click();
        });
        PageScript::Click(w, "cmdSelectDataXLSDir");
        EXPECT_EQ(Child<QLineEdit>(w, QStringLiteral("txtDirDataFilesXLS"))->text(),
                  Root() + QStringLiteral("/m/Fresh/"));
        // Next checks the events as well, so they get an existing folder and a name. That leaves
        // the new measures folder as the one thing to ask about.
        Child<QLineEdit>(w, QStringLiteral("txtDirEventFilesXLS"))
            ->setText(Root() + QStringLiteral("/other/"));
        Child<QLineEdit>(w, QStringLiteral("txtFileNameEvent"))->setText(QStringLiteral("Ev"));
        {
            BoxAnswers answers({QMessageBox::Yes});
            PageScript::Click(w, "cmdNext");
            EXPECT_EQ(answers.Shown(), QStringList({Missing(Root() + QStringLiteral("/m/Fresh/"))}));
        }
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    ASSERT_EQ(run.wizard.Start(), 0);
    EXPECT_EQ(dataDir, Root() + QStringLiteral("/m"));
    EXPECT_EQ(dataProposed, QStringLiteral("NoName"));
    EXPECT_EQ(filter, QStringLiteral("File XLSX (*.xlsx)"));
    EXPECT_EQ(afterCancel, QStringLiteral("Report.xlsx"));
    EXPECT_EQ(eventDir, QDir(ProgramInfo::programFolder()).absolutePath());
    EXPECT_EQ(eventProposed, QStringLiteral("NoName"));
    EXPECT_EQ(
        folderInstruction,
        QStringLiteral(
            "Select a measures files folder or type a new folder to be created in the selected folder."));
    // The trace holds the full path with the extension added, while the box keeps the bare name.
    // On failure all trace lines are printed.
    EXPECT_TRUE(
        trace.lines().contains(QStringLiteral("Nome file: ") + Root() + QStringLiteral("/other/Report.xlsx")))
        << trace.lines().join(u'\n').toStdString();
    EXPECT_EQ(run.options.FileNameData(), QStringLiteral("Report.xlsx"));
    EXPECT_EQ(run.options.DirDataFilesXLS(), Root() + QStringLiteral("/m/Fresh/"));
    EXPECT_TRUE(QDir(Root() + QStringLiteral("/m/Fresh")).exists());
}
