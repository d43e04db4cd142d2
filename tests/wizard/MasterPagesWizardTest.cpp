// The master's pages in one wizard, passed with Next to the end without a
// change: every object comes back with the memory image it went in with.
#include "model/CLinkAlarm.h"
#include "model/CMemoryParameterObject.h"
#include "tests/support/PageScript.h"
#include "tests/support/TestTrace.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/ProgramFont.h"
#include "wizard/FWQdxMMainParameter.h"
#include "wizard/FWQdxMPVParameter.h"
#include "wizard/FWQdxMSMSModem.h"
#include "wizard/FWQdxMTempParameter.h"
#include "wizard/FWResetCmd.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<QByteArray> Images(CMemoryParameterObject& object) {
    std::vector<QByteArray> images;
    for (qint16 n = 0; n < object.TotalAddressGroup(); ++n) {
        // Room for the widest group; bytes beyond a group stay zero on both sides.
        QByteArray image(2 * qMax<int>(object.TotalWordGroup(n), 256), '\0');
        EXPECT_TRUE(object.ConvertUserSetupToMemorySetup(n, image)) << n;
        images.push_back(image);
    }
    return images;
}

TEST(MasterPagesWizardTest, NextToTheEndWithoutChangesKeepsEveryMemoryImage) {
    TestTrace trace;
    InitProgramFont();
    CLinkAlarm link;
    link.setTypeDigOut(0, 1, CLinkAlarm::AlarmOutput);
    const qint16 output = static_cast<qint16>(CLinkAlarm::LinkCode(0, 1));

    CQdxMMainParameter main;
    main.setLinkAlarm(&link);
    main.setTotalQdxS(2);
    main.setQdxPPresent(1);
    main.setTipoComunicazione(2);
    main.setDataOra(1);
    main.setDayLightSaving(1);
    main.setDataLogEnable(1);
    main.setDataLogTimeInt(4);
    main.setDCACEfficiencyEnable(1);
    main.setSourceACEnergy(1);
    main.setEnergyCounterInstr(3);
    main.setDigitalInputPrescaler(250);
    main.setPVEfficiencyEnable(1);
    main.setPVEfficiencyCalcType(2);
    main.setStringControlFunction(1);
    main.setPassword(4321);
    main.setBaudRate(2);
    main.setAlarmLinkModuleError(0, output);
    main.setAlarmLinkTheftFibraOttica(output);
    main.setAlarmNegativeCurrentString(1);

    CQdxMPVParameter pv;
    pv.setLinkAlarm(&link);
    pv.setStringControlFunction(1);
    pv.setPVEfficiencyEnable(1);
    pv.setPVEfficiencyCalcType(2);
    pv.setPVMaximumPower(310);
    pv.setPVPowerTempCoeff(-430);
    pv.setPVNominalWorkCellTemp(470);
    pv.setStringControlWindowAlarm(150);

    CQdxMTempParameter temp;
    temp.setLinkAlarm(&link);
    temp.setFunctInputChannel(1);
    temp.setProbeConnect(CQdxMTempParameter::ProbeOnInput1);
    temp.setProbeTempType(2);
    temp.setCh1AlarmLink(output);
    temp.setCh1SetPoint1(-55);
    temp.setCh1SetPoint2(700);
    temp.setCh1Delay(90);

    CQdxMSMSModem sms;
    sms.setLingua(2);
    sms.setGlobalEnableSMS(1);
    sms.setSMSNumber(0, QStringLiteral("+393331234567"));
    sms.setControlloSMS(0, 3);
    sms.setSMSNumber(3, QStringLiteral("0451234"));
    sms.setControlloSMS(3, 2);

    CResetCmd reset;
    reset.setListResetCmd(0x15);

    const auto mainImages = Images(main), pvImages = Images(pv), tempImages = Images(temp),
               smsImages = Images(sms);

    FWQdxMMainParameter mainPage;
    FWQdxMPVParameter pvPage;
    FWQdxMTempParameter tempPage;
    FWQdxMSMSModem smsPage;
    FWResetCmd resetPage;
    FWFinalSetupMessage closing;
    CWizardTabs wizard;
    wizard.Add(&mainPage, &main);
    wizard.Add(&pvPage, &pv);
    wizard.Add(&tempPage, &temp);
    wizard.Add(&smsPage, &sms);
    wizard.Add(&resetPage, &reset);
    wizard.Add(&closing, nullptr);
    PageScript script;
    for (int i = 0; i < 5; ++i)
        script.Then([](QWidget& w) { PageScript::Click(w, "cmdNext"); });
    script.Then([](QWidget& w) { PageScript::Click(w, "cmdEnd"); });
    EXPECT_EQ(wizard.Start(), 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Shown(), QStringList({"FWQdxMMainParameter", "FWQdxMPVParameter", "FWQdxMTempParameter",
                                           "FWQdxMSMSModem", "FWResetCmd", "FWFinalSetupMessage"}));

    EXPECT_EQ(Images(main), mainImages);
    EXPECT_EQ(Images(pv), pvImages);
    EXPECT_EQ(Images(temp), tempImages);
    EXPECT_EQ(Images(sms), smsImages);
    EXPECT_EQ(reset.ListResetCmd(), 0x15);
}

} // namespace
