/*
 * Lets tests print and answer dialogs without a user or a real printer. A TestPrinters object
 * installs a fixed list of printers for its lifetime, HandleNextDialog answers a modal dialog from
 * a timer, and two functions read a finished PDF through command line tools. HandleNextDialog has
 * to be called before the code that opens the dialog, because exec() blocks its caller.
 */
#include "tests/printing/TestPrinters.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

namespace {
class FixedCatalogue : public PrinterCatalogue {
public:
    explicit FixedCatalogue(QStringList names) : m_Names(std::move(names)) {}
    QStringList PrinterNames() const override { return m_Names; }
    // The first name is the default; value(0) gives an empty string for an empty list, where at(0)
    // would be out of range.
    QString DefaultPrinterName() const override { return m_Names.value(0); }

private:
    QStringList m_Names;
};
} // namespace

TestPrinters::TestPrinters(const QStringList& names, const QString& pdfFile) {
    auto catalogue = std::make_unique<FixedCatalogue>(names);
    if (!pdfFile.isEmpty())
        catalogue->setPdfFileName(pdfFile);
    PrinterCatalogue::Install(std::move(catalogue));
}

TestPrinters::~TestPrinters() {
    PrinterCatalogue::Install(nullptr);
}

void HandleNextDialog(std::function<void(QDialog*)> work, bool accept) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    // Looks every 20 ms until a visible modal dialog is there. `work` and `accept` are captured by
    // copy because the function has returned by then.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before `work` runs, since an event loop inside `work` would otherwise let the
        // timer fire again for the same dialog. The timer is in the middle of its own signal,
        // hence deleteLater.
        timer->stop();
        timer->deleteLater();
        if (work)
            work(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start();
}

QString PdfPageText(const QString& pdf, int page) {
    QProcess process;
    process.start("pdftotext",
                  {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    // If the tool cannot be started, the output is empty and so is the page text.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& pdf) {
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(30000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch match = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    // -1 means that no page count was found, which keeps it apart from a count of 0.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
