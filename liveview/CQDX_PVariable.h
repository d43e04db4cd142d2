#pragma once

#include "liveview/LiveDecoder.h"

#include <QByteArray>
#include <QString>

// The live values of a group's environment module (QDX-PA or QDX-PB): cell
// and air temperatures, solar irradiation and wind speed, with the texts and
// the caption of the environment panel. A group without one keeps ModulePos
// -1 and never decodes.
class CQDX_PVariable : public LiveDecoder {
    Q_OBJECT
public:
    explicit CQDX_PVariable(QObject* parent = nullptr);

    // Every value not available, texts rebuilt, no event.
    void AzzeraValoriModulo();
    void ProcessDataVariable(const QByteArray& ab);
    // What a failed read leaves for the module: type 3, every other byte 0.
    void AzzeraVariableMemory(QByteArray& ab) const;
    void setUnitaIngFormat(qint16 value) { m_UnitaIngFormat = value; }

    float TempModulePV() const { return m_TempModulePV; }
    float TempAir() const { return m_TempAir; }
    float SolarIrradiation() const { return m_SolarIrradiation; }
    float WindSpeed() const { return m_WindSpeed; }
    QString TextTempModulePV() const { return m_TextTempModulePV; }
    QString TextTempAir() const { return m_TextTempAir; }
    QString TextSolarIrradiation() const { return m_TextSolarIrradiation; }
    QString TextWindSpeed() const { return m_TextWindSpeed; }
    QString Caption() const { return m_Caption; }

    QString CaptionErrorStatus() const;
    QString CaptionTempModulePV() const;
    QString CaptionTempAir() const;
    QString CaptionSolarIrradiation() const;
    QString CaptionWindSpeed() const;

    qint16 ModulePos() const { return m_ModulePos; }
    // Also sets the caption ("Not present" for -1).
    void setModulePos(qint16 value);

private:
    void UpdateTextVariable();
    QString ValueText(float value, qint16 alarmBit, const QString& pattern, const QString& unit) const;

    qint16 m_ModulePos = -1;
    qint16 m_UnitaIngFormat = 0;
    float m_TempModulePV = 0;
    float m_TempAir = 0;
    float m_SolarIrradiation = 0;
    float m_WindSpeed = 0;
    QString m_TextTempModulePV;
    QString m_TextTempAir;
    QString m_TextSolarIrradiation;
    QString m_TextWindSpeed;
    QString m_Caption;
};
