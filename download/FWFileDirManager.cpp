/*
 * Runs the page for the output of a download, with one set of routines serving two groups of
 * controls, m_Data and m_Event. BuildKind makes a group and wires its buttons, EnableFrame and
 * EnableName keep it in step with its tick box and naming, and CheckKind tests it when the page is
 * left. DataToControls fills the controls from the record, and Activated then adapts the page to
 * the action, which has to be set by that time. CheckOnLeave may complete a folder name in its
 * box, and ControlsToData copies what the boxes hold.
 */
#include "download/FWFileDirManager.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "common/PathRules.h"
#include "platform/FileSystemObject.h"
#include "platform/ProgramInfo.h"
#include "ui/CComboBox.h"
#include "ui/CInputDate.h"
#include "ui/COptionButton.h"
#include "ui/SelectFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int Title = 1650;
// First of two consecutive ids: naming code 0 shows text 1670 and code 1 shows text 1671.
constexpr int NamingFirst = 1670;
constexpr int ExtensionMessage = 1682;
constexpr int SaveFilter = 1685;
constexpr int NoName = 1686;
constexpr int FolderMissing = 1691;
constexpr int PeriodMessage = 1692;
constexpr int FolderNotCreated = 1693;
// The height decides whether the warning shows. Its label starts at 3060, below the 2895 of the
// manual frame, which therefore cuts it off, and ends at 3060 + 945 = 4005, inside the 4125 of the
// scheduled one. From top 900 the taller frame reaches 5025, the same bottom edge as the mode and
// period frames (3870 + 1155).
constexpr qint32 FrameHeight = 2895;
constexpr qint32 ScheduledFrameHeight = 4125;
constexpr qint32 FrameWidth = 4800;
const QString Separator = QStringLiteral("/");

// The filter of the string table, "text|pattern", in the dialog's form
// "text (pattern)"; a text that shows its pattern already is taken as it is.
QString DialogFilter(const QString& text) {
    // For example "Workbooks|*.xls;*.xlsx" becomes "Workbooks (*.xls *.xlsx)", as Qt separates
    // patterns with spaces. A text without a bar is returned unchanged.
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return text;
    const QString shown = text.left(bar).trimmed();
    if (shown.endsWith(u')'))
        return shown;
    return shown + QStringLiteral(" (") + text.mid(bar + 1).replace(u';', u' ') + u')';
}

// A workbook name is taken with the extension of a workbook, in any case, or none.
bool WorkbookExtension(const QString& name) {
    // The suffix is what follows the last dot, so "report" and "REPORT.XLS" pass, while
    // "report.2024" is refused because "2024" counts as its extension.
    const QString extension = QFileInfo(g_FileSystem.GetFileName(name)).suffix();
    return extension.isEmpty() || extension.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}
} // namespace

FWFileDirManager::FWFileDirManager(QObject* parent) : DownloadSettingsPage(parent, Title, 225) {
    // The text ids that differ between the kinds are kept in the Kind itself, so CheckKind and
    // BrowseFolder need not ask which kind they serve.
    m_Data.folderMessage = 1683;
    m_Data.nameMessage = 1680;
    m_Data.browseTitle = 1690;
    m_Event.folderMessage = 1684;
    m_Event.nameMessage = 1681;
    m_Event.browseTitle = 1689;
}

// Makes and wires the controls of one kind. The handlers go on using the Kind after this returns,
// so it has to be a member of the page and not a temporary.
void FWFileDirManager::BuildKind(Kind& kind, QWidget* window, qint32 left, const Names& n) {
    kind.frame =
        Named(Make<QGroupBox>(window, left, 900, FrameWidth, FrameHeight), QString::fromLatin1(n.frame));
    kind.download = Named(Make<QCheckBox>(kind.frame, 120, 0, 192, 192), QString::fromLatin1(n.download));
    // The box is no smaller than the style's tick mark.
    kind.download->resize(kind.download->size().expandedTo(kind.download->minimumSizeHint()));
    // The caption of the tick box stands on the frame's top edge and hides it.
    kind.caption = Named(Tagged(new QLabel(kind.frame), n.captionText), QString::fromLatin1(n.caption));
    // Placed without a size: AfterLoad fits the caption to its text once the font is final.
    Place(kind.caption, 345, 0, 0, 0);
    kind.caption->setAutoFillBackground(true);
    kind.folderLabel = Named(Tagged(Make<QLabel>(kind.frame, 150, 330, 4335, 195), n.folderText),
                             QString::fromLatin1(n.folderLabel));
    kind.folder = Named(Make<QLineEdit>(kind.frame, 150, 630, 3585, 285), QString::fromLatin1(n.folder));
    kind.selectFolder =
        Named(Make<QPushButton>(kind.frame, 3930, 630, 555, 285), QString::fromLatin1(n.selectFolder));
    kind.namingFrame = Named(Tagged(Make<QGroupBox>(kind.frame, 120, 1080, 4515, 1605), 1653),
                             QString::fromLatin1(n.namingFrame));
    auto* naming =
        Named(Make<QComboBox>(kind.namingFrame, 150, 330, 3285, 315), QString::fromLatin1(n.naming));
    kind.nameLabel = Named(Tagged(Make<QLabel>(kind.namingFrame, 150, 780, 1872, 192), 1654),
                           QString::fromLatin1(n.nameLabel));
    kind.name = Named(Make<QLineEdit>(kind.namingFrame, 150, 1020, 3585, 288), QString::fromLatin1(n.name));
    kind.saveAs =
        Named(Make<QPushButton>(kind.namingFrame, 3810, 1020, 552, 288), QString::fromLatin1(n.saveAs));
    kind.warning = Named(Tagged(Make<QLabel>(kind.frame, 120, 3060, 4515, 945), n.warningText),
                         QString::fromLatin1(n.warning));
    kind.warning->setWordWrap(true);
    kind.warning->setFrameShape(QFrame::Box);
    kind.warning->setAutoFillBackground(true);
    kind.warning->setBackgroundRole(QPalette::Base);
    for (QPushButton* button : {kind.selectFolder.data(), kind.saveAs.data()}) {
        button->setText(QStringLiteral("...."));
        // Keeps Enter from pressing a browse button when the page is shown in a dialog.
        button->setAutoDefault(false);
    }
    // From here on the naming list is reached through its wrapper, which is why the handlers and
    // EnableFrame use kind.naming and not the combo box.
    kind.naming = WrapList(window, naming);

    Kind* k = &kind;
    // Qt emits clicked for a user's click but not for setChecked, so code that sets the tick
    // itself has to call EnableFrame and UpdateButtons too.
    connect(kind.download, &QCheckBox::clicked, this, [this, k] {
        Guarded("chkDownload_Click", [this, k] {
            EnableFrame(*k, k->download->isChecked());
            UpdateButtons();
        });
    });
    connect(kind.naming, &CComboBox::Change, this,
            [this, k] { Guarded("m_FileNameMode_Change", [this, k] { EnableName(*k); }); });
    connect(kind.selectFolder, &QPushButton::clicked, this,
            [this, k] { Guarded("cmdSelectXLSDir_Click", [this, k] { BrowseFolder(*k); }); });
    connect(kind.saveAs, &QPushButton::clicked, this,
            [this, k] { Guarded("cmdSaveAsFileNameXLS_Click", [this, k] { SaveAs(*k); }); });
}

void FWFileDirManager::BuildControls(QWidget* window) {
    // The braces fill Names by position: twelve object names, then the ids of caption, folder
    // label and warning. Two swapped entries of the same type would still compile. The first frame
    // ends at 240 + 4800 = 5040, short of the second at 5190.
    BuildKind(m_Data, window, 240,
              {"frmDownloadData", "chkDataDownload", "Label1", "Label2", "txtDirDataFilesXLS",
               "cmdSelectDataXLSDir", "frmDataFilesName", "cmbDataFileNameMode", "Label8", "txtFileNameData",
               "cmdSaveAsDatiFileNameXLS", "Label9", 1651, 1652, 1675});
    BuildKind(m_Event, window, 5190,
              {"frmDownloadEvent", "chkEventDownload", "Label5", "Label4", "txtDirEventFilesXLS",
               "cmdSelectEventXLSDir", "frmEventFilesName", "cmbEventFileNameMode", "Label3",
               "txtFileNameEvent", "cmdSaveAsEventFileNameXLS", "Label10", 1655, 1656, 1676});

    frmDownloadMode = TaggedFrame(window, QStringLiteral("frmDownloadMode"), 1657, 240, 3870, 4755, 1155);
    auto* optDownloadMode1 = Named(Tagged(Make<QRadioButton>(frmDownloadMode, 180, 360, 4245, 192), 1658),
                                   QStringLiteral("optDownloadMode1"));
    auto* optDownloadMode2 = Named(Tagged(Make<QRadioButton>(frmDownloadMode, 180, 690, 4245, 192), 1659),
                                   QStringLiteral("optDownloadMode2"));
    frmDownloadPeriod =
        TaggedFrame(window, QStringLiteral("frmDownloadPeriod"), 1660, 5190, 3870, 4800, 1155);
    Label6 =
        Named(Tagged(Make<QLabel>(frmDownloadPeriod, 150, 420, 2295, 195), 1661), QStringLiteral("Label6"));
    Label7 =
        Named(Tagged(Make<QLabel>(frmDownloadPeriod, 150, 780, 2295, 195), 1662), QStringLiteral("Label7"));
    QComboBox* dates[6];
    const qint32 lefts[3] = {2520, 3135, 3750};
    const qint32 widths[3] = {612, 612, 864};
    // Indexes 0 to 2 form the start date in the upper row, 3 to 5 the end date in the lower one.
    // Index 4, for example, takes left 3135 and top 660.
    for (int i = 0; i < 6; ++i)
        dates[i] =
            Named(Make<QComboBox>(frmDownloadPeriod, lefts[i % 3], i < 3 ? 300 : 660, widths[i % 3], 315),
                  QStringLiteral("cmbDate%1").arg(i));

    m_DownloadMode = new COptionButton(window);
    // The options carry codes here, so the mode is read with ItemData(), while Activate addresses
    // an option by its position.
    m_DownloadMode->Create(frmDownloadMode);
    m_DownloadMode->AddOptionButton(optDownloadMode1, CFileDirManager::AllRecords);
    m_DownloadMode->AddOptionButton(optDownloadMode2, CFileDirManager::Period);
    m_StartDate = new CInputDate(window);
    m_StartDate->Create(dates[0], dates[1], dates[2], true, true, true);
    m_EndDate = new CInputDate(window);
    m_EndDate->Create(dates[3], dates[4], dates[5], true, true, true);
    connect(m_DownloadMode, &COptionButton::Change, this,
            [this] { Guarded("m_DownloadMode_Change", [this] { m_DownloadMode_Change(); }); });
}

void FWFileDirManager::AfterLoad() {
    DownloadSettingsPage::AfterLoad();
    BoldFramesAndLabels(Window());
    for (Kind* kind : {&m_Data, &m_Event}) {
        // Done after the fonts are made bold, since bold text is wider and a caption measured
        // earlier could be cut off.
        kind->caption->adjustSize();
        // Change is held back while the list is filled, so that EnableName does not run on a
        // half-filled list.
        kind->naming->setEnableEvent(false);
        for (qint32 code = 0; code < 2; ++code)
            kind->naming->AddText(LoadResString(NamingFirst + code), code);
        kind->naming->setEnableEvent(true);
    }
}

void FWFileDirManager::DataToControls() {
    const CFileDirManager& data = Data();
    // The tick has to be set before EnableFrame, because EnableName, called from there, reads the
    // box and not the record.
    m_Data.download->setChecked(data.DataDownload());
    EnableFrame(m_Data, data.DataDownload());
    UpdateButtons();
    m_Event.download->setChecked(data.EventDownload());
    EnableFrame(m_Event, data.EventDownload());
    UpdateButtons();
    ShowByPosition(*m_Data.naming, data.DataFileNameMode());
    // EnableFrame judged the name box by the naming shown before, so it is judged again now that
    // the record's naming is in the list.
    EnableName(m_Data);
    m_Data.name->setText(data.FileNameData());
    m_Event.name->setText(data.FileNameEvent());
    ShowByPosition(*m_Event.naming, data.EventFileNameMode());
    EnableName(m_Event);
    m_Data.folder->setText(data.DirDataFilesXLS());
    m_Event.folder->setText(data.DirEventFilesXLS());
    ShowByPosition(*m_DownloadMode, data.DownloadMode(), 2, "DownloadMode");
    m_DownloadMode_Change();
    // The zero date of a record never saved is refused: today stays shown.
    m_StartDate->setShortDate(data.StartDate().date());
    m_EndDate->setShortDate(data.EndDate().date());
}

void FWFileDirManager::Activated() {
    // Whatever is not the manual action is treated as scheduled.
    const bool manual = m_Action == ManualDownload;
    frmDownloadMode->setVisible(manual);
    frmDownloadPeriod->setVisible(manual);
    if (!manual)
        for (Kind* kind : {&m_Data, &m_Event})
            Place(kind->frame, kind == &m_Data ? 240 : 5190, 900, FrameWidth, ScheduledFrameHeight);
    // Disabling the period while it is selected selects all the records.
    m_DownloadMode->Activate(1, manual);
    // Called directly so that the date controls match the mode even if Activate left the selection
    // as it was.
    m_DownloadMode_Change();
}

// The tick box and its caption are left out on purpose of use: they must stay enabled, or a kind
// once switched off could not be ticked again.
void FWFileDirManager::EnableFrame(Kind& kind, bool on) {
    for (QWidget* control : {static_cast<QWidget*>(kind.folderLabel), static_cast<QWidget*>(kind.folder),
                             static_cast<QWidget*>(kind.selectFolder),
                             static_cast<QWidget*>(kind.namingFrame), static_cast<QWidget*>(kind.warning)})
        control->setEnabled(on);
    kind.naming->setEnabled(on);
    EnableName(kind);
}

// The name box and its button need both conditions: the kind ticked and the naming set to manual.
// It runs after a change of either one, so the order in which the user sets them does not matter.
void FWFileDirManager::EnableName(Kind& kind) {
    const bool on = kind.download->isChecked() && kind.naming->Value() == CFileDirManager::ManualName;
    for (QWidget* control : {static_cast<QWidget*>(kind.nameLabel), static_cast<QWidget*>(kind.name),
                             static_cast<QWidget*>(kind.saveAs)})
        control->setEnabled(on);
}

void FWFileDirManager::m_DownloadMode_Change() {
    const bool period = m_DownloadMode->ItemData() == CFileDirManager::Period;
    for (QWidget* control : {static_cast<QWidget*>(frmDownloadPeriod), static_cast<QWidget*>(Label6),
                             static_cast<QWidget*>(Label7)})
        control->setEnabled(period);
    m_StartDate->setEnabled(period);
    m_EndDate->setEnabled(period);
}

// Reads the tick boxes and not the record, so the buttons follow a click at once.
bool FWFileDirManager::AnyDownload() const {
    return m_Data.download->isChecked() || m_Event.download->isChecked();
}

void FWFileDirManager::UpdateButtons() {
    if (!cmdEnd())
        return;
    // Nothing to download: no way forward, End only by the shortcut before the last page.
    UpdateButtonsUnchecked();
    if (AnyDownload())
        return;
    if (LastTab())
        cmdEnd()->setEnabled(false);
    else
        cmdNext()->setEnabled(false);
}

// Back leaves unchecked, so a half-filled page does not trap the user. Otherwise the checks stop
// at the first failure and one message is shown at a time. A kind that is not ticked may hold an
// empty or wrong folder.
bool FWFileDirManager::CheckOnLeave(qint32 code) {
    if (code == RetBack)
        return true;
    if (!ValidateData())
        return false;
    for (Kind* kind : {&m_Data, &m_Event})
        if (kind->download->isChecked() && !CheckKind(*kind))
            return false;
    // Equal dates pass, as a period of a single day is valid. With all records selected the dates
    // are not compared.
    if (m_DownloadMode->ItemData() == CFileDirManager::Period &&
        m_StartDate->ShortDate() > m_EndDate->ShortDate()) {
        Inform(LoadResString(PeriodMessage));
        return false;
    }
    return true;
}

// Besides checking, it puts the completed folder back into its box, where ControlsToData picks it
// up. On a wrong entry the focus goes to the box to be corrected.
bool FWFileDirManager::CheckKind(Kind& kind) {
    QString folder = kind.folder->text();
    if (folder.isEmpty() || !IsValidPath(folder)) {
        Inform(LoadResString(kind.folderMessage));
        kind.folder->setFocus();
        return false;
    }
    // "/data/xls" becomes "/data/xls/", so a file name can be appended directly. A folder that
    // already ends so is left alone.
    if (!folder.endsWith(Separator)) {
        folder += Separator;
        kind.folder->setText(folder);
    }
    // With automatic naming the name box is disabled, so its content is not allowed to block the
    // page.
    if (kind.naming->Value() == CFileDirManager::ManualName) {
        const QString name = kind.name->text();
        // A name, not a path: the workbook goes into the folder above.
        if (name.isEmpty() || name.contains(Separator) || !IsValidFilePath(name)) {
            Inform(LoadResString(kind.nameMessage));
            kind.name->setFocus();
            return false;
        }
        if (!WorkbookExtension(name)) {
            Inform(LoadResString(ExtensionMessage));
            kind.name->setFocus();
            return false;
        }
    }
    return EnsureFolder(folder);
}

// False keeps the user on the page. Answering No gives no further message, while a failed creation
// is reported.
bool FWFileDirManager::EnsureFolder(const QString& path) {
    if (g_FileSystem.FolderExists(path))
        return true;
    const auto answer =
        QMessageBox::question(Window(), Window()->windowTitle(), FormatResString(FolderMissing, path),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return false;
    if (CreatePath(path))
        return true;
    Inform(FormatResString(FolderNotCreated, path));
    return false;
}

void FWFileDirManager::Inform(const QString& text) {
    QMessageBox::information(Window(), Window()->windowTitle(), text);
}

void FWFileDirManager::BrowseFolder(Kind& kind) {
    // The browser is set up through static calls, so its settings are not tied to a kind. Control
    // and title are given anew before it opens, or those of the other kind could still be in
    // force.
    SelectFolder::SetBrowseFlags(1);
    SelectFolder::SetBrowseControl(kind.folder);
    SelectFolder::SetBrowseOwner(Window());
    SelectFolder::SetBrowseTitle(LoadResString(kind.browseTitle));
    SelectFolder::BrowseForFolder();
}

// Only picks a name: nothing is written to disk here. The folder box merely decides where the
// dialog opens, with the program's folder in place of an empty one.
void FWFileDirManager::SaveAs(Kind& kind) {
    QString folder = kind.folder->text();
    if (folder.isEmpty())
        folder = ProgramInfo::programFolder();
    // "/data/xls/" becomes "/data/xls", while the root "/" is kept, since removing its only
    // character would leave no folder.
    if (folder.endsWith(Separator) && folder.size() > 1)
        folder.chop(1);
    // An empty name box proposes "NoName" in the folder the dialog opens on.
    const QString proposed =
        kind.name->text().isEmpty() ? folder + LoadResString(NoName) : folder + Separator + kind.name->text();
    QFileDialog dialog(Window(), Window()->windowTitle());
    dialog.setObjectName(QStringLiteral("SaveWorkbookDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DialogFilter(LoadResString(SaveFilter)));
    // A name typed without an extension gets this one, so "report" comes back as "report.xlsx" and
    // passes WorkbookExtension.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setDirectory(folder);
    dialog.selectFile(proposed);
    // Cancelling leaves the name box as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    g_Trace->BugMessage(QStringLiteral("Nome file: ") + chosen);
    // Only the name is kept: the folder box says where the workbook goes.
    kind.name->setText(g_FileSystem.GetFileName(chosen));
}

// Copies the boxes of both kinds, ticked or not, so the entries of a kind that is switched off are
// kept for later.
void FWFileDirManager::ControlsToData() {
    CFileDirManager& data = Data();
    data.setDataDownload(m_Data.download->isChecked());
    data.setEventDownload(m_Event.download->isChecked());
    data.setDataFileNameMode(m_Data.naming->Value());
    data.setEventFileNameMode(m_Event.naming->Value());
    data.setFileNameData(m_Data.name->text());
    data.setFileNameEvent(m_Event.name->text());
    data.setDirDataFilesXLS(m_Data.folder->text());
    data.setDirEventFilesXLS(m_Event.folder->text());
    data.setDownloadMode(m_DownloadMode->ItemData());
    // Both ends are stored as midnight. LogRingReader compares dates without the time, so the
    // records of the end day still belong to the period.
    data.setStartDate(QDateTime(m_StartDate->ShortDate(), QTime(0, 0)));
    data.setEndDate(QDateTime(m_EndDate->ShortDate(), QTime(0, 0)));
}
