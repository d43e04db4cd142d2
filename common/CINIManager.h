#pragma once

#include "platform/ProgramError.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Typed values in one INI file. Every read returns the caller's default when
// the key is missing; every write replaces or adds one key.
// Reals and dates are written in one invariant form ("1.5", "2005-10-22" or
// "2005-10-22 17:22:20") and read in that form or the user's regional one, so
// a file reads the same under every regional setting.
// Conversion failures raise ProgramError: 13 for a text that is not a value
// of the type, 6 for a number out of its range.
class CINIManager {
public:
    void Create(const QString& path) { m_FileName = path; }
    const QString& FileName() const { return m_FileName; }
    void setFileName(const QString& path) { m_FileName = path; }

    // The optional sign and the leading decimal digits of the value, clamped
    // to 32 bits; 0 when there are none ("0x1F" is 0). Never fails.
    qint32 INIGetLong(const QString& Section, const QString& Key, qint32 lDefault) const;
    // A key with an empty value gives an empty text, not the default.
    QString INIGetString(const QString& Section, const QString& Key, const QString& sDefault) const;
    float INIGetSingle(const QString& Section, const QString& Key, float fDefault) const;
    qint16 INIGetInt(const QString& Section, const QString& Key, qint16 iDefault) const;
    // True only for a number equal to 1 ("1", "1.0"); false for any other number.
    bool INIGetBool(const QString& Section, const QString& Key, bool bDefault) const;
    QDateTime INIGetDate(const QString& Section, const QString& Key, const QDateTime& DateDefault) const;

    // False when the section (key) is absent, or when the file cannot be written.
    bool INIDelSection(const QString& Section);
    bool INIDelKey(const QString& Section, const QString& Key);
    // Names compared without regard to case; an empty name is never there.
    bool INISectionExist(const QString& Section) const;
    bool INIKeyExist(const QString& Section, const QString& Key) const;

    // True when the file was written.
    bool INIAddKeyString(const QString& Section, const QString& Key, const QString& Value);
    // A negative value writes nothing and gives false.
    bool INIAddKeyLong(const QString& Section, const QString& Key, qint32 Value);
    bool INIAddKeySingle(const QString& Section, const QString& Key, float Value);
    bool INIAddKeyInt(const QString& Section, const QString& Key, qint16 Value);
    // "1" or "0".
    bool INIAddKeyBool(const QString& Section, const QString& Key, bool Value);
    bool INIAddKeyDate(const QString& Section, const QString& Key, const QDateTime& Value);

    // The text forms of the values the program stores for itself, shared with
    // the per-user settings store.
    // Shortest text that reads back as the same float, with '.'.
    static QString SingleText(float value);
    // "yyyy-MM-dd", plus " HH:mm:ss" when the time is not midnight. An invalid
    // date or time stands for day zero (30 Dec 1899) or midnight.
    static QString DateText(const QDateTime& value);
    // The number in the invariant or the regional form; no value when the text
    // is not a number; an infinite value when it is out of the range of a double.
    static std::optional<double> TextToNumber(const QString& text);
    // Conversions that raise ProgramError from `source`; `place` tells the
    // user where the text was read. Reals round half to even into integers.
    static qint16 TextToInt(const QString& text, const QString& source, const QString& place);
    static qint32 TextToLong(const QString& text, const QString& source, const QString& place);
    static float TextToSingle(const QString& text, const QString& source, const QString& place);
    static QDateTime TextToDate(const QString& text, const QString& source, const QString& place);
    // Error 13 for a text that is not `expected` ("a number", "a date", ...).
    static ProgramError TypeMismatch(const QString& text, const QString& source, const QString& place,
                                     const QString& expected);

private:
    QString Place(const QString& Section, const QString& Key) const;

    QString m_FileName;
};
