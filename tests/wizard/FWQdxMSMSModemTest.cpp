// The SMS forwarding page: language and class codes shown by item code, the
// general switch, and what the number boxes accept from the keyboard.
#include "wizard/FWQdxMSMSModem.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using PageTest::Child;

namespace {

// Runs the page alone on a data object and checks both directions of its lists and boxes: stored
// codes to displayed entries, and clicks or keys back to stored values. A test fills data, Run
// shows the page and passes it to a step, and the step ends with OK, after which data holds the
// result. The first test works with the general switch off, the second with it on.
struct SmsPageRun {
    SmsPageRun() { InitProgramFont(); }
    qint32 Run(const PageScript::Step& onPage) { return PageTest::RunAlone(page, data, onPage); }
    CQdxMSMSModem data;
    FWQdxMSMSModem page;
};

TEST(FWQdxMSMSModemTest, CodesTheListsLackAreShownAndStoredAsTheFirstEntry) {
    TestTrace trace;
    SmsPageRun run;
    run.data.setLingua(0);
    run.data.setGlobalEnableSMS(0);
    // The lists know the codes 0 to 3. 9, -16 and 4 lie outside, so they must show "No SMS" and
    // come back as 0, while 3 and 1 are kept.
    const qint32 classes[] = {3, 9, -16, 1, 4};
    for (qint16 i = 0; i < 5; ++i) {
        run.data.setControlloSMS(i, classes[i]);
        run.data.setSMSNumber(i, QStringLiteral("+39%1").arg(i));
    }
    QStringList shown;
    // Both start as true, so the false expected later has to be read from the page.
    bool frame = true, fifthList = true;
    run.Run([&](QWidget& w) {
        shown << Child<QComboBox>(w, "cmbLingua")->currentText();
        // The name is built in a temporary that lives until the end of the full expression, so the
        // pointer stays valid during the lookup.
        for (int i = 0; i < 5; ++i)
            shown << Child<QComboBox>(w, QStringLiteral("m_ControlloSMS%1").arg(i).toLatin1().constData())
                         ->currentText();
        frame = Child<QGroupBox>(w, "frmListPhoneNumber")->isEnabled();
        fifthList = Child<QComboBox>(w, "m_ControlloSMS4")->isEnabled();
        EXPECT_TRUE(Child<QComboBox>(w, "cmbLingua")->isEnabled());
        // The fifth list offers its four entries and takes no typed text.
        auto* fifth = Child<QComboBox>(w, "m_ControlloSMS4");
        EXPECT_EQ(PageTest::Entries(fifth),
                  QStringList({"No SMS", "SMS for alarms", "SMS for errors", "SMS for alarms and errors"}));
        EXPECT_FALSE(fifth->isEditable());
        PageTest::SaveShot(w, QStringLiteral("FWQdxMSMSModem_Disabled"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(shown, QStringList({"Italian", "SMS for alarms and errors", "No SMS", "No SMS",
                                  "SMS for alarms", "No SMS"}));
    EXPECT_FALSE(frame);
    EXPECT_FALSE(fifthList);
    // Language codes start at 1: the stored 0 is shown as Italian and replaced by its code.
    EXPECT_EQ(run.data.Lingua(), 1);
    EXPECT_EQ(run.data.GlobalEnableSMS(), 0);
    const qint32 stored[] = {3, 0, 0, 1, 0};
    for (qint16 i = 0; i < 5; ++i) {
        EXPECT_EQ(run.data.ControlloSMS(i), stored[i]) << i;
        // Disabled boxes are stored too.
        EXPECT_EQ(run.data.SMSNumber(i), QStringLiteral("+39%1").arg(i));
    }
}

TEST(FWQdxMSMSModemTest, TheNumberBoxesTakeDigitsAndALeadingPlus) {
    TestTrace trace;
    // Row i belongs to number box i. A plus is taken at the start but refused after the 5 or
    // within "12+3"; letters, blanks, dashes and dots are dropped, and 19 digits are cut to 15.
    const struct {
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {"", "+3902", "+3902"},
        {"5", "+", "5"},
        {"", "12+3", "123"},
        {"", "a b-c.9", "9"},
        {"", "1234567890123456789", "123456789012345"},
    };
    SmsPageRun run;
    run.data.setGlobalEnableSMS(1);
    run.data.setLingua(5);
    for (qint16 i = 0; i < 5; ++i)
        run.data.setSMSNumber(i, QString::fromLatin1(cases[i].before));
    run.Run([&](QWidget& w) {
        EXPECT_EQ(Child<QComboBox>(w, "cmbLingua")->currentText(), QStringLiteral("German"));
        for (int i = 0; i < 5; ++i) {
            auto* box = Child<QLineEdit>(w, QStringLiteral("txtSMSNumber%1").arg(i).toLatin1().constData());
            EXPECT_TRUE(box->isEnabled());
            box->setFocus();
            // Puts the cursor behind the existing text with nothing selected; otherwise the plus
            // of the second row could land before the 5 or replace it.
            box->end(false);
            // Sent as key events because setText would bypass the keyboard handling under test.
            QTest::keyClicks(box, QString::fromLatin1(cases[i].typed));
        }
        PageTest::Choose(Child<QComboBox>(w, "m_ControlloSMS2"), 2);
        PageTest::SaveShot(w, QStringLiteral("FWQdxMSMSModem_Enabled"));
        PageScript::Click(w, "cmdDialogOk");
    });
    for (qint16 i = 0; i < 5; ++i)
        EXPECT_EQ(run.data.SMSNumber(i), QString::fromLatin1(cases[i].after)) << i;
    EXPECT_EQ(run.data.ControlloSMS(2), 2);
    EXPECT_EQ(run.data.Lingua(), 5);
}

} // namespace
