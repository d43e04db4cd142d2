#include "platform/DialingSettings.h"

#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"

#include <algorithm>

// The default location's name in every edition, English first, ended by a null.
extern const char* const ixaDefaultLocationNames[];

namespace {
const QString ModemsSection = QStringLiteral("Modems");
const QString LocationsSection = QStringLiteral("DialingLocations");
constexpr int DefaultLocationName = 1632;
constexpr int NeedsName = 1790;
constexpr int NameSyntax = 1791;
constexpr int CountryCodeDigits = 1792;
constexpr int AreaCodeDigits = 1793;
constexpr int PrefixCharacters = 1794;

// Any edition's name for the default location, the running one's included.
bool IsDefaultName(const QString& name) {
    QStringList names{DialingSettings::defaultLocation().Name};
    for (const char* const* each = ixaDefaultLocationNames; *each != nullptr; ++each)
        names.append(QString::fromUtf8(*each));
    return !DialingSettings::findName(names, name).isEmpty();
}

bool IsDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

IniFile Settings() {
    return IniFile(SettingsStore::filePath());
}
} // namespace

QStringList DialingSettings::locationNames() {
    QStringList names;
    for (const Location& location : locations())
        names.append(location.Name);
    return names;
}

QStringList DialingSettings::modemNames() {
    return Settings().keyNames(ModemsSection);
}

QString DialingSettings::modemDevice(const QString& modem) {
    return SettingsStore::GetSetting(ModemsSection, modem).trimmed();
}

QList<DialingSettings::Location> DialingSettings::locations() {
    const IniFile settings = Settings();
    QList<Location> locations;
    for (const QString& name : settings.keyNames(LocationsSection)) {
        const QStringList parts = settings.value(LocationsSection, name).value_or(QString()).split(u';');
        locations.append(
            {name, parts.value(0).trimmed(), parts.value(1).trimmed(), parts.value(2).trimmed()});
    }
    if (locations.isEmpty() && settings.readable())
        locations.append(defaultLocation());
    return locations;
}

DialingSettings::Location DialingSettings::defaultLocation() {
    // A string table without the text still gives the location a name.
    return {StringTable::text(DefaultLocationName).value_or(QString::fromUtf8(ixaDefaultLocationNames[0])),
            {},
            {},
            {}};
}

bool DialingSettings::isStored(const QString& name) {
    return !findName(Settings().keyNames(LocationsSection), name).isEmpty();
}

DialingSettings::Location DialingSettings::findLocation(const QString& name) {
    // Stored names are unique without regard to case, so at most one matches exactly.
    for (const Location& entry : locations()) {
        if (entry.Name == name)
            return entry;
    }
    return {};
}

QString DialingSettings::locationFor(const QString& name) {
    const QList<Location> listed = locations();
    QStringList names;
    for (const Location& location : listed)
        names.append(location.Name);
    if (const QString found = findName(names, name); !found.isEmpty())
        return found;
    // While no location is stored the default is the only one, and its name is
    // the edition's: a name kept by another edition (or a location removed
    // since) means that same default, which dials the number as given.
    if (listed.size() == 1 && !isStored(listed.first().Name))
        return listed.first().Name;
    // Once stored, the default keeps the name of the edition that stored it;
    // the name another edition kept for it still means it, as long as it is
    // the default still: no codes, no prefix.
    if (!IsDefaultName(name))
        return {};
    for (const Location& location : listed) {
        if (IsDefaultName(location.Name) && location.CountryCode.isEmpty() && location.AreaCode.isEmpty() &&
            location.OutsideLinePrefix.isEmpty())
            return location.Name;
    }
    return {};
}

QString DialingSettings::check(const Location& location) {
    const QString name = location.Name.trimmed();
    if (name.isEmpty())
        return StringTable::format(NeedsName);
    // The name is a key of the settings file: no key syntax in it.
    if (name.contains(u'=') || name.contains(u'\n') || name.contains(u'\r') || name.startsWith(u'[') ||
        name.startsWith(u';') || name.startsWith(u'#'))
        return StringTable::format(NameSyntax);
    if (!IsDigits(location.CountryCode))
        return StringTable::format(CountryCodeDigits);
    if (!IsDigits(location.AreaCode))
        return StringTable::format(AreaCodeDigits);
    if (!isDialable(location.OutsideLinePrefix))
        return StringTable::format(PrefixCharacters);
    return {};
}

bool DialingSettings::save(const Location& location) {
    if (!check(location).isEmpty())
        return false;
    return Settings().setValue(
        LocationsSection, location.Name.trimmed(),
        QStringList{location.CountryCode, location.AreaCode, location.OutsideLinePrefix}.join(u';'));
}

bool DialingSettings::add(const Location& location) {
    if (!check(location).isEmpty())
        return false;
    // The default stays listed beside the new one, as a location of the store.
    if (Settings().keyNames(LocationsSection).isEmpty() && !save(defaultLocation()))
        return false;
    return save(location);
}

bool DialingSettings::remove(const QString& name) {
    return Settings().removeKey(LocationsSection, name);
}

bool DialingSettings::isDialable(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#' || c == u',' || c == u' ';
    });
}

QString DialingSettings::findName(const QStringList& names, const QString& name) {
    for (const QString& entry : names) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString DialingSettings::chosenOrFirst(const QStringList& names, const QString& chosen) {
    const QString found = findName(names, chosen);
    return found.isEmpty() ? names.value(0) : found;
}
