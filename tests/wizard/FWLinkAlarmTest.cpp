// The link-table page: one table for the page's life, never overwritten by
// SetData, handed out whole by GetData at the end of the wizard.
#include "wizard/FWLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(FWLinkAlarmTest, OneTableThatSetDataNeverOverwritesAndGetDataHandsOut) {
    TestTrace trace;
    FWLinkAlarm page;
    CLinkAlarm& table = page.pData();
    EXPECT_EQ(&page.pData(), &table);
    EXPECT_EQ(table.TypeDigOut(0, 0), 255) << "created empty";

    CLinkAlarm given;
    given.setTypeDigOut(5, 0, 7);
    CWizardTabs wizard;
    wizard.Add(&page, &given);
    PageScript script;
    script.Then([&](QWidget& w) {
        EXPECT_TRUE(PageTest::Child<QLabel>(w, "lblTitle")->text().isEmpty());
        // An I/O page stores an alarm output into the shared table meanwhile.
        page.pData().setTypeDigOut(2, 1, CLinkAlarm::AlarmOutput);
        PageTest::SaveShot(w, QStringLiteral("FWLinkAlarm"));
        PageScript::Click(w, "cmdDialogOk");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(&page.pData(), &table);
    EXPECT_EQ(table.TypeDigOut(5, 0), 255) << "SetData left the table alone";
    EXPECT_EQ(given.TypeDigOut(2, 1), CLinkAlarm::AlarmOutput);
    EXPECT_EQ(given.TypeDigOut(5, 0), 255) << "GetData copied the whole table";
}

} // namespace
