#include "download/CEventSetup.h"

#include "common/CKeyReader.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/CCalculateEvent.h"
#include "download/ScheduleClock.h"

#include <QDateTime>

namespace {
const QString PeriodEventKey = QStringLiteral("m_PeriodEvent");
const QString DailyStartEventKey = QStringLiteral("m_DailyStartEvent");
const QString EveryDaysKey = QStringLiteral("m_EveryDays");
const QString AtHourKey = QStringLiteral("m_AtHour");
const QString RequestConfirmKey = QStringLiteral("m_RequestConfirm");
const QString DisableAutomaticControlIfErrorKey = QStringLiteral("m_DisableAutomaticControlIfError");
const QString StartAutomaticControlKey = QStringLiteral("m_StartAutomaticControl");
const QString NextEventDateKey = QStringLiteral("m_NextEventDate");
const QString NextEventTimeKey = QStringLiteral("m_NextEventTime");

// The stores keep dates and times of day as date values: a date at
// midnight, a time of day on day zero of the date scale.
const QDate DayZero(1899, 12, 30);
QDateTime AsDate(const QDate& date) {
    return QDateTime(date, QTime(0, 0, 0));
}
QDateTime AsTime(const QTime& time) {
    return QDateTime(DayZero, time);
}
} // namespace

CEventSetup::CEventSetup()
    : m_PeriodEvent(CCalculateEvent::Monthly), m_DailyStartEvent(ScheduleClock::Today()),
      m_AtHour(ScheduleClock::TimeOfDay()) {
    InitNextEvent();
}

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

void CEventSetup::SetNextEvent() {
    CCalculateEvent calculator;
    calculator.Create(m_NextEventDate, m_PeriodEvent, m_EveryDays, m_NextEventTime);
    calculator.SetNextEvent();
    m_NextEventDate = calculator.DateEvent();
    m_NextEventTime = calculator.TimeEvent();
}

QString CEventSetup::NextEventText() const {
    CCalculateEvent calculator;
    calculator.Create(m_NextEventDate, m_PeriodEvent, m_EveryDays, m_NextEventTime);
    return FormatResString(1715, calculator.WeekDayEventText(), m_NextEventDate, m_NextEventTime);
}

void CEventSetup::GetData(CEventSetup& target) const {
    if (!VerifySameClass(target, *this))
        return;
    target.setAtHour(m_AtHour);
    target.setDailyStartEvent(m_DailyStartEvent);
    target.setEveryDays(m_EveryDays);
    target.setPeriodEvent(m_PeriodEvent);
    target.setRequestConfirm(m_RequestConfirm);
    target.setDisableAutomaticControlIfError(m_DisableAutomaticControlIfError);
    target.setStartAutomaticControl(m_StartAutomaticControl);
}

void CEventSetup::SetData(const CEventSetup& source) {
    source.GetData(*this);
}

void CEventSetup::LoadData(const QString& NomeFile) {
    m_CopyClass.LoadData(NomeFile);
    CKeyReader keys(m_CopyClass, ClassName());
    QDateTime start = AsDate(m_DailyStartEvent);
    QDateTime hour = AsTime(m_AtHour);
    QDateTime nextDate = AsDate(m_NextEventDate);
    QDateTime nextTime = AsTime(m_NextEventTime);
    keys.Key(PeriodEventKey, m_PeriodEvent);
    keys.Key(DailyStartEventKey, start);
    keys.Key(EveryDaysKey, m_EveryDays);
    keys.Key(AtHourKey, hour);
    keys.Key(RequestConfirmKey, m_RequestConfirm);
    keys.Key(DisableAutomaticControlIfErrorKey, m_DisableAutomaticControlIfError);
    keys.Key(StartAutomaticControlKey, m_StartAutomaticControl);
    keys.Key(NextEventDateKey, nextDate);
    keys.Key(NextEventTimeKey, nextTime);
    m_DailyStartEvent = start.date();
    m_AtHour = hour.time();
    m_NextEventDate = nextDate.date();
    m_NextEventTime = nextTime.time();
    KeepUsableSchedule();
    keys.Finish();
}

void CEventSetup::KeepUsableSchedule() {
    if (m_EveryDays < MinEveryDays || m_EveryDays > MaxEveryDays) {
        const qint16 kept = m_EveryDays < MinEveryDays ? MinEveryDays : MaxEveryDays;
        g_Trace->BugMessage(QStringLiteral("CEventSetup: stored m_EveryDays %1 taken as %2 days")
                                .arg(m_EveryDays)
                                .arg(kept));
        m_EveryDays = kept;
    }
    if (m_PeriodEvent < CCalculateEvent::Daily || m_PeriodEvent > CCalculateEvent::Monthly) {
        g_Trace->BugMessage(
            QStringLiteral("CEventSetup: stored m_PeriodEvent %1 taken as monthly").arg(m_PeriodEvent));
        m_PeriodEvent = CCalculateEvent::Monthly;
    }
}

void CEventSetup::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    const QString section = ClassName();
    m_CopyClass.SaveVariable(PeriodEventKey, m_PeriodEvent, section);
    m_CopyClass.SaveVariable(DailyStartEventKey, AsDate(m_DailyStartEvent), section);
    m_CopyClass.SaveVariable(EveryDaysKey, m_EveryDays, section);
    m_CopyClass.SaveVariable(AtHourKey, AsTime(m_AtHour), section);
    m_CopyClass.SaveVariable(RequestConfirmKey, m_RequestConfirm, section);
    m_CopyClass.SaveVariable(DisableAutomaticControlIfErrorKey, m_DisableAutomaticControlIfError, section);
    m_CopyClass.SaveVariable(StartAutomaticControlKey, m_StartAutomaticControl, section);
    m_CopyClass.SaveVariable(NextEventDateKey, AsDate(m_NextEventDate), section);
    m_CopyClass.SaveVariable(NextEventTimeKey, AsTime(m_NextEventTime), section);
}
