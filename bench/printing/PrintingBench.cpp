// Pagination of one table of 10,000 rows by the control and by QTextDocument
// (the reference, same page and line heights), and printing 50 and 300 pages
// to PDF with the time per page. Prints the ratios at the end.
#include "platform/MemoryRecordSet.h"
#include "platform/SettingsStore.h"
#include "printing/CPrintDlg.h"
#include "printing/PrinterCatalogue.h"
#include "printing/Sheetcraft.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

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

void BM_CountPages_Sheetcraft(benchmark::State& state) {
    auto control = Control();
    Document(*control, kRows);
    control->StartPreviewDoc(); // sizes the page to the paper
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = control->CountPages());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CountPages_Sheetcraft)->Unit(benchmark::kMillisecond);

void BM_CountPages_QTextDocument(benchmark::State& state) {
    QTextDocument document;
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
    int pages = 0;
    for (auto _ : state) {
        document.markContentsDirty(0, document.characterCount());
        benchmark::DoNotOptimize(pages = document.pageCount());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CountPages_QTextDocument)->Unit(benchmark::kMillisecond);

void BM_PrintPdf(benchmark::State& state) {
    const int pages = int(state.range(0));
    auto control = Control();
    // 50 lines on page 1, 56 on every further page.
    Document(*control, 50 + 56 * (pages - 1));
    int printed = 0;
    for (auto _ : state) {
        if (!control->StartPrintDoc()) {
            state.SkipWithError(control->LastError().toUtf8().constData());
            break;
        }
        printed = control->TotalPage();
    }
    state.counters["pages"] = printed;
}
BENCHMARK(BM_PrintPdf)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the ratios the goals are about after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.counters.count("pages")
                                                                            ? double(run.counters.at("pages"))
                                                                            : 0};
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto time = [&](const std::string& name) { return m_Times.count(name) ? m_Times[name].first : 0.0; };
        auto perPage = [&](const std::string& name) {
            return m_Times.count(name) && m_Times[name].second > 0
                       ? m_Times[name].first / m_Times[name].second
                       : 0.0;
        };
        if (time("BM_CountPages_Sheetcraft") > 0 && time("BM_CountPages_QTextDocument") > 0)
            printf("CountPages: Sheetcraft / QTextDocument = %.3f (goal: <= 1)\n",
                   time("BM_CountPages_Sheetcraft") / time("BM_CountPages_QTextDocument"));
        const double at50 = perPage("BM_PrintPdf/50/iterations:3");
        const double at300 = perPage("BM_PrintPdf/300/iterations:3");
        if (at50 > 0 && at300 > 0)
            printf("PDF per page: %.2f ms at 50 pages, %.2f ms at 300 pages, ratio %.2f (goal: about 1)\n",
                   at50, at300, at300 / at50);
    }

private:
    std::map<std::string, std::pair<double, double>> m_Times;
};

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrinterCatalogue::Install(nullptr);
    return 0;
}
