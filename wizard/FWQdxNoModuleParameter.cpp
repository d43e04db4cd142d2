#include "wizard/FWQdxNoModuleParameter.h"

#include <QLabel>
#include <QPushButton>

// The page shows only its title and buttons.
void FWQdxNoModuleParameter::BuildControls(QWidget*) {}

void FWQdxNoModuleParameter::AfterLoad() {
    // The same in every language edition.
    lblTitle()->setText(QStringLiteral("NO MODULE"));
}

void FWQdxNoModuleParameter::UpdateButtons() {
    CParameterPageOf::UpdateButtons();
    // Before the last page End stays off, whatever ShortcutToEnd holds.
    if (cmdEnd() && FormType() == WizardForm && (FirstTab() || !LastTab()))
        cmdEnd()->setEnabled(false);
}
