#pragma once

#include "download/CDownloadImpianto.h"
#include "download/DownloadSettingsPage.h"

#include <QPointer>

class CComboBox;
class COptionButton;
class QGroupBox;
class QLabel;

// The page on which the user chooses the plant, and all its groups or one
// of them, that a download, a reset run or the live view addresses. The
// interface type in its record (put there by the wizard before each show)
// decides whether the plants reached by modem or over RS485 are listed.
class FWDownloadImpianto : public DownloadSettingsPage<CDownloadImpianto> {
    Q_OBJECT
public:
    explicit FWDownloadImpianto(QObject* parent = nullptr);

protected:
    void BuildControls(QWidget* window) override;
    void AfterLoad() override;
    void DataToControls() override;
    void ControlsToData() override;
    // A group must be selected for End and Next; Back leaves without a check.
    bool ValidateData() override;
    bool CheckOnLeave(qint32 code) override;
    void ReleaseControls() override;

private:
    void FillPlantList();
    // Refills the group list for the selected plant.
    void m_IDImpianto_Change();
    void m_SelectGruppo_Change();

    QPointer<QGroupBox> frmSelectImpianto, frmSelectGruppo;
    QPointer<QLabel> Label2;
    QPointer<CComboBox> m_IDImpianto, m_Gruppo;
    QPointer<COptionButton> m_SelectGruppo;
    // The plant whose groups the group list holds; none after a load.
    qint32 m_GroupsOf = NoPlant;
    static constexpr qint32 NoPlant = -2;
};
