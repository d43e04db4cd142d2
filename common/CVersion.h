#pragma once

#include "platform/ProgramError.h"
#include "platform/VersionResource.h"

#include <QDateTime>
#include <QString>

// The version facts of an executable file, read from the version block the
// build compiles into it. Empty until Create succeeds; an empty object gives
// empty texts, zero numbers and a null time stamp.
class CVersion {
public:
    // Raises ProgramError when the file cannot be read; a file without a
    // version block leaves the object empty without an error.
    void Create(const QString& sExeNameA);
    void setExeName(const QString& sExeName);
    QString ExeName() const { return m_ExeName; }

    QString FullFileVersion() const;
    QString FullProductVersion() const;
    qint32 FileVersionMajor() const;
    qint32 FileVersionMinor() const;
    qint32 ProductVersionMajor() const;
    qint32 ProductVersionMinor() const;
    qint32 BuildOptions() const;
    QString BuildString() const;
    QString Environment() const;
    QString ExeType() const;
    QDateTime TimeStamp() const;

    QString Company() const;
    QString Comments() const;
    QString Description() const;
    QString ProductVersionString() const;
    QString FileVersionString() const;
    QString InternalName() const;
    QString Copyright() const;
    QString Trademarks() const;
    QString OriginalFilename() const;
    QString PrivateBuild() const;
    QString ProductName() const;
    QString ProductVersion() const;
    QString SpecialBuild() const;
    QString Custom(const QString& sCustom) const;

    // The tables behind the properties, as functions of the record's words.
    // Four 16-bit parts, each read as signed, joined by ".".
    static QString fullVersion(quint32 high, quint32 low);
    static QString buildString(quint32 flags);
    static QString environmentText(quint32 os);
    static QString exeTypeText(quint32 type, quint32 subtype);
    // A file time (100 ns ticks since 1601, UTC) in local time; null when both
    // words are zero or the time is out of range.
    static QDateTime fileTime(quint32 high, quint32 low);
    // The error Create raises for a system error code.
    static ProgramError versionError(qint32 code);

private:
    void ClearVersionInfo();
    [[noreturn]] static void RaiseVersionError(qint32 code);
    bool held() const { return m_Data.status() == VersionResource::Status::Block; }
    quint32 word(VersionResource::Word w) const { return m_Data.word(w); }
    QString stringValue(const QString& key) const;

    QString m_ExeName;
    VersionResource m_Data;
};
