#pragma once

#include "ui/CWizardPage.h"

class CComboBox;
class CLinkAlarm;

// What the parameter pages share beyond the page protocol: the alarm-link
// lists and the showing of coded values in lists. The window, the button
// sets, the button states and the buttons come from CWizardPage; the private
// data copy from CParameterPageOf.
class CParameterPage : public CWizardPage {
    Q_OBJECT
public:
    using CWizardPage::CWizardPage;

protected:
    // Fills the list anew from the group's link table: "No alarm" (0), the
    // virtual alarm (1) when asked for, then every alarm output.
    static void LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm& link, bool bVirtualAlarm);
    // Selects the entry with this item code; the first entry when none carries it.
    static void ShowByCode(CComboBox& cb, qint32 code);
    // The same with the list's Change events off.
    static void ShowByCodeQuietly(CComboBox& cb, qint32 code);
    // The shorter button states of the pages without a check on their
    // buttons' states: the default button is left alone.
    void UpdateButtonsUnchecked();
};
