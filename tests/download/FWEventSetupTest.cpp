// The schedule page in a wizard and alone as a dialog, driven by clicks: today
// and the present time offered at every show, the daily inputs enabled only
// for the daily kind, the interval kept within 1..365 by its spinner, the
// preview refreshed at every change, and what the buttons store.
#include "download/FWEventSetup.h"
#include "common/CDateTimeManager.h"
#include "tests/download/SettingsPageTools.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"
#include "ui/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace SettingsPages;

QDate D(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The preview as the user reads it, in the test's regional formats.
QString Preview(const char* weekday, const QDate& date, const QTime& time) {
    const QLocale locale;
    return QStringLiteral("Next expiry date: %1 %2 at hour %3")
        .arg(QString::fromLatin1(weekday), locale.toString(date, CDateTimeManager::ShortDateFormat()),
             locale.toString(time, CDateTimeManager::LongTimeFormat()));
}

QString PreviewOf(QWidget& w) {
    return Child<QLabel>(w, QStringLiteral("lblNextEvent"))->text();
}

void Spin(QWidget& w, bool up) {
    auto* arrows = Child<UpDownArrows>(w, QStringLiteral("UpDown1"));
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, up ? 2 : arrows->height() - 3));
}

QString Interval(QWidget& w) {
    return Child<QLineEdit>(w, QStringLiteral("txtEveryDays"))->text().trimmed();
}

// The value of each list is its entry's item code.
QDate ShownDate(QWidget& w) {
    // The test locale puts the month first.
    const auto value = [&w](int i) {
        return Child<QComboBox>(w, QStringLiteral("cmbDate%1").arg(i))->currentData().toInt();
    };
    return QDate(value(2), value(0), value(1));
}

QTime ShownTime(QWidget& w) {
    const auto value = [&w](int i) {
        return Child<QComboBox>(w, QStringLiteral("cmbTime%1").arg(i))->currentData().toInt();
    };
    return QTime(value(0), value(1), value(2));
}

// A page before the schedule page and the closing page after it.
struct ScheduleWizard {
    ScheduleWizard() {
        InitProgramFont();
        wizard.Add(&before, nullptr);
        wizard.Add(&page, &schedule);
        wizard.Add(&closing, nullptr);
    }
    CEventSetup schedule;
    FWFinalSetupMessage before;
    FWEventSetup page;
    FWFinalSetupMessage closing;
    CWizardTabs wizard;
};

} // namespace

TEST(FWEventSetup, OffersTodayAndNowAndPreviewsEveryChange) {
    TestTrace trace;
    auto clock = std::make_unique<FixedClock>(QDateTime(D("2026-06-10"), QTime(15, 20, 30)));
    ScheduleWizard run;
    run.wizard.setShortcutToEnd(true);
    run.schedule.setPeriodEvent(0);
    run.schedule.setDailyStartEvent(D("2026-03-01"));
    run.schedule.setEveryDays(2);
    run.schedule.setAtHour(QTime(2, 0, 0));
    run.schedule.setRequestConfirm(true);
    PageScript script;
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([&](QWidget& w) {
        EXPECT_EQ(ShownDate(w), D("2026-06-10"));
        EXPECT_EQ(ShownTime(w), QTime(15, 20, 30));
        EXPECT_EQ(Interval(w), QStringLiteral("2"));
        EXPECT_EQ(PreviewOf(w), Preview("Friday", D("2026-06-12"), QTime(15, 20, 30)));
        EXPECT_TRUE(Child<QCheckBox>(w, QStringLiteral("chkConfirmAutomaticRead"))->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(w, QStringLiteral("chkDisableAutomaticControlIfError"))->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(w, QStringLiteral("chkStartAutomaticControl"))->isChecked());
        // The year cannot be changed; End waits for the last page.
        EXPECT_TRUE(Child<QComboBox>(w, QStringLiteral("cmbDate0"))->isEnabled());
        EXPECT_FALSE(Child<QComboBox>(w, QStringLiteral("cmbDate2"))->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(w, QStringLiteral("cmdEnd"))->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(w, QStringLiteral("cmdBack"))->isEnabled());
        SaveShot(w, QStringLiteral("FWEventSetup_Daily"));

        // Each input refreshes the preview.
        Choose(Child<QComboBox>(w, QStringLiteral("cmbDate1")), 10);
        EXPECT_EQ(PreviewOf(w), Preview("Saturday", D("2026-06-13"), QTime(15, 20, 30)));
        Choose(Child<QComboBox>(w, QStringLiteral("cmbTime0")), 6);
        EXPECT_EQ(PreviewOf(w), Preview("Saturday", D("2026-06-13"), QTime(6, 20, 30)));
        Spin(w, false);
        EXPECT_EQ(Interval(w), QStringLiteral("1"));
        EXPECT_EQ(PreviewOf(w), Preview("Friday", D("2026-06-12"), QTime(6, 20, 30)));
        // Below 1 the spinner wraps to 365, above 365 back to 1.
        Spin(w, false);
        EXPECT_EQ(Interval(w), QStringLiteral("365"));
        EXPECT_EQ(PreviewOf(w), Preview("Friday", D("2027-06-11"), QTime(6, 20, 30)));
        Spin(w, true);
        EXPECT_EQ(Interval(w), QStringLiteral("1"));

        // Weekly and monthly: the daily inputs off, midnight of the due day.
        ClickOption(Child<QRadioButton>(w, QStringLiteral("optEvent1")));
        EXPECT_FALSE(Child<QGroupBox>(w, QStringLiteral("frmEventoGiornaliero"))->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(w, QStringLiteral("txtEveryDays"))->isEnabled());
        EXPECT_FALSE(Child<QComboBox>(w, QStringLiteral("cmbTime0"))->isEnabled());
        EXPECT_EQ(PreviewOf(w), Preview("Monday", D("2026-06-15"), QTime(0, 0, 0)));
        SaveShot(w, QStringLiteral("FWEventSetup_Weekly"));
        ClickOption(Child<QRadioButton>(w, QStringLiteral("optEvent3")));
        EXPECT_EQ(PreviewOf(w), Preview("Wednesday", D("2026-07-01"), QTime(0, 0, 0)));
        ClickOption(Child<QRadioButton>(w, QStringLiteral("optEvent0")));
        EXPECT_TRUE(Child<QLineEdit>(w, QStringLiteral("txtEveryDays"))->isEnabled());
        ClickOption(Child<QCheckBox>(w, QStringLiteral("chkDisableAutomaticControlIfError")));
        // Back keeps the edits in the page's copy.
        PageScript::Click(w, "cmdBack");
    });
    script.Then([&](QWidget& w) {
        clock.reset();
        clock = std::make_unique<FixedClock>(QDateTime(D("2026-06-20"), QTime(8, 0, 0)));
        PageScript::Click(w, "cmdNext");
    });
    script.Then([&](QWidget& w) {
        // Shown again: the kind, interval and switches as edited, the start
        // and the hour today and now again.
        EXPECT_TRUE(Child<QRadioButton>(w, QStringLiteral("optEvent0"))->isChecked());
        EXPECT_EQ(Interval(w), QStringLiteral("1"));
        EXPECT_EQ(ShownDate(w), D("2026-06-20"));
        EXPECT_EQ(ShownTime(w), QTime(8, 0, 0));
        EXPECT_TRUE(Child<QCheckBox>(w, QStringLiteral("chkDisableAutomaticControlIfError"))->isChecked());
        EXPECT_EQ(PreviewOf(w), Preview("Sunday", D("2026-06-21"), QTime(8, 0, 0)));
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    ASSERT_EQ(run.wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    // The schedule holds what the page offered, due when the preview said.
    EXPECT_EQ(run.schedule.PeriodEvent(), 0);
    EXPECT_EQ(run.schedule.DailyStartEvent(), D("2026-06-20"));
    EXPECT_EQ(run.schedule.EveryDays(), 1);
    EXPECT_EQ(run.schedule.AtHour(), QTime(8, 0, 0));
    EXPECT_EQ(run.schedule.NextEventDate(), D("2026-06-21"));
    EXPECT_EQ(run.schedule.NextEventTime(), QTime(8, 0, 0));
    EXPECT_TRUE(run.schedule.RequestConfirm());
    EXPECT_TRUE(run.schedule.DisableAutomaticControlIfError());
}

TEST(FWEventSetup, AloneItIsADialogWhoseOkStores) {
    TestTrace trace;
    FixedClock clock(QDateTime(D("2026-12-15"), QTime(23, 59, 59)));
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        InitProgramFont();
        CEventSetup schedule;
        schedule.setStartAutomaticControl(false);
        FWEventSetup page;
        CWizardTabs wizard;
        wizard.Add(&page, &schedule);
        bool barShown = true;
        PageScript script;
        script.Then([&](QWidget& w) {
            barShown = Child<QWidget>(w, QStringLiteral("pbCommand"))->isVisible();
            EXPECT_EQ(PreviewOf(w), Preview("Friday", D("2027-01-01"), QTime(0, 0, 0)));
            ClickOption(Child<QRadioButton>(w, QStringLiteral("optEvent2")));
            EXPECT_EQ(PreviewOf(w), Preview("Monday", D("2026-12-21"), QTime(0, 0, 0)));
            ClickOption(Child<QCheckBox>(w, QStringLiteral("chkStartAutomaticControl")));
            if (ok)
                SaveShot(w, QStringLiteral("FWEventSetup_Dialog"));
            PageScript::Click(w, ok ? "cmdDialogOk" : "cmdDialogCancel");
        });
        EXPECT_EQ(wizard.Start(), ok ? 0 : 1);
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(barShown);
        EXPECT_EQ(schedule.PeriodEvent(), ok ? 2 : 3);
        EXPECT_EQ(schedule.StartAutomaticControl(), ok);
        EXPECT_EQ(schedule.NextEventDate(), ok ? D("2026-12-21") : D("2027-01-01"));
    }
}
