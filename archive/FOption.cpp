/*
 * Shows the options on three stacked panels below a tab strip and moves them between the controls
 * and m_Option. BuildControls creates the panels and then connects the signals, AfterLoad sets the
 * texts and the first tab, DataToControls shows the stored values and ControlsToData writes the
 * edited ones back. The hour lists depend on the clock format: each change of that list rebuilds
 * both from the stored hours. Codes without a matching entry go through ShowStored, and a list
 * without a selection leaves the stored code alone through Selected.
 */
#include "archive/FOption.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "wizard/CParameterPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>

namespace {
constexpr int TextCaption = 2060;
// Same order as picTabs, so that entry i names the tab that shows panel i.
constexpr int TextTabs[FOption::TabCount] = {2061, 2070, 2080};
constexpr int TextPictureFilter = 2062;
constexpr qint16 HoursPerDay = 24;
constexpr qint32 AmPmFormat = 1;

constexpr qint32 WindowHeight = 5550;
constexpr qint32 PanelLeft = 120;
constexpr qint32 PanelTop = 480;
constexpr qint32 PanelWidth = 9975;
constexpr qint32 PanelHeight = 4455;
// A label and its list on one row of a frame.
constexpr qint32 LabelLeft = 240;
constexpr qint32 LabelWidth = 3600;
constexpr qint32 ListLeft = 3960;
constexpr qint32 ListWidth = 3600;
constexpr qint32 ListHeight = 315;

template <typename T> T* Named(T* control, const char* name) {
    return CParameterPage::Named(control, QString::fromLatin1(name));
}

QComboBox* List(QWidget* parent, const char* name, qint32 top) {
    return Named(CWizardPage::Make<QComboBox>(parent, ListLeft, top, ListWidth, ListHeight), name);
}

// A label with its string id and a list on the row at `top`; the list's wrapper.
CComboBox* Row(QObject* owner, QWidget* frame, const char* label, int id, const char* list, qint32 top) {
    // The label starts a little below the top edge of the list so that the two texts sit at about
    // the same height.
    CParameterPage::Caption(frame, QString::fromLatin1(label), id, LabelLeft, top + 60, LabelWidth);
    return CParameterPage::WrapList(owner, List(frame, list, top));
}

// A filter of the common file dialog ("text|patterns|text|patterns", the
// patterns separated by ";") in the form of Qt's file dialog.
QStringList FileDialogFilters(const QString& filter) {
    // Matches a closing bracket group at the end of the text, such as " (*.bmp)". It is removed
    // because the patterns are put in brackets again below, and would otherwise appear twice.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Texts and patterns come in pairs, and a last part without a partner is ignored. "Images
    // (*.bmp;*.jpg)|*.bmp;*.jpg" becomes the single filter "Images (*.bmp *.jpg)", since Qt
    // separates patterns with spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        text.remove(shownPatterns);
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(text.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

// The item code of the list's selection; `stored` when the list shows none
// (an empty list).
qint16 Selected(const CComboBox& list, qint16 stored) {
    return list.Value() < 0 ? stored : qint16(list.ItemData());
}
} // namespace

FOption::FOption(QObject* parent) : CWizardPage(parent) {}

QString FOption::HourText(qint16 hour, qint32 clockFormat) {
    // Pads with a zero to two digits: 7 gives "07".
    const auto twoDigits = [](int h) { return QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')); };
    if (clockFormat != AmPmFormat)
        return twoDigits(hour);
    // Noon still counts as AM here: 12 gives "AM 12" and 13 gives "PM 01". The text is for display
    // only; the lists carry the hour 0..23 as the item code, so the stored value does not depend
    // on the format.
    return hour <= 12 ? QStringLiteral("AM ") + twoDigits(hour)
                      : QStringLiteral("PM ") + twoDigits(hour - 12);
}

CWizardPage::Layout FOption::PageLayout() const {
    Layout layout;
    layout.height = WindowHeight;
    // No title line: the tab strip heads the window.
    layout.title = QRect(0, 0, 0, 0);
    return layout;
}

void FOption::BeforeLoad() {
    g_Trace->BugMessage(QStringLiteral("Load form:") + LoadResString(TextCaption));
}

void FOption::BuildControls(QWidget* window) {
    tsOption = Named(Make<QTabBar>(window, PanelLeft, 120, PanelWidth, 360), "tsOption");
    tsOption->setExpanding(false);
    // The tabs are added without text to fix their number and order; AfterLoad sets the texts by
    // index.
    for (int i = 0; i < TabCount; ++i)
        tsOption->addTab(QString());
    const char* panelNames[TabCount] = {"picTabs0", "picTabs1", "picTabs2"};
    // The three panels lie in the same place, and ShowSelectedPanel keeps one of them visible at a
    // time.
    for (int i = 0; i < TabCount; ++i) {
        auto* panel =
            Named(Make<QFrame>(window, PanelLeft, PanelTop, PanelWidth, PanelHeight), panelNames[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        picTabs[i] = panel;
    }
    BuildHeaderPanel(picTabs[0]);
    BuildInternationalPanel(picTabs[1]);
    BuildDaylightPanel(picTabs[2]);

    // The signals are connected after all panels exist, because the handlers use controls from
    // them without a check. Adding the tabs and the list entries above therefore runs no handler.
    connect(tsOption, &QTabBar::currentChanged, this,
            [this] { Guarded("tsOption_Click", [this] { ShowSelectedPanel(); }); });
    connect(chkIntestazione, &QCheckBox::toggled, this,
            [this] { Guarded("chkIntestazione_Click", [this] { UpdateHeaderEnables(); }); });
    connect(chkNote, &QCheckBox::toggled, this,
            [this] { Guarded("chkNote_Click", [this] { UpdateNoteEnables(); }); });
    connect(cmdCercaIntestazione, &QPushButton::clicked, this,
            [this] { Guarded("cmdCercaIntestazione_Click", [this] { BrowseHeaderPicture(); }); });
    connect(m_ClockFormat, &CComboBox::Change, this,
            [this] { Guarded("m_ClockFormat_Change", [this] { FillHourCombos(); }); });
}

void FOption::BuildHeaderPanel(QWidget* panel) {
    chkIntestazione = Named(Tagged(Make<QCheckBox>(panel, 240, 180, 4500, 285), 2063), "chkIntestazione");
    frmPercorsoIntestazione = CParameterPage::TaggedFrame(panel, QStringLiteral("frmPercorsoIntestazione"),
                                                          2064, 240, 540, 9480, 795);
    txtPathIntestazione =
        Named(Make<QLineEdit>(frmPercorsoIntestazione, 120, 330, 8640, 315), "txtPathIntestazione");
    cmdCercaIntestazione =
        Named(Make<QPushButton>(frmPercorsoIntestazione, 8880, 315, 480, 345), "cmdCercaIntestazione");
    cmdCercaIntestazione->setText(QStringLiteral("..."));
    cmdCercaIntestazione->setAutoDefault(false);

    // The footnote frame is headed by its switch, which stays usable while the frame is off.
    frmNote = Named(Make<QGroupBox>(panel, 240, 1500, 9480, 2160), "frmNote");
    // The switch is a child of the panel, not of frmNote: disabling a group box disables its
    // children too, and the switch could then not turn the notes on again. It is created after the
    // frame so that it lies on top of the border.
    chkNote = Named(Make<QCheckBox>(panel, 360, 1440, 255, 255), "chkNote");
    // The label also lies over the frame's border, and its filled background keeps the line from
    // running through the text.
    CParameterPage::Caption(panel, QStringLiteral("lblNote"), 2065, 660, 1455, 3000)
        ->setAutoFillBackground(true);
    txtNota1 = Named(Make<QPlainTextEdit>(frmNote, 120, 360, 9240, 780), "txtNota1");
    txtNota2 = Named(Make<QPlainTextEdit>(frmNote, 120, 1260, 9240, 780), "txtNota2");
    chkNumPagine = Named(Tagged(Make<QCheckBox>(panel, 240, 3840, 4500, 285), 2066), "chkNumPagine");
    chkNote->setAutoFillBackground(true);
}

void FOption::BuildInternationalPanel(QWidget* panel) {
    QGroupBox* frame =
        CParameterPage::TaggedFrame(panel, QStringLiteral("frmInternazionale"), 2070, 240, 180, 9480, 1455);
    // The panel owns the list wrappers, while the labels and lists themselves are children of the
    // frame.
    m_ClockFormat = Row(panel, frame, "lblDataFormat", 2071, "cmbDataFormat", 360);
    m_ClockFormat->AddItemFromResource(2073, 2074);
    m_UnitaIngFormat = Row(panel, frame, "lblUnitaIngFormat", 2072, "cmbUnitaIngFormat", 840);
    m_UnitaIngFormat->AddItemFromResource(2075, 2076);
}

void FOption::BuildDaylightPanel(QWidget* panel) {
    QGroupBox* frame =
        CParameterPage::TaggedFrame(panel, QStringLiteral("frmSolareLegale"), 2081, 240, 180, 9480, 3375);
    // Rows are 480 apart: row 0 starts at 360 and row 5 at 2760, which leaves the last list, 315
    // high, inside the frame of 3375.
    const auto top = [](int row) { return 360 + 480 * row; };
    m_MonthSolLeg = Row(panel, frame, "lblMonthSolLeg", 2082, "cmbMonthSolLeg", top(0));
    m_SundaySolLeg = Row(panel, frame, "lblSundaySolLeg", 2083, "cmbSundaySolLeg", top(1));
    m_HourSolLeg = Row(panel, frame, "lblHourSolLeg", 2084, "cmbHourSolLeg", top(2));
    m_MonthLegSol = Row(panel, frame, "lblMonthLegSol", 2085, "cmbMonthLegSol", top(3));
    m_SundayLegSol = Row(panel, frame, "lblSundayLegSol", 2086, "cmbSundayLegSol", top(4));
    m_HourLegSol = Row(panel, frame, "lblHourLegSol", 2087, "cmbHourLegSol", top(5));
    // Both month lists take the same range of twelve string ids, so the same choice means the same
    // month in either of them.
    for (CComboBox* months : {m_MonthSolLeg.data(), m_MonthLegSol.data()})
        months->AddItemFromResource(2090, 2101);
    for (CComboBox* sundays : {m_SundaySolLeg.data(), m_SundayLegSol.data()})
        sundays->AddItemFromResource(2110, 2114);
}

void FOption::AfterLoad() {
    lblTitle()->hide();
    QWidget* window = Window();
    window->setWindowTitle(LoadResString(TextCaption));
    for (int i = 0; i < TabCount; ++i)
        tsOption->setTabText(i, LoadResString(TextTabs[i]));
    // The first tab is normally current already, and then no currentChanged is sent. The direct
    // call below makes sure that the other two panels are hidden.
    tsOption->setCurrentIndex(0);
    ShowSelectedPanel();
}

void FOption::ShowSelectedPanel() {
    // The guarded pointers are null once their widgets are destroyed, so a late tab signal does no
    // harm. Without the tab strip, no panel is shown.
    for (int i = 0; i < TabCount; ++i)
        if (picTabs[i])
            picTabs[i]->setVisible(tsOption && i == tsOption->currentIndex());
}

void FOption::UpdateHeaderEnables() {
    // Only the enabled state changes. The path stays in its field, so switching the header off and
    // on again does not lose it.
    const bool on = chkIntestazione->isChecked();
    frmPercorsoIntestazione->setEnabled(on);
    txtPathIntestazione->setEnabled(on);
    cmdCercaIntestazione->setEnabled(on);
}

void FOption::UpdateNoteEnables() {
    // As with the header, both texts are kept while the notes are off.
    const bool on = chkNote->isChecked();
    frmNote->setEnabled(on);
    txtNota1->setEnabled(on);
    txtNota2->setEnabled(on);
}

void FOption::FillHourCombo(CComboBox& list, qint16 storedHour) {
    // With no format selected the hours are shown as for format 0, "00" to "23".
    const qint32 format = m_ClockFormat->Value() < 0 ? 0 : m_ClockFormat->ItemData();
    // Clearing also drops the selection, so the stored hour has to be selected again once the 24
    // entries are in.
    list.ClearAllItem();
    for (qint16 hour = 0; hour < HoursPerDay; ++hour)
        list.AddText(HourText(hour, format), hour);
    ShowStored(list, storedHour, list.Control()->objectName());
}

// A stored code no entry carries (a value edited outside the program) is
// shown as the first entry, which OK then stores.
void FOption::ShowStored(CComboBox& list, qint16 stored, const QString& what) {
    // The trace gets the stored code and the code now shown in its place. In an empty list nothing
    // can be shown, and the stored code is passed for both.
    if (!list.ShowItemData(stored))
        CParameterPage::TraceShownAs(what, stored, list.Value() < 0 ? stored : qint16(list.ItemData()));
}

void FOption::FillHourCombos() {
    // The stored hours, not the ones picked before the format changed.
    FillHourCombo(*m_HourSolLeg, m_Option.HourSolarToLegal());
    FillHourCombo(*m_HourLegSol, m_Option.HourLegalToSolar());
}

void FOption::BrowseHeaderPicture() {
    QFileDialog dialog(Window());
    dialog.setObjectName(QStringLiteral("dlgCercaIntestazione"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The resource string holds the filters in the "|" form, which Qt does not understand, so they
    // are converted first.
    dialog.setNameFilters(FileDialogFilters(LoadResString(TextPictureFilter)));
    // The dialog runs its own event loop, during which the page's controls can be destroyed. The
    // path field is therefore checked again before it is used.
    if (dialog.exec() != QDialog::Accepted || !txtPathIntestazione)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    // This changes the field only; m_Option gets the path in ControlsToData.
    txtPathIntestazione->setText(files.first());
    txtPathIntestazione->setFocus(Qt::OtherFocusReason);
}

void FOption::DataToControls() {
    chkIntestazione->setChecked(m_Option.PrintHeaderPage());
    // setChecked sends toggled only when the state really changes. If the box already has the
    // stored state, the handler does not run, so the enabled states are set here directly. The
    // same holds for the notes below.
    UpdateHeaderEnables();
    txtPathIntestazione->setText(m_Option.HeaderPagePath());
    chkNote->setChecked(m_Option.PrintNotePiePagina());
    UpdateNoteEnables();
    txtNota1->setPlainText(m_Option.NotePiePagina1());
    txtNota2->setPlainText(m_Option.NotePiePagina2());
    chkNumPagine->setChecked(m_Option.PrintPageNumber());
    const COption& o = m_Option;
    ShowStored(*m_UnitaIngFormat, o.UnitaIngFormat(), QStringLiteral("UnitaIngFormat"));
    // Its Change fills the hour lists.
    ShowStored(*m_ClockFormat, o.ClockFormat(), QStringLiteral("ClockFormat"));
    ShowStored(*m_MonthSolLeg, o.MonthSolarToLegal(), QStringLiteral("MonthSolarToLegal"));
    ShowStored(*m_SundaySolLeg, o.SundaySolarToLegal(), QStringLiteral("SundaySolarToLegal"));
    // The hour lists have their entries only after the clock format has been shown, so the hours
    // must come after it. Shown earlier, they would be looked up in an empty list.
    ShowStored(*m_HourSolLeg, o.HourSolarToLegal(), QStringLiteral("HourSolarToLegal"));
    ShowStored(*m_MonthLegSol, o.MonthLegalToSolar(), QStringLiteral("MonthLegalToSolar"));
    ShowStored(*m_SundayLegSol, o.SundayLegalToSolar(), QStringLiteral("SundayLegalToSolar"));
    ShowStored(*m_HourLegSol, o.HourLegalToSolar(), QStringLiteral("HourLegalToSolar"));
}

void FOption::ControlsToData() {
    COption& o = m_Option;
    o.setPrintHeaderPage(chkIntestazione->isChecked());
    // The path and the two notes are stored even when their switches are off, so that they are
    // back when the option is turned on again.
    o.setHeaderPagePath(txtPathIntestazione->text());
    o.setPrintNotePiePagina(chkNote->isChecked());
    o.setNotePiePagina1(txtNota1->toPlainText());
    o.setNotePiePagina2(txtNota2->toPlainText());
    o.setPrintPageNumber(chkNumPagine->isChecked());
    // Each stored code is passed as the fallback, so a list without a selection writes back the
    // value that was already there.
    o.setUnitaIngFormat(Selected(*m_UnitaIngFormat, o.UnitaIngFormat()));
    o.setClockFormat(Selected(*m_ClockFormat, o.ClockFormat()));
    o.setMonthSolarToLegal(Selected(*m_MonthSolLeg, o.MonthSolarToLegal()));
    o.setSundaySolarToLegal(Selected(*m_SundaySolLeg, o.SundaySolarToLegal()));
    o.setHourSolarToLegal(Selected(*m_HourSolLeg, o.HourSolarToLegal()));
    o.setMonthLegalToSolar(Selected(*m_MonthLegSol, o.MonthLegalToSolar()));
    o.setSundayLegalToSolar(Selected(*m_SundayLegSol, o.SundayLegalToSolar()));
    o.setHourLegalToSolar(Selected(*m_HourLegSol, o.HourLegalToSolar()));
}
