/*
 * Gives the page that carries the alarm-link table its smaller window and fitting button
 * positions. It builds no controls, as the table is edited elsewhere.
 */
#include "wizard/FWLinkAlarm.h"

#include <QPushButton>

namespace {
constexpr qint32 ButtonWidth = 1095;
constexpr qint32 ButtonHeight = 375;
constexpr qint32 DialogTop = 5100;
} // namespace

CWizardPage::Layout FWLinkAlarm::PageLayout() const {
    Layout layout;
    layout.width = 8370;
    layout.height = 5640;
    layout.title = QRect(240, 180, 7932, 612);
    layout.dialogOkLeft = 2684;
    layout.dialogCancelLeft = 4597;
    return layout;
}

void FWLinkAlarm::BuildControls(QWidget* window) {
}

void FWLinkAlarm::AfterLoad() {
    // The narrower window moves the bar's buttons to the left.
    Place(cmdBack(), 4512, 60, ButtonWidth, ButtonHeight);
    Place(cmdNext(), 5712, 60, ButtonWidth, ButtonHeight);
    Place(cmdEnd(), 7152, 60, ButtonWidth, ButtonHeight);
    // Both left positions repeat dialogOkLeft and dialogCancelLeft from PageLayout, so they have
    // to be changed together.
    Place(cmdDialogOk(), 2684, DialogTop, ButtonWidth, ButtonHeight);
    Place(cmdDialogCancel(), 4597, DialogTop, ButtonWidth, ButtonHeight);
}
