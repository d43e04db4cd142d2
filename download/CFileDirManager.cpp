/*
 * Copies, loads and saves one set of download options. GetData and SetData move the whole Values
 * struct in one assignment once VerifySameClass agrees, while LoadData and SaveData both go
 * through the binding table that Keys builds, so an option listed there is read and written under
 * the same name.
 */
#include "download/CFileDirManager.h"

#include "common/CKeyTable.h"

void CFileDirManager::GetData(CFileDirManager& target) const {
    if (VerifySameClass(target, *this))
        target.m_Values = m_Values;
}

void CFileDirManager::SetData(const CFileDirManager& source) {
    if (VerifySameClass(*this, source))
        m_Values = source.m_Values;
}

// The table holds pointers into this object, so it is built for one call and must not outlive the
// object.
CKeyTable CFileDirManager::Keys() {
    Values& v = m_Values;
    return {{QStringLiteral("m_bDataDownload"), &v.DataDownload},
            {QStringLiteral("m_FileNameData"), &v.FileNameData},
            {QStringLiteral("m_FileNameEvent"), &v.FileNameEvent},
            {QStringLiteral("m_bEventDownload"), &v.EventDownload},
            {QStringLiteral("m_DataFileNameMode"), &v.DataFileNameMode},
            {QStringLiteral("m_EventFileNameMode"), &v.EventFileNameMode},
            {QStringLiteral("m_DirDataFilesXLS"), &v.DirDataFilesXLS},
            {QStringLiteral("m_DirEventFilesXLS"), &v.DirEventFilesXLS},
            {QStringLiteral("m_DownloadMode"), &v.DownloadMode},
            {QStringLiteral("m_StartDate"), &v.StartDate},
            {QStringLiteral("m_EndDate"), &v.EndDate}};
}

void CFileDirManager::LoadData(const QString& NomeFile) {
    Keys().Load(Store(), NomeFile, ClassName());
}

void CFileDirManager::SaveData(const QString& NomeFile) {
    Keys().Save(Store(), NomeFile, ClassName());
}
