#pragma once

#include "model/CQdxNoModuleParameter.h"
#include "wizard/CParameterPageOf.h"

// The page of a bus position without a module: nothing to edit, it only lets
// the position's data object travel through the group wizard. End is never
// offered before the last page.
class FWQdxNoModuleParameter : public CParameterPageOf<CQdxNoModuleParameter> {
    Q_OBJECT
public:
    using CParameterPageOf::CParameterPageOf;

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override {}
    void ControlsToData() override {}
    void UpdateButtons() override;
};
