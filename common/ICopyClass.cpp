/*
 * Saves and loads single named values for a class, either in an INI file through m_INI or in the
 * SettingsStore. Each working SaveVariable and LoadVariable overload first settles the section
 * through SectionFor, then asks UsesIniFile() which store to use. The two sides must stay in step:
 * what an overload writes as text, its reading twin must be able to convert back. LoadData and
 * SaveData here only choose the file and move no values.
 */
#include "common/ICopyClass.h"

#include "platform/SettingsStore.h"

namespace {

// Handed to the converters together with Place(), so that a failed conversion can be traced to
// this class and key.
const QString kSource = QStringLiteral("ICopyClass");

} // namespace

QString ICopyClass::ClassName() const {
    return QString();
}

QString ICopyClass::FileName() const {
    return m_INI.FileName();
}

void ICopyClass::setFileName(const QString& name) {
    m_INI.setFileName(name);
}

// Compares the two arguments only; the object it is called on plays no part. Two objects with
// empty class names count as the same class.
bool ICopyClass::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    return Dst.ClassName() == Src.ClassName();
}

void ICopyClass::SaveDataInADORS(const QVariant&) {}

void ICopyClass::LoadDataFromADORS(const QVariant&) {}

// An empty name keeps the file already set.
void ICopyClass::LoadData(const QString& NomeFile) {
    if (!NomeFile.isEmpty())
        setFileName(NomeFile);
}

void ICopyClass::SaveData(const QString& NomeFile) {
    if (!NomeFile.isEmpty())
        setFileName(NomeFile);
}

void ICopyClass::SetReport(RecordSet&) {}

// The name is set again from FileName() before each use, so the manager works on the file that
// FileName() gives at that moment.
CINIManager& ICopyClass::Ini() {
    m_INI.setFileName(FileName());
    return m_INI;
}

// A non-empty class name wins over the section the caller gives; the given one counts only when
// ClassName() is empty.
QString ICopyClass::SectionFor(const QString& GivenSection) const {
    const QString own = ClassName();
    return own.isEmpty() ? GivenSection : own;
}

QString ICopyClass::Place(const QString& Section, const QString& VarName) {
    // Both names are filled in by one arg() call, so a "%2" inside VarName is not taken for a
    // placeholder, as it would be with chained calls.
    return QStringLiteral("key \"%1\" of section [%2] in the settings store").arg(VarName, Section);
}

// Writes: the result is not looked at, as a failed write of one member must
// not stop the others.

void ICopyClass::SaveVariable(const QString& VarName, qint16 Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Ini().INIAddKeyInt(Section, VarName, Value);
    else
        SettingsStore::SaveSetting(Section, VarName, QString::number(Value));
}

void ICopyClass::SaveVariable(const QString& VarName, qint32 Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Ini().INIAddKeyLong(Section, VarName, Value);
    else
        SettingsStore::SaveSetting(Section, VarName, QString::number(Value));
}

void ICopyClass::SaveVariable(const QString& VarName, float Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Ini().INIAddKeySingle(Section, VarName, Value);
    else
        SettingsStore::SaveSetting(Section, VarName, CINIManager::SingleText(Value));
}

// Stores nothing; the reading twin leaves its argument as it was, so a double keeps the value it
// already had.
void ICopyClass::SaveVariable(const QString&, double, const QString&) {}

void ICopyClass::SaveVariable(const QString& VarName, const QDateTime& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Ini().INIAddKeyDate(Section, VarName, Value);
    else
        SettingsStore::SaveSetting(Section, VarName, CINIManager::DateText(Value));
}

void ICopyClass::SaveVariable(const QString& VarName, const QString& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Ini().INIAddKeyString(Section, VarName, Value);
    else
        SettingsStore::SaveSetting(Section, VarName, Value);
}

// Needed because a C string converts to bool more readily than to QString: without this overload a
// literal would be saved as a Boolean.
void ICopyClass::SaveVariable(const QString& VarName, const char* Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    // The QString overload runs SectionFor again, which is harmless: a settled section comes out
    // unchanged.
    SaveVariable(VarName, QString::fromUtf8(Value), Section);
}

void ICopyClass::SaveVariable(const QString& VarName, bool Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Ini().INIAddKeyBool(Section, VarName, Value);
    else
        SettingsStore::SaveSetting(Section, VarName, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ICopyClass::SaveVariable(const QString&, quint8, const QString&) {}

// Reads: the converted value is assigned only after the conversion succeeded.

void ICopyClass::LoadVariable(const QString& VarName, qint16& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    // The INI branch passes the current Value along with the key. In the settings branch a missing
    // key gives no text, and Value stays as it was.
    if (UsesIniFile()) {
        Value = Ini().INIGetInt(Section, VarName, Value);
    } else if (const auto text = SettingsStore::Setting(Section, VarName)) {
        Value = CINIManager::TextToInt(*text, kSource, Place(Section, VarName));
    }
}

void ICopyClass::LoadVariable(const QString& VarName, qint32& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile()) {
        Value = Ini().INIGetLong(Section, VarName, Value);
    } else if (const auto text = SettingsStore::Setting(Section, VarName)) {
        Value = CINIManager::TextToLong(*text, kSource, Place(Section, VarName));
    }
}

void ICopyClass::LoadVariable(const QString& VarName, float& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile()) {
        Value = Ini().INIGetSingle(Section, VarName, Value);
    } else if (const auto text = SettingsStore::Setting(Section, VarName)) {
        Value = CINIManager::TextToSingle(*text, kSource, Place(Section, VarName));
    }
}

void ICopyClass::LoadVariable(const QString&, double&, const QString&) {}

void ICopyClass::LoadVariable(const QString& VarName, QDateTime& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile()) {
        Value = Ini().INIGetDate(Section, VarName, Value);
    } else if (const auto text = SettingsStore::Setting(Section, VarName)) {
        Value = CINIManager::TextToDate(*text, kSource, Place(Section, VarName));
    }
}

void ICopyClass::LoadVariable(const QString& VarName, QString& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile())
        Value = Ini().INIGetString(Section, VarName, Value);
    else
        Value = SettingsStore::GetSetting(Section, VarName, Value);
}

void ICopyClass::LoadVariable(const QString& VarName, bool& Value, const QString& GivenSection) {
    const QString Section = SectionFor(GivenSection);
    if (UsesIniFile()) {
        Value = Ini().INIGetBool(Section, VarName, Value);
        return;
    }
    // SaveVariable writes "1" or "0", but the words True and False in any case and other numbers
    // are read as well. A stored "1" matches neither word, converts to 1.0 and gives true; "0"
    // gives false.
    const auto text = SettingsStore::Setting(Section, VarName);
    if (!text)
        return;
    const QString word = text->trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        Value = true;
    } else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        Value = false;
    } else if (const auto number = CINIManager::TextToNumber(word)) {
        Value = *number != 0.0;
    } else {
        // Text that is neither word nor number raises, leaving Value untouched. The error gets the
        // stored text before trimming.
        throw CINIManager::TypeMismatch(*text, kSource, Place(Section, VarName), QStringLiteral("a Boolean"));
    }
}

void ICopyClass::LoadVariable(const QString&, quint8&, const QString&) {}
