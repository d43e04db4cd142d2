// The skeleton of the parameter pages: the private data copy and the
// alarm-link lists, on a small page over one link code.
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "ui/CComboBox.h"
#include "ui/CWizardTabs.h"
#include "wizard/CParameterPageOf.h"

#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One alarm link of a group, with the group's link table.
class AlarmChoice : public ICopyClass {
public:
    QString ClassName() const override { return QStringLiteral("AlarmChoice"); }
    void GetData(AlarmChoice& Dst) const { Dst = *this; }
    void SetData(const AlarmChoice& Src) { *this = Src; }
    qint32 LinkCode = 0;
    const CLinkAlarm* Link = nullptr;
};

class AlarmChoicePage : public CParameterPageOf<AlarmChoice> {
protected:
    void BuildControls(QWidget* window) override {
        auto* list = Make<QComboBox>(window, 225, 900, 3000, 315);
        list->setObjectName(QStringLiteral("cmbAlarmLink"));
        m_List = new CComboBox(window);
        m_List->Create(list);
    }
    void PrepareControls() override { LoadAlarmLinkList(*m_List, *Data().Link, true); }
    void DataToControls() override { ShowByCode(*m_List, Data().LinkCode); }
    void ControlsToData() override { Data().LinkCode = m_List->ItemData(); }

private:
    QPointer<CComboBox> m_List;
};

QStringList Entries(QWidget& w) {
    auto* list = w.findChild<QComboBox*>(QStringLiteral("cmbAlarmLink"));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

TEST(ParameterPageTest, TheListFollowsTheLinkTableAndAStaleCodeReadsNoAlarm) {
    TestTrace trace;
    CLinkAlarm link;
    link.setTypeDigOut(3, 1, CLinkAlarm::AlarmOutput);
    AlarmChoice choice;
    choice.Link = &link;
    choice.LinkCode = CLinkAlarm::LinkCode(3, 1);
    AlarmChoicePage page;
    CWizardTabs wizard;
    wizard.Add(&page, &choice);

    // First show: the output is an alarm output and is selected.
    {
        PageScript first;
        first.Then([](QWidget& w) {
            EXPECT_EQ(Entries(w), QStringList({"No alarm", "Virtual alarm", "Position 4, ch. 2"}));
            EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbAlarmLink"))->currentIndex(), 2);
            PageScript::Click(w, "cmdDialogCancel");
        });
        EXPECT_EQ(wizard.Start(), 1);
    }
    EXPECT_EQ(choice.LinkCode, CLinkAlarm::LinkCode(3, 1));

    // The output changed its type meanwhile: the list is built anew and OK stores 0.
    link.setTypeDigOut(3, 1, 0);
    PageScript second;
    second.Then([](QWidget& w) {
        EXPECT_EQ(Entries(w), QStringList({"No alarm", "Virtual alarm"}));
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmbAlarmLink"))->currentText(),
                  QStringLiteral("No alarm"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(choice.LinkCode, CLinkAlarm::NoAlarmCode);
}

TEST(ParameterPageTest, ThePageEditsItsOwnCopyUntilEnd) {
    TestTrace trace;
    CLinkAlarm link;
    link.setTypeDigOut(0, 0, CLinkAlarm::AlarmOutput);
    AlarmChoice choice;
    choice.Link = &link;
    AlarmChoicePage page;
    CWizardTabs wizard;
    wizard.Add(&page, &choice);
    AlarmChoice seen;
    PageScript script;
    script.Then([&](QWidget& w) {
        auto* list = w.findChild<QComboBox*>(QStringLiteral("cmbAlarmLink"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        // Stored only by the buttons: the page's copy is still the caller's value.
        page.GetData(seen);
        EXPECT_EQ(seen.LinkCode, CLinkAlarm::NoAlarmCode);
        PageScript::Click(w, "cmdDialogOk");
        // The caller's object changes only when the wizard asks for the data.
        EXPECT_EQ(choice.LinkCode, CLinkAlarm::NoAlarmCode);
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(choice.LinkCode, CLinkAlarm::LinkCode(0, 0));
    // An object of another class is left alone.
    ICopyClass other;
    page.GetData(other);
    page.SetData(other);
    page.GetData(seen);
    EXPECT_EQ(seen.LinkCode, CLinkAlarm::LinkCode(0, 0));
}

} // namespace
