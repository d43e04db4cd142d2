#pragma once

#include "model/CQdxMTempParameter.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>

class CComboBox;
class COptionButton;
class CTextDigitSpin;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

// The master's two input channels: a digital status input or two
// temperature inputs, the probes connected and their type, each probe's
// alarm (output, set-points, delay) and the output of the probe error.
class FWQdxMTempParameter : public CParameterPageOf<CQdxMTempParameter> {
    Q_OBJECT
public:
    explicit FWQdxMTempParameter(QObject* parent = nullptr);

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void PrepareControls() override;
    void DataToControls() override;
    void ControlsToData() override;
    void Activated() override;

private:
    // The controls of one probe alarm.
    struct ProbeAlarm {
        QPointer<QGroupBox> frame;
        QPointer<QLabel> linkLabel, setPointALabel, setPointBLabel, delayLabel;
        QPointer<CComboBox> link;
        QPointer<CTextDigitSpin> setPointA, setPointB, delay;
    };
    void BuildProbeAlarm(ProbeAlarm& alarm, QWidget* owner, int input);
    void EnableTempInputs(bool on);
    void m_FunctInputChannel_Change();
    void m_ProbeConnect_Change();
    void LinkChange(ProbeAlarm& alarm);
    void DisableProbeAlarm(ProbeAlarm& alarm);

    QPointer<QGroupBox> frmFunctInputChannel, frmSetupTemp, frmProbeConnect, frmProbeType, frmErrorType;
    QPointer<QLabel> Label11, Label12;
    QPointer<QPlainTextEdit> txtError;
    QPointer<COptionButton> m_FunctInputChannel;
    QPointer<CComboBox> m_ProbeConnect, m_ProbeTempType, m_ErrorTypeAlarmLink;
    ProbeAlarm m_Ch1, m_Ch2;
};
