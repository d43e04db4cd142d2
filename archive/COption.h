#pragma once

#include "common/CSettingsRecord.h"

#include <QString>

class CKeyTable;

// The print and international preferences of the plant window, kept between
// runs in section "COption" of the settings store: how a group printout is
// dressed (header picture, two footnote lines, page numbers) and the clock
// format, engineering units and daylight-saving rule a new plant starts with.
// Setters store values unchecked. "Solar" is standard time, "legal" DST.
class COption : public CSettingsRecord {
public:
    // Both formats start from the locale: 1 (AM/PM, imperial) where the short
    // date puts the month first, else 0 (24-hour, metric).
    COption();

    bool PrintHeaderPage() const { return m_Values.PrintHeaderPage; }
    QString HeaderPagePath() const { return m_Values.HeaderPagePath; }
    bool PrintNotePiePagina() const { return m_Values.PrintNotePiePagina; }
    QString NotePiePagina1() const { return m_Values.NotePiePagina1; }
    QString NotePiePagina2() const { return m_Values.NotePiePagina2; }
    bool PrintPageNumber() const { return m_Values.PrintPageNumber; }
    qint16 ClockFormat() const { return m_Values.ClockFormat; }
    qint16 UnitaIngFormat() const { return m_Values.UnitaIngFormat; }
    qint16 MonthSolarToLegal() const { return m_Values.MonthSolarToLegal; }
    // 0 the last Sunday of the month, 1..4 the first to the fourth.
    qint16 SundaySolarToLegal() const { return m_Values.SundaySolarToLegal; }
    qint16 HourSolarToLegal() const { return m_Values.HourSolarToLegal; }
    qint16 MonthLegalToSolar() const { return m_Values.MonthLegalToSolar; }
    qint16 SundayLegalToSolar() const { return m_Values.SundayLegalToSolar; }
    qint16 HourLegalToSolar() const { return m_Values.HourLegalToSolar; }

    void setPrintHeaderPage(bool value) { m_Values.PrintHeaderPage = value; }
    void setHeaderPagePath(const QString& value) { m_Values.HeaderPagePath = value; }
    void setPrintNotePiePagina(bool value) { m_Values.PrintNotePiePagina = value; }
    void setNotePiePagina1(const QString& value) { m_Values.NotePiePagina1 = value; }
    void setNotePiePagina2(const QString& value) { m_Values.NotePiePagina2 = value; }
    void setPrintPageNumber(bool value) { m_Values.PrintPageNumber = value; }
    void setClockFormat(qint16 value) { m_Values.ClockFormat = value; }
    void setUnitaIngFormat(qint16 value) { m_Values.UnitaIngFormat = value; }
    void setMonthSolarToLegal(qint16 value) { m_Values.MonthSolarToLegal = value; }
    void setSundaySolarToLegal(qint16 value) { m_Values.SundaySolarToLegal = value; }
    void setHourSolarToLegal(qint16 value) { m_Values.HourSolarToLegal = value; }
    void setMonthLegalToSolar(qint16 value) { m_Values.MonthLegalToSolar = value; }
    void setSundayLegalToSolar(qint16 value) { m_Values.SundayLegalToSolar = value; }
    void setHourLegalToSolar(qint16 value) { m_Values.HourLegalToSolar = value; }

    // Copy the fourteen members into / from another COption; an object of
    // another class is left alone.
    void GetData(ICopyClass& Dst) const;
    void SetData(const ICopyClass& Src);

    // Every member under its key ("m_b" + name for the three switches, "m_" +
    // name for the others) in section "COption". A missing key keeps its
    // member; a key that does not convert keeps its member, the others are
    // read, then ProgramError 13.
    void LoadData(const QString& NomeFile) override;
    void SaveData(const QString& NomeFile) override;

private:
    // Every key bound to its member, in the order of the store.
    CKeyTable Keys();

    struct Values {
        bool PrintHeaderPage = false;
        QString HeaderPagePath;
        bool PrintNotePiePagina = false;
        QString NotePiePagina1;
        QString NotePiePagina2;
        bool PrintPageNumber = false;
        qint16 ClockFormat = 0;
        qint16 UnitaIngFormat = 0;
        qint16 MonthSolarToLegal = 3;
        qint16 SundaySolarToLegal = 0;
        qint16 HourSolarToLegal = 2;
        qint16 MonthLegalToSolar = 10;
        qint16 SundayLegalToSolar = 0;
        qint16 HourLegalToSolar = 3;
    };

    Values m_Values;
};
