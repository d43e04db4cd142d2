/*
 * Drives CComboBox and CCheckListBox over real Qt widgets and checks what the wrappers report
 * back. The combo tests build a ComboWindow, fill the list by hand or from the string table, then
 * move the selection by code, by key or through the widget while counting Change and
 * ChangeValidate signals. Validation hangs on focus moves, so those tests need the window to be
 * active. The check list tests convert between four 32-bit words and the check marks of the rows,
 * matched by bit number and not by row.
 */
#include "platform/StringTable.h"
#include "tests/support/MessageBoxCloser.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTrace.h"
#include "ui/CCheckListBox.h"
#include "ui/CComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A combo beside a line edit in one window; the line edit is there to give the focus somewhere to
// go.
struct ComboWindow {
    ComboWindow() {
        auto* layout = new QVBoxLayout(&window);
        combo = new QComboBox(&window);
        other = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        wrapper.Create(combo);
        window.show();
        // Focus events reach only the active window, so it is activated before a test moves the
        // focus.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Declared first and so destroyed last: the wrapper goes while the combo, a child of the
    // window, still exists.
    QWidget window;
    QComboBox* combo;
    QLineEdit* other;
    CComboBox wrapper;
};

TEST(ComboBoxTest, EntriesFromTheStringTableCarryTheirCodes) {
    ComboWindow w;
    w.wrapper.AddItemFromResource(1085, 1088);
    ASSERT_EQ(w.wrapper.ListCount(), 4);
    EXPECT_EQ(w.wrapper.Value(), -1) << "a filled list has no selection yet";
    const char* texts[] = {"9600 baud", "19200 baud", "38400 baud", "115200 baud"};
    // Strings 1085 to 1088 carry the codes 0 to 3 in order, so i serves as both the index and the
    // expected code.
    for (qint16 i = 0; i < 4; ++i) {
        w.wrapper.setValue(i);
        EXPECT_EQ(w.wrapper.Text(), texts[i]);
        EXPECT_EQ(w.wrapper.ItemData(), i);
    }
    // An entry without a code reads 0; "&hFFFFFFFF" in the table is no code.
    w.wrapper.AddText(QStringLiteral("No code"), -1);
    w.wrapper.setValue(4);
    EXPECT_EQ(w.wrapper.ItemData(), 0);
    // Only -1 stands for no code; another negative number is kept as it is.
    w.wrapper.AddText(QStringLiteral("Negative"), -2);
    w.wrapper.setText(QStringLiteral("Negative"));
    EXPECT_EQ(w.wrapper.ItemData(), -2);
}

TEST(ComboBoxTest, EightFsAreNoCodeAndAStringWithoutSuffixIsRefused) {
    TestTrace trace;
    QFile table(TestFolders::programFolder() + "/list.txt");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // A table line is number, tab, text, and the code follows the text as a #&h suffix of eight
    // hex digits. String 9003 has none.
    table.write("9001\t9600 baud#&h00000000\n9002\tNo code#&hFFFFFFFF\n9003\tshort\n9004\tLast#&h0000000A\n");
    table.close();
    ASSERT_TRUE(StringTable::loadFile(table.fileName()));
    ComboWindow w;
    w.wrapper.AddItemFromResource(9001, 9004);
    // The combo is filled by now, so the compiled table comes back before an assertion can end the
    // test and leave the small one loaded.
    StringTable::loadCompiled();
    // Four strings were asked for and 9003 is skipped, so "Last" moves up to index 2; its code
    // 0000000A reads as 10.
    ASSERT_EQ(w.wrapper.ListCount(), 3);
    const std::pair<const char*, qint32> entries[] = {{"9600 baud", 0}, {"No code", 0}, {"Last", 10}};
    for (qint16 i = 0; i < 3; ++i) {
        w.wrapper.setValue(i);
        EXPECT_EQ(w.wrapper.Text(), entries[i].first);
        EXPECT_EQ(w.wrapper.ItemData(), entries[i].second);
    }
    EXPECT_TRUE(trace.lines().contains("CComboBox.AddItemFromResource: string 9003 has no code"));
}

TEST(ComboBoxTest, SelectionsByCodeRaiseChangeAsTheUsersDo) {
    ComboWindow w;
    for (int i = 0; i < 4; ++i)
        w.wrapper.AddText(QStringLiteral("Entry %1").arg(i), 100 + i);
    QSignalSpy change(&w.wrapper, &CComboBox::Change);
    // One action, the selection expected after it and the number of Change signals it may raise.
    struct Step {
        const char* what;
        std::function<void()> act;
        int value;
        int changes;
    };
    // The steps share one combo, and each starts from the selection left by the one before. A
    // setValue that moves the selection counts 2, once for the move and once for the assignment;
    // with the same index only the second remains. Before the last step the codes are 101, 102 and
    // 103, so index 1 is the entry with code 102.
    const Step steps[] = {
        {"index 1: moved, then once more", [&] { w.wrapper.setValue(1); }, 1, 2},
        {"the same index: once", [&] { w.wrapper.setValue(1); }, 1, 1},
        {"past the end: nothing", [&] { w.wrapper.setValue(4); }, 1, 0},
        {"-1 clears", [&] { w.wrapper.setValue(-1); }, -1, 2},
        {"below -1 is refused", [&] { w.wrapper.setValue(-5); }, -1, 0},
        {"code 102", [&] { w.wrapper.setItemData(102); }, 2, 2},
        {"a code nobody carries clears", [&] { w.wrapper.setItemData(7); }, -1, 1},
        {"text", [&] { w.wrapper.setText(QStringLiteral("Entry 3")); }, 3, 1},
        {"unknown text clears", [&] { w.wrapper.setText(QStringLiteral("Entry 9")); }, -1, 1},
        {"the user's pick", [&] { w.combo->setCurrentIndex(0); }, 0, 1},
        {"removing the selected entry 0", [&] { w.wrapper.RemoveItem(100); }, -1, 0},
        {"removing the selected entry 2 selects entry 0 first",
         [&] { w.wrapper.setValue(1); change.clear(); w.wrapper.RemoveItem(102); }, 0, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Signals of the previous step must not count for this one.
        change.clear();
        step.act();
        EXPECT_EQ(w.wrapper.Value(), step.value);
        EXPECT_EQ(change.count(), step.changes);
    }
    EXPECT_EQ(w.wrapper.ListCount(), 2);
}

TEST(ComboBoxTest, EventsOffSilenceARefillForGood) {
    ComboWindow w;
    QSignalSpy change(&w.wrapper, &CComboBox::Change);
    int validations = 0;
    QObject::connect(&w.wrapper, &CComboBox::ChangeValidate, [&](bool&) { ++validations; });
    w.wrapper.setEnableEvent(false);
    w.wrapper.ClearAllItem();
    w.wrapper.AddItemFromResource(1085, 1088);
    w.wrapper.setItemData(2);
    w.wrapper.setEnableEvent(true);
    // Code 2 already selected index 2 while events were off, so this is a repeated assignment
    // worth one Change. Signals merely held back during the refill would raise the count.
    w.wrapper.setValue(2);
    EXPECT_EQ(change.count(), 1) << "only the second report of Value (let)";
    EXPECT_EQ(validations, 0);
}

TEST(ComboBoxTest, LeavingAfterAChangeAsksValidationAndCancelKeepsTheFocus) {
    ComboWindow w;
    w.wrapper.AddItemFromResource(1085, 1088);
    w.wrapper.setValue(0);
    bool refuse = false;
    int validations = 0;
    // The bool arrives by reference and carries the answer back: true keeps the focus where it
    // was.
    QObject::connect(&w.wrapper, &CComboBox::ChangeValidate, [&](bool& cancel) {
        ++validations;
        cancel = refuse;
    });
    w.other->setFocus(Qt::TabFocusReason);
    // Reset after the first focus move, so the count starts from a combo with no change since it
    // got the focus.
    validations = 0;
    w.combo->setFocus(Qt::TabFocusReason);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 0) << "no change, no question";

    w.combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.combo, Qt::Key_Down);
    EXPECT_EQ(w.wrapper.Value(), 1);
    refuse = true;
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.combo);
    // The refused change is still pending, so leaving again asks a second time, and now the focus
    // may go.
    refuse = false;
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(QApplication::focusWidget(), w.other);
}

TEST(ComboBoxTest, AComboDestroyedWithTheFocusAsksNothing) {
    ComboWindow w;
    w.wrapper.AddItemFromResource(1085, 1088);
    w.wrapper.setValue(0);
    int validations = 0;
    QObject::connect(&w.wrapper, &CComboBox::ChangeValidate, [&](bool&) { ++validations; });
    w.combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.combo, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), w.combo);
    // Its window closes with a changed selection: the focus leaves a
    // control that is no longer there to read.
    delete w.combo;
    EXPECT_EQ(validations, 0);
    // The wrapper outlives its combo here and must answer as if nothing were selected.
    EXPECT_EQ(w.wrapper.Value(), -1);
}

TEST(CheckListBoxTest, WordsExchangeTheCheckedStatesByBitNumber) {
    QListWidget list;
    CCheckListBox wrapper;
    wrapper.Create(&list);
    // Row and bit number differ from the fourth entry on: row 3 carries bit 32, row 4 bit 127 and
    // row 5 the negative number.
    for (qint32 bit : {0, 1, 2, 32, 127, -3})
        wrapper.AddItem(QStringLiteral("Bit %1").arg(bit), bit);

    // 5 is binary 101, so bits 0 and 2 are set, which are rows 0 and 2.
    wrapper.SetValue({5, 0, 0, 0});
    const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Unchecked};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list.item(row)->checkState(), expected[row]) << row;
    CCheckListBox::Words words{0, 0, 0, 0};
    wrapper.GetValue(words);
    EXPECT_EQ(words, (CCheckListBox::Words{5, 0, 0, 0}));

    // Bit n lies in word n / 32 at position n % 32. Bit 32 is therefore the lowest bit of the
    // second word, and bit 127 the sign bit of the fourth, hence the cast.
    wrapper.SetValue({0, 1, 0, qint32(0x80000000)});
    EXPECT_EQ(list.item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(4)->checkState(), Qt::Checked);
    // Bits of no entry keep what the caller passed; a negative entry is left alone.
    list.item(5)->setCheckState(Qt::Checked);
    // 0x10 is bit 4 and 0x100 in the second word is bit 40, and no entry has either. Checked bit
    // 32 adds 1 to the second word, giving 0x101.
    CCheckListBox::Words kept{0x10, 0x100, 0, 0};
    wrapper.GetValue(kept);
    EXPECT_EQ(kept, (CCheckListBox::Words{0x10, 0x101, 0, qint32(0x80000000)}));
}

TEST(CheckListBoxDeathTest, BitAbove127IsAProgrammingError) {
    // The block runs in a child process, so the closer has to be started inside it. 128 is the
    // first number beyond four words of 32 bits.
    EXPECT_DEATH(
        {
            CloseMessageBoxesWhenShown();
            QListWidget list;
            CCheckListBox wrapper;
            wrapper.Create(&list);
            wrapper.AddItem(QStringLiteral("Too high"), 128);
        },
        "Errore in CCheckListBox: ItemData superiore a 127!!!");
}

} // namespace
