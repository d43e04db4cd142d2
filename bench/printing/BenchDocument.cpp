/*
 * Builds what the pagination runs need: a catalogue offering just the PDF printer, a table in
 * memory, and a control loaded with a header, styles and that table. UsePdfPrinter comes before
 * Control, which picks up the current printer while it sets itself up. The header and the styles
 * are record sets of one shared layout, filled a cell at a time.
 */
#include "bench/printing/BenchDocument.h"

#include "platform/SettingsStore.h"
#include "printing/CPrintDlg.h"
#include "printing/PrinterCatalogue.h"

#include <QVariantList>

namespace BenchDocument {
namespace {

// Names the PDF printer as the sole printer and as the default, so the printers installed on the
// machine have no influence on the page.
class PdfOnly : public PrinterCatalogue {
public:
    QStringList PrinterNames() const override { return {PdfPrinterName}; }
    QString DefaultPrinterName() const override { return PdfPrinterName; }
};

// The order of the fields here is a contract with AddCell, which fills them by position. A field
// added, removed or moved here needs the same change in its value list.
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

// Adds one record, its values listed in the field order of CellRecords. Top and Left are 0, and
// DrawBox is 0 for tag 1 and 15 for other tags.
void AddCell(MemoryRecordSet& records, const QString& key, int width, int height, int tag, bool bold) {
    records.AddNew();
    const QVariantList values{
        key, 0, 0, width, height, tag, 10, bold, 1, "Times New Roman", false, 0, 0, tag == 1 ? 0 : 15, ""};
    for (int i = 0; i < values.size(); ++i)
        records.SetField(i, values[i]);
    records.Update();
}

} // namespace

// Saves the printer choice under the section of "Bench", the same application name that Control
// gives its control; the two must stay equal for these settings to apply.
void UsePdfPrinter(const QString& pdfFile) {
    const QString section = CPrintDlg::SettingsSection("Bench");
    SettingsStore::SaveSetting(section, "DeviceName", PrinterCatalogue::PdfPrinterName);
    SettingsStore::SaveSetting(section, "PaperSize", "9");
    SettingsStore::SaveSetting(section, "Orientation", "1");
    auto catalogue = std::make_unique<PdfOnly>();
    catalogue->setPdfFileName(pdfFile);
    PrinterCatalogue::Install(std::move(catalogue));
}

void UseNoPrinter() {
    PrinterCatalogue::Install(nullptr);
}

// The first field holds how many columns the record uses: 1 for the title, 2 for the column titles
// and the data. With 0 rows the two title records remain, and CountPages relies on them coming
// first.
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

std::unique_ptr<Sheetcraft> Control(const Settings& settings, std::shared_ptr<MemoryRecordSet> table) {
    auto control = std::make_unique<Sheetcraft>();
    control->setApplicationName("Bench");
    control->SetMargin(settings.topMm, 10, settings.bottomMm, 10);
    control->setEnableHeader(settings.pageHeader);
    control->setEnablePageNumber(true);
    control->setViewPrintDialog(false);
    control->GetDefaultPrinter();
    // The width below is 210 mm less two margins of 10 mm: 190 mm, or 10771.7 twips, rounded to
    // 10772.
    auto header = CellRecords();
    // A row as wide as A4 between the side margins.
    AddCell(*header, "", 10772, settings.documentHeaderTwips, 1, false);
    // Every style gets the same height, lineTwips, because BarePagination charges that one height
    // for titles and data alike. The loop covers the two columns that Table fills.
    auto styles = CellRecords();
    AddCell(*styles, "CaptionTableStyle", 0, settings.lineTwips, 0, true);
    for (int n = 1; n <= 2; ++n) {
        AddCell(*styles, QString("Col%1TitleStyle").arg(n), 0, settings.lineTwips, 0, true);
        AddCell(*styles, QString("Col%1DataStyle").arg(n), 0, settings.lineTwips, 0, false);
    }
    control->NewDoc(header, styles);
    control->AddTable(std::move(table));
    return control;
}

} // namespace BenchDocument
