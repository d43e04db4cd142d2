#pragma once

#include "model/CQdxSParameter.h"
#include "wizard/AlarmSlotPageOf.h"

#include <QPointer>

class CTextDigitSpin;
class QCheckBox;
class QLabel;

// The page of one string-monitoring module: panel size and count with the
// total area, the five string alarms (link, set-points A and B, delay) shown
// one tab at a time, the links of the four module errors, and the request to
// copy these settings into the following string modules.
class FWQdxSParameter : public AlarmSlotPageOf<CQdxSParameter> {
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
    bool SlotHasSetPoints() override;

private:
    void ShowTotalArea();

    QPointer<QLabel> Label6, Label7, lblTotalPanelArea;
    QPointer<QCheckBox> chkCopyToAllNextQdxS;
    QPointer<CTextDigitSpin> m_PVHeightPanel, m_PVWidthPanel, m_PVTotalPanel;
};
