#pragma once

#include "common/CDateTimeManager.h"
#include "ui/CComboBox.h"
#include "ui/PickerEnables.h"

#include <QDate>
#include <QObject>

class QComboBox;

// A calendar date edited with three drop-down lists: day, month and year, the
// day and month lists in the order of the user's short date. Years 2005 to
// 2050 are offered; a date outside them shows no year and is kept as it is
// until the user picks a year. Change follows every change of the value.
class CInputDate : public QObject {
    Q_OBJECT
public:
    static constexpr qint16 FirstYear = 2005;
    static constexpr qint16 LastYear = 2050;

    explicit CInputDate(QObject* parent = nullptr);

    // cmb1 and cmb2 take the day and the month, or the month and the day when
    // the short date puts the month first; cmb3 the year. The three Booleans
    // are kept as EnableDay, EnableMonth and EnableYear.
    void Create(QComboBox* cmb1, QComboBox* cmb2, QComboBox* cmb3, bool EnableDay, bool EnableMonth,
                bool EnableYear);
    void SetCurrentDate();
    bool SetDate(qint16 dd, qint16 mm, qint16 yy);
    QDate ShortDate() const { return m_Holder.ShortDate(); }
    void setShortDate(const QDate& value);
    QString ShortDateText() const { return m_Holder.ShortDateText(); }
    bool Enabled() const { return m_Enables.Enabled(); }
    void setEnabled(bool on) { m_Enables.setEnabled(on); }
    bool EnableDay() const { return m_Enables.List(0); }
    void setEnableDay(bool on) { m_Enables.setList(0, on); }
    bool EnableMonth() const { return m_Enables.List(1); }
    void setEnableMonth(bool on) { m_Enables.setList(1, on); }
    bool EnableYear() const { return m_Enables.List(2); }
    void setEnableYear(bool on) { m_Enables.setList(2, on); }
    bool EnableEvent() const { return m_EnableEvent; }
    void setEnableEvent(bool on) { m_EnableEvent = on; }

    static qint16 DaysInMonth(qint16 month, qint16 year);

signals:
    void Change();

private:
    void Refill();
    void MonthChanged();
    void DayChanged();

    CComboBox m_Day;
    CComboBox m_Month;
    CComboBox m_Year;
    CDateTimeManager m_Holder;
    bool m_EnableEvent = true;
    PickerEnables m_Enables{m_Day, m_Month, m_Year};
};
