/*
 * Runs a print control with an on-screen preview: both start calls measure the current printer's
 * paper, count the pages and then render through one PageRenderer, to m_Canvas for the preview or
 * to the printer. RenderPage takes its page from m_CurrentPage, so callers set that first, and
 * PrintPages puts the shown page back afterwards. The property setters render no page; a shown
 * page takes up a change when it is next rendered. Layout lengths are twips, 1440 to the inch,
 * margins are millimetres at the interface, and the preview widgets are placed in pixels.
 */
#include "printing/Sheetcraft.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "printing/CPrintDlg.h"
#include "printing/GridprintTexts.h"
#include "printing/PreviewImage.h"
#include "printing/PrinterCatalogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {
const QString kSource = QStringLiteral("Sheetcraft");

// The hourglass while a long step runs.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so each set needs exactly one restore; a copied object would
    // restore twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString Describe(const std::exception& error) {
    if (const auto* program = dynamic_cast<const ProgramError*>(&error))
        return program->description();
    return QString::fromLocal8Bit(error.what());
}

// 25.4 mm are one inch of 1440 twips: A4's 210 mm gives about 11905.5, rounded to 11906, and 297
// mm gives 16838.
int MillimetresToTwips(double millimetres) {
    return int(std::lround(millimetres * 1440.0 / 25.4));
}
} // namespace

Sheetcraft::Sheetcraft(QWidget* parent)
    : QFrame(parent), m_Layout(m_Header, m_Footer, m_Rows), m_Renderer(m_Layout, m_Header, m_Footer) {
    // Asked once, so the catalogue has to be installed before the control is created; the start
    // calls go by this answer even if the printers change later.
    m_NotPrinterInSystem = PrinterCatalogue::Instance().PrinterNames().isEmpty();
    m_Renderer.setPageNumberHook([this](QString& text, qint16 page, qint16 total) {
        emit GetTextNumerazionePagina(text, page, total);
    });
    // The widgets must exist before ApplyLanguage, which sets tooltips on the four buttons, and
    // before ReadProperties, whose language setter does the same.
    CreateSurface();
    ApplyLanguage();
    // A control placed without stored values starts from the defaults.
    ReadProperties({});
}

Sheetcraft::~Sheetcraft() = default;

double Sheetcraft::ScreenDpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double Sheetcraft::ScreenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Rounds to whole pixels, so the way back is not exact: at 96 dpi 200 twips are 13.33, hence 13
// pixels, and Twips(13) gives 195.
int Sheetcraft::Px(double twips) const {
    return int(std::lround(twips * ScreenDpiX() / 1440.0));
}

double Sheetcraft::Twips(int pixels) const {
    return std::round(pixels * 1440.0 / ScreenDpiX());
}

// ---- persisted properties ----

const QList<QPair<QString, QVariant>>& Sheetcraft::PersistedProperties() {
    // One table serves reading and writing. The default's type is also the type a stored value is
    // converted to, hence the explicit qint16 and float values, and each name must match a
    // property, since it is looked up by that name.
    static const QList<QPair<QString, QVariant>> kProperties = {
        {QStringLiteral("EnableHeader"), false},
        {QStringLiteral("EnableNote"), false},
        {QStringLiteral("EnablePageNumber"), false},
        {QStringLiteral("HeaderPath"), QString()},
        {QStringLiteral("Appearance"), QVariant::fromValue<qint16>(1)},
        {QStringLiteral("Language"), qint32(0)},
        {QStringLiteral("TopMargin"), 0.0f},
        {QStringLiteral("LeftMargin"), 0.0f},
        {QStringLiteral("BottomMargin"), 0.0f},
        {QStringLiteral("RightMargin"), 0.0f},
        {QStringLiteral("MultiColumns"), QVariant::fromValue<qint16>(1)},
        {QStringLiteral("DataProgressMode"), qint32(0)},
        {QStringLiteral("ViewPrintDialog"), true},
        {QStringLiteral("RowSeparatorTable"), true},
    };
    return kProperties;
}

// Applies the properties in table order and ignores names in the bag that the table lacks. A
// missing or unconvertible value falls back to its default, so reading an empty bag resets these
// properties to their defaults.
void Sheetcraft::ReadProperties(const QVariantMap& bag) {
    for (const auto& [name, defaultValue] : PersistedProperties()) {
        QVariant value = bag.value(name, defaultValue);
        if (!value.convert(defaultValue.metaType()))
            value = defaultValue;
        try {
            // Goes through the property's setter, so its checks apply: a language without texts
            // throws a ProgramError, which is logged, and the remaining properties are still read.
            setProperty(name.toLatin1().constData(), value);
        } catch (const ProgramError& error) {
            qWarning("Sheetcraft: stored %s not applied: %s", qPrintable(name),
                     qPrintable(error.description()));
        }
    }
}

QList<QPair<QString, QVariant>> Sheetcraft::WriteProperties() const {
    QList<QPair<QString, QVariant>> values;
    for (const auto& entry : PersistedProperties())
        values.append({entry.first, property(entry.first.toLatin1().constData())});
    return values;
}

// ---- properties ----

void Sheetcraft::SetMargin(float top, float left, float bottom, float right) {
    setTopMargin(top);
    setLeftMargin(left);
    setBottomMargin(bottom);
    setRightMargin(right);
}

float Sheetcraft::TopMargin() const {
    return float(m_Layout.TopMargin / TwipsPerMillimetre);
}

void Sheetcraft::setTopMargin(float millimetres) {
    // The layout keeps margins in twips; the getter divides by the same factor, so a value read
    // back can differ in the last float digits.
    m_Layout.TopMargin = float(millimetres * TwipsPerMillimetre);
    m_Layout.Invalidate();
}

float Sheetcraft::BottomMargin() const {
    return float(m_Layout.BottomMargin / TwipsPerMillimetre);
}

void Sheetcraft::setBottomMargin(float millimetres) {
    m_Layout.BottomMargin = float(millimetres * TwipsPerMillimetre);
    m_Layout.Invalidate();
}

float Sheetcraft::LeftMargin() const {
    return float(m_Layout.LeftMargin / TwipsPerMillimetre);
}

void Sheetcraft::setLeftMargin(float millimetres) {
    m_Layout.LeftMargin = float(millimetres * TwipsPerMillimetre);
    m_Layout.Invalidate();
}

float Sheetcraft::RightMargin() const {
    return float(m_RightMargin / TwipsPerMillimetre);
}

void Sheetcraft::setRightMargin(float millimetres) {
    m_RightMargin = float(millimetres * TwipsPerMillimetre);
}

void Sheetcraft::setHeaderPath(const QString& path) {
    // Runs before the header takes the path, so the layout is invalidated even if that call
    // throws.
    m_Layout.Invalidate();
    m_Header.setHeaderPath(path);
}

void Sheetcraft::setNotePiePagina1(const QString& text) {
    m_Footer.setNotePiePagina1(text);
    m_Layout.Invalidate();
}

void Sheetcraft::setNotePiePagina2(const QString& text) {
    m_Footer.setNotePiePagina2(text);
    m_Layout.Invalidate();
}

void Sheetcraft::setEnableHeader(bool enable) {
    m_Header.setIsEnabled(enable);
    m_Layout.Invalidate();
}

void Sheetcraft::setEnableNote(bool enable) {
    m_Footer.setEnableNote(enable);
    m_Layout.Invalidate();
}

void Sheetcraft::setEnablePageNumber(bool enable) {
    m_Footer.setEnablePageNumber(enable);
    m_Layout.Invalidate();
}

// Zero removes the frame and any other value gives the sunken one; the page layout is not
// affected.
void Sheetcraft::setAppearance(qint16 appearance) {
    m_Appearance = appearance;
    setFrameStyle(appearance == 0 ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
}

void Sheetcraft::setLanguage(qint32 language) {
    // The continuation text serves as the probe for a known language. The check comes before the
    // assignment, so a refused language leaves the old one and its texts in force.
    if (!GridprintTexts::Text(language, GridprintTexts::Continuation))
        throw ProgramError(ErrorNumber::InvalidPropertyValue, kSource,
                           QStringLiteral("There are no texts for language %1.").arg(language));
    m_Language = language;
    ApplyLanguage();
}

void Sheetcraft::setMultiColumns(qint16 blocks) {
    m_Rows.setMultiColumns(blocks);
    m_Layout.Invalidate();
}

void Sheetcraft::setDataProgressMode(qint32 mode) {
    m_Layout.Progress = mode;
    m_Layout.Invalidate();
}

void Sheetcraft::setRowSeparatorTable(bool separate) {
    m_Layout.RowSeparatorTable = separate;
    m_Layout.Invalidate();
}

void Sheetcraft::ApplyLanguage() {
    m_cbNextPage->setToolTip(
        GridprintTexts::Text(m_Language, GridprintTexts::NextPageTip).value_or(QString()));
    m_cbPrecPage->setToolTip(
        GridprintTexts::Text(m_Language, GridprintTexts::PreviousPageTip).value_or(QString()));
    m_cbClose->setToolTip(GridprintTexts::Text(m_Language, GridprintTexts::CloseTip).value_or(QString()));
    m_cbPrint->setToolTip(GridprintTexts::Text(m_Language, GridprintTexts::PrintTip).value_or(QString()));
    m_Layout.ContinuationText =
        GridprintTexts::Text(m_Language, GridprintTexts::Continuation).value_or(QString());
}

// ---- document ----

void Sheetcraft::NewDoc(std::shared_ptr<RecordSet> rsHeaderDoc, std::shared_ptr<RecordSet> rsGridStyle) {
    m_Layout.NewDoc(std::move(rsHeaderDoc), std::move(rsGridStyle));
}

void Sheetcraft::AddTable(std::shared_ptr<RecordSet> rsDataTable) {
    m_Layout.AddTable(std::move(rsDataTable));
}

qint16 Sheetcraft::CountPages() {
    // Before any start call the page has no height yet: count on the current paper.
    if (m_Layout.PageHeight <= 0)
        SizePaper();
    return m_Layout.CountPages();
}

// ---- printer ----

bool Sheetcraft::ShowPrintSetupDialog() {
    if (m_NotPrinterInSystem)
        return false;
    CPrintDlg dialog;
    dialog.setApplicationName(m_ApplicationName);
    return dialog.ShowPrintSetupDlg();
}

bool Sheetcraft::GetDefaultPrinter() {
    if (m_NotPrinterInSystem)
        return false;
    CPrintDlg dialog;
    dialog.setApplicationName(m_ApplicationName);
    return true;
}

// On entry toPage is the page count, with 0 meaning that no range can be chosen. Once the dialog
// has run, the two hold the chosen range, keep their values when PrintRange is 0, or are both 0
// when ShowPrintDlg gives false.
bool Sheetcraft::ShowPrintDialog(qint16& fromPage, qint16& toPage) {
    if (m_NotPrinterInSystem)
        return false;
    CPrintDlg dialog;
    dialog.setApplicationName(m_ApplicationName);
    dialog.setEnableSelection(false);
    if (toPage != 0) {
        dialog.setEnablePageNumber(true);
        dialog.SetMinMaxPage(1, toPage);
        dialog.SetFromPageToPage(1, toPage);
    } else {
        dialog.setEnablePageNumber(false);
    }
    if (!dialog.ShowPrintDlg()) {
        fromPage = 0;
        toPage = 0;
        return false;
    }
    if (dialog.PrintRange() != 0) {
        fromPage = dialog.FromPage();
        toPage = dialog.ToPage();
    }
    return true;
}

// Reads the current printer's paper in its present orientation and gives the layout its height in
// twips and m_PaperPixels its size for the screen. A4 upright at 96 dpi gives 11906 x 16838 twips
// and 794 x 1123 pixels. The canvas itself is left alone until FitCanvas.
void Sheetcraft::SizePaper() {
    const QPrinter& printer = PrinterCatalogue::Instance().CurrentPrinter();
    // The whole sheet counts, margins included, to match the full-page mode of the catalogue's
    // printer.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const int width = MillimetresToTwips(paper.width());
    const int height = MillimetresToTwips(paper.height());
    m_Layout.PageHeight = float(height);
    m_Layout.Invalidate();
    m_PaperPixels = QSize(int(std::lround(width * ScreenDpiX() / 1440.0)),
                          int(std::lround(height * ScreenDpiY() / 1440.0)));
}

void Sheetcraft::FitCanvas() {
    // A new image is needed only when the paper's pixel size changed; the fill below happens every
    // time, so nothing of the previous page shows through.
    if (m_Canvas.size() != m_PaperPixels) {
        m_Canvas = QImage(m_PaperPixels, QImage::Format_RGB32);
        m_Canvas.setDotsPerMeterX(int(std::lround(ScreenDpiX() / 0.0254)));
        m_Canvas.setDotsPerMeterY(int(std::lround(ScreenDpiY() / 0.0254)));
    }
    m_Canvas.fill(Qt::white);
}

// ---- rendering ----

void Sheetcraft::RenderPage(QPainter* printer, double printerDpiX, double printerDpiY) {
    // The footers of the pages before this one are announced as if those
    // pages were drawn again, in order, without laying them out again.
    if (m_Footer.IsEnabled()) {
        for (qint16 page = 1; page < m_CurrentPage; ++page)
            m_Renderer.PageNumberText(m_CurrentPage, m_TotalPage);
    }
    // A given painter means a print run; without one the page goes to m_Canvas, which a print run
    // therefore does not touch.
    if (printer) {
        m_OutputTarget = otPrinter;
        m_Renderer.Render(*printer, printerDpiX, printerDpiY, m_CurrentPage, m_TotalPage);
        return;
    }
    m_OutputTarget = otPreview;
    // The canvas takes the paper the layout counts with: a print run may have changed it.
    FitCanvas();
    QPainter painter(&m_Canvas);
    m_Renderer.Render(painter, ScreenDpiX(), ScreenDpiY(), m_CurrentPage, m_TotalPage);
}

// ---- start calls ----

bool Sheetcraft::StartPreviewDoc() {
    if (m_NotPrinterInSystem || !GetDefaultPrinter())
        return false;
    SizePaper();
    m_OutputTarget = otPreview;
    m_TotalPage = CountPages();
    // Starting from 0 lets ChangePage(+1) land on page 1 and set the buttons, as a press on the
    // next-page button would.
    m_CurrentPage = 0;
    ChangePage(+1);
    return true;
}

bool Sheetcraft::StartPrintDoc() {
    // An empty error after a false result means cancelled or no printer; cbPrint_Click relies on
    // this to stay silent then.
    m_LastError.clear();
    if (m_NotPrinterInSystem)
        return false;
    // The canvas keeps the page on show; only the layout takes the printer's paper.
    SizePaper();
    // Counted before the dialog, because the count is the upper end of the range it offers.
    m_TotalPage = CountPages();
    qint16 fromPage = 1;
    qint16 toPage = m_TotalPage;
    if (m_ViewPrintDialog && !ShowPrintDialog(fromPage, toPage)) {
        FollowPageCount();
        return false;
    }

    // Set only now, so the dialog does not appear under the hourglass.
    WaitCursor wait;
    // The dialog may have changed printer, paper or orientation.
    SizePaper();
    m_TotalPage = CountPages();
    // Other paper can give fewer pages: a chosen range 3 to 10 becomes 3 to 8 when the count drops
    // to 8.
    fromPage = std::min(fromPage, m_TotalPage);
    toPage = std::min(toPage, m_TotalPage);
    const bool printed = PrintPages(PrinterCatalogue::Instance().CurrentPrinter(), fromPage, toPage);
    // Runs after PrintPages has restored m_CurrentPage, since it compares the shown page with the
    // new count.
    FollowPageCount();
    return printed;
}

void Sheetcraft::FollowPageCount() {
    // The image on show stays; a page past the new last one becomes the last.
    if (m_CurrentPage > m_TotalPage)
        m_CurrentPage = m_TotalPage;
    if (m_CurrentPage < 1)
        return;
    m_cbNextPage->setEnabled(m_CurrentPage != m_TotalPage);
    m_cbPrecPage->setEnabled(m_CurrentPage != 1);
}

// Prints the pages fromPage to toPage as one job. A failure thrown as a std::exception does not
// reach the caller: it ends up in m_LastError and a false result, and the shown page and the
// preview target are restored as after a success.
bool Sheetcraft::PrintPages(QPrinter& printer, qint16 fromPage, qint16 toPage) {
    const qint16 keptPage = m_CurrentPage;
    QPainter painter;
    bool result = false;
    try {
        if (!painter.begin(&printer))
            throw ProgramError(ErrorNumber::DeviceUnavailable, kSource,
                               QStringLiteral("The print job cannot be started on \"%1\".")
                                   .arg(PrinterCatalogue::NameOf(printer)));
        const double dpi = printer.resolution();
        for (qint16 page = fromPage; page <= toPage; ++page) {
            // begin() already opens the first sheet, so a new page is requested only from the
            // second on; otherwise a blank sheet would come first.
            if (page > fromPage && !printer.newPage())
                throw ProgramError(ErrorNumber::DeviceUnavailable, kSource,
                                   QStringLiteral("The printer refused a new page."));
            m_CurrentPage = page;
            RenderPage(&painter, dpi, dpi);
        }
        // Ended inside the try, so a failure at this last step is reported too instead of counting
        // as printed.
        if (!painter.end())
            throw ProgramError(ErrorNumber::DeviceUnavailable, kSource,
                               QStringLiteral("The print job could not be finished."));
        result = true;
    } catch (const std::exception& error) {
        m_LastError = Describe(error);
        qWarning("Sheetcraft: printing stopped: %s", qPrintable(m_LastError));
    }
    m_CurrentPage = keptPage;
    m_OutputTarget = otPreview;
    // After a failure part-way the job is still open; ending it here closes it before the printer
    // is used again.
    if (painter.isActive())
        painter.end();
    return result;
}

// ---- preview ----

void Sheetcraft::CreateSurface() {
    // The bars' thickness is set here once; ArrangeControls reads it back and only stretches the
    // bars along the edges.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_VBar = new QWidget(this);
    m_VBar->setObjectName(QStringLiteral("VBar"));
    m_VBar->resize(extent, m_VBar->height());
    m_HBar = new QWidget(this);
    m_HBar->setObjectName(QStringLiteral("HBar"));
    m_HBar->resize(m_HBar->width(), extent);

    QFont buttonFont(QStringLiteral("Times New Roman"));
    buttonFont.setPointSizeF(8.25);
    buttonFont.setBold(true);
    m_cbClose = new QPushButton(m_VBar);
    m_cbClose->setObjectName(QStringLiteral("cbClose"));
    m_cbClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_cbClose->setFont(buttonFont);
    m_cbPrint = new QPushButton(m_VBar);
    m_cbPrint->setObjectName(QStringLiteral("cbPrint"));
    m_cbPrint->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_cbPrint->setFont(buttonFont);
    m_VScroll = new QScrollBar(Qt::Vertical, m_VBar);
    m_VScroll->setObjectName(QStringLiteral("VScroll"));
    m_cbPrecPage = new QPushButton(QStringLiteral("<<"), m_HBar);
    m_cbPrecPage->setObjectName(QStringLiteral("cbPrecPage"));
    m_cbNextPage = new QPushButton(QStringLiteral(">>"), m_HBar);
    m_cbNextPage->setObjectName(QStringLiteral("cbNextPage"));
    m_HScroll = new QScrollBar(Qt::Horizontal, m_HBar);
    m_HScroll->setObjectName(QStringLiteral("HScroll"));
    for (QPushButton* button : {m_cbClose, m_cbPrint, m_cbPrecPage, m_cbNextPage})
        button->setFocusPolicy(Qt::NoFocus);

    m_pbPreview = new PreviewImage(this);
    m_pbPreview->setObjectName(QStringLiteral("pbPreview"));
    m_pbPreview->move(Px(200), Px(200));
    m_pbPreview->hide();
    // Nothing can be turned or scrolled until a page is on show; ChangePage and SetScrollBars
    // enable these.
    m_cbNextPage->setEnabled(false);
    m_cbPrecPage->setEnabled(false);
    m_HScroll->setEnabled(false);
    m_VScroll->setEnabled(false);

    connect(m_cbNextPage, &QPushButton::clicked, this, &Sheetcraft::cbNextPage_Click);
    connect(m_cbPrecPage, &QPushButton::clicked, this, &Sheetcraft::cbPrecPage_Click);
    connect(m_cbPrint, &QPushButton::clicked, this, &Sheetcraft::cbPrint_Click);
    connect(m_cbClose, &QPushButton::clicked, this, &Sheetcraft::cbClose_Click);
    connect(m_pbPreview, &PreviewImage::clicked, this, &Sheetcraft::pbPreview_Click);
    connect(m_HScroll, &QScrollBar::valueChanged, this, &Sheetcraft::HScroll_Change);
    connect(m_VScroll, &QScrollBar::valueChanged, this, &Sheetcraft::VScroll_Change);
}

void Sheetcraft::ChangePage(int delta) {
    WaitCursor wait;
    m_pbPreview->hide();
    // Set before RenderPage, which draws m_CurrentPage. The range is not checked here; the buttons
    // are kept disabled at the first and last page instead.
    m_CurrentPage = qint16(m_CurrentPage + delta);
    m_cbNextPage->setEnabled(m_CurrentPage != m_TotalPage);
    m_cbPrecPage->setEnabled(m_CurrentPage != 1);
    RenderPage();
    ZoomPreview(-1);
    m_pbPreview->show();
}

void Sheetcraft::PageButtonClicked(int delta) {
    const qint16 keptPage = m_CurrentPage;
    // Cheap to keep, as QImage shares its pixels until FitCanvas writes to the canvas; that write
    // detaches m_Canvas and leaves this copy with the old page.
    const QImage keptCanvas = m_Canvas;
    try {
        ChangePage(delta);
    } catch (const std::exception& error) {
        // The page on show stays, with its buttons.
        m_CurrentPage = keptPage;
        m_Canvas = keptCanvas;
        m_cbNextPage->setEnabled(m_CurrentPage != m_TotalPage);
        m_cbPrecPage->setEnabled(m_CurrentPage != 1);
        m_pbPreview->show();
        // The hourglass is already gone here, because leaving ChangePage destroyed its WaitCursor.
        TellUser(Describe(error));
    }
}

void Sheetcraft::TellUser(const QString& text) {
    qWarning("Sheetcraft: %s", qPrintable(text));
    QMessageBox::warning(this, m_ApplicationName.isEmpty() ? QStringLiteral("Gridprint") : m_ApplicationName,
                         text);
}

void Sheetcraft::cbNextPage_Click() {
    PageButtonClicked(+1);
}

void Sheetcraft::cbPrecPage_Click() {
    PageButtonClicked(-1);
}

void Sheetcraft::cbPrint_Click() {
    try {
        if (!StartPrintDoc() && !m_LastError.isEmpty())
            TellUser(m_LastError);
    } catch (const std::exception& error) {
        TellUser(Describe(error));
    }
}

void Sheetcraft::cbClose_Click() {
    emit PreviewClose();
}

void Sheetcraft::pbPreview_Click() {
    WaitCursor wait;
    ZoomPreview(m_ZoomPercent == 100 ? 50 : 100);
}

// Scales the canvas into the preview label. A percent of -1 redraws at the kept zoom and
// rearranges the controls; any other value becomes the kept zoom. At 50 percent 794 x 1123 pixels
// become 397 x 562, the half rounding up.
void Sheetcraft::ZoomPreview(qint16 percent) {
    const double factor = (percent == -1 ? m_ZoomPercent : percent) / 100.0;
    const QSize size(int(std::lround(m_Canvas.width() * factor)),
                     int(std::lround(m_Canvas.height() * factor)));
    if (!m_Canvas.isNull())
        m_pbPreview->setPixmap(
            QPixmap::fromImage(m_Canvas.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_pbPreview->resize(size);
    if (percent != m_ZoomPercent) {
        if (percent != -1)
            m_ZoomPercent = percent;
        ArrangeControls();
    }
}

void Sheetcraft::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    ArrangeControls();
}

void Sheetcraft::ArrangeControls() {
    const int width = this->width();
    const int height = this->height();
    const int barWidth = m_VBar->width();
    const int barHeight = m_HBar->height();
    m_VBar->setGeometry(width - barWidth, 0, barWidth, std::max(0, height - barHeight));
    m_HBar->setGeometry(0, height - barHeight, std::max(0, width - barWidth), barHeight);

    const int pageWidth = m_pbPreview->width();
    // Centred in the space beside the vertical bar when the page fits, else 200 twips from the
    // left: a 1000-pixel control with a 16-pixel bar and a 794-pixel page gives 95.
    const int left = width > barWidth + pageWidth ? (width - barWidth - pageWidth) / 2 : Px(200);
    // Kept in twips, as the scroll bars count in them; both offsets must be set before
    // SetScrollBars uses them.
    m_PreviewLeft = Twips(left);
    m_PreviewTop = 200;
    m_pbPreview->move(left, Px(m_PreviewTop));

    const int pageButton = Px(375);
    m_cbPrecPage->setGeometry(0, 0, pageButton, barHeight);
    m_cbNextPage->setGeometry(m_HBar->width() - pageButton, 0, pageButton, barHeight);
    m_cbClose->setGeometry(0, 0, barWidth, barHeight);
    m_cbPrint->setGeometry(0, barHeight, barWidth, barHeight);
    m_HScroll->setGeometry(pageButton, 0, std::max(0, m_HBar->width() - 2 * pageButton), barHeight);
    m_VScroll->setGeometry(0, 2 * barHeight, barWidth, std::max(0, m_VBar->height() - 2 * barHeight));
    SetScrollBars();
}

void Sheetcraft::SetScrollBars() {
    // Values in twips: the thumb's travel is how far the page reaches past the view.
    const QSignalBlocker blockH(m_HScroll);
    // Without the blockers the new range and value 0 would fire the change handlers and move the
    // page that ArrangeControls has just placed.
    const QSignalBlocker blockV(m_VScroll);
    const double pageWidth = Twips(m_pbPreview->width());
    const double pageHeight = Twips(m_pbPreview->height());
    const double width = Twips(this->width());
    const double height = Twips(this->height());
    if (m_PreviewLeft + pageWidth >= width) {
        // The position of the page's left edge at full travel. At 96 dpi a 600-pixel control, a
        // 16-pixel bar and a 794-pixel page at 195 twips give 9000 - 11910 - 240 - 390 = -3540, so
        // the range is 195 + 3540 = 3735.
        const double maximum = width - pageWidth - Twips(m_VBar->width()) - 2 * m_PreviewLeft;
        m_HScroll->setEnabled(true);
        m_HScroll->setRange(0, int(std::max(0.0, m_PreviewLeft - maximum)));
        m_HScroll->setPageStep(int(pageWidth));
        m_HScroll->setSingleStep(170);
        m_HScroll->setValue(0);
    } else {
        m_HScroll->setEnabled(false);
        m_HScroll->setRange(0, 0);
    }
    if (m_PreviewTop + pageHeight >= height) {
        const double maximum = height - pageHeight - Twips(m_HBar->height()) - 2 * m_PreviewTop;
        m_VScroll->setEnabled(true);
        m_VScroll->setRange(0, int(std::max(0.0, m_PreviewTop - maximum)));
        m_VScroll->setPageStep(int(pageHeight));
        m_VScroll->setSingleStep(170);
        m_VScroll->setValue(0);
    } else {
        m_VScroll->setEnabled(false);
        m_VScroll->setRange(0, 0);
    }
}

void Sheetcraft::HScroll_Change(int value) {
    // A larger value moves the page left: from 195 twips, one step of 170 leaves 25, which is 2
    // pixels at 96 dpi. The vertical position stays.
    m_pbPreview->move(Px(m_PreviewLeft - value), m_pbPreview->y());
}

void Sheetcraft::VScroll_Change(int value) {
    m_pbPreview->move(m_pbPreview->x(), Px(m_PreviewTop - value));
}
