#include "wizard/CParameterPage.h"

#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"

#include <QPushButton>

void CParameterPage::LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm& link, bool bVirtualAlarm) {
    cb.ClearAllItem();
    link.CaricaListAlarmLink(cb, bVirtualAlarm);
}

void CParameterPage::ShowByCode(CComboBox& cb, qint32 code) {
    cb.setItemData(code);
    if (cb.Value() < 0 || cb.ItemData() != code)
        cb.setValue(0);
}

void CParameterPage::ShowByCodeQuietly(CComboBox& cb, qint32 code) {
    cb.setEnableEvent(false);
    ShowByCode(cb, code);
    cb.setEnableEvent(true);
}

void CParameterPage::UpdateButtonsUnchecked() {
    if (!cmdEnd())
        return;
    cmdEnd()->setEnabled(ShortcutToEnd());
    if (FirstTab()) {
        cmdBack()->setEnabled(false);
        cmdNext()->setEnabled(true);
    } else if (LastTab()) {
        cmdEnd()->setEnabled(true);
        cmdBack()->setEnabled(true);
        cmdNext()->setEnabled(false);
    } else {
        cmdBack()->setEnabled(true);
        cmdNext()->setEnabled(true);
    }
}
