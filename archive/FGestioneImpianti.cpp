/*
 * Runs the plant archive window: plants on the left, the selected plant's groups on the right, a
 * toolbar above each. Selecting a plant refills the group list and selects its first group, whose
 * record is loaded into m_Group; toolbars and commands work from that record and the two current
 * ids. A click handler returns at once when its id is unchanged, so code that needs a reload sets
 * the id to -1 first. Buttons run through Guarded, which reports a failure and rebuilds the lists.
 * New plants, new groups and copies get their row after the commit.
 */
#include "archive/FGestioneImpianti.h"

#include "archive/CGestioneImpianti.h"
#include "archive/FOption.h"
#include "archive/GroupPassword.h"
#include "archive/GroupPrintout.h"
#include "archive/InstrConnectWizard.h"
#include "archive/PlantFileCommands.h"
#include "archive/TransferCommands.h"
#include "common/CKeyReader.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/ArchiveCatalogue.h"
#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/DialLinkObj.h"
#include "platform/ErrorNumber.h"
#include "platform/MemoryRecordSet.h"
#include "platform/ProgramError.h"
#include "platform/TableRecordSet.h"
#include "platform/Twips.h"
#include "platform/VersionResource.h"
#include "printing/Sheetcraft.h"
#include "ui/CListView.h"
#include "ui/CWizardTabs.h"
#include "ui/ProgramFont.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

namespace {
const QString Source = QStringLiteral("FGestioneImpianti");

constexpr int TextCaption = 1000;
constexpr int TextPlantList = 1001;
constexpr int TextPlantStructure = 1002;
constexpr int TextPlantName = 1003;
constexpr int TextGroupName = 1004;
constexpr int TextNetworkAdd = 1005;
constexpr int TextTelephone = 1008;
constexpr int TextNewGroupCaption = 1500;
constexpr int TextNewPlantCaption = 1501;
constexpr int TextEditCaption = 1502;
constexpr int TextClose = 2005;
constexpr int TextRemovePlant = 2500;
constexpr int TextRemoveLastGroup = 2501;

// Designed twips.
constexpr qint32 WindowWidth = 10305;
constexpr qint32 WindowHeight = 6750;
constexpr qint32 TitleHeight = 315;
constexpr qint32 StripHeight = 675;
constexpr qint32 SeparatorWidth = 225;
constexpr qint32 CloseLeft = 4036;
constexpr qint32 CloseTop = 6300;
constexpr qint32 CloseWidth = 2232;
constexpr qint32 CloseHeight = 375;

// Icon numbers count from one, so the picture of a group row is m_RowIcons[2].
constexpr qint16 GroupIcon = 3;
// Role under which PlantIcon and SelectedPlantIcon read a row's icon number. Nothing here writes
// it, so it has to agree with what the list class stores.
constexpr int IconRole = Qt::UserRole + 2;

// Builds the filter for a single group record: the id 7 gives IDGruppo=7.
QString Criterion(qint32 IDGruppo) {
    return QStringLiteral("IDGruppo=") + QString::number(IDGruppo);
}

// The language number each edition carries as the revision of its version;
// none when the program has no version block.
std::optional<qint32> EditionLanguage() {
    const VersionResource version = VersionResource::read(QCoreApplication::applicationFilePath());
    if (version.status() != VersionResource::Status::Block)
        return std::nullopt;
    return qint32(version.word(VersionResource::FileVersionLS) & 0xFFFF);
}

// A square of the plant kind's colour with its number: the row icons 1 to 3.
QIcon RowIcon(int number) {
    // The number has to be 1 to 3, since it indexes these three colours counting from one.
    static const QColor colours[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
                                     QColor(0xef, 0x6c, 0x00)};
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(colours[number - 1]);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 14, 14, 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(number));
    return QIcon(picture);
}

// Searches the top-level rows for the id. Null means that no row has it, which ReloadLists uses to
// see whether a plant or group still exists.
QTreeWidgetItem* RowOf(QTreeWidget* list, qint32 id) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (CListView::ID(list->topLevelItem(i)) == id)
            return list->topLevelItem(i);
    return nullptr;
}

// A row's picture is not the user's edit of its name: the list's change signal,
// which renames the current plant or group, stays quiet while it is set.
void SetRowIcon(QTreeWidget* list, qint32 id, const QIcon& icon) {
    const QSignalBlocker quiet(list);
    // The row has to be in the list already, so callers add it before they set its picture.
    RowOf(list, id)->setIcon(0, icon);
}

bool AskYesNo(QWidget* parent, int text) {
    // Esc and the close box come back as No, because Qt takes the single No button as the escape
    // button. Whatever is not No is therefore a yes.
    return QMessageBox::question(parent, ProgramTitle(), LoadResString(text),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}
} // namespace

// The local static exists from the first call on, so commands can be attached before a window is
// made. Where an entry is empty, ButtonClick runs the window's own command instead.
PlantWindowCommands& FGestioneImpianti::AttachedCommands() {
    static PlantWindowCommands commands;
    return commands;
}

FGestioneImpianti::FGestioneImpianti(QWidget* parent) : PageWindow(parent), m_Commands(AttachedCommands()) {
    setObjectName(QStringLiteral("FGestioneImpianti"));
    // Both list objects have to exist before BuildControls, which ends in LayoutControls and there
    // asks each of them for its ListView.
    m_lvImpianti = new CListView(this);
    m_lvGruppi = new CListView(this);
    for (int i = 0; i < 3; ++i)
        m_RowIcons[i] = RowIcon(i + 1);
    BuildControls();

    g_Trace->BugMessage(QStringLiteral("Istanziamento classe m_CommConfigConnect"));
    g_Trace->BugMessage(QStringLiteral("Istanziamento classe m_ListRemotePhoneNumber"));
    g_Trace->BugMessage(QStringLiteral("Istanziamento classe m_Option"));
    g_Trace->BugMessage(QStringLiteral("LoadData m_CommConfigConnect"));
    CKeyReader::LoadTraced(*m_CommConfigConnect, QString());
    g_Trace->BugMessage(QStringLiteral("LoadData m_ListRemotePhoneNumber"));
    CKeyReader::LoadTraced(m_ListRemotePhoneNumber, QString());
    g_Trace->BugMessage(QStringLiteral("LoadData m_Option"));
    CKeyReader::LoadTraced(m_Option, QString());

    lblTitlelvGruppi->clear();
    m_lvImpianti->Create(lvImpianti);
    m_lvImpianti->AddColumn(LoadResString(TextPlantName), 100, CListView::AlignLeft);
    m_lvGruppi->Create(lvGruppi);
    m_lvGruppi->AddColumn(LoadResString(TextGroupName), 70, CListView::AlignLeft);
    // Has no title yet: m_lvImpianti_Click names this column for each plant, as network address or
    // telephone number.
    m_lvGruppi->AddColumn(QString(), 30, CListView::AlignLeft);
    LayoutControls();
    connect(m_lvImpianti, &CListView::Click, this,
            [this] { Guarded("m_lvImpianti_Click", [this] { m_lvImpianti_Click(); }); });
    connect(m_lvGruppi, &CListView::Click, this,
            [this] { Guarded("m_lvGruppi_Click", [this] { m_lvGruppi_Click(); }); });
    connect(m_lvGruppi, &CListView::DblClick, this,
            [this] { Guarded("m_lvGruppi_DblClick", [this] { EditGroup(); }); });
    connect(m_lvImpianti, &CListView::AfterLabelEdit, this,
            [this](bool& cancel, QString& text) { PlantLabelEdited(cancel, text); });
    connect(m_lvGruppi, &CListView::AfterLabelEdit, this,
            [this](bool& cancel, QString& text) { GroupLabelEdited(cancel, text); });

    // Follows the connections, because filling the list selects the first plant and the click
    // handlers load the rest. Guarded keeps a failure from leaving the constructor, so the window
    // still opens and both toolbars are then set to match what was loaded.
    Guarded("Form_Load", [this] { FillPlantList(); });
    UpdatePlantToolbar();
    UpdateGroupToolbar();

    m_Printer->setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // Without a version block the printer keeps the language it already has.
    if (const std::optional<qint32> language = EditionLanguage())
        m_Printer->setLanguage(*language);
    m_Printer->SetMargin(10, 10, 20, 10);
    m_Printer->setMultiColumns(1);
}

// Saves the options of a window that is destroyed without having been closed. After an earlier
// Close the m_Closed flag prevents a second save.
FGestioneImpianti::~FGestioneImpianti() {
    Close();
}

void FGestioneImpianti::BuildControls() {
    const auto px = [this](qint32 twips) { return Twips::ToPixels(twips, logicalDpiX()); };
    // At 96 dpi the 10305 by 6750 twips come to 687 by 450 pixels.
    setFixedSize(px(WindowWidth), Twips::ToPixels(WindowHeight, logicalDpiY()));
    setWindowTitle(LoadResString(TextCaption));

    const auto title = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    lblTitlelvImpianti = title("lblTitlelvImpianti");
    lblTitlelvImpianti->setText(LoadResString(TextPlantList));
    lblTitlelvGruppi = title("lblTitlelvGruppi");

    pbtbImpianto = new QWidget(this);
    pbtbImpianto->setObjectName(QStringLiteral("pbtbImpianto"));
    tbImpianto = BuildToolbar(pbtbImpianto, "tbImpianto");
    // The second argument is the button's key: ButtonClick compares it and the two toolbar updates
    // look it up, so a renamed key has to change in those places too.
    AddButton(tbImpianto, QStringLiteral("NewImpiantoRS485"), 400, QStyle::SP_FileIcon);
    AddButton(tbImpianto, QStringLiteral("NewImpiantoGSM"), 407, QStyle::SP_DriveNetIcon);
    AddButton(tbImpianto, QStringLiteral("DelImpianto"), 401, QStyle::SP_TrashIcon);
    AddButton(tbImpianto, QStringLiteral("ExportImpianto"), 402, QStyle::SP_DialogSaveButton);
    AddButton(tbImpianto, QStringLiteral("ImportImpianto"), 403, QStyle::SP_DialogOpenButton);
    AddButton(tbImpianto, QStringLiteral("SendImpianto"), 404, QStyle::SP_ArrowUp);
    AddButton(tbImpianto, QStringLiteral("ReadImpianto"), 405, QStyle::SP_ArrowDown);

    tbSeparator = new QWidget(this);
    tbSeparator->setObjectName(QStringLiteral("tbSeparator"));

    pbtbGruppo = new QWidget(this);
    pbtbGruppo->setObjectName(QStringLiteral("pbtbGruppo"));
    tbGruppo = BuildToolbar(pbtbGruppo, "tbGruppo");
    AddButton(tbGruppo, QStringLiteral("NewGruppo"), 420, QStyle::SP_FileIcon);
    AddButton(tbGruppo, QStringLiteral("EditGruppo"), 421, QStyle::SP_FileDialogDetailedView);
    AddButton(tbGruppo, QStringLiteral("CopyGruppo"), 422, QStyle::SP_FileDialogNewFolder);
    AddButton(tbGruppo, QStringLiteral("DelGruppo"), 423, QStyle::SP_TrashIcon);
    AddButton(tbGruppo, QStringLiteral("SendGruppo"), 424, QStyle::SP_ArrowUp);
    AddButton(tbGruppo, QStringLiteral("PrintGruppo"), 425, QStyle::SP_FileDialogContentsView);
    AddButton(tbGruppo, QStringLiteral("PrintOption"), 426, QStyle::SP_FileDialogInfoView);

    const auto list = [this](const char* name) {
        auto* view = new QTreeWidget(this);
        view->setObjectName(QString::fromLatin1(name));
        return view;
    };
    lvImpianti = list("lvImpianti");
    lvGruppi = list("lvGruppi");

    cmdDialogOk = new QPushButton(LoadResString(TextClose), this);
    cmdDialogOk->setObjectName(QStringLiteral("cmdDialogOk"));
    cmdDialogOk->setDefault(true);
    cmdDialogOk->setGeometry(px(CloseLeft), Twips::ToPixels(CloseTop, logicalDpiY()), px(CloseWidth),
                             Twips::ToPixels(CloseHeight, logicalDpiY()));
    connect(cmdDialogOk, &QPushButton::clicked, this, [this] { Close(); });

    tcPhoneInfo = new DialLinkObj(this);
    tcPhoneInfo->setObjectName(QStringLiteral("tcPhoneInfo"));
    m_Printer = new Sheetcraft(this);
    m_Printer->setObjectName(QStringLiteral("Sheetcraft"));
    m_Printer->setEnableHeader(true);
    m_Printer->setEnableNote(true);
    m_Printer->setEnablePageNumber(true);
    m_Printer->hide();
    connect(m_Printer, &Sheetcraft::PreviewClose, this, &FGestioneImpianti::PrinterPreviewClose);

    ApplyProgramFont(this);
    LayoutControls();
}

QToolBar* FGestioneImpianti::BuildToolbar(QWidget* strip, const char* name) {
    auto* bar = new QToolBar(strip);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(24, 24));
    return bar;
}

void FGestioneImpianti::AddButton(QToolBar* bar, const QString& key, int tooltip,
                                  QStyle::StandardPixmap picture) {
    QAction* action = bar->addAction(style()->standardIcon(picture), QString());
    action->setObjectName(key);
    action->setToolTip(LoadResString(tooltip));
    // The action and its button carry the same object name, so either one can be found by the key.
    if (QWidget* button = bar->widgetForAction(action))
        button->setObjectName(key);
    m_Buttons.insert(key, action);
    // The key is captured by value, because the parameter no longer exists when the button is
    // pressed.
    connect(action, &QAction::triggered, this, [this, key] { ButtonClick(key); });
}

QAction* FGestioneImpianti::Button(const QString& key) const {
    // Looks up with a default, so an unknown key gives null and no entry is added, as the index
    // operator would do.
    return m_Buttons.value(key, nullptr);
}

void FGestioneImpianti::LayoutControls() {
    const auto x = [this](qint32 twips) { return Twips::ToPixels(twips, logicalDpiX()); };
    const auto y = [this](qint32 twips) { return Twips::ToPixels(twips, logicalDpiY()); };
    const int width = this->width();
    const int titleHeight = y(TitleHeight);
    const int stripHeight = y(StripHeight);
    const int separator = x(SeparatorWidth);
    // One and a half button heights stay free below the lists for the Close button. At 96 dpi this
    // is 450 - 21 - 45 - 37 = 347 pixels, so the lists end at 413 and the button starts at 420.
    const int listHeight = height() - titleHeight - stripHeight - y(CloseHeight) * 3 / 2;
    const int half = width / 2;
    lblTitlelvImpianti->setGeometry(0, 0, half, titleHeight);
    lblTitlelvGruppi->setGeometry(half, 0, width - half, titleHeight);
    // Each side gives up about half of the separator. At 96 dpi the left part is 343 - 7 = 336
    // wide, the right part starts at 336 + 15 = 351 and is again 336 wide.
    const int leftWidth = half - separator / 2;
    pbtbImpianto->setGeometry(0, titleHeight, leftWidth, stripHeight);
    tbImpianto->setGeometry(0, 0, leftWidth, stripHeight);
    lvImpianti->setGeometry(0, titleHeight + stripHeight, leftWidth, listHeight);
    tbSeparator->setGeometry(leftWidth, titleHeight, separator, stripHeight + listHeight);
    const int rightLeft = leftWidth + separator;
    pbtbGruppo->setGeometry(rightLeft, titleHeight, width - rightLeft, stripHeight);
    tbGruppo->setGeometry(0, 0, width - rightLeft, stripHeight);
    lvGruppi->setGeometry(rightLeft, titleHeight + stripHeight, width - rightLeft, listHeight);
    // The print preview covers the whole window, and it is kept at that size while hidden.
    m_Printer->setGeometry(rect());
    // The first layout runs before Create has attached the trees, so there may be no columns to
    // resize yet.
    if (m_lvImpianti->ListView())
        m_lvImpianti->ResizeColumns();
    if (m_lvGruppi->ListView())
        m_lvGruppi->ResizeColumns();
}

void FGestioneImpianti::showEvent(QShowEvent* event) {
    PageWindow::showEvent(event);
    LayoutControls();
    // The lists know their client width once they are laid out on the screen.
    QTimer::singleShot(0, this, [this] {
        m_lvImpianti->ResizeColumns();
        m_lvGruppi->ResizeColumns();
    });
}

void FGestioneImpianti::resizeEvent(QResizeEvent* event) {
    PageWindow::resizeEvent(event);
    LayoutControls();
}

void FGestioneImpianti::closeEvent(QCloseEvent* event) {
    // Makes the close box of the title bar save the options just as the Close button does.
    Close();
    PageWindow::closeEvent(event);
}

void FGestioneImpianti::Close() {
    m_ButtonRet = 1;
    if (m_Closed)
        return;
    // Set before the work below, so that a further call from closeEvent or the destructor returns
    // above instead of saving twice.
    m_Closed = true;
    // A failed save is only traced: the window has to close all the same, and the destructor,
    // which also comes through here, must not let the error out.
    try {
        m_Option.SaveData(QString());
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("FGestioneImpianti: options not saved: ") +
                            QString::fromUtf8(error.what()));
    }
    if (isVisible())
        accept();
}

// Runs one command and turns an exception into a trace line and a message box, since none may
// escape into Qt's event handling. Success returns from inside the try block; both catch branches
// fall through to ReloadLists, because a command that broke off may have left the lists and the
// current ids out of step with the archive.
void FGestioneImpianti::Guarded(const char* where, const std::function<void()>& body) {
    try {
        body();
        return;
    } catch (const std::exception& error) {
        g_Trace->BugMessage(
            QStringLiteral("%1: %2").arg(QString::fromLatin1(where), QString::fromUtf8(error.what())));
        QMessageBox::critical(this, ProgramTitle(), QString::fromUtf8(error.what()));
    } catch (...) {
        g_Trace->BugMessage(QString::fromLatin1(where) + QStringLiteral(": unknown failure"));
        QMessageBox::critical(this, ProgramTitle(), QString::fromLatin1(where));
    }
    ReloadLists();
}

// After a failed command the lists show the archive as it is: the same
// plant and group stay current when they still exist.
void FGestioneImpianti::ReloadLists() {
    // Selecting rows during the refill raises the click handlers, which run in Guarded. A failure
    // there would call this method again, so the nested call ends here.
    if (m_Reloading)
        return;
    m_Reloading = true;
    const qint32 plant = m_CurrentIDImpianto;
    const qint32 group = m_CurrentIDGruppo;
    try {
        m_lvGruppi->RemoveAllRow();
        m_lvImpianti->RemoveAllRow();
        lblTitlelvGruppi->clear();
        // With the ids at -1 the selection made by FillPlantList counts as a change and loads its
        // groups. The former ids were copied above for the attempt to return to them.
        m_CurrentIDImpianto = -1;
        m_CurrentIDGruppo = -1;
        FillPlantList();
        // FillPlantList has already made the first plant current, so a selection is needed only
        // for a different one that still has a row. If selecting it raised the click, the direct
        // call finds the id unchanged and returns.
        if (plant != -1 && RowOf(lvImpianti, plant) && plant != m_CurrentIDImpianto) {
            m_lvImpianti->setSelectID(plant);
            m_lvImpianti_Click();
        }
        // Comes after the plant, because lvGruppi holds the groups of the plant now selected and
        // of no other.
        if (group != -1 && RowOf(lvGruppi, group) && group != m_CurrentIDGruppo) {
            m_lvGruppi->setSelectID(group);
            m_lvGruppi_Click();
        }
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("ReloadLists: ") + QString::fromUtf8(error.what()));
    }
    // Outside the try block, so the buttons are brought up to date even when the refill failed.
    UpdatePlantToolbar();
    UpdateGroupToolbar();
    m_Reloading = false;
}

void FGestioneImpianti::FillPlantList() {
    g_Trace->BugMessage(QStringLiteral("Popolo il controllo lista impianti"));
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::ListaImpianti);
    QList<qint32> empty;
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 id = rs.Field(QStringLiteral("IDImpianto")).toInt();
        // A plant without groups gets no row, as selecting it would end in the error that
        // m_lvImpianti_Click throws. Its id is noted here and the deletion waits until the record
        // set is closed, so the table does not change while it is being read.
        if (!ArchiveCatalogue::PlantHasGroups(*g_Connection, id)) {
            empty << id;
            continue;
        }
        // The stored type counts from 0 and the icons from 1, so type 2 gets icon 3. A type
        // outside 0 to 2 is still listed, without a picture.
        const qint16 icon = qint16(rs.Field(QStringLiteral("m_TipoImpianto")).toInt() + 1);
        m_lvImpianti->AddRow(rs.Field(QStringLiteral("m_NomeImpianto")).toString(), id, icon);
        if (icon >= 1 && icon <= 3)
            SetRowIcon(lvImpianti, id, m_RowIcons[icon - 1]);
    }
    rs.Close();
    for (qint32 id : empty)
        ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Canc_Impianto, {id});
    if (lvImpianti->topLevelItemCount() > 0) {
        // Selecting the first plant loads its groups and the first group's record. The direct call
        // covers the case that the selection raised no click; otherwise it returns at once.
        m_lvImpianti->setSelectID(CListView::ID(lvImpianti->topLevelItem(0)));
        m_lvImpianti_Click();
    }
}

// Gives the icon number of the plant's row, which is the plant type plus one, or 0 when the id has
// no row.
qint16 FGestioneImpianti::PlantIcon(qint32 IDImpianto) const {
    const QTreeWidgetItem* row = RowOf(lvImpianti, IDImpianto);
    return row ? qint16(row->data(0, IconRole).toInt()) : 0;
}

qint16 FGestioneImpianti::SelectedPlantIcon() const {
    const QTreeWidgetItem* row = lvImpianti->currentItem();
    return row ? qint16(row->data(0, IconRole).toInt()) : 0;
}

void FGestioneImpianti::m_lvImpianti_Click() {
    const qint32 selected = m_lvImpianti->SelectID();
    // Clicking the current plant again must not reload it. Callers that need the reload set
    // m_CurrentIDImpianto to -1 beforehand.
    if (selected == m_CurrentIDImpianto)
        return;
    m_CurrentIDImpianto = selected;
    g_Trace->BugMessage(QStringLiteral("m_CurrentIDImpianto=") + QString::number(selected));
    m_lvGruppi->RemoveAllRow();
    lblTitlelvGruppi->setText(FormatResString(TextPlantStructure, m_lvImpianti->Text()));

    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::GruppiPerImpianto, {selected});
    // The lines below read the first record for the column title and select the first row, so at
    // least one group is required.
    if (rs.Eof())
        throw ProgramError(ErrorNumber::NoCurrentRecord, Source,
                           QStringLiteral("Non ci sono gruppi per questo impianto!!!"));
    const bool addresses = rs.Field(QStringLiteral("m_TipoComunicazione")).toInt() == 0;
    // The first group decides the title for the whole list. The column number counts from one
    // here, whereas QTreeWidget would call this column 1.
    m_lvGruppi->SetTitleColumn(2, LoadResString(addresses ? TextNetworkAdd : TextTelephone));
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 id = rs.Field(QStringLiteral("IDGruppo")).toInt();
        QString second;
        if (rs.Field(QStringLiteral("m_TipoComunicazione")).toInt() == 0)
            second = QString::number(rs.Field(QStringLiteral("m_NetworkAdd")).toInt() +
                                     rs.Field(QStringLiteral("m_StartNetworkAdd")).toInt() - 1);
        else
            second = rs.Field(QStringLiteral("m_TelephoneNumber")).toString();
        m_lvGruppi->AddRow(QStringList{rs.Field(QStringLiteral("m_NomeGruppo")).toString(), second}, id,
                           GroupIcon);
        SetRowIcon(lvGruppi, id, m_RowIcons[GroupIcon - 1]);
    }
    rs.Close();
    // Forgets the former plant's group, so that the coming click is taken as a change.
    m_CurrentIDGruppo = -1;
    // The program's selection raises the group click, which loads the first group.
    m_lvGruppi->setSelectID(CListView::ID(lvGruppi->topLevelItem(0)));
    // Still -1 means that the selection raised no click, so the handler is called directly.
    if (m_CurrentIDGruppo == -1)
        m_lvGruppi_Click();
    // Runs after the group is loaded, because the send button depends on the communication type in
    // m_Group.
    UpdatePlantToolbar();
}

void FGestioneImpianti::m_lvGruppi_Click() {
    const qint32 selected = m_lvGruppi->SelectID();
    if (selected == m_CurrentIDGruppo)
        return;
    // Has to be set before LoadCurrentGroup, which builds its filter from it.
    m_CurrentIDGruppo = selected;
    LoadCurrentGroup();
    g_Trace->BugMessage(QStringLiteral("m_CurrentIDGruppo=") + QString::number(selected));
    UpdateGroupToolbar();
}

void FGestioneImpianti::LoadCurrentGroup() {
    // Replaces whatever m_Group held, including values left over from an abandoned edit.
    m_Group.LoadDataFromADORS(Criterion(m_CurrentIDGruppo));
}

bool FGestioneImpianti::HasLineDevice() const {
    return !tcPhoneInfo->DeviceList().isEmpty();
}

void FGestioneImpianti::UpdatePlantToolbar() {
    const bool plants = m_lvImpianti->TotalRow() > 0;
    const qint16 type = m_Group.TipoComunicazione();
    // A plant is sent over the local bus, or by GSM if the PC has a line device. Another type
    // leaves the button off. The type comes from the current group and may be left over when the
    // list is empty, hence the separate test for plants.
    const bool sendable =
        type == CGruppoMaster::LocalRs485 || (type == CGruppoMaster::Gsm && HasLineDevice());
    m_Buttons[QStringLiteral("NewImpiantoRS485")]->setEnabled(true);
    m_Buttons[QStringLiteral("NewImpiantoGSM")]->setEnabled(true);
    m_Buttons[QStringLiteral("DelImpianto")]->setEnabled(plants);
    m_Buttons[QStringLiteral("ExportImpianto")]->setEnabled(plants);
    m_Buttons[QStringLiteral("ImportImpianto")]->setEnabled(true);
    m_Buttons[QStringLiteral("SendImpianto")]->setEnabled(plants && sendable);
    m_Buttons[QStringLiteral("ReadImpianto")]->setEnabled(true);
}

void FGestioneImpianti::UpdateGroupToolbar() {
    const bool groups = m_lvGruppi->TotalRow() > 0;
    const qint16 type = m_Group.TipoComunicazione();
    const qint16 relative = m_Group.NetworkAdd();
    const bool further = groups && m_Group.PermettiAggiuntaGruppo();
    // On a local bus the group with relative address 1 can go only as the last one: of three
    // groups, 2 and 3 are removable and 1 is not. A GSM group with address 1 is removable at any
    // time, while a remote RS485 group at address 1 is not.
    const bool removable =
        relative > 1 || (relative == 1 && type == CGruppoMaster::Gsm) ||
        (relative == 1 && type == CGruppoMaster::LocalRs485 && m_lvGruppi->TotalRow() == 1);
    const bool sendable =
        type == CGruppoMaster::LocalRs485 || (type == CGruppoMaster::Gsm && HasLineDevice());
    m_Buttons[QStringLiteral("NewGruppo")]->setEnabled(further);
    m_Buttons[QStringLiteral("EditGruppo")]->setEnabled(groups);
    m_Buttons[QStringLiteral("CopyGruppo")]->setEnabled(further);
    m_Buttons[QStringLiteral("DelGruppo")]->setEnabled(groups && removable);
    m_Buttons[QStringLiteral("SendGruppo")]->setEnabled(groups && sendable);
    m_Buttons[QStringLiteral("PrintGruppo")]->setEnabled(groups && !m_Printer->NotPrinterInSystem());
    m_Buttons[QStringLiteral("PrintOption")]->setEnabled(true);
}

void FGestioneImpianti::ButtonClick(const QString& key) {
    g_Trace->BugMessage(QStringLiteral("ButtonKey=") + key);
    // Keeps the bytes alive for the whole call, since Guarded takes only a pointer to them.
    const QByteArray where = key.toLatin1();
    Guarded(where.constData(), [this, &key] {
        // Decides the action code of a send: 5 or 12 for a plant and 6 or 13 for a group, the
        // second of each pair for a type other than local RS485.
        const bool modem = m_Group.TipoComunicazione() != CGruppoMaster::LocalRs485;
        if (key == QLatin1String("NewImpiantoRS485"))
            NewPlant(ModeNewPlantRS485);
        else if (key == QLatin1String("NewImpiantoGSM"))
            NewPlant(ModeNewPlantGSM);
        else if (key == QLatin1String("DelImpianto"))
            DeletePlantCommand();
        else if (key == QLatin1String("ExportImpianto"))
            m_Commands.ExportPlant ? m_Commands.ExportPlant(*this) : ExportPlantCommand();
        else if (key == QLatin1String("ImportImpianto"))
            m_Commands.ImportPlant ? m_Commands.ImportPlant(*this) : ImportPlantCommand();
        else if (key == QLatin1String("SendImpianto"))
            m_Commands.SendConfiguration ? m_Commands.SendConfiguration(*this, modem ? 12 : 5)
                                         : SendConfigurationCommand(modem ? 12 : 5);
        else if (key == QLatin1String("ReadImpianto"))
            m_Commands.ReadPlant ? m_Commands.ReadPlant(*this) : ReadPlantCommand();
        else if (key == QLatin1String("NewGruppo"))
            NewGroup();
        else if (key == QLatin1String("EditGruppo"))
            EditGroup();
        else if (key == QLatin1String("CopyGruppo"))
            CopyGroupCommand();
        else if (key == QLatin1String("DelGruppo"))
            DeleteGroup();
        else if (key == QLatin1String("SendGruppo"))
            m_Commands.SendConfiguration ? m_Commands.SendConfiguration(*this, modem ? 13 : 6)
                                         : SendConfigurationCommand(modem ? 13 : 6);
        else if (key == QLatin1String("PrintGruppo"))
            m_Commands.PrintGroup ? m_Commands.PrintGroup(*this) : PrintGroupCommand();
        else if (key == QLatin1String("PrintOption"))
            ShowPrintOptions();
    });
}

QStringList FGestioneImpianti::GroupTexts() const {
    // Has to give the same two texts that m_lvImpianti_Click reads from the database, or a row
    // added later would look different from those loaded with the plant.
    const QString second = m_Group.TipoComunicazione() == CGruppoMaster::LocalRs485
                               ? QString::number(m_Group.RealNetworkAdd())
                               : m_Group.TelephoneNumber();
    return {m_Group.NomeGruppo(), second};
}

void FGestioneImpianti::AddGroupRow(qint32 IDGruppo) {
    // The texts come from m_Group and the id from the caller, so the record has to hold the added
    // group's values by now.
    m_lvGruppi->AddRow(GroupTexts(), IDGruppo, GroupIcon);
    SetRowIcon(lvGruppi, IDGruppo, m_RowIcons[GroupIcon - 1]);
}

bool FGestioneImpianti::EditNewRows(qint32 mode, qint32 formerPlant, qint32 formerGroup) {
    try {
        return EditNewImpiantoGruppo(mode);
    } catch (...) {
        // The new rows are not committed when the editor throws, so their ids must not stay
        // current. The former ones are put back before the exception goes on to Guarded, whose
        // ReloadLists returns to the plant and group they name.
        m_CurrentIDImpianto = formerPlant;
        m_CurrentIDGruppo = formerGroup;
        throw;
    }
}

void FGestioneImpianti::NewPlant(qint32 mode) {
    DbConnection& db = *g_Connection;
    const qint32 formerPlant = m_CurrentIDImpianto;
    const qint32 formerGroup = m_CurrentIDGruppo;
    // Opened before the two rows are made, because the editor needs their ids while the user may
    // still cancel. A rollback then removes plant and group together.
    DbTransaction transaction(db);
    const qint16 kind = mode == ModeNewPlantRS485 ? 0 : 1;
    m_CurrentIDImpianto = ArchiveCatalogue::NewPlant(db, kind);
    m_CurrentIDGruppo = ArchiveCatalogue::NewGroup(db, m_CurrentIDImpianto);
    if (!EditNewRows(mode, formerPlant, formerGroup)) {
        g_Trace->BugMessage(QStringLiteral("Annullato nuovo impianto"));
        transaction.Rollback();
        // The editor has overwritten m_Group with default values. The list still shows the former
        // group as selected, so forgetting the id makes the click handler load that record again.
        // Without a former plant there is nothing to load.
        m_CurrentIDGruppo = -1;
        m_CurrentIDImpianto = formerPlant;
        if (formerPlant != -1)
            m_lvGruppi_Click();
        return;
    }
    g_Trace->BugMessage(QStringLiteral("Creato nuovo impianto; aggiornamento lista impianti"));
    const qint32 plant = m_CurrentIDImpianto;
    // The plant row was made before the wizard asked for the name, so the name is written now,
    // still within the transaction.
    ArchiveCatalogue::Execute(db, ArchiveCatalogue::Rename_Impianto, {m_Group.NomeImpianto(), plant});
    transaction.Commit();
    m_lvImpianti->AddRow(m_Group.NomeImpianto(), plant, qint16(kind + 1));
    SetRowIcon(lvImpianti, plant, m_RowIcons[kind]);
    // The new id is already current, and the click handler would return without filling the group
    // list. Setting -1 makes the selection count as a change.
    m_CurrentIDImpianto = -1;
    m_lvImpianti->setSelectID(plant);
    if (m_CurrentIDImpianto != plant)
        m_lvImpianti_Click();
    UpdatePlantToolbar();
}

void FGestioneImpianti::NewGroup() {
    if (!CheckGroupPassword(m_CurrentIDGruppo))
        return;
    DbConnection& db = *g_Connection;
    // The record in memory may hold values of a cancelled editor: start from the archive's.
    LoadCurrentGroup();
    const qint32 formerGroup = m_CurrentIDGruppo;
    DbTransaction transaction(db);
    m_CurrentIDGruppo = ArchiveCatalogue::NewGroup(db, m_CurrentIDImpianto);
    // The plant stays the same, so only the group id differs from its former value if the editor
    // throws.
    if (!EditNewRows(ModeNewGroup, m_CurrentIDImpianto, formerGroup)) {
        g_Trace->BugMessage(QStringLiteral("Annullato nuovo gruppo"));
        transaction.Rollback();
        // Forces the still selected group to be loaded again, because the editor has changed
        // m_Group.
        m_CurrentIDGruppo = -1;
        m_lvGruppi_Click();
        return;
    }
    g_Trace->BugMessage(QStringLiteral("Creato nuovo gruppo; aggiornamento lista gruppi"));
    // Stored by plant and not by group: the next NewGroup takes the free address from whichever
    // group is current then.
    ArchiveCatalogue::Execute(db, ArchiveCatalogue::Update_NextNetworkAdd,
                              {m_Group.NextNetworkAdd(), m_CurrentIDImpianto});
    transaction.Commit();
    AddGroupRow(m_CurrentIDGruppo);
    // The highlighted row is the group the window acts on.
    m_lvGruppi->setSelectID(m_CurrentIDGruppo);
    UpdateGroupToolbar();
}

void FGestioneImpianti::EditGroup() {
    if (!CheckGroupPassword(m_CurrentIDGruppo))
        return;
    if (!EditNewImpiantoGruppo(ModeEdit)) {
        // The group page may have changed the record: it holds the archive's values again.
        LoadCurrentGroup();
        UpdateGroupToolbar();
        return;
    }
    // Groups reached by telephone show their number in the second column, so both texts are
    // replaced. A local group shows its address there, which PropagateMasterGroup has already
    // adjusted if the start address changed; only the name is left to update.
    if (m_Group.TipoComunicazione() != CGruppoMaster::LocalRs485)
        m_lvGruppi->ModifyRow(QStringList{m_Group.NomeGruppo(), m_Group.TelephoneNumber()},
                              m_CurrentIDGruppo);
    else
        RowOf(lvGruppi, m_CurrentIDGruppo)->setText(0, m_Group.NomeGruppo());
    UpdateGroupToolbar();
}

void FGestioneImpianti::CopyGroupCommand() {
    if (!CheckGroupPassword(m_CurrentIDGruppo))
        return;
    DbConnection& db = *g_Connection;
    LoadCurrentGroup();
    const qint32 source = m_CurrentIDGruppo;
    DbTransaction transaction(db);
    const qint32 copy = ArchiveCatalogue::NewGroup(db, m_CurrentIDImpianto);
    {
        // The set works on m_Group, so it is confined to this block and gone before the record is
        // used again. The next free address and the texts of the new row are then taken from
        // m_Group as CopyGruppo leaves it.
        CGestioneImpianti set;
        set.Create(m_Group);
        set.CopyGruppo(source, copy);
    }
    ArchiveCatalogue::Execute(db, ArchiveCatalogue::Update_NextNetworkAdd,
                              {m_Group.NextNetworkAdd(), m_CurrentIDImpianto});
    transaction.Commit();
    AddGroupRow(copy);
    // Set before the selection, so the click it raises finds the id unchanged and m_Group is not
    // loaded again.
    m_CurrentIDGruppo = copy;
    m_lvGruppi->setSelectID(copy);
    UpdateGroupToolbar();
}

// Runs two wizards in turn, the first for the group record and the second for the configuration
// set built on it, and saves both afterwards. False means that one of them was cancelled: this
// method has then written nothing, but m_Group may hold edited or default values, so callers
// reload it.
bool FGestioneImpianti::EditNewImpiantoGruppo(qint32 mode) {
    g_Trace->BugMessage(QStringLiteral("Inizio EditNewImpiantoGruppo."));
    CWizardTabs groupWizard;
    groupWizard.Add(&m_FWGruppoMaster, &m_Group);
    // Read before a mode resets or edits the record. A new group on the same bus takes it over,
    // and after an edit it shows whether the start address has changed.
    const qint16 oldStart = m_Group.StartNetworkAdd();
    QString caption;
    switch (mode) {
    case ModeEdit:
        m_FWGruppoMaster.setAction(FWGruppoMaster::ActionGroup);
        m_Group.setNomeImpianto(m_lvImpianti->Text());
        groupWizard.LoadDataFromADORS(Criterion(m_CurrentIDGruppo));
        caption = FormatResString(TextEditCaption, m_lvGruppi->Text());
        break;
    case ModeNewPlantRS485:
    case ModeNewPlantGSM:
        m_FWGruppoMaster.setAction(FWGruppoMaster::ActionNewPlant);
        // The defaults go in first, since they would otherwise overwrite the communication type
        // set next.
        m_Group.CaricaDefaultValue();
        m_Group.setTipoComunicazione(mode == ModeNewPlantRS485 ? CGruppoMaster::LocalRs485
                                                               : CGruppoMaster::Gsm);
        caption = LoadResString(TextNewPlantCaption);
        break;
    default: {
        m_FWGruppoMaster.setAction(FWGruppoMaster::ActionGroup);
        // CaricaDefaultValue wipes the record, so the free address and the telephone number of the
        // current group are copied out beforehand.
        const qint16 next = m_Group.NextNetworkAdd();
        const QString telephone = m_Group.TelephoneNumber();
        m_Group.CaricaDefaultValue();
        m_Group.setTipoImpianto(CGruppoMaster::ComplexPlant);
        m_Group.setNomeImpianto(m_lvImpianti->Text());
        const qint16 icon = PlantIcon(m_CurrentIDImpianto);
        if (icon == 1 || icon == 3) {
            // A plant behind a remote modem is one RS485 network too: its groups
            // share the start address and take the next relative address.
            m_Group.setTipoComunicazione(icon == 1 ? CGruppoMaster::LocalRs485 : CGruppoMaster::RemoteRs485);
            // With 4 as the next free address the group gets 4 and the counter moves to 5. In a
            // plant that starts at 10 its address on the bus is then 13.
            m_Group.setNetworkAdd(next);
            m_Group.setNextNetworkAdd(qint16(next + 1));
            m_Group.setStartNetworkAdd(oldStart);
            if (icon == 3)
                m_Group.setTelephoneNumber(telephone);
        } else {
            m_Group.setTipoComunicazione(CGruppoMaster::Gsm);
            // A GSM group is not addressed in a shared range, so its relative and start address
            // are both 1, and the telephone number is not carried over from the current group. The
            // counter still moves on by one.
            m_Group.setNetworkAdd(1);
            m_Group.setNextNetworkAdd(qint16(next + 1));
            m_Group.setStartNetworkAdd(1);
        }
        caption = LoadResString(TextNewGroupCaption);
        break;
    }
    }
    groupWizard.setCaption(caption);
    // Start gives 0 when the user goes on to the second wizard; another value is a cancel.
    if (groupWizard.Start() != 0)
        return false;

    CGestioneImpianti set;
    set.Create(m_Group);
    CWizardTabs& wizard = set.Wizard();
    wizard.setShortcutToEnd(true);
    wizard.setCaption(caption);
    if (mode == ModeEdit) {
        set.LoadDataFromADORS(Criterion(m_CurrentIDGruppo));
    } else if (mode == ModeNewGroup) {
        // The new group starts with the main parameters of the group still selected in the list.
        // m_CurrentIDGruppo cannot serve here, as it already names the new, empty row.
        set.CaricaQdxMMainParameter(m_lvGruppi->SelectID());
    } else {
        // A new plant has no group to copy from, so its clock format, units and daylight saving
        // rules come from the saved options.
        set.SetImpostazioniInternazionali(m_Option.ClockFormat(), m_Option.UnitaIngFormat());
        set.SetSolareLegale(m_Option.MonthSolarToLegal(), m_Option.SundaySolarToLegal(),
                            m_Option.HourSolarToLegal(), m_Option.MonthLegalToSolar(),
                            m_Option.SundayLegalToSolar(), m_Option.HourLegalToSolar());
    }
    g_Trace->BugMessage(QStringLiteral("Fine caricamento configurazione."));
    if (wizard.Start() != 0) {
        g_Trace->BugMessage(QStringLiteral("Uscito dal wizard con Annulla."));
        return false;
    }
    g_Trace->BugMessage(QStringLiteral("Uscito dal wizard con OK."));
    set.AggiornaLinkAlarm();
    // Opened after both wizards are done, so an edit holds no transaction while the user types.
    // For a new plant or group the caller's transaction already surrounds this one.
    DbTransaction transaction(*g_Connection);
    m_Group.SaveDataInADORS(Criterion(m_CurrentIDGruppo));
    if (mode == ModeEdit) {
        set.SaveDataInADORS(Criterion(m_CurrentIDGruppo));
        // On an RS485 plant the group with relative address 1 is the master: its main parameters
        // are passed on to the other groups of the plant. An edit of another group stays with that
        // group.
        if ((m_Group.TipoComunicazione() == CGruppoMaster::LocalRs485 ||
             m_Group.TipoComunicazione() == CGruppoMaster::RemoteRs485) &&
            m_Group.NetworkAdd() == 1) {
            if (m_Group.StartNetworkAdd() != oldStart &&
                m_Group.TipoImpianto() == CGruppoMaster::ComplexPlant)
                ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Update_StartNetworkAdd,
                                          {m_Group.StartNetworkAdd(), m_CurrentIDImpianto});
            g_Trace->BugMessage(QStringLiteral("Modificato parametri gruppo MASTER"));
            g_Trace->BugMessage(QStringLiteral(
                "Si procede all'aggiornamento dei parametri CQdxMMainParameter sugli altri gruppi"));
            // The list holds the groups of the current plant, so it serves as the set of ids. The
            // edited group is passed over, since it was saved above.
            for (int i = 0; i < lvGruppi->topLevelItemCount(); ++i) {
                const qint32 other = CListView::ID(lvGruppi->topLevelItem(i));
                if (other != m_CurrentIDGruppo)
                    set.AggiornaQdxMMainParameter(other);
            }
        }
    } else {
        set.SaveDataInADORS(m_CurrentIDGruppo);
    }
    transaction.Commit();
    // Follows the commit, so the list does not show addresses that were never stored.
    if (mode == ModeEdit)
        PropagateMasterGroup(oldStart);
    return true;
}

// The list follows a changed start address of a plant on the local network.
void FGestioneImpianti::PropagateMasterGroup(qint16 oldStart) {
    if (m_Group.TipoComunicazione() != CGruppoMaster::LocalRs485 || m_Group.NetworkAdd() != 1 ||
        m_Group.StartNetworkAdd() == oldStart)
        return;
    for (int i = 0; i < lvGruppi->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvGruppi->topLevelItem(i);
        // A text that is not a number is left as it is.
        bool number = false;
        const int shown = row->text(1).toInt(&number);
        if (number)
            row->setText(1, QString::number(shown - oldStart + m_Group.StartNetworkAdd()));
    }
}

void FGestioneImpianti::DeletePlantCommand() {
    // The command removes every group of the plant: each protected one must be opened.
    if (!CheckPlantPassword(m_CurrentIDImpianto))
        return;
    if (!AskYesNo(this, TextRemovePlant))
        return;
    DeletePlant();
}

void FGestioneImpianti::DeletePlant() {
    const qint32 removed = m_CurrentIDImpianto;
    ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Canc_Impianto, {removed});
    // Noted before the row goes, to select a neighbour afterwards.
    const int index = lvImpianti->indexOfTopLevelItem(RowOf(lvImpianti, removed));
    m_lvImpianti->RemoveRow(removed);
    if (m_lvImpianti->TotalRow() == 0) {
        // With no plant left no selection follows that would clear the rest, so the ids, the group
        // list and its title are reset here.
        m_CurrentIDImpianto = -1;
        m_CurrentIDGruppo = -1;
        m_lvGruppi->RemoveAllRow();
        lblTitlelvGruppi->clear();
        UpdatePlantToolbar();
        UpdateGroupToolbar();
        return;
    }
    // The row that moves up takes the selection. After the last one it is the row before: removing
    // index 2 of three leaves two rows, and min(2, 1) gives 1.
    const int next = std::min(index, lvImpianti->topLevelItemCount() - 1);
    m_lvImpianti->setSelectID(CListView::ID(lvImpianti->topLevelItem(std::max(0, next))));
    if (m_CurrentIDImpianto == removed)
        m_lvImpianti_Click();
    UpdateGroupToolbar();
}

void FGestioneImpianti::DeleteGroup() {
    if (!CheckGroupPassword(m_CurrentIDGruppo))
        return;
    // A plant without groups is not kept, so removing its last group means removing the plant,
    // after a question of its own.
    if (m_lvGruppi->TotalRow() == 1) {
        if (AskYesNo(this, TextRemoveLastGroup))
            DeletePlant();
        return;
    }
    // The addresses passed to RemoveGroup have to be the stored ones, not those of an abandoned
    // edit.
    LoadCurrentGroup();
    const qint32 removed = m_CurrentIDGruppo;
    ArchiveCatalogue::RemoveGroup(*g_Connection, m_CurrentIDImpianto, removed, m_Group.NetworkAdd(),
                                  m_Group.NextNetworkAdd(), m_Group.TipoComunicazione());
    if (m_Group.TipoComunicazione() == CGruppoMaster::LocalRs485) {
        const qint16 removedAddress = m_Group.RealNetworkAdd();
        for (int i = 0; i < lvGruppi->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = lvGruppi->topLevelItem(i);
            bool number = false;
            const int shown = row->text(1).toInt(&number);
            // The addresses above the removed one move down by one: after removing 11 from 10, 11
            // and 12, the last is shown as 11.
            if (number && shown > removedAddress)
                row->setText(1, QString::number(shown - 1));
        }
    }
    const int index = lvGruppi->indexOfTopLevelItem(RowOf(lvGruppi, removed));
    m_lvGruppi->RemoveRow(removed);
    // The removed id must not stay current; -1 also lets the test below tell whether the selection
    // raised its click.
    m_CurrentIDGruppo = -1;
    if (m_lvGruppi->TotalRow() > 0) {
        const int next = std::min(index, lvGruppi->topLevelItemCount() - 1);
        m_lvGruppi->setSelectID(CListView::ID(lvGruppi->topLevelItem(std::max(0, next))));
        if (m_CurrentIDGruppo == -1)
            m_lvGruppi_Click();
    }
    UpdateGroupToolbar();
}

// The dialog alone, no wizard: it keeps the title it gives itself.
void FGestioneImpianti::ShowPrintOptions() {
    FOption dialog;
    dialog.setFormType(IWizardPage::DialogForm);
    dialog.SetData(m_Option);
    dialog.ShowModal();
    // The dialog edits its own data, and m_Option takes it over only on confirmation. The options
    // reach storage when the window closes.
    if (dialog.ButtonRet() == IWizardPage::RetEnd)
        dialog.GetData(m_Option);
}

void FGestioneImpianti::PlantLabelEdited(bool& cancel, QString& newString) {
    if (newString.trimmed().isEmpty()) {
        cancel = true;
        return;
    }
    // Shortened in place, because the text goes back to the list by reference: row and archive
    // then hold the same name.
    newString = newString.left(NameLength);
    try {
        ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Rename_Impianto,
                                  {newString, m_CurrentIDImpianto});
        lblTitlelvGruppi->setText(FormatResString(TextPlantStructure, newString));
    } catch (const std::exception& error) {
        cancel = true;
        // The edit is refused at once, but the report waits for the event loop. Guarded opens a
        // message box and rebuilds the lists, which would remove the row whose editor is still
        // closing. The message is captured as a copy because the exception is gone by then.
        QTimer::singleShot(0, this, [this, message = QString::fromUtf8(error.what())] {
            Guarded("m_lvImpianti_AfterLabelEdit",
                    [&message] { throw ProgramError(ErrorNumber::DriverError, Source, message); });
        });
    }
}

void FGestioneImpianti::GroupLabelEdited(bool& cancel, QString& newString) {
    if (newString.trimmed().isEmpty()) {
        cancel = true;
        return;
    }
    newString = newString.left(NameLength);
    try {
        ArchiveCatalogue::Execute(*g_Connection, ArchiveCatalogue::Rename_Gruppo,
                                  {newString, m_CurrentIDGruppo});
    } catch (const std::exception& error) {
        cancel = true;
        // Delayed for the same reason as in PlantLabelEdited: the rebuild must not take place
        // while the row is still being edited.
        QTimer::singleShot(0, this, [this, message = QString::fromUtf8(error.what())] {
            Guarded("m_lvGruppi_AfterLabelEdit",
                    [&message] { throw ProgramError(ErrorNumber::DriverError, Source, message); });
        });
    }
}

void FGestioneImpianti::ExportPlantCommand() {
    PlantFileCommands::ExportPlant(m_CurrentIDImpianto, m_lvImpianti->Text(), this);
}

void FGestioneImpianti::ImportPlantCommand() {
    const qint32 plant = PlantFileCommands::ImportPlant(this);
    // An id of 0 or less means that no plant was added, and the lists stay as they are.
    if (plant > 0)
        ShowNewPlant(plant);
}

void FGestioneImpianti::PrintGroupCommand() {
    // The plant's name comes from the list: the group record may hold a former plant's.
    GroupPrintout::PrintGroup(m_CurrentIDGruppo, m_lvImpianti->Text(), m_Option, *m_Printer, m_rsHeaderDoc,
                              m_rsGridStyle);
}

void FGestioneImpianti::PrinterPreviewClose() {
    lvImpianti->show();
    m_Printer->hide();
    // The record sets filled for the printout are kept while the preview is open and released
    // here.
    m_rsHeaderDoc.reset();
    m_rsGridStyle.reset();
}

void FGestioneImpianti::SendConfigurationCommand(qint32 action) {
    // The wizard works on the same settings object that the transfer receives below. The null
    // stands for the list of remote telephone numbers, which only the acquisition needs.
    if (!InstrConnectWizard::Run(action, *m_CommConfigConnect, nullptr))
        return;
    // A group send is keyed by the group; the plant's name comes from the list.
    const bool plant = action == 5 || action == 12;
    TransferCommands::SendConfiguration(action, plant ? m_CurrentIDImpianto : m_CurrentIDGruppo,
                                        m_lvImpianti->Text(), m_CommConfigConnect, this);
}

void FGestioneImpianti::ReadPlantCommand() {
    if (!InstrConnectWizard::Run(InstrConnectWizard::ReadAction, *m_CommConfigConnect,
                                 &m_ListRemotePhoneNumber))
        return;
    const std::optional<TransferCommands::NewPlant> plant =
        TransferCommands::ReadPlant(m_CommConfigConnect, m_ListRemotePhoneNumber, this);
    // An empty result means that no new plant came into the archive, so there is nothing to show.
    if (plant)
        ShowNewPlant(plant->IDImpianto);
}

void FGestioneImpianti::ShowNewPlant(qint32 IDImpianto) {
    TableRecordSet rs(*g_Connection);
    ArchiveCatalogue::Open(rs, ArchiveCatalogue::ListaImpianti);
    // The plant is already stored at this point, so its name and type are read back from the
    // archive. If it is missing, the exception reaches Guarded, which rebuilds the lists.
    if (!rs.Find(QStringLiteral("IDImpianto"), IDImpianto))
        throw ProgramError(ErrorNumber::NoCurrentRecord, QStringLiteral("FGestioneImpianti"),
                           QStringLiteral("The plant %1 is not in the archive.").arg(IDImpianto));
    const qint16 kind = qint16(rs.Field(QStringLiteral("m_TipoImpianto")).toInt());
    m_lvImpianti->AddRow(rs.Field(QStringLiteral("m_NomeImpianto")).toString(), IDImpianto, qint16(kind + 1));
    rs.Close();
    // Types 0 to 2 have a picture; the row of another type is left without one.
    if (kind >= 0 && kind <= 2)
        SetRowIcon(lvImpianti, IDImpianto, m_RowIcons[kind]);
    // Makes the selection count as a change, so the click handler fills the group list for the
    // added plant.
    m_CurrentIDImpianto = -1;
    m_lvImpianti->setSelectID(IDImpianto);
    if (m_CurrentIDImpianto != IDImpianto)
        m_lvImpianti_Click();
    UpdatePlantToolbar();
}
