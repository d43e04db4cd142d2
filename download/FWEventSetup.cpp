/*
 * Lays out the schedule page and keeps its due-date preview current. BuildControls makes the plain
 * widgets first and then hands them to the input objects, whose Change signals lead to
 * m_PeriodEvent_Change or straight to ShowNextEvent. Values come in through DataToControls and go
 * back through ControlsToData. In between, the preview is worked out from the controls alone, so
 * the record stays untouched while the user tries settings.
 */
#include "download/FWEventSetup.h"

#include "common/Global.h"
#include "download/ScheduleClock.h"
#include "ui/CInputDate.h"
#include "ui/CInputTime.h"
#include "ui/COptionButton.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int Title = 1700;
constexpr int NextEventText = 1715;
// Serves as the number of radio buttons and as the bound given to ShowByPosition, so the two
// cannot drift apart.
constexpr qint16 PeriodKinds = 4;
} // namespace

FWEventSetup::FWEventSetup(QObject* parent) : DownloadSettingsPage(parent, Title, 225) {}

void FWEventSetup::BuildControls(QWidget* window) {
    auto* frmEvent = TaggedFrame(window, QStringLiteral("frmEvent"), 1701, 1680, 1380, 3195, 1755);
    QRadioButton* options[PeriodKinds];
    // The tops run 330, 660, 990, 1320 and the captions 1702 to 1705. The next id, 1706, is
    // already the daily frame's caption, so a fifth option could not simply continue the run.
    for (qint16 i = 0; i < PeriodKinds; ++i)
        options[i] = Named(Tagged(Make<QRadioButton>(frmEvent, 240, 330 + 330 * i, 2715, 255), 1702 + i),
                           QStringLiteral("optEvent%1").arg(i));

    frmEventoGiornaliero =
        TaggedFrame(window, QStringLiteral("frmEventoGiornaliero"), 1706, 5340, 1380, 3195, 1755);
    QWidget* daily = frmEventoGiornaliero;
    Label5 = Named(Tagged(Make<QLabel>(daily, 120, 390, 690, 240), 1707), QStringLiteral("Label5"));
    QComboBox* date[3];
    QComboBox* time[3];
    // A list has to end before its neighbour starts: the first date list ends at 840 + 612 = 1452,
    // the second begins at 1470.
    const qint32 dateLefts[3] = {840, 1470, 2100};
    const qint32 dateWidths[3] = {612, 612, 864};
    // The hour list is wider: on a 12-hour clock its entries carry AM and PM.
    const qint32 timeLefts[3] = {840, 1770, 2445};
    const qint32 timeWidths[3] = {864, 612, 612};
    for (int i = 0; i < 3; ++i) {
        date[i] = Named(Make<QComboBox>(daily, dateLefts[i], 330, dateWidths[i], 315),
                        QStringLiteral("cmbDate%1").arg(i));
        time[i] = Named(Make<QComboBox>(daily, timeLefts[i], 1290, timeWidths[i], 315),
                        QStringLiteral("cmbTime%1").arg(i));
    }
    Label1 = Named(Tagged(Make<QLabel>(daily, 120, 870, 690, 240), 1708), QStringLiteral("Label1"));
    auto* txtEveryDays = Named(Make<QLineEdit>(daily, 840, 810, 780, 315), QStringLiteral("txtEveryDays"));
    auto* UpDown1 = Named(Spinner(daily), QStringLiteral("UpDown1"));
    Label3 = Named(Tagged(Make<QLabel>(daily, 1740, 870, 1335, 240), 1709), QStringLiteral("Label3"));
    Label2 = Named(Tagged(Make<QLabel>(daily, 120, 1350, 690, 240), 1710), QStringLiteral("Label2"));

    lblNextEvent = Named(Make<QLabel>(window, 1680, 3255, 6855, 300), QStringLiteral("lblNextEvent"));
    lblNextEvent->setAlignment(Qt::AlignCenter);
    chkConfirmAutomaticRead = Named(Tagged(Make<QCheckBox>(window, 1680, 3660, 6855, 270), 1730),
                                    QStringLiteral("chkConfirmAutomaticRead"));
    chkDisableAutomaticControlIfError = Named(Tagged(Make<QCheckBox>(window, 1680, 3990, 6855, 270), 1731),
                                              QStringLiteral("chkDisableAutomaticControlIfError"));
    chkStartAutomaticControl = Named(Tagged(Make<QCheckBox>(window, 1680, 4320, 6855, 270), 1711),
                                     QStringLiteral("chkStartAutomaticControl"));

    // The input objects work on the widgets made above, so their Create calls have to follow them.
    m_PeriodEvent = new COptionButton(window);
    m_PeriodEvent->Create(frmEvent);
    // Added without a code, so an option is known by its position alone. Since Value() is compared
    // with CCalculateEvent::Daily, the order of adding must match the numbering of the period
    // kinds.
    for (QRadioButton* option : options)
        m_PeriodEvent->AddOptionButton(option, COptionButton::NoCode);
    m_DailyStartEvent = new CInputDate(window);
    m_DailyStartEvent->Create(date[0], date[1], date[2], true, true, false);
    m_AtHour = new CInputTime(window);
    m_AtHour->Create(time[0], time[1], time[2], true, true, true);
    m_EveryDays = new CTextDigitSpin(window);
    m_EveryDays->Create(txtEveryDays, UpDown1, CEventSetup::MinEveryDays, CEventSetup::MaxEveryDays, 1, true,
                        true);

    connect(m_PeriodEvent, &COptionButton::Change, this,
            [this] { Guarded("m_PeriodEvent_Change", [this] { m_PeriodEvent_Change(); }); });
    // One handler serves the three inputs: a change in them can move the due date but does not
    // alter which controls are enabled.
    const auto preview = [this] { Guarded("ShowNextEvent", [this] { ShowNextEvent(); }); };
    connect(m_DailyStartEvent, &CInputDate::Change, this, preview);
    connect(m_AtHour, &CInputTime::Change, this, preview);
    connect(m_EveryDays, &CTextDigitSpin::Change, this, preview);
}

void FWEventSetup::AfterLoad() {
    DownloadSettingsPage::AfterLoad();
    QFont bold = lblNextEvent->font();
    bold.setBold(true);
    lblNextEvent->setFont(bold);
}

// A setter may raise Change while the other controls still hold old values. A preview drawn at
// that point is replaced by the closing call, which runs once everything is set.
void FWEventSetup::DataToControls() {
    const CEventSetup& data = Data();
    ShowByPosition(*m_PeriodEvent, data.PeriodEvent(), PeriodKinds, "PeriodEvent");
    m_DailyStartEvent->setShortDate(ScheduleClock::Today());
    ShowNumber(*m_EveryDays, data.EveryDays(), "EveryDays");
    m_AtHour->setLongTime(ScheduleClock::TimeOfDay());
    chkConfirmAutomaticRead->setChecked(data.RequestConfirm());
    chkDisableAutomaticControlIfError->setChecked(data.DisableAutomaticControlIfError());
    chkStartAutomaticControl->setChecked(data.StartAutomaticControl());
    // An option already selected raises no change: enables and preview now.
    m_PeriodEvent_Change();
}

void FWEventSetup::m_PeriodEvent_Change() {
    const bool daily = m_PeriodEvent->Value() == CCalculateEvent::Daily;
    for (QWidget* control :
         {static_cast<QWidget*>(frmEventoGiornaliero), static_cast<QWidget*>(Label1),
          static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label5)})
        control->setEnabled(daily);
    // The input objects are not widgets of the list above, so they are switched one by one.
    m_DailyStartEvent->setEnabled(daily);
    m_AtHour->setEnabled(daily);
    m_EveryDays->setEnabled(daily);
    ShowNextEvent();
}

// Feeds the present control values to m_Preview and shows its answer. Create has to come before
// SetFirstEvent, and the texts are read last because they describe the event found.
void FWEventSetup::ShowNextEvent() {
    if (!m_PeriodEvent || !lblNextEvent)
        return;
    m_Preview.Create(m_DailyStartEvent->ShortDate(), m_PeriodEvent->Value(), m_EveryDays->ValueInt(),
                     m_AtHour->LongTime());
    m_Preview.SetFirstEvent();
    lblNextEvent->setText(FormatResString(NextEventText, m_Preview.WeekDayEventText(), m_Preview.DateEvent(),
                                          m_Preview.TimeEvent()));
}

void FWEventSetup::UpdateButtons() {
    if (!cmdEnd())
        return;
    // End only on the last page, whatever the shortcut says.
    UpdateButtonsUnchecked();
    // Has to follow the general button update, which would otherwise switch End on again.
    if (!LastTab())
        cmdEnd()->setEnabled(false);
}

// Date, interval and hour are stored for the other period kinds too, as their disabled controls
// still hold values. Whoever reads the record has to look at the period kind first.
void FWEventSetup::ControlsToData() {
    CEventSetup& data = Data();
    data.setPeriodEvent(m_PeriodEvent->Value());
    data.setDailyStartEvent(m_DailyStartEvent->ShortDate());
    data.setEveryDays(m_EveryDays->ValueInt());
    data.setAtHour(m_AtHour->LongTime());
    data.setRequestConfirm(chkConfirmAutomaticRead->isChecked());
    data.setDisableAutomaticControlIfError(chkDisableAutomaticControlIfError->isChecked());
    data.setStartAutomaticControl(chkStartAutomaticControl->isChecked());
}
