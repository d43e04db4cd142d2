#pragma once

#include "download/CCalculateEvent.h"
#include "download/CEventSetup.h"
#include "download/DownloadSettingsPage.h"

#include <QPointer>

class CInputDate;
class CInputTime;
class COptionButton;
class CTextDigitSpin;
class QCheckBox;
class QGroupBox;
class QLabel;

// The page on which the user sets the schedule of the automatic download:
// the kind of period, for the daily kind the start date, interval and hour,
// and the three switches of automatic control. Under the settings it shows
// when the first scheduled download will be due. The start date and hour
// are offered as today and the present time at every show, whatever is
// stored: they become the schedule's when the page is left.
class FWEventSetup : public DownloadSettingsPage<CEventSetup> {
    Q_OBJECT
public:
    explicit FWEventSetup(QObject* parent = nullptr);

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;
    void UpdateButtons() override;

private:
    void m_PeriodEvent_Change();
    void ShowNextEvent();

    QPointer<QGroupBox> frmEventoGiornaliero;
    QPointer<QLabel> Label1, Label2, Label3, Label5, lblNextEvent;
    QPointer<QCheckBox> chkConfirmAutomaticRead, chkDisableAutomaticControlIfError, chkStartAutomaticControl;
    QPointer<COptionButton> m_PeriodEvent;
    QPointer<CInputDate> m_DailyStartEvent;
    QPointer<CInputTime> m_AtHour;
    QPointer<CTextDigitSpin> m_EveryDays;
    // The preview's calculator lives with the page.
    CCalculateEvent m_Preview;
};
