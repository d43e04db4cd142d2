// The remote-plant numbers page as the last page of a wizard: the check on
// End and Next (not on Back), the group boxes that open one after the other,
// the key filter, and the plant type the list cannot show.
#include "wizard/FWListRemotePhoneNumber.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageShots.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"
#include "wizard/FWLinkAlarm.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QLineEdit* Group(QWidget& w, int index) {
    return PageChild<QLineEdit>(w, QStringLiteral("txtSMSNumber%1").arg(index).toLatin1().constData());
}

// Which of the ten group boxes are open.
QString OpenGroups(QWidget& w) {
    QString open;
    for (int i = 0; i < 10; ++i)
        open += Group(w, i)->isEnabled() ? u'1' : u'0';
    return open;
}

// A page before it, so that Back can be pressed, then this page last.
struct RemoteWizard {
    RemoteWizard() {
        InitProgramFont();
        wizard.Add(&first, &table);
        wizard.Add(&page, &numbers);
    }
    CLinkAlarm table;
    CListRemotePhoneNumber numbers;
    FWLinkAlarm first;
    FWListRemotePhoneNumber page;
    CWizardTabs wizard;
};

void NextFromFirst(PageScript& script) {
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
}

TEST(FWListRemotePhoneNumberTest, TheFirstGroupIsRequiredByEndButNotByBack) {
    TestTrace trace;
    RemoteWizard r;
    r.numbers.setTypeRemotePlant(CListRemotePhoneNumber::RemoteGSM);
    r.numbers.setSMSNumber(1, QStringLiteral("0123"));
    QString message;
    PageScript script;
    NextFromFirst(script);
    script.Then([&message](QWidget& w) {
        EXPECT_EQ(PageChild<QComboBox>(w, "cmbTypeRemotePlant")->currentText(),
                  QStringLiteral("PC connected to the plant by remote GSM network"));
        EXPECT_EQ(PageChild<QGroupBox>(w, "frmPhoneNumberList")->title(),
                  QStringLiteral("Phone numbers list of individual groups of the plant"));
        EXPECT_FALSE(PageChild<QLineEdit>(w, "txtPhoneNumberRS485")->isEnabled());
        EXPECT_FALSE(PageChild<QLineEdit>(w, "txtNetworkAdd")->isEnabled());
        EXPECT_EQ(OpenGroups(w), QStringLiteral("1010000000"));
        SavePageShot(w, QStringLiteral("FWListRemotePhoneNumber"));
        // The check's message box comes up inside the click: answer it from a timer.
        QTimer::singleShot(20, [&message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        PageScript::Click(w, "cmdEnd");
    });
    script.Then([](QWidget& w) {
        // Still on the page; Back leaves without the check and stores the boxes.
        EXPECT_EQ(w.objectName(), QStringLiteral("FWListRemotePhoneNumber"));
        QTest::keyClicks(Group(w, 0), QStringLiteral("9"));
        Group(w, 1)->clear();
        PageScript::Click(w, "cmdBack");
    });
    NextFromFirst(script);
    script.Then([](QWidget& w) {
        EXPECT_EQ(Group(w, 0)->text(), QStringLiteral("9"));
        EXPECT_EQ(OpenGroups(w), QStringLiteral("1100000000"));
        PageScript::Click(w, "cmdEnd");
    });
    EXPECT_EQ(r.wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(
        message,
        QStringLiteral("It is necessary to indicate at least the telephone number of the first group !!!"));
    EXPECT_EQ(r.numbers.SMSNumber(0), QStringLiteral("9"));
    EXPECT_EQ(r.numbers.SMSNumber(1), QString());
}

TEST(FWListRemotePhoneNumberTest, GroupsOpenOneAfterTheOtherAndTheKeysAreFiltered) {
    TestTrace trace;
    RemoteWizard r;
    r.numbers.setTypeRemotePlant(CListRemotePhoneNumber::RemoteGSM);
    r.numbers.setSMSNumber(0, QStringLiteral("+39111"));
    r.numbers.setSMSNumber(1, QStringLiteral("222"));
    r.numbers.setSMSNumber(3, QStringLiteral("444"));
    PageScript script;
    NextFromFirst(script);
    script.Then([](QWidget& w) {
        EXPECT_EQ(OpenGroups(w), QStringLiteral("1110100000"));
        // Typing a digit in group 3 opens group 4 (already open here) and 5 stays as it is.
        QTest::keyClicks(Group(w, 2), QStringLiteral("3a +3x"));
        EXPECT_EQ(Group(w, 2)->text(), QStringLiteral("33")) << "letters, blanks and a late + are refused";
        EXPECT_EQ(OpenGroups(w), QStringLiteral("1111100000"));
        // Clearing group 1 closes group 2 only.
        Group(w, 0)->clear();
        EXPECT_EQ(OpenGroups(w), QStringLiteral("1011100000"));
        // A "+" is taken into an empty box only.
        QTest::keyClicks(Group(w, 0), QStringLiteral("+0+1"));
        EXPECT_EQ(Group(w, 0)->text(), QStringLiteral("+01"));
        QTest::keyClicks(Group(w, 4), QStringLiteral("1234567890123456789"));
        EXPECT_EQ(Group(w, 4)->text().size(), 15);
        PageScript::Click(w, "cmdEnd");
    });
    EXPECT_EQ(r.wizard.Start(), 0);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(r.numbers.SMSNumber(0), QStringLiteral("+01"));
    EXPECT_EQ(r.numbers.SMSNumber(2), QStringLiteral("33"));
    EXPECT_EQ(r.numbers.SMSNumber(4), QStringLiteral("123456789012345"));
}

TEST(FWListRemotePhoneNumberTest, ATypeTheListDoesNotOfferIsStoredAsTheGsmPlant) {
    TestTrace trace;
    for (const qint32 stored : {CListRemotePhoneNumber::RemoteRS485, 7}) {
        SCOPED_TRACE(stored);
        RemoteWizard r;
        r.numbers.setTypeRemotePlant(stored);
        r.numbers.setSMSNumber(0, QStringLiteral("555"));
        r.numbers.setPhoneNumberRS485(QStringLiteral(" 12 "));
        r.numbers.setNetworkAdd(300);
        PageScript script;
        NextFromFirst(script);
        script.Then([](QWidget& w) {
            EXPECT_EQ(PageChild<QComboBox>(w, "cmbTypeRemotePlant")->count(), 1);
            EXPECT_EQ(PageChild<QLineEdit>(w, "txtNetworkAdd")->text(), QStringLiteral("247"));
            PageScript::Click(w, "cmdEnd");
        });
        EXPECT_EQ(r.wizard.Start(), 0);
        EXPECT_EQ(r.numbers.TypeRemotePlant(), CListRemotePhoneNumber::RemoteGSM);
        // Disabled boxes are stored too, untrimmed; the address as it was shown.
        EXPECT_EQ(r.numbers.PhoneNumberRS485(), QStringLiteral(" 12 "));
        EXPECT_EQ(r.numbers.NetworkAdd(), 247);
    }
}

} // namespace
