// CountPages: pagination of one table of 10,000 rows by the control against
// QTextDocument (the reference, same page and line heights), both in every
// iteration; "program_ms" and "reference_ms" are the medians and "ratio"
// program over reference (goal: at most 1).
// PrintPdf: printing 300 pages to PDF against printing 50, in every
// iteration; the figures are the medians of the time per page, and "ratio"
// shows whether the time grows with the pages alone (goal: about 1).
#include "platform/MemoryRecordSet.h"
#include "platform/SettingsStore.h"
#include "printing/CPrintDlg.h"
#include "printing/PrinterCatalogue.h"
#include "printing/Sheetcraft.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 10000;
// A4 less the margins 10/10/20/10 mm and the footer, in points.
constexpr double kPageWidthPt = 210.0 / 25.4 * 72 - 2 * 10 / 25.4 * 72;
constexpr double kLineTwips = 255;

class PdfOnly : public PrinterCatalogue {
public:
    QStringList PrinterNames() const override { return {PdfPrinterName}; }
    QString DefaultPrinterName() const override { return PdfPrinterName; }
};

std::shared_ptr<MemoryRecordSet> CellRecords() {
    auto records = std::make_shared<MemoryRecordSet>();
    records->AppendField("Key", QMetaType::QString, 20);
    for (const char* name : {"Top", "Left", "Width", "Height"})
        records->AppendField(name, QMetaType::Short);
    records->AppendField("Tag", QMetaType::Int);
    records->AppendField("FontSize", QMetaType::Short);
    records->AppendField("FontBold", QMetaType::Bool);
    records->AppendField("FontCharSet", QMetaType::Short);
    records->AppendField("FontName", QMetaType::QString, 50);
    records->AppendField("Multiline", QMetaType::Bool);
    for (const char* name : {"Alignment", "LineWidth", "DrawBox"})
        records->AppendField(name, QMetaType::Short);
    records->AppendField("Text", QMetaType::QString, 255);
    records->Open();
    return records;
}

void AddCell(MemoryRecordSet& records, const QString& key, int width, int height, int tag, bool bold) {
    records.AddNew();
    const QVariantList values{
        key, 0, 0, width, height, tag, 10, bold, 1, "Times New Roman", false, 0, 0, tag == 1 ? 0 : 15, ""};
    for (int i = 0; i < values.size(); ++i)
        records.SetField(i, values[i]);
    records.Update();
}

std::shared_ptr<MemoryRecordSet> Table(int rows) {
    auto table = std::make_shared<MemoryRecordSet>();
    table->AppendField("nColumn", QMetaType::Short);
    table->AppendField("Column1", QMetaType::QString, 255);
    table->AppendField("Column2", QMetaType::QString, 255);
    table->Open();
    auto add = [&](int columns, const QString& a, const QString& b) {
        table->AddNew();
        table->SetField(0, columns);
        table->SetField(1, a);
        table->SetField(2, b);
        table->Update();
    };
    add(1, "Parameters", "");
    add(2, "Name", "Value");
    for (int r = 0; r < rows; ++r)
        add(2, QString("Parameter %1").arg(r), QString("Value %1").arg(r));
    return table;
}

void Document(Sheetcraft& control, int rows) {
    auto header = CellRecords();
    AddCell(*header, "", 10772, 1500, 1, false);
    auto styles = CellRecords();
    AddCell(*styles, "CaptionTableStyle", 0, kLineTwips, 0, true);
    for (int n = 1; n <= 2; ++n) {
        AddCell(*styles, QString("Col%1TitleStyle").arg(n), 0, kLineTwips, 0, true);
        AddCell(*styles, QString("Col%1DataStyle").arg(n), 0, kLineTwips, 0, false);
    }
    control.NewDoc(header, styles);
    control.AddTable(Table(rows));
}

std::unique_ptr<Sheetcraft> Control() {
    auto control = std::make_unique<Sheetcraft>();
    control->setApplicationName("Bench");
    control->SetMargin(10, 10, 20, 10);
    control->setEnablePageNumber(true);
    control->setViewPrintDialog(false);
    control->GetDefaultPrinter();
    return control;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

// The same table laid out by QTextDocument.
void FillReference(QTextDocument& document) {
    document.setDocumentMargin(0);
    QFont font("Times New Roman");
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    // The page the control lays out in: A4 less margins and footer (page 1 also less the header).
    const double pageHeightPt = (16838 - 566.86 - 1326) / 20.0;
    document.setPageSize(QSizeF(kPageWidthPt, pageHeightPt));
    QTextCursor cursor(&document);
    QTextTableFormat format;
    format.setCellPadding(0);
    format.setBorder(0.5);
    format.setCellSpacing(0);
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(kRows + 1, 2, format);
    table->cellAt(0, 0).firstCursorPosition().insertText("Name");
    table->cellAt(0, 1).firstCursorPosition().insertText("Value");
    for (int r = 0; r < kRows; ++r) {
        table->cellAt(r + 1, 0).firstCursorPosition().insertText(QString("Parameter %1").arg(r));
        table->cellAt(r + 1, 1).firstCursorPosition().insertText(QString("Value %1").arg(r));
    }
}

void CountPages(benchmark::State& state) {
    auto control = Control();
    Document(*control, kRows);
    control->StartPreviewDoc(); // sizes the page to the paper
    QTextDocument document;
    FillReference(document);
    std::vector<double> program, reference;
    int pages = 0, referencePages = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(pages = control->CountPages());
        program.push_back(Milliseconds(timer));
        timer.start();
        document.markContentsDirty(0, document.characterCount());
        benchmark::DoNotOptimize(referencePages = document.pageCount());
        reference.push_back(Milliseconds(timer));
        state.SetIterationTime(program.back() / 1000.0);
    }
    state.counters["pages"] = pages;
    state.counters["reference_pages"] = referencePages;
    state.counters["program_ms"] = Median(program);
    state.counters["reference_ms"] = Median(reference);
    state.counters["ratio"] = Median(program) / Median(reference);
}
BENCHMARK(CountPages)->UseManualTime()->Unit(benchmark::kMillisecond);

// Milliseconds per page of printing `pages` pages; 0 when printing failed.
double PrintPerPage(Sheetcraft& control) {
    QElapsedTimer timer;
    timer.start();
    if (!control.StartPrintDoc())
        return 0;
    return Milliseconds(timer) / control.TotalPage();
}

void PrintPdf(benchmark::State& state) {
    // 50 lines on page 1, 56 on every further page.
    auto few = Control();
    Document(*few, 50 + 56 * 49);
    auto many = Control();
    Document(*many, 50 + 56 * 299);
    std::vector<double> program, reference;
    for (auto _ : state) {
        program.push_back(PrintPerPage(*many));
        reference.push_back(PrintPerPage(*few));
        if (program.back() <= 0 || reference.back() <= 0) {
            state.SkipWithError(many->LastError().toUtf8().constData());
            return;
        }
        state.SetIterationTime(program.back() * many->TotalPage() / 1000.0);
    }
    state.counters["pages"] = many->TotalPage();
    state.counters["reference_pages"] = few->TotalPage();
    state.counters["program_ms"] = Median(program);
    state.counters["reference_ms"] = Median(reference);
    state.counters["ratio"] = Median(program) / Median(reference);
}
BENCHMARK(PrintPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const QString section = CPrintDlg::SettingsSection("Bench");
    SettingsStore::SaveSetting(section, "DeviceName", PrinterCatalogue::PdfPrinterName);
    SettingsStore::SaveSetting(section, "PaperSize", "9");
    SettingsStore::SaveSetting(section, "Orientation", "1");
    auto catalogue = std::make_unique<PdfOnly>();
    catalogue->setPdfFileName(config.filePath("bench.pdf"));
    PrinterCatalogue::Install(std::move(catalogue));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrinterCatalogue::Install(nullptr);
    return 0;
}
