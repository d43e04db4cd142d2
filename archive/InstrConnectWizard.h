#pragma once

#include "ui/IWizardTabs.h"

#include <QString>

class CCommConfig;
class CListRemotePhoneNumber;

// The short wizard the send and read commands of the plant window run before
// the transfer window: the communication page with the command's action
// code, for a read the remote-plant page, and the closing page. The settings
// are loaded from the settings store first and saved back only at End, so
// Cancel leaves the store as it was.
class InstrConnectWizard {
public:
    // The action code of a plant read; its wizard has the remote-plant page.
    static constexpr qint32 ReadAction = 2;

    // Runs the wizard of the action (2 read, 5 or 12 plant send, 6 or 13
    // group send); remote is the remote-plant record of a read, null for a
    // send. True when the user ended it with End: the objects hold the pages'
    // values and are saved.
    static bool Run(qint32 action, CCommConfig& settings, CListRemotePhoneNumber* remote);

    // The string id of the wizard's title for the action.
    static qint32 TitleId(qint32 action);

    // Passes over the remote-plant page, going forward or back, unless the
    // communication page (the first of the pages) now shows the modem: the
    // page's current choice decides, not the stored settings.
    static void SkipRemotePage(qint16& iTabs, WizardPages& CollData, const QString& ClassName, bool forward);
};
