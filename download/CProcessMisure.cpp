/*
 * Turns each logged measure record into sixteen workbook rows, one on the master sheet and one on
 * the sheet of each bus position. OpenSheets must run first, since ConvertRecord writes through
 * the sheet pointers it stores. ConvertRecord scans the position blocks for an environment module
 * to complete the master row, then goes through the blocks again for the position rows. Single
 * words pass through ScaleValue, which may give a text instead of a number, and two-word energies
 * through Energy.
 */
#include "download/CProcessMisure.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "download/CFileDirManager.h"
#include "download/CResumeDownload.h"
#include "download/LoggedValue.h"
#include "platform/WorkbookFile.h"

#include <QElapsedTimer>
#include <array>

namespace {

const QString kEndMark = QStringLiteral("#####");
constexpr int kPositions = 15;
constexpr int kEnvironmentModule = 3; // QDX-PA
constexpr int kStringModule = 2;      // QDX-S / SB
// Both string types share one block layout, so ConvertRecord treats them alike.
constexpr int kStringModuleSC = 5;    // QDX-SC

// Function-local, so that MeasuresTable, a static of another source file, is read when the first
// processor is built and not during this file's own static initialization.
const RecordProcessor::Kind& MeasuresKind() {
    static const RecordProcessor::Kind kind{
        CProcessMisure::MeasureRecordLength,
        CResumeDownload::MeasuresTable,
        650,
        229,
        QStringLiteral("Nome del file misure:"),
        QStringLiteral("Trovato un record di resume misure per questo strumento!!"),
        QStringLiteral("Non trovato un record di resume misure per questo strumento!!"),
        QStringLiteral("Creo un nuovo record di resume misure!!")};
    return kind;
}

quint8 Byte(const QByteArray& record, int index) {
    return quint8(record.at(index));
}

// Takes an offset in bytes, low byte first: 0x34 followed by 0x12 gives 0x1234.
qint16 Word(const QByteArray& record, int byteIndex) {
    return MakeInt(Byte(record, byteIndex), Byte(record, byteIndex + 1));
}

// 32-bit value of two words, the low word first, as the energies are logged.
double Energy(const QByteArray& record, int byteIndex) {
    // The words 0x86A0 and 0x0001 make 100000, which becomes 10000.0.
    return double(MakeLong(Word(record, byteIndex), Word(record, byteIndex + 2))) / 10.0;
}

QVariant Scaled(const QByteArray& record, int byteIndex, double divisor) {
    return CProcessMisure::ScaleValue(Byte(record, byteIndex), Byte(record, byteIndex + 1), divisor);
}

// The first byte of the block of bus position p (1..15).
int Block(int p) {
    // Blocks are 14 bytes long: position 1 starts at 22 and position 15 at 218, so the last one
    // ends at byte 231, the final byte of a 232-byte record.
    return 22 + 14 * (p - 1);
}

// Fills the "#####" row in place, else adds a row after the last.
void StartRow(WorkbookSheet& sheet) {
    sheet.MoveLast();
    if (sheet.Field(0).toString() != kEndMark)
        sheet.AddNew();
}

} // namespace

CProcessMisure::CProcessMisure() : RecordProcessor(MeasuresKind()) {}

QVariant CProcessMisure::ScaleValue(quint8 low, quint8 high, double divisor) {
    return LoggedValue::Read(low, high, [divisor](qint16 v) { return double(v) / divisor; });
}

RecordProcessor::LogOptions CProcessMisure::Options(const CFileDirManager& options) const {
    return {options.DataDownload(), options.DataFileNameMode(), options.FileNameData(),
            options.DirDataFilesXLS()};
}

void CProcessMisure::setShortenedName(CFileDirManager& options, const QString& name) const {
    options.setFileNameData(name);
}

QString CProcessMisure::TemplateName() const {
    // Only the template depends on the unit system; ConvertRecord writes the same numbers in both
    // cases.
    return UnitaIngFormat() == 0 ? QStringLiteral("ModDat.dll") : QStringLiteral("ModDatFF.dll");
}

bool CProcessMisure::ContinuesFrom(qint32 storedStart, qint32 first, qint32 next) const {
    // With storedStart 100 and next 180, a first of 150 continues, while 90 or 200 does not.
    return storedStart <= first && first <= next;
}

void CProcessMisure::OpenSheets(WorkbookFile& book) {
    m_Master = &book.OpenRecordSet(LoadResString(651));
    m_Master->MoveLast();
    // Every position sheet must be there before the first record is converted.
    for (int p = 1; p <= kPositions; ++p) {
        m_Positions[p - 1] = &book.OpenRecordSet(FormatResString(652, p));
        m_Positions[p - 1]->MoveLast();
    }
}

void CProcessMisure::ConvertRecord(const QByteArray& record, WorkbookFile& /*book*/) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto [date, time] = DecodeRecordDateTime(record);

    // 0 stands for no environment module, which works because positions count from 1. The search
    // stops at the first match, so a second module of that type does not reach the master row.
    int environment = 0;
    for (int p = 1; p <= kPositions && environment == 0; ++p)
        if (Word(record, Block(p)) == kEnvironmentModule)
            environment = p;

    WorkbookSheet& master = *m_Master;
    StartRow(master);
    master.SetField(0, date);
    master.SetField(1, time);
    master.SetField(2, Scaled(record, 10, 10));
    master.SetField(3, Scaled(record, 12, 10));
    master.SetField(4, Scaled(record, 14, 10));
    master.SetField(5, Energy(record, 18));
    if (environment != 0) {
        const int block = Block(environment);
        master.SetField(6, Scaled(record, block + 2, 10));
        master.SetField(7, Scaled(record, block + 4, 10));
        master.SetField(8, Scaled(record, block + 6, 1000));
        master.SetField(9, Scaled(record, block + 8, 10));
    } else {
        static const QString notAvailable = LoadResString(655);
        for (int field = 6; field <= 9; ++field)
            master.SetField(field, notAvailable);
    }
    master.Update();

    for (int p = 1; p <= kPositions; ++p) {
        const int block = Block(p);
        const qint16 type = Word(record, block);
        WorkbookSheet& sheet = *m_Positions[p - 1];
        StartRow(sheet);
        sheet.SetField(0, date);
        sheet.SetField(1, time);
        if (type == kStringModule || type == kStringModuleSC) {
            // Column 2 tells a row of real readings (1) from a zero-filled one (0).
            sheet.SetField(2, qint16(1));
            sheet.SetField(3, Energy(record, block + 10));
            sheet.SetField(4, Scaled(record, block + 8, 10));
            sheet.SetField(5, Scaled(record, block + 6, 100));
            sheet.SetField(6, Scaled(record, block + 4, 100));
            sheet.SetField(7, Scaled(record, block + 2, 10));
        } else {
            // Other module types still get a row, so each position sheet gains one row per record
            // and stays in step with the master.
            for (int field = 2; field <= 7; ++field)
                sheet.SetField(field, qint16(0));
        }
        sheet.Update();
    }
    if (g_Trace->BugTraceMode() >= CTraceCode::tmTraceAll)
        g_Trace->BugMessage(QStringLiteral("Time of ProcessData()") + QString::number(elapsed.elapsed()));
}
