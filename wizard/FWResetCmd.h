#pragma once

#include "model/CResetCmd.h"
#include "wizard/CParameterPageOf.h"

#include <QPointer>

class CCheckListBox;

// The reset commands to send to a group's master, one ticked entry each.
class FWResetCmd : public CParameterPageOf<CResetCmd> {
    Q_OBJECT
public:
    explicit FWResetCmd(QObject* parent = nullptr);

protected:
    Layout PageLayout() const override;
    void BeforeLoad() override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;

private:
    QPointer<CCheckListBox> m_ResetCmd;
};
