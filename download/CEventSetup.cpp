/*
 * Keeps the automatic download's settings together with its next due time, and leaves the date
 * arithmetic to a short-lived CCalculateEvent. The schedule setters restart the due time from the
 * start date, while SetNextEvent advances it from its present value. Loading and saving share one
 * key table, with dates and times passing through a StoredTimes buffer. Loaded values go straight
 * into the members, because the setters would overwrite the stored due time.
 */
#include "download/CEventSetup.h"

#include "common/CKeyTable.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/CCalculateEvent.h"
#include "download/ScheduleClock.h"

#include <QDateTime>

namespace {
// The stores keep dates and times of day as date values: a date at
// midnight, a time of day on day zero of the date scale.
const QDate DayZero(1899, 12, 30);
QDateTime AsDate(const QDate& date) {
    return QDateTime(date, QTime(0, 0, 0));
}
QDateTime AsTime(const QTime& time) {
    // The day is a mere carrier: LoadData takes back the time part alone.
    return QDateTime(DayZero, time);
}
} // namespace

CEventSetup::CEventSetup()
    : CSettingsRecord(QStringLiteral("CEventSetup"), Copies::BetweenEqualNames),
      m_PeriodEvent(CCalculateEvent::Monthly), m_DailyStartEvent(ScheduleClock::Today()),
      m_AtHour(ScheduleClock::TimeOfDay()) {
    // Runs once all settings have their starting values, since the due time is derived from them.
    InitNextEvent();
}

// Even setting the same value again discards a due time that SetNextEvent had moved on.
void CEventSetup::setPeriodEvent(qint16 value) {
    m_PeriodEvent = value;
    InitNextEvent();
}

void CEventSetup::setDailyStartEvent(const QDate& value) {
    m_DailyStartEvent = value;
    InitNextEvent();
}

void CEventSetup::setEveryDays(qint16 value) {
    m_EveryDays = value;
    InitNextEvent();
}

void CEventSetup::setAtHour(const QTime& value) {
    m_AtHour = value;
    InitNextEvent();
}

void CEventSetup::InitNextEvent() {
    CCalculateEvent calculator;
    calculator.Create(m_DailyStartEvent, m_PeriodEvent, m_EveryDays, m_AtHour);
    calculator.SetFirstEvent();
    m_NextEventDate = calculator.DateEvent();
    m_NextEventTime = calculator.TimeEvent();
}

// The present due time serves as the base, not the start date: with a daily kind of 3 days, the
// 10th at 08:00 becomes the 13th at 08:00.
void CEventSetup::SetNextEvent() {
    CCalculateEvent calculator;
    calculator.Create(m_NextEventDate, m_PeriodEvent, m_EveryDays, m_NextEventTime);
    calculator.SetNextEvent();
    m_NextEventDate = calculator.DateEvent();
    m_NextEventTime = calculator.TimeEvent();
}

QString CEventSetup::NextEventText() const {
    CCalculateEvent calculator;
    // Create makes the result equal to the base, so the weekday is that of the stored due date
    // without computing an event.
    calculator.Create(m_NextEventDate, m_PeriodEvent, m_EveryDays, m_NextEventTime);
    return FormatResString(1715, calculator.WeekDayEventText(), m_NextEventDate, m_NextEventTime);
}

void CEventSetup::GetData(CEventSetup& target) const {
    if (!VerifySameClass(target, *this))
        return;
    // Each of the first four setters recomputes the receiver's due time; after the last of them it
    // rests on all the copied settings. The source's own due time is not copied.
    target.setAtHour(m_AtHour);
    target.setDailyStartEvent(m_DailyStartEvent);
    target.setEveryDays(m_EveryDays);
    target.setPeriodEvent(m_PeriodEvent);
    target.setRequestConfirm(m_RequestConfirm);
    target.setDisableAutomaticControlIfError(m_DisableAutomaticControlIfError);
    target.setStartAutomaticControl(m_StartAutomaticControl);
}

void CEventSetup::SetData(const CEventSetup& source) {
    // The class check is made in GetData, with this object as the target.
    source.GetData(*this);
}

// The table holds pointers to members and into times, so times must outlive the Load or Save that
// uses it.
CKeyTable CEventSetup::Keys(StoredTimes& times) {
    return {{QStringLiteral("m_PeriodEvent"), &m_PeriodEvent},
            {QStringLiteral("m_DailyStartEvent"), &times.start},
            {QStringLiteral("m_EveryDays"), &m_EveryDays},
            {QStringLiteral("m_AtHour"), &times.hour},
            {QStringLiteral("m_RequestConfirm"), &m_RequestConfirm},
            {QStringLiteral("m_DisableAutomaticControlIfError"), &m_DisableAutomaticControlIfError},
            {QStringLiteral("m_StartAutomaticControl"), &m_StartAutomaticControl},
            {QStringLiteral("m_NextEventDate"), &times.nextDate},
            {QStringLiteral("m_NextEventTime"), &times.nextTime}};
}

CEventSetup::StoredTimes CEventSetup::TimesToStore() const {
    // The order must follow the fields of StoredTimes: start, hour, nextDate, nextTime. All four
    // have the same type, so a swap would still compile.
    return {AsDate(m_DailyStartEvent), AsTime(m_AtHour), AsDate(m_NextEventDate), AsTime(m_NextEventTime)};
}

void CEventSetup::LoadData(const QString& NomeFile) {
    // The buffer starts with the present values, so a key missing from the store leaves its date
    // or time as it was.
    StoredTimes times = TimesToStore();
    Keys(times).Load(Store(), NomeFile, ClassName(), [this, &times](CKeyReader&) {
        m_DailyStartEvent = times.start.date();
        m_AtHour = times.hour.time();
        m_NextEventDate = times.nextDate.date();
        m_NextEventTime = times.nextTime.time();
        // Comes after the members are filled; it corrects the interval and the kind but does not
        // recompute the due time.
        KeepUsableSchedule();
    });
}

void CEventSetup::KeepUsableSchedule() {
    if (m_EveryDays < MinEveryDays || m_EveryDays > MaxEveryDays) {
        // A stored 0 becomes 1 and a stored 400 becomes 365. The message is written before the
        // member changes, so that it shows the stored value.
        const qint16 kept = m_EveryDays < MinEveryDays ? MinEveryDays : MaxEveryDays;
        g_Trace->BugMessage(QStringLiteral("CEventSetup: stored m_EveryDays %1 taken as %2 days")
                                .arg(m_EveryDays)
                                .arg(kept));
        m_EveryDays = kept;
    }
    // The range test relies on the four kinds being numbered without gaps from Daily (0) to
    // Monthly (3).
    if (m_PeriodEvent < CCalculateEvent::Daily || m_PeriodEvent > CCalculateEvent::Monthly) {
        g_Trace->BugMessage(
            QStringLiteral("CEventSetup: stored m_PeriodEvent %1 taken as monthly").arg(m_PeriodEvent));
        m_PeriodEvent = CCalculateEvent::Monthly;
    }
}

void CEventSetup::SaveData(const QString& NomeFile) {
    // The buffer is a named local so that the table's pointers stay valid until Save returns.
    StoredTimes times = TimesToStore();
    Keys(times).Save(Store(), NomeFile, ClassName());
}
