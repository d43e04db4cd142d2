#pragma once

#include "download/CFileDirManager.h"
#include "download/DownloadSettingsPage.h"

#include <QPointer>

class CComboBox;
class CInputDate;
class COptionButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The page on which the user chooses what a download produces: which logs,
// the folder and the naming of each kind of workbook, and for a manual
// download all the records or only a period. Action 8 (the scheduled
// download) hides the mode and period, always reads all the records, and
// shows the warnings that the downloaded records leave the instrument.
class FWFileDirManager : public DownloadSettingsPage<CFileDirManager> {
    Q_OBJECT
public:
    static constexpr qint32 ManualDownload = 7;
    static constexpr qint32 ScheduledDownload = 8;

    explicit FWFileDirManager(QObject* parent = nullptr);

    qint32 Action() const { return m_Action; }
    void setAction(qint32 i) { m_Action = i; }

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;
    bool CheckOnLeave(qint32 code) override;
    void UpdateButtons() override;
    void Activated() override;

private:
    // The controls of one kind of workbook (measures or events).
    struct Kind {
        QPointer<QGroupBox> frame, namingFrame;
        QPointer<QCheckBox> download;
        QPointer<QLabel> caption, folderLabel, nameLabel, warning;
        QPointer<QLineEdit> folder, name;
        QPointer<QPushButton> selectFolder, saveAs;
        QPointer<CComboBox> naming;
        int folderMessage = 0;
        int nameMessage = 0;
        int browseTitle = 0;
    };
    // Object names of one kind's controls, in the order BuildKind makes them.
    struct Names {
        const char *frame, *download, *caption, *folderLabel, *folder, *selectFolder, *namingFrame, *naming,
            *nameLabel, *name, *saveAs, *warning;
        int captionText, folderText, warningText;
    };
    void BuildKind(Kind& kind, QWidget* window, qint32 left, const Names& names);
    void EnableFrame(Kind& kind, bool on);
    void EnableName(Kind& kind);
    void m_DownloadMode_Change();
    // The checks of End and Next for one ticked kind; false at the first failure.
    bool CheckKind(Kind& kind);
    // A missing folder is created when the user agrees.
    bool EnsureFolder(const QString& path);
    void BrowseFolder(Kind& kind);
    void SaveAs(Kind& kind);
    void Inform(const QString& text);
    bool AnyDownload() const;

    qint32 m_Action = ManualDownload;
    Kind m_Data, m_Event;
    QPointer<QGroupBox> frmDownloadMode, frmDownloadPeriod;
    QPointer<QLabel> Label6, Label7;
    QPointer<COptionButton> m_DownloadMode;
    QPointer<CInputDate> m_StartDate, m_EndDate;
};
