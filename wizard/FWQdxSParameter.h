#pragma once

#include "model/CQdxSParameter.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>

class CComboBox;
class CTextDigitSpin;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabBar;

// The page of one string-monitoring module: panel size and count with the
// total area, the five string alarms (link, set-points A and B, delay) shown
// one tab at a time, the links of the four module errors, and the request to
// copy these settings into the following string modules.
class FWQdxSParameter : public CParameterPageOf<CQdxSParameter> {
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
    void tsQdxSAlarm_Click();
    void tsAlarmType_Click();
    void m_QdxSParameterLink_Change();
    void ShowTotalArea();

    AlarmSlotControls SlotControls() const;

    // Index of the alarm slot and of the module error the controls show.
    qint16 m_ShownSlot = 0;
    qint16 m_ShownError = 0;

    QPointer<QLabel> Label1, Label2, Label3, Label5, Label6, Label7, lblTotalPanelArea;
    QPointer<QTabBar> tsQdxSAlarm, tsAlarmType;
    QPointer<QGroupBox> frmQdxSAlarm;
    QPointer<QPlainTextEdit> txtError;
    QPointer<QCheckBox> chkCopyToAllNextQdxS;
    QPointer<CTextDigitSpin> m_PVHeightPanel, m_PVWidthPanel, m_PVTotalPanel, m_SetPoint1, m_SetPoint2,
        m_Delay;
    QPointer<CComboBox> m_QdxSParameterLink, m_ErrorLink;
};
