#pragma once

#include "liveview/LiveDecoder.h"

#include <QByteArray>
#include <QString>

// The live values of a group's master module (block 0 of the variable
// memory): the two temperature inputs, the BOS efficiency, the digital input
// and the AC energy, with the texts of the master panel and of the plant's
// BOS efficiency and AC energy labels.
class CQDX_MVariable : public LiveDecoder {
    Q_OBJECT
public:
    explicit CQDX_MVariable(QObject* parent = nullptr);

    // Every value not available, texts rebuilt, no event.
    void AzzeraValoriModulo();
    // Decodes block 0; the block's type is not checked.
    void ProcessDataVariable(const QByteArray& ab);
    // What a failed read leaves for the master: type 1, every other byte 0.
    void AzzeraVariableMemory(QByteArray& ab) const;
    // 0 metric, any other value imperial.
    void setUnitaIngFormat(qint16 value) { m_UnitaIngFormat = value; }

    float BOSEfficiency() const { return m_BOSEfficiency; }
    qint32 ACEnergyValue() const { return m_ACEnergyValue; }
    float TempCh1() const { return m_TempCh1; }
    float TempCh2() const { return m_TempCh2; }
    qint16 DigInput() const { return m_DigInput; }
    QString TextBOSEfficiency() const { return m_TextBOSEfficiency; }
    QString TextACEnergyValue() const { return m_TextACEnergyValue; }
    QString TextTempCh1() const { return m_TextTempCh1; }
    QString TextTempCh2() const { return m_TextTempCh2; }
    QString TextDigInput() const { return m_TextDigInput; }

    QString Caption() const;
    QString CaptionErrorStatus() const;
    QString CaptionTempCh1() const;
    QString CaptionTempCh2() const;
    QString CaptionDigInput() const;

private:
    void UpdateTextVariable();
    QString ValueText(float value, qint16 alarmBit, const QString& pattern, const QString& unit) const;

    qint16 m_UnitaIngFormat = 0;
    float m_TempCh1 = 0;
    float m_TempCh2 = 0;
    float m_BOSEfficiency = 0;
    qint32 m_ACEnergyValue = 0;
    qint16 m_DigInput = 0;
    QString m_TextTempCh1;
    QString m_TextTempCh2;
    QString m_TextBOSEfficiency;
    QString m_TextACEnergyValue;
    QString m_TextDigInput;
};
