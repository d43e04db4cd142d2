// The remote-plant numbers page as the last page of a wizard: the check on
// End and Next (not on Back), the group boxes that open one after the other,
// the key filter, the two plant types and a type the list cannot show.
#include "wizard/FWListRemotePhoneNumber.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"
#include "wizard/FWLinkAlarm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QLineEdit* Group(QWidget& w, int index) {
    return PageTest::Child<QLineEdit>(w, QStringLiteral("txtSMSNumber%1").arg(index).toLatin1().constData());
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

// Presses End; the check's message box comes up inside the click, so it is
// answered from a timer and its text kept.
void EndAnsweringTheCheck(QWidget& w, QString& message) {
    QTimer::singleShot(20, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    PageScript::Click(w, "cmdEnd");
}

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
        EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbTypeRemotePlant")->currentText(),
                  QStringLiteral("PC connected to the plant by remote GSM network"));
        EXPECT_EQ(PageTest::Child<QGroupBox>(w, "frmPhoneNumberList")->title(),
                  QStringLiteral("Phone numbers list of individual groups of the plant"));
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtPhoneNumberRS485")->isEnabled());
        EXPECT_FALSE(PageTest::Child<QLineEdit>(w, "txtNetworkAdd")->isEnabled());
        EXPECT_EQ(OpenGroups(w), QStringLiteral("1010000000"));
        PageTest::SaveShot(w, QStringLiteral("FWListRemotePhoneNumber"));
        EndAnsweringTheCheck(w, message);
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

TEST(FWListRemotePhoneNumberTest, BothPlantTypesAreOfferedAndTheRemoteRS485OneNeedsTheModemNumber) {
    TestTrace trace;
    RemoteWizard r;
    r.numbers.setTypeRemotePlant(CListRemotePhoneNumber::RemoteGSM);
    r.numbers.setSMSNumber(0, QStringLiteral("555"));
    r.numbers.setNetworkAdd(5);
    QString message;
    PageScript script;
    NextFromFirst(script);
    script.Then([&message](QWidget& w) {
        auto* list = PageTest::Child<QComboBox>(w, "cmbTypeRemotePlant");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), QStringLiteral("PC connected to the plant by remote RS485 network"));
        EXPECT_EQ(list->itemText(1), QStringLiteral("PC connected to the plant by remote GSM network"));
        EXPECT_EQ(list->currentIndex(), 1);
        // The page with the list open: its popup is a window of its own, drawn over the page's picture.
        list->showPopup();
        QWidget* popup = list->view()->window();
        QPixmap shot = w.grab();
        QPainter(&shot).drawPixmap(w.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/screenshots/FWListRemotePhoneNumber_Types.png")));
        list->hidePopup();
        // The user picks the RS485 network: its boxes open, the groups' close.
        QTest::mouseClick(list, Qt::LeftButton);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_TRUE(PageTest::Child<QLineEdit>(w, "txtPhoneNumberRS485")->isEnabled());
        EXPECT_TRUE(PageTest::Child<QLineEdit>(w, "txtNetworkAdd")->isEnabled());
        EXPECT_FALSE(PageTest::Child<QGroupBox>(w, "frmPhoneNumberList")->isEnabled());
        EXPECT_EQ(OpenGroups(w), QStringLiteral("0000000000"));
        PageTest::SaveShot(w, QStringLiteral("FWListRemotePhoneNumber_RS485"));
        EndAnsweringTheCheck(w, message);
    });
    script.Then([](QWidget& w) {
        EXPECT_EQ(w.objectName(), QStringLiteral("FWListRemotePhoneNumber"));
        QTest::keyClicks(PageTest::Child<QLineEdit>(w, "txtPhoneNumberRS485"), QStringLiteral("+39021"));
        PageScript::Click(w, "cmdEnd");
    });
    EXPECT_EQ(r.wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(message,
              QStringLiteral("It is necessary to indicate the phone number of the remote modem !!!"));
    EXPECT_EQ(r.numbers.TypeRemotePlant(), CListRemotePhoneNumber::RemoteRS485);
    EXPECT_EQ(r.numbers.PhoneNumberRS485(), QStringLiteral("+39021"));
    EXPECT_EQ(r.numbers.NetworkAdd(), 5);
    EXPECT_EQ(r.numbers.SMSNumber(0), QStringLiteral("555")) << "the closed boxes are stored too";
}

// The record's default 0 is the RS485 network; a code neither entry carries
// shows (and is then stored as) the GSM plant.
TEST(FWListRemotePhoneNumberTest, AStoredTypeIsShownByItsEntryOrAsTheGsmPlant) {
    TestTrace trace;
    const struct {
        qint32 stored;
        qint32 shown;
        const char* text;
    } cases[] = {
        {CListRemotePhoneNumber::RemoteRS485, CListRemotePhoneNumber::RemoteRS485,
         "PC connected to the plant by remote RS485 network"},
        {CListRemotePhoneNumber::RemoteGSM, CListRemotePhoneNumber::RemoteGSM,
         "PC connected to the plant by remote GSM network"},
        {7, CListRemotePhoneNumber::RemoteGSM, "PC connected to the plant by remote GSM network"},
        {-1, CListRemotePhoneNumber::RemoteGSM, "PC connected to the plant by remote GSM network"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        RemoteWizard r;
        r.numbers.setTypeRemotePlant(c.stored);
        r.numbers.setSMSNumber(0, QStringLiteral("555"));
        r.numbers.setPhoneNumberRS485(QStringLiteral(" 12 "));
        r.numbers.setNetworkAdd(300);
        PageScript script;
        NextFromFirst(script);
        script.Then([&c](QWidget& w) {
            EXPECT_EQ(PageTest::Child<QComboBox>(w, "cmbTypeRemotePlant")->currentText(),
                      QString::fromUtf8(c.text));
            const bool rs485 = c.shown == CListRemotePhoneNumber::RemoteRS485;
            EXPECT_EQ(PageTest::Child<QLineEdit>(w, "txtPhoneNumberRS485")->isEnabled(), rs485);
            EXPECT_EQ(OpenGroups(w), rs485 ? QStringLiteral("0000000000") : QStringLiteral("1100000000"));
            EXPECT_EQ(PageTest::Child<QLineEdit>(w, "txtNetworkAdd")->text(), QStringLiteral("247"));
            PageScript::Click(w, "cmdEnd");
        });
        EXPECT_EQ(r.wizard.Start(), 0);
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_EQ(r.numbers.TypeRemotePlant(), c.shown);
        // Disabled boxes are stored too, untrimmed; the address as it was shown.
        EXPECT_EQ(r.numbers.PhoneNumberRS485(), QStringLiteral(" 12 "));
        EXPECT_EQ(r.numbers.NetworkAdd(), 247);
    }
}

} // namespace
