#pragma once

#include <QtGlobal>

class ICopyClass;
class QWidget;

// What a wizard reaches of a page. The page object lives as long as its owner
// keeps it; its window is created (loaded) when first needed and destroyed each
// time the page closes it, while the page's state and data copy live on.
class IWizardPage {
public:
    // How the page was left.
    enum ButtonCode : qint32 { RetEnd = 0, RetCancel = 1, RetNext = 2, RetBack = 3 };
    // Button sets.
    enum FormKind : qint32 { DialogForm = 0, WizardForm = 1 };

    virtual ~IWizardPage() = default;

    virtual void Create() {}
    virtual qint32 FormType() const = 0;
    virtual void setFormType(qint32 ft) = 0;
    virtual qint32 ButtonRet() const = 0;
    virtual bool FirstTab() const = 0;
    virtual void setFirstTab(bool b) = 0;
    virtual bool LastTab() const = 0;
    virtual void setLastTab(bool b) = 0;
    virtual bool ShortcutToEnd() const = 0;
    virtual void setShortcutToEnd(bool b) = 0;
    // Copy the private data into Dst / take Src as the private data. An object
    // of another class is left alone.
    virtual void GetData(ICopyClass& Dst) = 0;
    virtual void SetData(const ICopyClass& Src) = 0;

    // The page's window, loaded when it does not exist yet (not shown).
    virtual QWidget* Window() = 0;
    // Shows the window modally and returns when the page has closed it.
    virtual void ShowModal() = 0;
    // Closes and destroys the window, if any, without touching ButtonRet.
    virtual void Unload() = 0;
};
