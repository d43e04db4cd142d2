#pragma once

#include "common/Global.h"
#include "wizard/CParameterPageOf.h"

// What the download wizard's settings pages share: the wizard's shorter
// window (5640 twips high) with the title row 120 twips from the top, and the
// title's text from the string table. The pages differ in that text and in
// where their title begins.
template <typename TData> class DownloadSettingsPage : public CParameterPageOf<TData> {
protected:
    DownloadSettingsPage(QObject* parent, int titleText, qint32 titleLeft)
        : CParameterPageOf<TData>(parent), m_TitleText(titleText), m_TitleLeft(titleLeft) {}

    CWizardPage::Layout PageLayout() const final {
        CWizardPage::Layout layout;
        layout.height = 5640;
        layout.title = QRect(m_TitleLeft, 120, 9765, 612);
        return layout;
    }
    // A page that adds to its load calls this first.
    void AfterLoad() override { this->lblTitle()->setText(LoadResString(m_TitleText)); }

private:
    const int m_TitleText;
    const qint32 m_TitleLeft;
};
