// The master's pages in one wizard, passed with Next to the end without a
// change: every object comes back with the memory image it went in with.
#include "tests/support/TestTrace.h"
#include "tests/wizard/GroupPages.h"
#include "tests/wizard/ModuleImages.h"
#include "ui/ProgramFont.h"

#include <gtest/gtest.h>

namespace {

TEST(MasterPagesWizardTest, NextToTheEndWithoutChangesKeepsEveryMemoryImage) {
    TestTrace trace;
    InitProgramFont();
    CLinkAlarm link;
    // The output has to be in the table before the wizard runs, so that the links set below point
    // to something the pages can offer.
    link.setTypeDigOut(0, 1, CLinkAlarm::AlarmOutput);
    const qint16 output = static_cast<qint16>(CLinkAlarm::LinkCode(0, 1));

    MasterPages m(&link);
    CQdxMMainParameter& main = m.main;
    main.setTipoComunicazione(2);
    main.setDataOra(1);
    main.setDayLightSaving(1);
    main.setDataLogTimeInt(4);
    main.setDCACEfficiencyEnable(1);
    main.setSourceACEnergy(1);
    main.setEnergyCounterInstr(3);
    main.setDigitalInputPrescaler(250);
    main.setPVEfficiencyEnable(1);
    main.setPVEfficiencyCalcType(2);
    main.setPassword(4321);
    main.setBaudRate(2);
    main.setAlarmLinkModuleError(0, output);
    main.setAlarmLinkTheftFibraOttica(output);
    main.setAlarmNegativeCurrentString(1);

    CQdxMPVParameter& pv = m.pv;
    // The efficiency settings exist in both objects and are set alike, 1 and 2, so the two pages
    // agree.
    pv.setPVEfficiencyEnable(1);
    pv.setPVEfficiencyCalcType(2);
    pv.setPVMaximumPower(310);
    pv.setPVPowerTempCoeff(-430);
    pv.setPVNominalWorkCellTemp(470);
    pv.setStringControlWindowAlarm(150);

    CQdxMTempParameter& temp = m.temp;
    temp.setProbeTempType(2);
    temp.setCh1AlarmLink(output);
    // A negative set-point checks that the sign survives the way through the text box.
    temp.setCh1SetPoint1(-55);
    temp.setCh1SetPoint2(700);
    temp.setCh1Delay(90);

    CQdxMSMSModem& sms = m.sms;
    sms.setLingua(2);
    sms.setSMSNumber(0, QStringLiteral("+393331234567"));
    sms.setControlloSMS(0, 3);
    // Entries 1 and 2 stay unset, so a number that moved to another entry would change the image.
    sms.setSMSNumber(3, QStringLiteral("0451234"));
    sms.setControlloSMS(3, 2);

    CResetCmd& reset = m.reset;
    // 0x15 is binary 10101: the first, third and fifth entries, all within the five the page
    // shows.
    reset.setListResetCmd(0x15);

    // Taken after the last setter and before the wizard starts, as the reference for the
    // comparison at the end. The reset set is compared by its number instead.
    const auto mainImages = ModuleImages(main), pvImages = ModuleImages(pv), tempImages = ModuleImages(temp),
               smsImages = ModuleImages(sms);

    FWFinalSetupMessage closing;
    std::vector<PageOver> pages = m.Pages();
    pages.push_back({&closing, nullptr});
    CWizardTabs wizard;
    AddPages(wizard, pages);
    const QStringList shown = NextToTheEnd(wizard, static_cast<int>(pages.size()));
    // The names prove that each page was really shown and in this order; a page passed over would
    // also leave its object's image unchanged.
    EXPECT_EQ(shown, QStringList({"FWQdxMMainParameter", "FWQdxMPVParameter", "FWQdxMTempParameter",
                                  "FWQdxMSMSModem", "FWResetCmd", "FWFinalSetupMessage"}));

    // Each page has loaded its object into controls and stored it again on the way, so equal
    // images mean that no setting was lost or altered by that round trip.
    EXPECT_EQ(ModuleImages(main), mainImages);
    EXPECT_EQ(ModuleImages(pv), pvImages);
    EXPECT_EQ(ModuleImages(temp), tempImages);
    EXPECT_EQ(ModuleImages(sms), smsImages);
    EXPECT_EQ(reset.ListResetCmd(), 0x15);
}

} // namespace
