#pragma once

#include <QtGlobal>

// The units some stored values are held in. Metric defaults turn into their
// imperial defaults once, when the plant's units change to imperial; values
// entered in imperial units never convert. Values read from an archive row or
// the device are held in the plant's units, which the object learns from the
// declaration that follows the reading; until then a setting of the units
// is taken as that declaration and converts nothing.
class HeldUnits {
public:
    // The values are the metric defaults (or were entered in metric units).
    void HeldMetric() { m_State = State::Metric; }
    // The values were entered while the units were `units` (0 metric, 1 imperial).
    void Entered(qint16 units) { m_State = units == 0 ? State::Metric : State::Imperial; }
    // The values come from a row or the device, in units not yet declared.
    void ReadFromPlant() { m_State = State::Plant; }
    // The plant's units are `units`: values read from the plant are held in
    // them. Defaults and entered values keep the units they are held in.
    void Declared(qint16 units) {
        if (m_State == State::Plant)
            Entered(units);
    }
    // Read from the plant and not yet declared.
    bool Undeclared() const { return m_State == State::Plant; }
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
