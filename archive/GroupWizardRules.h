#pragma once

#include "ui/IWizardTabs.h"

#include <QString>

class CGruppoMaster;
class CQdxMMainParameter;

// What the group wizard does between its pages: which pages it passes over in
// either direction (by plant type, communication type and the master's
// settings), the values it carries from one page to the next, and the PV
// reference irradiance PRef and total string area TSA it works out at End.
//
// Every value is read from and written to the pages' own data copies; the
// data objects receive them only when the wizard copies the pages back after
// End. Master pages are found by key, bus pages by index; the kind of a bus
// page comes from its data object's ClassName.
//
// Where the total area passes the 16-bit range it is held at 32767 (traced).
// A first string module without panels or without area leaves PRef as it was
// (traced): the reference cannot be worked out and 0 would be sent as one.
// Copying all settings into the following string modules keeps each
// receiving module's own type (QDX-S / SB or QDX-SC).
class GroupWizardRules {
public:
    // The group record the wizard runs for; it must outlive the rules' use.
    void setGroup(const CGruppoMaster* group) { m_Group = group; }

    void AfterShowNextTabs(qint16& iTabs, WizardPages& pages, const QString& ClassName) const;
    void AfterShowBackTabs(qint16& iTabs, WizardPages& pages, const QString& ClassName) const;
    void ButtonNext(qint16 iTabs, WizardPages& pages, WizardData& data) const;
    void ButtonBack(qint16 iTabs, WizardPages& pages, WizardData& data) const;
    void ButtonOk(qint16 iTabs, WizardPages& pages, WizardData& data) const;

    // The page kind of a data object's ClassName: a bus object's name becomes
    // its class name, a master name stays as it is.
    static QString PageKind(const QString& ClassName);
    // Whether the PV page is shown for these main settings and plant type.
    static bool PVPageShown(const CQdxMMainParameter& main, qint16 TipoImpianto);

private:
    void NextRules(qint16 iTabs, WizardPages& pages, WizardData& data) const;
    void CarryIntoString(qint16 iTabs, WizardPages& pages, WizardData& data) const;
    static void CopyProbeErrorLink(WizardPages& pages);
    static void ComputePRefAndArea(WizardPages& pages, WizardData& data);
    static void CarryMasks(WizardPages& pages);
    bool SkipsForward(qint16 iTabs, WizardPages& pages, const QString& kind) const;
    bool SkipsBack(qint16 iTabs, WizardPages& pages, const QString& kind) const;
    qint16 TipoImpianto() const;
    qint16 TipoComunicazione() const;

    const CGruppoMaster* m_Group = nullptr;
};
