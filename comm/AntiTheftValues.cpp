/*
 * Fills the anti-theft values from three INI sections, one key at a time. Fallbacks come from a
 * freshly built object, so loading a second file does not keep values of the first where a key is
 * missing. A value the reader rejects with ProgramError is traced and replaced by its default, and
 * loading goes on with the next key.
 */
#include "comm/AntiTheftValues.h"

#include "common/CINIManager.h"
#include "common/CTraceCode.h"
#include "platform/ProgramError.h"

namespace {
const QString OlderSection = QStringLiteral("THEFT_FW_A6_A9");
const QString TimingSection = QStringLiteral("THEFT_TIMING_FW_A6_A9");
const QString NewerSection = QStringLiteral("THEFT_FW_A10_Axx");

qint16 Read(const CINIManager& ini, const QString& section, const QString& key, qint16 fallback) {
    try {
        return ini.INIGetInt(section, key, fallback);
    } catch (const ProgramError&) {
        g_Trace->BugMessage(QStringLiteral("Valore non valido per la chiave ") + key +
                            QStringLiteral(" della sezione ") + section +
                            QStringLiteral(": uso il valore predefinito"));
        return fallback;
    }
}
} // namespace

void AntiTheftValues::Load(const QString& path) {
    const AntiTheftValues defaults;
    CINIManager ini;
    ini.Create(path);
    Threshold = Read(ini, OlderSection, QStringLiteral("THEFT_THRESHOLD"), defaults.Threshold);
    Limit = Read(ini, OlderSection, QStringLiteral("THEFT_LIMIT"), defaults.Limit);
    Min = Read(ini, OlderSection, QStringLiteral("THEFT_MIN"), defaults.Min);
    DelayMsec =
        Read(ini, TimingSection, QStringLiteral("THEFT_DELAY_MSEC"), static_cast<qint16>(defaults.DelayMsec));
    for (quint16 reg = FirstNewerRegister; reg <= LastNewerRegister; ++reg) {
        // The key is the register in upper-case hex plus H: 501Ah gives "501AH" and is stored at
        // index 501Ah - 5017h = 3.
        const QString key = QString::number(reg, 16).toUpper() + u'H';
        NewerFirmware.at(reg - FirstNewerRegister) = Read(ini, NewerSection, key, defaults.Register(reg));
    }
}
