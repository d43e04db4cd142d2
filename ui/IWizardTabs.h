#pragma once

#include "ui/KeyedCollection.h"

#include <QString>
#include <QVariant>

class ICopyClass;
class IWizardPage;

using WizardPages = KeyedCollection<IWizardPage>;
using WizardData = KeyedCollection<ICopyClass>;

// The object that hands a wizard its own pages and data objects and answers
// the wizard's calls at every step. Its own members do nothing.
class IWizardTabs {
public:
    virtual ~IWizardTabs() = default;

    // The pages in step order and their data objects, paired by position.
    virtual WizardPages* CollTab() { return nullptr; }
    virtual WizardData* CollData() { return nullptr; }
    virtual void SaveDataInADORS(const QVariant& v);
    virtual void LoadDataFromADORS(const QVariant& v);
    // iTabs may be moved by the hook.
    virtual void BeforeShowTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);
    virtual void AfterShowNextTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);
    virtual void AfterShowBackTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName);
    virtual void ButtonNext(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData);
    virtual void ButtonBack(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData);
    virtual void ButtonOk(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData);
};
