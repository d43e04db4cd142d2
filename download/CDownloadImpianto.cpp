#include "download/CDownloadImpianto.h"

#include "common/CKeyReader.h"

namespace {
const QString IDImpiantoKey = QStringLiteral("m_IDImpianto");
const QString NomeImpiantoKey = QStringLiteral("m_NomeImpianto");
const QString SelectGruppoKey = QStringLiteral("m_SelectGruppo");
const QString IDGruppoKey = QStringLiteral("m_IDGruppo");
} // namespace

void CDownloadImpianto::GetData(CDownloadImpianto& target) const {
    if (VerifySameClass(target, *this))
        target.m_Values = m_Values;
}

void CDownloadImpianto::SetData(const CDownloadImpianto& source) {
    if (VerifySameClass(*this, source))
        m_Values = source.m_Values;
}

bool CDownloadImpianto::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    return ClassNamesRelated(Dst, Src);
}

void CDownloadImpianto::LoadData(const QString& NomeFile) {
    m_CopyClass.LoadData(NomeFile);
    CKeyReader keys(m_CopyClass, ClassName());
    keys.Key(IDImpiantoKey, m_Values.IDImpianto);
    keys.Key(NomeImpiantoKey, m_Values.NomeImpianto);
    keys.Key(SelectGruppoKey, m_Values.SelectGruppo);
    keys.Key(IDGruppoKey, m_Values.IDGruppo);
    keys.Finish();
}

void CDownloadImpianto::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    m_CopyClass.SaveVariable(IDImpiantoKey, m_Values.IDImpianto, ClassName());
    m_CopyClass.SaveVariable(NomeImpiantoKey, m_Values.NomeImpianto, ClassName());
    m_CopyClass.SaveVariable(SelectGruppoKey, m_Values.SelectGruppo, ClassName());
    m_CopyClass.SaveVariable(IDGruppoKey, m_Values.IDGruppo, ClassName());
}
