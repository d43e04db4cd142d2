#include "download/CFileDirManager.h"

#include "common/CKeyReader.h"

namespace {
const QString DataDownloadKey = QStringLiteral("m_bDataDownload");
const QString FileNameDataKey = QStringLiteral("m_FileNameData");
const QString FileNameEventKey = QStringLiteral("m_FileNameEvent");
const QString EventDownloadKey = QStringLiteral("m_bEventDownload");
const QString DataFileNameModeKey = QStringLiteral("m_DataFileNameMode");
const QString EventFileNameModeKey = QStringLiteral("m_EventFileNameMode");
const QString DirDataFilesXLSKey = QStringLiteral("m_DirDataFilesXLS");
const QString DirEventFilesXLSKey = QStringLiteral("m_DirEventFilesXLS");
const QString DownloadModeKey = QStringLiteral("m_DownloadMode");
const QString StartDateKey = QStringLiteral("m_StartDate");
const QString EndDateKey = QStringLiteral("m_EndDate");
} // namespace

void CFileDirManager::GetData(CFileDirManager& target) const {
    if (VerifySameClass(target, *this))
        target.m_Values = m_Values;
}

void CFileDirManager::SetData(const CFileDirManager& source) {
    if (VerifySameClass(*this, source))
        m_Values = source.m_Values;
}

bool CFileDirManager::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    return ClassNamesRelated(Dst, Src);
}

void CFileDirManager::LoadData(const QString& NomeFile) {
    m_CopyClass.LoadData(NomeFile);
    CKeyReader keys(m_CopyClass, ClassName());
    keys.Key(DataDownloadKey, m_Values.DataDownload);
    keys.Key(FileNameDataKey, m_Values.FileNameData);
    keys.Key(FileNameEventKey, m_Values.FileNameEvent);
    keys.Key(EventDownloadKey, m_Values.EventDownload);
    keys.Key(DataFileNameModeKey, m_Values.DataFileNameMode);
    keys.Key(EventFileNameModeKey, m_Values.EventFileNameMode);
    keys.Key(DirDataFilesXLSKey, m_Values.DirDataFilesXLS);
    keys.Key(DirEventFilesXLSKey, m_Values.DirEventFilesXLS);
    keys.Key(DownloadModeKey, m_Values.DownloadMode);
    keys.Key(StartDateKey, m_Values.StartDate);
    keys.Key(EndDateKey, m_Values.EndDate);
    keys.Finish();
}

void CFileDirManager::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    const QString section = ClassName();
    m_CopyClass.SaveVariable(DataDownloadKey, m_Values.DataDownload, section);
    m_CopyClass.SaveVariable(FileNameDataKey, m_Values.FileNameData, section);
    m_CopyClass.SaveVariable(FileNameEventKey, m_Values.FileNameEvent, section);
    m_CopyClass.SaveVariable(EventDownloadKey, m_Values.EventDownload, section);
    m_CopyClass.SaveVariable(DataFileNameModeKey, m_Values.DataFileNameMode, section);
    m_CopyClass.SaveVariable(EventFileNameModeKey, m_Values.EventFileNameMode, section);
    m_CopyClass.SaveVariable(DirDataFilesXLSKey, m_Values.DirDataFilesXLS, section);
    m_CopyClass.SaveVariable(DirEventFilesXLSKey, m_Values.DirEventFilesXLS, section);
    m_CopyClass.SaveVariable(DownloadModeKey, m_Values.DownloadMode, section);
    m_CopyClass.SaveVariable(StartDateKey, m_Values.StartDate, section);
    m_CopyClass.SaveVariable(EndDateKey, m_Values.EndDate, section);
}
