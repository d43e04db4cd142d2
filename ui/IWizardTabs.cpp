/*
 * Empty defaults for the wizard's hooks, so that an implementation overrides just those it needs;
 * an iTabs passed by reference comes back unchanged.
 */
#include "ui/IWizardTabs.h"

void IWizardTabs::SaveDataInADORS(const QVariant&) {}
void IWizardTabs::LoadDataFromADORS(const QVariant&) {}
void IWizardTabs::BeforeShowTabs(qint16&, WizardPages&, const QString&) {}
void IWizardTabs::AfterShowNextTabs(qint16&, WizardPages&, const QString&) {}
void IWizardTabs::AfterShowBackTabs(qint16&, WizardPages&, const QString&) {}
void IWizardTabs::ButtonNext(qint16, WizardPages&, WizardData&) {}
void IWizardTabs::ButtonBack(qint16, WizardPages&, WizardData&) {}
void IWizardTabs::ButtonOk(qint16, WizardPages&, WizardData&) {}
