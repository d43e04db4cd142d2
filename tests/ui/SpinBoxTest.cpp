/*
 * Tests the digit spin box that joins a text box and a pair of arrows, using key presses and mouse
 * clicks on a shown window. SpinWindow builds the widgets, passes them to CTextDigitSpin through
 * Create and gives the text box the focus. The tests then act by key, arrow or setter and compare
 * the value, the shown text, the engine's current step and the count of Change signals. Where
 * steps stand in a table of lambdas, a row starts from the state the row before it left.
 */
#include "tests/support/TestTrace.h"
#include "ui/CTextDigitSpin.h"
#include "ui/CUpDownDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A text box with its spinner on a window, and the spin box over them.
struct SpinWindow {
    SpinWindow(qint32 min, qint32 max, bool wrap = true, bool singleDigit = true) {
        window.resize(300, 120);
        text = new QLineEdit(&window);
        text->setGeometry(10, 10, 160, 26);
        arrows = new UpDownArrows(&window);
        arrows->resize(16, 20);
        // Gives the focus somewhere to go: leaving the text box is what triggers validation and
        // ends the single digit mode.
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 160, 26);
        spin.Create(text, arrows, min, max, 1, wrap, singleDigit);
        // The window is shown, activated and exposed before setFocus, since a widget gets the
        // keyboard focus only in an active window.
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text->setFocus(Qt::TabFocusReason);
    }
    // Presses without releasing, so repeated calls look like one held key until release is called.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyPress(text, k, modifiers); }
    void release(Qt::Key k) { QTest::keyRelease(text, k); }
    // Two pixel rows lie beyond either point: rows 0 and 1 above the upper one, the last two below
    // the lower one. The size is read at the call because Create fits the arrows into the text
    // box.
    QPoint upper() const { return QPoint(arrows->width() / 2, 2); }
    QPoint lower() const { return QPoint(arrows->width() / 2, arrows->height() - 3); }
    // Declared before the spin box, so it is destroyed after it: the widgets still exist while the
    // spin box is taken down.
    QWidget window;
    QLineEdit* text;
    QLineEdit* other;
    UpDownArrows* arrows;
    CTextDigitSpin spin;
};

TEST(SpinBoxTest, ValuesAreClampedIntoTheLimits) {
    SpinWindow w(1, 247);
    EXPECT_EQ(w.text->text(), "1");
    QSignalSpy change(&w.spin, &CTextDigitSpin::Change);
    struct Step {
        const char* what;
        std::function<void()> act;
        qint32 value;
        int changes;
    };
    // The rows build on one another. The fourth sets 150 and clears the count itself, so just the
    // cut to 100 by setMax is counted; a minimum of 200 over the maximum of 100 then gives 200,
    // and 50 leaves it there without a signal.
    const Step steps[] = {
        {"300 on 1..247", [&] { w.spin.setValue(300); }, 247, 1},
        {"247 again", [&] { w.spin.setValue(247); }, 247, 0},
        {"below the minimum", [&] { w.spin.setValue(-5); }, 1, 1},
        {"max lowered under the value", [&] { w.spin.setValue(150); change.clear(); w.spin.setMax(100); }, 100, 1},
        {"min raised above the max wins", [&] { w.spin.setMin(200); }, 200, 1},
        {"crossed limits: the minimum wins", [&] { w.spin.setValue(50); }, 200, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        change.clear();
        step.act();
        EXPECT_EQ(w.spin.Value(), step.value);
        EXPECT_EQ(w.text->text(), QString::number(step.value));
        EXPECT_EQ(change.count(), step.changes);
    }
}

TEST(SpinBoxTest, ValueIntIsTheLowWordAndSignExtends) {
    SpinWindow w(-100000, 100000);
    w.spin.setValue(40000);
    // The low 16 bits of 40000 read as a signed number: 40000 - 65536 = -25536.
    EXPECT_EQ(w.spin.ValueInt(), -25536);
    w.spin.setValueInt(-1);
    // The sign is carried into 32 bits; without that, -1 would come out as 65535.
    EXPECT_EQ(w.spin.Value(), -1);
}

TEST(SpinBoxTest, MultiplierFormatAndUnitMakeTheText) {
    SpinWindow w(0, 5000);
    w.spin.setValue(2305);
    w.spin.setMoltiplicatore(0.1f);
    w.spin.setDataFormat(QStringLiteral("##0.0"));
    w.spin.setUnitaMisura(QStringLiteral("V"));
    // 2305 x 0.1 = 230.5, then a blank and the unit.
    EXPECT_EQ(w.text->text(), "230.5 V");
    w.spin.setUnitaMisura(QString());
    EXPECT_EQ(w.text->text(), "230.5") << "no trailing blank without a unit";

    // The owner sees the text before it is shown and may rewrite it.
    QObject::connect(&w.spin, &CTextDigitSpin::ViewText, [](QString& text) { text += QStringLiteral(" !"); });
    // A new value makes the text again and so runs the handler: 2300 x 0.1 is "230.0" in this
    // format, and the handler adds its mark.
    w.spin.setValue(2300);
    EXPECT_EQ(w.text->text(), "230.0 !");
}

TEST(SpinBoxTest, SteppingWrapsOrStopsAtTheLimitsAndNeverOverflows) {
    {
        SpinWindow w(0, 100, true);
        w.spin.setValue(100);
        // One step past a limit lands on the opposite limit: 100 goes to 0, and Down from 0 goes
        // back to 100.
        w.key(Qt::Key_Up);
        EXPECT_EQ(w.spin.Value(), 0);
        w.key(Qt::Key_Down);
        EXPECT_EQ(w.spin.Value(), 100);
    }
    {
        SpinWindow w(0, 100, false);
        w.spin.setValue(100);
        QSignalSpy change(&w.spin, &CTextDigitSpin::Change);
        w.key(Qt::Key_Up);
        EXPECT_EQ(w.spin.Value(), 100);
        // Unlike setValue, which is silent when the value stays the same.
        EXPECT_EQ(change.count(), 1) << "a step at the limit still reports";
    }
    {
        // The whole 32-bit range: value + step is worked in 64 bits.
        const qint32 top = std::numeric_limits<qint32>::max();
        SpinWindow w(std::numeric_limits<qint32>::min(), top, false);
        // The first Up reaches the top and the second has to stay there. Wrapping is off, so a sum
        // that ran over would show as a jump to the other end.
        w.spin.setValue(top - 1);
        w.key(Qt::Key_Up);
        w.key(Qt::Key_Up);
        EXPECT_EQ(w.spin.Value(), top);
        w.spin.setValue(std::numeric_limits<qint32>::min());
        w.key(Qt::Key_Down);
        EXPECT_EQ(w.spin.Value(), std::numeric_limits<qint32>::min());
    }
}

TEST(SpinBoxTest, HeldKeysAndButtonsAccelerate) {
    struct Case {
        const char* what;
        qint32 max;
        bool mouse;
        int steps;
        qint32 value;
        qint32 step; // the step reached
    };
    // Keys: 99 steps of 1, then 10 from the 100th, 100 from the 200th while the
    // range allows. The spinner: the same per 10 steps.
    const Case cases[] = {
        {"key 99 steps", 9999, false, 99, 99, 1},
        {"key 100 steps", 9999, false, 100, 99 + 10, 10},
        {"key 210 steps", 9999, false, 210, 99 + 100 * 10 + 11 * 100, 100},
        {"key 150 steps, range 999", 999, false, 150, 99 + 51 * 10, 10},
        {"key 210 steps, range 999: no x100 stage", 999, false, 210, 999, 10},
        {"spinner 9 steps", 9999, true, 9, 9, 1},
        {"spinner 25 steps", 9999, true, 25, 9 + 10 * 10 + 6 * 100, 100},
    };
    // 210 key steps make 99 x 1 + 100 x 10 + 11 x 100 = 2199. On the range 999, 99 single steps
    // and 90 steps of ten reach 999, where the value stays with the step still at 10. For the
    // spinner, 25 steps make 9 + 100 + 600 = 709.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case starts the count of steps afresh, and without wrapping a long
        // run stops at the maximum instead of starting over.
        SpinWindow w(0, c.max, false);
        if (c.mouse) {
            // The press steps once; each auto-repeat of the held button moves
            // the spinner's position on by one.
            QTest::mousePress(w.arrows, Qt::LeftButton, Qt::NoModifier, w.upper());
            // The press has already made the first step, so 9 steps need 8 signals.
            for (int i = 1; i < c.steps; ++i)
                emit w.arrows->positionChanged(w.arrows->position() + i);
            QTest::mouseRelease(w.arrows, Qt::LeftButton, Qt::NoModifier, w.upper());
        } else {
            for (int i = 0; i < c.steps; ++i)
                w.key(Qt::Key_Up);
            w.release(Qt::Key_Up);
        }
        EXPECT_EQ(w.spin.Value(), c.value);
        // Read after the release: the step reached is still there.
        EXPECT_EQ(w.spin.Engine()->CurrentStep(), c.step);
    }
}

TEST(SpinBoxTest, SeparateClicksAllStepByOne) {
    SpinWindow w(0, 9999, false);
    // A click is a press with its release, so the count of steps starts again each time. Held
    // down, 12 steps would give 9 + 3 x 10 = 39.
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(w.arrows, Qt::LeftButton, Qt::NoModifier, w.upper());
    EXPECT_EQ(w.spin.Value(), 12);
    QTest::mouseClick(w.arrows, Qt::LeftButton, Qt::NoModifier, w.lower());
    EXPECT_EQ(w.spin.Value(), 11);
    EXPECT_EQ(QApplication::focusWidget(), w.text) << "the spinner never takes the focus";
}

TEST(SpinBoxTest, SingleDigitModeWalksTheDigitsWithCtrlAndRightClick) {
    // The maximum of 9999 has four digits, so the mode starts at 1000 and 42 is shown as 0042.
    SpinWindow w(0, 9999);
    w.spin.setValue(42);
    QSignalSpy change(&w.spin, &CTextDigitSpin::Change);
    // Taken before the mode starts, to check that the colour comes back when it ends.
    const QColor normal = w.text->palette().color(QPalette::Base);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;
        const char* selected;
        qint32 step;
    };
    // The selection walks over 0, 0, 4 and 2 of 0042 with steps of 1000, 100, 10 and 1. Up on the
    // tens makes 42 + 10 = 52, and the Ctrl after the units ends the mode, which drops the leading
    // zeros and the selection.
    const Step steps[] = {
        {"Ctrl starts at the thousands", [&] { w.key(Qt::Key_Control); }, "0042", "0", 1000},
        {"right click: hundreds",
         [&] { QTest::mouseClick(w.arrows, Qt::RightButton, Qt::NoModifier, w.upper()); }, "0042", "0", 100},
        {"Ctrl: tens", [&] { w.key(Qt::Key_Control); }, "0042", "4", 10},
        {"Up adds ten", [&] { w.key(Qt::Key_Up); }, "0052", "5", 10},
        {"Ctrl: units", [&] { w.key(Qt::Key_Control); }, "0052", "2", 1},
        {"Ctrl past the units ends", [&] { w.key(Qt::Key_Control); }, "52", "", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        change.clear();
        step.act();
        EXPECT_EQ(w.text->text(), step.text);
        EXPECT_EQ(w.text->selectedText(), step.selected);
        EXPECT_EQ(w.spin.Engine()->CurrentStep(), step.step);
        EXPECT_GE(change.count(), 1) << "every move shows the value again";
    }
    EXPECT_EQ(w.text->palette().color(QPalette::Base), normal);

    // The multiplied display: the first digit moved is worth 1000 of the value.
    w.spin.setMoltiplicatore(0.1f);
    w.spin.setDataFormat(QStringLiteral("##0.0"));
    w.spin.setUnitaMisura(QStringLiteral("V"));
    w.spin.setValue(2305);
    w.key(Qt::Key_Control);
    EXPECT_EQ(w.text->text(), "230.5 V");
    EXPECT_EQ(w.text->selectedText(), "2");
    // The yellow ground marks the text box while a digit is being chosen.
    EXPECT_EQ(w.text->palette().color(QPalette::Base), QColor(255, 255, 0));
    // The step applies to the stored value, not to the shown one: 2305 + 1000 = 3305, which reads
    // 330.5 V.
    w.key(Qt::Key_Up);
    EXPECT_EQ(w.spin.Value(), 3305);
    // Leaving the text box ends the mode.
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w.spin.Engine()->SingleDigitMode());
    EXPECT_EQ(w.spin.DataFormat(), "##0.0");
}

TEST(SpinBoxTest, TypingChangesNothingAndValidationCanKeepTheFocus) {
    SpinWindow w(0, 100);
    w.spin.setValue(42);
    // Neither a digit nor a letter gets into the text box.
    QTest::keyClicks(w.text, QStringLiteral("7a"));
    EXPECT_EQ(w.text->text(), "42");
    EXPECT_EQ(w.spin.Value(), 42);

    int validations = 0;
    QObject::connect(&w.spin, &CTextDigitSpin::ChangeValidate, [&](bool& cancel) {
        ++validations;
        // Refuses the first attempt to leave and lets the second pass.
        cancel = validations == 1;
    });
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);
    // After a refusal the focus is back on the text box at once, without another turn of the event
    // loop.
    EXPECT_EQ(QApplication::focusWidget(), w.text);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(QApplication::focusWidget(), w.other);

    // With events off, leaving asks for no validation either, so the count stays at 2 and the
    // focus may go; the key still moves the value from 42 to 43.
    w.spin.setEnableEvent(false);
    QSignalSpy change(&w.spin, &CTextDigitSpin::Change);
    w.text->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Up);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(w.spin.Value(), 43);
}

TEST(SpinBoxTest, TheSpinnerSitsInsideTheTextBoxRightEdge) {
    SpinWindow w(0, 10);
    EXPECT_EQ(w.arrows->toolTip(),
              "Click right key of the mouse or Ctrl key on the pad to select the figure to be changed");
    for (const QSize size : {QSize(160, 26), QSize(220, 34)}) {
        // The resize is the whole trigger: the spinner has to follow the text box without a call
        // to the spin box.
        w.text->resize(size);
        // Asked of the style, as the frame differs between styles. With a frame of 2, a box 26
        // high leaves 22 for the spinner.
        const int frame = w.text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w.text);
        const QRect box = w.text->geometry();
        const QRect spinner = w.arrows->geometry();
        EXPECT_EQ(spinner.right(), box.right() - frame);
        EXPECT_EQ(spinner.top(), box.top() + frame);
        EXPECT_EQ(spinner.height(), box.height() - 2 * frame);
        EXPECT_EQ(spinner.width(), 16);
        EXPECT_GE(w.text->textMargins().right(), spinner.width()) << "the text keeps clear of the arrows";
    }
}

} // namespace
