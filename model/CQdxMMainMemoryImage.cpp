/*
 * Converts the master's settings to and from device words, one address group at a time.
 * FillAddressGroups publishes the layout from the Groups table, and Write and Read then use the
 * position in that table as the group number. The three therefore have to change together: a group
 * moved or inserted in the table shifts the case numbers in both switches. Group 5 has its own
 * pair of helpers because its last word combines three settings in one code.
 */
#include "model/CQdxMMainMemoryImage.h"

#include "common/MUtility.h"
#include "model/AddressGroupTable.h"
#include "model/CQdxMMainParameter.h"
#include "model/MemoryImage.h"

namespace {
// First register and number of 16-bit words of a group; {80, 4} covers registers 80 to 83.
struct Group {
    qint16 start;
    qint16 words;
};

constexpr Group Groups[CQdxMMainMemoryImage::GroupCount] = {{80, 4},  {85, 1},  {91, 3},    {95, 2},
                                                            {99, 4},  {121, 7}, {130, 1},   {137, 1},
                                                            {138, 3}, {144, 1}, {0x5020, 1}};

// Low byte of register 127: 0 BOS efficiency off, 1 on with the master's pulse
// input, 2..4 on with the energy meter of that model code.
constexpr quint8 EnergyOff = 0;
constexpr quint8 EnergyFromPulseInput = 1;
constexpr qint16 DefaultEnergyMeter = 2;
// Offsets in the image of group 5: bytes 12 and 13 form word 6, which is register 121 + 6 = 127.
constexpr int EnergySourceByte = 12;
constexpr int ReservedByte = 13;
} // namespace

// Adds the groups in table order, which makes the index in the address table equal to the case
// number in Write and Read.
void CQdxMMainMemoryImage::FillAddressGroups(AddressGroupTable& groups) {
    for (const Group& group : Groups)
        groups.Add(group.start, group.words);
}

// The caller supplies ab large enough for the group, two bytes per word: 8 bytes for group 0, 14
// for group 5.
void CQdxMMainMemoryImage::Write(const CQdxMMainParameter& p, qint16 nGroup, QByteArray& ab) {
    const auto& v = p.m_Values;
    switch (nGroup) {
    case 0:
        MemoryImage::SetWord(ab, 0, v.Password);
        // Register 81 takes this constant; Read skips word 1 of the group for that reason.
        MemoryImage::SetWord(ab, 1, 1);
        MemoryImage::SetWord(ab, 2, v.DigitalInputPrescaler);
        MemoryImage::SetWord(ab, 3, v.UnitaIngFormat);
        break;
    case 1:
        // Register 85 carries the same setting as register 83, the last word of group 0. When both
        // groups are read, the one read last decides the value.
        MemoryImage::SetWord(ab, 0, v.UnitaIngFormat);
        break;
    case 2:
        MemoryImage::SetWord(ab, 0, v.PVEfficiencyEnable);
        MemoryImage::SetWord(ab, 1, v.PVEfficiencyCalcType);
        MemoryImage::SetWord(ab, 2, v.StringControlFunction);
        break;
    case 3:
        MemoryImage::SetWord(ab, 0, v.DataLogEnable);
        MemoryImage::SetWord(ab, 1, v.DataLogTimeInt);
        break;
    case 4:
        MemoryImage::SetWord(ab, 0, v.BaudRate);
        // Register 100 is sent as zero and skipped by Read.
        MemoryImage::SetWord(ab, 1, 0);
        MemoryImage::SetWord(ab, 2, v.ClockFormat);
        MemoryImage::SetWord(ab, 3, v.DayLightSaving);
        break;
    case 5:
        WriteDaylightAndEnergy(p, ab);
        break;
    case 6:
        // Both links share register 130, one byte each, so a code keeps its low byte alone and
        // comes back as 0..255.
        MemoryImage::SetByte(ab, 0, LoByte(v.AlarmLinkModuleError[0]));
        MemoryImage::SetByte(ab, 1, LoByte(v.AlarmLinkModuleError[1]));
        break;
    case 7:
        MemoryImage::SetWord(ab, 0, 1);
        break;
    case 8:
        for (int k = 0; k < CQdxMMainParameter::InputMaskCount; ++k)
            MemoryImage::SetWord(ab, k, v.DigInUseMask[k]);
        break;
    case 9:
        MemoryImage::SetWord(ab, 0, v.AlarmLinkTheftFibraOttica);
        break;
    case 10:
        MemoryImage::SetWord(ab, 0, v.AlarmNegativeCurrentString);
        break;
    default:
        break;
    }
}

// Changes just the settings carried by the given group, so a full picture of the device needs
// every group read. Values are taken as they come, with no range check.
void CQdxMMainMemoryImage::Read(CQdxMMainParameter& p, qint16 nGroup, const QByteArray& ab) {
    auto& v = p.m_Values;
    switch (nGroup) {
    case 0:
        v.Password = MemoryImage::Word(ab, 0);
        v.DigitalInputPrescaler = MemoryImage::Word(ab, 2);
        v.UnitaIngFormat = MemoryImage::Word(ab, 3);
        break;
    case 1:
        v.UnitaIngFormat = MemoryImage::Word(ab, 0);
        break;
    case 2:
        v.PVEfficiencyEnable = MemoryImage::Word(ab, 0);
        v.PVEfficiencyCalcType = MemoryImage::Word(ab, 1);
        v.StringControlFunction = MemoryImage::Word(ab, 2);
        break;
    case 3:
        v.DataLogEnable = MemoryImage::Word(ab, 0);
        v.DataLogTimeInt = MemoryImage::Word(ab, 1);
        break;
    case 4:
        v.BaudRate = MemoryImage::Word(ab, 0);
        v.ClockFormat = MemoryImage::Word(ab, 2);
        v.DayLightSaving = MemoryImage::Word(ab, 3);
        break;
    case 5:
        ReadDaylightAndEnergy(p, ab);
        break;
    case 6:
        v.AlarmLinkModuleError[0] = MemoryImage::Byte(ab, 0);
        v.AlarmLinkModuleError[1] = MemoryImage::Byte(ab, 1);
        break;
    case 7:
        // Register 137 carries nothing back; reading it means the device answered.
        v.ErrorStringNotConnected = 1;
        break;
    case 8:
        for (int k = 0; k < CQdxMMainParameter::InputMaskCount; ++k)
            v.DigInUseMask[k] = MemoryImage::Word(ab, k);
        break;
    case 9:
        v.AlarmLinkTheftFibraOttica = MemoryImage::Word(ab, 0);
        break;
    case 10:
        v.AlarmNegativeCurrentString = MemoryImage::Word(ab, 0);
        break;
    default:
        break;
    }
}

void CQdxMMainMemoryImage::WriteDaylightAndEnergy(const CQdxMMainParameter& p, QByteArray& ab) {
    const auto& v = p.m_Values;
    MemoryImage::SetWord(ab, 0, v.MonthSolarToLegal);
    MemoryImage::SetWord(ab, 1, v.SundaySolarToLegal);
    MemoryImage::SetWord(ab, 2, v.HourSolarToLegal);
    MemoryImage::SetWord(ab, 3, v.MonthLegalToSolar);
    MemoryImage::SetWord(ab, 4, v.SundayLegalToSolar);
    MemoryImage::SetWord(ab, 5, v.HourLegalToSolar);
    // Off is written first and replaced below when the measurement is on, so the byte is defined
    // in every case. With DCACEfficiencyEnable 1, source 0 gives code 1, and source 1 with meter 3
    // gives code 3.
    MemoryImage::SetByte(ab, EnergySourceByte, EnergyOff);
    MemoryImage::SetByte(ab, ReservedByte, 0);
    // Only exactly 1 switches the measurement on.
    if (v.DCACEfficiencyEnable == 1)
        MemoryImage::SetByte(ab, EnergySourceByte,
                             v.SourceACEnergy == 0 ? EnergyFromPulseInput : LoByte(v.EnergyCounterInstr));
}

void CQdxMMainMemoryImage::ReadDaylightAndEnergy(CQdxMMainParameter& p, const QByteArray& ab) {
    auto& v = p.m_Values;
    v.MonthSolarToLegal = MemoryImage::Word(ab, 0);
    v.SundaySolarToLegal = MemoryImage::Word(ab, 1);
    v.HourSolarToLegal = MemoryImage::Word(ab, 2);
    v.MonthLegalToSolar = MemoryImage::Word(ab, 3);
    v.SundayLegalToSolar = MemoryImage::Word(ab, 4);
    v.HourLegalToSolar = MemoryImage::Word(ab, 5);
    const quint8 code = MemoryImage::Byte(ab, EnergySourceByte);
    // Reverses the code, given as enable, source, meter: 0 gives 0, 0, 2; 1 gives 1, 0, 2; 3 gives
    // 1, 1, 3.
    v.DCACEfficiencyEnable = code > EnergyOff ? 1 : 0;
    // Source and meter are reset first, so an earlier meter choice does not survive a code that
    // names no meter. A meter code has to be above 1 to be told apart from off and pulse input.
    v.SourceACEnergy = 0;
    v.EnergyCounterInstr = DefaultEnergyMeter;
    if (code > EnergyFromPulseInput) {
        v.SourceACEnergy = 1;
        v.EnergyCounterInstr = code;
    }
    // Set here as well as by group 7, so reading either group marks the device as having answered.
    v.ErrorStringNotConnected = 1;
}
