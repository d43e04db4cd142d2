/*
 * Reads a group's configuration from the instrument at the run's current address into the model
 * objects. ReadGroupInfo has to come first: it identifies the modules, and its ReadInstrInfo call
 * supplies the firmware revision by which later reads leave registers out. ReadGroupConfiguration
 * then walks the slots of the group set, block by block. Reads share the run's one buffer, so a
 * block is converted before the next is requested. A failed read goes through the run's LinkFailed
 * and ends the work.
 */
#include "archive/GroupReader.h"

#include "archive/ConfigTransfer.h"
#include "archive/FirmwareClass.h"
#include "archive/NegativeCurrentAlarm.h"
#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/MasterCode.h"
#include "model/MemoryImage.h"

namespace {
constexpr int PlantTypeByte = 60;
constexpr qint16 LastAddress = 247;
// These are block indexes of the main-parameter object, not register addresses. ProbeConnection
// below is a block index of the QdxP objects instead.
constexpr qint16 ModuleErrorLinks = 6;
constexpr qint16 Register89h = 7;
constexpr qint16 Registers8Ah8Ch = 8;
constexpr qint16 Register90h = 9;
constexpr qint16 NegativeCurrent = 10;
constexpr qint16 ProbeConnection = 1;
const QString MainClass = QStringLiteral("CQdxMMainParameter");

void Trace(const QString& text) {
    g_Trace->BugMessage(text);
}
} // namespace

bool GroupReader::ReadGroupInfo(CGruppoMaster& DatiGruppoMaster) {
    CModBusConnect& client = m_Run.Client();
    const qint16 addr = m_Run.CurrentAddress();
    QByteArray& ab = m_Run.Buffer();
    m_Run.setStep(LoadResString(202));
    if (!client.ReadInstrInfo(addr, ab))
        return m_Run.LinkFailed();
    if (m_Run.Action() == ConfigTransfer::AcquirePlant) {
        const qint16 start = m_Run.Settings().NetworkAdd();
        DatiGruppoMaster.setStartNetworkAdd(start);
        // The group's place in the plant, counted from 1: start address 10 and current address 12
        // give 3.
        DatiGruppoMaster.setNetworkAdd(static_cast<qint16>(addr - start + 1));
        // No request goes to an address past the last one of the bus.
        const bool complex = !FirstGroup() || (addr < LastAddress && client.TestCommunication(addr + 1));
        // A later group shows by itself that the plant is complex; for the first one, an answer
        // from the next address decides. SetWord counts in words, so byte 60 is word 30. The value
        // goes into the buffer because ProcessInstrModule takes its data from there.
        MemoryImage::SetWord(ab, PlantTypeByte / 2,
                             complex ? CGruppoMaster::ComplexPlant : CGruppoMaster::SimplePlant);
        if (UnknownModule())
            return false;
    }
    // Must use the buffer before the ReadMemory below fills it with the group's texts and
    // settings.
    DatiGruppoMaster.ProcessInstrModule(ab);
    if (!client.ReadMemory(addr, DatiGruppoMaster.StartAddressGroup(0), DatiGruppoMaster.TotalWordGroup(0),
                           ab))
        return m_Run.LinkFailed();
    DatiGruppoMaster.ConvertMemorySetupToUserSetup(0, ab);
    DatiGruppoMaster.setNomeImpianto(DatiGruppoMaster.NomeImpianto().left(CGruppoMaster::NameLength));
    DatiGruppoMaster.setNomeGruppo(DatiGruppoMaster.NomeGruppo().left(CGruppoMaster::NameLength));
    return true;
}

bool GroupReader::UnknownModule() {
    const QByteArray& ab = m_Run.Buffer();
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i) {
        // Module codes stand in every second word: position 3 is word 4. The cast to unsigned
        // keeps a code above 32767 from turning negative, which would spoil the comparison and the
        // traced number.
        const qint32 code = static_cast<quint16>(MemoryImage::Word(ab, 2 * i));
        if (code != CGruppoMaster::NoModule && !CGruppoMaster::IsModuleCode(code)) {
            Trace(QStringLiteral("Codice modulo sconosciuto %1 in posizione %2").arg(code).arg(i + 1));
            m_Run.Warn(FormatResString(219, i + 1));
            return true;
        }
    }
    return false;
}

bool GroupReader::CheckGroupPassword(qint16 PasswordSetup) {
    const qint16 typed = m_Run.Settings().Password();
    // The number typed for this run is compared with the one given by the caller; 0 there means
    // that no password is needed.
    if (PasswordSetup == 0 || MasterCode::Accepts(typed) || typed == PasswordSetup)
        return true;
    // On a modem link the connection is closed before the refusal is shown.
    if (m_Run.Settings().InterfaceType() == CCommConfig::RemoteModem)
        m_Run.Client().CloseConnection();
    m_Run.Warn(LoadResString(247));
    return false;
}

bool GroupReader::FirstGroup() const {
    return m_Run.CurrentAddress() == m_Run.Settings().NetworkAdd();
}

bool GroupReader::ReadGroupConfiguration() {
    // The slot index itself is the progress value, so the range ends at the last index. Slots that
    // are passed over still move it on.
    m_Run.setProgressRange(CGestioneImpianti::SlotCount - 1);
    m_Run.setStep(LoadResString(203));
    for (qint16 index = 0; index < CGestioneImpianti::SlotCount; ++index) {
        IModuleProgramMemory* object = m_Run.GroupSet().ModuloProgramMemory(index);
        // The SMS slot is read only over a remote modem. Main parameters of a group after the
        // first take the shorter path of ReadLaterMainParameters.
        const bool handled = index != CGestioneImpianti::SlotSMS ||
                             m_Run.Settings().InterfaceType() == CCommConfig::RemoteModem;
        if (handled && object) {
            const bool laterMain = object->ClassName() == MainClass && !FirstGroup();
            if (!(laterMain ? ReadLaterMainParameters(*object) : ReadObject(*object)))
                return false;
        }
        m_Run.setProgress(index);
    }
    return true;
}

bool GroupReader::ReadObject(IModuleProgramMemory& object) {
    const QString name = object.ClassName();
    const bool main = name == MainClass;
    const bool old = FirmwareClass::BeforeA10B5();
    Trace(QStringLiteral("Leggo memoria ") + name);
    for (qint16 g = 0; g < object.TotalAddressGroup(); ++g) {
        // A block skipped for its firmware is not converted, so the object keeps the values it
        // had. With A10 this block is read, while the two tested next are skipped, as their limit
        // is A11.
        if (main && g == Register89h && old) {
            Trace(QStringLiteral("Non leggo il parametro &H89 perchè versione FW <=A9 o <=B4"));
        } else if (main && (g == Registers8Ah8Ch || g == Register90h) && FirmwareClass::BeforeA12B7()) {
            Trace(QStringLiteral(
                "Non leggo i parametri &H8A, &H8B, &H8C e &H90 perchè versione FW <=A11 o <=B6"));
        } else if (main && g == NegativeCurrent) {
            if (!ReadNegativeCurrent(object))
                return false;
        } else if (name.contains(QStringLiteral("QdxP")) && g == ProbeConnection && old) {
            Trace(QStringLiteral(
                "Non leggo parametro Base+&H1B su modulo QDX-P per revisione FW <=A9 o <=B4 e lo "
                "forzo al valore 3."));
            ConvertValue(object, g, 3);
        } else if (!ReadAndConvert(object, g)) {
            return false;
        }
    }
    return true;
}

bool GroupReader::ReadNegativeCurrent(IModuleProgramMemory& main) {
    // Old firmware is not asked, yet the 0 is still converted, so the object gets a definite value
    // instead of keeping an earlier one.
    qint16 value = 0;
    if (FirmwareClass::BeforeA10B5()) {
        Trace(QStringLiteral(
            "Non leggo il parametro m_AlarmNegativeCurrentString perchè versione FW <A10 o <B5"));
    } else if (!NegativeCurrentAlarm(m_Run).Access(value, true)) {
        return m_Run.LinkFailed();
    }
    ConvertValue(main, NegativeCurrent, value);
    return true;
}

bool GroupReader::ReadLaterMainParameters(IModuleProgramMemory& main) {
    const QString prefix = QStringLiteral("Leggo memoria ") + main.ClassName();
    Trace(
        QStringLiteral("Leggo CQdxMMainParameter di un gruppo successivo al primo in un impianto complesso"));
    Trace(prefix + QStringLiteral(" solo indirizzo &H82."));
    // Only blocks 6, 8, 9 and 10 are handled for a later group, under the same firmware limits as
    // in ReadObject. With A10, blocks 6 and 10 are read; with A9, block 6 is read and block 10 is
    // set to 0.
    if (!ReadAndConvert(main, ModuleErrorLinks))
        return false;
    Trace(prefix + QStringLiteral(" solo indirizzi &H8A, &H8B e &H8C."));
    if (FirmwareClass::BeforeA12B7()) {
        Trace(
            QStringLiteral("Non leggo i parametri &H8A, &H8B, &H8C e &H90 perchè versione FW <=A11 o <=B6"));
    } else {
        if (!ReadAndConvert(main, Registers8Ah8Ch))
            return false;
        Trace(prefix + QStringLiteral(" solo indirizzo &H90."));
        if (!ReadAndConvert(main, Register90h))
            return false;
    }
    if (!FirmwareClass::BeforeA10B5())
        Trace(QStringLiteral("Leggo parametro m_AlarmNegativeCurrentString perchè versione FW>=A10 o >=B5"));
    return ReadNegativeCurrent(main);
}

bool GroupReader::ReadAndConvert(IModuleProgramMemory& object, qint16 g) {
    QByteArray& ab = m_Run.Buffer();
    if (!m_Run.Client().ReadMemory(m_Run.CurrentAddress(), object.StartAddressGroup(g),
                                   object.TotalWordGroup(g), ab))
        return m_Run.LinkFailed();
    object.ConvertMemorySetupToUserSetup(g, ab);
    return true;
}

// Feeds a value that was not read as a memory block through the object's usual conversion. Only
// word 0 is set; the rest of the buffer still holds the last read, so this suits blocks whose
// value is a single word.
void GroupReader::ConvertValue(IModuleProgramMemory& object, qint16 g, qint16 value) {
    QByteArray& ab = m_Run.Buffer();
    MemoryImage::SetWord(ab, 0, value);
    object.ConvertMemorySetupToUserSetup(g, ab);
}
