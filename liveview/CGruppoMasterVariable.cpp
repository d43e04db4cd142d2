/*
 * Keeps the live values of one group. A data image goes to the two module objects and to the rows,
 * and then the totals, the error and alarm counts and the texts of the total row are worked out,
 * in that order, since each step reads what an earlier one stored. A missing answer takes the same
 * path with cleared values. Before that, Create loads the configuration and Configure copies it
 * and lays out the rows.
 */
#include "liveview/CGruppoMasterVariable.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "liveview/LiveValueText.h"

#include <initializer_list>

namespace {
using T = LiveValueText;

constexpr int StrTotal = 1830;
constexpr int StrAlarm = 1840;
constexpr int StrOk = 1841;

bool IsType(qint32 type, std::initializer_list<qint32> types) {
    for (qint32 t : types)
        if (t == type)
            return true;
    return false;
}
} // namespace

CGruppoMasterVariable::CGruppoMasterVariable(QObject* parent) : QObject(parent) {
    // The row objects are made once here; ConfigureRow later gives the same objects a new role
    // instead of replacing them.
    for (auto& row : m_Rows)
        row = new CRowVariable(this);
    ResetTotals();
}

void CGruppoMasterVariable::ResetTotals() {
    // UpdateTextVariable rewrites columns 1 to 6 only, so this label and the empty column 7 have
    // to be set here.
    m_TextCol[0] = LoadResString(StrTotal);
    for (int c = 1; c <= 6; ++c)
        m_TextCol[c] = T::Dashes;
    m_TextCol[7].clear();
    m_HasEnergiaDC = false;
    m_EnergiaDCTotale = 0;
    // Markers instead of zeros, so that a total nobody supplied differs from a real 0. Energy has
    // the flag m_HasEnergiaDC for this.
    m_PotenzaTotale = m_CurrentTotale = m_VoltageTotale = m_EfficienzaStringaTotale = T::NotAvailable;
    m_ControlloStringaTotale = T::StateNotAvailable;
}

void CGruppoMasterVariable::AzzeraVariable() {
    m_QDX_MVariable.AzzeraValoriModulo();
    m_QDX_PVariable.AzzeraValoriModulo();
    ResetTotals();
    // The counts drop to zero without a signal, unlike in ProcessNoAnswer. The next change is then
    // reported with 0 as the old count.
    m_TotalError = m_TotalAlarm = 0;
    for (CRowVariable* row : m_Rows) {
        row->AzzeraValoriModulo();
        row->setStringControlFunction(m_QdxMMainParameter.StringControlFunction());
    }
}

void CGruppoMasterVariable::Create(qint32 IDGruppo, qint16 Indice) {
    g_Trace->BugMessage(
        FormatString(QStringLiteral("CGruppoMasterVariable::Create(|1,|2)"), IDGruppo, Indice));
    m_IDGruppo = IDGruppo;
    m_Indice = Indice;
    // One criterion selects the group's records in all four tables. The loaded objects end with
    // this method, so whatever is needed later must be in the members that Configure fills.
    const QVariant criterion = QStringLiteral("IDGruppo=") + QString::number(IDGruppo);
    CGruppoMaster group;
    CQdxMMainParameter main;
    CQdxMTempParameter temp;
    CLinkAlarm links;
    group.LoadDataFromADORS(criterion);
    main.LoadDataFromADORS(criterion);
    temp.LoadDataFromADORS(criterion);
    links.CustomLoadDataFromADORS(criterion);
    Configure(Indice, group, main, temp, links);
    g_Trace->BugMessage(QStringLiteral("Fine CGruppoMasterVariable::Craete()"));
}

void CGruppoMasterVariable::Configure(qint16 Indice, const CGruppoMaster& group,
                                      const CQdxMMainParameter& main, const CQdxMTempParameter& temp,
                                      const CLinkAlarm& links) {
    // Sets the index but leaves m_IDGruppo alone; only Create stores that.
    m_Indice = Indice;
    group.GetData(m_GruppoMaster);
    main.GetData(m_QdxMMainParameter);
    temp.GetData(m_QdxMTempParameter);
    links.GetData(m_LinkAlarm);
    // The format and the row layout are read from the member copies, so both steps must follow the
    // GetData calls.
    m_QDX_MVariable.setUnitaIngFormat(m_QdxMMainParameter.UnitaIngFormat());
    m_QDX_PVariable.setUnitaIngFormat(m_QdxMMainParameter.UnitaIngFormat());
    ConfigureRow();
}

// Two passes put the string modules first and the QdxO kinds after them, whatever their positions
// in the group. With QdxS at positions 1 and 4 and QdxO at 2, rows 0 and 1 get positions 1 and 4,
// row 2 the title, row 3 position 2, and the rest are empty.
void CGruppoMasterVariable::ConfigureRow() {
    g_Trace->BugMessage(QStringLiteral("ConfigureRow->Prima tutti i QDX-S"));
    int n = 0;
    // Stays -1 when the group has neither QdxPB nor QdxPA; with several, the last position wins.
    qint16 environment = -1;
    for (qint16 index = 0; index < CGruppoMaster::PositionCount; ++index) {
        const qint32 t = m_GruppoMaster.Modulo(index);
        if (IsType(t, {CGruppoMaster::QdxSC, CGruppoMaster::QdxS})) {
            m_Rows[n]->Create(static_cast<qint16>(t), static_cast<qint16>(index + 1));
            m_Rows[n]->setStringControlFunction(m_QdxMMainParameter.StringControlFunction());
            ++n;
        } else if (IsType(t, {CGruppoMaster::QdxPB, CGruppoMaster::QdxPA})) {
            environment = static_cast<qint16>(index + 1);
        }
    }
    m_QDX_PVariable.setModulePos(environment);
    g_Trace->BugMessage(QStringLiteral("ConfigureRow->Ora tutti i QDX-O"));
    int k = 0;
    for (qint16 index = 0; index < CGruppoMaster::PositionCount; ++index) {
        const qint32 t = m_GruppoMaster.Modulo(index);
        if (!IsType(t, {CGruppoMaster::QdxOA, CGruppoMaster::QdxO, CGruppoMaster::QdxOB}))
            continue;
        // The title takes row n, and only when a first module of this kind turns up; k then starts
        // at 1, so the modules follow below it.
        if (k == 0)
            m_Rows[n]->Create(CRowVariable::TitleRowQDX_O, -1);
        ++k;
        m_Rows[n + k]->Create(static_cast<qint16>(t), static_cast<qint16>(index + 1));
        // The rows get the address of the member, so a later Configure changes the links in place.
        m_Rows[n + k]->setLinkAlarm(&m_LinkAlarm);
    }
    g_Trace->BugMessage(QStringLiteral("ConfigureRow->Il resto a trNoModule"));
    // Without a title the empty rows start at n, otherwise after the title and k modules. This
    // also clears rows left from an earlier, longer layout.
    for (int r = k == 0 ? n : n + k + 1; r < Rows; ++r)
        m_Rows[r]->Create(CRowVariable::EmptyRow, -1);
}

QString CGruppoMasterVariable::FirmwareVersion() const {
    // 255 stands for no version to show; otherwise letter code 65 with revision 3 gives "A3".
    if (m_VersionLetterFirmware == 255)
        return QStringLiteral("**");
    return QString(QChar(m_VersionLetterFirmware)) + QString::number(m_RevisionNumberFirmware);
}

void CGruppoMasterVariable::ProcessDataVariable(const QByteArray& ab) {
    T::CheckImage(ab, "CGruppoMasterVariable::ProcessDataVariable");
    m_QDX_MVariable.ProcessDataVariable(ab);
    m_QDX_PVariable.ProcessDataVariable(ab);
    for (CRowVariable* row : m_Rows)
        row->ProcessDataVariable(ab);
    CalcolaTotali();
    // Signals leave from here, before the texts are renewed: a directly connected slot finds new
    // totals but the old texts of the total row.
    UpdateCounts();
    UpdateTextVariable();
}

void CGruppoMasterVariable::ProcessNoAnswer() {
    m_QDX_MVariable.AzzeraValoriModulo();
    m_QDX_PVariable.AzzeraValoriModulo();
    for (CRowVariable* row : m_Rows) {
        row->AzzeraValoriModulo();
        row->setStringControlFunction(m_QdxMMainParameter.StringControlFunction());
        // The rows' texts are renewed explicitly, as no image passes through them here.
        row->UpdateTextVariable();
    }
    CalcolaTotali();
    UpdateCounts();
    UpdateTextVariable();
}

void CGruppoMasterVariable::CalcolaTotali() {
    const auto energy = CalcolaTotaleEnergiaDC();
    m_HasEnergiaDC = energy.has_value();
    m_EnergiaDCTotale = energy.value_or(0);
    m_PotenzaTotale = CalcolaTotale(0);
    m_CurrentTotale = CalcolaTotale(1);
    m_VoltageTotale = CalcolaTotale(2);
    m_ControlloStringaTotale = CalcolaTotaleControlloStringa();
    // Reset first, so that no earlier efficiency remains when its calculation is disabled.
    m_EfficienzaStringaTotale = T::NotAvailable;
    if (m_QdxMMainParameter.PVEfficiencyEnable() != 0)
        m_EfficienzaStringaTotale = CalcolaTotaleEfficienzaStringa();
}

void CGruppoMasterVariable::UpdateCounts() {
    const qint16 oldError = m_TotalError;
    const qint16 oldAlarm = m_TotalAlarm;
    int errors = m_QDX_MVariable.TotalError() + m_QDX_PVariable.TotalError();
    int alarms = m_QDX_MVariable.TotalAlarm() + m_QDX_PVariable.TotalAlarm();
    for (const CRowVariable* row : m_Rows) {
        errors += row->TotalError();
        alarms += row->TotalAlarm();
    }
    // Both counts are stored before either signal, so a slot for one never finds the other out of
    // date.
    m_TotalError = static_cast<qint16>(errors);
    m_TotalAlarm = static_cast<qint16>(alarms);
    if (m_TotalError != oldError)
        emit ErrorChanged(m_Indice, oldError, m_TotalError);
    if (m_TotalAlarm != oldAlarm)
        emit AlarmChanged(m_Indice, oldAlarm, m_TotalAlarm);
}

// Empty when no string row has an energy: 1200, not available and 800 give 2000, while a single 0
// gives a real 0.
std::optional<qint64> CGruppoMasterVariable::CalcolaTotaleEnergiaDC() const {
    T::Trace(QStringLiteral("Function CalcolaTotaleEnergiaDC()"));
    std::optional<qint64> total;
    for (const CRowVariable* row : m_Rows)
        if (row->IsStringRow() && row->EnergiaDC() != T::EnergyNotAvailable)
            total = total.value_or(0) + row->EnergiaDC();
    return total;
}

// Kind 0 sums power, 1 sums current and 2 averages voltage, over string rows with a real value.
// Voltages 400, marker and 410 give 405.
float CGruppoMasterVariable::CalcolaTotale(int kind) const {
    T::Trace(QStringLiteral("Function CalcolaTotale(|1)"), kind);
    float total = T::NotAvailable;
    int count = 0;
    for (const CRowVariable* row : m_Rows) {
        if (!row->IsStringRow())
            continue;
        const float value = kind == 0 ? row->Potenza() : kind == 1 ? row->Current() : row->Voltage();
        if (T::IsMarker(value))
            continue;
        ++count;
        // The first value replaces the marker instead of being added to it.
        total = value + (total == T::NotAvailable ? 0.0f : total);
    }
    // Without a value the marker must stay undivided.
    if (kind == 2 && count > 0)
        total /= static_cast<float>(count);
    return total;
}

// Adds up the states of the string rows that have one. UpdateTextVariable shows an alarm for a sum
// above 0, so states 0 and 1 give an alarm, 0 and 0 the OK text.
qint16 CGruppoMasterVariable::CalcolaTotaleControlloStringa() const {
    T::Trace(QStringLiteral("Function CalcolaTotaleControlloStringa()"));
    qint16 total = T::StateNotAvailable;
    for (const CRowVariable* row : m_Rows) {
        if (!row->IsStringRow() || row->ControlloStringa() == T::StateNotAvailable)
            continue;
        total = total == T::StateNotAvailable ? row->ControlloStringa()
                                              : static_cast<qint16>(total + row->ControlloStringa());
    }
    return total;
}

float CGruppoMasterVariable::CalcolaTotaleEfficienzaStringa() const {
    T::Trace(QStringLiteral("Function CalcolaTotaleEfficienzaStringa()"));
    float total = 0;
    int count = 0;
    for (const CRowVariable* row : m_Rows) {
        if (!row->IsStringRow() || T::IsMarker(row->EfficienzaStringa()))
            continue;
        total += row->EfficienzaStringa();
        ++count;
    }
    // The count decides here, since the sum starts at 0 and could not show that no row had a
    // value.
    return count > 0 ? total / static_cast<float>(count) : T::NotAvailable;
}

void CGruppoMasterVariable::UpdateTextVariable() {
    T::Trace(QStringLiteral("Start->UpdateTextVariable()"));
    const auto text = [](float value, const QString& pattern) {
        T::Trace(QStringLiteral("CodificaTestoValore(|1,|2,|3)"), value, QStringLiteral("False"), pattern);
        return T::CodificaTestoValore(value, false, pattern);
    };
    m_TextCol[6] = text(m_VoltageTotale, QStringLiteral("###0.0"));
    m_TextCol[5] = text(m_CurrentTotale, QStringLiteral("#0.00"));
    m_TextCol[4] = text(m_PotenzaTotale, QStringLiteral("#0.00"));
    m_TextCol[3] = text(m_EfficienzaStringaTotale, QStringLiteral("##0.0"));
    // The dashes remain when the control function is off or no row has a state.
    m_TextCol[2] = T::DefaultPrefix + T::Dashes;
    if (m_QdxMMainParameter.StringControlFunction() != 0 && m_ControlloStringaTotale != T::StateNotAvailable)
        m_TextCol[2] = m_ControlloStringaTotale > 0 ? T::AlarmPrefix + LoadResString(StrAlarm)
                                                    : T::DefaultPrefix + LoadResString(StrOk);
    // Tests the flag, not the value, because an energy of 0 is shown as a number.
    m_TextCol[1] = T::DefaultPrefix + (m_HasEnergiaDC ? T::EnergyText(m_EnergiaDCTotale) : T::Dashes);
    T::Trace(QStringLiteral("End->UpdateTextVariable()"));
}

// Works on the caller's image; the values held here stay as they are.
void CGruppoMasterVariable::AzzeraVariableMemory(QByteArray& ab) const {
    m_QDX_MVariable.AzzeraVariableMemory(ab);
    m_QDX_PVariable.AzzeraVariableMemory(ab);
    for (const CRowVariable* row : m_Rows)
        row->AzzeraVariableMemory(ab);
}
