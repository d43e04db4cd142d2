/*
 * Lists the system's printers and keeps one lazily created QPrinter as the program's current
 * printer. Where no queue exists, the name in PdfPrinterName stands in for one, and Configure
 * turns it into PDF file output. SelectPrinter checks a name against the list and then
 * reconfigures that same QPrinter, so references to it stay valid until the catalogue is replaced
 * through Install.
 */
#include "printing/PrinterCatalogue.h"

#include "platform/SystemFacts.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

const QString PrinterCatalogue::PdfPrinterName = QStringLiteral("PDF");

namespace {
std::unique_ptr<PrinterCatalogue>& Installed() {
    static std::unique_ptr<PrinterCatalogue> catalogue;
    return catalogue;
}
} // namespace

PrinterCatalogue::PrinterCatalogue()
    : m_PdfFileName(QDir(SystemFacts::documentsFolder()).filePath(QStringLiteral("Gridprint.pdf"))) {}

PrinterCatalogue::~PrinterCatalogue() = default;

QStringList PrinterCatalogue::PrinterNames() const {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QStringList{PdfPrinterName} : names;
}

QString PrinterCatalogue::DefaultPrinterName() const {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    // The list built by this class is never empty; an empty name can come back only when a derived
    // class overrides PrinterNames.
    const QStringList names = PrinterNames();
    return names.isEmpty() ? QString() : names.first();
}

QString PrinterCatalogue::PdfFileName() const {
    return m_PdfFileName;
}

QString PrinterCatalogue::NameOf(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.printerName().isEmpty())
        return PdfPrinterName;
    return printer.printerName();
}

void PrinterCatalogue::Configure(QPrinter& printer, const QString& name) const {
    // A real queue that happens to be called "PDF" is used as a native printer; only without one
    // does the name mean a file.
    if (name == PdfPrinterName && !QPrinterInfo::availablePrinterNames().contains(name)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfFileName());
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

QPrinter& PrinterCatalogue::CurrentPrinter() {
    if (!m_Current) {
        m_Current = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // With full-page mode the painter's origin is the paper's corner, not the printable
        // area's.
        m_Current->setFullPage(true);
        const QString name = DefaultPrinterName();
        if (!name.isEmpty())
            Configure(*m_Current, name);
    }
    // The PDF file may have been changed since.
    if (m_Current->outputFormat() == QPrinter::PdfFormat)
        m_Current->setOutputFileName(PdfFileName());
    return *m_Current;
}

bool PrinterCatalogue::SelectPrinter(const QString& name) {
    if (!PrinterNames().contains(name))
        return false;
    Configure(CurrentPrinter(), name);
    return true;
}

PrinterCatalogue& PrinterCatalogue::Instance() {
    std::unique_ptr<PrinterCatalogue>& catalogue = Installed();
    // Created on first use, and again after Install(nullptr).
    if (!catalogue)
        catalogue = std::make_unique<PrinterCatalogue>();
    return *catalogue;
}

void PrinterCatalogue::Install(std::unique_ptr<PrinterCatalogue> catalogue) {
    Installed() = std::move(catalogue);
}
