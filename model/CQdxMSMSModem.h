#pragma once

#include "model/CMemoryParameterObject.h"

#include <array>

// The SMS forwarding of a group's master module: the language of the
// messages, the general switch, and five telephone numbers with the class of
// events each one receives. The settings live in the memory of the group's GSM
// modem (registers 9000h-9027h, 9050h, 9052h), which only a modem connection
// reaches; the first registers therefore read as negative 16-bit values.
// Setters store values as given; the images carry them unchanged.
class CQdxMSMSModem : public CMemoryParameterObject {
public:
    static constexpr qint16 NumberCount = 5;
    // Characters of a number in a modem record; the 16th is the class.
    static constexpr int NumberLength = 15;
    static constexpr int RecordLength = 16;

    CQdxMSMSModem();

    // 1 Italian, 2 English, 3 French, 4 Spanish, 5 German; 0 none yet.
    qint32 Lingua() const { return m_Values.Lingua; }
    // 0 disabled, 1 enabled.
    qint32 GlobalEnableSMS() const { return m_Values.GlobalEnableSMS; }
    // 0 no SMS, 1 alarms, 2 errors, 3 both. An index outside 0..4 raises ProgramError 9.
    qint32 ControlloSMS(qint16 Indice) const;
    QString SMSNumber(qint16 Indice) const;

    void setLingua(qint32 value) { m_Values.Lingua = value; }
    void setGlobalEnableSMS(qint32 value) { m_Values.GlobalEnableSMS = value; }
    void setControlloSMS(qint16 Indice, qint32 value);
    void setSMSNumber(qint16 Indice, const QString& value);

    // Copy the name and every setting when the class names match; otherwise nothing.
    void GetData(CQdxMSMSModem& Dst) const;
    void SetData(const CQdxMSMSModem& Src);

    // Language and switch; while forwarding is on, one row per stored number.
    // A value without a text in the string table shows an empty text.
    void SetReport(RecordSet& rs) override;

    // Nothing calls these: they change nothing and answer true.
    bool GetUserMemoryBlock(qint16, QByteArray&) const { return true; }
    bool SetInstrMemoryBlock(qint16, const QByteArray&) { return true; }

    // Bytes 0 to 79 are blanked for every group, then the group's words
    // written: group 0 the five records, 1 the switch, 2 the language. A
    // number longer than 15 characters is cut in the image (and traced); the
    // member keeps it whole.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    // A word read sets the low 16 bits of the switch or the language. A
    // record's number loses its leading and trailing blanks; its class is the
    // code of the 16th character less 48 (an all-blank record gives -16).
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;
    // A group saved without its SMS row reads as the settings of a new object.
    bool DefaultsWhenRowMissing() const override { return true; }
    void LoadDefaults() override { m_Values = Values(); }

private:
    // The row's columns, for writing (CRowWriter) and reading (CRowReader) alike.
    template <typename Row> void Columns(Row& row);

    struct Values {
        qint32 Lingua = 0;
        qint32 GlobalEnableSMS = 0;
        std::array<qint32, NumberCount> ControlloSMS{};
        std::array<QString, NumberCount> SMSNumber{};
    };

    // Packs a 16-byte record at `first`, the first character of each pair in
    // the word's high byte.
    static void CopyMemoryStringBB_BH(QByteArray& ab, int first, const QByteArray& record);
    // Unpacks n bytes from `first` in the order they were packed.
    static QByteArray ReadMemoryString(const QByteArray& ab, int first, int n);
    // The 16 bytes of record Indice: the number left-aligned in 15 blanks, then the class.
    QByteArray Record(qint16 Indice) const;

    Values m_Values;
};
