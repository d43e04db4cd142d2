// Child process of the kill test: one measures download of positions
// first..last through CProcessMisure, record k holding k in master word 5.
//
//     ResumeDriver <program folder> <first> <last> <kill step>
//
// Kill step -1 runs to the end. Otherwise the process ends itself with
// SIGKILL at that step: steps 3k, 3k+1, 3k+2 of the k-th record are before
// its position is stored, before it is appended, and in the middle of its
// append (half the bytes written); steps past the records fall in the
// export, after that many converted records.
// Exit code: 0 workbook written, 3 export failed, 2 usage.
#include "download/CProcessMisure.h"
#include "platform/StringTable.h"
#include "tests/download/DownloadFixture.h"

#include "tests/download/KillStep.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 || !StringTable::loadCompiled())
        return 2;
    const qint32 first = args.at(2).toInt();
    const qint32 last = args.at(3).toInt();
    KillStep::killStep = args.at(4).toLongLong();

    DownloadFixture fixture(args.at(1));
    CProcessMisure processor;
    if (!processor.Create(fixture.selection, fixture.options, fixture.group, &fixture.resume, fixture.prompt))
        return 2;
    processor.StartProcess(5);
    processor.setUnitaIngFormat(0);
    qint32 position = first;
    // The device holds record k at position k, as the stored records were read.
    processor.VerifyResumeDownload(position, last, [](qint32 at, const QByteArray& stored) {
        return stored == Records::Measure(qint16(at)) ? RecordProcessor::DeviceRecord::Same
                                                      : RecordProcessor::DeviceRecord::Other;
    });
    for (; position <= last; ++position) {
        KillStep::Next();
        processor.UpdateRecordForResume(position);
        KillStep::Next();
        const QByteArray record = Records::Measure(qint16(position));
        if (KillStep::step == KillStep::killStep) {
            // Dies in the middle of the append.
            QFile work(processor.WorkFilePath());
            work.open(QIODevice::Append | QIODevice::Unbuffered);
            work.write(record.left(record.size() / 2));
            std::raise(SIGKILL);
        }
        ++KillStep::step;
        processor.ProcessData(record);
    }
    QObject::connect(&processor, &RecordProcessor::OperationCurrentStep,
                     [](qint32, const QVariant&) { KillStep::Next(); });
    processor.setTerminateProcessMode(RecordProcessor::ModeEnd);
    const bool written = processor.TerminateProcess();
    for (const RecordProcessor::WorkbookFailure& failure : processor.WorkbookFailures())
        std::fprintf(stderr, "%s: %s\n", qPrintable(failure.workbook), qPrintable(failure.reason));
    return written ? 0 : 3;
}
