/*
 * Keeps a held date and three drop-down lists in step, in both directions. A pick in the month or
 * year list rebuilds the day list through MonthChanged, which ends in DayChanged; that writes the
 * three item codes to m_Holder and raises Change. The setters go the other way: they write
 * m_Holder first, and Refill then builds the lists from it.
 */
#include "ui/CInputDate.h"

#include <QComboBox>

namespace {
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

CInputDate::CInputDate(QObject* parent) : QObject(parent) {
    m_Holder.SetCurrentDate();
    connect(&m_Day, &CComboBox::Change, this, &CInputDate::DayChanged);
    connect(&m_Month, &CComboBox::Change, this, &CInputDate::MonthChanged);
    connect(&m_Year, &CComboBox::Change, this, &CInputDate::MonthChanged);
}

qint16 CInputDate::DaysInMonth(qint16 month, qint16 year) {
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    // From 2005 to 2050 each fourth year is a leap year, so the plain test is enough there: 2024
    // gives 29, 2026 gives 28.
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    return 31;
}

void CInputDate::Create(QComboBox* cmb1, QComboBox* cmb2, QComboBox* cmb3, bool EnableDay, bool EnableMonth,
                        bool EnableYear) {
    m_EnableEvent = false;
    m_Year.Create(cmb3);
    if (m_Holder.DateMode() == 0) {
        m_Day.Create(cmb1);
        m_Month.Create(cmb2);
    } else {
        m_Month.Create(cmb1);
        m_Day.Create(cmb2);
    }
    m_Enables.setLists(EnableDay, EnableMonth, EnableYear);
    Refill();
    m_EnableEvent = true;
}

void CInputDate::Refill() {
    m_Year.ClearAllItem();
    m_Month.ClearAllItem();
    // Without a selected day MonthChanged takes the day from m_Holder, not from the old list.
    m_Day.ClearAllItem();
    // Silenced, or a selection below would run MonthChanged and build the day list before its
    // time.
    m_Month.setEnableEvent(false);
    m_Year.setEnableEvent(false);
    for (qint16 month = 1; month <= 12; ++month)
        m_Month.AddText(TwoDigits(month), month);
    m_Month.setItemData(m_Holder.ShortDate().month());
    for (qint16 year = FirstYear; year <= LastYear; ++year)
        m_Year.AddText(QString::number(year), year);
    m_Year.setItemData(m_Holder.ShortDate().year());
    m_Month.setEnableEvent(true);
    m_Year.setEnableEvent(true);
    MonthChanged();
}

// Rebuilds the day list for the selected month and year, keeps the selected
// day where the month has it (else day 1), then stores the date.
void CInputDate::MonthChanged() {
    // A list without a selection falls back on the held date, so the days fit even a year that is
    // not offered: a held 2004 gives February 29 days.
    const qint16 month = m_Month.Value() < 0 ? static_cast<qint16>(m_Holder.ShortDate().month())
                                             : static_cast<qint16>(m_Month.ItemData());
    const qint16 year = m_Year.Value() < 0 ? static_cast<qint16>(m_Holder.ShortDate().year())
                                           : static_cast<qint16>(m_Year.ItemData());
    const qint16 days = DaysInMonth(month, year);
    const bool daySelected = m_Day.Value() >= 0;
    const qint32 day = daySelected ? m_Day.ItemData() : m_Holder.ShortDate().day();
    m_Day.ClearAllItem();
    for (qint16 d = 1; d <= days; ++d)
        m_Day.AddText(TwoDigits(d), d);
    // With 31 selected, a move to April gives 30 days and selects day 1.
    m_Day.setItemData(day <= days ? day : 1);
    DayChanged();
}

// A date is stored only when all three lists have a selection: a held date
// whose year is not offered stays as it is.
void CInputDate::DayChanged() {
    if (m_Day.Value() < 0 || m_Month.Value() < 0 || m_Year.Value() < 0)
        return;
    m_Holder.SetDate(static_cast<qint16>(m_Day.ItemData()), static_cast<qint16>(m_Month.ItemData()),
                     static_cast<qint16>(m_Year.ItemData()));
    if (m_EnableEvent)
        emit Change();
}

void CInputDate::SetCurrentDate() {
    m_Holder.SetCurrentDate();
    Refill();
    if (m_EnableEvent)
        emit Change();
}

bool CInputDate::SetDate(qint16 dd, qint16 mm, qint16 yy) {
    const bool stored = m_Holder.SetDate(dd, mm, yy);
    Refill();
    // DayChanged stays silent when the held year is not offered, so Change is raised here as well.
    if (m_EnableEvent)
        emit Change();
    return stored;
}

// An invalid date leaves m_Holder as it is, yet the lists are refilled and Change is raised.
void CInputDate::setShortDate(const QDate& value) {
    if (value.isValid())
        m_Holder.SetDate(static_cast<qint16>(value.day()), static_cast<qint16>(value.month()),
                         static_cast<qint16>(value.year()));
    Refill();
    if (m_EnableEvent)
        emit Change();
}
