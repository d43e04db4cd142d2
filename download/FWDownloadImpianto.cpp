/*
 * Lets the user pick a plant and either all of its groups or a single one, and stores the choice
 * in the wizard's data. DataToControls fills the plant list, which determines the group list, and
 * then restores the stored choices; ControlsToData takes them back. m_GroupsOf remembers which
 * plant the group list belongs to, so that the list is read again only when the plant changes. The
 * page can be left forwards only with a group selected.
 */
#include "download/FWDownloadImpianto.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "platform/TableRecordSet.h"
#include "ui/CComboBox.h"
#include "ui/COptionButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

namespace {
constexpr int Title = 1640;
constexpr int PlantWithoutGroups = 1646;
// The interface type that gets the GSM plant list; any other value gets the RS485 one.
constexpr qint16 InterfaceModem = 2;
} // namespace

FWDownloadImpianto::FWDownloadImpianto(QObject* parent) : DownloadSettingsPage(parent, Title, 180) {}

void FWDownloadImpianto::BuildControls(QWidget* window) {
    frmSelectImpianto = TaggedFrame(window, QStringLiteral("frmSelectImpianto"), 1641, 915, 1500, 8385, 2505);
    auto* cmbImpianto =
        Named(Make<QComboBox>(frmSelectImpianto, 240, 330, 3825, 315), QStringLiteral("cmbImpianto"));
    frmSelectGruppo =
        TaggedFrame(frmSelectImpianto, QStringLiteral("frmSelectGruppo"), 1642, 210, 855, 7965, 1485);
    auto* optSelectGruppo1 = Named(Tagged(Make<QRadioButton>(frmSelectGruppo, 180, 330, 3705, 450), 1643),
                                   QStringLiteral("optSelectGruppo1"));
    auto* optSelectGruppo2 = Named(Tagged(Make<QRadioButton>(frmSelectGruppo, 180, 810, 3705, 450), 1644),
                                   QStringLiteral("optSelectGruppo2"));
    Label2 =
        Named(Tagged(Make<QLabel>(frmSelectGruppo, 4320, 540, 3015, 240), 1645), QStringLiteral("Label2"));
    auto* cmbGruppo =
        Named(Make<QComboBox>(frmSelectGruppo, 4320, 810, 3495, 315), QStringLiteral("cmbGruppo"));

    m_IDImpianto = WrapList(window, cmbImpianto);
    m_Gruppo = WrapList(window, cmbGruppo);
    // Joins the two radio buttons into one value, read through ItemData as AllGroups or OneGroup.
    m_SelectGruppo = new COptionButton(window);
    m_SelectGruppo->Create(frmSelectGruppo);
    m_SelectGruppo->AddOptionButton(optSelectGruppo1, CDownloadImpianto::AllGroups);
    m_SelectGruppo->AddOptionButton(optSelectGruppo2, CDownloadImpianto::OneGroup);
    // The new group list is empty, which is what NoPlant stands for. With a plant key left here,
    // choosing that same plant would return early from m_IDImpianto_Change and leave the list
    // empty.
    m_GroupsOf = NoPlant;

    connect(m_IDImpianto, &CComboBox::Change, this,
            [this] { Guarded("m_IDImpianto_Change", [this] { m_IDImpianto_Change(); }); });
    connect(m_SelectGruppo, &COptionButton::Change, this,
            [this] { Guarded("m_SelectGruppo_Change", [this] { m_SelectGruppo_Change(); }); });
}

void FWDownloadImpianto::AfterLoad() {
    DownloadSettingsPage::AfterLoad();
    BoldFramesAndLabels(Window());
}

void FWDownloadImpianto::ReleaseControls() {
    // The group list goes with the controls, so the plant it was read for must be forgotten too.
    m_GroupsOf = NoPlant;
}

void FWDownloadImpianto::FillPlantList() {
    const QString query = Data().InterfaceType() == InterfaceModem ? ArchiveCatalogue::ListaImpiantiGSM
                                                                   : ArchiveCatalogue::ListaImpiantiRS485;
    g_Trace->BugMessage(QStringLiteral("Carica impianti dalla tabella:") + query);
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, query);
    // Events are off while the list is emptied and refilled, so that passing selections don't read
    // the groups of plants nobody chose. DataToControls calls the change handler itself
    // afterwards.
    m_IDImpianto->setEnableEvent(false);
    m_IDImpianto->ClearAllItem();
    for (; !rs.Eof(); rs.MoveNext())
        m_IDImpianto->AddText(rs.Field(QStringLiteral("m_NomeImpianto")).toString(),
                              rs.Field(QStringLiteral("IDImpianto")).toInt());
    m_IDImpianto->setEnableEvent(true);
}

// The order matters: the plant decides which groups are listed, so the stored group can be
// selected only after the plant's change handler has run.
void FWDownloadImpianto::DataToControls() {
    const CDownloadImpianto& data = Data();
    FillPlantList();
    if (m_IDImpianto->ListCount() == 0)
        g_Trace->BugMessage(QStringLiteral("DownloadImpianto: no plant to list"));
    // A stored plant that is no longer listed falls back to the first one.
    ShowByCode(*m_IDImpianto, data.IDImpianto());
    // Called directly so that the groups are loaded even if selecting the plant raised no event.
    // If it did raise one, m_GroupsOf makes this second call return at once.
    m_IDImpianto_Change();
    ShowByPosition(*m_SelectGruppo, data.SelectGruppo(), 2, "SelectGruppo");
    // Sets the enabled state of the group list even when restoring the option raised no event.
    m_SelectGruppo_Change();
    if (m_Gruppo->ListCount() > 0)
        ShowByCode(*m_Gruppo, data.IDGruppo());
}

void FWDownloadImpianto::m_IDImpianto_Change() {
    // Value is the position in the list, negative when nothing is selected; ItemData is the
    // plant's archive key.
    const qint32 plant = m_IDImpianto->Value() < 0 ? NoPlant : m_IDImpianto->ItemData();
    // Also keeps the user's chosen group: rebuilding the list for an unchanged plant would put the
    // selection back to the first group.
    if (plant == m_GroupsOf)
        return;
    // Recorded before the list is filled, so a repeated call for this plant during the filling
    // does nothing.
    m_GroupsOf = plant;
    m_Gruppo->ClearAllItem();
    if (plant != NoPlant) {
        g_Trace->BugMessage(QStringLiteral("DownloadImpianto IDImpianto=") + QString::number(plant));
        TableRecordSet rs(*g_Connection);
        ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {plant});
        for (; !rs.Eof(); rs.MoveNext())
            m_Gruppo->AddText(rs.Field(QStringLiteral("m_NomeGruppo")).toString(),
                              rs.Field(QStringLiteral("IDGruppo")).toInt());
        if (m_Gruppo->ListCount() > 0) {
            // Starts on the first group, which makes the page valid at once; DataToControls may
            // then move to the stored one.
            m_Gruppo->setValue(0);
        } else {
            // The archive keeps no plant without groups; should one be met,
            // nothing of it can be addressed: say so and offer no way on.
            g_Trace->BugMessage(QStringLiteral("Non ci sono gruppi per questo impianto!!!"));
            QMessageBox::information(Window(), Window()->windowTitle(),
                                     FormatResString(PlantWithoutGroups, m_IDImpianto->Text()));
        }
    }
    // Whether the page is valid depends on the group list, so the buttons are refreshed after each
    // rebuild.
    UpdateButtons();
}

void FWDownloadImpianto::m_SelectGruppo_Change() {
    const bool one = m_SelectGruppo->ItemData() == CDownloadImpianto::OneGroup;
    // Disabling leaves the selected group in place, so ValidateData still holds when all groups
    // are chosen.
    Label2->setEnabled(one);
    m_Gruppo->setEnabled(one);
}

bool FWDownloadImpianto::ValidateData() {
    // A group is required even for the all-groups choice, because an empty list means the plant
    // has nothing to serve. Position 0 is the first group and valid; the pointer test covers a
    // call without controls.
    return m_Gruppo && m_Gruppo->Value() >= 0;
}

bool FWDownloadImpianto::CheckOnLeave(qint32 code) {
    // Going back is allowed from an incomplete page; every other way out needs valid data.
    return code == RetBack || ValidateData();
}

void FWDownloadImpianto::ControlsToData() {
    CDownloadImpianto& data = Data();
    // With no plant selected, the stored key and name stay as they were.
    if (m_IDImpianto->Value() >= 0) {
        data.setIDImpianto(m_IDImpianto->ItemData());
        data.setNomeImpianto(m_IDImpianto->Text());
    }
    data.setSelectGruppo(m_SelectGruppo->ItemData());
    // The selected group is stored for either option, so SelectGruppo has to be read first to know
    // whether it counts; -1 means no group was selected.
    data.setIDGruppo(m_Gruppo->Value() >= 0 ? m_Gruppo->ItemData() : -1);
}
