/*
 * Loads one group and its memory objects from the archive, converts them piece by piece into the
 * run's buffer and sends each piece to the master. WriteGroupConfiguration sets the order, and any
 * step that returns false ends the sequence, so the end command is reached only after all the
 * others. The steps share a single buffer, which is why each piece is converted or read
 * immediately before it is written.
 */
#include "archive/GroupWriter.h"

#include "archive/ConfigTransfer.h"
#include "archive/FirmwareClass.h"
#include "archive/NegativeCurrentAlarm.h"
#include "archive/TheftTransfer.h"
#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/CResetCmd.h"
#include "model/MemoryImage.h"

namespace {
// These are memory group numbers compared with g in WriteObject. They count within one object, so
// the value 1 means different registers for the temperature and the environment object, and the
// class name must be tested along with the number.
constexpr qint16 ProbeConnection = 1; // temperature inputs: register 81
constexpr qint16 Register89h = 7;     // main parameters
constexpr qint16 Registers8Ah8Ch = 8;
constexpr qint16 Register90h = 9;
constexpr qint16 NegativeCurrent = 10;
constexpr qint16 EnvironmentBase1Bh = 1;     // environment module
constexpr qint16 MeasuresWritePointer = 737; // bit 3: read pointer 736
constexpr qint16 EventsWritePointer = 739;   // bit 4: read pointer 738
constexpr int ResetBits = 5;
const QString MainClass = QStringLiteral("CQdxMMainParameter");
const QString TempClass = QStringLiteral("CQdxMTempParameter");

QString Criterion(qint32 IDGruppo) {
    return QStringLiteral("IDGruppo=%1").arg(IDGruppo);
}

void Trace(const QString& text) {
    g_Trace->BugMessage(text);
}
} // namespace

bool GroupWriter::WriteGroupConfiguration(qint32 IDGruppo) {
    CGruppoMaster& group = m_Run.ArchiveGroup();
    CGestioneImpianti& set = m_Run.GroupSet();
    group.LoadDataFromADORS(Criterion(IDGruppo));
    // Set after the load, so that the names block converted below carries the transfer's plant
    // name.
    group.setNomeImpianto(m_Run.TransferPlantName());
    set.RemoveAll();
    set.Create(group);
    g_Trace->BugTraceDisable();
    set.LoadDataFromADORS(Criterion(IDGruppo));
    g_Trace->BugTraceEnable();

    // The 22 steps are one here, one for each of the 19 slots, one in WriteDateTime and one in
    // SendResetCommands. Slots or commands that are left out still advance the bar.
    m_Run.setProgressRange(ProgressSteps);
    m_Run.setStep(LoadResString(215));
    m_Run.stepProgress();
    QByteArray& ab = m_Run.Buffer();
    group.ConvertUserSetupToMemorySetup(0, ab);
    if (!Write(group.StartAddressGroup(0), group.TotalWordGroup(0)))
        return false;
    for (qint16 index = 0; index < CGestioneImpianti::SlotCount; ++index) {
        IModuleProgramMemory* object = set.ModuloProgramMemory(index);
        // The SMS slot is written only over a remote modem link. A slot without an object is
        // passed over as well.
        const bool handled = index != CGestioneImpianti::SlotSMS ||
                             m_Run.Settings().InterfaceType() == CCommConfig::RemoteModem;
        if (handled && object && !WriteObject(*object))
            return false;
        m_Run.stepProgress();
    }
    if (!WriteDateTime() || !SendResetCommands(IDGruppo))
        return false;
    // The network address is programmed only when a single group is sent over direct RS485; for
    // other actions or links its register is left alone.
    if (m_Run.Action() == ConfigTransfer::SendGroup &&
        m_Run.Settings().InterfaceType() == CCommConfig::DirectRS485) {
        Trace(QStringLiteral("Programmazione indirizzo di rete"));
        if (!WriteWord(AddressRegister, group.RealNetworkAdd()))
            return false;
    }
    if (!TheftTransfer(m_Run).WriteTheftParameters())
        return false;
    return EndProgramming();
}

bool GroupWriter::WriteObject(IModuleProgramMemory& object) {
    const QString name = object.ClassName();
    const bool main = name == MainClass;
    const bool old = FirmwareClass::BeforeA10B5();
    QByteArray& ab = m_Run.Buffer();
    for (qint16 g = 0; g < object.TotalAddressGroup(); ++g) {
        // Conversion comes before the firmware checks because two of them look at the converted
        // word. A group left out simply has its buffer content replaced in the next round.
        object.ConvertUserSetupToMemorySetup(g, ab);
        if (name == TempClass && g == ProbeConnection && old) {
            // Older firmware gets at most 1 here: a 3 is sent as 1, while 0 and 1 stay. Unlike the
            // other branches, this one goes on to the normal write.
            if (MemoryImage::Byte(ab, 0) > 1) {
                MemoryImage::SetByte(ab, 0, 1);
                Trace(QStringLiteral(
                    "Modificato valore parametro &H51 per farlo rientrare nel range previsto per "
                    "le versioni FW<A10"));
            }
        } else if (main && g == Register89h && old) {
            continue;
        } else if (main && (g == Registers8Ah8Ch || g == Register90h) && FirmwareClass::BeforeA12B7()) {
            Trace(QStringLiteral(
                "Non scrivo i parametri &H8A, &H8B, &H8C e &H90 perchè versione FW <=A11 o <=B6"));
            continue;
        } else if (main && g == NegativeCurrent) {
            if (old) {
                Trace(QStringLiteral(
                    "Non scrivo il parametro m_AlarmNegativeCurrentString perchè versione FW <A10 o <B5"));
                continue;
            }
            // The value is taken out first because Access puts its own register code into the same
            // buffer word. Access also does the writing, so the normal write is skipped.
            qint16 value = MemoryImage::Word(ab, 0);
            if (!NegativeCurrentAlarm(m_Run).Access(value, false))
                return m_Run.LinkFailed();
            continue;
        } else if (name.contains(QStringLiteral("QdxP")) && g == EnvironmentBase1Bh && old) {
            Trace(QStringLiteral(
                "Non scrivo parametro Base+&H1B su modulo QDX-P per revisione fw non idonea."));
            continue;
        }
        if (!Write(object.StartAddressGroup(g), object.TotalWordGroup(g)))
            return false;
    }
    return true;
}

bool GroupWriter::WriteDateTime() {
    m_Run.stepProgress();
    if (!m_Run.GroupSet().SincronizeInstrDateTimePC())
        return true;
    // The time is read once, so all six words belong to the same moment. On 5 March 2024 at
    // 14:07:09 registers 103 to 108 receive 2024, 3, 5, 14, 7 and 9.
    const QDateTime now = m_Run.Now();
    QByteArray& ab = m_Run.Buffer();
    const qint16 words[] = {qint16(now.date().year()),   qint16(now.date().month()),
                            qint16(now.date().day()),    qint16(now.time().hour()),
                            qint16(now.time().minute()), qint16(now.time().second())};
    for (int k = 0; k < 6; ++k)
        MemoryImage::SetWord(ab, k, words[k]);
    // The apply command follows only when the six clock words were accepted.
    return Write(ClockRegister, 6) && WriteWord(ClockApply, 1);
}

bool GroupWriter::SendResetCommands(qint32 IDGruppo) {
    CResetCmd resets;
    resets.LoadDataFromADORS(Criterion(IDGruppo));
    m_Run.stepProgress();
    if (resets.ListResetCmd() == 0)
        return true;
    m_Run.setStep(LoadResString(218));
    return ExecuteResetCommands(resets.ListResetCmd());
}

bool GroupWriter::ExecuteResetCommands(qint32 ListResetCmd) {
    QByteArray& ab = m_Run.Buffer();
    // Bits 0 to 2 each write 1 to 3000h, 3001h or 3002h, and bits 3 and 4 move a read pointer. A
    // list of 9 writes 1 to 3000h, then copies register 737 into 736.
    for (int bit = 0; bit < ResetBits; ++bit) {
        if (!(ListResetCmd & (1 << bit)))
            continue;
        Trace(QStringLiteral("Esecuzione comando ") + LoadResString(1751 + bit));
        if (bit < 3) {
            if (!WriteWord(static_cast<qint16>(ResetFirst + bit), 1))
                return false;
            continue;
        }
        const qint16 writePointer = bit == 3 ? MeasuresWritePointer : EventsWritePointer;
        if (!m_Run.Client().ReadMemory(m_Run.CurrentAddress(), writePointer, 1, ab))
            return m_Run.LinkFailed();
        // The word just read is still in the buffer and goes out unchanged, so the read pointer
        // becomes equal to the write pointer. Nothing may use the buffer between the two calls.
        if (!Write(static_cast<qint16>(writePointer - 1), 1))
            return false;
    }
    return true;
}

bool GroupWriter::EndProgramming() {
    return WriteWord(EndOfProgramming, 1);
}

bool GroupWriter::Write(qint16 Addr, qint16 nWord) {
    if (m_Run.Client().WriteMemory(m_Run.CurrentAddress(), Addr, nWord, m_Run.Buffer()))
        return true;
    return m_Run.LinkFailed();
}

bool GroupWriter::WriteWord(qint16 Addr, qint16 value) {
    // Overwrites the first word of the shared buffer, so content waiting there must be sent
    // beforehand.
    MemoryImage::SetWord(m_Run.Buffer(), 0, value);
    return Write(Addr, 1);
}
