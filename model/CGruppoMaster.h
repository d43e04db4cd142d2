#pragma once

#include "model/CMemoryParameterObject.h"

#include <QByteArray>
#include <QString>
#include <array>

// The record of one group: its plant and group names, the module type code of
// each of the 15 bus positions, how the PC reaches it (plant type,
// communication type, RS485 addresses, telephone number) and what its master
// reported when it was last read (module statuses, device password).
//
// Archive: one row per group in table CGruppoMaster, added by the plant code;
// this class only overwrites and reads it. The plant name is kept with the
// plant, not here. Device memory: group 0 is the names block (registers
// 1280-1407), group 1 the bus address register 98 (written only).
//
// The module statuses and the device password are never stored, copied,
// printed or traced. An index outside 0..14 raises ProgramError 9.
class CGruppoMaster : public CMemoryParameterObject {
public:
    static constexpr qint16 PositionCount = 15;
    // Width of each name field of the names block, its 0 byte excluded.
    static constexpr int NameLength = 50;

    // Module type codes.
    static constexpr qint32 NoModule = 0;
    static constexpr qint32 QdxS = 2;
    static constexpr qint32 QdxPA = 3;
    static constexpr qint32 QdxO = 4;
    static constexpr qint32 QdxSC = 5;
    static constexpr qint32 QdxOB = 6;
    static constexpr qint32 QdxOA = 7;
    static constexpr qint32 QdxPB = 8;

    // Plant types and communication types.
    static constexpr qint16 SimplePlant = 0;
    static constexpr qint16 ComplexPlant = 1;
    static constexpr qint16 LocalRs485 = 0;
    static constexpr qint16 Gsm = 1;
    static constexpr qint16 RemoteRs485 = 2;

    CGruppoMaster();

    QString NomeImpianto() const { return m_NomeImpianto; }
    QString NomeGruppo() const { return m_NomeGruppo; }
    // Module type code of bus position Indice + 1.
    qint32 Modulo(qint16 Indice) const;
    qint16 TipoImpianto() const { return m_TipoImpianto; }
    qint16 TipoComunicazione() const { return m_TipoComunicazione; }
    // Real RS485 address of the plant's first group.
    qint16 StartNetworkAdd() const { return m_StartNetworkAdd; }
    QString TelephoneNumber() const { return m_TelephoneNumber; }

    // Texts are kept as given; callers keep names within 50 characters and
    // the telephone number within 15.
    void setNomeImpianto(const QString& value) { m_NomeImpianto = value; }
    void setNomeGruppo(const QString& value) { m_NomeGruppo = value; }
    void setModulo(qint16 Indice, qint32 value);
    void setTipoImpianto(qint16 value) { m_TipoImpianto = value; }
    void setTipoComunicazione(qint16 value) { m_TipoComunicazione = value; }
    void setStartNetworkAdd(qint16 value) { m_StartNetworkAdd = value; }
    void setTelephoneNumber(const QString& value) { m_TelephoneNumber = value; }

    // Relative address of the group within its plant, 1 for the first group.
    qint16 NetworkAdd() const { return m_NetworkAdd; }
    void setNetworkAdd(qint16 value) { m_NetworkAdd = value; }
    // Relative address the plant's next new group will receive.
    qint16 NextNetworkAdd() const { return m_NextNetworkAdd; }
    void setNextNetworkAdd(qint16 value) { m_NextNetworkAdd = value; }

    // Status word the master reported for the module at position Indice + 1.
    qint16 ModuloStatus(qint16 Indice) const;
    // Whether the master reports the module at position Indice + 1 as really
    // there: its kind's status bit is clear. No module, or a code outside the
    // table (traced), is not real.
    bool RealModule(qint16 Indice) const;
    // NetworkAdd + StartNetworkAdd - 1. A result of 0 or below (bad stored or
    // imported data) is traced and raises ProgramError 5; one past 16 bits
    // raises ProgramError 6.
    qint16 RealNetworkAdd() const;
    // Device password word the master reported.
    qint16 PasswordSetup() const { return m_PasswordSetup; }
    // Whether a further group may be added to this group's plant.
    bool PermettiAggiuntaGruppo() const;

    // Copy every property but the module statuses and the password word, when
    // the class names match.
    void GetData(CGruppoMaster& Dst) const;
    void SetData(const CGruppoMaster& Src);

    // Title, column heads, group name, the master, the network address (local
    // RS485) or telephone number, then one row per bus position.
    void SetReport(RecordSet& rs) override;

    // Decodes bytes 0..63 of an instrument-information block: per position
    // the module code (an unknown one is traced and kept) and its status, the
    // plant type and the password word. Always true; a block shorter than 64
    // bytes raises ProgramError 9 and changes nothing.
    bool ProcessInstrModule(const QByteArray& ab);

    // Defaults of a new group; TipoComunicazione and PasswordSetup keep their values.
    void CaricaDefaultValue();

    // Group 0 clears the 256 bytes of the names block, then writes the
    // signature and the two names (Windows-1252, at most 50 bytes each, each
    // followed by a 0 byte); group 1 writes RealNetworkAdd in bytes 0 and 1.
    bool ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) override;
    // Group 0 reads the names back, or sets the "Unknown" names when the
    // block lacks the signature; group 1 reads nothing.
    bool ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) override;

    // The module name printed for a code (its list text); empty for a code
    // outside the table.
    static QString ModuleName(qint32 code);
    static bool IsModuleCode(qint32 code);

protected:
    void WriteRow(CRowWriter& row) override;
    void ReadRow(CRowReader& row) override;

private:
    static QString ModuloColumn(int position);
    // The row's columns, for writing (CRowWriter) and reading (CRowReader) alike.
    template <typename Row> void Columns(Row& row);

    QString m_NomeImpianto;
    QString m_NomeGruppo;
    std::array<qint32, PositionCount> m_Modulo{};
    qint16 m_TipoImpianto = SimplePlant;
    qint16 m_TipoComunicazione = LocalRs485;
    qint16 m_StartNetworkAdd = 1;
    QString m_TelephoneNumber;
    qint16 m_NetworkAdd = 1;
    qint16 m_NextNetworkAdd = 2;
    std::array<qint16, PositionCount> m_ModuloStatus{};
    qint16 m_PasswordSetup = 0;
};
