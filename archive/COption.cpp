/*
 * Holds the print and international preferences as one plain Values struct and moves them to and
 * from the settings store through a table that binds each key to its field.
 */
#include "archive/COption.h"

#include "common/CDateTimeManager.h"
#include "common/CKeyTable.h"
#include "common/CTraceCode.h"

// The locale's values stand until LoadData finds stored ones.
COption::COption() : CSettingsRecord(QStringLiteral("COption"), Copies::BetweenEqualNames) {
    g_Trace->BugMessage(QStringLiteral("Class_Initialize() ") + ClassName());
    const qint16 localeFormat = qint16(CDateTimeManager().DateMode());
    m_Values.ClockFormat = localeFormat;
    m_Values.UnitaIngFormat = localeFormat;
}

// Both the class check and the cast must succeed, otherwise the target stays unchanged. Assigning
// the whole struct means a new field is copied without a change here.
void COption::GetData(ICopyClass& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    if (auto* target = dynamic_cast<COption*>(&Dst))
        target->m_Values = m_Values;
}

void COption::SetData(const ICopyClass& Src) {
    if (!VerifySameClass(Src, *this))
        return;
    if (const auto* source = dynamic_cast<const COption*>(&Src))
        m_Values = source->m_Values;
}

// The table holds pointers into m_Values, so it must not outlive this object; LoadData and
// SaveData use it as a temporary. A new field needs a line here to be stored, and renaming a key
// leaves values saved under the old one unread.
CKeyTable COption::Keys() {
    Values& v = m_Values;
    return {{QStringLiteral("m_bPrintHeaderPage"), &v.PrintHeaderPage},
            {QStringLiteral("m_HeaderPagePath"), &v.HeaderPagePath},
            {QStringLiteral("m_bPrintNotePiePagina"), &v.PrintNotePiePagina},
            {QStringLiteral("m_NotePiePagina1"), &v.NotePiePagina1},
            {QStringLiteral("m_NotePiePagina2"), &v.NotePiePagina2},
            {QStringLiteral("m_bPrintPageNumber"), &v.PrintPageNumber},
            {QStringLiteral("m_UnitaIngFormat"), &v.UnitaIngFormat},
            {QStringLiteral("m_ClockFormat"), &v.ClockFormat},
            {QStringLiteral("m_MonthSolarToLegal"), &v.MonthSolarToLegal},
            {QStringLiteral("m_SundaySolarToLegal"), &v.SundaySolarToLegal},
            {QStringLiteral("m_HourSolarToLegal"), &v.HourSolarToLegal},
            {QStringLiteral("m_MonthLegalToSolar"), &v.MonthLegalToSolar},
            {QStringLiteral("m_SundayLegalToSolar"), &v.SundayLegalToSolar},
            {QStringLiteral("m_HourLegalToSolar"), &v.HourLegalToSolar}};
}

void COption::LoadData(const QString& NomeFile) {
    Keys().Load(Store(), NomeFile, ClassName());
}

void COption::SaveData(const QString& NomeFile) {
    Keys().Save(Store(), NomeFile, ClassName());
}
