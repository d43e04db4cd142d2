#pragma once

#include "common/CSettingsRecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class CKeyTable;

// The schedule of the automatic download: the kind of period, the start
// date, interval and hour of the daily kind, the three switches of automatic
// control, and when the next scheduled download is due. Section
// "CEventSetup" of the per-user settings store (or an INI file).
//
// Changing the kind, the start date, the interval or the hour recomputes the
// due time as the first one of the new settings; loading writes the members
// directly, so a stored due time survives it.
class CEventSetup : public CSettingsRecord {
public:
    // Today and the present time (ScheduleClock), monthly, every day, no
    // confirmation, no stop on errors, start at the end of the wizard; due
    // on the first of the next month at midnight.
    CEventSetup();

    qint16 PeriodEvent() const { return m_PeriodEvent; }
    QDate DailyStartEvent() const { return m_DailyStartEvent; }
    qint16 EveryDays() const { return m_EveryDays; }
    QTime AtHour() const { return m_AtHour; }
    bool RequestConfirm() const { return m_RequestConfirm; }
    bool DisableAutomaticControlIfError() const { return m_DisableAutomaticControlIfError; }
    bool StartAutomaticControl() const { return m_StartAutomaticControl; }
    void setPeriodEvent(qint16 value);
    void setDailyStartEvent(const QDate& value);
    void setEveryDays(qint16 value);
    void setAtHour(const QTime& value);
    void setRequestConfirm(bool value) { m_RequestConfirm = value; }
    void setDisableAutomaticControlIfError(bool value) { m_DisableAutomaticControlIfError = value; }
    void setStartAutomaticControl(bool value) { m_StartAutomaticControl = value; }

    QDate NextEventDate() const { return m_NextEventDate; }
    QTime NextEventTime() const { return m_NextEventTime; }
    // String 1715 with the weekday, date and time of the next due download.
    QString NextEventText() const;
    // One period past the stored due time (not past the present moment).
    void SetNextEvent();

    // Copy the settings through the receiver's setters, which gives the
    // receiver the first due time of the copied settings.
    void GetData(CEventSetup& target) const;
    void SetData(const CEventSetup& source);

    // Keys "m_PeriodEvent" .. "m_NextEventTime"; a missing key keeps its
    // member. An interval outside 1..365 or an unknown kind would keep the
    // due time from ever moving, so the automatic control would download at
    // every tick: they are brought to the nearest interval and to monthly,
    // and traced.
    void LoadData(const QString& NomeFile) override;
    void SaveData(const QString& NomeFile) override;

    static constexpr qint16 MinEveryDays = 1;
    static constexpr qint16 MaxEveryDays = 365;

private:
    // The first due time of the present settings.
    void InitNextEvent();
    void KeepUsableSchedule();

    // The stores keep the start date, the hour and the due time as date values.
    struct StoredTimes {
        QDateTime start, hour, nextDate, nextTime;
    };
    StoredTimes TimesToStore() const;
    // Every key bound to its member, in the order of the store; the four
    // times go through `times`.
    CKeyTable Keys(StoredTimes& times);

    qint16 m_PeriodEvent;
    QDate m_DailyStartEvent;
    qint16 m_EveryDays = 1;
    QTime m_AtHour;
    bool m_RequestConfirm = false;
    bool m_DisableAutomaticControlIfError = false;
    bool m_StartAutomaticControl = true;
    QDate m_NextEventDate;
    QTime m_NextEventTime;
};
