/*
 * Copies a plant selection between records whose classes agree and moves it to and from the
 * settings store through one key table.
 */
#include "download/CDownloadImpianto.h"

#include "common/CKeyTable.h"

void CDownloadImpianto::GetData(CDownloadImpianto& target) const {
    if (VerifySameClass(target, *this))
        target.m_Values = m_Values;
}

void CDownloadImpianto::SetData(const CDownloadImpianto& source) {
    if (VerifySameClass(*this, source))
        m_Values = source.m_Values;
}

// InterfaceType has no key, so it is neither loaded nor saved, although GetData and SetData copy
// it with the rest.
CKeyTable CDownloadImpianto::Keys() {
    return {{QStringLiteral("m_IDImpianto"), &m_Values.IDImpianto},
            {QStringLiteral("m_NomeImpianto"), &m_Values.NomeImpianto},
            {QStringLiteral("m_SelectGruppo"), &m_Values.SelectGruppo},
            {QStringLiteral("m_IDGruppo"), &m_Values.IDGruppo}};
}

void CDownloadImpianto::LoadData(const QString& NomeFile) {
    Keys().Load(Store(), NomeFile, ClassName());
}

void CDownloadImpianto::SaveData(const QString& NomeFile) {
    Keys().Save(Store(), NomeFile, ClassName());
}
