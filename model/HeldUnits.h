#pragma once

#include <QtGlobal>

// The units some stored values are held in. Metric defaults turn into their
// imperial defaults once, when the plant's units change to imperial; values
// read from an archive row or the device are already in the plant's units
// (which the object learns only at the next setting of the units) and are
// never converted, and neither are values entered in imperial units.
class HeldUnits {
public:
    // The values are the metric defaults (or were entered in metric units).
    void HeldMetric() { m_State = State::Metric; }
    // The values were entered while the units were `units` (0 metric, 1 imperial).
    void Entered(qint16 units) { m_State = units == 0 ? State::Metric : State::Imperial; }
    // The values come from a row or the device.
    void ReadFromPlant() { m_State = State::Plant; }
    // Called when the units are set to `units`: true when the metric
    // defaults must be converted now. The values are then held in `units`.
    bool ConvertsTo(qint16 units) {
        const bool converts = units == 1 && m_State == State::Metric;
        Entered(units);
        return converts;
    }

private:
    enum class State { Metric, Imperial, Plant };
    State m_State = State::Metric;
};
