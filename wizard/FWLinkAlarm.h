#pragma once

#include "model/CLinkAlarm.h"
#include "wizard/CParameterPageOf.h"

// The page that carries the group's one alarm-output link table through the
// group wizard. It edits nothing: the I/O pages write into the table and the
// pages with alarm links read it, all through pData. SetData never overwrites
// the table, so what the pages wrote stays.
class FWLinkAlarm : public CParameterPageOf<CLinkAlarm> {
    Q_OBJECT
public:
    using CParameterPageOf::CParameterPageOf;

    // The table, created empty on first access; the same object for the page's life.
    CLinkAlarm& pData() { return Data(); }

protected:
    Layout PageLayout() const override;
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override { Data(); }
    void ControlsToData() override { Data(); }
};
