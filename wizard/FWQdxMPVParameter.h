#pragma once

#include "model/CQdxMPVParameter.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>

class CComboBox;
class CTextDigitSpin;
class QGroupBox;
class QLabel;

// The PV field data the master needs for its efficiency and string checks:
// the PV module data, the string control window and the BOS efficiency
// alarm. What is in use follows the choices of the master main page, which
// the configuration set copies into the data before the page is shown.
class FWQdxMPVParameter : public CParameterPageOf<CQdxMPVParameter> {
    Q_OBJECT
public:
    explicit FWQdxMPVParameter(QObject* parent = nullptr);

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;

private:
    void m_DCACEfficiencyAlarmLink_Change();

    QPointer<QGroupBox> frmPVParameter, frmStringControl, frmBOSEfficiencyAlarm;
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9;
    QPointer<CTextDigitSpin> m_PVMaximumPower, m_PVPowerTempCoeff, m_PVNominalWorkCellTemp,
        m_PVOtherPowerLoss, m_StringControlWindowAlarm, m_SetPoint1, m_SetPoint2, m_Delay;
    QPointer<CComboBox> m_DCACEfficiencyAlarmLink;
};
