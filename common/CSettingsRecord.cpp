#include "common/CSettingsRecord.h"

bool CSettingsRecord::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    if (m_Copies == Copies::BetweenEqualNames)
        return ICopyClass::VerifySameClass(Dst, Src);
    // The interactive and the scheduled record: either name contains the
    // other, case counting.
    const QString dst = Dst.ClassName();
    const QString src = Src.ClassName();
    return dst.contains(src) || src.contains(dst);
}
