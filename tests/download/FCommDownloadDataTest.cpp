// The download window over a whole run against the simulated plant,
// offscreen: its texts and progress during the run, Cancel by the button and
// by the close box, and the shell's entry point with its results.
#include "download/FCommDownloadData.h"
#include "comm/CDialLink.h"
#include "comm/CModBusConnect.h"
#include "common/CDateTimeManager.h"
#include "common/Global.h"
#include "tests/download/RunBench.h"
#include "tests/download/WorkbookFault.h"
#include "tests/download/WorkbookMarkers.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestFolders.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {
using Kind = LogRing::Kind;

QString Shots() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}
} // namespace

class FCommDownloadDataTest : public RunBench {
protected:
    FCommDownloadDataTest() {
        plant = AddPlant(QStringLiteral("Solar farm"));
        group = AddGroup(plant, QStringLiteral("Roof"), 2);
        AddRing(Device(2), Kind::Measures, 0, 30);
        Select(plant);
        options.setEventDownload(false);
    }
    qint32 plant = 0;
    qint32 group = 0;
};

// While a record is read the window shows the group, the step and the bar
// over the record positions; it closes by itself at the end of the run.
TEST_F(FCommDownloadDataTest, ShowsTheRunAndClosesAtItsEnd) {
    FCommDownloadData window;
    window.setAction(DownloadRun::ManualDownload);
    ASSERT_TRUE(window.Create(config, &selection, &options));
    window.Run().Connection().Rs232()->setTimeOutRx(300);
    QString title, label1, label5;
    int minimum = -1, maximum = -1, value = -1;
    QObject::connect(&window.Run(), &DownloadRun::ProgressValue, [&](qint32 position) {
        if (position != 15 || !title.isEmpty() ||
            !window.Run().StepText().startsWith(QStringLiteral("Reading")))
            return;
        title = window.windowTitle();
        label1 = window.findChild<QLabel*>(QStringLiteral("Label1"))->text();
        label5 = window.findChild<QLabel*>(QStringLiteral("Label5"))->text();
        const auto* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgBarTransfer"));
        minimum = bar->minimum();
        maximum = bar->maximum();
        value = bar->value();
        EXPECT_TRUE(window.grab().save(Shots() + QStringLiteral("/FCommDownloadData.png")));
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);

    EXPECT_EQ(title, LoadResString(223));
    EXPECT_EQ(label1, FormatResString(201, QStringLiteral("Roof"), 2));
    EXPECT_EQ(label5, FormatResString(227, 30, 14));
    EXPECT_EQ(std::tuple(minimum, maximum, value), std::tuple(1, 30, 15));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), LoadResString(2001));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.ReturnValue());
    EXPECT_EQ(WorkbookMarkers(Workbooks(QStringLiteral("Measures")).value(0)), RingRange(1, 30));
}

// Cancel, by the button or by the close box, ends the transaction in
// progress; nothing but the resume question is shown, and its answer keeps
// (Yes) or drops (No) the records read so far.
TEST_F(FCommDownloadDataTest, CancelByButtonOrCloseBox) {
    const struct {
        bool closeBox;
        bool resume;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeBox);
        BoxAnswerer answers(c.resume);
        FCommDownloadData window;
        window.setAction(DownloadRun::ManualDownload);
        ASSERT_TRUE(window.Create(config, &selection, &options));
        bool asked = false;
        QObject::connect(&window.Run(), &DownloadRun::ProgressValue, [&](qint32 position) {
            // From the tenth record on (a resumed download starts later), not the setup's progress.
            if (position < 10 || asked || !window.Run().StepText().startsWith(QStringLiteral("Reading")))
                return;
            asked = true;
            QTimer::singleShot(0, &window, [&] {
                if (c.closeBox)
                    window.close();
                else
                    PageScript::Click(window, "cmdCancel");
            });
        });
        window.exec();

        EXPECT_EQ(answers.seen, QStringList{LoadResString(209) + u'|' + LoadResString(244)});
        EXPECT_FALSE(window.ReturnValue());
        EXPECT_EQ(window.Report().outcome, DownloadRun::Outcome::Cancelled);
        EXPECT_TRUE(Workbooks(QStringLiteral("Measures")).isEmpty());
        const QStringList work =
            QDir(QDir(TestFolders::programFolder()).filePath(QStringLiteral("BinaryMeasureEvent")))
                .entryList(QDir::Files);
        EXPECT_EQ(work.size(), c.resume ? 1 : 0);
    }
}

// The shell's entry point: a scheduled run gives its three results and
// whether it wrote the error file; a manual run shows its failure.
TEST_F(FCommDownloadDataTest, EntryPointForManualAndScheduledRuns) {
    BoxAnswerer answers(true);
    CCommConfig automatic;
    automatic.setClassName(QStringLiteral("CCommConfigAutomatic"));
    automatic.SetData(config);
    const DownloadRunReport scheduled =
        FCommDownloadData::Execute(nullptr, automatic, selection, &options, DownloadRun::ScheduledDownload);
    EXPECT_EQ(scheduled.outcome, DownloadRun::Outcome::Completed);
    EXPECT_TRUE(scheduled.ReturnValue);
    EXPECT_FALSE(scheduled.AutomaticReadError);
    EXPECT_FALSE(scheduled.ErrorFileWritten);
    EXPECT_TRUE(scheduled.NameFileError.endsWith(QStringLiteral(".TXT")));
    EXPECT_EQ(Device(2).reg(736), 30);
    EXPECT_TRUE(answers.seen.isEmpty());

    // The group's master has gone from the line: the plant network does not open.
    Device(2).injectFault(Fault::noAnswer(Fault::UntilCleared));
    const DownloadRunReport manual =
        FCommDownloadData::Execute(nullptr, config, selection, &options, DownloadRun::ManualDownload);
    Device(2).faults().clear();
    EXPECT_EQ(manual.outcome, DownloadRun::Outcome::Failed);
    EXPECT_FALSE(manual.ReturnValue);
    EXPECT_TRUE(manual.NameFileError.isEmpty());
    EXPECT_EQ(answers.seen, QStringList{LoadResString(209) + u'|' + LoadResString(216)});
}

// A manual run whose workbook cannot be made: the box names the workbook
// once and gives the reason alone, the system's for a full folder, the
// template and why for a damaged template. A template that is gone is a
// program file missing: its own message, under the program's title.
TEST_F(FCommDownloadDataTest, AManualRunShowsTheWorkbookThatCannotBeMadeAndWhy) {
    const struct {
        WorkbookFault::Kind kind;
        const char* shot;
    } cases[] = {{WorkbookFault::FullFolder, "full"},
                 {WorkbookFault::TemplateCorrupt, "template"},
                 {WorkbookFault::TemplateMissing, "missing_template"}};
    CDateTimeManager today;
    today.SetCurrentDate();
    const QString workbook = QDir(outFolder).filePath(
        QStringLiteral("Measures_Roof_%1.xlsx").arg(today.ShortDateTextNoSeparatori()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        WorkbookFault fault(c.kind, QStringLiteral("ModDat.dll"));
        QString why;
        if (!fault.Make(TestFolders::programFolder(), outFolder, &why)) {
            std::printf("[  SKIPPED ] %s: %s\n", c.shot, qPrintable(why));
            continue;
        }
        BoxAnswerer answers(true);
        answers.look = [&](QMessageBox& box) {
            EXPECT_TRUE(box.grab().save(
                Shots() + QStringLiteral("/FCommDownloadData_workbook_%1.png").arg(QLatin1String(c.shot))));
        };
        const DownloadRunReport manual =
            FCommDownloadData::Execute(nullptr, config, selection, &options, DownloadRun::ManualDownload);
        EXPECT_EQ(manual.outcome, DownloadRun::Outcome::Failed);
        EXPECT_TRUE(Workbooks(QStringLiteral("Measures")).isEmpty());
        const QString title =
            c.kind == WorkbookFault::TemplateMissing ? LoadResString(301) : LoadResString(209);
        EXPECT_EQ(answers.seen,
                  QStringList{title + u'|' + fault.ExpectedMessage(QStringLiteral("Roof"), workbook, false)});
    }
}

// A second manual download of the day asks whether to replace the day's
// workbook: a question without a title of its own carries the program's,
// string 301, whatever the program file is called.
TEST_F(FCommDownloadDataTest, TheReplaceQuestionCarriesTheProgramsTitle) {
    CDateTimeManager today;
    today.SetCurrentDate();
    const QString workbook = QDir(outFolder).filePath(
        QStringLiteral("Measures_Roof_%1.xlsx").arg(today.ShortDateTextNoSeparatori()));
    BoxAnswerer answers(false);
    answers.look = [](QMessageBox& box) {
        EXPECT_TRUE(box.grab().save(Shots() + QStringLiteral("/FCommDownloadData_replace.png")));
    };
    for (int run = 0; run < 2; ++run)
        FCommDownloadData::Execute(nullptr, config, selection, &options, DownloadRun::ManualDownload);
    EXPECT_EQ(answers.seen, QStringList{LoadResString(301) + u'|' + FormatResString(229, workbook)});
    EXPECT_EQ(Workbooks(QStringLiteral("Measures")), QStringList{workbook});
}
