// One wizard over every page of a group with every module kind: the bus
// positions, the link table's page, the master's pages, the reset commands
// and the closing page. Clicking Next from the first page to the last and
// End, without a change, hands back objects whose device images equal those
// they were given.
#include "tests/wizard/GroupPages.h"
#include "tests/support/TestTrace.h"
#include "tests/wizard/ModuleImages.h"
#include "ui/ProgramFont.h"

#include <QTime>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(GroupPagesTest, NextThroughEveryPageOfAGroupGivesTheSameImagesBack) {
    TestTrace trace;
    InitProgramFont();
    GroupPages g;
    CQdxSParameter& string = g.string;
    CQdxSParameter& stringC = g.stringC;
    CQdxPParameter& environment = g.environment;
    CQdxOParameter& io = g.io;
    CQdxOParameter& ioA = g.ioA;

    // Settings away from the defaults, each one the pages can show.
    io.setInitialOutState(0, 1);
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
    environment.setAlarmLink(0, output);
    environment.setSetPoint1(0, -200);
    environment.setScaleWindSpeed(400);
    environment.setMaxElectricScale(1500);
    environment.setMaxMeasureScale(1200);
    environment.setAlarmLinkModuleError(1, output);

    // The master: its links point at the I/O module's alarm output too.
    CQdxMMainParameter& main = g.master.main;
    main.setDataOra(1);
    main.setDayLightSaving(1);
    main.setDataLogTimeInt(4);
    main.setDigitalInputPrescaler(250);
    main.setPassword(4321);
    main.setBaudRate(2);
    main.setAlarmLinkModuleError(0, output);
    g.master.pv.setPVMaximumPower(310);
    g.master.pv.setPVNominalWorkCellTemp(470);
    g.master.temp.setCh1SetPoint1(-55);
    g.master.temp.setCh1Delay(90);
    g.master.sms.setLingua(2);
    g.master.sms.setSMSNumber(0, QStringLiteral("+393331234567"));
    g.master.sms.setControlloSMS(0, 3);
    CResetCmd& reset = g.master.reset;
    reset.setListResetCmd(0x15);

    std::vector<IModuleProgramMemory*> objects = {
        &g.empty, &string, &stringC,     &environment,   &io,
        &ioA,     &main,   &g.master.pv, &g.master.temp, &g.master.sms};
    std::vector<std::vector<QByteArray>> before;
    for (IModuleProgramMemory* object : objects)
        before.push_back(ModuleImages(*object));
    CLinkAlarm& link = g.link;
    EXPECT_EQ(link.TypeDigOut(4, 0), 255);

    CWizardTabs wizard;
    const std::vector<PageOver> pages = g.Pages();
    AddPages(wizard, pages);
    NextToTheEnd(wizard, static_cast<int>(pages.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i]->ClassName().toStdString());
        EXPECT_EQ(ModuleImages(*objects[i]), before[i]);
    }
    EXPECT_EQ(link.TypeDigOut(4, 0), CQdxOParameter::AlarmOutput) << "the table came back from its page";
    EXPECT_EQ(link.TypeDigOut(4, 1), CQdxOParameter::TimedOutput);
    EXPECT_EQ(link.DigInUse(6, 2), 1);
    EXPECT_EQ(main.AlarmLinkModuleError(0), output) << "the master's link kept its alarm output";
    EXPECT_EQ(reset.ListResetCmd(), 0x15);
}

} // namespace
