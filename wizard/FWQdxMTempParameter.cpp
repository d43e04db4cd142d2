/*
 * Edits how two input channels are used, with an alarm for each temperature probe and one for
 * probe errors. BuildControls creates the widgets and wrappers, PrepareControls fills what depends
 * on the data, and DataToControls shows the stored values before it applies the enables. These
 * work in levels: the channel function opens or closes the whole temperature part, the connected
 * probes decide which alarm links can be used, and a link decides whether its set-points and delay
 * can be edited. The change handlers and EnableTempInputs share these rules, so they must run from
 * the outer level to the inner one.
 */
#include "wizard/FWQdxMTempParameter.h"

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"
#include "ui/COptionButton.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {
constexpr qint16 ProbeNone = CQdxMTempParameter::NoProbe;
constexpr qint16 ProbeOnlyOnInput1 = CQdxMTempParameter::ProbeOnInput1;
constexpr qint16 ProbeOnlyOnInput2 = CQdxMTempParameter::ProbeOnInput2;

} // namespace

FWQdxMTempParameter::FWQdxMTempParameter(QObject* parent) : CParameterPageOf<CQdxMTempParameter>(parent) {}

CWizardPage::Layout FWQdxMTempParameter::PageLayout() const {
    // Only the height differs from the default layout, to make room for the stacked frames.
    Layout layout;
    layout.height = 9045;
    return layout;
}

void FWQdxMTempParameter::BuildControls(QWidget* window) {
    frmFunctInputChannel =
        TaggedFrame(window, QStringLiteral("frmFunctInputChannel"), 1216, 1110, 900, 7995, 1005);
    QWidget* box = Inner(frmFunctInputChannel, 150, 240);
    QRadioButton* options[2];
    // The order of the two options matters: they are added without codes and told apart by
    // position, and position 1 is the one that opens the temperature inputs.
    for (int i = 0; i < 2; ++i)
        options[i] = Named(Tagged(Make<QRadioButton>(box, 60, 60 + 315 * i, 7425, 250), 1217 + i),
                           QStringLiteral("optFunctInputChannel%1").arg(i));

    frmSetupTemp = TaggedFrame(window, QStringLiteral("frmSetupTemp"), 1215, 1110, 1980, 7995, 6405);
    QWidget* setup = Inner(frmSetupTemp, 60, 240);
    frmProbeConnect = TaggedFrame(setup, QStringLiteral("frmProbeConnect"), 1208, 60, 30, 3795, 768);
    box = Inner(frmProbeConnect, 60, 240);
    auto* cmbProbeConnect = Named(Make<QComboBox>(box, 30, 60, 3570, 315), QStringLiteral("cmbProbeConnect"));
    frmProbeType = TaggedFrame(setup, QStringLiteral("frmProbeType"), 1191, 3990, 30, 3795, 768);
    box = Inner(frmProbeType, 60, 240);
    auto* cmbProbeTempType =
        Named(Make<QComboBox>(box, 30, 60, 3570, 315), QStringLiteral("cmbProbeTempType"));

    // The two alarm frames must exist before BuildProbeAlarm, which puts its controls inside them.
    m_Ch1.frame = TaggedFrame(setup, QStringLiteral("frmAlarmSetupProbe1"), 1200, 60, 832, 7725, 1860);
    m_Ch2.frame = TaggedFrame(setup, QStringLiteral("frmAlarmSetupProbe2"), 1205, 60, 2726, 7725, 1860);

    frmErrorType = TaggedFrame(setup, QStringLiteral("frmErrorType"), 1370, 60, 4620, 7725, 1455);
    box = Inner(frmErrorType, 60, 240);
    Label11 = Caption(box, QStringLiteral("Label11"), 1372, 30, 30, 4395);
    txtError = Named(Make<QPlainTextEdit>(box, 30, 270, 6015, 435), QStringLiteral("txtError"));
    txtError->setFrameShape(QFrame::NoFrame);
    // The text box serves as a label for a longer message: read-only, without frame or scroll bar,
    // and in the button colour so that it blends into the page.
    txtError->setReadOnly(true);
    txtError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtError->setStyleSheet(QStringLiteral("QPlainTextEdit { background: palette(button); }"));
    Label12 = Caption(box, QStringLiteral("Label12"), 1373, 30, 840, 3675);
    auto* cmbErrorTypeAlarmLink =
        Named(Make<QComboBox>(box, 4230, 735, 1815, 315), QStringLiteral("cmbErrorTypeAlarmLink"));

    // The wrappers, in the order they are filled.
    m_FunctInputChannel = new COptionButton(window);
    m_FunctInputChannel->Create(frmFunctInputChannel);
    for (QRadioButton* option : options)
        m_FunctInputChannel->AddOptionButton(option, COptionButton::NoCode);
    m_ProbeConnect = WrapList(window, cmbProbeConnect);
    m_ProbeConnect->AddItemFromResource(1209, 1212);
    m_ProbeTempType = WrapList(window, cmbProbeTempType);
    m_ProbeTempType->AddItemFromResource(1192, 1195);
    // Creates m_Ch1.link and m_Ch2.link, so it has to come before the connections below that use
    // them.
    BuildProbeAlarm(m_Ch1, window, 1);
    BuildProbeAlarm(m_Ch2, window, 2);
    m_ErrorTypeAlarmLink = WrapList(window, cmbErrorTypeAlarmLink);

    connect(m_FunctInputChannel, &COptionButton::Change, this,
            [this] { Guarded("m_FunctInputChannel_Change", [this] { m_FunctInputChannel_Change(); }); });
    connect(m_ProbeConnect, &CComboBox::Change, this,
            [this] { Guarded("m_ProbeConnect_Change", [this] { m_ProbeConnect_Change(); }); });
    connect(m_Ch1.link, &CComboBox::Change, this,
            [this] { Guarded("m_Ch1AlarmLink_Change", [this] { LinkChange(m_Ch1); }); });
    connect(m_Ch2.link, &CComboBox::Change, this,
            [this] { Guarded("m_Ch2AlarmLink_Change", [this] { LinkChange(m_Ch2); }); });
}

// Builds the same set of controls for either probe; input, 1 or 2, only picks object names and
// label widths. For input 1 the list is named "cmbCh1AlarmLink". The wrappers get the page window
// as owner, not the frame.
void FWQdxMTempParameter::BuildProbeAlarm(ProbeAlarm& alarm, QWidget* owner, int input) {
    QWidget* box = Inner(alarm.frame, 60, 240);
    const bool first = input == 1;
    const qint32 labelWidth = first ? 4755 : 4815;
    alarm.linkLabel =
        Caption(box, QString::fromLatin1(first ? "Label3" : "Label8"), 1201, 120, 150, first ? 4035 : 4005);
    auto* list =
        Named(Make<QComboBox>(box, 4200, 45, 1845, 315), QStringLiteral("cmbCh%1AlarmLink").arg(input));
    alarm.setPointALabel =
        Caption(box, QString::fromLatin1(first ? "Label1" : "Label7"), 1202, 120, 525, labelWidth);
    auto* setPointA =
        Named(Make<QLineEdit>(box, 4920, 420, 1125, 315), QStringLiteral("txtCh%1SetPoint1").arg(input));
    alarm.setPointBLabel =
        Caption(box, QString::fromLatin1(first ? "Label2" : "Label6"), 1203, 120, 885, labelWidth);
    auto* setPointB =
        Named(Make<QLineEdit>(box, 4920, 780, 1125, 315), QStringLiteral("txtCh%1SetPoint2").arg(input));
    alarm.delayLabel =
        Caption(box, QString::fromLatin1(first ? "Label5" : "Label4"), 1204, 120, 1230, labelWidth);
    auto* delay =
        Named(Make<QLineEdit>(box, 4920, 1125, 1125, 315), QStringLiteral("txtCh%1Delay").arg(input));

    alarm.link = WrapList(owner, list);
    const auto spin = [owner](QLineEdit* text, QWidget* parent, qint32 min, qint32 max) {
        auto* wrapper = new CTextDigitSpin(owner);
        wrapper->Create(text, Spinner(parent), min, max, 1, false, true);
        return wrapper;
    };
    // The set-points are whole numbers with a factor of 0.1 and one decimal, so 255 reads as 25.5
    // and the limits -600 and 4000 stand for -60.0 and 400.0.
    alarm.setPointA = spin(setPointA, box, -600, 4000);
    alarm.setPointB = spin(setPointB, box, -600, 4000);
    for (CTextDigitSpin* setPoint : {alarm.setPointA.data(), alarm.setPointB.data()}) {
        setPoint->setMoltiplicatore(0.1F);
        setPoint->setDataFormat(QStringLiteral("##0.0"));
    }
    // The delay keeps whole seconds, from 0 up to 3600, which is one hour.
    alarm.delay = spin(delay, box, 0, 3600);
    alarm.delay->setUnitaMisura(QStringLiteral("s"));
}

void FWQdxMTempParameter::AfterLoad() {
    BoldFramesAndLabels(Window());
    lblTitle()->setText(LoadResString(1190));
    txtError->setPlainText(LoadResString(1061));
}

void FWQdxMTempParameter::PrepareControls() {
    // These lists come from the link alarms in the data, so they are filled here and not in
    // BuildControls. They must be ready before DataToControls looks up the stored links in them.
    const CQdxMTempParameter& data = Data();
    LoadAlarmLinkList(*m_Ch1.link, data.LinkAlarm(), true);
    LoadAlarmLinkList(*m_Ch2.link, data.LinkAlarm(), true);
    // Only the unit text changes with PVUnitaIng; the set-point numbers are not converted here.
    const QString unit = LoadResString(data.PVUnitaIng() != 0 ? 2601 : 2600);
    for (ProbeAlarm* alarm : {&m_Ch1, &m_Ch2}) {
        alarm->setPointA->setUnitaMisura(unit);
        alarm->setPointB->setUnitaMisura(unit);
    }
    LoadAlarmLinkList(*m_ErrorTypeAlarmLink, data.LinkAlarm(), false);
}

void FWQdxMTempParameter::DataToControls() {
    const CQdxMTempParameter& data = Data();
    // The change event is held back because m_ProbeConnect_Change would work on links that still
    // show earlier values. The handler's rules are applied at the end, once the stored values are
    // in place.
    m_ProbeConnect->setEnableEvent(false);
    ShowByCode(*m_ProbeConnect, data.ProbeConnect());
    m_ProbeConnect->setEnableEvent(true);
    ShowByCode(*m_ProbeTempType, data.ProbeTempType());
    const auto show = [](ProbeAlarm& alarm, qint16 link, qint16 a, qint16 b, qint16 delay) {
        ShowByCode(*alarm.link, link);
        ShowNumber(*alarm.setPointA, a, "SetPoint1");
        ShowNumber(*alarm.setPointB, b, "SetPoint2");
        ShowNumber(*alarm.delay, delay, "Delay");
    };
    show(m_Ch1, data.Ch1AlarmLink(), data.Ch1SetPoint1(), data.Ch1SetPoint2(), data.Ch1Delay());
    show(m_Ch2, data.Ch2AlarmLink(), data.Ch2SetPoint1(), data.Ch2SetPoint2(), data.Ch2Delay());
    ShowByCode(*m_ErrorTypeAlarmLink, data.AlarmLinkProbeError());
    // Shown last, so that the enables which follow it find the probes and links already filled. If
    // the function is 1, the call below also sets the link of a missing probe to 0, even when the
    // data held another link.
    ShowByPosition(*m_FunctInputChannel, data.FunctInputChannel(), 2, "FunctInputChannel");
    // The enables of the whole page follow the function shown, also when the
    // option was already selected.
    m_FunctInputChannel_Change();
}

void FWQdxMTempParameter::Activated() {
    const CQdxMTempParameter& data = Data();
    if (data.SourceACEnergy() == 0 && data.DCACEfficiencyEnable() == 1) {
        // The pulse input counts the AC energy: no temperature inputs.
        const qint16 before = m_FunctInputChannel->Value();
        m_FunctInputChannel->Activate(1, false);
        if (before == 1)
            TraceShownAs(QStringLiteral("FunctInputChannel (pulse input in use)"), before,
                         m_FunctInputChannel->Value());
    }
}

void FWQdxMTempParameter::ControlsToData() {
    // Greyed controls are read as well, so set-points and delays of an unused alarm keep their
    // numbers in the data. The list codes are cast to qint16 and therefore have to fit 16 bits.
    CQdxMTempParameter& data = Data();
    data.setFunctInputChannel(m_FunctInputChannel->Value());
    data.setProbeConnect(static_cast<qint16>(m_ProbeConnect->ItemData()));
    data.setProbeTempType(static_cast<qint16>(m_ProbeTempType->ItemData()));
    data.setCh1AlarmLink(static_cast<qint16>(m_Ch1.link->ItemData()));
    data.setCh1SetPoint1(m_Ch1.setPointA->ValueInt());
    data.setCh1SetPoint2(m_Ch1.setPointB->ValueInt());
    data.setCh1Delay(m_Ch1.delay->ValueInt());
    data.setCh2AlarmLink(static_cast<qint16>(m_Ch2.link->ItemData()));
    data.setCh2SetPoint1(m_Ch2.setPointA->ValueInt());
    data.setCh2SetPoint2(m_Ch2.setPointB->ValueInt());
    data.setCh2Delay(m_Ch2.delay->ValueInt());
    data.setAlarmLinkProbeError(static_cast<qint16>(m_ErrorTypeAlarmLink->ItemData()));
}

void FWQdxMTempParameter::m_FunctInputChannel_Change() {
    EnableTempInputs(m_FunctInputChannel->Value() == 1);
}

void FWQdxMTempParameter::EnableTempInputs(bool on) {
    // In Qt a child that was disabled on its own stays disabled when its parent is enabled again.
    // The frames alone are therefore not enough, and the controls are switched one by one too.
    for (QWidget* frame : {frmSetupTemp, frmProbeConnect, frmProbeType})
        frame->setEnabled(on);
    m_ProbeConnect->setEnabled(on);
    m_ProbeTempType->setEnabled(on);
    m_Ch1.frame->setEnabled(on);
    m_Ch2.frame->setEnabled(on);
    if (on) {
        // Runs after the general enabling above, which would otherwise undo its finer choice for
        // the probe type. LinkChange follows because this call may have reset a link, and the
        // set-points depend on the link that is left.
        m_ProbeConnect_Change();
        LinkChange(m_Ch1);
        LinkChange(m_Ch2);
    } else {
        // Closing the temperature part greys the controls but leaves their values, so switching
        // the function back shows the same links and set-points.
        DisableProbeAlarm(m_Ch1);
        DisableProbeAlarm(m_Ch2);
        for (QWidget* control : {static_cast<QWidget*>(Label11), static_cast<QWidget*>(txtError),
                                 static_cast<QWidget*>(Label12)})
            control->setEnabled(false);
        m_ErrorTypeAlarmLink->setEnabled(false);
    }
    frmErrorType->setEnabled(on);
}

void FWQdxMTempParameter::DisableProbeAlarm(ProbeAlarm& alarm) {
    for (QLabel* label : {alarm.setPointALabel, alarm.setPointBLabel, alarm.linkLabel, alarm.delayLabel})
        label->setEnabled(false);
    alarm.link->setEnabled(false);
    for (CTextDigitSpin* box : {alarm.setPointA, alarm.setPointB, alarm.delay})
        box->setEnabled(false);
}

void FWQdxMTempParameter::m_ProbeConnect_Change() {
    // A probe counts as present unless the code is "none" or names only the other input. With
    // ProbeOnInput1 the first link stays usable and the second is disabled and set to 0; with
    // NoProbe both are, and the probe error link too.
    const qint32 code = m_ProbeConnect->ItemData();
    m_ProbeTempType->setEnabled(code != ProbeNone);
    const auto probe = [](ProbeAlarm& alarm, bool present) {
        alarm.linkLabel->setEnabled(present);
        alarm.link->setEnabled(present);
        // The link is reset, not just greyed, so that ControlsToData does not store the old output
        // for a missing probe. Choosing the probe again does not bring the earlier link back.
        if (!present)
            alarm.link->setValue(0);
    };
    probe(m_Ch1, code != ProbeNone && code != ProbeOnlyOnInput2);
    probe(m_Ch2, code != ProbeNone && code != ProbeOnlyOnInput1);
    const bool anyProbe = code != ProbeNone;
    for (QWidget* control :
         {static_cast<QWidget*>(Label11), static_cast<QWidget*>(txtError), static_cast<QWidget*>(Label12)})
        control->setEnabled(anyProbe);
    m_ErrorTypeAlarmLink->setEnabled(anyProbe);
    if (!anyProbe)
        m_ErrorTypeAlarmLink->setValue(0);
}

void FWQdxMTempParameter::LinkChange(ProbeAlarm& alarm) {
    // Without an alarm link the set-points and delay have no use and are greyed, with their
    // numbers kept. The link list and its label are left alone, since they follow the connected
    // probes.
    const bool linked = alarm.link->ItemData() != CLinkAlarm::NoAlarmCode;
    for (QLabel* label : {alarm.setPointALabel, alarm.setPointBLabel, alarm.delayLabel})
        label->setEnabled(linked);
    for (CTextDigitSpin* box : {alarm.setPointA, alarm.setPointB, alarm.delay})
        box->setEnabled(linked);
}
