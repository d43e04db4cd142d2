#pragma once

#include "printing/PrinterCatalogue.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

// A printer catalogue with a fixed list: {"PDF"} prints into `pdfFile`, an
// empty list is a system without printers. Installed until the object ends.
class TestPrinters {
public:
    TestPrinters(const QStringList& names, const QString& pdfFile = QString());
    ~TestPrinters();
    TestPrinters(const TestPrinters&) = delete;
    TestPrinters& operator=(const TestPrinters&) = delete;
};

// Runs `work` on the next modal dialog that shows, then accepts it (or
// rejects it when `accept` is false). Returns at once; the dialog is handled
// from the event loop of its exec().
void HandleNextDialog(std::function<void(QDialog*)> work, bool accept = true);

// The text of one page of a PDF file (pdftotext), and its page count (pdfinfo).
QString PdfPageText(const QString& pdf, int page);
int PdfPageCount(const QString& pdf);
