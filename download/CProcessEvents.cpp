/*
 * Turns logged events into rows of a workbook that has one sheet per event type. RecordProcessor
 * is given a fixed description of the event log and works through the overrides here: OpenSheets
 * fills m_Sheets, and ConvertRecord then picks a sheet by the type word of the record, so the
 * sheets must be opened first. The text helpers map numeric codes to string resources, and
 * ScaleAlarmValue turns raw alarm words into scaled readings.
 */
#include "download/CProcessEvents.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/MUtility.h"
#include "download/CFileDirManager.h"
#include "download/CResumeDownload.h"
#include "download/LoggedValue.h"
#include "platform/WorkbookFile.h"

namespace {

// Built on first use, because EventsTable is a static of another source file and may not be
// constructed yet while this file's own statics are.
const RecordProcessor::Kind& EventsKind() {
    static const RecordProcessor::Kind kind{
        CProcessEvents::EventRecordLength,
        CResumeDownload::EventsTable,
        550,
        228,
        QStringLiteral("Nome del file eventi:"),
        QStringLiteral("Trovato un record di resume eventi per questo strumento!!"),
        QStringLiteral("Non trovato un record di resume eventi per questo strumento!!"),
        QStringLiteral("Creo un nuovo record di resume eventi!!")};
    return kind;
}

// These values are the type codes in the record and also the offsets into m_Sheets and into the
// sheet names from resource 560, so they must stay 0 to 4 without gaps.
enum EventType { Alarm = 0, DigitalInput = 1, DigitalOutput = 2, Command = 3, Error = 4 };

constexpr int kAlarmVariables = 11;
// Scale factor of each alarm variable.
constexpr float kFactor[kAlarmVariables] = {0.1f, 0.1f, 0.1f, 0.1f, 0.01f, 0.01f,
                                            0.1f, 0.1f, 0.1f, 1.0f, 0.1f};

// Counts in words, not bytes: word 4 is bytes 8 and 9, low byte first. The casts keep a byte of
// 0x80 or more from turning negative where char is signed.
qint16 Word(const QByteArray& record, int word) {
    return MakeInt(quint8(record.at(2 * word)), quint8(record.at(2 * word + 1)));
}

} // namespace

CProcessEvents::CProcessEvents() : RecordProcessor(EventsKind()) {}

QString CProcessEvents::ModuleKindText(qint16 index) {
    if (index >= 0 && index <= 2)
        return LoadResString(610);
    if (index >= 3 && index <= 6)
        return LoadResString(611);
    if (index >= 7 && index <= 10)
        return LoadResString(612);
    return QString();
}

QString CProcessEvents::UnitText(qint16 index) const {
    const bool metric = UnitaIngFormat() == 0;
    switch (index) {
    case 0:
    case 1:
    case 7:
    case 8:
        return LoadResString(metric ? 2600 : 2601);
    case 2:
    case 6:
        return LoadResString(2607);
    case 3:
        return LoadResString(2610);
    case 4:
        return LoadResString(2609);
    case 5:
        return QStringLiteral("k") + LoadResString(2608);
    case 9:
        return LoadResString(metric ? 2627 : 2628);
    case 10:
        return LoadResString(metric ? 2624 : 2625);
    default:
        return QString();
    }
}

// Variable 0 turns a raw 235 into 23.5 and variable 4 turns 5000 into 50. An index outside the
// table gets factor 0 instead of reading past the array.
QVariant CProcessEvents::ScaleAlarmValue(quint8 low, quint8 high, qint16 index) {
    const float factor = index >= 0 && index < kAlarmVariables ? kFactor[index] : 0.0f;
    return LoggedValue::Read(low, high, [factor](qint16 v) { return float(v) * factor; });
}

// From code 2 on, one number carries two: code 7 gives 7 / 2 = 3 and 7 % 2 + 1 = 2 as the
// arguments of text 2622.
QString CProcessEvents::AlarmSourceText(qint16 code) {
    if (code == 0)
        return LoadResString(2620);
    if (code == 1)
        return LoadResString(2621);
    return FormatResString(2622, code / 2, code % 2 + 1);
}

// Three code ranges map onto adjoining resources: 0x3011 ends at 677, 0x3050 starts at 678 and
// 0x4000 at 681. A code outside them gives an empty text, but the command row still shows the
// number in the column before.
QString CProcessEvents::CommandText(qint16 code) {
    if (code >= 0x3000 && code <= 0x3011)
        return LoadResString(660 + (code - 0x3000));
    if (code >= 0x3050 && code <= 0x3052)
        return LoadResString(678 + (code - 0x3050));
    if (code >= 0x4000 && code <= 0x4010)
        return LoadResString(681 + (code - 0x4000));
    return QString();
}

RecordProcessor::LogOptions CProcessEvents::Options(const CFileDirManager& options) const {
    return {options.EventDownload(), options.EventFileNameMode(), options.FileNameEvent(),
            options.DirEventFilesXLS()};
}

void CProcessEvents::setShortenedName(CFileDirManager& options, const QString& name) const {
    options.setFileNameEvent(name);
}

QString CProcessEvents::TemplateName() const {
    return QStringLiteral("ModEven.dll");
}

bool CProcessEvents::ContinuesFrom(qint32 storedStart, qint32 first, qint32 next) const {
    // From any start: starting past the next position would skip the records in between.
    Q_UNUSED(storedStart);
    return first <= next;
}

void CProcessEvents::OpenSheets(WorkbookFile& book) {
    for (int type = Alarm; type <= Error; ++type)
        m_Sheets[type] = &book.OpenRecordSet(LoadResString(560 + type));
}

void CProcessEvents::ConvertRecord(const QByteArray& record, WorkbookFile& /*book*/) {
    const auto [date, time] = DecodeRecordDateTime(record);
    const qint16 type = Word(record, 4);
    if (g_Trace->BugTraceMode() >= CTraceCode::tmTraceAll)
        g_Trace->BugMessage(QStringLiteral("Conversione evento tipo : ") + QString::number(type));
    // Leaving before AddNew keeps an unknown type from adding a blank row or indexing past
    // m_Sheets.
    if (type < Alarm || type > Error)
        return;
    const qint16 w5 = Word(record, 5);
    const qint16 w6 = Word(record, 6);
    const qint16 w7 = Word(record, 7);
    const qint16 w8 = Word(record, 8);
    WorkbookSheet& sheet = *m_Sheets[type];
    sheet.AddNew();
    sheet.SetField(0, date);
    sheet.SetField(1, time);
    sheet.SetField(2, w5);
    // Readings of an alarm row are all scaled by the variable in word 6, whichever word they come
    // from.
    const auto alarmValue = [&](int word) {
        return ScaleAlarmValue(quint8(record.at(2 * word)), quint8(record.at(2 * word + 1)), w6);
    };
    switch (type) {
    case Alarm: {
        sheet.SetField(3, ModuleKindText(w6));
        sheet.SetField(4, w6);
        // A local copy, since replace edits in place; "|1" marks where the unit goes.
        QString name = CodeText(570, w6, kAlarmVariables);
        sheet.SetField(5, name.replace(QStringLiteral("|1"), UnitText(w6)));
        sheet.SetField(6, alarmValue(7));
        sheet.SetField(7, alarmValue(8));
        sheet.SetField(8, alarmValue(9));
        sheet.SetField(9, AlarmSourceText(Word(record, 10)));
        break;
    }
    case DigitalInput:
        sheet.SetField(3, LoadResString(613));
        sheet.SetField(4, qint32(w6) + 1);
        sheet.SetField(5, CodeText(585, w7, 2));
        break;
    case DigitalOutput:
        sheet.SetField(3, LoadResString(613));
        sheet.SetField(4, qint32(w6) + 1);
        sheet.SetField(5, w7);
        sheet.SetField(6, CodeText(1254, w7, 5));
        sheet.SetField(7, CodeText(587, w8, 2));
        break;
    case Command:
        sheet.SetField(3, w6);
        sheet.SetField(4, CommandText(w6));
        break;
    case Error:
        sheet.SetField(3, w6);
        sheet.SetField(4, CodeText(590, w6, 19));
        sheet.SetField(5, CodeText(587, w7, 2));
        break;
    }
    sheet.Update();
}
