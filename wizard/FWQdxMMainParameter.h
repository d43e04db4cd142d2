#pragma once

#include "model/CQdxMMainParameter.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>

class CComboBox;
class COptionButton;
class CTextDigitSpin;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The main settings of a group's master: clock, logging, BOS and PV
// efficiency measurement, string control, password, RS485 speed and the
// outputs of the module-error, theft and negative-current alarms. The later
// groups of a complex plant show only the three alarm frames; the rest is
// still shown to itself, ruled and stored as on the full page.
class FWQdxMMainParameter : public CParameterPageOf<CQdxMMainParameter> {
    Q_OBJECT
public:
    explicit FWQdxMMainParameter(QObject* parent = nullptr);

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;
    void Activated() override;

private:
    void ShowReducedLayout();
    void m_DataLogEnable_Change();
    void m_DCACEfficiencyEnable_Change();
    void m_SourceACEnergy_Change();
    void m_PVEfficiencyEnable_Change();

    QPointer<QGroupBox> frmDataOra, frmDataLogger, frmDCACEfficiency, frmSourceACEnergy,
        frmPVEfficiencyMeasure, frmCalculationType, frmStringControlFunct, frmAlarmLinkTheftFibraOttica,
        frmErrorType, frmAlarmNegativeCurrentString, frmPassword, frmBaudRateRS485;
    QPointer<QLabel> Label1, Label2, Label3, Label4;
    QPointer<QCheckBox> chkDayLightSaving;
    QPointer<QLineEdit> txtError;
    QPointer<COptionButton> m_DataOra, m_SourceACEnergy, m_CalculationType, m_StringControlFunct;
    QPointer<CComboBox> m_DataLogEnable, m_TimeInterval, m_DCACEfficiencyEnable, m_EnergyCounterInstr,
        m_PVEfficiencyEnable, m_RS485BaudRate, m_ErrorTypeAlarmLink, m_AlarmLinkTheftFibraOttica,
        m_AlarmNegativeCurrentString;
    QPointer<CTextDigitSpin> m_DigitalInputPrescaler, m_Password;
};
