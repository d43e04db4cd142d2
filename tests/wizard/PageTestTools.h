#pragma once

// What the page tests share: finding a page's controls by name, reading a
// list, choosing in a list as the user does, tabs and keys, a page run alone,
// and saving a page's picture.
#include "model/CLinkAlarm.h"
#include "tests/support/PageScript.h"
#include "tests/support/WidgetTestTools.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace PageTest {

using WidgetTest::Child;
using WidgetTest::Choose;
using WidgetTest::ClickOption;
using WidgetTest::Entries;
using WidgetTest::SaveShot;

// The step that ends a wizard on its closing page.
inline void ClickEnd(QWidget& w) {
    PageScript::Click(w, "cmdEnd");
}

// Starts the wizard and runs each step on the next page it shows; every step
// must run and no other window show. What the wizard's Start gives back.
inline qint32 RunSteps(CWizardTabs& wizard, const std::vector<PageScript::Step>& steps) {
    PageScript script;
    for (const PageScript::Step& step : steps)
        script.Then(step);
    const qint32 result = wizard.Start();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    return result;
}

// Runs one step on the wizard's first page and, with `end`, clicks End on
// the closing page after it.
inline qint32 RunPage(CWizardTabs& wizard, PageScript::Step onPage, bool end) {
    std::vector<PageScript::Step> steps{std::move(onPage)};
    if (end)
        steps.push_back(ClickEnd);
    return RunSteps(wizard, steps);
}

// Shows the page alone (OK and Cancel) over `data` and runs one step on it.
inline qint32 RunAlone(IWizardPage& page, ICopyClass& data, const PageScript::Step& onPage) {
    CWizardTabs wizard;
    wizard.Add(&page, &data);
    return RunSteps(wizard, {onPage});
}

// The text of a named edit box.
inline QString Text(QWidget& w, const char* box) {
    return Child<QLineEdit>(w, box)->text();
}

// Clicks tab `index` of the named tab strip.
inline void SelectTab(QWidget& w, const char* strip, int index) {
    auto* tabs = Child<QTabBar>(w, strip);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

// Presses a key on a named control, giving it the focus first.
inline void Key(QWidget& w, const char* control, Qt::Key key) {
    auto* target = w.findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(target, nullptr) << control;
    target->setFocus();
    QTest::keyClick(target, key);
}

// A bus module's page alone (OK and Cancel) in one wizard over its object,
// of the given type at the given position, whose alarm links use `link`.
template <typename Page, typename Data> struct ModulePageRun {
    ModulePageRun(qint16 type, qint16 position) {
        InitProgramFont();
        data.setModuleType(type);
        data.setModuloPos(position);
        data.setLinkAlarm(&link);
        wizard.Add(&page, &data);
    }
    // Runs the page once with the given step; the step must close it.
    qint32 Run(PageScript::Step step) { return RunSteps(wizard, {std::move(step)}); }
    CLinkAlarm link;
    Data data;
    Page page;
    CWizardTabs wizard;
};

} // namespace PageTest
