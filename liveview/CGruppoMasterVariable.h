#pragma once

#include "liveview/CQDX_MVariable.h"
#include "liveview/CQDX_PVariable.h"
#include "liveview/CRowVariable.h"
#include "model/CGruppoMaster.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMTempParameter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// The live state of one group of the plant shown by the live view: its
// configuration from the archive, the layout of its sixteen table rows
// (string modules first, then the output title row and the I/O modules, then
// empty rows), the decoding of its variable memory through its master,
// environment and row decoders, the total row of the string table, the
// group's error and alarm counts and its master's firmware.
class CGruppoMasterVariable : public QObject {
    Q_OBJECT
public:
    static constexpr int Rows = 16;
    static constexpr int Columns = 8;

    explicit CGruppoMasterVariable(QObject* parent = nullptr);

    // Every value not available again; counts to 0 without an event.
    void AzzeraVariable();
    // Loads the group's record and parameters from the archive (ProgramError
    // when a row is missing) and lays out the table.
    void Create(qint32 IDGruppo, qint16 Indice);
    // Lays out the table of group Indice from a record and parameters already loaded.
    void Configure(qint16 Indice, const CGruppoMaster& group, const CQdxMMainParameter& main,
                   const CQdxMTempParameter& temp, const CLinkAlarm& links);

    const CGruppoMaster& GruppoMaster() const { return m_GruppoMaster; }
    const CQdxMMainParameter& QdxMMainParameter() const { return m_QdxMMainParameter; }
    qint16 FunctInputChannel() const { return m_QdxMTempParameter.FunctInputChannel(); }
    CQDX_MVariable& QDX_MVariable() { return m_QDX_MVariable; }
    const CQDX_MVariable& QDX_MVariable() const { return m_QDX_MVariable; }
    CQDX_PVariable& QDX_PVariable() { return m_QDX_PVariable; }
    const CQDX_PVariable& QDX_PVariable() const { return m_QDX_PVariable; }
    const CRowVariable& RowVariable(int row) const { return *m_Rows.at(static_cast<size_t>(row)); }

    qint32 IDGruppo() const { return m_IDGruppo; }
    qint16 Indice() const { return m_Indice; }
    // The DC energy of the string rows in tenths of kWh, 0 when none reports
    // one. Summed in 64 bits, so many strings never wrap.
    qint64 EnergiaDCTotale() const { return m_HasEnergiaDC ? m_EnergiaDCTotale : 0; }
    bool HasEnergiaDCTotale() const { return m_HasEnergiaDC; }
    float EfficienzaStringaTotale() const { return m_EfficienzaStringaTotale; }
    float PotenzaTotale() const { return m_PotenzaTotale; }
    float CurrentTotale() const { return m_CurrentTotale; }
    float VoltageTotale() const { return m_VoltageTotale; }
    qint16 ControlloStringaTotale() const { return m_ControlloStringaTotale; }

    void setVersionLetterFirmware(quint8 value) { m_VersionLetterFirmware = value; }
    void setRevisionNumberFirmware(quint8 value) { m_RevisionNumberFirmware = value; }
    // "**" until a firmware word was read, else letter and number ("A10").
    QString FirmwareVersion() const;

    QString TextCol(int col) const { return m_TextCol.at(static_cast<size_t>(col)); }
    // Decodes one 256-byte variable memory.
    void ProcessDataVariable(const QByteArray& ab);
    // A group that did not answer: every value not available, its texts
    // "-------", its counts 0 (with the events of the counts that drop).
    void ProcessNoAnswer();
    qint16 TotalError() const { return m_TotalError; }
    qint16 TotalAlarm() const { return m_TotalAlarm; }
    // Prepares the buffer of a failed read: the master's, the environment
    // module's and every module row's type code, every value 0.
    void AzzeraVariableMemory(QByteArray& ab) const;

signals:
    void AlarmChanged(qint16 Indice, qint16 OldTotalAlarm, qint16 NewTotalAlarm);
    void ErrorChanged(qint16 Indice, qint16 OldTotalError, qint16 NewTotalError);

private:
    void ConfigureRow();
    void ResetTotals();
    void CalcolaTotali();
    std::optional<qint64> CalcolaTotaleEnergiaDC() const;
    float CalcolaTotale(int kind) const;
    qint16 CalcolaTotaleControlloStringa() const;
    float CalcolaTotaleEfficienzaStringa() const;
    void UpdateCounts();
    void UpdateTextVariable();

    qint32 m_IDGruppo = 0;
    qint16 m_Indice = 0;
    CGruppoMaster m_GruppoMaster;
    CQdxMMainParameter m_QdxMMainParameter;
    CQdxMTempParameter m_QdxMTempParameter;
    CLinkAlarm m_LinkAlarm;
    CQDX_MVariable m_QDX_MVariable;
    CQDX_PVariable m_QDX_PVariable;
    std::array<CRowVariable*, Rows> m_Rows{};
    qint64 m_EnergiaDCTotale = 0;
    bool m_HasEnergiaDC = false;
    float m_PotenzaTotale = 0;
    float m_CurrentTotale = 0;
    float m_VoltageTotale = 0;
    float m_EfficienzaStringaTotale = 0;
    qint16 m_ControlloStringaTotale = 0;
    qint16 m_TotalError = 0;
    qint16 m_TotalAlarm = 0;
    std::array<QString, Columns> m_TextCol;
    quint8 m_VersionLetterFirmware = 255;
    quint8 m_RevisionNumberFirmware = 255;
};
