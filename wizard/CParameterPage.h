#pragma once

#include "ui/CComboBox.h"
#include "ui/CTextDigitSpin.h"
#include "ui/CWizardPage.h"
#include "wizard/BoxValue.h"

#include <QString>

class CLinkAlarm;
class COptionButton;
class QComboBox;
class QGroupBox;
class QLabel;
class UpDownArrows;

// What the parameter pages share beyond the page protocol: the alarm-link
// lists and the showing of stored values in controls. The window, the button
// sets, the button states and the buttons come from CWizardPage; the private
// data copy from CParameterPageOf.
//
// A stored value that a control cannot show is never passed on silently: the
// control shows the nearest value it offers (the first entry of a list or
// group, the limit of a numeric box), the trace says so, and leaving the page
// stores what is shown.
class CParameterPage : public CWizardPage {
    Q_OBJECT
public:
    using CWizardPage::CWizardPage;

    // The borderless box that holds a frame's controls, at left, top (twips)
    // of the frame and reaching to its right and bottom edges.
    static QWidget* Inner(QGroupBox* frame, qint32 left, qint32 top);
    template <typename T> static T* Named(T* control, const QString& name) {
        control->setObjectName(name);
        return control;
    }
    // A frame and a label (one line high) with their string ids and names.
    static QGroupBox* TaggedFrame(QWidget* parent, const QString& name, qint32 id, qint32 left, qint32 top,
                                  qint32 width, qint32 height);
    static QLabel* Caption(QWidget* parent, const QString& name, qint32 id, qint32 left, qint32 top,
                           qint32 width);
    // A list wrapper over the combo box, owned by `owner`.
    static CComboBox* WrapList(QObject* owner, QComboBox* list);
    // The spinner of a numeric box, at the size its wrapper places inside the box.
    static UpDownArrows* Spinner(QWidget* parent);
    // Frame captions and labels bold, every other control not.
    static void BoldFramesAndLabels(QWidget* window);
    // Traces that a stored value is shown (and will be stored) as another.
    static void TraceShownAs(const QString& what, qint32 stored, qint32 shown);

protected:
    // Fills the list anew from the group's link table: "No alarm" (0), the
    // virtual alarm (1) when asked for, then every alarm output. Without a
    // table the list holds "No alarm" alone.
    static void LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm* link, bool bVirtualAlarm);
    static void LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm& link, bool bVirtualAlarm);
    // Selects the entry with this item code; the first entry when none carries it.
    // `what` names the stored key in the trace (the list's name when null).
    static void ShowByCode(CComboBox& cb, qint32 code, const char* what = nullptr);
    // Selects the entry at this position; the first entry for a position the list lacks.
    static void ShowByPosition(CComboBox& cb, qint32 position, const char* what = nullptr);
    // Selects the option at this position; the first option for a position
    // outside 0..count-1. A disabled option keeps the selection the group
    // has (the wrapper's rule), which is traced too.
    static void ShowByPosition(COptionButton& group, qint32 position, qint16 count, const char* what);
    // Selects the option with this item code; for a code no option carries,
    // the group's rule (the ticked option while it can be chosen, else the
    // first that can); a replacement is traced.
    static void ShowByCode(COptionButton& group, qint32 code, const char* what);
    // Shows the value, brought within the box's limits.
    static void ShowNumber(CTextDigitSpin& box, qint32 value, const char* what);
    // The same with the list's Change events off.
    static void ShowByCodeQuietly(CComboBox& cb, qint32 code);
    // The shorter button states of the pages without a check on their
    // buttons' states: the default button is left alone.
    void UpdateButtonsUnchecked();

    // The boxes of the one alarm slot and the one module error that a
    // bus-module page shows at a time (string and environment modules).
    struct AlarmSlotControls {
        CComboBox* link;
        CTextDigitSpin* setPoint1;
        CTextDigitSpin* setPoint2;
        CTextDigitSpin* delay;
        CComboBox* errorLink;
    };
    // Gives the set-point boxes the scale of the slot.
    template <typename TData>
    static void ScaleAlarmSlot(const TData& data, qint16 slot, const AlarmSlotControls& c) {
        float m = 1.0f;
        QString df, ui;
        qint16 minimo = 0, massimo = 9999;
        data.GetSetPointParameter(slot, m, df, ui, minimo, massimo);
        BoxValue::Scale(*c.setPoint1, m, df, ui, minimo, massimo);
        BoxValue::Scale(*c.setPoint2, m, df, ui, minimo, massimo);
    }
    template <typename TData>
    static void ShowAlarmSlot(const TData& data, qint16 slot, qint16 error, const AlarmSlotControls& c) {
        ShowByCodeQuietly(*c.link, data.AlarmLink(slot));
        const QString at = QStringLiteral(", slot %1").arg(slot);
        BoxValue::Show(*c.setPoint1, data.SetPoint1(slot), QStringLiteral("SetPoint1") + at);
        BoxValue::Show(*c.setPoint2, data.SetPoint2(slot), QStringLiteral("SetPoint2") + at);
        BoxValue::Show(*c.delay, data.Delay(slot), QStringLiteral("Delay") + at);
        ShowByCodeQuietly(*c.errorLink, data.AlarmLinkModuleError(error));
    }
    template <typename TData>
    static void StoreAlarmSlot(TData& data, qint16 slot, qint16 error, const AlarmSlotControls& c) {
        data.setAlarmLink(slot, static_cast<qint16>(c.link->ItemData()));
        data.setSetPoint1(slot, c.setPoint1->Value());
        data.setSetPoint2(slot, c.setPoint2->ValueInt());
        data.setDelay(slot, c.delay->ValueInt());
        data.setAlarmLinkModuleError(error, static_cast<qint16>(c.errorLink->ItemData()));
    }
};
