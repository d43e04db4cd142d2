/*
 * Checks the print and international options as an object, in the settings store and through their
 * dialog. Object tests compare all fourteen members as texts, so one list covers defaults, saving,
 * loading and copying. Dialog tests hand a COption to an FOption, queue steps in a PageScript and
 * then show the dialog modally; the steps act on the controls while ShowModal blocks, and the last
 * one must close it. Afterwards ButtonRet tells how the dialog was left and GetData what it holds.
 * The default locale and the settings store are shared by the whole process, so tests that depend
 * on the date format set the locale first.
 */
#include "archive/COption.h"
#include "archive/FOption.h"
#include "model/CResetCmd.h"
#include "platform/SettingsStore.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using WindowTest::Child;
using WindowTest::SaveShot;

// The section the keys are expected under, spelled out here so that the stored texts can be
// checked without going through LoadData.
const QString Section = QStringLiteral("COption");

// The texts in list order, so that one comparison covers the wording, the order and the number of
// entries.
QStringList Entries(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// The item data in list order. toInt gives 0 for data that is not a number, so an entry without a
// code would read as 0.
QList<int> Codes(QComboBox* list) {
    QList<int> codes;
    for (int i = 0; i < list->count(); ++i)
        codes << list->itemData(i).toInt();
    return codes;
}

// The item code of the entry shown, -1 when none is.
int Shown(QWidget& w, const char* list) {
    // Without a current entry currentData is invalid and toInt would give 0, which is a real code
    // in several lists; hence the separate -1.
    QComboBox* combo = Child<QComboBox>(w, list);
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

// Picks the entry with this code as the user does from the opened list.
void Pick(QWidget& w, const char* list, int code) {
    QComboBox* combo = Child<QComboBox>(w, list);
    const int index = combo->findData(code);
    // findData gives -1 for an unknown code. The assertion leaves only Pick, so the calling step
    // goes on with the failure recorded.
    ASSERT_GE(index, 0) << list << " " << code;
    combo->setFocus();
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand. It also goes out when the entry was already the current one.
    emit combo->activated(index);
}

// Clicks the middle of the tab's rectangle, so that the panel changes through the tab bar's own
// mouse handling and not through a call to setCurrentIndex.
void ClickTab(QWidget& w, int tab) {
    QTabBar* bar = Child<QTabBar>(w, "tsOption");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// Clicks near the left edge, where the indicator is. The middle of a check box that is wider than
// its text can lie outside the area that reacts.
void ClickCheck(QWidget& w, const char* name) {
    QCheckBox* box = Child<QCheckBox>(w, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Clicks the browse button once the step has returned: the file dialog's own
// loop must run outside the script's step to be driven by the next one.
void Browse(QWidget& w) {
    // The window is the timer's context object, so the click is dropped if the window is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, &w, [&w] { PageScript::Click(w, "cmdCercaIntestazione"); });
}

// The fourteen members in table order, as texts, for whole-object comparisons.
QStringList Members(const COption& o) {
    // A bool turns into "0" or "1" here like the numbers. The expected lists in the tests rely on
    // these positions, so a member added or moved here has to be moved there too.
    return {QString::number(o.PrintHeaderPage()),
            o.HeaderPagePath(),
            QString::number(o.PrintNotePiePagina()),
            o.NotePiePagina1(),
            o.NotePiePagina2(),
            QString::number(o.PrintPageNumber()),
            QString::number(o.ClockFormat()),
            QString::number(o.UnitaIngFormat()),
            QString::number(o.MonthSolarToLegal()),
            QString::number(o.SundaySolarToLegal()),
            QString::number(o.HourSolarToLegal()),
            QString::number(o.MonthLegalToSolar()),
            QString::number(o.SundayLegalToSolar()),
            QString::number(o.HourLegalToSolar())};
}

// Options that differ from the defaults in every member.
COption Edited() {
    COption o;
    o.setPrintHeaderPage(true);
    o.setHeaderPagePath(QStringLiteral("/pictures/logo.png"));
    o.setPrintNotePiePagina(true);
    o.setNotePiePagina1(QStringLiteral("Installer Rossi"));
    o.setNotePiePagina2(QStringLiteral("Via Roma 1"));
    o.setPrintPageNumber(true);
    // The two formats differ from the defaults only where the locale gives 0, as en_GB does; under
    // en_US they already start as 1.
    o.setClockFormat(1);
    o.setUnitaIngFormat(1);
    o.setMonthSolarToLegal(4);
    o.setSundaySolarToLegal(2);
    o.setHourSolarToLegal(13);
    o.setMonthLegalToSolar(11);
    o.setSundayLegalToSolar(1);
    // 0 is a real hour, midnight, and still differs from the default of 3.
    o.setHourLegalToSolar(0);
    return o;
}

// Shows the dialog over `data` in dialog form and runs the steps on it.
qint32 RunDialog(FOption& dialog, const COption& data, std::vector<PageScript::Step> steps) {
    // Form type and data are set before the dialog is shown. The script has to be filled before
    // ShowModal too, since that call returns only when a step has closed the window.
    dialog.setFormType(IWizardPage::DialogForm);
    dialog.SetData(data);
    PageScript script;
    for (auto& step : steps)
        script.Then(std::move(step));
    dialog.ShowModal();
    // Reports steps that did not run, for example because the dialog closed too early; the next
    // check reports windows or messages the script did not expect.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    return dialog.ButtonRet();
}

} // namespace

// The locale decides both formats together: en_US gives 1 and 1, the four European locales give 0
// and 0. The other twelve members are the same everywhere, with the clock change in month 3 at
// hour 2 and back in month 10 at hour 3.
TEST(COption, DefaultsFollowTheLocaleOfTheDateFormat) {
    TestTrace trace;
    struct Case {
        const char* locale;
        qint16 format;
    };
    const Case cases[] = {{"en_US", 1}, {"en_GB", 0}, {"de_DE", 0}, {"it_IT", 0}, {"fr_FR", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // This must come before the object is built, because the defaults are taken at
        // construction. The setting outlasts the test, which is why later tests choose their own
        // locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const COption o;
        const QString f = QString::number(c.format);
        EXPECT_EQ(Members(o), QStringList({"0", "", "0", "", "", "0", f, f, "3", "0", "2", "10", "0", "3"}));
    }
    // One line for each of the five objects built in the loop.
    EXPECT_EQ(trace.lines().filter(QStringLiteral("Class_Initialize() COption")).size(), 5);
}

TEST(COption, KeepsItsFourteenKeysInItsSection) {
    // With en_GB both formats default to 0, so the stored 1 of each can be told from a default
    // when the options are loaded again.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    COption saved = Edited();
    saved.SaveData(QString());
    struct Key {
        const char* key;
        const char* text;
    };
    // Key names and text forms are written out because existing settings depend on them: a renamed
    // key would pass a plain save and load but would no longer find the values already stored.
    const Key keys[] = {
        {"m_bPrintHeaderPage", "1"},
        {"m_HeaderPagePath", "/pictures/logo.png"},
        {"m_bPrintNotePiePagina", "1"},
        {"m_NotePiePagina1", "Installer Rossi"},
        {"m_NotePiePagina2", "Via Roma 1"},
        {"m_bPrintPageNumber", "1"},
        {"m_ClockFormat", "1"},
        {"m_UnitaIngFormat", "1"},
        {"m_MonthSolarToLegal", "4"},
        {"m_SundaySolarToLegal", "2"},
        {"m_HourSolarToLegal", "13"},
        {"m_MonthLegalToSolar", "11"},
        {"m_SundayLegalToSolar", "1"},
        {"m_HourLegalToSolar", "0"},
    };
    for (const Key& k : keys)
        EXPECT_EQ(SettingsStore::Setting(Section, QString::fromLatin1(k.key)), QString::fromUtf8(k.text))
            << k.key;

    // The fresh object starts from defaults that differ from the saved options in all fourteen
    // members, so equality shows that each one was read.
    COption loaded;
    loaded.LoadData(QString());
    EXPECT_EQ(Members(loaded), Members(saved));

    // A missing key keeps the member's value; the others are read.
    SettingsStore::DeleteSetting(Section, QStringLiteral("m_HourSolarToLegal"));
    SettingsStore::DeleteSetting(Section, QStringLiteral("m_bPrintHeaderPage"));
    // The stored values were true, 13 and 4, the defaults are false, 2 and 3. With the first two
    // keys deleted the object must show false and 2 from its defaults, but 4 from the store.
    COption partial;
    partial.LoadData(QString());
    EXPECT_FALSE(partial.PrintHeaderPage());
    EXPECT_EQ(partial.HourSolarToLegal(), 2);
    EXPECT_EQ(partial.MonthSolarToLegal(), 4);

    // A caller's section is not the options' own: the value goes to "COption".
    partial.SaveVariable(QStringLiteral("m_HourSolarToLegal"), qint16(7), QStringLiteral("Other"));
    // The key was deleted above, so the 7 can only come from this call.
    EXPECT_EQ(SettingsStore::Setting(Section, QStringLiteral("m_HourSolarToLegal")), QStringLiteral("7"));
    EXPECT_FALSE(SettingsStore::Setting(QStringLiteral("Other"), QStringLiteral("m_HourSolarToLegal")));
}

// GetData writes into its argument and SetData reads from it. Both accept other model classes as
// well, and then must leave both sides as they were.
TEST(COption, CopiesOnlyIntoAndFromOptions) {
    const COption source = Edited();
    COption copy;
    source.GetData(copy);
    EXPECT_EQ(Members(copy), Members(source));
    COption taken;
    taken.SetData(source);
    EXPECT_EQ(Members(taken), Members(source));

    CResetCmd other;
    other.setListResetCmd(5);
    COption untouched;
    // Taken as a snapshot and not written out, because the format defaults depend on the locale
    // the previous test left behind.
    const QStringList before = Members(untouched);
    untouched.SetData(other);
    source.GetData(other);
    EXPECT_EQ(Members(untouched), before);
    EXPECT_EQ(other.ListResetCmd(), 5);
}

TEST(FOption, TabsListsTextsAndScreenshots) {
    // en_GB makes the clock format default to 0, so the hour lists read "00" to "23"; with en_US
    // they would carry AM and PM texts.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    TestTrace trace;
    FOption dialog;
    const COption defaults;
    const qint32 ret = RunDialog(
        dialog, defaults, {[&](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), "International and print settings...");
            QTabBar* tabs = Child<QTabBar>(w, "tsOption");
            ASSERT_EQ(tabs->count(), 3);
            EXPECT_EQ(tabs->tabText(0), "Header and footnotes");
            EXPECT_EQ(tabs->tabText(1), "International settings");
            EXPECT_EQ(tabs->tabText(2), "Solar DST(daylight saving time) setting");
            EXPECT_EQ(Child<QPushButton>(w, "cmdDialogOk")->text(), "OK");
            EXPECT_EQ(Child<QPushButton>(w, "cmdDialogCancel")->text(), "Cancel");
            EXPECT_TRUE(Child<QPushButton>(w, "cmdDialogOk")->isDefault());
            // The wizard's button bar gives way to OK and Cancel in dialog form; the wizard test
            // below checks the opposite.
            EXPECT_FALSE(Child<QWidget>(w, "pbCommand")->isVisible());
            EXPECT_EQ(Child<QCheckBox>(w, "chkIntestazione")->text(), "Print header");
            EXPECT_EQ(Child<QGroupBox>(w, "frmPercorsoIntestazione")->title(), "Images file for header");
            EXPECT_EQ(Child<QCheckBox>(w, "chkNumPagine")->text(), "Print page numbers");
            // Read as a property so that the check does not depend on the label's class. A widget
            // without such a property would give an empty text and fail.
            EXPECT_EQ(Child<QWidget>(w, "lblNote")->property("text").toString(), "Print footnotes");
            EXPECT_EQ(Child<QPushButton>(w, "cmdCercaIntestazione")->text(), "...");

            EXPECT_EQ(Entries(Child<QComboBox>(w, "cmbDataFormat")),
                      QStringList({"dd/mm/yyyy hh:mm", "mm/dd/yyyy hh:mm AM/PM"}));
            EXPECT_EQ(Entries(Child<QComboBox>(w, "cmbUnitaIngFormat")),
                      QStringList({"Celsius-Metre", "Fahrenheit-Feet"}));
            // Month codes start at 1 while list positions start at 0: April is entry 3 with code
            // 4. The tests therefore pick and compare by code, not by position.
            for (const char* months : {"cmbMonthSolLeg", "cmbMonthLegSol"}) {
                QComboBox* list = Child<QComboBox>(w, months);
                EXPECT_EQ(list->count(), 12);
                EXPECT_EQ(list->itemText(0), "January");
                EXPECT_EQ(list->itemText(11), "December");
                EXPECT_EQ(Codes(list), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
            }
            // Code 0 is the last Sunday of the month and comes first in the list; 1 to 4 count
            // from the start of the month.
            for (const char* sundays : {"cmbSundaySolLeg", "cmbSundayLegSol"}) {
                QComboBox* list = Child<QComboBox>(w, sundays);
                EXPECT_EQ(Entries(list), QStringList({"Last Sunday", "1st Sunday", "2nd Sunday", "3rd Sunday",
                                                      "4th Sunday"}));
                EXPECT_EQ(Codes(list), QList<int>({0, 1, 2, 3, 4}));
            }
            for (const char* hours : {"cmbHourSolLeg", "cmbHourLegSol"}) {
                QComboBox* list = Child<QComboBox>(w, hours);
                ASSERT_EQ(list->count(), 24);
                EXPECT_EQ(list->itemText(0), "00");
                EXPECT_EQ(list->itemText(23), "23");
            }

            // One panel at a time, the one of the tab clicked.
            const char* panels[] = {"picTabs0", "picTabs1", "picTabs2"};
            const char* shots[] = {"FOption_HeaderAndFootnotes", "FOption_International",
                                   "FOption_DaylightSaving"};
            // Tab 0 comes round again at the end to check the way back from another tab; its
            // screenshot is then saved a second time under the same name.
            for (int tab : {0, 1, 2, 0}) {
                ClickTab(w, tab);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(Child<QWidget>(w, panels[i])->isVisible(), i == tab) << tab << " " << i;
                if (tab == 1) {
                    EXPECT_EQ(Child<QGroupBox>(w, "frmInternazionale")->title(), "International settings");
                }
                if (tab == 2) {
                    EXPECT_EQ(Child<QGroupBox>(w, "frmSolareLegale")->title(), "From solar/DST to DST/solar");
                }
                SaveShot(w, QString::fromLatin1(shots[tab]));
            }
            PageScript::Click(w, "cmdDialogOk");
        }});
    // OK in dialog form reports the same result as the End button of the wizard form.
    EXPECT_EQ(ret, IWizardPage::RetEnd);
    EXPECT_TRUE(
        trace.lines().join(u'\n').contains(QStringLiteral("Load form:International and print settings...")));
    // OK copies back even when nothing was changed.
    COption back = Edited();
    // The target starts with values unlike the defaults, so it can match only if GetData
    // overwrites them all.
    dialog.GetData(back);
    EXPECT_EQ(Members(back), Members(defaults));
}

// Follows one set of options from SetData to the controls, through edits on all three tabs, and
// back out through GetData after OK.
TEST(FOption, ShowsEditsAndStoresEveryOption) {
    FOption dialog;
    const COption stored = Edited();
    const qint32 ret = RunDialog(
        dialog, stored, {[&](QWidget& w) {
            // The stored options on the controls.
            EXPECT_TRUE(Child<QCheckBox>(w, "chkIntestazione")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(w, "txtPathIntestazione")->text(), "/pictures/logo.png");
            EXPECT_TRUE(Child<QCheckBox>(w, "chkNote")->isChecked());
            EXPECT_EQ(Child<QPlainTextEdit>(w, "txtNota1")->toPlainText(), "Installer Rossi");
            EXPECT_EQ(Child<QPlainTextEdit>(w, "txtNota2")->toPlainText(), "Via Roma 1");
            EXPECT_TRUE(Child<QCheckBox>(w, "chkNumPagine")->isChecked());
            struct Shows {
                const char* list;
                int code;
            };
            // These are item codes, not positions: code 4 in a month list is the fourth entry, at
            // position 3.
            const Shows shown[] = {{"cmbDataFormat", 1},   {"cmbUnitaIngFormat", 1}, {"cmbMonthSolLeg", 4},
                                   {"cmbSundaySolLeg", 2}, {"cmbHourSolLeg", 13},    {"cmbMonthLegSol", 11},
                                   {"cmbSundayLegSol", 1}, {"cmbHourLegSol", 0}};
            for (const Shows& s : shown)
                EXPECT_EQ(Shown(w, s.list), s.code) << s.list;

            // The switches enable their boxes; what is typed while off stays and is stored.
            ClickCheck(w, "chkIntestazione");
            ClickCheck(w, "chkNote");
            for (const char* name : {"frmPercorsoIntestazione", "txtPathIntestazione", "cmdCercaIntestazione",
                                     "frmNote", "txtNota1", "txtNota2"})
                EXPECT_FALSE(Child<QWidget>(w, name)->isEnabled()) << name;
            // The check box must stay usable while its frame is disabled, or the notes could not
            // be switched on again.
            EXPECT_TRUE(Child<QWidget>(w, "chkNote")->isEnabled());
            // Only the notes are switched on again. The header stays off, so its path tests that a
            // disabled box still hands over its text.
            ClickCheck(w, "chkNote");
            for (const char* name : {"frmNote", "txtNota1", "txtNota2"})
                EXPECT_TRUE(Child<QWidget>(w, name)->isEnabled()) << name;
            QPlainTextEdit* note2 = Child<QPlainTextEdit>(w, "txtNota2");
            note2->clear();
            QTest::keyClicks(note2, "Tel. 0123");
            ClickCheck(w, "chkNumPagine");

            ClickTab(w, 1);
            Pick(w, "cmbDataFormat", 0);
            Pick(w, "cmbUnitaIngFormat", 0);
            ClickTab(w, 2);
            Pick(w, "cmbMonthSolLeg", 3);
            Pick(w, "cmbSundaySolLeg", 0);
            Pick(w, "cmbHourSolLeg", 23);
            Pick(w, "cmbMonthLegSol", 10);
            Pick(w, "cmbSundayLegSol", 4);
            Pick(w, "cmbHourLegSol", 12);
            PageScript::Click(w, "cmdDialogOk");
        }});
    EXPECT_EQ(ret, IWizardPage::RetEnd);
    COption back;
    dialog.GetData(back);
    // In the order of Members: header off but its path kept, notes on with the second one retyped,
    // page numbers off, both formats 0, then month, Sunday and hour of each change as picked.
    EXPECT_EQ(Members(back), QStringList({"0", "/pictures/logo.png", "1", "Installer Rossi", "Tel. 0123", "0",
                                          "0", "0", "3", "0", "23", "10", "4", "12"}));
}

// Changing the date format fills both hour lists anew. The codes stay 0 to 23, only the texts
// change, and the selection goes back to the hours given to SetData.
TEST(FOption, HourListsFollowTheFormatAndComeBackToTheStoredHours) {
    FOption dialog;
    COption stored;
    stored.setClockFormat(0);
    // 12 and 0 sit at the edges of the AM part: noon is written "AM 12" and midnight "AM 00".
    stored.setHourSolarToLegal(12);
    stored.setHourLegalToSolar(0);
    RunDialog(dialog, stored, {[&](QWidget& w) {
                  ClickTab(w, 2);
                  // 20 and 5 differ from the stored 12 and 0, so the later checks can tell a
                  // return to the stored hours from a kept choice.
                  Pick(w, "cmbHourSolLeg", 20);
                  Pick(w, "cmbHourLegSol", 5);
                  ClickTab(w, 1);
                  Pick(w, "cmbDataFormat", 1);
                  QStringList amPm;
                  // Thirteen AM entries, 00 to 12, and eleven PM entries, 01 to 11, make up the 24
                  // hours. PM 01 is at position 13 and PM 11 at position 23, so position and code
                  // agree.
                  for (int h = 0; h <= 12; ++h)
                      amPm << QStringLiteral("AM %1").arg(h, 2, 10, QLatin1Char('0'));
                  for (int h = 1; h <= 11; ++h)
                      amPm << QStringLiteral("PM %1").arg(h, 2, 10, QLatin1Char('0'));
                  for (const char* hours : {"cmbHourSolLeg", "cmbHourLegSol"}) {
                      EXPECT_EQ(Entries(Child<QComboBox>(w, hours)), amPm) << hours;
                      EXPECT_EQ(Codes(Child<QComboBox>(w, hours)).last(), 23);
                  }
                  // Back to the stored hours, not the ones picked before.
                  EXPECT_EQ(Shown(w, "cmbHourSolLeg"), 12);
                  EXPECT_EQ(Child<QComboBox>(w, "cmbHourSolLeg")->currentText(), "AM 12");
                  EXPECT_EQ(Shown(w, "cmbHourLegSol"), 0);
                  EXPECT_EQ(Child<QComboBox>(w, "cmbHourLegSol")->currentText(), "AM 00");
                  ClickTab(w, 2);
                  SaveShot(w, QStringLiteral("FOption_DaylightSaving_AmPm"));
                  // The format list is on a tab that is hidden now. Pick still works because it
                  // acts on the widget directly and not with the mouse.
                  Pick(w, "cmbDataFormat", 0);
                  EXPECT_EQ(Child<QComboBox>(w, "cmbHourSolLeg")->currentText(), "12");
                  PageScript::Click(w, "cmdDialogCancel");
              }});
    // From 13 on, 12 is taken off: 13 becomes "PM 01" and 23 "PM 11". Format 0 only pads to two
    // digits.
    EXPECT_EQ(FOption::HourText(13, 1), "PM 01");
    EXPECT_EQ(FOption::HourText(23, 1), "PM 11");
    EXPECT_EQ(FOption::HourText(7, 0), "07");
}

TEST(FOption, CancelEscAndTheCloseBoxStoreNothing) {
    const COption stored = Edited();
    // The three ways out must give the same result: the Cancel button, Esc pressed in a text box
    // and closing the window.
    const std::function<void(QWidget&)> leaves[] = {
        [](QWidget& w) { PageScript::Click(w, "cmdDialogCancel"); },
        [](QWidget& w) { QTest::keyClick(Child<QLineEdit>(w, "txtPathIntestazione"), Qt::Key_Escape); },
        [](QWidget& w) { w.close(); },
    };
    for (const auto& leave : leaves) {
        // A new dialog for each way out, so that no result or edit of the previous round can pass
        // the checks.
        FOption dialog;
        const qint32 ret = RunDialog(dialog, stored, {[&](QWidget& w) {
                                         // Edits on two tabs before leaving; without them an
                                         // unchanged result would prove nothing.
                                         ClickCheck(w, "chkNumPagine");
                                         ClickTab(w, 1);
                                         Pick(w, "cmbUnitaIngFormat", 0);
                                         leave(w);
                                     }});
        EXPECT_EQ(ret, IWizardPage::RetCancel);
        COption back;
        dialog.GetData(back);
        EXPECT_EQ(Members(back), Members(stored));
    }
}

// A stored value no entry carries (edited outside the program) is shown as
// the list's first entry, stored so on OK, and traced.
TEST(FOption, AStoredValueNoEntryCarriesIsShownAndStoredAsTheFirstEntry) {
    TestTrace trace;
    COption stored;
    // Each value lies just outside or beyond its list: 7 with formats 0 and 1, month 13 of 12,
    // Sunday -1 below 0, hour 30 above 23.
    stored.setUnitaIngFormat(7);
    stored.setMonthSolarToLegal(13);
    stored.setSundayLegalToSolar(-1);
    stored.setHourLegalToSolar(30);
    FOption dialog;
    RunDialog(dialog, stored, {[&](QWidget& w) {
                  // Each list's first entry (January for a month).
                  const std::pair<const char*, int> firsts[] = {
                      {"cmbUnitaIngFormat", 0}, {"cmbMonthSolLeg", 1}, {"cmbSundayLegSol", 0}, {"cmbHourLegSol", 0}};
                  for (const auto& [list, first] : firsts)
                      EXPECT_EQ(Shown(w, list), first) << list;
                  PageScript::Click(w, "cmdDialogOk");
              }});
    COption back;
    dialog.GetData(back);
    // Starts as a copy of the stored options, so the ten members not corrected below must come
    // back unchanged.
    COption expected = stored;
    expected.setUnitaIngFormat(0);
    expected.setMonthSolarToLegal(1);
    expected.setSundayLegalToSolar(0);
    expected.setHourLegalToSolar(0);
    EXPECT_EQ(Members(back), Members(expected));
    // Exactly one line for each member: showing the value traces it, and storing the replacement
    // must not trace it again.
    for (const char* member : {"UnitaIngFormat", "MonthSolarToLegal", "SundayLegalToSolar", "HourLegalToSolar"})
        EXPECT_EQ(trace.lines().filter(QStringLiteral("%1: stored value").arg(QLatin1String(member))).size(), 1)
            << member;
}

// The steps alternate between two windows: open the file dialog, reject it, check and open it
// again, choose the file, check and press OK.
TEST(FOption, TheBrowseButtonPutsTheChosenPictureInThePathBox) {
    // The process id in the name keeps test runs at the same time from using each other's file.
    const QString picture =
        QDir::temp().filePath(QStringLiteral("ixa-header-%1.bmp").arg(QCoreApplication::applicationPid()));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    COption stored;
    // The header switch must be on, since the browse button is disabled without it and a click
    // would do nothing.
    stored.setPrintHeaderPage(true);
    stored.setHeaderPagePath(QStringLiteral("typed by hand"));
    FOption dialog;
    RunDialog(dialog, stored,
              {[](QWidget& w) { Browse(w); },
               [&](QWidget& browse) {
                   auto* files = qobject_cast<QFileDialog*>(&browse);
                   ASSERT_NE(files, nullptr);
                   EXPECT_EQ(files->nameFilters(), QStringList({"Immages (*.bmp *.jpg *.*)"}));
                   // Rejecting must leave the path box alone, which the next step checks.
                   files->reject();
               },
               [&](QWidget& w) {
                   EXPECT_EQ(Child<QLineEdit>(w, "txtPathIntestazione")->text(), "typed by hand");
                   Browse(w);
               },
               [&](QWidget& browse) {
                   auto* files = qobject_cast<QFileDialog*>(&browse);
                   ASSERT_NE(files, nullptr);
                   files->selectFile(picture);
                   // QFileDialog declares accept as protected while QDialog has it public. The
                   // call is virtual, so the file dialog's own version still runs.
                   static_cast<QDialog*>(files)->accept();
               },
               [&](QWidget& w) {
                   QLineEdit* path = Child<QLineEdit>(w, "txtPathIntestazione");
                   EXPECT_EQ(path->text(), picture);
                   // After a choice the focus is in the path box, not on the button that was
                   // clicked.
                   EXPECT_EQ(w.focusWidget(), path);
                   PageScript::Click(w, "cmdDialogOk");
               }});
    QFile::remove(picture);
    COption back;
    dialog.GetData(back);
    EXPECT_EQ(back.HeaderPagePath(), picture);
}

TEST(FOption, WizardFormButtons) {
    struct Case {
        bool first, last;
        bool end, back, next;
        const char* defaultButton;
    };
    // End is enabled only on a last page that is not also the first, Back on pages other than the
    // first. A page that is both counts as the first one, so the fourth row equals the first.
    const Case cases[] = {
        {true, false, false, false, true, "cmdNext"},
        {false, false, false, true, true, "cmdNext"},
        {false, true, true, true, false, "cmdEnd"},
        {true, true, false, false, true, "cmdNext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << c.last);
        FOption page;
        // Wizard form is what a new page starts with, so this test sets no form type.
        EXPECT_EQ(page.FormType(), IWizardPage::WizardForm);
        page.setFirstTab(c.first);
        page.setLastTab(c.last);
        page.setShortcutToEnd(true);
        // The page does not take the shortcut: the getter stays false after it was set to true.
        EXPECT_FALSE(page.ShortcutToEnd());
        PageScript script;
        script.Then([&](QWidget& w) {
            EXPECT_TRUE(Child<QWidget>(w, "pbCommand")->isVisible());
            EXPECT_FALSE(Child<QWidget>(w, "cmdDialogOk")->isVisible());
            EXPECT_EQ(Child<QPushButton>(w, "cmdEnd")->isEnabled(), c.end);
            EXPECT_EQ(Child<QPushButton>(w, "cmdBack")->isEnabled(), c.back);
            EXPECT_EQ(Child<QPushButton>(w, "cmdNext")->isEnabled(), c.next);
            EXPECT_TRUE(Child<QPushButton>(w, c.defaultButton)->isDefault());
            // Presses a button that is enabled in this case: End on the last page, Next on the
            // other three, which decides the result expected below.
            PageScript::Click(w, c.end ? "cmdEnd" : "cmdNext");
        });
        page.ShowModal();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(page.ButtonRet(), c.end ? IWizardPage::RetEnd : IWizardPage::RetNext);
    }
}
