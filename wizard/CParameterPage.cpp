/*
 * Shared helpers with which wizard pages fill their controls from stored data, build captions and
 * frames, and set the navigation buttons. The Show functions follow one pattern: put the stored
 * value into the control, read back what it really shows, and trace a difference, because the page
 * later stores what is shown. Lists and option groups can each be set by position or by code.
 */
#include "wizard/CParameterPage.h"

#include "wizard/BoxValue.h"
#include "wizard/PageFrame.h"

#include "common/CTraceCode.h"
#include "model/CLinkAlarm.h"
#include "ui/CComboBox.h"
#include "ui/COptionButton.h"
#include "ui/CTextDigitSpin.h"
#include "ui/UpDownArrows.h"

#include <QComboBox>
#include <limits>
#include <QGroupBox>
#include <QLabel>

#include <QPushButton>

void CParameterPage::LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm& link, bool bVirtualAlarm) {
    // Emptied first, so that loading again does not leave the former entries in the list.
    cb.ClearAllItem();
    link.CaricaListAlarmLink(cb, bVirtualAlarm);
}

void CParameterPage::LoadAlarmLinkList(CComboBox& cb, const CLinkAlarm* link, bool bVirtualAlarm) {
    // Stands in for a null table, so the list is still cleared and loaded from a default-built
    // one. It is made once and shared by later calls.
    static const CLinkAlarm noOutputs;
    LoadAlarmLinkList(cb, link ? *link : noOutputs, bVirtualAlarm);
}

namespace {
// What a trace of a list names: the stored key when the page gives it, else the list.
QString ListName(const CComboBox& cb, const char* what) {
    if (what)
        return QString::fromLatin1(what);
    return cb.Control() ? cb.Control()->objectName() : QString();
}
} // namespace

void CParameterPage::ShowByCode(CComboBox& cb, qint32 code, const char* what) {
    // With no entry selected, Value() is below 0 and there is no shown code to report, so nothing
    // is traced.
    if (!cb.ShowItemData(code) && cb.Value() >= 0)
        TraceShownAs(ListName(cb, what), code, cb.ItemData());
}

void CParameterPage::ShowByPosition(CComboBox& cb, qint32 position, const char* what) {
    // Valid positions run from 0 to ListCount() - 1; in a list of 3, position 3 falls back to
    // entry 0 and is traced.
    if (position >= 0 && position < cb.ListCount()) {
        cb.setValue(static_cast<qint16>(position));
        return;
    }
    cb.setValue(0);
    TraceShownAs(ListName(cb, what), position, cb.Value());
}

void CParameterPage::ShowByPosition(COptionButton& group, qint32 position, qint16 count, const char* what) {
    // The range is checked on the 32-bit value before the cast, since 65537 would otherwise narrow
    // to 1 and pass as a valid option.
    const qint16 wanted = position >= 0 && position < count ? static_cast<qint16>(position) : 0;
    group.setValue(wanted);
    const qint16 shown = group.Value();
    if (shown != position)
        TraceShownAs(QString::fromLatin1(what), position, shown);
}

void CParameterPage::ShowByCode(COptionButton& group, qint32 code, const char* what) {
    // Codes that do not fit 16 bits are kept out, as 70000 would narrow to 4464 and could select a
    // wrong option. NoCode is the group's own marker, so a stored value equal to it is not looked
    // up either.
    const bool fits = code >= std::numeric_limits<qint16>::min() && code <= std::numeric_limits<qint16>::max() &&
                      code != COptionButton::NoCode;
    if (fits)
        group.setItemData(static_cast<qint16>(code));
    else
        group.setValue(0);
    // Read back in both cases, so a code that fits but is not the one the group ends up showing is
    // traced as well.
    const qint16 shown = group.ItemData();
    if (shown != code)
        TraceShownAs(QString::fromLatin1(what), code, shown);
}

void CParameterPage::ShowNumber(CTextDigitSpin& box, qint32 value, const char* what) {
    BoxValue::Show(box, value, QString::fromLatin1(what));
}

void CParameterPage::TraceShownAs(const QString& what, qint32 stored, qint32 shown) {
    g_Trace->BugMessage(
        QStringLiteral("%1: stored value %2 shown and stored as %3").arg(what).arg(stored).arg(shown));
}

QWidget* CParameterPage::Inner(QGroupBox* frame, qint32 left, qint32 top) {
    return PageFrame::Inner(frame, left, top);
}

void CParameterPage::BoldFramesAndLabels(QWidget* window) {
    PageFrame::BoldCaptions(window);
}

UpDownArrows* CParameterPage::Spinner(QWidget* parent) {
    auto* spinner = new UpDownArrows(parent);
    spinner->resize(16, 20);
    return spinner;
}

QGroupBox* CParameterPage::TaggedFrame(QWidget* parent, const QString& name, qint32 id, qint32 left,
                                       qint32 top, qint32 width, qint32 height) {
    return Named(Tagged(Make<QGroupBox>(parent, left, top, width, height), id), name);
}

QLabel* CParameterPage::Caption(QWidget* parent, const QString& name, qint32 id, qint32 left, qint32 top,
                                qint32 width) {
    return Named(Tagged(Make<QLabel>(parent, left, top, width, 210), id), name);
}

CComboBox* CParameterPage::WrapList(QObject* owner, QComboBox* list) {
    auto* wrapper = new CComboBox(owner);
    wrapper->Create(list);
    return wrapper;
}

// Events are off while the entry is set, so showing stored data does not look like a choice by the
// user. They are on afterwards, whatever their state was before the call.
void CParameterPage::ShowByCodeQuietly(CComboBox& cb, qint32 code) {
    cb.setEnableEvent(false);
    ShowByCode(cb, code);
    cb.setEnableEvent(true);
}

// Without an End button nothing is touched, so the other two buttons are only used when that one
// exists.
void CParameterPage::UpdateButtonsUnchecked() {
    if (!cmdEnd())
        return;
    // The general rule comes first; on the last tab the branch below overrides it, so the wizard
    // can be finished there even when ShortcutToEnd() is false.
    cmdEnd()->setEnabled(ShortcutToEnd());
    if (FirstTab()) {
        cmdBack()->setEnabled(false);
        cmdNext()->setEnabled(true);
    } else if (LastTab()) {
        cmdEnd()->setEnabled(true);
        cmdBack()->setEnabled(true);
        cmdNext()->setEnabled(false);
    } else {
        cmdBack()->setEnabled(true);
        cmdNext()->setEnabled(true);
    }
}
