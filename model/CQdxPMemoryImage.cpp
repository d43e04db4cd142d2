/*
 * Converts the settings of a CQdxPParameter to and from the bytes of its device block, one address
 * group per call. Write and Read walk the same pointer table from BlockWords, so both directions
 * share one word order.
 */
#include "model/CQdxPMemoryImage.h"

#include "model/AddressGroupTable.h"
#include "model/CQdxPParameter.h"
#include "model/MemoryImage.h"

namespace {
// Follows directly on words 0..25, which come from the pointer table.
constexpr int ModuleErrorWord = 26;
}

void CQdxPMemoryImage::FillAddressGroups(AddressGroupTable& groups) {
    groups.Add(0, SettingsWords);
    // Starts at word 27, right after group 0.
    groups.Add(SettingsWords, 1);
}

void CQdxPMemoryImage::Write(const CQdxPParameter& p, qint16 nGroup, QByteArray& ab) {
    switch (nGroup) {
    case SettingsGroup: {
        const auto words = CQdxPParameter::BlockWords(p.m_Values);
        for (int k = 0; k < CQdxPParameter::BlockWordCount; ++k)
            MemoryImage::SetWord(ab, k, *words[k]);
        MemoryImage::SetWord(ab, ModuleErrorWord, p.PackedModuleErrorLinks());
        break;
    }
    case ProbeGroup:
        // Positions count from the start of the group's own image, so block word 27 is word 0
        // here.
        MemoryImage::SetWord(ab, 0, p.m_Values.ProbeConnect);
        break;
    default:
        break;
    }
}

void CQdxPMemoryImage::Read(CQdxPParameter& p, qint16 nGroup, const QByteArray& ab) {
    switch (nGroup) {
    case SettingsGroup: {
        const auto words = CQdxPParameter::BlockWords(p.m_Values);
        // Word 3 points at the same PVUnitaIng as word 1; reading it would let the copy overwrite
        // the value just taken from word 1.
        for (int k = 0; k < CQdxPParameter::BlockWordCount; ++k)
            if (k != CQdxPParameter::UnitCopyWord)
                *words[k] = MemoryImage::Word(ab, k);
        p.SplitModuleErrorLinks(MemoryImage::Word(ab, ModuleErrorWord));
        break;
    }
    case ProbeGroup:
        p.m_Values.ProbeConnect = MemoryImage::Word(ab, 0);
        break;
    default:
        break;
    }
}
