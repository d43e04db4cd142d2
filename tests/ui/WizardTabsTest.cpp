// The wizard with real page windows on the offscreen platform, driven by clicks.
#include "common/CKeyReader.h"
#include "common/ICopyClass.h"
#include "platform/SettingsStore.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardPage.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "tests/support/WidgetTestTools.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A data object with one text.
class NoteData : public ICopyClass {
public:
    NoteData(QString name, QString text) : m_Name(std::move(name)), Text(std::move(text)) {}
    // The wizard files a data object under this name and refuses the same name twice, so it is set
    // per object.
    QString ClassName() const override { return m_Name; }
    QString m_Name;
    QString Text;
};

// A page with one text box over its private copy of a NoteData.
class NotePage : public CWizardPage {
public:
    NotePage(QString name, qint32 heightTwips) : m_Name(std::move(name)), m_Height(heightTwips) {}
    // Hands the page's copy out. A target of another class is left as it is, because the cast then
    // gives null.
    void GetData(ICopyClass& Dst) override {
        if (auto* d = dynamic_cast<NoteData*>(&Dst))
            d->Text = m_Copy.Text;
    }
    // Fills the private copy. The user's typing changes this copy and not the data object, which
    // is why a cancelled wizard can leave the data as it was.
    void SetData(const ICopyClass& Src) override {
        if (auto* s = dynamic_cast<const NoteData*>(&Src))
            m_Copy.Text = s->Text;
    }
    // Lets a test look at the copy after the page has closed, apart from what reached the data
    // object.
    QString CopyText() const { return m_Copy.Text; }

protected:
    // Changes the height alone; the rest of the layout keeps its defaults.
    Layout PageLayout() const override {
        Layout layout;
        layout.height = m_Height;
        return layout;
    }
    // Runs again when a closed page is loaded once more, so the controls are made new and filled
    // afterwards by DataToControls. The object names are what the tests search for.
    void BuildControls(QWidget* window) override {
        window->setObjectName(m_Name);
        m_Box = Make<QLineEdit>(window, 225, 900, 3000, 315);
        m_Box->setObjectName(QStringLiteral("txtNote"));
        // textEdited is raised by typing but not by setText. With textChanged, filling the box in
        // DataToControls would already count as a change by the user and could take the End button
        // away.
        QObject::connect(m_Box, &QLineEdit::textEdited, this, [this] { UserChanged(); });
    }
    // This and ControlsToData are the two ways between box and copy; both need the box, so they
    // are valid between BuildControls and ReleaseControls.
    void DataToControls() override { m_Box->setText(m_Copy.Text); }
    void ControlsToData() override { m_Copy.Text = m_Box->text(); }
    // The window owns the box, and the page object outlives the window, so the pointer is cleared
    // and not deleted.
    void ReleaseControls() override { m_Box = nullptr; }

private:
    QString m_Name;
    qint32 m_Height;
    // Only the text of the copy is used; its name stays empty and is not a key.
    NoteData m_Copy{QString(), QString()};
    QLineEdit* m_Box = nullptr;
};

// Sends real key events so that the box reports an edit, which setText would not do. The window is
// activated first because the keyboard focus needs an active window, and selectAll makes the typed
// text replace the old one.
void Type(QWidget& window, const QString& text) {
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtNote"));
    ASSERT_NE(box, nullptr);
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Hands its own pages to the wizard and logs every hook.
class RecordingTabs : public IWizardTabs {
public:
    // The wizard works on these very collections. The tests declare this object before the wizard,
    // so the collections outlive it.
    WizardPages* CollTab() override { return &pages; }
    WizardData* CollData() override { return &data; }
    // This hook and the two after it get the index by reference and could move it; here they leave
    // it alone and just record it.
    void BeforeShowTabs(qint16& i, WizardPages&, const QString& c) override { Log("hook Before", i, c); }
    void AfterShowNextTabs(qint16& i, WizardPages&, const QString& c) override {
        Log("hook AfterNext", i, c);
    }
    void AfterShowBackTabs(qint16& i, WizardPages&, const QString& c) override {
        Log("hook AfterBack", i, c);
    }
    // The button hooks get the index by value, so they are told of the click but cannot change
    // where the wizard goes.
    void ButtonNext(qint16 i, WizardPages&, WizardData&) override { Log("ButtonNext", i, {}); }
    void ButtonBack(qint16 i, WizardPages&, WizardData&) override { Log("ButtonBack", i, {}); }
    void ButtonOk(qint16 i, WizardPages&, WizardData&) override { Log("ButtonOk", i, {}); }
    void Log(const char* what, qint16 i, const QString& c) {
        // The button hooks pass no name, and trimmed removes the blank this leaves: "ButtonNext 1
        // " becomes "ButtonNext 1".
        log << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(what)).arg(i).arg(c).trimmed();
    }
    WizardPages pages;
    WizardData data;
    QStringList log;
};

// Pages A, B, ... with data objects "DA", "DB", ... holding "a0", "b0", ...
struct Chain {
    // Without heights every page gets 6540; otherwise the list needs at least one height per page,
    // since it is indexed unchecked.
    explicit Chain(int count, std::vector<qint32> heights = {}) {
        for (int i = 0; i < count; ++i) {
            const QChar letter(u'A' + i);
            pages.push_back(std::make_unique<NotePage>(QString(letter), heights.empty() ? 6540 : heights[i]));
            // For i = 1 this makes page B with the data object DB holding "b0".
            data.push_back(std::make_unique<NoteData>(QStringLiteral("D") + letter,
                                                      QString(letter.toLower()) + QStringLiteral("0")));
        }
    }
    // Fills the wizard's own lists. FillTabs below fills those of an implementor instead, and a
    // wizard accepts just one of the two ways. The wizard gets plain pointers while the chain
    // keeps the ownership, so the chain is declared first and destroyed last.
    void AddAll(CWizardTabs& wizard) {
        for (size_t i = 0; i < pages.size(); ++i)
            wizard.Add(pages[i].get(), data[i].get());
    }
    void FillTabs(RecordingTabs& tabs) {
        for (size_t i = 0; i < pages.size(); ++i) {
            // Page and data object go in under the same key, the data's class name; this key is
            // also the name the events report.
            tabs.pages.Add(pages[i].get(), data[i]->ClassName());
            tabs.data.Add(data[i].get(), data[i]->ClassName());
        }
    }
    // Reads the data objects and not the pages' copies, so it shows what was really stored back.
    QStringList Texts() const {
        QStringList texts;
        for (const auto& d : data)
            texts << d->Text;
        return texts;
    }
    std::vector<std::unique_ptr<NotePage>> pages;
    std::vector<std::unique_ptr<NoteData>> data;
};

// Connects first in the tests that also change the index, so the log holds the index as it was
// raised. The inner lambda refers to the log, which therefore has to exist for as long as the
// wizard runs.
void LogEvents(CWizardTabs& wizard, QStringList& log) {
    const auto entry = [&log](const char* what, qint16 i, const QString& c) {
        log << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(what)).arg(i).arg(c);
    };
    // The connected lambdas copy the local helper, because they are called long after this
    // function has returned.
    QObject::connect(&wizard, &CWizardTabs::BeforeShowTabs,
                     [entry](qint16& i, WizardPages&, const QString& c) { entry("Before", i, c); });
    QObject::connect(&wizard, &CWizardTabs::AfterShowNextTabs,
                     [entry](qint16& i, WizardPages&, const QString& c) { entry("AfterNext", i, c); });
    QObject::connect(&wizard, &CWizardTabs::AfterShowBackTabs,
                     [entry](qint16& i, WizardPages&, const QString& c) { entry("AfterBack", i, c); });
}

TEST(WizardTabsTest, NextThenEndRaisesEventsAndHooksInOrderAndTakesBothPages) {
    TestTrace trace;
    Chain chain(2);
    RecordingTabs tabs;
    chain.FillTabs(tabs);
    CWizardTabs wizard;
    wizard.Create(&tabs);
    // Signals and hooks write to the same log, so their order among each other can be checked.
    LogEvents(wizard, tabs.log);
    PageScript script;
    // One step is queued for each page that is going to show. All of them are queued before Start,
    // which returns only when the wizard has ended.
    script.Then([](QWidget& w) {
        Type(w, QStringLiteral("first"));
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) {
        Type(w, QStringLiteral("second"));
        PageScript::Click(w, "cmdEnd");
    });

    // 0 means that the wizard was finished, 1 that it was cancelled.
    EXPECT_EQ(wizard.Start(), 0);

    EXPECT_EQ(script.Shown(), QStringList({"A", "B"}));
    EXPECT_EQ(script.Unexpected(), 0);
    // For a page about to show, AfterNext comes before Before, and the signal comes before the
    // hook of the same kind. The button hooks carry the index of the page being left. The first
    // page gets AfterNext too, although no button was pressed.
    EXPECT_EQ(tabs.log,
              QStringList({"AfterNext 1 DA", "hook AfterNext 1 DA", "Before 1 DA", "hook Before 1 DA",
                           "ButtonNext 1", "AfterNext 2 DB", "hook AfterNext 2 DB", "Before 2 DB",
                           "hook Before 2 DB", "ButtonOk 2"}));
    EXPECT_EQ(chain.Texts(), QStringList({"first", "second"}));
    // The implementor's collections are the wizard's: RemoveAll empties them.
    wizard.RemoveAll();
    EXPECT_EQ(tabs.pages.Count(), 0);
    EXPECT_EQ(tabs.data.Count(), 0);
}

TEST(WizardTabsTest, CancelAndTheCloseBoxLeaveTheDataUntouched) {
    TestTrace trace;
    // Three ways to leave page B that have to give the same result.
    const struct {
        const char* name;
        std::function<void(QWidget&)> leave;
    } cases[] = {
        {"Cancel", [](QWidget& w) { PageScript::Click(w, "cmdCancel"); }},
        {"close box", [](QWidget& w) { w.close(); }},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(2);
        RecordingTabs tabs;
        chain.FillTabs(tabs);
        CWizardTabs wizard;
        wizard.Create(&tabs);
        PageScript script;
        script.Then([](QWidget& w) {
            Type(w, QStringLiteral("changed"));
            PageScript::Click(w, "cmdNext");
        });
        script.Then([&c](QWidget& w) {
            Type(w, QStringLiteral("changed too"));
            c.leave(w);
        });
        // The result tells of the cancel, and the check of Done after it makes sure that the
        // second page really came up.
        EXPECT_EQ(wizard.Start(), 1);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Unexpected(), 0);
        // Page A was left with Next, yet its data object still holds "a0": Next stores into the
        // page's copy, and the data objects are written when the wizard is finished.
        EXPECT_EQ(chain.Texts(), QStringList({"a0", "b0"}));
        EXPECT_EQ(chain.pages[1]->ButtonRet(), IWizardPage::RetCancel);
        // No ButtonOk and no second entry: a cancel calls no button hook.
        EXPECT_EQ(tabs.log.filter(QStringLiteral("Button")), QStringList({"ButtonNext 1"}));
        // Page A was left with Next and keeps it; its copy holds what was typed.
        EXPECT_EQ(chain.pages[0]->ButtonRet(), IWizardPage::RetNext);
        EXPECT_EQ(chain.pages[0]->CopyText(), QStringLiteral("changed"));
    }
}

TEST(WizardTabsTest, HandlersSkipAPageForwardAndBack) {
    TestTrace trace;
    Chain chain(3);
    CWizardTabs wizard;
    chain.AddAll(wizard);
    QStringList log;
    LogEvents(wizard, log);
    // Connected after LogEvents, so the log sees index 2 before it is raised to 3. The wizard then
    // raises the event again for the page it landed on, and the handler leaves that one alone.
    QObject::connect(&wizard, &CWizardTabs::AfterShowNextTabs, [](qint16& i, WizardPages&, const QString& c) {
        if (c == QStringLiteral("DB"))
            ++i;
    });
    // The same going back: from page 3 the wizard proposes 2, and the handler makes it 1.
    QObject::connect(&wizard, &CWizardTabs::AfterShowBackTabs, [](qint16& i, WizardPages&, const QString& c) {
        if (c == QStringLiteral("DB"))
            --i;
    });
    PageScript script;
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([](QWidget& w) {
        Type(w, QStringLiteral("c1"));
        PageScript::Click(w, "cmdBack");
    });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([](QWidget& w) {
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtNote"));
        // Back stored what was typed: it is shown again.
        EXPECT_EQ(box->text(), QStringLiteral("c1"));
        PageScript::Click(w, "cmdEnd");
    });

    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(script.Shown(), QStringList({"A", "C", "A", "C"}));
    // B gets AfterNext but no Before, because Before is raised for the page that is really shown.
    EXPECT_EQ(log.mid(0, 5), QStringList({"AfterNext 1 DA", "Before 1 DA", "AfterNext 2 DB", "AfterNext 3 DC",
                                          "Before 3 DC"}));
    // Four entries are enough here: the way back over B to A, and the first event of the next way
    // forward.
    EXPECT_EQ(log.mid(5, 4),
              QStringList({"AfterBack 2 DB", "AfterBack 1 DA", "Before 1 DA", "AfterNext 2 DB"}));
    // B was not shown and keeps "b0", while the text typed on C before Back reaches the data at
    // the end.
    EXPECT_EQ(chain.Texts(), QStringList({"a0", "b0", "c1"}));
}

TEST(WizardTabsTest, OnePageRunsAsADialogWithoutEvents) {
    TestTrace trace;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Chain chain(1);
        CWizardTabs wizard;
        chain.AddAll(wizard);
        QStringList log;
        LogEvents(wizard, log);
        PageScript script;
        script.Then([ok](QWidget& w) {
            // A single page has no use for the wizard's row of buttons, so it is hidden and the OK
            // and Cancel buttons are used.
            EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("pbCommand"))->isVisible());
            EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdDialogOk"))->isDefault());
            Type(w, QStringLiteral("dialog"));
            PageScript::Click(w, ok ? "cmdDialogOk" : "cmdDialogCancel");
        });
        EXPECT_EQ(wizard.Start(), ok ? 0 : 1);
        EXPECT_TRUE(script.Done());
        // With a single page there is no move between pages to report.
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(chain.Texts(), QStringList({ok ? "dialog" : "a0"}));
        // A page alone counts as neither the first nor the last of a wizard.
        EXPECT_FALSE(chain.pages[0]->FirstTab());
        EXPECT_FALSE(chain.pages[0]->LastTab());
    }
}

TEST(WizardTabsTest, EndOnPageTwoOfFourWithShortcutToEnd) {
    TestTrace trace;
    Chain chain(4);
    CWizardTabs wizard;
    chain.AddAll(wizard);
    // Makes End available from the first page on, as long as nothing has been changed.
    wizard.setShortcutToEnd(true);
    // A handler hands a value to page 4, never shown, through its SetData.
    QObject::connect(&wizard, &CWizardTabs::BeforeShowTabs,
                     [](qint16& i, WizardPages& pages, const QString&) {
                         // The index is that of the page about to show, and Item counts from 1, so
                         // the value is handed over just before page 2 appears. SetData copies the
                         // text, so a temporary object will do.
                         if (i == 2)
                             pages.Item(4)->SetData(NoteData(QStringLiteral("DD"), QStringLiteral("handed")));
                     });
    PageScript script;
    script.Then([](QWidget& w) {
        EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdEnd"))->isEnabled());
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdBack"))->isEnabled());
        PageScript::Click(w, "cmdNext");
    });
    // Any change would take End away (see below): page 2 ends as it stands.
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(script.Shown(), QStringList({"A", "B"}));
    // Ending on page 2 takes the later pages as well: the text handed to page 4 reaches its data
    // object though the page was not shown, and page 3 keeps "c0".
    EXPECT_EQ(chain.Texts(), QStringList({"a0", "b0", "c0", "handed"}));
}

TEST(WizardTabsTest, AChangeTakesEndAwayUpToTheLastPage) {
    TestTrace trace;
    Chain chain(4);
    CWizardTabs wizard;
    chain.AddAll(wizard);
    wizard.setShortcutToEnd(true);
    PageScript script;
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([](QWidget& w) {
        auto* end = w.findChild<QPushButton*>(QStringLiteral("cmdEnd"));
        EXPECT_TRUE(end->isEnabled());
        // One typed letter is enough, since the box reports each edit to the page.
        Type(w, QStringLiteral("x"));
        EXPECT_FALSE(end->isEnabled());
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) {
        // Nothing was typed on this page: the change made on page 2 still holds End back here.
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdEnd"))->isEnabled());
        PageScript::Click(w, "cmdNext");
    });
    script.Then([](QWidget& w) {
        auto* end = w.findChild<QPushButton*>(QStringLiteral("cmdEnd"));
        // On the last page End is back in spite of the change, and it takes over as the default
        // button while Next is off.
        EXPECT_TRUE(end->isEnabled());
        EXPECT_TRUE(end->isDefault());
        EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdNext"))->isEnabled());
        PageScript::Click(w, "cmdEnd");
    });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_EQ(script.Shown(), QStringList({"A", "B", "C", "D"}));
}

TEST(WizardTabsTest, PagesOfDifferentHeightsShareTheLeftAndBottomEdges) {
    TestTrace trace;
    const auto framed = WidgetTest::ShowFramedWindow();
    // The tallest page is in the middle, so the wizard goes to a higher window and then to a lower
    // one.
    Chain chain(3, {4000, 9795, 6540});
    CWizardTabs wizard;
    chain.AddAll(wizard);
    std::vector<QRect> places;
    PageScript script;
    // The clicks visit A, B, C and B again, so places[3] is a second measurement of B. The button
    // is captured by value because the loop variable changes before the step runs.
    for (const char* button : {"cmdNext", "cmdNext", "cmdBack", "cmdCancel"})
        script.Then([&places, button](QWidget& w) {
            places.push_back(w.geometry());
            PageScript::Click(w, button);
        });
    EXPECT_EQ(wizard.Start(), 1);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_LT(places[0].height(), places[1].height());
    for (const QRect& place : places) {
        // The pages share their lower left corner: a lower page begins further down and ends on
        // the same line as the tallest one.
        EXPECT_EQ(place.left(), places[0].left());
        EXPECT_EQ(place.bottom(), places[1].bottom());
    }
    // The tallest page stands centred on the screen.
    const QRect screen = chain.pages[1]->Window()->screen()->geometry();
    // Centred means equal gaps on opposite sides; four pixels of difference are allowed.
    EXPECT_NEAR(places[1].top() - screen.top(), screen.bottom() - places[1].bottom(), 4);
    EXPECT_NEAR(places[0].left() - screen.left(), screen.right() - places[0].right(), 4);
}

TEST(WizardTabsTest, ClosingPageTitlesButtonsAndTraceOfEveryLoad) {
    TestTrace trace;
    // The action picks the title of the closing page: 4 for the finished setting, 2 for the
    // communication parameters.
    for (const qint32 action : {4, 2}) {
        SCOPED_TRACE(action);
        InitProgramFont();
        Chain chain(1);
        FWFinalSetupMessage closing;
        closing.setAction(action);
        CWizardTabs wizard;
        chain.AddAll(wizard);
        // The closing page edits nothing, so it is added without a data object.
        wizard.Add(&closing, nullptr);
        PageScript script;
        // The checks are the same on both visits; the button name decides how the page is left,
        // first with Back and then with End.
        const auto onClosing = [action](QWidget& w, const char* button) {
            EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                      action == 4 ? QStringLiteral("Setting finished !!")
                                  : QStringLiteral("End of communication parameters setting !."));
            auto* end = w.findChild<QPushButton*>(QStringLiteral("cmdEnd"));
            EXPECT_TRUE(end->isEnabled());
            EXPECT_TRUE(end->isDefault());
            EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdNext"))->isEnabled());
            EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdBack"))->isEnabled());
            // The picture stands in the middle of the window.
            const QRect picture = w.findChild<QLabel*>(QStringLiteral("picInstr"))->geometry();
            // One pixel of play, because an odd difference in width cannot be split evenly.
            EXPECT_NEAR(picture.center().x(), w.rect().center().x(), 1);
            PageScript::Click(w, button);
        };
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
        script.Then([&](QWidget& w) { onClosing(w, "cmdBack"); });
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
        // The picture is saved on the second visit and for action 4 alone, so the second turn of
        // the loop does not overwrite it.
        script.Then([&](QWidget& w) {
            if (action == 4) {
                const QString folder =
                    QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
                QDir().mkpath(folder);
                EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/FWFinalSetupMessage.png")));
            }
            onClosing(w, "cmdEnd");
        });
        // The trace runs across both turns of the loop, so the lines already there are counted and
        // subtracted. The load line carries the same caption for both actions, although the label
        // on the page differs for action 2.
        const qsizetype before = trace.lines().filter(QStringLiteral("Load form:Setting finished !!")).size();
        EXPECT_EQ(wizard.Start(), 0);
        // Back closes the closing page and shows A again, so both pages come up twice.
        EXPECT_EQ(script.Shown(), QStringList({"A", "FWFinalSetupMessage", "A", "FWFinalSetupMessage"}));
        EXPECT_EQ(closing.ButtonRet(), IWizardPage::RetEnd);
        // Loaded when the first page was placed (kept hidden for its first show), then again after Back.
        EXPECT_EQ(trace.lines().filter(QStringLiteral("Load form:Setting finished !!")).size() - before, 2);
        // The default data object carries no key.
        EXPECT_EQ(wizard.PointerClass(QString()), nullptr);
    }
}

TEST(WizardTabsTest, ClosingPageAloneIsAnOkCancelDialog) {
    TestTrace trace;
    // The result is expected twice: as the return value of Start and as the button the page
    // remembers.
    const struct {
        const char* name;
        std::function<void(QWidget&)> leave;
        qint32 result;
    } cases[] = {
        {"OK", [](QWidget& w) { PageScript::Click(w, "cmdDialogOk"); }, 0},
        {"Cancel", [](QWidget& w) { PageScript::Click(w, "cmdDialogCancel"); }, 1},
        {"close box", [](QWidget& w) { w.close(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FWFinalSetupMessage closing;
        CWizardTabs wizard;
        wizard.Add(&closing, nullptr);
        PageScript script;
        script.Then([&c](QWidget& w) {
            // Alone, the closing page becomes a dialog as well, without the wizard's row of
            // buttons.
            EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("pbCommand"))->isVisible());
            c.leave(w);
        });
        EXPECT_EQ(wizard.Start(), c.result);
        EXPECT_EQ(closing.ButtonRet(), c.result);
        EXPECT_TRUE(script.Done());
    }
}

TEST(WizardTabsTest, AnEmptyWizardIsCancelled) {
    TestTrace trace;
    CWizardTabs wizard;
    // With no page to show, Start returns at once with the result of a cancel instead of waiting
    // for a click.
    EXPECT_EQ(wizard.Start(), 1);
    EXPECT_EQ(wizard.CountDialogs(), 0);
}

} // namespace

namespace {

TEST(WizardTabsDeathTest, MisuseFailsTheAssertion) {
    // In this style the child process runs the test program anew instead of going on from a fork,
    // which matters in a program with more than one thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The objects are made inside the lambda, so they come into being in the child process that is
    // meant to die. The second Add meets the key "Same" again, and the message has to name it.
    const auto twoWithOneKey = [] {
        CWizardTabs wizard;
        NoteData a(QStringLiteral("Same"), QString()), b(QStringLiteral("Same"), QString());
        NotePage first(QStringLiteral("A"), 6540), second(QStringLiteral("B"), 6540);
        wizard.Add(&first, &a);
        wizard.Add(&second, &b);
    };
    EXPECT_DEATH(twoWithOneKey(), "Same");
    // Create takes the collections of an implementor and Add fills the wizard's own; using one
    // after the other fails the assertion.
    const auto bothModes = [] {
        CWizardTabs wizard;
        IWizardTabs tabs;
        NotePage page(QStringLiteral("A"), 6540);
        wizard.Create(&tabs);
        wizard.Add(&page, nullptr);
    };
    // The brackets are escaped for the regular expression, and the backslashes once more for the
    // C++ string.
    EXPECT_DEATH(bothModes(), "Create\\(\\) e Add\\(\\)");
}

} // namespace

namespace {

namespace {
// A settings object of two keys in the settings store.
class TwoKeys : public ICopyClass {
public:
    explicit TwoKeys(QString name) : m_Name(std::move(name)) {}
    QString ClassName() const override { return m_Name; }
    // Loads the store first, because the reader takes its keys from it, then reads both keys from
    // the section named after the object. Finish comes after the last key.
    void LoadData(const QString& NomeFile) override {
        m_Store.LoadData(NomeFile);
        CKeyReader keys(m_Store, m_Name);
        keys.Key(QStringLiteral("m_Count"), Count);
        keys.Key(QStringLiteral("m_Text"), Text);
        keys.Finish();
    }
    QString m_Name;
    ICopyClass m_Store;
    // Differs from the stored 3, so a count that could not be read can be told from one that was.
    qint16 Count = 7;
    QString Text;
};
} // namespace

// One key of one object that cannot be read: the wizard's load goes on with
// every other key and object, and the trace names the class and the key.
TEST(WizardTabsTest, LoadGoesOnPastAKeyThatCannotBeRead) {
    TestTrace trace;
    for (const char* section : {"First", "Second"}) {
        SettingsStore::SaveSetting(QString::fromLatin1(section), QStringLiteral("m_Count"),
                                   QStringLiteral("3"));
        SettingsStore::SaveSetting(QString::fromLatin1(section), QStringLiteral("m_Text"),
                                   QString::fromLatin1(section).toLower());
    }
    // Replaces one good value with a text that is no number; the other three stored values remain
    // readable.
    SettingsStore::SaveSetting(QStringLiteral("First"), QStringLiteral("m_Count"), QStringLiteral("abc"));
    TwoKeys first(QStringLiteral("First")), second(QStringLiteral("Second"));
    NotePage pageA(QStringLiteral("A"), 6540), pageB(QStringLiteral("B"), 6540);
    CWizardTabs wizard;
    wizard.Add(&pageA, &first);
    wizard.Add(&pageB, &second);
    EXPECT_NO_THROW(wizard.LoadData(QString()));
    // The unreadable key keeps its initial value. The text after it in the same object is still
    // read, and so is the whole second object.
    EXPECT_EQ(first.Count, 7);
    EXPECT_EQ(first.Text, QStringLiteral("first"));
    EXPECT_EQ(second.Count, 3);
    EXPECT_EQ(second.Text, QStringLiteral("second"));
    const QStringList failures = trace.lines().filter(QStringLiteral("m_Count"));
    // Exactly one line: the good m_Count of the second object leaves none, and the bad one is
    // reported once.
    ASSERT_EQ(failures.size(), 1) << trace.lines().join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].contains(QLatin1String("First")));
    wizard.RemoveAll();
}

// An index moved out of range is held at the nearest page. Going forward, 1 + 10 = 11 becomes 3,
// so the wizard opens on C; going back from there, 2 - 10 = -8 becomes 1, which is A.
TEST(WizardTabsTest, HandlersCannotMoveTheIndexOutsideThePages) {
    TestTrace trace;
    Chain chain(3);
    CWizardTabs wizard;
    chain.AddAll(wizard);
    QStringList log;
    LogEvents(wizard, log);
    // Every step forward runs past the end, every step back below the start.
    QObject::connect(&wizard, &CWizardTabs::AfterShowNextTabs,
                     [](qint16& i, WizardPages&, const QString&) { i = static_cast<qint16>(i + 10); });
    QObject::connect(&wizard, &CWizardTabs::AfterShowBackTabs,
                     [](qint16& i, WizardPages&, const QString&) { i = static_cast<qint16>(i - 10); });
    PageScript script;
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdBack"); });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdCancel"); });
    EXPECT_EQ(wizard.Start(), 1);
    // B does not appear: either way the wizard jumps from one end to the other.
    EXPECT_EQ(script.Shown(), QStringList({"C", "A"}));
    // Before gets the corrected index and the matching name, not the 11 the handler asked for.
    EXPECT_TRUE(log.contains(QStringLiteral("Before 3 DC")));
    EXPECT_TRUE(log.contains(QStringLiteral("Before 1 DA")));
}

} // namespace
