#pragma once

#include "liveview/LiveDecoder.h"

#include <QByteArray>
#include <QString>
#include <array>

class CLinkAlarm;

// One of the sixteen rows of a group's live module table: a string module
// row (types 2 and 5), an I/O module row (4, 6, 7), the output title row (14)
// or an empty row (0). A module row decodes its block of the variable memory
// into values, states, error and alarm words, and the eight cell texts of its
// row control; the title and empty rows keep the texts of Create.
class CRowVariable : public LiveDecoder {
    Q_OBJECT
public:
    static constexpr qint32 EmptyRow = 0;
    static constexpr qint32 TitleRowQDX_O = 14;
    static constexpr int Columns = 8;

    explicit CRowVariable(QObject* parent = nullptr);

    // Every value back to not available; texts stay, no event.
    void AzzeraValoriModulo();
    // Gives the row its role once; a second call is a programming error.
    void Create(qint16 ModuleType, qint16 ModulePos);
    // Decodes the row's block of the 256-byte variable memory.
    void ProcessDataVariable(const QByteArray& ab);
    // What a failed read leaves for the row: its type code, every other byte 0.
    void AzzeraVariableMemory(QByteArray& ab) const;
    // The texts of the values as they are now (not available after
    // AzzeraValoriModulo); nothing for rows without a module.
    void UpdateTextVariable();

    qint32 ModuleType() const { return m_ModuleType; }
    qint16 ModulePos() const { return m_ModulePos; }
    QString TextCol(int col) const { return m_TextCol.at(static_cast<size_t>(col)); }
    qint32 EnergiaDC() const { return m_EnergiaDC; }
    qint16 ControlloStringa() const { return m_ControlloStringa; }
    float EfficienzaStringa() const { return m_EfficienzaStringa; }
    float Potenza() const { return m_Potenza; }
    float Current() const { return m_Current; }
    float Voltage() const { return m_Voltage; }
    qint16 StatusIn1() const { return m_StatusIn1; }
    qint16 StatusIn2() const { return m_StatusIn2; }
    qint16 StatusIn3() const { return m_StatusIn3; }
    qint16 StatusOut1() const { return m_StatusOut1; }
    qint16 StatusOut2() const { return m_StatusOut2; }

    // Kept by reference; the group owns it and outlives its rows.
    void setLinkAlarm(const CLinkAlarm* links) { m_LinkAlarm = links; }
    void setStringControlFunction(qint16 value) { m_StringControlFunction = value; }

    bool IsStringRow() const;
    bool IsIORow() const;

private:
    void DecodeString(const QByteArray& ab, int b, qint16 status);
    void DecodeIO(const QByteArray& ab, int b, qint16 status);
    void UpdateStringTexts();
    void UpdateIOTexts();
    QString ValueText(float value, qint16 alarmBit, const QString& pattern) const;
    qint16 DigInUse(qint16 channel) const;
    QString GetTextInStatus(qint16 n, qint16 state, qint16 use) const;
    QString GetTextOutStatus(qint16 n, qint16 state, qint16 channel) const;

    qint16 m_ModulePos = -1;
    qint32 m_ModuleType = EmptyRow;
    float m_Voltage = 0;
    float m_Current = 0;
    float m_Potenza = 0;
    float m_EfficienzaStringa = 0;
    qint32 m_EnergiaDC = 0;
    qint16 m_ControlloStringa = 0;
    qint16 m_StatusIn1 = 0;
    qint16 m_StatusIn2 = 0;
    qint16 m_StatusIn3 = 0;
    qint16 m_StatusOut1 = 0;
    qint16 m_StatusOut2 = 0;
    std::array<QString, Columns> m_TextCol;
    const CLinkAlarm* m_LinkAlarm = nullptr;
    qint16 m_StringControlFunction = 0;
    bool m_Created = false;
};
