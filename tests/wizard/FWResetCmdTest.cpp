// The reset commands page: the ticked entries are the set's bits 0 to 4.
#include "wizard/FWResetCmd.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/PageTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"
#include "wizard/FWQdxMSMSModem.h"

#include <QLabel>
#include <QListWidget>

using PageTest::Child;

namespace {

// Returns the ticks in row order, where row n stands for bit n of the set.
QList<bool> Ticks(QWidget& w) {
    auto* list = Child<QListWidget>(w, "lstResetCmd");
    QList<bool> ticks;
    for (int i = 0; i < list->count(); ++i)
        ticks << (list->item(i)->checkState() == Qt::Checked);
    return ticks;
}

// Space acts on the list's current item, so the row has to be made current before the key is sent.
void Toggle(QWidget& w, int row) {
    auto* list = Child<QListWidget>(w, "lstResetCmd");
    QListWidgetItem* item = list->item(row);
    list->setCurrentItem(item);
    QTest::keyClick(list, Qt::Key_Space);
}

TEST(FWResetCmdTest, TheTickedEntriesAreTheSetWithoutHigherBits) {
    TestTrace trace;
    InitProgramFont();
    // Only the low five bits have entries: 0x7FFFFFE5 ends in 00101, so rows 0 and 2 are ticked
    // and 5 is kept. Rows 3 and 4 add 8 + 16 = 24. Cancel keeps all of 0x121, including the bit
    // without an entry and despite the toggled row.
    const struct {
        const char* name;
        qint32 stored;
        QList<int> toggle;
        const char* button;
        QList<bool> shown;
        qint32 kept;
    } cases[] = {
        {"empty set, Next", 0, {}, "cmdNext", {false, false, false, false, false}, 0},
        {"higher bits, Next", 0x7FFFFFE5, {}, "cmdNext", {true, false, true, false, false}, 5},
        {"higher bits, Back", 0x120, {}, "cmdBack", {false, false, false, false, false}, 0},
        {"higher bits, Cancel", 0x121, {0}, "cmdCancel", {true, false, false, false, false}, 0x121},
        {"entries 4 and 5, End", 0, {3, 4}, "cmdEnd", {false, false, false, false, false}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CResetCmd set;
        set.setListResetCmd(c.stored);
        CQdxMSMSModem other;
        FWQdxMSMSModem before;
        FWResetCmd page;
        FWFinalSetupMessage closing;
        CWizardTabs wizard;
        // The End case and the step after Back both click cmdEnd before the closing page is
        // reached.
        wizard.setShortcutToEnd(true);
        // The tested page stands between two others, so that both Back and Next lead somewhere.
        wizard.Add(&before, &other);
        wizard.Add(&page, &set);
        wizard.Add(&closing, nullptr);
        QList<bool> shown;
        QString title;
        PageScript script;
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
        script.Then([&](QWidget& w) {
            // Read before any toggling, so `shown` reflects the stored set alone.
            shown = Ticks(w);
            title = Child<QLabel>(w, "lblTitle")->text();
            for (int row : c.toggle)
                Toggle(w, row);
            PageTest::SaveShot(w, QStringLiteral("FWResetCmd"));
            PageScript::Click(w, c.button);
        });
        const QString button = QString::fromLatin1(c.button);
        // Next leads to the closing page and Back to the first one, so either path needs one more
        // step to finish. End and Cancel close the wizard at once.
        if (button == QStringLiteral("cmdNext"))
            script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
        if (button == QStringLiteral("cmdBack"))
            script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
        const qint32 result = wizard.Start();
        // The steps fill `shown` and `title`, so the checks below mean something only if every
        // step ran.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(result, button == QStringLiteral("cmdCancel") ? 1 : 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(title, QStringLiteral("Reset commands selection ..."));
        // Back stores the page as Next does: 0x120 has no bit among the five entries and becomes
        // 0.
        EXPECT_EQ(set.ListResetCmd(), c.kept);
    }
    EXPECT_TRUE(trace.lines().join(u'\n').contains(QStringLiteral("Load form:Reset commands selection ...")));
}

} // namespace
