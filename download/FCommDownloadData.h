#pragma once

#include "download/DownloadRun.h"
#include "download/DownloadRunReport.h"
#include "download/IProcessPrompt.h"

#include "ui/PageWindow.h"

class CCommConfig;
class CDownloadImpianto;
class CFileDirManager;
class QLabel;
class QProgressBar;
class QPushButton;

// The modal window of one download or reset run. The run itself is a
// DownloadRun; the window starts it once, after it is first shown, shows
// its texts and progress, forwards Cancel (the button, Esc and the close box
// alike) and closes itself when the run has ended. Messages and questions of
// the run are shown here.
class FCommDownloadData : public PageWindow, public IProcessPrompt {
    Q_OBJECT
public:
    explicit FCommDownloadData(QWidget* parent = nullptr);
    ~FCommDownloadData() override;

    // Always true, but false when the resume store cannot be opened: the
    // window is then not shown, and Run() of the run only tells why.
    bool Create(const CCommConfig& cc, CDownloadImpianto* di, CFileDirManager* fdmm);
    void setAction(qint32 action) { m_Run.setAction(action); }
    void setListResetCmd(qint32 set) { m_Run.setListResetCmd(set); }

    bool ReturnValue() const { return m_Run.ReturnValue(); }
    bool AutomaticReadError() const { return m_Run.AutomaticReadError(); }
    QString NameFileError() const { return m_Run.NameFileError(); }
    qint16 NetworkAdd() const { return m_Run.NetworkAdd(); }
    QString NomeImpianto() const { return m_Run.NomeImpianto(); }
    void setNomeImpianto(const QString& name) { m_Run.setNomeImpianto(name); }
    DownloadRunReport Report() const;
    DownloadRun& Run() { return m_Run; }
    bool Running() const { return m_Running; }
    // Cancels the run as Cancel does, but answers its question whether to
    // resume later with Yes without asking: when the desktop session ends
    // there is nobody to ask, and the records read so far are kept.
    void CancelToResume();

    // The shell's entry point for a manual (7), scheduled (8) or reset (9)
    // run: creates the window, shows it modally and gives its results.
    static DownloadRunReport Execute(QWidget* parent, const CCommConfig& cc, CDownloadImpianto& di,
                                     CFileDirManager* fdmm, qint32 action, qint32 resetCommands = 0);

    // Questions and messages of the run: errors under the communication's
    // title (string 209), questions under that or the program's title,
    // notices and a missing program file under the program's.
    bool AskYesNo(const QString& text, Title title) override;
    void ShowError(const QString& text) override;
    void ShowNotice(const QString& text) override;
    void ShowProgramFault(const QString& text) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private slots:
    void StartRun();
    void CancelRun();

private:
    void Place(QWidget* control, qint32 left, qint32 top, qint32 width, qint32 height);
    void SetRange(qint32 minimum, qint32 maximum);
    void SetStep(QLabel* label, const QString& text);

    DownloadRun m_Run;
    QLabel* m_Label1;
    QLabel* m_Label5;
    QProgressBar* m_ProgBarTransfer;
    QPushButton* m_cmdCancel;
    bool m_Activated = false;
    bool m_Running = false;
    bool m_Created = false;
    bool m_ResumeOnCancel = false;
};
