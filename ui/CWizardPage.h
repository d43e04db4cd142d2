#pragma once

#include "ui/IWizardPage.h"

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>

class PageWindow;

// What every wizard page shares: the window with its title and the two
// button sets, the load and activate steps, the button states and the
// buttons' meaning. A page adds its controls, its data copy and its rules.
//
// Load (each time the window is created): BeforeLoad, the common controls and
// BuildControls, program font, texts from tags and tooltips, the title at 12
// points, button captions, the separator, the button set, then AfterLoad.
// Activate (each show): PrepareControls, DataToControls, UpdateButtons, Activated.
class CWizardPage : public QObject, public IWizardPage {
    Q_OBJECT
public:
    explicit CWizardPage(QObject* parent = nullptr);
    ~CWizardPage() override;

    qint32 FormType() const override { return m_FormType; }
    void setFormType(qint32 ft) override;
    qint32 ButtonRet() const override { return m_ButtonRet; }
    bool FirstTab() const override { return m_FirstTab; }
    void setFirstTab(bool b) override { m_FirstTab = b; }
    bool LastTab() const override { return m_LastTab; }
    void setLastTab(bool b) override { m_LastTab = b; }
    bool ShortcutToEnd() const override { return m_ShortcutToEnd; }
    void setShortcutToEnd(bool b) override { m_ShortcutToEnd = b; }

    QWidget* Window() override;
    void ShowModal() override;
    void Unload() override;

    // The controls every page has; null while the window is not loaded.
    QLabel* lblTitle() const { return m_Title; }
    QPushButton* cmdCancel() const { return m_Cancel; }
    QPushButton* cmdBack() const { return m_Back; }
    QPushButton* cmdNext() const { return m_Next; }
    QPushButton* cmdEnd() const { return m_End; }
    QPushButton* cmdDialogOk() const { return m_DialogOk; }
    QPushButton* cmdDialogCancel() const { return m_DialogCancel; }
    QWidget* pbCommand() const { return m_Bar; }

    // Places a control at left, top, width x height in twips of its parent.
    static void Place(QWidget* control, qint32 left, qint32 top, qint32 width, qint32 height);
    template <typename T>
    static T* Make(QWidget* parent, qint32 left, qint32 top, qint32 width, qint32 height) {
        auto* control = new T(parent);
        Place(control, left, top, width, height);
        return control;
    }
    // The same, named, for the windows that are no pages.
    template <typename T>
    static T* Make(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width, qint32 height) {
        T* control = Make<T>(parent, left, top, width, height);
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }
    template <typename T> static T* Tagged(T* control, qint32 id) {
        control->setProperty("tag", QString::number(id));
        return control;
    }

protected:
    // Twips of the window and of the places that differ between pages.
    struct Layout {
        qint32 width = 10215;
        qint32 height = 6540;
        QRect title{225, 150, 9765, 615};
        qint32 dialogOkLeft = 3607;
        qint32 dialogCancelLeft = 5512;
    };
    virtual Layout PageLayout() const { return {}; }

    virtual void BeforeLoad() {}
    virtual void BuildControls(QWidget* window) = 0;
    virtual void AfterLoad() {}
    virtual void PrepareControls() {}
    virtual void DataToControls() = 0;
    virtual void ControlsToData() = 0;
    virtual bool ValidateData() { return true; }
    // The check a button runs before it stores and closes; a page whose Back
    // leaves without its check answers true for RetBack.
    virtual bool CheckOnLeave(qint32 code) {
        Q_UNUSED(code);
        return ValidateData();
    }
    // The button states of the protocol.
    virtual void UpdateButtons();
    // What a page adds to every show, after UpdateButtons.
    virtual void Activated() {}
    // After the window is destroyed: drop what pointed into it.
    virtual void ReleaseControls() {}

    // The user changed a setting: End is no longer offered before the last page.
    void UserChanged();
    // Traces a failure of a handler and tells the user; no exception leaves a slot.
    void ReportFailure(const char* where, const std::exception* error);
    template <typename F> void Guarded(const char* where, F&& body) {
        try {
            body();
        } catch (const std::exception& error) {
            ReportFailure(where, &error);
        } catch (...) {
            ReportFailure(where, nullptr);
        }
    }

private:
    void Load();
    void BuildCommon(QWidget* window);
    void ApplyFormType();
    void Leave(qint32 code);
    void CancelPressed();

    QPointer<PageWindow> m_Window;
    QPointer<QLabel> m_Title;
    QPointer<QWidget> m_Bar;
    QPointer<QFrame> m_Separator;
    QPointer<QPushButton> m_Cancel, m_Back, m_Next, m_End, m_DialogOk, m_DialogCancel;
    qint32 m_ButtonRet = RetCancel;
    qint32 m_FormType = WizardForm;
    bool m_FirstTab = false;
    bool m_LastTab = false;
    bool m_ShortcutToEnd = false;
};
