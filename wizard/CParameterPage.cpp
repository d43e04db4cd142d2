#include "wizard/CParameterPage.h"

#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"

void CParameterPage::LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm& link, bool bVirtualAlarm) {
    cb.ClearAllItem();
    link.CaricaListAlarmLink(cb, bVirtualAlarm);
}

void CParameterPage::ShowByCode(CComboBox& cb, qint32 code) {
    cb.setItemData(code);
    if (cb.Value() < 0 || cb.ItemData() != code)
        cb.setValue(0);
}
