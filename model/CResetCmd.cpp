/*
 * Keeps a set of command bits as one 32-bit number and moves it between objects, settings, archive
 * rows and a report. Copying, saving and loading carry the whole number, while the report looks
 * only at the bits below CommandCount.
 */
#include "model/CResetCmd.h"

#include "common/Global.h"
#include "common/MUtility.h"

namespace {
const QString SetKey = QStringLiteral("m_ListResetCmd");

constexpr int TitleText = 5750;
constexpr int NameHead = 2051;
constexpr int ValueHead = 2052;
constexpr int FirstCommandLabel = 5751;
constexpr int ActivatedText = 5760;
constexpr int DeactivatedText = 5761;
} // namespace

CResetCmd::CResetCmd() : CParameterObject(QStringLiteral("CResetCmd")) {}

void CResetCmd::GetData(CResetCmd& Dst) const {
    if (!m_CopyClass.VerifySameClass(Dst, *this))
        return;
    Dst.setClassName(ClassName());
    Dst.m_ListResetCmd = m_ListResetCmd;
}

void CResetCmd::SetData(const CResetCmd& Src) {
    if (!m_CopyClass.VerifySameClass(Src, *this))
        return;
    setClassName(Src.ClassName());
    m_ListResetCmd = Src.m_ListResetCmd;
}

void CResetCmd::SetReport(RecordSet& rs) {
    AddReportRow(rs, LoadResString(TitleText));
    AddReportRow(rs, LoadResString(NameHead), LoadResString(ValueHead));
    // The label of a bit is string 5751 + bit, so bits 0 to 4 use 5751 to 5755. A value of 5
    // (binary 101) reports commands 0 and 2 as activated and the others as deactivated.
    for (qint16 bit = 0; bit < CommandCount; ++bit)
        AddReportRow(rs, LoadResString(FirstCommandLabel + bit),
                     LoadResString(TestBit(m_ListResetCmd, bit) ? ActivatedText : DeactivatedText));
}

void CResetCmd::LoadData(const QString& NomeFile) {
    // The file name goes in first because it decides where the variable is then looked up.
    m_CopyClass.LoadData(NomeFile);
    m_CopyClass.LoadVariable(SetKey, m_ListResetCmd, ClassName());
}

void CResetCmd::SaveData(const QString& NomeFile) {
    m_CopyClass.SaveData(NomeFile);
    m_CopyClass.SaveVariable(SetKey, m_ListResetCmd, ClassName());
}

void CResetCmd::WriteRow(CRowWriter& row) {
    row.Column(SetKey, m_ListResetCmd);
}

void CResetCmd::ReadRow(CRowReader& row) {
    // Must use the same column name as WriteRow.
    row.Column(SetKey, m_ListResetCmd);
}
