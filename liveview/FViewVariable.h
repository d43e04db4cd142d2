#pragma once

#include "liveview/LiveViewPolling.h"
#include "ui/PageWindow.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class CCommConfig;
class CComboBox;
class CDownloadImpianto;
class CGruppoMasterVariable;
class LabelExIXA;
class LiveGroupView;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ctrlViewVariableQDX_M;
class ctrlViewVariableQDX_P;
class ctrlViewVariableQDX_X;

// The modal window of a plant's live values: the plant's BOS efficiency, AC
// energy, alarms and errors with the lists of groups that have them and the
// choice of the displayed group; the displayed group's master and
// environment panels and its table of string and I/O modules; the key of the
// error letters. Its first activation runs the polling, which the window
// starts, cancels (Close, the close box, Esc) and shows; the window closes
// itself when the polling has ended. Its caption shows the step in progress.
class FViewVariable : public PageWindow {
    Q_OBJECT
public:
    static constexpr qint32 LiveViewAction = 14;
    static constexpr qint32 NoneCode = 255;
    static constexpr int TableRows = 16;
    static constexpr int KeyLabels = 16;

    explicit FViewVariable(QWidget* parent = nullptr);
    ~FViewVariable() override;

    // What the main window calls: creates the window for the plant of `di`
    // and shows it modally until the polling has ended.
    static void ShowLiveView(const CCommConfig& cc, CDownloadImpianto& di, QWidget* parent = nullptr);

    // Loads the plant's groups and prepares the polling with a copy of `cc`.
    // False, after telling the user, when the plant or one of its groups is
    // no longer in the archive: the window then closes as soon as it shows.
    bool Create(const CCommConfig& cc, CDownloadImpianto& di);
    void setAction(qint32 value) { m_Action = value; }
    void setIDImpianto(qint32 value) { m_IDImpianto = value; }

    // For the tests: the polling, the groups and the controls by name.
    LiveViewPolling* Polling() const { return m_Polling.get(); }
    const CGruppoMasterVariable& Group(int index) const { return *m_Groups.at(static_cast<size_t>(index)); }
    int GroupCount() const { return static_cast<int>(m_Groups.size()); }
    int DisplayedGroup() const { return m_DisplayedGroup; }
    bool Activated() const { return m_Activated; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    bool Load();
    bool LoadGroups();
    void Activate();
    void CloseRequested();
    void ShowLinkMessage(LiveViewPolling::Message message);
    void ShowArchiveMessage();

    void m_SelectGroup_Change();
    void m_GroupAlarm_Change();
    void m_GroupError_Change();
    void GroupAlarmChanged(qint16 Indice, qint16 OldTotalAlarm, qint16 NewTotalAlarm);
    void GroupErrorChanged(qint16 Indice, qint16 OldTotalError, qint16 NewTotalError);
    // Shared by both: the plant total in `label`, the groups in `list`.
    void PlantCountChanged(LabelExIXA* label, CComboBox* list, qint16 Indice, qint16 OldTotal,
                           qint16 NewTotal);

    void ResetPlantTotals();
    void ShowPlantTotals();
    void ShowGroupLayout();
    void ShowGroupValues();

    CDownloadImpianto* m_Selection = nullptr;
    std::vector<std::unique_ptr<CGruppoMasterVariable>> m_Groups;
    // Declared after the groups it reads, so it goes first.
    std::unique_ptr<LiveViewPolling> m_Polling;
    int m_DisplayedGroup = -1;
    bool m_Loaded = false;
    bool m_Activated = false;
    bool m_Running = false;
    qint32 m_Action = LiveViewAction;
    qint32 m_IDImpianto = -1;

    QGroupBox* frmImpianto = nullptr;
    LabelExIXA* lblBOSEfficiency = nullptr;
    LabelExIXA* lblACEnergy = nullptr;
    LabelExIXA* lblTotalAlarm = nullptr;
    LabelExIXA* lblTotalError = nullptr;
    QComboBox* cmbSelectGroup = nullptr;
    QComboBox* cmbGroupAlarm = nullptr;
    QComboBox* cmbGroupError = nullptr;
    ctrlViewVariableQDX_M* ctrlViewVariableQDX_M_ = nullptr;
    ctrlViewVariableQDX_P* ctrlViewVariableQDX_P_ = nullptr;
    ctrlViewVariableQDX_X* QDX_S_Title = nullptr;
    ctrlViewVariableQDX_X* QDX_S_SubTitle = nullptr;
    ctrlViewVariableQDX_X* QDX_S_Total = nullptr;
    std::array<ctrlViewVariableQDX_X*, TableRows> QDX_X{};
    QGroupBox* frmErrorKey = nullptr;
    std::array<QLabel*, KeyLabels> Label1{};
    QPushButton* cmdClose = nullptr;
    CComboBox* m_SelectGroup = nullptr;
    CComboBox* m_GroupAlarm = nullptr;
    CComboBox* m_GroupError = nullptr;
    std::unique_ptr<LiveGroupView> m_View;
};
