#include "archive/COption.h"

#include "common/CDateTimeManager.h"
#include "common/CKeyReader.h"
#include "common/CTraceCode.h"

namespace {
const QString PrintHeaderPageKey = QStringLiteral("m_bPrintHeaderPage");
const QString HeaderPagePathKey = QStringLiteral("m_HeaderPagePath");
const QString PrintNotePiePaginaKey = QStringLiteral("m_bPrintNotePiePagina");
const QString NotePiePagina1Key = QStringLiteral("m_NotePiePagina1");
const QString NotePiePagina2Key = QStringLiteral("m_NotePiePagina2");
const QString PrintPageNumberKey = QStringLiteral("m_bPrintPageNumber");
const QString UnitaIngFormatKey = QStringLiteral("m_UnitaIngFormat");
const QString ClockFormatKey = QStringLiteral("m_ClockFormat");
const QString MonthSolarToLegalKey = QStringLiteral("m_MonthSolarToLegal");
const QString SundaySolarToLegalKey = QStringLiteral("m_SundaySolarToLegal");
const QString HourSolarToLegalKey = QStringLiteral("m_HourSolarToLegal");
const QString MonthLegalToSolarKey = QStringLiteral("m_MonthLegalToSolar");
const QString SundayLegalToSolarKey = QStringLiteral("m_SundayLegalToSolar");
const QString HourLegalToSolarKey = QStringLiteral("m_HourLegalToSolar");
} // namespace

COption::COption() {
    g_Trace->BugMessage(QStringLiteral("Class_Initialize() ") + ClassName());
    const qint16 localeFormat = qint16(CDateTimeManager().DateMode());
    m_Values.ClockFormat = localeFormat;
    m_Values.UnitaIngFormat = localeFormat;
}

void COption::GetData(ICopyClass& Dst) const {
    if (!m_CopyClass.VerifySameClass(Dst, *this))
        return;
    if (auto* target = dynamic_cast<COption*>(&Dst))
        target->m_Values = m_Values;
}

void COption::SetData(const ICopyClass& Src) {
    if (!m_CopyClass.VerifySameClass(Src, *this))
        return;
    if (const auto* source = dynamic_cast<const COption*>(&Src))
        m_Values = source->m_Values;
}

void COption::LoadData(const QString& NomeFile) {
    m_CopyClass.LoadData(NomeFile);
    CKeyReader keys(m_CopyClass, ClassName());
    keys.Key(PrintHeaderPageKey, m_Values.PrintHeaderPage);
    keys.Key(HeaderPagePathKey, m_Values.HeaderPagePath);
    keys.Key(PrintNotePiePaginaKey, m_Values.PrintNotePiePagina);
    keys.Key(NotePiePagina1Key, m_Values.NotePiePagina1);
    keys.Key(NotePiePagina2Key, m_Values.NotePiePagina2);
    keys.Key(PrintPageNumberKey, m_Values.PrintPageNumber);
    keys.Key(UnitaIngFormatKey, m_Values.UnitaIngFormat);
    keys.Key(ClockFormatKey, m_Values.ClockFormat);
    keys.Key(MonthSolarToLegalKey, m_Values.MonthSolarToLegal);
    keys.Key(SundaySolarToLegalKey, m_Values.SundaySolarToLegal);
    keys.Key(HourSolarToLegalKey, m_Values.HourSolarToLegal);
    keys.Key(MonthLegalToSolarKey, m_Values.MonthLegalToSolar);
    keys.Key(SundayLegalToSolarKey, m_Values.SundayLegalToSolar);
    keys.Key(HourLegalToSolarKey, m_Values.HourLegalToSolar);
    keys.Finish();
}

void COption::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    const QString section = ClassName();
    m_CopyClass.SaveVariable(PrintHeaderPageKey, m_Values.PrintHeaderPage, section);
    m_CopyClass.SaveVariable(HeaderPagePathKey, m_Values.HeaderPagePath, section);
    m_CopyClass.SaveVariable(PrintNotePiePaginaKey, m_Values.PrintNotePiePagina, section);
    m_CopyClass.SaveVariable(NotePiePagina1Key, m_Values.NotePiePagina1, section);
    m_CopyClass.SaveVariable(NotePiePagina2Key, m_Values.NotePiePagina2, section);
    m_CopyClass.SaveVariable(PrintPageNumberKey, m_Values.PrintPageNumber, section);
    m_CopyClass.SaveVariable(UnitaIngFormatKey, m_Values.UnitaIngFormat, section);
    m_CopyClass.SaveVariable(ClockFormatKey, m_Values.ClockFormat, section);
    m_CopyClass.SaveVariable(MonthSolarToLegalKey, m_Values.MonthSolarToLegal, section);
    m_CopyClass.SaveVariable(SundaySolarToLegalKey, m_Values.SundaySolarToLegal, section);
    m_CopyClass.SaveVariable(HourSolarToLegalKey, m_Values.HourSolarToLegal, section);
    m_CopyClass.SaveVariable(MonthLegalToSolarKey, m_Values.MonthLegalToSolar, section);
    m_CopyClass.SaveVariable(SundayLegalToSolarKey, m_Values.SundayLegalToSolar, section);
    m_CopyClass.SaveVariable(HourLegalToSolarKey, m_Values.HourLegalToSolar, section);
}
