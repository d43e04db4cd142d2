/*
 * Builds a wizard of two or three pages, runs it and saves the settings only when it was ended
 * normally. Both page-change signals lead to SkipRemotePage, which steps over the remote-plant
 * page according to what the communication page currently shows.
 */
#include "archive/InstrConnectWizard.h"

#include "comm/CCommConfig.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/CListRemotePhoneNumber.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "ui/IWizardPage.h"
#include "wizard/FWCommConfig.h"
#include "wizard/FWListRemotePhoneNumber.h"

namespace {
constexpr qint32 TextReadTitle = 1503;
constexpr qint32 TextPlantSendTitle = 1504;
constexpr qint32 TextGroupSendTitle = 1505;
} // namespace

qint32 InstrConnectWizard::TitleId(qint32 action) {
    if (action == ReadAction)
        return TextReadTitle;
    // Action codes other than 2, 6 and 13 get the plant send title, for example 5 and 12.
    return action == 6 || action == 13 ? TextGroupSendTitle : TextPlantSendTitle;
}

bool InstrConnectWizard::Run(qint32 action, CCommConfig& settings, CListRemotePhoneNumber* remote) {
    FWCommConfig commPage;
    FWListRemotePhoneNumber remotePage;
    FWFinalSetupMessage finalPage;
    // Declared after its pages: it unloads them when it goes.
    CWizardTabs m_WizardInstrConnect;
    m_WizardInstrConnect.setCaption(LoadResString(TitleId(action)));
    commPage.setAction(action);
    finalPage.setAction(action);
    // The communication page must be added first, because SkipRemotePage reads it as item 1. The
    // closing page comes last, so the remote page has a neighbour on both sides to step to.
    m_WizardInstrConnect.Add(&commPage, &settings);
    if (remote)
        m_WizardInstrConnect.Add(&remotePage, remote);
    m_WizardInstrConnect.Add(&finalPage, nullptr);
    QObject::connect(&m_WizardInstrConnect, &CWizardTabs::AfterShowNextTabs,
                     [](qint16& iTabs, WizardPages& CollData, const QString& ClassName) {
                         SkipRemotePage(iTabs, CollData, ClassName, true);
                     });
    QObject::connect(&m_WizardInstrConnect, &CWizardTabs::AfterShowBackTabs,
                     [](qint16& iTabs, WizardPages& CollData, const QString& ClassName) {
                         SkipRemotePage(iTabs, CollData, ClassName, false);
                     });

    m_WizardInstrConnect.LoadData(QString());
    // A result other than 0 returns before SaveData, which leaves the stored settings alone.
    if (m_WizardInstrConnect.Start() != 0)
        return false;
    // The choices become the defaults of the next command.
    m_WizardInstrConnect.SaveData(QString());
    return true;
}

void InstrConnectWizard::SkipRemotePage(qint16& iTabs, WizardPages& CollData, const QString& ClassName,
                                        bool forward) {
    g_Trace->BugMessage(
        (forward ? QStringLiteral("AfterShowNextTabs ") : QStringLiteral("AfterShowBackTabs ")) + ClassName);
    if (ClassName != QLatin1String("CListRemotePhoneNumber"))
        return;
    CCommConfig shown;
    CollData.Item(1)->GetData(shown);
    // With the remote page at index 2, going forward leads to 3 and going back to 1.
    if (shown.InterfaceType() != CCommConfig::RemoteModem)
        iTabs = static_cast<qint16>(forward ? iTabs + 1 : iTabs - 1);
}
