#pragma once

#include "common/Global.h"
#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"
#include "wizard/CParameterPageOf.h"
#include "wizard/PageFrame.h"

#include <QByteArray>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QSignalBlocker>
#include <QTabBar>

// A bus-module page with alarm slots (the string and the environment
// modules): a tab strip of the slots over the frame of the one shown (its
// link, two set-points and a delay), and a tab strip of the module errors
// over the text and the link of the one shown. Every show starts on the first
// slot and the first error. The page places the strips, says which slots
// may be linked and which have set-points, and keeps the shown slot's values
// with its own (ShowSlotValues, StoreSlotValues).
template <typename TData> class AlarmSlotPageOf : public CParameterPageOf<TData> {
public:
    using CParameterPageOf<TData>::CParameterPageOf;

protected:
    // The names of the slot strip and frame, and of the slot's link in the
    // trace of a failed change.
    struct FrameNames {
        const char* slotTabs;
        const char* slotFrame;
        const char* link;
    };
    // The places of the strips and frames, in twips: the slot strip at left,
    // top, width, the error strip 2505 under it; each frame 375 under the top
    // of its strip, frameInset in from its left, 180 narrower; the error's
    // link list at errorLinkLeft in its frame.
    struct FramePlaces {
        qint32 left;
        qint32 top;
        qint32 width;
        qint32 frameInset;
        qint32 errorLinkLeft;
    };

    // The slot's link list may be chosen; when not, it shows "No alarm".
    virtual bool SlotLinkOffered() = 0;
    // The shown slot has set-points (when it is linked).
    virtual bool SlotHasSetPoints() { return true; }

    // Builds the strips and frames, in the page's order of building; the
    // error's text is left for the page to colour.
    void BuildAlarmFrames(QWidget* window, const FrameNames& names, int slotCount, int errorCount,
                          const FramePlaces& places) {
        m_SlotClick = QByteArray(names.slotTabs) + "_Click";
        m_LinkChange = QByteArray(names.link) + "_Change";
        const qint32 errorTop = places.top + 2505;
        const QRect slotFrame(places.left + places.frameInset, places.top + 375, places.width - 180, 1950);
        const QRect errorFrame(slotFrame.left(), errorTop + 375, slotFrame.width(), 1455);
        m_SlotTabs =
            MakeTabs(window, names.slotTabs, QRect(places.left, places.top, places.width, 2415), slotCount);
        m_SlotFrame = MakeFrame(window, slotFrame);
        m_SlotFrame->setObjectName(QString::fromLatin1(names.slotFrame));
        QWidget* box = PageFrame::Inner(m_SlotFrame);
        // The boxes stand flush with the frame's right edge.
        const qint32 right = slotFrame.width();
        m_LinkLabel = MakeLabel(box, 120, 150, 4395, 1231);
        m_LinkList = MakeList(box, "cmbAlarmLink", right - 2145, 45);
        m_SetPoint1Label = MakeLabel(box, 120, 525, 5025, 1232);
        m_SetPoint1Box = PageFrame::Box(box, "txtSetPoint1", right - 1605, 420, 1272);
        m_SetPoint2Label = MakeLabel(box, 120, 915, 5025, 1233);
        m_SetPoint2Box = PageFrame::Box(box, "txtSetPoint2", right - 1605, 810, 1272);
        m_DelayLabel = MakeLabel(box, 120, 1290, 5025, 1234);
        m_DelayBox = PageFrame::Box(box, "txtDelay", right - 1245, 1185, 912);

        m_ErrorTabs =
            MakeTabs(window, "tsAlarmType", QRect(places.left, errorTop, places.width, 1905), errorCount);
        box = PageFrame::Inner(CWizardPage::Tagged(MakeFrame(window, errorFrame), 1370));
        MakeLabel(box, 30, 30, 4395, 1372);
        m_ErrorText = CWizardPage::Make<QPlainTextEdit>(box, 30, 270, errorFrame.width() - 180, 435);
        m_ErrorText->setObjectName(QStringLiteral("txtError"));
        m_ErrorText->setReadOnly(true);
        m_ErrorText->setFrameShape(QFrame::NoFrame);
        m_ErrorText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        MakeLabel(box, 30, 840, 4395, 1373);
        m_ErrorList = MakeList(box, "cmbErrorTypeAlarmLink", places.errorLinkLeft, 735);
    }

    // Wraps the lists and boxes, where the page wraps its other controls.
    void WrapAlarmFrames(QWidget* window) {
        m_AlarmLink = new CComboBox(window);
        m_AlarmLink->Create(m_LinkList);
        m_SetPoint1 = NumberBox(window, m_SetPoint1Box, 0, 9999);
        m_SetPoint2 = NumberBox(window, m_SetPoint2Box, 0, 9999);
        m_Delay = NumberBox(window, m_DelayBox, 0, 3600);
        m_Delay->setUnitaMisura(QStringLiteral("s."));
        m_ErrorLink = new CComboBox(window);
        m_ErrorLink->Create(m_ErrorList);
    }

    // Connects the strips and the link list, after the page's own connections.
    void ConnectAlarmFrames() {
        QObject::connect(m_AlarmLink, &CComboBox::Change, this,
                         [this] { this->Guarded(m_LinkChange.constData(), [this] { LinkChanged(); }); });
        QObject::connect(m_SlotTabs, &QTabBar::currentChanged, this,
                         [this] { this->Guarded(m_SlotClick.constData(), [this] { ShowSlot(); }); });
        QObject::connect(m_ErrorTabs, &QTabBar::currentChanged, this,
                         [this] { this->Guarded("tsAlarmType_Click", [this] { ShowError(); }); });
    }

    // The wrappers belong to the window and go with it.
    void ReleaseAlarmFrames() {
        m_AlarmLink = m_ErrorLink = nullptr;
        m_SetPoint1 = m_SetPoint2 = m_Delay = nullptr;
    }

    // The tabs' captions, the slots' from firstSlotCaption on, the errors
    // numbered; the errors' texts from firstErrorText on.
    void NameTabs(int firstSlotCaption, int firstErrorText) {
        m_FirstErrorText = firstErrorText;
        for (int i = 0; i < m_SlotTabs->count(); ++i)
            m_SlotTabs->setTabText(i, LoadResString(firstSlotCaption + i));
        for (int i = 0; i < m_ErrorTabs->count(); ++i)
            m_ErrorTabs->setTabText(i, FormatResString(1371, i + 1));
    }

    // The links of the group's table: the virtual alarm for the slots only.
    void LoadLinkLists(const CLinkAlarm& link) {
        CParameterPage::LoadAlarmLinkList(*m_AlarmLink, link, true);
        CParameterPage::LoadAlarmLinkList(*m_ErrorLink, link, false);
    }

    void ScaleShownSlot() { CParameterPage::ScaleAlarmSlot(this->Data(), m_ShownSlot, Controls()); }
    void ShowSlotValues() {
        CParameterPage::ShowAlarmSlot(this->Data(), m_ShownSlot, m_ShownError, Controls());
    }
    void StoreSlotValues() {
        CParameterPage::StoreAlarmSlot(this->Data(), m_ShownSlot, m_ShownError, Controls());
    }

    void Activated() override {
        const QSignalBlocker alarms(m_SlotTabs);
        m_SlotTabs->setCurrentIndex(0);
        ShowSlot();
        const QSignalBlocker errors(m_ErrorTabs);
        m_ErrorTabs->setCurrentIndex(0);
        ShowError();
    }

    // Keeps the slot shown so far and shows the one of the current tab.
    void ShowSlot() {
        this->ControlsToData();
        m_ShownSlot = static_cast<qint16>(m_SlotTabs->currentIndex());
        m_SlotFrame->setTitle(FormatResString(1230, m_SlotTabs->tabText(m_ShownSlot)));
        ScaleShownSlot();
        this->DataToControls();
        const bool offered = SlotLinkOffered();
        m_LinkLabel->setEnabled(offered);
        m_AlarmLink->setEnabled(offered);
        if (!offered)
            m_AlarmLink->setValue(0);
        LinkChanged();
    }

    // The set-points and the delay only for a linked slot.
    void LinkChanged() {
        const bool linked = m_AlarmLink->ItemData() != CLinkAlarm::NoAlarmCode;
        const bool setPoints = SlotHasSetPoints() && linked;
        m_SetPoint1Label->setEnabled(setPoints);
        m_SetPoint1->setEnabled(setPoints);
        m_SetPoint2Label->setEnabled(setPoints);
        m_SetPoint2->setEnabled(setPoints);
        m_DelayLabel->setEnabled(linked);
        m_Delay->setEnabled(linked);
    }

    void ShowError() {
        this->ControlsToData();
        m_ShownError = static_cast<qint16>(m_ErrorTabs->currentIndex());
        m_ErrorText->setPlainText(LoadResString(m_FirstErrorText + m_ShownError));
        this->DataToControls();
    }

    // The wrapper of a numeric box with its spinner, owned by the window.
    static CTextDigitSpin* NumberBox(QWidget* window, QLineEdit* text, qint32 min, qint32 max) {
        auto* wrapper = new CTextDigitSpin(window);
        auto* arrows = new UpDownArrows(text->parentWidget());
        arrows->resize(16, 20);
        wrapper->Create(text, arrows, min, max, 1, false, true);
        return wrapper;
    }

    // The slot and the module error the controls show.
    qint16 m_ShownSlot = 0;
    qint16 m_ShownError = 0;

    QPointer<QTabBar> m_SlotTabs;
    QPointer<QPlainTextEdit> m_ErrorText;
    QPointer<CComboBox> m_AlarmLink, m_ErrorLink;
    QPointer<CTextDigitSpin> m_SetPoint1, m_SetPoint2, m_Delay;

private:
    static QTabBar* MakeTabs(QWidget* window, const char* name, const QRect& at, int count) {
        return PageFrame::Tabs(window, name, at.left(), at.top(), at.width(), at.height(), count);
    }
    static QGroupBox* MakeFrame(QWidget* window, const QRect& at) {
        return CWizardPage::Make<QGroupBox>(window, at.left(), at.top(), at.width(), at.height());
    }
    static QLabel* MakeLabel(QWidget* box, qint32 left, qint32 top, qint32 width, int id) {
        return CWizardPage::Tagged(CWizardPage::Make<QLabel>(box, left, top, width, 210), id);
    }
    static QComboBox* MakeList(QWidget* box, const char* name, qint32 left, qint32 top) {
        return CWizardPage::Make<QComboBox>(box, name, left, top, 1815, 315);
    }

    CParameterPage::AlarmSlotControls Controls() const {
        return CParameterPage::AlarmSlotControls{m_AlarmLink, m_SetPoint1, m_SetPoint2, m_Delay, m_ErrorLink};
    }

    int m_FirstErrorText = 0;
    QByteArray m_SlotClick;
    QByteArray m_LinkChange;
    QPointer<QGroupBox> m_SlotFrame;
    QPointer<QTabBar> m_ErrorTabs;
    QPointer<QLabel> m_LinkLabel, m_SetPoint1Label, m_SetPoint2Label, m_DelayLabel;
    QPointer<QComboBox> m_LinkList, m_ErrorList;
    QPointer<QLineEdit> m_SetPoint1Box, m_SetPoint2Box, m_DelayBox;
};
