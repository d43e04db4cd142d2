/*
 * Converts a string module's settings to and from the byte image of its device block. Write and
 * Read walk the same positions in the same order, so a change to one has to be mirrored in the
 * other and in the constants they share. The slots with set-points go through a loop over a slot
 * table; string control, panel and module-error values follow at fixed places.
 */
#include "model/CQdxSMemoryImage.h"

#include "common/MUtility.h"
#include "model/CQdxSParameter.h"
#include "model/MemoryImage.h"

namespace {
// The slots with set-points, in the order of the block: voltage first.
constexpr qint16 BlockSlots[] = {CQdxSParameter::SlotVoltage, CQdxSParameter::SlotCurrent,
                                 CQdxSParameter::SlotPower, CQdxSParameter::SlotStringEfficiency};
constexpr int StringControlWord = 17;
constexpr int WidthWord = 19;
constexpr int HeightWord = 20;
constexpr int PanelsWord = 21;
constexpr int AreaWord = 22;
// Byte 48 opens word 24, right after the two words of the area (22 and 23); four links of one byte
// end at byte 51, the last of the 26 words.
constexpr int ModuleErrorByte = 48;
} // namespace

void CQdxSMemoryImage::CheckSize(const QByteArray& ab) {
    // Reading the last word raises the range error of a short image.
    MemoryImage::Word(ab, CQdxSParameter::BlockWords - 1);
}

void CQdxSMemoryImage::Write(const CQdxSParameter& p, QByteArray& ab) {
    CheckSize(ab);
    MemoryImage::SetWord(ab, 0, p.m_ModuleType);
    // Four slots of four words fill words 1 to 16, so the counter ends at 17, where
    // StringControlWord takes over.
    int word = 1;
    for (const qint16 slot : BlockSlots) {
        MemoryImage::SetWord(ab, word++, p.m_AlarmLink[slot]);
        MemoryImage::SetWord(ab, word++, p.m_SetPoint1[slot]);
        MemoryImage::SetWord(ab, word++, p.m_SetPoint2[slot]);
        MemoryImage::SetWord(ab, word++, p.m_Delay[slot]);
    }
    MemoryImage::SetWord(ab, StringControlWord, p.m_AlarmLink[CQdxSParameter::SlotStringControl]);
    MemoryImage::SetWord(ab, StringControlWord + 1, p.m_Delay[CQdxSParameter::SlotStringControl]);
    MemoryImage::SetWord(ab, WidthWord, p.m_PVWidthPanel);
    MemoryImage::SetWord(ab, HeightWord, p.m_PVHeightPanel);
    MemoryImage::SetWord(ab, PanelsWord, p.m_PVTotalPanel);
    MemoryImage::SetLong(ab, AreaWord, p.m_PVTotalPanelArea);
    // A link of 300 goes out as 44, its low byte.
    for (int e = 0; e < CQdxSParameter::ModuleErrorCount; ++e)
        MemoryImage::SetByte(ab, ModuleErrorByte + e, LoByte(p.m_AlarmLinkModuleError[e]));
}

void CQdxSMemoryImage::Read(CQdxSParameter& p, const QByteArray& ab) {
    CheckSize(ab);
    p.m_ModuleType = MemoryImage::Word(ab, 0);
    int word = 1;
    for (const qint16 slot : BlockSlots) {
        p.m_AlarmLink[slot] = MemoryImage::Word(ab, word++);
        p.m_SetPoint1[slot] = MemoryImage::Word(ab, word++);
        p.m_SetPoint2[slot] = MemoryImage::Word(ab, word++);
        p.m_Delay[slot] = MemoryImage::Word(ab, word++);
    }
    p.m_AlarmLink[CQdxSParameter::SlotStringControl] = MemoryImage::Word(ab, StringControlWord);
    p.m_Delay[CQdxSParameter::SlotStringControl] = MemoryImage::Word(ab, StringControlWord + 1);
    p.m_PVWidthPanel = MemoryImage::Word(ab, WidthWord);
    p.m_PVHeightPanel = MemoryImage::Word(ab, HeightWord);
    p.m_PVTotalPanel = MemoryImage::Word(ab, PanelsWord);
    p.m_PVTotalPanelArea = MemoryImage::Long(ab, AreaWord);
    for (int e = 0; e < CQdxSParameter::ModuleErrorCount; ++e)
        p.m_AlarmLinkModuleError[e] = MemoryImage::Byte(ab, ModuleErrorByte + e);
    // The block does not tell the units of its panel sizes; they stay open until DeclarePVUnitaIng
    // or the next setPVUnitaIng.
    p.m_SizeUnits.ReadFromPlant();
}
