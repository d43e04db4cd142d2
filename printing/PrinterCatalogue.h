#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

// The printers the program can print on, and the program's current printer.
// Where the system has no printer queue, printing to a PDF file counts as the
// one printer. Tests install a catalogue of their own (for example one
// without any printer).
class PrinterCatalogue {
public:
    // The name of the PDF-file printer offered when the system has no queue.
    static const QString PdfPrinterName;

    PrinterCatalogue();
    virtual ~PrinterCatalogue();

    // The printers in the system's order; empty when there is none at all.
    virtual QStringList PrinterNames() const;
    virtual QString DefaultPrinterName() const;
    // Where the PDF-file printer writes.
    virtual QString PdfFileName() const;
    void setPdfFileName(const QString& path) { m_PdfFileName = path; }

    // The printer the program prints on: the default printer until one is selected.
    QPrinter& CurrentPrinter();
    // Makes a printer of the list current; false (nothing changes) when no
    // printer has that exact name.
    bool SelectPrinter(const QString& name);
    // The catalogue's name of the printer a printer object points at.
    static QString NameOf(const QPrinter& printer);
    // Points a printer object at a printer of the list by name.
    void Configure(QPrinter& printer, const QString& name) const;

    static PrinterCatalogue& Instance();
    // Replaces the catalogue (tests); null puts the system's catalogue back.
    static void Install(std::unique_ptr<PrinterCatalogue> catalogue);

protected:
    QString m_PdfFileName;

private:
    std::unique_ptr<QPrinter> m_Current;
};
