/*
 * Exercises two groups of buttons inside a frame: radio buttons, of which one is selected by index
 * or by code, and check boxes, whose states form one bit mask. Each window struct builds real
 * widgets, hands them to the group in index order and adds a line edit, so that a test can move
 * the focus out of the group. Selections are made through the group or by simulated clicks and
 * read back from the widgets, while the signals are counted. Leaving the group matters because
 * that is when a pending change is put to ChangeValidate. Programming errors end the process and
 * are therefore checked in death tests.
 */
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestTrace.h"
#include "ui/CCheckBox.h"
#include "ui/COptionButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A click on the button's indicator, where a user clicks it.
void Click(QAbstractButton* button) {
    // A button stretched by its layout can be much wider than its label, and a press beyond the
    // label does nothing; 8 px from the left edge meets the indicator.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// A window with one frame of options and a text box to move the focus to.
struct OptionWindow {
    // Makes one option per code, in the order given, so that position i in options is also index i
    // in the group. The code -32768 stands for an option without a code.
    explicit OptionWindow(const QList<qint16>& codes) {
        auto* layout = new QVBoxLayout(&window);
        frame = new QGroupBox(QStringLiteral("Options"), &window);
        auto* inner = new QVBoxLayout(frame);
        layout->addWidget(frame);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        group.Create(frame);
        for (qint16 code : codes) {
            auto* option = new QRadioButton(QStringLiteral("Option %1").arg(options.size()), frame);
            inner->addWidget(option);
            options.append(option);
            group.AddOptionButton(option, code);
        }
        window.show();
        // Qt gives the keyboard focus only to widgets of the active window; without this the
        // setFocus calls would raise no focus events.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the buttons and not the group, so a test can compare the two; -1 means that nothing is
    // ticked.
    int checked() const {
        for (int i = 0; i < options.size(); ++i)
            if (options[i]->isChecked())
                return i;
        return -1;
    }
    QWidget window;
    QGroupBox* frame;
    QLineEdit* other;
    QList<QRadioButton*> options;
    COptionButton group;
};

TEST(OptionGroupTest, SelectionByIndexAndCodeFollowsTheEnabledRule) {
    TestTrace trace;
    OptionWindow w({10, 20, 30, -32768});
    QSignalSpy change(&w.group, &COptionButton::Change);
    // No option selected yet: the stored index 0 and its code.
    EXPECT_EQ(w.group.Value(), 0);
    EXPECT_EQ(w.group.ItemData(), 10);

    // checked is the index that must be ticked after the step, changes the number of Change
    // signals raised by that step alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        int checked;
        int changes;
    };
    // The steps build on each other, so their order matters. Option 0 is disabled in the fourth
    // step, which is why disabling option 3 later moves the selection to 1 and not to 0. With the
    // frame disabled, option 0 can be shown all the same. Index 7 is then refused because there
    // are only four options, and the selection stays at 0.
    const Step steps[] = {
        {"index 2", [&] { w.group.setValue(2); }, 2, 1},
        {"the same index again", [&] { w.group.setValue(2); }, 2, 0},
        {"code 20", [&] { w.group.setItemData(20); }, 1, 1},
        {"a disabled option of an enabled frame", [&] { w.group.Activate(0, false); w.group.setValue(0); }, 1, 0},
        {"no code", [&] { w.group.setItemData(-32768); }, 3, 1},
        {"disabling the selected option moves to the first enabled",
         [&] { w.group.Activate(3, false); }, 1, 1},
        {"a disabled frame shows any option", [&] { w.group.ActivateGroup(false); w.group.setValue(0); }, 0, 1},
        {"an index without an option is refused", [&] { w.group.ActivateGroup(true); w.group.setValue(7); }, 0, 0},
        {"a negative index is refused", [&] { w.group.setValue(-1); }, 0, 0},
        {"an index past the last possible option is refused", [&] { w.group.setValue(300); }, 0, 0},
        {"a code without an option keeps the selection", [&] { w.group.setItemData(6); }, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        change.clear();
        step.act();
        EXPECT_EQ(w.checked(), step.checked);
        EXPECT_EQ(change.count(), step.changes);
    }
    EXPECT_EQ(w.group.Value(), 0);
    EXPECT_EQ(w.group.ItemData(), 10);

    // Disabling the only enabled option leaves it selected.
    for (qint16 i = 1; i < 4; ++i)
        w.group.Activate(i, false);
    // Forgets whatever the loop raised, so the count below belongs to the last Activate alone.
    change.clear();
    w.group.Activate(0, false);
    EXPECT_EQ(w.checked(), 0);
    EXPECT_EQ(change.count(), 0);
}

// Nothing ticked yet (a page's first show): a value the group cannot show
// ticks the first option that can be chosen, and the trace says which.
TEST(OptionGroupTest, AValueThatCannotBeShownTicksTheFirstOptionThatCanBeChosen) {
    const struct {
        const char* what;
        std::function<void(COptionButton&)> act;
        int checked;
    } cases[] = {
        {"a disabled option", [](COptionButton& g) { g.setValue(1); }, 0},
        {"a code no option has", [](COptionButton& g) { g.setItemData(2); }, 0},
        {"an index past the options", [](COptionButton& g) { g.setValue(9); }, 0},
        {"the first option disabled too",
         [](COptionButton& g) {
             // Option 1 is already disabled when this runs, so option 2 is the only one left to
             // fall back on.
             g.Activate(0, false);
             g.setItemData(7);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestTrace trace;
        OptionWindow w({0, 1, 5});
        // Done before the act, while nothing is ticked. With a selection in place the group would
        // keep it, as the steps of the test above show.
        w.group.Activate(1, false);
        c.act(w.group);
        EXPECT_EQ(w.checked(), c.checked);
        // The group's own index must follow the substitute, not the value that was asked for.
        EXPECT_EQ(w.group.Value(), c.checked);
        EXPECT_TRUE(trace.lines().join(u'\n').contains(QStringLiteral("option %1 shown instead").arg(c.checked)));
    }
}

TEST(OptionGroupTest, UserClicksRaiseChangeAndLeavingAfterAChangeAsksValidation) {
    OptionWindow w({0, 1, 2});
    w.group.setValue(0);
    // Created after setValue(0), so the first selection is not counted.
    QSignalSpy change(&w.group, &COptionButton::Change);
    int validations = 0;
    bool refuse = false;
    QObject::connect(&w.group, &COptionButton::ChangeValidate, [&](bool& cancel) {
        ++validations;
        cancel = refuse;
    });

    Click(w.options[1]);
    EXPECT_EQ(change.count(), 1);
    // The arrow keys move the selection inside the group, as clicks.
    QTest::keyClick(w.options[1], Qt::Key_Down);
    EXPECT_TRUE(w.options[2]->isChecked());
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(validations, 0) << "moving inside the group asks nothing";
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);
    // This read is more than a check: it takes the pending change, and the next part relies on
    // that.
    EXPECT_EQ(w.group.Value(), 2);

    // After the owner read the value, leaving again asks nothing.
    w.options[2]->setFocus(Qt::TabFocusReason);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);

    // A refusal gives the focus back to the option selected before.
    refuse = true;
    Click(w.options[0]);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 2);
    // Option 2 was selected before the click on option 0, so the refusal returns the focus there.
    EXPECT_EQ(QApplication::focusWidget(), w.options[2]);
}

TEST(OptionGroupDeathTest, SeventeenthOptionAndDuplicateCodeAreProgrammingErrors) {
    // Sixteen options are accepted and the seventeenth ends the process. Their codes 0 to 16 all
    // differ, so a duplicate cannot be the cause.
    EXPECT_DEATH(
        {
            OptionWindow w({});
            for (qint16 i = 0; i < 17; ++i)
                w.group.AddOptionButton(new QRadioButton(w.frame), i);
        },
        "");
    // The third option repeats code 4, so the process ends inside the window's constructor. The
    // closer has to be set up before that, since an open message box would hold up the child
    // process.
    EXPECT_DEATH(
        {
            CloseMessageBoxesWhenShown();
            OptionWindow w({4, 5, 4});
        },
        "Errore ItemData 4 duplicato !!!");
}

// The code -32768 is exempt from the check for duplicates. Searching for it finds the first option
// that has it, so the selection moves from 1 back to 0.
TEST(OptionGroupTest, TwoOptionsWithoutCodeAreBothAccepted) {
    OptionWindow w({-32768, -32768});
    w.group.setValue(1);
    EXPECT_EQ(w.group.ItemData(), -32768);
    w.group.setItemData(-32768);
    EXPECT_EQ(w.checked(), 0);
}

// Check-box group ---------------------------------------------------------

struct CheckWindow {
    explicit CheckWindow(int count) {
        auto* layout = new QVBoxLayout(&window);
        frame = new QGroupBox(&window);
        auto* inner = new QVBoxLayout(frame);
        layout->addWidget(frame);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        group.Create(frame);
        for (int i = 0; i < count; ++i) {
            auto* box = new QCheckBox(QStringLiteral("Box %1").arg(i), frame);
            inner->addWidget(box);
            boxes.append(box);
            group.AddCheckBox(box);
        }
        // Keeps the reported indices in order, because the tests compare the sequence and not just
        // the count.
        QObject::connect(&group, &CCheckBox::Change, [this](qint16& index) { changes.append(index); });
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    QGroupBox* frame;
    QLineEdit* other;
    QList<QCheckBox*> boxes;
    CCheckBox group;
    QList<qint16> changes;
};

TEST(CheckGroupTest, ValueSetsEveryBoxAndReportsEachIndex) {
    CheckWindow w(3);
    // 5 is binary 101: box i counts 2 to the power i, so boxes 0 and 2 are ticked and box 1 is
    // clear.
    w.group.setValue(5);
    EXPECT_TRUE(w.boxes[0]->isChecked());
    EXPECT_FALSE(w.boxes[1]->isChecked());
    EXPECT_TRUE(w.boxes[2]->isChecked());
    // Boxes 0 and 2 changed state, so their click comes before their own report.
    EXPECT_EQ(w.changes, (QList<qint16>{0, 0, 1, 2, 2}));
    EXPECT_EQ(w.group.Value(), 5);

    // A grey box counts as clear.
    w.boxes[0]->setTristate(true);
    w.boxes[0]->setCheckState(Qt::PartiallyChecked);
    // Box 0 no longer adds its 1, which leaves the 4 of box 2.
    EXPECT_EQ(w.group.Value(), 4);
}

TEST(CheckGroupTest, AClickUpdatesTheMaskAtOnceSoLeavingAsksNothing) {
    CheckWindow w(3);
    int validations = 0;
    QObject::connect(&w.group, &CCheckBox::ChangeValidate, [&](bool&) { ++validations; });
    Click(w.boxes[1]);
    EXPECT_EQ(w.group.Value(), 2);
    // A user's click is reported once, unlike setValue, which reports a box it changes twice.
    EXPECT_EQ(w.changes, (QList<qint16>{1}));
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 0);
}

TEST(CheckGroupDeathTest, ThirtyThirdBoxIsAProgrammingError) {
    // Each box takes one bit of the mask; the group is filled with 32 boxes and one more must end
    // the process.
    EXPECT_DEATH(
        {
            CheckWindow w(32);
            w.group.AddCheckBox(new QCheckBox(w.frame));
        },
        "");
}

} // namespace
