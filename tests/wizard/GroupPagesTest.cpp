// One wizard over every page of a group with every module kind: the bus
// positions, the link table's page, the master's pages, the reset commands
// and the closing page. Clicking Next from the first page to the last and
// End, without a change, hands back objects whose device images equal those
// they were given.
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMPVParameter.h"
#include "model/CQdxMSMSModem.h"
#include "model/CQdxMTempParameter.h"
#include "model/CQdxNoModuleParameter.h"
#include "model/CResetCmd.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "model/MemoryImage.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"
#include "wizard/FWLinkAlarm.h"
#include "wizard/FWQdxMMainParameter.h"
#include "wizard/FWQdxMPVParameter.h"
#include "wizard/FWQdxMSMSModem.h"
#include "wizard/FWQdxMTempParameter.h"
#include "wizard/FWQdxNoModuleParameter.h"
#include "wizard/FWQdxOParameter.h"
#include "wizard/FWQdxPParameter.h"
#include "wizard/FWQdxSParameter.h"
#include "wizard/FWResetCmd.h"

#include <QTime>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<QByteArray> Images(IModuleProgramMemory& object) {
    std::vector<QByteArray> images;
    for (qint16 group = 0; group < object.TotalAddressGroup(); ++group) {
        QByteArray ab = MemoryImage::Make();
        object.ConvertUserSetupToMemorySetup(group, ab);
        images.push_back(ab.left(2 * object.TotalWordGroup(group)));
    }
    return images;
}

TEST(GroupPagesTest, NextThroughEveryPageOfAGroupGivesTheSameImagesBack) {
    TestTrace trace;
    InitProgramFont();
    FWQdxOParameter ioPage, ioAPage;
    FWLinkAlarm linkPage;
    FWQdxNoModuleParameter emptyPage;
    FWQdxSParameter stringPage, stringCPage;
    FWQdxPParameter environmentPage;
    FWQdxMMainParameter mainPage;
    FWQdxMPVParameter pvPage;
    FWQdxMTempParameter tempPage;
    FWQdxMSMSModem smsPage;
    FWResetCmd resetPage;
    FWFinalSetupMessage closing;
    // The group's own table, and the one its pages share through the link page.
    CLinkAlarm link;
    CLinkAlarm* table = &linkPage.pData();
    CQdxNoModuleParameter empty;
    empty.setModuloPos(1);
    CQdxSParameter string;
    string.setModuloPos(2);
    string.setFirstQdxS(true);
    string.setStringControlFunction(1);
    string.setLinkAlarm(table);
    CQdxSParameter stringC;
    stringC.setModuleType(CQdxSParameter::TypeQdxSC);
    stringC.setModuloPos(3);
    stringC.setLinkAlarm(table);
    CQdxPParameter environment;
    environment.setModuloPos(4);
    environment.setLinkAlarm(table);
    CQdxOParameter io;
    io.setModuleType(CQdxOParameter::TypeQdxO);
    io.setModuloPos(5);
    io.setLinkAlarm(table);
    CQdxOParameter ioA;
    ioA.setModuleType(CQdxOParameter::TypeQdxOA);
    ioA.setModuloPos(6);
    ioA.setLinkAlarm(table);

    // Settings away from the defaults, each one the pages can show.
    io.setTypeDigOut(0, CQdxOParameter::AlarmOutput);
    io.setInitialOutState(0, 1);
    io.setTypeDigOut(1, CQdxOParameter::TimedOutput);
    io.setOnTime(1, QTime(6, 15));
    io.setOffTime(1, QTime(21, 45));
    ioA.setDigInUse(2, 1);
    const qint16 output = static_cast<qint16>(CLinkAlarm::LinkCode(4, 0));
    string.setPVTotalPanel(24);
    string.setAlarmLink(CQdxSParameter::SlotStringControl, output);
    string.setAlarmLink(CQdxSParameter::SlotVoltage, 1);
    string.setSetPoint1(CQdxSParameter::SlotVoltage, 4500);
    string.setSetPoint2(CQdxSParameter::SlotVoltage, 4000);
    string.setDelay(CQdxSParameter::SlotVoltage, 30);
    string.setAlarmLinkModuleError(1, output);
    string.CalculateTotalPanelArea();
    stringC.setSetPoint1(CQdxSParameter::SlotCurrent, 2800);
    stringC.CalculateTotalPanelArea();
    environment.setProbeConnect(1);
    environment.setAlarmLink(0, output);
    environment.setSetPoint1(0, -200);
    environment.setScaleWindSpeed(400);
    environment.setMaxElectricScale(1500);
    environment.setMaxMeasureScale(1200);
    environment.setAlarmLinkModuleError(1, output);


    // The master: its links point at the I/O module's alarm output too.
    CQdxMMainParameter main;
    main.setLinkAlarm(table);
    main.setTotalQdxS(2);
    main.setQdxPPresent(1);
    main.setDataOra(1);
    main.setDayLightSaving(1);
    main.setDataLogEnable(1);
    main.setDataLogTimeInt(4);
    main.setStringControlFunction(1);
    main.setDigitalInputPrescaler(250);
    main.setPassword(4321);
    main.setBaudRate(2);
    main.setAlarmLinkModuleError(0, output);
    CQdxMPVParameter pv;
    pv.setLinkAlarm(table);
    pv.setStringControlFunction(1);
    pv.setPVMaximumPower(310);
    pv.setPVNominalWorkCellTemp(470);
    CQdxMTempParameter temp;
    temp.setLinkAlarm(table);
    temp.setFunctInputChannel(1);
    temp.setProbeConnect(CQdxMTempParameter::ProbeOnInput1);
    temp.setCh1SetPoint1(-55);
    temp.setCh1Delay(90);
    CQdxMSMSModem sms;
    sms.setLingua(2);
    sms.setGlobalEnableSMS(1);
    sms.setSMSNumber(0, QStringLiteral("+393331234567"));
    sms.setControlloSMS(0, 3);
    CResetCmd reset;
    reset.setListResetCmd(0x15);

    std::vector<IModuleProgramMemory*> objects = {&empty, &string,     &stringC, &environment, &io,
                                                  &ioA,   &main,       &pv,      &temp,        &sms};
    std::vector<std::vector<QByteArray>> before;
    for (IModuleProgramMemory* object : objects)
        before.push_back(Images(*object));
    EXPECT_EQ(link.TypeDigOut(4, 0), 255);

    CWizardTabs wizard;
    wizard.Add(&ioPage, &io);
    wizard.Add(&ioAPage, &ioA);
    wizard.Add(&linkPage, &link);
    wizard.Add(&emptyPage, &empty);
    wizard.Add(&stringPage, &string);
    wizard.Add(&stringCPage, &stringC);
    wizard.Add(&environmentPage, &environment);
    wizard.Add(&mainPage, &main);
    wizard.Add(&pvPage, &pv);
    wizard.Add(&tempPage, &temp);
    wizard.Add(&smsPage, &sms);
    wizard.Add(&resetPage, &reset);
    wizard.Add(&closing, nullptr);

    PageScript script;
    for (int i = 0; i < 12; ++i)
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Unexpected(), 0);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i]->ClassName().toStdString());
        EXPECT_EQ(Images(*objects[i]), before[i]);
    }
    EXPECT_EQ(link.TypeDigOut(4, 0), CQdxOParameter::AlarmOutput) << "the table came back from its page";
    EXPECT_EQ(link.TypeDigOut(4, 1), CQdxOParameter::TimedOutput);
    EXPECT_EQ(link.DigInUse(6, 2), 1);
    EXPECT_EQ(main.AlarmLinkModuleError(0), output) << "the master's link kept its alarm output";
    EXPECT_EQ(reset.ListResetCmd(), 0x15);
}

} // namespace
