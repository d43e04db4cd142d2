#pragma once

#include <QtGlobal>

class CGruppoMaster;
class ConfigTransfer;

// The anti-theft set points of the group's string modules, sent at the end
// of every configuration write. Masters before A10/B5 take them per string
// module through the master; newer ones once, then hand them to their
// modules on command 3053h, whose progress is polled until it reads below 1
// (at most the run's poll time-out without a change). A failure is told
// with string 248: the instrument needs a restart.
class TheftTransfer {
public:
    static constexpr qint16 UpdateTheftParameter = 0x3053;

    explicit TheftTransfer(ConfigTransfer& run) : m_Run(run) {}

    bool WriteTheftParameters();
    bool WriteTheftPerModule(const CGruppoMaster& DatiGruppoMaster);
    bool WriteTheftAllModules();

private:
    // Ends a path after a failed set-point write: bar at its end, privileged mode left.
    bool Abandon();
    bool ReadPosition(qint16& position);

    ConfigTransfer& m_Run;
};
