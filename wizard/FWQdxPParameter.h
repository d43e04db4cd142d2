#pragma once

#include "model/CQdxPParameter.h"
#include "wizard/AlarmSlotPageOf.h"

#include <QPointer>

class CComboBox;
class CTextDigitSpin;

// The page of the group's environment module: temperature measurement and
// probe, anemometer signal and wind-speed scale, the irradiation probe's
// electrical and displayed scales, the four measurement alarms shown one tab
// at a time, and the links of the module's two error alarms.
class FWQdxPParameter : public AlarmSlotPageOf<CQdxPParameter> {
    Q_OBJECT
public:
    using AlarmSlotPageOf::AlarmSlotPageOf;

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;
    void ReleaseControls() override;
    bool SlotLinkOffered() override;

private:
    void m_ProbeConnect_Change();

    QPointer<CComboBox> m_ProbeConnect, m_ProbeTempType;
    QPointer<CTextDigitSpin> m_SignalWindSpeed, m_ScaleWindSpeed, m_MinElectricScale, m_MaxElectricScale,
        m_MinMeasureScale, m_MaxMeasureScale;
};
