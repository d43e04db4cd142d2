/*
 * Holds the settings of a print job, shows the print and page setup dialogs with them and passes
 * on what the user accepts. Each dialog works on a QPrinter of its own, filled by
 * PrepareDialogPrinter. Only after acceptance is it read back by TakeFromPrinter, saved under the
 * application's section and applied to the catalogue's current printer. Whether the system has a
 * printer is found out once, in the constructor; without one the dialogs emit NoPrinterInSystem
 * and return false.
 */
#include "printing/CPrintDlg.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/SettingsStore.h"
#include "printing/PaperNames.h"
#include "printing/PrinterCatalogue.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>
#include <limits>

namespace {
QPageLayout::Orientation ToQt(qint32 orientation) {
    // 2 means landscape; any other value counts as portrait.
    return orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}
} // namespace

CPrintDlg::CPrintDlg(QObject* parent) : QObject(parent) {
    // Must be set before GetDefaultPrinterSettings, which does nothing when there is no printer.
    m_NoPrinter = PrinterCatalogue::Instance().PrinterNames().isEmpty();
    // Set directly rather than through setApplicationName, so saved settings are not loaded during
    // construction.
    m_ApplicationName = QCoreApplication::applicationName();
    GetDefaultPrinterSettings();
    m_Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
}

CPrintDlg::~CPrintDlg() = default;

QString CPrintDlg::SettingsSection(const QString& applicationName) {
    // Reading and saving both take the section from here, so they meet at the same place.
    return applicationName + QStringLiteral("/Application printer");
}

void CPrintDlg::GetDefaultPrinterSettings() {
    if (m_NoPrinter)
        return;
    PrinterCatalogue& catalogue = PrinterCatalogue::Instance();
    QPrinter printer(QPrinter::HighResolution);
    catalogue.Configure(printer, catalogue.DefaultPrinterName());
    TakeFromPrinter(printer);
}

void CPrintDlg::TakeFromPrinter(const QPrinter& printer) {
    m_DeviceName = PrinterCatalogue::NameOf(printer);
    const QPageLayout layout = printer.pageLayout();
    const int code = layout.pageSize().windowsId();
    // A paper without a positive Windows number, or with one that does not fit in 16 bits, is kept
    // as user defined.
    m_PaperSize =
        qint16(code > 0 && code <= std::numeric_limits<qint16>::max() ? code : PaperNames::UserDefined);
    m_Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
}

void CPrintDlg::setApplicationName(const QString& name) {
    m_ApplicationName = name;
    // Changing the name also replaces the current settings with those saved for that application
    // and applies them to the catalogue's printer.
    LoadApplicationPrinter();
}

void CPrintDlg::SetMinMaxPage(qint16 first, qint16 last) {
    // The range is taken only when it rises: for 3 to 3 or 5 to 2 the earlier limits stay.
    if (first < last) {
        m_MinPage = first;
        m_MaxPage = last;
    }
}

void CPrintDlg::SetFromPageToPage(qint16 first, qint16 last) {
    if (first < last) {
        m_FromPage = first;
        m_ToPage = last;
    }
}

void CPrintDlg::SetFlag(qint32 flag, bool on) {
    m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag);
}

void CPrintDlg::setPrintRange(qint32 range) {
    // Both bits are cleared first, so at most one is set afterwards; a range other than 1 or 2
    // means all pages.
    m_Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (range == 1)
        m_Flags |= PD_PAGENUMS;
    else if (range == 2)
        m_Flags |= PD_SELECTION;
}

qint32 CPrintDlg::PrintRange() const {
    // SetFlag can set both bits, in which case the page range wins.
    if (m_Flags & PD_PAGENUMS)
        return 1;
    if (m_Flags & PD_SELECTION)
        return 2;
    return 0;
}

void CPrintDlg::setDeviceName(const QString& name) {
    if (m_NoPrinter) {
        emit NoPrinterInSystem();
        return;
    }
    // An empty name keeps the present printer.
    if (!name.isEmpty())
        m_DeviceName = name;
}

QString CPrintDlg::PaperSizeStr() const {
    return PaperNames::Name(m_PaperSize);
}

void CPrintDlg::setPaperSize(qint32 code) {
    // Checked before the cast, which would otherwise turn 40000 into a negative code.
    if (code < std::numeric_limits<qint16>::min() || code > std::numeric_limits<qint16>::max())
        throw ProgramError(ErrorNumber::Overflow, QStringLiteral("CPrintDlg"),
                           QStringLiteral("The paper size %1 does not fit.").arg(code));
    m_PaperSize = qint16(code);
}

qint32 CPrintDlg::PaperHeight() const {
    const QSizeF size = QPageSize(QPageSize::id(m_PaperSize)).size(QPageSize::Millimeter);
    // In tenths of a millimetre. For A4, 210 by 297 mm, the height is 2970 upright and 2100 in
    // landscape, where the sides change places; PaperWidth does the reverse.
    return qint32(std::lround((m_Orientation == 2 ? size.width() : size.height()) * 10));
}

qint32 CPrintDlg::PaperWidth() const {
    const QSizeF size = QPageSize(QPageSize::id(m_PaperSize)).size(QPageSize::Millimeter);
    return qint32(std::lround((m_Orientation == 2 ? size.height() : size.width()) * 10));
}

void CPrintDlg::ReadApplicationPrinter() {
    const QString section = SettingsSection(m_ApplicationName);
    // The present name is the default, so a missing entry changes nothing.
    const QString device = SettingsStore::GetSetting(section, QStringLiteral("DeviceName"), m_DeviceName);
    setDeviceName(device);
    // A stored value that cannot be read leaves the current printer's value.
    bool ok = false;
    const qint32 paper = SettingsStore::GetSetting(section, QStringLiteral("PaperSize")).toInt(&ok);
    // The range is tested here because setPaperSize throws on a number that does not fit, and a
    // bad stored value must not stop the loading.
    if (ok && paper >= std::numeric_limits<qint16>::min() && paper <= std::numeric_limits<qint16>::max())
        setPaperSize(paper);
    const qint32 orientation = SettingsStore::GetSetting(section, QStringLiteral("Orientation")).toInt(&ok);
    if (ok)
        setPageOrientation(orientation);
    const QString toFile = SettingsStore::GetSetting(section, QStringLiteral("PrintToFile"));
    // Only the word True, in upper or lower case, turns printing to a file on.
    setPrintToFile(toFile.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

void CPrintDlg::SaveApplicationPrinter() const {
    const QString section = SettingsSection(m_ApplicationName);
    // The key names and the words True and False must stay the same as those
    // ReadApplicationPrinter looks for.
    SettingsStore::SaveSetting(section, QStringLiteral("DeviceName"), m_DeviceName);
    SettingsStore::SaveSetting(section, QStringLiteral("PaperSize"), QString::number(m_PaperSize));
    SettingsStore::SaveSetting(section, QStringLiteral("Orientation"), QString::number(PageOrientation()));
    SettingsStore::SaveSetting(section, QStringLiteral("PrintToFile"),
                               PrintToFile() ? QStringLiteral("True") : QStringLiteral("False"));
}

void CPrintDlg::ApplyToPrinter() const {
    PrinterCatalogue& catalogue = PrinterCatalogue::Instance();
    // The selection comes first, since the printer fetched next is the one to be changed.
    catalogue.SelectPrinter(m_DeviceName);
    QPrinter& printer = catalogue.CurrentPrinter();
    // A paper or orientation the printer refuses leaves its own.
    const QPageSize::PageSizeId id = QPageSize::id(m_PaperSize);
    // A code for which Qt knows no standard size gives Custom, which carries no dimensions to set.
    if (id != QPageSize::Custom)
        printer.setPageSize(QPageSize(id));
    printer.setPageOrientation(ToQt(m_Orientation));
}

void CPrintDlg::LoadApplicationPrinter() {
    if (m_NoPrinter)
        return;
    ReadApplicationPrinter();
    ApplyToPrinter();
}

void CPrintDlg::PrepareDialogPrinter(QPrinter& printer) const {
    PrinterCatalogue& catalogue = PrinterCatalogue::Instance();
    // A saved printer may since have been removed; the dialog then opens on the catalogue's
    // current one.
    const QString name = catalogue.PrinterNames().contains(m_DeviceName)
                             ? m_DeviceName
                             : PrinterCatalogue::NameOf(catalogue.CurrentPrinter());
    catalogue.Configure(printer, name);
    // Full page puts the origin at the paper's corner instead of the printable area's.
    printer.setFullPage(true);
    const QPageSize::PageSizeId id = QPageSize::id(m_PaperSize);
    if (id != QPageSize::Custom)
        printer.setPageSize(QPageSize(id));
    printer.setPageOrientation(ToQt(m_Orientation));
}

bool CPrintDlg::ShowPrintDlg() {
    if (m_NoPrinter) {
        emit NoPrinterInSystem();
        return false;
    }
    SetFlag(PD_RETURNDEFAULT, false);
    QPrinter printer(QPrinter::HighResolution);
    PrepareDialogPrinter(printer);
    QPrintDialog dialog(&printer);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies;
    // The constructor sets both of these flags, so selection and page range are offered only after
    // a caller has cleared them.
    if (!(m_Flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!(m_Flags & PD_NOPAGENUMS))
        options |= QAbstractPrintDialog::PrintPageRange;
    // The PDF-file printer is a file: its name must stay editable.
    if (!(m_Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)) ||
        printer.outputFormat() == QPrinter::PdfFormat)
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    // Limits are passed on only when the upper one is above 0, and the same holds for the page
    // range below.
    if (m_MaxPage > 0)
        dialog.setMinMax(m_MinPage, m_MaxPage);
    if (m_ToPage > 0)
        dialog.setFromTo(m_FromPage, m_ToPage);
    const qint32 range = PrintRange();
    dialog.setPrintRange(range == 1   ? QAbstractPrintDialog::PageRange
                         : range == 2 ? QAbstractPrintDialog::Selection
                                      : QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // Has to come before the tests that follow, because they compare the newly chosen device name.
    TakeFromPrinter(printer);
    // A file name chosen for the PDF printer goes to the catalogue, which holds it apart from the
    // settings here.
    if (printer.outputFormat() == QPrinter::PdfFormat && m_DeviceName == PrinterCatalogue::PdfPrinterName &&
        !printer.outputFileName().isEmpty())
        PrinterCatalogue::Instance().setPdfFileName(printer.outputFileName());
    // PDF output from a printer other than the PDF one means that the user asked for printing to a
    // file.
    setPrintToFile(printer.outputFormat() == QPrinter::PdfFormat &&
                   m_DeviceName != PrinterCatalogue::PdfPrinterName);
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        setPrintRange(1);
        m_FromPage = qint16(printer.fromPage());
        m_ToPage = qint16(printer.toPage());
        break;
    case QAbstractPrintDialog::Selection:
        setPrintRange(2);
        break;
    default:
        setPrintRange(0);
        break;
    }
    // Copies, collation and page range stay in this object; SaveApplicationPrinter does not store
    // them.
    m_Copies = qint16(printer.copyCount());
    SetFlag(PD_COLLATE, printer.collateCopies());
    SaveApplicationPrinter();
    ApplyToPrinter();
    return true;
}

bool CPrintDlg::ShowPrintSetupDlg() {
    if (m_NoPrinter) {
        emit NoPrinterInSystem();
        return false;
    }
    SetFlag(PD_RETURNDEFAULT, false);
    SetFlag(PD_PRINTSETUP, true);
    QPrinter printer(QPrinter::HighResolution);
    PrepareDialogPrinter(printer);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // This dialog changes only device, paper and orientation here; page range and copies keep
    // their values.
    TakeFromPrinter(printer);
    SaveApplicationPrinter();
    ApplyToPrinter();
    return true;
}
