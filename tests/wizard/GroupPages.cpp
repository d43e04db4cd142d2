/*
 * Fills model objects with settings that fit together and pairs each with its page, so that one
 * wizard can run over many modules. Pages() hands out plain pointers into its struct, which
 * therefore has to outlive the wizard run. GroupPages puts the master's pairs after its own and
 * the closing page last; AddPages passes such a list to a wizard, and NextToTheEnd clicks through
 * it.
 */
#include "tests/wizard/GroupPages.h"

#include "tests/wizard/PageTestTools.h"

#include <gtest/gtest.h>

MasterPages::MasterPages(CLinkAlarm* table) {
    main.setLinkAlarm(table);
    main.setTotalQdxS(2);
    main.setQdxPPresent(1);
    main.setDataLogEnable(1);
    main.setStringControlFunction(1);
    pv.setLinkAlarm(table);
    pv.setStringControlFunction(1);
    temp.setLinkAlarm(table);
    temp.setFunctInputChannel(1);
    temp.setProbeConnect(CQdxMTempParameter::ProbeOnInput1);
    sms.setGlobalEnableSMS(1);
}

std::vector<PageOver> MasterPages::Pages() {
    return {{&mainPage, &main}, {&pvPage, &pv}, {&tempPage, &temp}, {&smsPage, &sms}, {&resetPage, &reset}};
}

// The members are initialised in the order of their declaration: `linkPage` must come before
// `table`, and `table` before `master`, which takes the pointer in its constructor.
GroupPages::GroupPages() : table(&linkPage.pData()), master(table) {
    empty.setModuloPos(1);
    string.setModuloPos(2);
    string.setFirstQdxS(true);
    string.setStringControlFunction(1);
    string.setLinkAlarm(table);
    stringC.setModuleType(CQdxSParameter::TypeQdxSC);
    stringC.setModuloPos(3);
    stringC.setLinkAlarm(table);
    environment.setModuloPos(4);
    environment.setLinkAlarm(table);
    environment.setProbeConnect(1);
    io.setModuleType(CQdxOParameter::TypeQdxO);
    io.setModuloPos(5);
    io.setLinkAlarm(table);
    io.setTypeDigOut(0, CQdxOParameter::AlarmOutput);
    io.setTypeDigOut(1, CQdxOParameter::TimedOutput);
    ioA.setModuleType(CQdxOParameter::TypeQdxOA);
    ioA.setModuloPos(6);
    ioA.setLinkAlarm(table);
}

std::vector<PageOver> GroupPages::Pages() {
    std::vector<PageOver> pages{{&ioPage, &io},
                                {&ioAPage, &ioA},
                                {&linkPage, &link},
                                {&emptyPage, &empty},
                                {&stringPage, &string},
                                {&stringCPage, &stringC},
                                {&environmentPage, &environment}};
    for (const PageOver& page : master.Pages())
        pages.push_back(page);
    pages.push_back({&closing, nullptr});
    return pages;
}

void AddPages(CWizardTabs& wizard, const std::vector<PageOver>& pages) {
    for (const auto& [page, data] : pages)
        wizard.Add(page, data);
}

// `count` has to equal the number of pages added, because the last step clicks End instead of
// Next. With one page, the only step clicks End.
QStringList NextToTheEnd(CWizardTabs& wizard, int count) {
    QStringList shown;
    std::vector<PageScript::Step> steps;
    for (int i = 1; i <= count; ++i)
        steps.push_back([&shown, last = i == count](QWidget& w) {
            shown << w.objectName();
            PageScript::Click(w, last ? "cmdEnd" : "cmdNext");
        });
    EXPECT_EQ(PageTest::RunSteps(wizard, steps), 0);
    return shown;
}
