#pragma once

#include "printing/CDataRowManager.h"
#include "printing/FHeader.h"
#include "printing/FNotePiePagina.h"
#include "printing/PageLayout.h"
#include "printing/PageRenderer.h"

#include <QFrame>
#include <QImage>
#include <QList>
#include <QPair>
#include <QVariant>
#include <memory>

class PreviewImage;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollBar;
class RecordSet;

// The table-printing control: a host sets the page decorations and margins,
// hands a document over as record sets (NewDoc, AddTable) and prints it or
// shows it as a preview inside the control, where the user pages, zooms,
// prints and closes. Margins are millimetres at this interface, twips inside.
class Sheetcraft : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString ApplicationName READ ApplicationName WRITE setApplicationName)
    Q_PROPERTY(QString HeaderPath READ HeaderPath WRITE setHeaderPath)
    Q_PROPERTY(bool EnableHeader READ EnableHeader WRITE setEnableHeader)
    Q_PROPERTY(bool EnableNote READ EnableNote WRITE setEnableNote)
    Q_PROPERTY(bool EnablePageNumber READ EnablePageNumber WRITE setEnablePageNumber)
    Q_PROPERTY(qint16 Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(qint32 Language READ Language WRITE setLanguage)
    Q_PROPERTY(float TopMargin READ TopMargin WRITE setTopMargin)
    Q_PROPERTY(float BottomMargin READ BottomMargin WRITE setBottomMargin)
    Q_PROPERTY(float LeftMargin READ LeftMargin WRITE setLeftMargin)
    Q_PROPERTY(float RightMargin READ RightMargin WRITE setRightMargin)
    Q_PROPERTY(qint16 MultiColumns READ MultiColumns WRITE setMultiColumns)
    Q_PROPERTY(bool NotPrinterInSystem READ NotPrinterInSystem)
    Q_PROPERTY(bool ViewPrintDialog READ ViewPrintDialog WRITE setViewPrintDialog)
    Q_PROPERTY(qint32 DataProgressMode READ DataProgressMode WRITE setDataProgressMode)
    Q_PROPERTY(bool RowSeparatorTable READ RowSeparatorTable WRITE setRowSeparatorTable)
    Q_PROPERTY(QString LastError READ LastError)

public:
    enum eLanguage { lIta = 0, lEng = 1, lEsp = 2, lDeu = 3, lFra = 4 };
    Q_ENUM(eLanguage)
    enum ePrintPreview { otPrinter = 0, otPreview = 1 };
    Q_ENUM(ePrintPreview)
    enum eDataProgressMode { dpmVertical = 0, dpmHorizontal = 1 };
    Q_ENUM(eDataProgressMode)

    static constexpr double TwipsPerMillimetre = 56.686;

    explicit Sheetcraft(QWidget* parent = nullptr);
    ~Sheetcraft() override;

    // The persisted properties in the order they are read and written, with their defaults.
    static const QList<QPair<QString, QVariant>>& PersistedProperties();
    // Applies every persisted property in order through its write, the
    // default where the bag has none. A value a property refuses leaves it as
    // it was; a header picture that cannot be loaded leaves none.
    void ReadProperties(const QVariantMap& bag);
    QList<QPair<QString, QVariant>> WriteProperties() const;

    void SetMargin(float top, float left, float bottom, float right);
    bool StartPreviewDoc();
    bool StartPrintDoc();
    bool ShowPrintSetupDialog();
    bool GetDefaultPrinter();
    void NewDoc(std::shared_ptr<RecordSet> rsHeaderDoc, std::shared_ptr<RecordSet> rsGridStyle);
    void AddTable(std::shared_ptr<RecordSet> rsDataTable);

    QString ApplicationName() const { return m_ApplicationName; }
    void setApplicationName(const QString& name) { m_ApplicationName = name; }
    QString HeaderPath() const { return m_Header.HeaderPath(); }
    void setHeaderPath(const QString& path);
    void setNotePiePagina1(const QString& text);
    void setNotePiePagina2(const QString& text);
    bool EnableHeader() const { return m_Header.IsEnabled(); }
    void setEnableHeader(bool enable);
    bool EnableNote() const { return m_Footer.EnableNote(); }
    void setEnableNote(bool enable);
    bool EnablePageNumber() const { return m_Footer.EnablePageNumber(); }
    void setEnablePageNumber(bool enable);
    qint16 Appearance() const { return m_Appearance; }
    void setAppearance(qint16 appearance);
    qint32 Language() const { return m_Language; }
    // Texts exist for 0..4 only: another number is refused (error 380) and
    // the language stays.
    void setLanguage(qint32 language);
    float TopMargin() const;
    void setTopMargin(float millimetres);
    float BottomMargin() const;
    void setBottomMargin(float millimetres);
    float LeftMargin() const;
    void setLeftMargin(float millimetres);
    float RightMargin() const;
    void setRightMargin(float millimetres);
    qint16 MultiColumns() const { return qint16(m_Rows.MultiColumns()); }
    // Below 1 is refused (error 380) and the old value stays.
    void setMultiColumns(qint16 blocks);
    bool NotPrinterInSystem() const { return m_NotPrinterInSystem; }
    bool ViewPrintDialog() const { return m_ViewPrintDialog; }
    void setViewPrintDialog(bool view) { m_ViewPrintDialog = view; }
    qint32 DataProgressMode() const { return m_Layout.Progress; }
    void setDataProgressMode(qint32 mode);
    bool RowSeparatorTable() const { return m_Layout.RowSeparatorTable; }
    void setRowSeparatorTable(bool separate);
    // Why the last print run failed; empty after a run that printed or was cancelled.
    QString LastError() const { return m_LastError; }

    // Layout and state, for the host's checks.
    qint16 CountPages();
    qint16 TotalPage() const { return m_TotalPage; }
    qint16 CurrentPage() const { return m_CurrentPage; }
    qint16 ZoomPercent() const { return m_ZoomPercent; }
    ePrintPreview OutputTarget() const { return m_OutputTarget; }
    const QImage& PageCanvas() const { return m_Canvas; }
    CDataRowManager& RowManager() { return m_Rows; }
    const FNotePiePagina& Footer() const { return m_Footer; }
    // Pixels per inch of the page canvas (the screen's).
    static double ScreenDpiX();
    static double ScreenDpiY();

signals:
    void PreviewClose();
    void GetTextNumerazionePagina(QString& Text, qint16 CurrentPage, qint16 TotalPage);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void cbNextPage_Click();
    void cbPrecPage_Click();
    void cbPrint_Click();
    void cbClose_Click();
    void pbPreview_Click();
    void HScroll_Change(int value);
    void VScroll_Change(int value);

private:
    void ApplyLanguage();
    void CreateSurface();
    // The layout's page height and the paper's size in pixels, from the current printer's paper.
    void SizePaper();
    // The canvas as large as the paper, white.
    void FitCanvas();
    // After a new count: the page on show within it, the page buttons following it.
    void FollowPageCount();
    void RenderPage(QPainter* printer = nullptr, double printerDpiX = 0, double printerDpiY = 0);
    void ChangePage(int delta);
    void PageButtonClicked(int delta);
    void ZoomPreview(qint16 percent);
    void ArrangeControls();
    void SetScrollBars();
    bool ShowPrintDialog(qint16& fromPage, qint16& toPage);
    bool PrintPages(QPrinter& printer, qint16 fromPage, qint16 toPage);
    void TellUser(const QString& text);
    int Px(double twips) const;
    double Twips(int pixels) const;

    FHeader m_Header;
    FNotePiePagina m_Footer;
    CDataRowManager m_Rows;
    PageLayout m_Layout;
    PageRenderer m_Renderer;

    bool m_NotPrinterInSystem = false;
    ePrintPreview m_OutputTarget = otPreview;
    qint16 m_ZoomPercent = 100;
    qint16 m_TotalPage = 0;
    qint16 m_CurrentPage = 0;
    float m_RightMargin = 0;
    bool m_ViewPrintDialog = true;
    QString m_ApplicationName;
    qint32 m_Language = 0;
    qint16 m_Appearance = 1;
    QString m_LastError;

    // The page canvas, as large as the paper at screen resolution; never shown.
    QImage m_Canvas;
    // The paper the layout counts with, at screen resolution.
    QSize m_PaperPixels;
    QWidget* m_VBar = nullptr;
    QWidget* m_HBar = nullptr;
    QPushButton* m_cbClose = nullptr;
    QPushButton* m_cbPrint = nullptr;
    QPushButton* m_cbPrecPage = nullptr;
    QPushButton* m_cbNextPage = nullptr;
    QScrollBar* m_HScroll = nullptr;
    QScrollBar* m_VScroll = nullptr;
    PreviewImage* m_pbPreview = nullptr;
    // Twips: where the page image sits while no scroll bar moves it.
    double m_PreviewLeft = 200;
    double m_PreviewTop = 200;
};
