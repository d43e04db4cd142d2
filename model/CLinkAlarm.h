#pragma once

#include "model/CParameterObject.h"

#include <QStringList>
#include <array>

// A group's table of I/O module outputs that alarms and module errors can be
// linked to: per output (bus position 1..15 as ModulePos 0..14, output 1..2 as
// Canale 0..1) its type and starting state, how many alarm links and how many
// module-error links point at it, plus the master's three input-use masks.
//
// Alarm-link codes: 0 no alarm, 1 virtual alarm, 2 x ModulePos + Canale + 2 an
// output. The table owns no device memory. It is only ever copied out of the
// group's live table (GetData); SetData and the contract's reader do nothing,
// CustomLoadDataFromADORS reads the stored row. An index out of range raises
// ProgramError 9 before anything changes.
class CLinkAlarm : public CParameterObject {
public:
    static constexpr qint16 PositionCount = 15;
    static constexpr qint16 OutputCount = 2;
    static constexpr qint16 MaskCount = 3;
    // Output types of the I/O modules that a link can target.
    static constexpr qint16 AlarmOutput = 1;
    static constexpr qint32 NoAlarmCode = 0;
    static constexpr qint32 VirtualAlarmCode = 1;

    CLinkAlarm();

    // Low byte of the output word, 0..255 (255: no output there).
    qint16 TypeDigOut(qint16 ModulePos, qint16 Canale) const;
    // Takes the low byte of value; the starting state stays.
    void setTypeDigOut(qint16 ModulePos, qint16 Canale, qint16 value);
    // High byte of the output word, 0..255.
    qint16 InitialOutState(qint16 ModulePos, qint16 Canale) const;
    // Takes the low byte of value; the type stays.
    void setInitialOutState(qint16 ModulePos, qint16 Canale, qint16 value);
    qint16 TotalLinkAlarm(qint16 ModulePos, qint16 Canale) const;
    void setTotalLinkAlarm(qint16 ModulePos, qint16 Canale, qint16 value);
    qint16 TotalLinkError(qint16 ModulePos, qint16 Canale) const;
    void setTotalLinkError(qint16 ModulePos, qint16 Canale, qint16 value);
    // Here ModulePos is the bus position itself (the bit, 1..15 in use) and
    // Canale the digital input 0..2: 1 when that input is a theft-alarm input.
    qint16 DigInUse(qint16 ModulePos, qint16 Canale) const;
    // Value 1 sets the bit, any other value clears it.
    void setDigInUse(qint16 ModulePos, qint16 Canale, qint16 value);
    qint16 DigInUseBitMask(qint16 Canale) const;
    void setDigInUseBitMask(qint16 Canale, qint16 value);

    // Copies every output word, total and mask into Dst when the class names match.
    void GetData(CLinkAlarm& Dst) const;
    // Copies nothing: a table is never filled from another table.
    void SetData(const CLinkAlarm& Src);

    // Appends the link choices to cb through cb.AddText(text, itemData):
    // "No alarm" (0), "Virtual alarm" (1) when asked, then every alarm output
    // in the order of position and output, with its code.
    template <typename Combo> void CaricaListAlarmLink(Combo& cb, bool bVirtualAlarm) const {
        cb.AddText(TextAlarmLink(NoAlarmCode), NoAlarmCode);
        if (bVirtualAlarm)
            cb.AddText(TextAlarmLink(VirtualAlarmCode), VirtualAlarmCode);
        for (qint16 pos = 0; pos < PositionCount; ++pos)
            for (qint16 ch = 0; ch < OutputCount; ++ch)
                if (TypeDigOut(pos, ch) == AlarmOutput) {
                    const qint32 code = LinkCode(pos, ch);
                    cb.AddText(TextAlarmLink(code), code);
                }
    }
    // The text of a link code, whether or not the output exists; a negative
    // code (no valid link) reads "No alarm".
    static QString TextAlarmLink(qint32 code);
    static qint32 LinkCode(qint16 ModulePos, qint16 Canale) { return 2 * ModulePos + Canale + 2; }

    // Reads the stored row of the criterion "IDGruppo=<id>".
    void CustomLoadDataFromADORS(const QVariant& v);
    // Does nothing at all: the live table is never read back over itself.
    void LoadDataFromADORS(const QVariant& v) override;
    // Appends nothing.
    void SetReport(RecordSet& rs) override;

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;

private:
    using OutputTable = std::array<std::array<qint16, OutputCount>, PositionCount>;

    // The word of an output in one of the tables (an OutputTable, const or
    // not); an output out of range raises ProgramError 9.
    template <typename Table> static auto& Output(Table& table, qint16 ModulePos, qint16 Canale);
    static void CheckMask(qint16 Canale);
    // Bit ModulePos (0..15) of mask Canale.
    static void CheckMaskBit(qint16 ModulePos, qint16 Canale);
    static QString Column(const char* prefix, qint16 ModulePos, qint16 Canale);
    // The row's columns in the order WriteRow and ReadRow go through them.
    static const QStringList& RowColumns();
    // The output columns in the order of RowColumns, for writing (CRowWriter)
    // and reading (CRowReader) alike.
    template <typename Row, typename Table>
    static void OutputColumns(Row& row, Table& types, Table& alarms, Table& errors);
    // The alarm totals as stored, the masks packed into their high bytes.
    OutputTable PackedLinkAlarm() const;

    OutputTable m_TypeDigOut{};
    OutputTable m_TotalLinkAlarm{};
    OutputTable m_TotalLinkError{};
    std::array<qint16, MaskCount> m_DigInUseBitMask{};
};
