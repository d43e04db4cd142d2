#pragma once

#include "archive/COption.h"
#include "archive/FWGruppoMaster.h"
#include "comm/CCommConfig.h"
#include "model/CGruppoMaster.h"
#include "model/CListRemotePhoneNumber.h"

#include "ui/PageWindow.h"
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <functional>
#include <memory>

class CListView;
class CWizardTabs;
class DialLinkObj;
class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;
class Sheetcraft;

class FGestioneImpianti;
class MemoryRecordSet;

// The commands of the plant window that live with the transfer, the plant
// file and the printout. Each runs inside the window, on its state; a hook
// left empty leaves its button to the window's own command.
struct PlantWindowCommands {
    // Action 5 or 12 for the plant, 6 or 13 for the group.
    std::function<void(FGestioneImpianti&, qint32 action)> SendConfiguration;
    std::function<void(FGestioneImpianti&)> ReadPlant;
    std::function<void(FGestioneImpianti&)> ExportPlant;
    std::function<void(FGestioneImpianti&)> ImportPlant;
    std::function<void(FGestioneImpianti&)> PrintGroup;
};

// The modal window over the plant archive: the plants on the left, the
// groups of the current plant on the right, a toolbar above each list. It
// keeps the current plant and group and the record of the current group;
// plants and groups are created, edited through the group editor (the
// group page, then the parameter wizard), copied, renamed in place and
// removed from here. Every multi-step archive write of a command runs in one
// transaction, so a cancelled or killed editor leaves nothing behind.
class FGestioneImpianti : public PageWindow {
    Q_OBJECT
public:
    // Editor modes.
    static constexpr qint32 ModeEdit = 1;
    static constexpr qint32 ModeNewGroup = 0;
    static constexpr qint32 ModeNewPlantRS485 = 10;
    static constexpr qint32 ModeNewPlantGSM = 11;
    static constexpr int NameLength = 50;

    explicit FGestioneImpianti(QWidget* parent = nullptr);
    ~FGestioneImpianti() override;

    // The commands every window made from now on starts with.
    static PlantWindowCommands& AttachedCommands();
    PlantWindowCommands& Commands() { return m_Commands; }

    qint32 ButtonRet() const { return m_ButtonRet; }

    // What the commands running inside the window use.
    qint32 CurrentIDImpianto() const { return m_CurrentIDImpianto; }
    qint32 CurrentIDGruppo() const { return m_CurrentIDGruppo; }
    void setCurrentIDImpianto(qint32 id) { m_CurrentIDImpianto = id; }
    void setCurrentIDGruppo(qint32 id) { m_CurrentIDGruppo = id; }
    CGruppoMaster& CurrentGroup() { return m_Group; }
    CCommConfig& CommConfigConnect() { return *m_CommConfigConnect; }
    CListRemotePhoneNumber& ListRemotePhoneNumber() { return m_ListRemotePhoneNumber; }
    COption& Option() { return m_Option; }
    CListView& PlantList() { return *m_lvImpianti; }
    CListView& GroupList() { return *m_lvGruppi; }
    Sheetcraft& Printer() { return *m_Printer; }
    // Whether the window still keeps the last printout's header and styles.
    bool HoldsPrintDocument() const { return m_rsHeaderDoc || m_rsGridStyle; }
    void m_lvImpianti_Click();
    void m_lvGruppi_Click();
    void UpdatePlantToolbar();
    void UpdateGroupToolbar();

    // A plant row: the plant's kind + 1, which the commands read back.
    qint16 PlantIcon(qint32 IDImpianto) const;
    // The kind + 1 of the selected plant row; 0 when none is selected.
    qint16 SelectedPlantIcon() const;
    // The toolbar button of a key; null for an unknown key.
    QAction* Button(const QString& key) const;

    // The commands of the two toolbars.
    void NewPlant(qint32 mode);
    void NewGroup();
    void EditGroup();
    void CopyGroupCommand();
    void DeletePlantCommand();
    void DeleteGroup();
    void ShowPrintOptions();
    // The plant file and printout commands; a hook attached in Commands() takes their place.
    void ExportPlantCommand();
    void ImportPlantCommand();
    void PrintGroupCommand();
    // The control's PreviewClose: the plant list back, the control hidden, the printout's sets dropped.
    void PrinterPreviewClose();
    // The send and read commands: the connection wizard, then the transfer window.
    // Action 5 or 12 sends the current plant, 6 or 13 the current group.
    void SendConfigurationCommand(qint32 action);
    void ReadPlantCommand();
    // Lists a plant just added to the archive (imported or read) and makes it current.
    void ShowNewPlant(qint32 IDImpianto);

    // The group page the editor runs, kept from one run to the next.
    FWGruppoMaster& GroupPage() { return m_FWGruppoMaster; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QToolBar* BuildToolbar(QWidget* strip, const char* name);
    void AddButton(QToolBar* bar, const QString& key, int tooltip, QStyle::StandardPixmap picture);
    void FillPlantList();
    void ButtonClick(const QString& key);
    // Runs a command; a failure is traced and shown, and both lists are read again.
    void Guarded(const char* where, const std::function<void()>& body);
    void ReloadLists();
    void LayoutControls();
    bool EditNewImpiantoGruppo(qint32 mode);
    // The editor over rows a command has just added; a failure puts the former current plant and group back.
    bool EditNewRows(qint32 mode, qint32 formerPlant, qint32 formerGroup);
    void PropagateMasterGroup(qint16 oldStart);
    void DeletePlant();
    void AddGroupRow(qint32 IDGruppo);
    QStringList GroupTexts() const;
    void LoadCurrentGroup();
    void PlantLabelEdited(bool& cancel, QString& newString);
    void GroupLabelEdited(bool& cancel, QString& newString);
    void Close();
    bool HasLineDevice() const;

    PlantWindowCommands m_Commands;
    qint32 m_ButtonRet = 1;
    qint32 m_CurrentIDImpianto = -1;
    qint32 m_CurrentIDGruppo = -1;
    CGruppoMaster m_Group;
    // Shared with the transfer window, which works on this object itself.
    std::shared_ptr<CCommConfig> m_CommConfigConnect = std::make_shared<CCommConfig>();
    CListRemotePhoneNumber m_ListRemotePhoneNumber;
    COption m_Option;
    FWGruppoMaster m_FWGruppoMaster;
    bool m_Closed = false;
    bool m_Reloading = false;

    QLabel* lblTitlelvImpianti = nullptr;
    QLabel* lblTitlelvGruppi = nullptr;
    QWidget* pbtbImpianto = nullptr;
    QToolBar* tbImpianto = nullptr;
    QWidget* tbSeparator = nullptr;
    QWidget* pbtbGruppo = nullptr;
    QToolBar* tbGruppo = nullptr;
    QTreeWidget* lvImpianti = nullptr;
    QTreeWidget* lvGruppi = nullptr;
    QPushButton* cmdDialogOk = nullptr;
    CListView* m_lvImpianti = nullptr;
    CListView* m_lvGruppi = nullptr;
    DialLinkObj* tcPhoneInfo = nullptr;
    Sheetcraft* m_Printer = nullptr;
    // The printout's header and styles stay alive while the control may show them.
    std::shared_ptr<MemoryRecordSet> m_rsHeaderDoc;
    std::shared_ptr<MemoryRecordSet> m_rsGridStyle;
    QHash<QString, QAction*> m_Buttons;
    QIcon m_RowIcons[3];
};
