/*
 * Checks who may pass a group's password, first through CheckGroupPassword and then on the login
 * window alone. PasswordArchive stores the group's password and SetMasterCode the setting that can
 * stand in for it. Check queues its window steps before calling the password check, because that
 * call returns only after its modal windows are closed. The steps write into a CheckRun, which the
 * tests then compare with the expected outcome.
 */
#include "archive/GroupPassword.h"
#include "archive/FLogin.h"
#include "model/CQdxMMainParameter.h"
#include "model/MasterCode.h"
#include "platform/ErrorNumber.h"
#include "platform/SettingsStore.h"
#include "tests/archive/WindowTestTools.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestErrors.h"
#include "tests/support/TestTrace.h"
#include "ui/UpDownArrows.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

using WindowTest::Child;
using WindowTest::SaveShot;

// Compared as a whole with the box text, so any change to the program's wording has to be repeated
// here.
const QString WrongPassword =
    QStringLiteral("The used password doesn't allow to carry on the requested function !!!");

QLineEdit* Field(QWidget& login) {
    return Child<QLineEdit>(login, "txtPassword");
}

// The key goes to the field, where the focus of a real user would be, so Return and Esc have to
// find their way from there to the dialog's buttons.
void Key(QWidget& login, Qt::Key key) {
    QTest::keyClick(Field(login), key);
}

// The number is reached by stepping, since digits typed into the field have no effect, as the
// layout test below shows.
void StepTo(QWidget& login, int number) {
    WindowTest::StepPassword(login, number);
}

// Clicks the upper or the lower arrow of the field's spinner.
void Spin(QWidget& login, bool up) {
    auto* arrows = Child<UpDownArrows>(login, "UpDown2");
    // Aims at the middle of the width, 2 pixels below the top edge or 3 above the height. With a
    // height of 20 the lower click lands at y 17, well inside the lower half.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, up ? 2 : arrows->height() - 3));
}

// No value and an empty value are different cases: without a value the setting is deleted and the
// default code applies, while an empty string is stored and turns the master code off.
void SetMasterCode(const std::optional<QString>& stored) {
    if (stored)
        SettingsStore::SaveSetting(MasterCode::Section, MasterCode::Key, *stored);
    else
        SettingsStore::DeleteSetting(MasterCode::Section, MasterCode::Key);
}

// A group of the test archive with its main-parameter row.
struct PasswordArchive {
    // A plain TestArchive has no main-parameter row for its group, so one is written here before
    // ChangePassword can load it. The archive member is already built when this body runs,
    // although it is declared further down.
    explicit PasswordArchive(qint16 password) {
        CQdxMMainParameter main;
        main.setPassword(password);
        main.SaveDataInADORS(QVariant(archive.GroupId()));
    }
    // Loads the stored row before changing it, so that the save alters the password and writes the
    // other parameters back as they were.
    void ChangePassword(qint16 password) {
        CQdxMMainParameter main;
        main.LoadDataFromADORS(criterion(archive.GroupId()));
        main.setPassword(password);
        main.SaveDataInADORS(criterion(archive.GroupId()));
    }
    TestArchive archive;
};

// How the user leaves the password window.
enum class Leave { Ok, Enter, Cancel, Escape, CloseBox };

// The defaults describe a run in which nothing came up and nothing was allowed, so a step that
// never runs leaves its fields empty.
struct CheckRun {
    bool allowed = false;
    QStringList shown; // the windows that came up, in order
    QString boxText;   // the message shown, if any
    QString boxTitle;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    // Counts windows that no queued step was waiting for.
    int unexpected = 0;
};

// Runs the check with a script for the password window (when one comes up)
// and records any message box that follows.
CheckRun Check(qint32 group, std::optional<int> typed, Leave leave) {
    CheckRun run;
    PageScript script;
    // Without a typed number no step is queued, so a window that comes up all the same counts as
    // unexpected.
    if (typed) {
        script.Then([&](QWidget& login) {
            // The number is entered for every way of leaving, so Cancel, Esc and the close box are
            // tried with a valid code in the field and must still refuse.
            StepTo(login, *typed);
            switch (leave) {
            case Leave::Ok:
                PageScript::Click(login, "cmdDialogOk");
                break;
            case Leave::Enter:
                Key(login, Qt::Key_Return);
                break;
            case Leave::Cancel:
                PageScript::Click(login, "cmdDialogCancel");
                break;
            case Leave::Escape:
                Key(login, Qt::Key_Escape);
                break;
            case Leave::CloseBox:
                login.close();
                break;
            }
        });
        // Queued even when no message is due; such a step simply stays unused, and the list of
        // shown windows tells whether the box came.
        script.Then([&](QWidget& box) {
            auto* message = qobject_cast<QMessageBox*>(&box);
            ASSERT_NE(message, nullptr);
            // Everything is copied before the click on OK, because that click ends the box.
            run.boxText = message->text();
            run.boxTitle = message->windowTitle();
            run.boxIcon = message->icon();
            message->button(QMessageBox::Ok)->click();
        });
    }
    // The steps above run inside this call. They hold references to locals of this function, which
    // stay alive until it returns.
    run.allowed = CheckGroupPassword(group);
    run.shown = script.Shown();
    run.unexpected = script.Unexpected();
    return run;
}

} // namespace

// Each row gives the stored password, the master code setting, what is typed and how the window is
// left. Being refused and being silent are separate outcomes: a wrong number brings a message,
// leaving without OK does not.
TEST(GroupPassword, TheGroupPasswordOrTheMasterCodeLetTheCommandGoOn) {
    TestTrace trace;
    struct Case {
        const char* what;
        qint16 password;
        std::optional<QString> masterCode; // none: the setting is missing
        std::optional<int> typed;          // none: no window may come up
        Leave leave;
        bool allowed;
        bool message;
    };
    const Case cases[] = {
        {"no password asks nothing", 0, std::nullopt, std::nullopt, Leave::Ok, true, false},
        {"the group's password", 1234, std::nullopt, 1234, Leave::Ok, true, false},
        {"the group's password by Enter", 1234, std::nullopt, 1234, Leave::Enter, true, false},
        {"the master code by default", 1234, std::nullopt, 5917, Leave::Ok, true, false},
        {"0 is refused", 1234, std::nullopt, 0, Leave::Ok, false, true},
        {"another number is refused", 1234, std::nullopt, 1233, Leave::Ok, false, true},
        {"another number by Enter", 1234, std::nullopt, 4321, Leave::Enter, false, true},
        {"Cancel is silent", 1234, std::nullopt, 1234, Leave::Cancel, false, false},
        {"Esc is silent", 1234, std::nullopt, 1234, Leave::Escape, false, false},
        {"the close box is silent", 1234, std::nullopt, 5917, Leave::CloseBox, false, false},
        {"the master code turned off", 1234, QString(), 5917, Leave::Ok, false, true},
        {"the group's password with the code off", 1234, QString(), 1234, Leave::Ok, true, false},
        {"a master code of the installer's own", 1234, QString("4242"), 4242, Leave::Ok, true, false},
        {"the usual code when another is set", 1234, QString("4242"), 5917, Leave::Ok, false, true},
        {"the highest password", 9999, std::nullopt, 9999, Leave::Ok, true, false},
    };
    // One archive serves all rows; password and master code are both set again for each row, so no
    // row depends on the one before.
    PasswordArchive fixture(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.ChangePassword(c.password);
        SetMasterCode(c.masterCode);
        const CheckRun run = Check(fixture.archive.GroupId(), c.typed, c.leave);
        EXPECT_EQ(run.allowed, c.allowed);
        // One window for the login and one for the message: 1233 against 1234 gives 2, the right
        // number gives 1, and a group without a password gives 0.
        EXPECT_EQ(run.shown.size(), (c.typed ? 1 : 0) + (c.message ? 1 : 0));
        if (c.typed) {
            // value(0) gives an empty text for an empty list, so a login that did not come up
            // fails the comparison and not the whole run.
            EXPECT_EQ(run.shown.value(0), "FLogin");
        }
        EXPECT_EQ(run.unexpected, 0);
        EXPECT_EQ(run.boxText, c.message ? WrongPassword : QString());
        if (c.message) {
            EXPECT_EQ(run.boxTitle, "Ixa-LumenDesk");
            EXPECT_EQ(run.boxIcon, QMessageBox::Warning);
        }
    }
    // Neither the group's password nor a typed number reaches the trace.
    const QStringList lines = trace.lines();
    // An empty trace would pass the search below without proving anything.
    ASSERT_FALSE(lines.isEmpty());
    // Lists the nonzero passwords, codes and entries of the table above; a new number in a row
    // belongs here too. A lone 0 is left out because ordinary lines can contain that digit.
    for (const char* secret : {"1234", "5917", "1233", "4321", "4242", "9999"})
        EXPECT_TRUE(lines.filter(QString::fromLatin1(secret)).isEmpty()) << secret;
}

TEST(GroupPassword, IsReadFromTheArchiveAtEveryCheck) {
    PasswordArchive fixture(1234);
    // The setting lives outside the archive and may still hold the value of an earlier test.
    SetMasterCode(std::nullopt);
    EXPECT_TRUE(Check(fixture.archive.GroupId(), 1234, Leave::Ok).allowed);

    // The same group is checked again after its row changed: 1234 must now fail and 2468 pass,
    // which a password remembered from the first check would turn round.
    fixture.ChangePassword(2468);
    const CheckRun old = Check(fixture.archive.GroupId(), 1234, Leave::Ok);
    EXPECT_FALSE(old.allowed);
    EXPECT_EQ(old.boxText, WrongPassword);
    EXPECT_TRUE(Check(fixture.archive.GroupId(), 2468, Leave::Ok).allowed);

    fixture.ChangePassword(0);
    const CheckRun none = Check(fixture.archive.GroupId(), std::nullopt, Leave::Ok);
    EXPECT_TRUE(none.allowed);
    EXPECT_TRUE(none.shown.isEmpty());
    EXPECT_EQ(none.unexpected, 0);
}

TEST(GroupPassword, AGroupWithoutItsMainRowIsAnErrorAndAsksNothing) {
    // Uses the bare archive and not PasswordArchive, so the group exists but its main-parameter
    // row does not. The check must raise an error here, as taking the absent row for password 0
    // would let anyone through.
    TestArchive archive;
    PageScript script;
    const ProgramError error = ErrorOf([&] { CheckGroupPassword(archive.GroupId()); });
    EXPECT_EQ(error.number(), ErrorNumber::NoCurrentRecord);
    EXPECT_TRUE(script.Shown().isEmpty());
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST(FLogin, LayoutTextsAndTheWrappingField) {
    // Declared before the script, whose step compares the shown window with this very object.
    FLogin login;
    PageScript script;
    script.Then([&](QWidget& w) {
        EXPECT_EQ(&w, &login);
        EXPECT_EQ(w.windowTitle(), "Password");
        EXPECT_EQ(Child<QGroupBox>(w, "frmPassword")->title(), "Password");
        auto* ok = Child<QPushButton>(w, "cmdDialogOk");
        auto* cancel = Child<QPushButton>(w, "cmdDialogCancel");
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_EQ(cancel->text(), "Cancel");
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        EXPECT_EQ(Field(w)->echoMode(), QLineEdit::Password) << "the typed code is not shown";
        // A fixed dialog without minimise and maximise boxes, in the middle of the screen.
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        // Equal minimum and maximum sizes leave the user nothing to resize.
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        const QPoint middle = w.screen()->availableGeometry().center();
        // Allows 2 pixels in all, for example one across and one down, since centring an odd size
        // on an even screen has to round.
        EXPECT_LE((w.frameGeometry().center() - middle).manhattanLength(), 2);
        // Every control lies inside the window, the field and its spinner inside the frame.
        for (const char* name : {"frmPassword", "cmdDialogOk", "cmdDialogCancel"})
            EXPECT_TRUE(w.rect().contains(Child<QWidget>(w, name)->geometry())) << name;
        auto* frame = Child<QGroupBox>(w, "frmPassword");
        EXPECT_TRUE(frame->rect().contains(Field(w)->geometry()));
        // Both rectangles are in the coordinates of the parent, so this comparison needs the field
        // and its spinner to share one.
        EXPECT_TRUE(Field(w)->geometry().contains(Child<UpDownArrows>(w, "UpDown2")->geometry()));
        EXPECT_FALSE(ok->geometry().intersects(cancel->geometry()));

        struct Step {
            const char* what;
            std::function<void()> act;
            const char* text;
        };
        // The steps build on each other and their order matters: the text goes 0, 9999, 0, 9999,
        // 0, stays 0 when digits are typed, and ends at 3507. Both key and spinner are made to
        // wrap at both ends of the range.
        const Step steps[] = {
            {"starts at 0", [] {}, "0"},
            {"down from 0 by the key", [&] { Key(w, Qt::Key_Down); }, "9999"},
            {"up from 9999 by the spinner", [&] { Spin(w, true); }, "0"},
            {"down from 0 by the spinner", [&] { Spin(w, false); }, "9999"},
            {"up from 9999 by the key", [&] { Key(w, Qt::Key_Up); }, "0"},
            {"nothing typed reaches the field", [&] { QTest::keyClicks(Field(w), "77"); }, "0"},
            {"single digits", [&] { StepTo(w, 3507); }, "3507"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            EXPECT_EQ(Field(w)->text(), QString::fromLatin1(step.text));
        }
        SaveShot(w, QStringLiteral("FLogin"));
        PageScript::Click(w, "cmdDialogOk");
    });
    // Cancel is the answer until OK is chosen, so a window closed in any other way counts as a
    // refusal.
    EXPECT_EQ(login.ButtonRet(), FLogin::RetCancel) << "before it is shown";
    login.ShowModal();
    // The layout checks sit inside the step, so without this line they could be skipped unnoticed.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(login.ButtonRet(), FLogin::RetOk);
    EXPECT_EQ(login.Password(), 3507);
}
