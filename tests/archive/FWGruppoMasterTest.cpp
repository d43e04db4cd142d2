// The group page: which controls an action and a record open, the filling of
// the bus positions without gaps, the composition messages in their order,
// the checks on OK and the telephone box.
#include "archive/FWGruppoMaster.h"
#include "model/CGruppoMaster.h"
#include "tests/archive/GroupFixture.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/support/PageScript.h"
#include "ui/CWizardTabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Modules = std::array<qint32, CGruppoMaster::PositionCount>;
// Short names let the tables below spell out a bus position by position. They are the record's
// module codes, not list entries: a test that picks from a list passes the entry's index, as in
// entry 3, which the record stores as PA.
constexpr qint32 S = CGruppoMaster::QdxS, PA = CGruppoMaster::QdxPA, PB = CGruppoMaster::QdxPB,
                 O = CGruppoMaster::QdxO, OA = CGruppoMaster::QdxOA, OB = CGruppoMaster::QdxOB;

// Positions not given stay 0, the code for an empty position, because the array is
// value-initialised: Of({PA, PB}) is PA, PB and then zeros. The copy does not check the length, so
// pass at most PositionCount codes.
Modules Of(std::initializer_list<qint32> codes) {
    Modules m{};
    std::copy(codes.begin(), codes.end(), m.begin());
    return m;
}

// Finds the list by its object name, m_Modulo0 upwards. The result is null when no child has that
// name, and the callers dereference it unchecked, so renaming the lists or passing an index out of
// range crashes the test.
QComboBox* Position(QWidget& page, int index) {
    return page.findChild<QComboBox*>(QStringLiteral("m_Modulo%1").arg(index));
}

// Runs the page over the record as the group editor does; `onPage` acts on the
// shown page. The message boxes the page shows meanwhile are recorded and
// accepted by a watch of their own: the script is busy in `onPage` then.
qint32 RunPage(CGruppoMaster& record, qint32 action, const std::function<void(QWidget&)>& onPage,
               QStringList* boxes = nullptr) {
    FWGruppoMaster page;
    page.setAction(action);
    CWizardTabs wizard;
    wizard.Add(&page, &record);
    PageScript script;
    // Queued before Start, which returns only when the page is closed. `onPage` must therefore end
    // by clicking OK or Cancel.
    script.Then(onPage);
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [boxes] {
        // The active modal widget may be null or something other than a message box; the cast
        // gives null in both cases and the tick does nothing.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (boxes)
                *boxes << box->text();
            // Accepting ends the box, so the page code that opened it can go on. The text is read
            // first, and the repeating timer catches a second box that follows the first.
            box->accept();
        }
    });
    boxWatch.start(2);
    const qint32 result = wizard.Start();
    // The expectations inside `onPage` count for nothing if it never ran, so a run that ended
    // early has to fail here.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    return result;
}

// One flag per position, in bus order, so that a single comparison shows both how far the lists
// are open and whether there is a gap.
std::vector<bool> EnabledLists(QWidget& page) {
    std::vector<bool> enabled;
    for (int i = 0; i < CGruppoMaster::PositionCount; ++i)
        enabled.push_back(Position(page, i)->isEnabled());
    return enabled;
}

// Chooses an entry of a position as the user does: focus, pick, then the focus moves on.
void Choose(QWidget& page, int index, int entry) {
    // The position must already be open: Qt gives no focus to a disabled list, and the later move
    // away would then not count as leaving it.
    QComboBox* list = Position(page, index);
    list->setFocus();
    QApplication::processEvents();
    list->setCurrentIndex(entry);
    // Leaving the list is what brings up the composition messages, so the pick alone is not
    // enough. Processing events afterwards lets the page react before the caller looks at it.
    page.findChild<QLineEdit*>(QStringLiteral("txtNomeGruppo"))->setFocus();
    QApplication::processEvents();
}

} // namespace

// The rows sit on both sides of the limits: seven QDX-O pass and eight give 1031; one QDX-OA takes
// three QDX-O, but five give 1037; a second QDX-OA gives 1036. QDX-PA and QDX-PB count together
// for 1030, while two QDX-OB pass. The lists are compared in order, so the last row also fixes the
// sequence of the four messages.
TEST(FWGruppoMaster, CompositionRulesGiveTheirMessagesInOrder) {
    const struct {
        const char* name;
        Modules modules;
        QList<int> messages;
    } cases[] = {
        {"fifteen strings", Of({S, S, S, S, S, S, S, S, S, S, S, S, S, S, S}), {}},
        {"one environment module", Of({PA, O, O, O, O, O, O, O, OB, OB}), {}},
        {"QDX-PA and QDX-PB", Of({PA, PB}), {1030}},
        {"two QDX-PA", Of({PA, S, PA}), {1030}},
        {"eight QDX-O", Of({O, O, O, O, O, O, O, O}), {1031}},
        {"QDX-OA with three QDX-O", Of({OA, O, O, O}), {}},
        {"five QDX-O and a QDX-OA", Of({O, O, O, O, O, OA}), {1037}},
        {"two QDX-OA and four QDX-O", Of({OA, OA, O, O, O, O}), {1036, 1037}},
        {"everything wrong", Of({PA, PB, OA, OA, O, O, O, O, O, O, O, O}), {1030, 1031, 1036, 1037}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FWGruppoMaster::CompositionFaults(c.modules), c.messages) << c.name;
}

// The check must accept unfinished input as well, since it judges the text while it is typed: an
// empty box and a lone plus pass. Sixteen digits are refused.
TEST(FWGruppoMaster, TheTelephoneBoxTakesDigitsWithOneLeadingPlus) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"", true},       {"+39055123", true}, {"0039", true},
                 {"+", true},      {"39+1", false},     {"++39", false},
                 {"12 34", false}, {"12a", false},      {"1234567890123456", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FWGruppoMaster::AcceptableTelephone(QString::fromLatin1(c.text)), c.accepted) << c.text;
}

TEST(FWGruppoMaster, ActionsAndRecordsOpenTheirControls) {
    struct Case {
        const char* name;
        qint32 action;
        qint16 type, plantType, relative, start, next;
        bool plantName, complexShown, complexEnabled, address, telephone;
        // The address shown is start + relative - 1: the third group of a plant starting at 10
        // shows 10 + 3 - 1 = 12. `addressMax` is compared only in rows where the address is open.
        int addressShown, addressMax;
    };
    const Case cases[] = {
        {"new local plant", 3, 0, 0, 1, 1, 2, true, true, true, true, false, 1, 247},
        {"new GSM plant", 3, 1, 0, 1, 1, 2, true, true, true, false, true, 1, 247},
        {"first group, next 10", 4, 0, 1, 1, 5, 10, false, true, false, true, false, 5, 239},
        {"third group of a complex plant", 4, 0, 1, 3, 10, 4, false, true, false, false, false, 12, 247},
        {"group of a simple plant", 4, 0, 0, 1, 7, 2, false, false, false, true, false, 7, 247},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster record;
        record.setNomeImpianto(QStringLiteral("P"));
        record.setNomeGruppo(QStringLiteral("G"));
        record.setTipoComunicazione(c.type);
        record.setTipoImpianto(c.plantType);
        record.setNetworkAdd(c.relative);
        record.setStartNetworkAdd(c.start);
        record.setNextNetworkAdd(c.next);
        RunPage(record, c.action, [&c](QWidget& page) {
            EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("txtNomeImpianto"))->isEnabled(),
                      c.plantName);
            auto* complex = page.findChild<QCheckBox*>(QStringLiteral("chkTipoImpianto"));
            EXPECT_EQ(complex->isVisible(), c.complexShown);
            EXPECT_EQ(complex->isEnabled(), c.complexEnabled);
            auto* address = page.findChild<QGroupBox*>(QStringLiteral("frmNetworkAdd"));
            auto* box = page.findChild<QLineEdit*>(QStringLiteral("txtStartNetworkAdd"));
            // The address may be closed by hiding or by disabling it; the table does not tell the
            // two apart.
            EXPECT_EQ(address->isVisible() && address->isEnabled(), c.address);
            EXPECT_EQ(page.findChild<QGroupBox*>(QStringLiteral("frmTelephoneNumber"))->isVisible(),
                      c.telephone);
            // With a closed address the box must still show the right number, so the text is
            // checked there too; a telephone plant skips it.
            if (!c.telephone) {
                EXPECT_EQ(box->text(), QString::number(c.addressShown));
                // Up from the top wraps to 1: the top is the box's maximum.
                if (c.address) {
                    box->setFocus();
                    // Steps from the shown address to the expected top, for example 239 - 5 = 234
                    // key presses. A lower maximum would wrap early and fail the next check, a
                    // higher one would fail the wrap to 1.
                    for (int i = c.addressShown; i < c.addressMax; ++i)
                        QTest::keyClick(box, Qt::Key_Up);
                    EXPECT_EQ(box->text(), QString::number(c.addressMax));
                    QTest::keyClick(box, Qt::Key_Up);
                    EXPECT_EQ(box->text(), QStringLiteral("1"));
                }
            }
            PageScript::Click(page, "cmdDialogCancel");
        });
    }
}

TEST(FWGruppoMaster, PositionsFillWithoutGaps) {
    CGruppoMaster record;
    record.setNomeImpianto(QStringLiteral("P"));
    record.setNomeGruppo(QStringLiteral("G"));
    record.setModulo(0, S);
    record.setModulo(1, O);
    // Position 2 is left empty on purpose. On opening, the page must stop at that gap: positions 0
    // to 2 are open, and the QDX-PA behind it is shown as None.
    record.setModulo(3, PA);
    const qint32 result = RunPage(record, 4, [](QWidget& page) {
        EXPECT_EQ(EnabledLists(page), (std::vector<bool>{true, true, true, false, false, false, false, false,
                                                         false, false, false, false, false, false, false}));
        EXPECT_EQ(Position(page, 3)->currentText(), QStringLiteral("None"));
        EXPECT_FALSE(page.findChild<QComboBox*>(QStringLiteral("m_ModuloQDX"))->isEnabled());
        EXPECT_EQ(page.findChild<QComboBox*>(QStringLiteral("m_ModuloQDX"))->currentText(),
                  QStringLiteral("QDX-M"));
        // Filling the first empty position opens the one after it, so positions 2, 3 and 4 have to
        // be chosen in this order.
        Choose(page, 2, 1);
        EXPECT_TRUE(Position(page, 3)->isEnabled());
        Choose(page, 3, 1);
        Choose(page, 4, 1);
        // Emptying position 2 empties and closes every later one.
        Choose(page, 1, 0);
        EXPECT_EQ(EnabledLists(page), (std::vector<bool>{true, true, false, false, false, false, false, false,
                                                         false, false, false, false, false, false, false}));
        for (int i = 2; i < CGruppoMaster::PositionCount; ++i)
            EXPECT_EQ(Position(page, i)->currentIndex(), 0) << i;
        Choose(page, 1, 3);
        WindowTest::SaveShot(page, QStringLiteral("FWGruppoMaster"));
        PageScript::Click(page, "cmdDialogOk");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(record.Modulo(0), S);
    EXPECT_EQ(record.Modulo(1), PA);
    // The record must lose the QDX-PA it held at position 3 as well as the picks made and emptied
    // on the page, so zeros have to be written to the closed positions.
    for (qint16 i = 2; i < CGruppoMaster::PositionCount; ++i)
        EXPECT_EQ(record.Modulo(i), 0) << i;
}

TEST(FWGruppoMaster, LeavingABrokenCompositionShowsItsMessagesAndKeepsTheFocus) {
    CGruppoMaster record;
    record.setNomeImpianto(QStringLiteral("P"));
    record.setNomeGruppo(QStringLiteral("G"));
    // One QDX-OA with five QDX-O already breaks the combination rule. The seven modules fill
    // positions 0 to 6, which leaves 7 as the first empty list.
    GroupFixture::SetModules(record, {OA, O, O, O, O, O, S});
    QStringList boxes;
    RunPage(
        record, 4,
        [](QWidget& page) {
            // A group already breaking a rule is left alone until a list changes.
            Choose(page, 7, 6); // a second QDX-OA
            QApplication::processEvents();
            // Choose had moved the focus to the group name, so finding it on position 7 shows that
            // the page took it back.
            EXPECT_EQ(page.focusWidget(), Position(page, 7));
            PageScript::Click(page, "cmdDialogCancel");
        },
        &boxes);
    // Exactly two messages: a check on opening or on Cancel would add more to the list.
    EXPECT_EQ(boxes,
              (QStringList{
                  "Only one QDX-OA module is accepted for each group!!!",
                  "For each group is accepted a combination of a QDX-OA\n\rand up to 3 QDX-O modules!!!"}));
}

// Each refusal must show one message and leave the page open, so Cancel is still needed to end the
// run, with result 1. The GSM row has valid names so that the check reaches the number. A name of
// blanks alone is refused.
TEST(FWGruppoMaster, OkRefusesBlankNamesAndAMissingTelephoneNumber) {
    const struct {
        const char* name;
        qint16 type;
        QString plant, group, telephone;
        QString message;
    } cases[] = {
        {"blank plant name", 0, QStringLiteral("  "), QStringLiteral("G"), QString(),
         QStringLiteral("Plant name and group name required.!!!")},
        {"empty group name", 0, QStringLiteral("P"), QString(), QString(),
         QStringLiteral("Plant name and group name required.!!!")},
        {"GSM without number", 1, QStringLiteral("P"), QStringLiteral("G"), QString(),
         QStringLiteral("Indicate the telephone number of the group.!!! ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGruppoMaster record;
        record.setNomeImpianto(c.plant);
        record.setNomeGruppo(c.group);
        record.setTipoComunicazione(c.type);
        QStringList boxes;
        const qint32 result = RunPage(
            record, 3,
            [](QWidget& page) {
                PageScript::Click(page, "cmdDialogOk");
                EXPECT_TRUE(page.isVisible());
                PageScript::Click(page, "cmdDialogCancel");
            },
            &boxes);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(boxes, QStringList{c.message});
    }
    // Names with blanks around them are kept as typed.
    CGruppoMaster record;
    record.setNomeImpianto(QStringLiteral(" P "));
    record.setNomeGruppo(QStringLiteral(" G"));
    EXPECT_EQ(RunPage(record, 3, [](QWidget& page) { PageScript::Click(page, "cmdDialogOk"); }), 0);
    EXPECT_EQ(record.NomeImpianto(), QStringLiteral(" P "));
}

TEST(FWGruppoMaster, TheTelephoneBoxRefusesWhatItsKeysWouldRefuse) {
    CGruppoMaster record;
    record.setNomeImpianto(QStringLiteral("P"));
    record.setNomeGruppo(QStringLiteral("G"));
    record.setTipoComunicazione(CGruppoMaster::Gsm);
    RunPage(record, 3, [](QWidget& page) {
        auto* box = page.findChild<QLineEdit*>(QStringLiteral("txtTelephoneNumber"));
        box->setFocus();
        // Refused keys are dropped one by one and the rest stays: the letter, the second plus and
        // the blank go, which leaves +391.
        QTest::keyClicks(box, QStringLiteral("+3a9+ 1"));
        EXPECT_EQ(box->text(), QStringLiteral("+391"));
        box->clear();
        // Pasted text is judged as a whole: the blank in it refuses all of it, and the box stays
        // empty instead of keeping the digits.
        QApplication::clipboard()->setText(QStringLiteral("055 123"));
        box->paste();
        EXPECT_EQ(box->text(), QString());
        // Seventeen digits are typed and the last two are dropped, so the limit is fifteen. OK
        // then stores exactly what the box shows.
        QTest::keyClicks(box, QStringLiteral("12345678901234567"));
        EXPECT_EQ(box->text(), QStringLiteral("123456789012345"));
        PageScript::Click(page, "cmdDialogOk");
    });
    EXPECT_EQ(record.TelephoneNumber(), QStringLiteral("123456789012345"));
}
