#pragma once

#include "model/CQdxPParameter.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>

class CComboBox;
class CTextDigitSpin;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabBar;

// The page of the group's environment module: temperature measurement and
// probe, anemometer signal and wind-speed scale, the irradiation probe's
// electrical and displayed scales, the four measurement alarms shown one tab
// at a time, and the links of the module's two error alarms.
class FWQdxPParameter : public CParameterPageOf<CQdxPParameter> {
    Q_OBJECT
public:
    using CParameterPageOf::CParameterPageOf;

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;
    void Activated() override;
    void ReleaseControls() override;

private:
    void tsQdxPAlarm_Click();
    void tsAlarmType_Click();
    void m_ProbeConnect_Change();
    void m_AlarmLink_Change();
    void ScaleSetPoints();

    AlarmSlotControls SlotControls() const;

    // The alarm slot and the module error the controls show.
    qint16 m_ShownSlot = 0;
    qint16 m_ShownError = 0;

    QPointer<QLabel> Label1, Label2, Label3, Label5;
    QPointer<QTabBar> tsQdxPAlarm, tsAlarmType;
    QPointer<QGroupBox> frmQdxPAlarm;
    QPointer<QPlainTextEdit> txtError;
    QPointer<CComboBox> m_ProbeConnect, m_ProbeTempType, m_AlarmLink, m_ErrorLink;
    QPointer<CTextDigitSpin> m_SignalWindSpeed, m_ScaleWindSpeed, m_MinElectricScale, m_MaxElectricScale,
        m_MinMeasureScale, m_MaxMeasureScale, m_SetPoint1, m_SetPoint2, m_Delay;
};
