/*
 * Holds one group's settings and moves them between the archive row, the images exchanged with the
 * master, and the printed report. The constructor registers the two address groups, and both
 * Convert methods switch on the same group numbers. ProcessInstrModule fills in the module codes
 * and status words that RealModule then combines, so RealModule is meaningful only after such a
 * block has been decoded. The archive row goes through one column list for both directions.
 * Addresses are kept relative to the plant; RealNetworkAdd turns them into the number sent to the
 * device.
 */
#include "model/CGruppoMaster.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "common/ResourceListItem.h"
#include "model/CheckedIndex.h"
#include "model/MemoryImage.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VbFormat.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr qint16 NamesBlockGroup = 0;
constexpr qint16 AddressGroup = 1;
constexpr qint16 NamesBlockStart = 1280;
constexpr qint16 NamesBlockWords = 128;
constexpr qint16 AddressRegister = 98;

constexpr int NamesBlockBytes = 2 * NamesBlockWords;
// The array's own closing 0 is left out of SignatureLength, which is therefore 9.
constexpr char Signature[] = "Ixa-Lumen";
constexpr int SignatureLength = sizeof(Signature) - 1;
constexpr int PlantNameByte = 10;
// The signature fills bytes 0 to 8 and its 0 byte is byte 9, so the plant name starts at 10. Its
// 50 bytes and closing 0 put the group name at 61, and that name's closing 0 at byte 111.
constexpr int GroupNameByte = PlantNameByte + CGruppoMaster::NameLength + 1;
constexpr int LastNameByte = GroupNameByte + CGruppoMaster::NameLength;

// Words of the instrument-information block: per position its code and status,
// then the plant type and the password word.
constexpr int InstrPlantTypeWord = 2 * CGruppoMaster::PositionCount;
// Fifteen positions of two words fill words 0 to 29; the plant type is word 30 and the password
// word 31, which ends at byte 63.
constexpr int InstrPasswordWord = InstrPlantTypeWord + 1;

// Status bits that a master sets when a module of that kind is missing.
constexpr qint16 StringModuleMissingBit = 9;
constexpr qint16 EnvironmentModuleMissingBit = 10;
constexpr qint16 IoModuleMissingBit = 2;

constexpr int MaxNetworkAdd = 247;
constexpr int MaxModemGroups = 10;

// The device must never see the tail of a longer name spilling into the next field.
void PutName(QByteArray& ab, int first, const QString& name) {
    // The cut comes after the conversion because the field's limit is in bytes. No closing 0 is
    // written here: the block must have been cleared beforehand.
    const QByteArray bytes = Windows1252::fromUnicode(name).left(CGruppoMaster::NameLength);
    std::memcpy(ab.data() + first, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString NameAt(const QByteArray& ab, int first) {
    // One byte more than the longest name is taken, so the closing 0 of a full 50-byte name is
    // included.
    return BytesToStrZ(ab.mid(first, CGruppoMaster::NameLength + 1));
}

bool HasSignature(const QByteArray& ab) {
    // The 0 byte is compared too, so a longer text that merely begins with the signature does not
    // match. Byte 9 can be read because startsWith is paired with the caller's earlier check that
    // the block reaches LastNameByte.
    return ab.startsWith(QByteArrayView(Signature, SignatureLength)) && ab.at(SignatureLength) == '\0';
}

// The module codes and their entries in the string table's module list.
constexpr std::pair<qint32, int> ModuleListEntries[] = {
    {CGruppoMaster::NoModule, 1020}, {CGruppoMaster::QdxS, 1021},  {CGruppoMaster::QdxSC, 1022},
    {CGruppoMaster::QdxPA, 1023},    {CGruppoMaster::QdxPB, 1024}, {CGruppoMaster::QdxO, 1025},
    {CGruppoMaster::QdxOA, 1026},    {CGruppoMaster::QdxOB, 1027}};

// 0 for a code that names no module.
int ListEntryOf(qint32 code) {
    // NoModule has an entry as well, so an empty position counts as a known code and has a
    // printable name.
    for (const auto& [module, entry] : ModuleListEntries)
        if (module == code)
            return entry;
    return 0;
}

QString PositionLabel(const QString& position) {
    return FormatResString(5018, FormatResString(1015, position));
}
} // namespace

CGruppoMaster::CGruppoMaster() : CMemoryParameterObject(QStringLiteral("CGruppoMaster")) {
    // The order of these two calls fixes the group numbers: the names block must come first to be
    // group 0 (NamesBlockGroup) and the register second to be group 1 (AddressGroup).
    m_AddressGroup.Add(NamesBlockStart, NamesBlockWords);
    m_AddressGroup.Add(AddressRegister, 1);
    CaricaDefaultValue();
}

qint32 CGruppoMaster::Modulo(qint16 Indice) const {
    return m_Modulo[CheckedIndex(Indice, PositionCount, "Modulo")];
}

void CGruppoMaster::setModulo(qint16 Indice, qint32 value) {
    m_Modulo[CheckedIndex(Indice, PositionCount, "Modulo")] = value;
}

qint16 CGruppoMaster::ModuloStatus(qint16 Indice) const {
    return m_ModuloStatus[CheckedIndex(Indice, PositionCount, "ModuloStatus")];
}

bool CGruppoMaster::IsModuleCode(qint32 code) {
    return ListEntryOf(code) != 0;
}

QString CGruppoMaster::ModuleName(qint32 code) {
    const int id = ListEntryOf(code);
    return id == 0 ? QString() : ResourceListItem::Text(LoadResString(id));
}

bool CGruppoMaster::RealModule(qint16 Indice) const {
    // Checks the index once for both arrays, which are then read directly below.
    CheckedIndex(Indice, PositionCount, "RealModule");
    qint16 missingBit = 0;
    switch (m_Modulo[Indice]) {
    case NoModule:
        return false;
    case QdxS:
    case QdxSC:
        missingBit = StringModuleMissingBit;
        break;
    case QdxPA:
    case QdxPB:
        missingBit = EnvironmentModuleMissingBit;
        break;
    case QdxO:
    case QdxOB:
    case QdxOA:
        missingBit = IoModuleMissingBit;
        break;
    default:
        g_Trace->BugMessage(QStringLiteral("Tipo di modulo non previsto"));
        return false;
    }
    // The bit reports absence, so a clear bit means the module is there. A status of 0, as set by
    // CaricaDefaultValue, makes every known module count as present.
    return !TestBit(m_ModuloStatus[Indice], missingBit);
}

qint16 CGruppoMaster::RealNetworkAdd() const {
    // Relative addresses start at 1, hence the -1: start address 10 and relative address 3 give
    // 12. The sum is made in 32 bits so that the two range checks below see the true value.
    const qint32 real = qint32{m_NetworkAdd} + m_StartNetworkAdd - 1;
    if (real <= 0) {
        // Reachable by stored or imported data: an error for the caller, not an assertion.
        g_Trace->BugMessage(QStringLiteral("Il valore reale dell'indirizzo di rete è <=0"));
        throw ProgramError(ErrorNumber::InvalidArgument, ClassName(),
                           QStringLiteral("The group \"%1\" has the network address %2 (start address %3, "
                                          "relative address %4): it must be 1 or more.")
                               .arg(m_NomeGruppo)
                               .arg(real)
                               .arg(m_StartNetworkAdd)
                               .arg(m_NetworkAdd));
    }
    if (real > 32767)
        throw ProgramError(ErrorNumber::Overflow, ClassName(),
                           QStringLiteral("Overflow: the network address %1 of the group \"%2\" does not "
                                          "fit 16 bits.")
                               .arg(real)
                               .arg(m_NomeGruppo));
    return static_cast<qint16>(real);
}

bool CGruppoMaster::PermettiAggiuntaGruppo() const {
    // 32-bit sums: large stored values answer False instead of overflowing.
    const int next = m_NextNetworkAdd;
    const int start = m_StartNetworkAdd;
    switch (m_TipoImpianto) {
    case SimplePlant:
        // A simple plant holds a single group.
        return false;
    case ComplexPlant:
        switch (m_TipoComunicazione) {
        case LocalRs485:
            // next - 1 counts the relative addresses already given out, and start + next - 1 is
            // the real address the new group would get. With start 240 and next 8 that is 247,
            // still accepted; next 9 would give 248 and is refused.
            return next - 1 < MaxNetworkAdd && start + next - 1 <= MaxNetworkAdd;
        case Gsm:
            // A modem plant has no bus address to check here, only the group limit: next 10 is
            // accepted as the tenth group, next 11 is refused.
            return next - 1 < MaxModemGroups;
        case RemoteRs485:
            // Remote RS485 has to meet both limits, ten groups behind the modem and real addresses
            // up to 247.
            return next - 1 < MaxModemGroups && start + next - 1 <= MaxNetworkAdd;
        default:
            return true;
        }
    default:
        return true;
    }
}

void CGruppoMaster::GetData(CGruppoMaster& Dst) const {
    if (!VerifySameClass(Dst, *this))
        return;
    Dst.m_NomeImpianto = m_NomeImpianto;
    Dst.m_NomeGruppo = m_NomeGruppo;
    Dst.m_Modulo = m_Modulo;
    Dst.m_TipoImpianto = m_TipoImpianto;
    Dst.m_TipoComunicazione = m_TipoComunicazione;
    Dst.m_StartNetworkAdd = m_StartNetworkAdd;
    Dst.m_TelephoneNumber = m_TelephoneNumber;
    Dst.m_NetworkAdd = m_NetworkAdd;
    Dst.m_NextNetworkAdd = m_NextNetworkAdd;
}

void CGruppoMaster::SetData(const CGruppoMaster& Src) {
    if (!VerifySameClass(*this, Src))
        return;
    // Going through GetData keeps a single list of copied fields for both directions.
    Src.GetData(*this);
}

void CGruppoMaster::SetReport(RecordSet& rs) {
    AddReportRow(rs, LoadResString(5010));
    AddReportRow(rs, LoadResString(2051), LoadResString(2052));
    AddReportRow(rs, LoadResString(5013), m_NomeGruppo);
    AddReportRow(rs, PositionLabel(QStringLiteral("0")), QStringLiteral("QDX-M"));
    // The address is computed here rather than through RealNetworkAdd, so a group with a bad
    // address still prints its number instead of raising an error halfway through the report.
    if (m_TipoComunicazione != LocalRs485)
        AddReportRow(rs, LoadResString(5027), m_TelephoneNumber);
    else
        AddReportRow(rs, LoadResString(5019),
                     VbFormat::number(qint32{m_NetworkAdd} + m_StartNetworkAdd - 1, u"##0"));
    for (int p = 1; p <= PositionCount; ++p)
        AddReportRow(rs, PositionLabel(VbFormat::number(p, u"#0")), ModuleName(m_Modulo[p - 1]));
}

bool CGruppoMaster::ProcessInstrModule(const QByteArray& ab) {
    MemoryImage::Word(ab, InstrPasswordWord); // a short block changes nothing
    for (int i = 0; i < PositionCount; ++i) {
        // Codes and statuses alternate: the third position (i = 2) has its code in word 4 and its
        // status in word 5. An unknown code stays in place, and RealModule later answers false for
        // it.
        m_Modulo[i] = MemoryImage::Word(ab, 2 * i);
        if (!IsModuleCode(m_Modulo[i]))
            g_Trace->BugMessage(QStringLiteral("Codifica modulo non prevista"));
        m_ModuloStatus[i] = MemoryImage::Word(ab, 2 * i + 1);
    }
    m_TipoImpianto = MemoryImage::Word(ab, InstrPlantTypeWord);
    m_PasswordSetup = MemoryImage::Word(ab, InstrPasswordWord);
    return true;
}

void CGruppoMaster::CaricaDefaultValue() {
    m_NomeImpianto = LoadResString(1016);
    m_NomeGruppo = LoadResString(1017);
    m_Modulo.fill(NoModule);
    m_ModuloStatus.fill(0);
    // The defaults describe a plant with one group: it has relative address 1, so the next one to
    // give out is 2.
    m_TipoImpianto = SimplePlant;
    m_StartNetworkAdd = 1;
    m_NetworkAdd = 1;
    m_NextNetworkAdd = 2;
    m_TelephoneNumber.clear();
}

bool CGruppoMaster::ConvertUserSetupToMemorySetup(qint16 nGroup, QByteArray& ab) {
    switch (nGroup) {
    case NamesBlockGroup:
        MemoryImage::Byte(ab, NamesBlockBytes - 1); // a short image is refused before any write
        // The caller reuses its buffer from group to group: no stale byte may
        // reach the device, so the whole block is cleared first. This also
        // gives every name its closing 0 byte.
        std::fill_n(ab.begin(), NamesBlockBytes, '\0');
        std::memcpy(ab.data(), Signature, SignatureLength);
        PutName(ab, PlantNameByte, m_NomeImpianto);
        PutName(ab, GroupNameByte, m_NomeGruppo);
        return true;
    case AddressGroup:
        // RealNetworkAdd is evaluated before the write, so a bad address raises its error with the
        // image untouched.
        MemoryImage::SetWord(ab, 0, RealNetworkAdd());
        return true;
    default:
        m_AddressGroup.Start(nGroup); // raises ProgramError 9
        return true;
    }
}

bool CGruppoMaster::ConvertMemorySetupToUserSetup(qint16 nGroup, const QByteArray& ab) {
    switch (nGroup) {
    case NamesBlockGroup:
        MemoryImage::Byte(ab, LastNameByte); // a short image changes nothing
        // The fallback names are set first and replaced only when the block is signed, so unsigned
        // memory is never read as names.
        m_NomeImpianto = LoadResString(1032);
        m_NomeGruppo = FormatResString(1033, m_NetworkAdd);
        if (HasSignature(ab)) {
            m_NomeImpianto = NameAt(ab, PlantNameByte);
            m_NomeGruppo = NameAt(ab, GroupNameByte);
        }
        return true;
    case AddressGroup:
        return true; // written only
    default:
        m_AddressGroup.Start(nGroup); // raises ProgramError 9
        return true;
    }
}

QString CGruppoMaster::ModuloColumn(int position) {
    // Column numbers are one-based while m_Modulo is zero-based: position 7 is stored in
    // "m_Modulo07" and held in m_Modulo[6].
    return QStringLiteral("m_Modulo") + QString::number(position).rightJustified(2, QLatin1Char('0'));
}

// Because saving and loading both run this list, a column added here takes effect in both
// directions and the two cannot drift apart. The archive table must have every column named here.
template <typename Row> void CGruppoMaster::Columns(Row& row) {
    row.Column(QStringLiteral("m_NomeGruppo"), m_NomeGruppo);
    for (int p = 1; p <= PositionCount; ++p)
        row.Column(ModuloColumn(p), m_Modulo[p - 1]);
    row.Column(QStringLiteral("m_TipoImpianto"), m_TipoImpianto);
    row.Column(QStringLiteral("m_TipoComunicazione"), m_TipoComunicazione);
    row.Column(QStringLiteral("m_StartNetworkAdd"), m_StartNetworkAdd);
    row.Column(QStringLiteral("m_NetworkAdd"), m_NetworkAdd);
    row.Column(QStringLiteral("m_NextNetworkAdd"), m_NextNetworkAdd);
    row.Column(QStringLiteral("m_TelephoneNumber"), m_TelephoneNumber);
}

void CGruppoMaster::WriteRow(CRowWriter& row) {
    Columns(row);
}

void CGruppoMaster::ReadRow(CRowReader& row) {
    Columns(row);
}
