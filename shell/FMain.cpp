/*
 * Runs the main window: its toolbar commands open wizards, and a wizard that is finished saves its
 * settings objects and may start the live view, a download, a reset or the automatic control. The
 * first show restores the place and loads settings, automatic control and archive. m_Busy is held
 * for the length of a command, and a close that meets it is refused; an exit asked for meanwhile
 * is remembered in m_ExitPending and carried out when the command returns. m_Ended lets the
 * program's end be requested once, with the first exit code.
 */
#include "shell/FMain.h"

#include "archive/FGestioneImpianti.h"
#include "common/CKeyReader.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "download/DownloadRun.h"
#include "download/FCommDownloadData.h"
#include "download/FWDownloadImpianto.h"
#include "download/FWEventSetup.h"
#include "download/FWFileDirManager.h"
#include "liveview/FViewVariable.h"
#include "model/ArchiveCatalogue.h"
#include "platform/DbConnection.h"
#include "platform/EndSignal.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "shell/AppAutoStart.h"
#include "shell/AutomaticControl.h"
#include "shell/FAbout.h"
#include "shell/ToolbarPictures.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/FormTexts.h"
#include "ui/FramePlacer.h"
#include "ui/IWizardPage.h"
#include "ui/ProgramFont.h"
#include "wizard/FWCommConfig.h"
#include "wizard/FWResetCmd.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QToolBar>
#include <algorithm>

namespace {
// Layout in twips.
constexpr qint32 MessageHeight = 960;
constexpr qint32 OkWidth = 735;
constexpr qint32 StatusHeight = 372;

const QString PlacementSection = QStringLiteral("Settings");
constexpr int TextOK = 2004;
constexpr int TextArchiveUnusable = 1993;

// The manual and the scheduled wizard name their plant data differently. Both names have to match
// here, or the skipping of the plant page would work in only one of them.
bool IsPlantSelection(const QString& className) {
    return className == QLatin1String("CDownloadImpianto") ||
           className == QLatin1String("CDownloadImpiantoAutomatic");
}

// A stored placement number; text that is no number gives the default.
qint32 StoredNumber(const QString& key, qint32 defaultValue) {
    // The default goes in as text, so a missing setting takes the same path as a stored one. For
    // example " 120 " gives 120, while "12a" or a number too large for 32 bits gives the default
    // and a trace line.
    const QString text = SettingsStore::GetSetting(PlacementSection, key, QString::number(defaultValue));
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    g_Trace->BugMessage(QStringLiteral("Placement %1: stored text \"%2\" is no number, %3 taken")
                            .arg(key, text)
                            .arg(defaultValue));
    return defaultValue;
}
} // namespace

FMain::FMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FMain"));
    // Fixed single border, no maximize box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(ToolbarPictures::ProgramIcon());
    // These objects share their types with the manual set or its defaults, so the class name tells
    // them apart. IsPlantSelection depends on the name of the scheduled plant data.
    m_FileDirManagerConnect.setClassName(QStringLiteral("CFileDirManagerManual"));
    m_CommConfigAutomatic.setClassName(QStringLiteral("CCommConfigAutomatic"));
    m_DownloadImpiantoAutomatic.setClassName(QStringLiteral("CDownloadImpiantoAutomatic"));
    m_FileDirManagerAutomatic.setClassName(QStringLiteral("CFileDirManagerAutomatic"));
    m_EndProgram = [](int code) {
        // Queued: the start-up's event loop may not run yet when the load fails.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };
    // The controls exist before the automatic control gets its reference to this window.
    BuildControls();
    m_Automatic = std::make_unique<AutomaticControl>(*this);
    // The desktop session ends (log-out, shut-down): through the session
    // manager, or by the signal that stops the session's processes.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { EndOfSession(); });
    connect(&EndSignal::instance(), &EndSignal::EndRequested, this, &FMain::EndOfSession);
    // An exit that found the window busy is tried again after each close that SessionEnd reports;
    // it goes through once m_Busy is clear.
    connect(&m_SessionEnd, &SessionEnd::Closed, this, &FMain::EndIfExitPending);
}

FMain::~FMain() {
    // The icon and the timer go before the window they refer to.
    m_Automatic.reset();
}

void FMain::BuildControls() {
    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setIconSize(QSize(24, 24));
    tbToolBar->setMovable(false);
    // The calls set the order on the toolbar. The key is also what ButtonClick compares and what
    // EnableCommands looks up without a null check, so a renamed key has to change in all three
    // places.
    AddButton(QStringLiteral("ViewInstrData"), 430);
    AddButton(QStringLiteral("ActivateControl"), 431);
    AddButton(QStringLiteral("AutomaticDataDownload"), 432);
    AddButton(QStringLiteral("ManualDataDownload"), 433);
    AddButton(QStringLiteral("InstrConfig"), 434);
    AddButton(QStringLiteral("ResetCmd"), 436);
    AddButton(QStringLiteral("About"), 435);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setFrameShape(QFrame::NoFrame);
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = txtMessage->palette();
    // The box takes the button colour as its background, so the read-only text looks like part of
    // the window rather than a field to type in.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, QColor(192, 0, 0));
    txtMessage->setPalette(palette);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &FMain::HideMessage);

    sbStatusBar = new QWidget(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setToolTip(QStringLiteral("Pannello allarmi generali"));
    sbStatusBarText = new QLabel(sbStatusBar);
    sbStatusBarText->setObjectName(QStringLiteral("sbStatusBarText"));

    ApplyProgramFont(this);
    // Copied after ApplyProgramFont, so that the bold face is derived from the program font.
    QFont bold = cmdOK->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    cmdOK->setFont(bold);
    // A first layout at the default width. RestorePlacement repeats it with the stored width
    // before the window is first shown.
    ApplyLayout(Twips::ToPixels(5900, logicalDpiX()));
}

void FMain::AddButton(const QString& key, int tooltip) {
    QAction* action = tbToolBar->addAction(ToolbarPictures::Picture(key), QString());
    action->setObjectName(key);
    // The id; the load puts its text in place.
    action->setToolTip(QString::number(tooltip));
    if (QWidget* button = tbToolBar->widgetForAction(action))
        button->setObjectName(key);
    m_Buttons.insert(key, action);
    // The key is captured by value because the connection outlives the parameter.
    connect(action, &QAction::triggered, this, [this, key] { ButtonClick(key); });
}

// Places the controls by hand from top to bottom: toolbar, message area, status strip. Heights use
// the vertical dpi and widths the horizontal one. At 96 dpi the OK button is 735 / 15 = 49 pixels
// wide and the message area 960 / 15 = 64 high, so a width of 400 leaves 351 for the text.
void FMain::ApplyLayout(int width) {
    const auto y = [this](qint32 twips) { return Twips::ToPixels(twips, logicalDpiY()); };
    const int toolbarHeight = tbToolBar->sizeHint().height();
    const int okWidth = Twips::ToPixels(OkWidth, logicalDpiX());
    tbToolBar->setGeometry(0, 0, width, toolbarHeight);
    txtMessage->setGeometry(sbStatusBar->x(), toolbarHeight, width - okWidth, y(MessageHeight));
    cmdOK->setGeometry(txtMessage->x() + txtMessage->width(), txtMessage->y(), okWidth, txtMessage->height());
    // The message area's space counts whether or not a message is shown.
    const int height = toolbarHeight + y(MessageHeight) + y(StatusHeight);
    sbStatusBar->setGeometry(0, height - y(StatusHeight), width, y(StatusHeight));
    sbStatusBarText->setGeometry(4, 0, width - 8, y(StatusHeight));
    g_Trace->BugMessage(QStringLiteral("Calcolo e dimensionamento dell'altezza di FMain"));
    // The size is fixed, so the user cannot resize the window and no resize handler has to repeat
    // this layout.
    setFixedSize(width, height);
}

void FMain::setVisible(bool visible) {
    // The stored place is read for the first show only. A window hidden and shown again later
    // keeps the place it has by then.
    if (visible && !m_Placed) {
        m_Placed = true;
        RestorePlacement();
    }
    // The stored place is put in force here; the placer says whether it lay
    // off the available areas.
    if (visible && !isVisible() && FramePlacer::BeforeShow(*this))
        g_Trace->BugMessage(QStringLiteral("Posizione della finestra fuori dagli schermi: spostata"));
    QWidget::setVisible(visible);
}

void FMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_Loaded)
        return;
    // Set before the load, not after it: a message box inside Load runs its own event loop, and
    // another show event arriving there must not start a second load.
    m_Loaded = true;
    Guarded(QStringLiteral("Form_Load"), [this] { Load(); });
}

void FMain::Load() {
    g_Trace->BugMessage(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy hh:mm:ss")) +
                        QStringLiteral(" Nuova esecuzione di ") + ProgramInfo::programFileName());
    m_bLoading = true;
    LoadMenuTexts(this);
    LoadToolTipTexts(this);
    g_Trace->BugMessage(QStringLiteral("Form_Load step 1"));
    sbStatusBarText->clear();
    setWindowTitle(ProgramTitle());
    cmdOK->setText(LoadResString(TextOK));
    HideMessage();
    // Comes before the automatic control starts, since the scheduled settings objects are filled
    // here.
    LoadSettings();
    if (AppAutoStart::IsAutoStart())
        StartAutomaticControl();
    g_Trace->BugMessage(QStringLiteral("Form_Load step 2"));
    // On failure the window is already hidden, the automatic control shut down and the exit
    // queued, so the commands are not enabled any more.
    if (!OpenArchive()) {
        m_bLoading = false;
        return;
    }
    EnableCommands();
    m_bLoading = false;
    g_Trace->BugMessage(QStringLiteral("Fine FMain_Load"));
}

void FMain::LoadSettings() {
    g_Trace->BugMessage(QStringLiteral("LoadData m_CommConfigConnect"));
    // The common base lets one loop load all eight objects. A new settings object has to be listed
    // here, or it keeps its initial values at start-up.
    ICopyClass* objects[] = {
        &m_CommConfigConnect,   &m_DownloadImpiantoConnect,   &m_FileDirManagerConnect,   &m_ResetCmdConnect,
        &m_CommConfigAutomatic, &m_DownloadImpiantoAutomatic, &m_FileDirManagerAutomatic, &m_EventSetup};
    for (ICopyClass* object : objects) {
        CKeyReader::LoadTraced(*object, QString());
    }
}

bool FMain::OpenArchive() {
    const QString path = QDir(ProgramInfo::programFolder()).filePath(QStringLiteral("InstrProgram.cfg"));
    QString reason;
    try {
        // A missing connection is thrown as an error so that it takes the same way out as a file
        // that cannot be opened: trace, message, exit.
        if (!g_Connection)
            throw ProgramError(ErrorNumber::ObjectNotSet, QStringLiteral("FMain"),
                               QStringLiteral("no connection object"));
        // An open connection to the same file is kept; one to another path is closed before the
        // archive is opened.
        if (!g_Connection->IsOpen() || g_Connection->Path() != path) {
            g_Connection->Close();
            g_Connection->Open(path);
        }
        // A damaged file shows at its first query.
        CheckPlantTables();
        return true;
    } catch (const ProgramError& error) {
        reason = error.description();
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    }
    g_Trace->BugMessage(QStringLiteral("Archivio non utilizzabile: ") + path + QStringLiteral(" ") + reason);
    if (g_Connection)
        g_Connection->Close();
    // Nothing works without the archive: the program ends, and no
    // scheduled run starts while the message is open.
    m_Ended = true;
    m_Automatic->Shutdown();
    QMessageBox::critical(this, ProgramTitle(), FormatResString(TextArchiveUnusable, path, reason));
    hide();
    m_EndProgram(1);
    return false;
}

// Reads which kinds of plant exist, at the load and again after the plant window. At the load it
// also serves as the first query of the archive, and an exception from it is caught in
// OpenArchive.
void FMain::CheckPlantTables() {
    g_Trace->BugMessage(QStringLiteral("Verifica impianti RS485 nella tabella ") +
                        ArchiveCatalogue::ListaImpiantiRS485);
    m_bImpiantiRS485 = ArchiveCatalogue::RowCount(*g_Connection, ArchiveCatalogue::ListaImpiantiRS485) > 0;
    g_Trace->BugMessage(QStringLiteral("Verifica impianti GSM nella tabella ") +
                        ArchiveCatalogue::ListaImpiantiGSM);
    m_bImpiantiGSM = ArchiveCatalogue::RowCount(*g_Connection, ArchiveCatalogue::ListaImpiantiGSM) > 0;
}

void FMain::EnableCommands() {
    // One row in either table is enough. With both tables empty the live view, the automatic
    // control, the scheduled download and the reset are disabled, while the manual download, the
    // plant window and the about box stay within reach.
    const bool plants = m_bImpiantiGSM || m_bImpiantiRS485;
    for (const char* key : {"ViewInstrData", "ActivateControl", "AutomaticDataDownload", "ResetCmd"})
        m_Buttons.value(QString::fromLatin1(key))->setEnabled(plants);
    for (const char* key : {"ManualDataDownload", "InstrConfig", "About"})
        m_Buttons.value(QString::fromLatin1(key))->setEnabled(true);
}

void FMain::RestorePlacement() {
    const qint32 left = StoredNumber(QStringLiteral("MainLeft"), 100);
    const qint32 top = StoredNumber(QStringLiteral("MainTop"), 100);
    const qint32 width = StoredNumber(QStringLiteral("MainWidth"), 5900);
    const qint32 state = StoredNumber(QStringLiteral("WindowState"), 0);
    // A stored width of zero or less still gives a window of one pixel. The height does not come
    // from the settings, because ApplyLayout works it out.
    ApplyLayout(std::max(1, Twips::ToPixels(width, logicalDpiX())));
    // The place is the frame's. A frame that would lie partly off the
    // available area is moved just enough to lie inside it; the window
    // manager's frame counts once it is known (FramePlacer).
    FramePlacer::At(*this, QPoint(Twips::ToPixels(left, logicalDpiX()), Twips::ToPixels(top, logicalDpiY())));
    // Only a stored 1 has an effect; any other value leaves the window in its normal state.
    if (state == 1)
        setWindowState(Qt::WindowMinimized);
}

void FMain::SavePlacement() {
    const bool minimized = isMinimized();
    // Only a window in its normal state has a place worth keeping. Otherwise the values stored
    // earlier stay as they are, and just the state is written.
    if (windowState() == Qt::WindowNoState) {
        const auto x = [this](int pixels) {
            // Twips keep the place independent of the pixel density: 100 pixels at 96 dpi are
            // stored as 1500 and come back as 125 pixels at 120 dpi.
            return QString::number(Twips::FromPixels(pixels, logicalDpiX()));
        };
        const auto y = [this](int pixels) {
            return QString::number(Twips::FromPixels(pixels, logicalDpiY()));
        };
        // pos() is the corner of the frame, which matches RestorePlacement, where the stored place
        // is the frame's as well.
        SettingsStore::SaveSetting(PlacementSection, QStringLiteral("MainLeft"), x(pos().x()));
        SettingsStore::SaveSetting(PlacementSection, QStringLiteral("MainTop"), y(pos().y()));
        SettingsStore::SaveSetting(PlacementSection, QStringLiteral("MainWidth"), x(width()));
        SettingsStore::SaveSetting(PlacementSection, QStringLiteral("MainHeight"),
                                   y(frameGeometry().height()));
    }
    // A minimised window is stored as 0, so that the next start shows it normally.
    const int state = minimized ? 0 : (isMaximized() ? 2 : 0);
    SettingsStore::SaveSetting(PlacementSection, QStringLiteral("WindowState"), QString::number(state));
}

void FMain::closeEvent(QCloseEvent* event) {
    if (m_Busy.Busy()) {
        // A wizard, a work window or a scheduled run is open: the window
        // closes when it has ended.
        event->ignore();
        return;
    }
    // Skipped when the load never ran, and when the end was already decided, as after an archive
    // that could not be opened.
    if (m_Loaded && !m_Ended)
        SavePlacement();
    // Stops the timer first, so no tick can begin a scheduled run while the program goes down.
    m_Automatic->Shutdown();
    event->accept();
    // Keeps an earlier exit code: after OpenArchive has asked for 1, closing the window does not
    // ask for 0.
    if (!m_Ended) {
        m_Ended = true;
        m_EndProgram(0);
    }
}

void FMain::ExitProgram() {
    // Stays set when the window is busy, which is how EndIfExitPending knows later that a close is
    // still owed.
    m_ExitPending = true;
    if (m_Busy.Busy()) {
        // A question still open gives way; a run ends first.
        m_Automatic->CloseQuestion();
        return;
    }
    // Goes through closeEvent, so the placement is saved and the automatic control shut down as
    // with a close by the user.
    close();
}

void FMain::EndOfSession() {
    g_Trace->BugMessage(QStringLiteral("Fine della sessione"));
    // The windows over this one close one by one; the program ends as soon
    // as the last has returned.
    m_ExitPending = true;
    // The flag above is set first, so that a Closed signal finds the exit pending however early it
    // comes.
    m_SessionEnd.Start();
    ExitProgram();
}

// Without a pending exit this does nothing, so it can follow any command.
void FMain::EndIfExitPending() {
    if (m_ExitPending && !m_Busy.Busy())
        close();
}

void FMain::StartAutomaticControl() {
    m_Automatic->Start();
}

void FMain::StopAutomaticControl() {
    m_Automatic->Stop();
}

void FMain::ShowMessage(const QString& text) {
    // The table's line ends are pairs; the text box wants one.
    QString shown = text;
    // The order copes with repeated line ends. In "a\r\n\r\nb" the first pass turns the inner \n\r
    // into \n, and the second turns the remaining \r\n into \n, which leaves the two line ends
    // that were meant.
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtMessage->setPlainText(shown);
    txtMessage->setVisible(true);
    // The button is shown and hidden together with the text, and its click calls HideMessage. The
    // window keeps its size either way, because ApplyLayout reserves the space.
    cmdOK->setVisible(true);
}

void FMain::HideMessage() {
    txtMessage->clear();
    txtMessage->setVisible(false);
    cmdOK->setVisible(false);
}

void FMain::ShowStatus(const QString& text) {
    sbStatusBarText->setText(text);
}

// Runs work called from Qt event handlers and slots, out of which no exception may pass. An error
// is traced before its box is shown, so the trace has it even while the box is open. By then the
// objects local to the failed work, such as wizard pages, are already destroyed.
void FMain::Guarded(const QString& where, const std::function<void()>& work) {
    try {
        work();
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(where + QStringLiteral(": errore ") + QString::number(error.number()) +
                            QStringLiteral(" ") + error.description());
        QMessageBox::critical(this, ProgramTitle(), error.description());
    } catch (const std::exception& error) {
        g_Trace->BugMessage(where + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        QMessageBox::critical(this, ProgramTitle(), QString::fromUtf8(error.what()));
    }
}

void FMain::ButtonClick(const QString& key) {
    g_Trace->BugMessage(QStringLiteral("ButtonKey=") + key);
    // A click during another command is dropped, not kept for later.
    if (m_Busy.Busy())
        return;
    {
        // The inner block ends this scope before EndIfExitPending is called; with the flag still
        // set, the pending exit would be passed over. An error box from Guarded appears inside the
        // scope, so the window counts as busy until it is closed.
        BusyFlag::Scope busy(m_Busy);
        Guarded(QStringLiteral("tbToolBar_ButtonClick"), [this, &key] {
            if (key == QLatin1String("ActivateControl"))
                StartAutomaticControl();
            else if (key == QLatin1String("AutomaticDataDownload"))
                AutomaticDownloadWizard();
            else if (key == QLatin1String("ManualDataDownload"))
                ManualDownloadWizard();
            else if (key == QLatin1String("ViewInstrData"))
                LiveViewWizard();
            else if (key == QLatin1String("InstrConfig"))
                ShowPlantWindow();
            else if (key == QLatin1String("ResetCmd"))
                ResetWizard();
            else if (key == QLatin1String("About")) {
                FAbout about(this);
                about.exec();
            }
        });
    }
    EndIfExitPending();
}

void FMain::ShowPlantWindow() {
    {
        // The inner block destroys the plant window before the tables are counted again.
        FGestioneImpianti plants(this);
        plants.exec();
    }
    // The user may have added the first plant or removed the last one, so the flags and the
    // buttons follow the tables anew.
    CheckPlantTables();
    EnableCommands();
}

// Shows the pages as one modal sequence and returns true only when the user finished it. The order
// of the pages matters: AfterShowNextTabs and AfterShowBackTabs expect the communication page as
// item 1 and the plant page as item 2. A page may come without data, as the closing page does.
bool FMain::RunWizard(int caption, const std::vector<WizardPage>& pages) {
    CWizardTabs wizard;
    m_WizardInstrConnect = &wizard;
    connect(&wizard, &CWizardTabs::AfterShowNextTabs, this, &FMain::AfterShowNextTabs);
    connect(&wizard, &CWizardTabs::AfterShowBackTabs, this, &FMain::AfterShowBackTabs);
    wizard.setCaption(LoadResString(caption));
    for (const WizardPage& page : pages)
        wizard.Add(page.page, page.data);
    // Unsaved changes of an earlier run are dropped.
    wizard.LoadData(QString());
    // Zero is the finished outcome. With any other result nothing is saved, and the LoadData of
    // the next run drops what was changed.
    const bool ended = wizard.Start() == 0;
    if (ended)
        wizard.SaveData(QString());
    // The pages are locals of the calling method and outlive the wizard, so it lets go of them
    // before it is destroyed.
    wizard.RemoveAll();
    m_WizardInstrConnect = nullptr;
    return ended;
}

// Gives the page the plant flags as they stand now; each wizard makes a new page, so changes from
// the plant window are taken in.
void FMain::PrepareCommPage(FWCommConfig& page, qint32 action) const {
    page.setAction(action);
    page.setbImpiantiGSM(m_bImpiantiGSM);
    page.setbImpiantiRS485(m_bImpiantiRS485);
}

// Live view, manual download and reset work on the same communication and plant objects, so a
// choice saved in one of them is what the next one starts from.
void FMain::LiveViewWizard() {
    FWCommConfig comm;
    PrepareCommPage(comm, FViewVariable::LiveViewAction);
    FWDownloadImpianto plant;
    FWFinalSetupMessage end;
    if (RunWizard(1509,
                  {{&comm, &m_CommConfigConnect}, {&plant, &m_DownloadImpiantoConnect}, {&end, nullptr}}))
        FViewVariable::ShowLiveView(m_CommConfigConnect, m_DownloadImpiantoConnect, this);
}

// Works on the separate automatic objects, so a manual download or a live view does not alter what
// the schedule uses.
void FMain::AutomaticDownloadWizard() {
    FWCommConfig comm;
    PrepareCommPage(comm, DownloadRun::ScheduledDownload);
    FWDownloadImpianto plant;
    FWFileDirManager options;
    options.setAction(DownloadRun::ScheduledDownload);
    FWEventSetup schedule;
    FWFinalSetupMessage end;
    const bool ended = RunWizard(1507, {{&comm, &m_CommConfigAutomatic},
                                        {&plant, &m_DownloadImpiantoAutomatic},
                                        {&options, &m_FileDirManagerAutomatic},
                                        {&schedule, &m_EventSetup},
                                        {&end, nullptr}});
    // The settings are saved in any case once the wizard is finished; the control starts only when
    // the schedule page asked for it.
    if (ended && m_EventSetup.StartAutomaticControl())
        StartAutomaticControl();
}

// The download starts after the wizard has saved its data, and still inside the busy scope of
// ButtonClick, so the main window cannot be closed under it.
void FMain::ManualDownloadWizard() {
    FWCommConfig comm;
    PrepareCommPage(comm, DownloadRun::ManualDownload);
    FWDownloadImpianto plant;
    FWFileDirManager options;
    options.setAction(DownloadRun::ManualDownload);
    FWFinalSetupMessage end;
    if (RunWizard(1506, {{&comm, &m_CommConfigConnect},
                         {&plant, &m_DownloadImpiantoConnect},
                         {&options, &m_FileDirManagerConnect},
                         {&end, nullptr}}))
        RunManualDownload();
}

void FMain::ResetWizard() {
    FWCommConfig comm;
    PrepareCommPage(comm, DownloadRun::ResetRun);
    FWDownloadImpianto plant;
    FWResetCmd reset;
    FWFinalSetupMessage end;
    if (RunWizard(1508, {{&comm, &m_CommConfigConnect},
                         {&plant, &m_DownloadImpiantoConnect},
                         {&reset, &m_ResetCmdConnect},
                         {&end, nullptr}}))
        RunResetCommands();
}

void FMain::RunManualDownload() {
    FCommDownloadData::Execute(this, m_CommConfigConnect, m_DownloadImpiantoConnect, &m_FileDirManagerConnect,
                               DownloadRun::ManualDownload);
}

void FMain::RunResetCommands() {
    // No command was chosen, so no communication window is opened.
    if (m_ResetCmdConnect.ListResetCmd() == 0)
        return;
    // A reset has no file options, hence the null pointer in their place.
    FCommDownloadData::Execute(this, m_CommConfigConnect, m_DownloadImpiantoConnect, nullptr,
                               DownloadRun::ResetRun, m_ResetCmdConnect.ListResetCmd());
}

// Runs when the wizard moves forward, and can change the page it lands on through iTabs. It reads
// the communication data from the wizard's own collection, because the settings objects are
// written only after the last page.
void FMain::AfterShowNextTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName) {
    g_Trace->BugMessage(QStringLiteral("AfterShowNextTabs ") + ClassName);
    CCommConfig comm;
    CollData.Item(1)->GetData(comm);
    if (!IsPlantSelection(ClassName))
        return;
    // For example, going on from page 1 would show plant page 2; the increment leads to page 3
    // instead.
    if (comm.InterfaceType() == CCommConfig::DirectRS485) {
        // Wired to one group: there is no plant to choose.
        ++iTabs;
        return;
    }
    // Read, changed and written back as a whole, so that only the interface type changes and the
    // rest of the plant selection is kept.
    CDownloadImpianto selection;
    CollData.Item(2)->GetData(selection);
    selection.setInterfaceType(comm.InterfaceType());
    CollData.Item(2)->SetData(selection);
}

void FMain::AfterShowBackTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName) {
    g_Trace->BugMessage(QStringLiteral("AfterShowBackTabs ") + ClassName);
    CCommConfig comm;
    CollData.Item(1)->GetData(comm);
    // The mirror of the forward step: going back from page 3 would land on plant page 2 and ends
    // on page 1. Both tests have to agree, or a page skipped on the way forward would turn up on
    // the way back.
    if (IsPlantSelection(ClassName) && comm.InterfaceType() == CCommConfig::DirectRS485)
        --iTabs;
}
