#pragma once

#include "comm/CCommConfig.h"
#include "download/CDownloadImpianto.h"
#include "download/CEventSetup.h"
#include "download/CFileDirManager.h"
#include "model/CResetCmd.h"
#include "shell/BusyFlag.h"
#include "shell/SessionEnd.h"
#include "ui/IWizardTabs.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class AutomaticControl;
class CWizardTabs;
class FWCommConfig;
class IWizardPage;
class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

// The program's main window: toolbar of the seven commands, message area and
// status strip. Its load (placement, the settings objects, the archive,
// command enabling) runs when it is first shown. It owns the settings
// objects for the whole run and hands them by reference to the wizards and
// work windows of its commands; automatic control lives in it.
class FMain : public QWidget {
    Q_OBJECT

public:
    explicit FMain(QWidget* parent = nullptr);
    ~FMain() override;

    // Automatic control (the scheduled download from the notification area).
    void StartAutomaticControl();
    void StopAutomaticControl();
    // Closes the window, which saves its placement and ends the program;
    // while a scheduled run or a command is at work, as soon as it has ended.
    void ExitProgram();
    // Carries out an exit asked for while the window was busy.
    void EndIfExitPending();
    // The desktop session ends (log-out, shut-down): every window open over
    // this one is cancelled and closed without a question, a download in
    // progress kept for a resume, then the program ends.
    void EndOfSession();

    // Shows a text in the message area, with its OK button.
    void ShowMessage(const QString& text);
    // The text of the status strip.
    void ShowStatus(const QString& text);

    bool Loading() const { return m_bLoading; }
    bool ExitPending() const { return m_ExitPending; }
    BusyFlag& Busy() { return m_Busy; }
    AutomaticControl& Automatic() { return *m_Automatic; }
    CCommConfig& CommConfigAutomatic() { return m_CommConfigAutomatic; }
    CDownloadImpianto& DownloadImpiantoAutomatic() { return m_DownloadImpiantoAutomatic; }
    CFileDirManager& FileDirManagerAutomatic() { return m_FileDirManagerAutomatic; }
    CEventSetup& EventSetup() { return m_EventSetup; }
    // The toolbar button of `key`.
    QAction* Button(const QString& key) const { return m_Buttons.value(key, nullptr); }

    // How the program is ended (exit code): by default the application's
    // event loop is left once control is back in it. Tests watch it instead.
    void setEndProgram(std::function<void(int)> end) { m_EndProgram = std::move(end); }

    // The stored place is put in force before the first show, while the
    // window has no frame yet: the window manager then places the frame
    // itself where it was, not the inside.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void AddButton(const QString& key, int tooltip);
    // Sizes the window for `width` pixels and places the controls.
    void ApplyLayout(int width);
    void Load();
    // False when the archive cannot be used; the user was told.
    bool OpenArchive();
    void LoadSettings();
    void RestorePlacement();
    void SavePlacement();
    void CheckPlantTables();
    void EnableCommands();
    void ButtonClick(const QString& key);
    void HideMessage();
    // Runs `work`; an error is traced and told, never let into the event loop.
    void Guarded(const QString& where, const std::function<void()>& work);

    // The wizards of the commands, and what follows their End.
    struct WizardPage {
        IWizardPage* page;
        ICopyClass* data;
    };
    bool RunWizard(int caption, const std::vector<WizardPage>& pages);
    // The communication page of a command: its operation and the plants there are.
    void PrepareCommPage(FWCommConfig& page, qint32 action) const;
    void LiveViewWizard();
    void AutomaticDownloadWizard();
    void ManualDownloadWizard();
    void ResetWizard();
    void RunManualDownload();
    void RunResetCommands();
    void ShowPlantWindow();
    void AfterShowNextTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);
    void AfterShowBackTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);

    CCommConfig m_CommConfigConnect;
    CDownloadImpianto m_DownloadImpiantoConnect;
    CFileDirManager m_FileDirManagerConnect;
    CResetCmd m_ResetCmdConnect;
    CCommConfig m_CommConfigAutomatic;
    CDownloadImpianto m_DownloadImpiantoAutomatic;
    CFileDirManager m_FileDirManagerAutomatic;
    CEventSetup m_EventSetup;
    CWizardTabs* m_WizardInstrConnect = nullptr;
    bool m_bImpiantiRS485 = false;
    bool m_bImpiantiGSM = false;
    bool m_bLoading = false;
    bool m_Loaded = false;
    bool m_Placed = false;
    bool m_ExitPending = false;
    bool m_Ended = false;
    BusyFlag m_Busy;
    SessionEnd m_SessionEnd;

    QToolBar* tbToolBar = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QWidget* sbStatusBar = nullptr;
    QLabel* sbStatusBarText = nullptr;
    QHash<QString, QAction*> m_Buttons;
    std::unique_ptr<AutomaticControl> m_Automatic;
    std::function<void(int)> m_EndProgram;
};
