#pragma once

#include <QObject>
#include <QString>

class QPrinter;

// The print and print-setup dialogs for one use: takes the default printer's
// settings, reads the printer, paper, orientation and print-to-file choice an
// application last stored, makes that printer current, shows a dialog and on
// OK stores and applies the new choice. The choice lives in the per-user
// settings store, one section per application name.
class CPrintDlg : public QObject {
    Q_OBJECT
public:
    // Dialog flags, with the platform's values.
    static constexpr qint32 PD_SELECTION = 1;
    static constexpr qint32 PD_PAGENUMS = 2;
    static constexpr qint32 PD_NOSELECTION = 4;
    static constexpr qint32 PD_NOPAGENUMS = 8;
    static constexpr qint32 PD_COLLATE = 16;
    static constexpr qint32 PD_PRINTTOFILE = 32;
    static constexpr qint32 PD_PRINTSETUP = 64;
    static constexpr qint32 PD_NOWARNING = 128;
    static constexpr qint32 PD_RETURNDEFAULT = 1024;
    static constexpr qint32 PD_USEDEVMODECOPIESANDCOLLATE = 262144;
    static constexpr qint32 PD_DISABLEPRINTTOFILE = 524288;
    static constexpr qint32 PD_HIDEPRINTTOFILE = 1048576;

    explicit CPrintDlg(QObject* parent = nullptr);
    ~CPrintDlg() override;

    // The settings section an application's choice is kept in.
    static QString SettingsSection(const QString& applicationName);

    QString ApplicationName() const { return m_ApplicationName; }
    // Stores the name, then reads and applies that application's choice.
    void setApplicationName(const QString& name);

    void SetMinMaxPage(qint16 first, qint16 last);
    void SetFromPageToPage(qint16 first, qint16 last);
    qint16 ToPage() const { return m_ToPage; }
    qint16 FromPage() const { return m_FromPage; }
    qint16 MinPage() const { return m_MinPage; }
    qint16 MaxPage() const { return m_MaxPage; }
    void setEnableWarningMsg(bool enable) { SetFlag(PD_NOWARNING, !enable); }
    void setEnableSelection(bool enable) { SetFlag(PD_NOSELECTION, !enable); }
    void setEnablePageNumber(bool enable) { SetFlag(PD_NOPAGENUMS, !enable); }
    void setEnablePrintToFile(bool enable) { SetFlag(PD_DISABLEPRINTTOFILE, !enable); }
    void setHidePrintToFile(bool hide) { SetFlag(PD_HIDEPRINTTOFILE, hide); }
    void setPrintToFile(bool toFile) { SetFlag(PD_PRINTTOFILE, toFile); }
    bool PrintToFile() const { return m_Flags & PD_PRINTTOFILE; }
    bool Collate() const { return m_Flags & PD_COLLATE; }
    qint16 Copies() const { return m_Copies; }
    // 0 all pages, 1 the page range, 2 the selection; any other value: all pages.
    void setPrintRange(qint32 range);
    qint32 PrintRange() const;
    // 2 landscape; anything else portrait (1).
    void setPageOrientation(qint32 orientation) { m_Orientation = orientation == 2 ? 2 : 1; }
    qint32 PageOrientation() const { return m_Orientation == 2 ? 2 : 1; }
    QString DeviceName() const { return m_DeviceName; }
    // An empty name is ignored. Names of any length are kept: printer queues
    // here can have long names.
    void setDeviceName(const QString& name);
    QString PaperSizeStr() const;
    qint16 PaperSize() const { return m_PaperSize; }
    // A code outside the 16-bit range raises an overflow error.
    void setPaperSize(qint32 code);
    // Tenths of a millimetre, as seen in the stored orientation.
    qint32 PaperHeight() const;
    qint32 PaperWidth() const;
    qint32 Flags() const { return m_Flags; }
    bool NoPrinter() const { return m_NoPrinter; }

    void LoadApplicationPrinter();
    bool ShowPrintDlg();
    bool ShowPrintSetupDlg();

signals:
    void NoPrinterInSystem();

private:
    void SetFlag(qint32 flag, bool on);
    void GetDefaultPrinterSettings();
    void ReadApplicationPrinter();
    void SaveApplicationPrinter() const;
    void ApplyToPrinter() const;
    // A printer object with the stored choice, for a dialog to edit.
    void PrepareDialogPrinter(QPrinter& printer) const;
    // Takes printer, paper and orientation back from a confirmed dialog.
    void TakeFromPrinter(const QPrinter& printer);

    QString m_ApplicationName;
    bool m_NoPrinter = false;
    qint32 m_Flags = 0;
    qint16 m_FromPage = 0;
    qint16 m_ToPage = 0;
    qint16 m_MinPage = 0;
    qint16 m_MaxPage = 0;
    qint16 m_Copies = 1;
    QString m_DeviceName;
    qint16 m_PaperSize = 0;
    qint32 m_Orientation = 1;
};
