#pragma once

#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMPVParameter.h"
#include "model/CQdxMSMSModem.h"
#include "model/CQdxMTempParameter.h"
#include "model/CQdxNoModuleParameter.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "model/CResetCmd.h"
#include "ui/CWizardTabs.h"
#include "ui/FWFinalSetupMessage.h"
#include "wizard/FWLinkAlarm.h"
#include "wizard/FWQdxMMainParameter.h"
#include "wizard/FWQdxMPVParameter.h"
#include "wizard/FWQdxMSMSModem.h"
#include "wizard/FWQdxMTempParameter.h"
#include "wizard/FWQdxNoModuleParameter.h"
#include "wizard/FWQdxOParameter.h"
#include "wizard/FWQdxPParameter.h"
#include "wizard/FWQdxSParameter.h"
#include "wizard/FWResetCmd.h"

#include <QStringList>
#include <utility>
#include <vector>

using PageOver = std::pair<IWizardPage*, ICopyClass*>;

// The master's pages over their objects, with what every wizard of them
// sets: two string modules and an environment module on the bus, string
// control, logging and the temperature probe on input 1; the objects' alarm
// links use `table`.
struct MasterPages {
    explicit MasterPages(CLinkAlarm* table);
    // The master's pages in the order the program shows them.
    std::vector<PageOver> Pages();

    FWQdxMMainParameter mainPage;
    FWQdxMPVParameter pvPage;
    FWQdxMTempParameter tempPage;
    FWQdxMSMSModem smsPage;
    FWResetCmd resetPage;
    CQdxMMainParameter main;
    CQdxMPVParameter pv;
    CQdxMTempParameter temp;
    CQdxMSMSModem sms;
    CResetCmd reset;
};

// Every page of a group with every kind of module: positions 1 to 6 empty,
// a QDX-S (the first, with string control), a QDX-SC, a QDX-PA measuring the
// cell temperature, a QDX-O with an alarm and a timed output and a QDX-OA;
// the link table's page, whose table the other objects' links use; the
// master's pages and the closing page.
struct GroupPages {
    GroupPages();
    // Every page in the order the program shows them, the closing page last.
    std::vector<PageOver> Pages();

    FWQdxOParameter ioPage, ioAPage;
    FWLinkAlarm linkPage;
    FWQdxNoModuleParameter emptyPage;
    FWQdxSParameter stringPage, stringCPage;
    FWQdxPParameter environmentPage;
    FWFinalSetupMessage closing;
    // The group's own table, and the one its pages share through the link page.
    CLinkAlarm link;
    CLinkAlarm* table;
    CQdxNoModuleParameter empty;
    CQdxSParameter string, stringC;
    CQdxPParameter environment;
    CQdxOParameter io, ioA;
    MasterPages master;
};

// Adds the pages to the wizard in order.
void AddPages(CWizardTabs& wizard, const std::vector<PageOver>& pages);
// Runs the wizard of `count` pages clicking Next on each but the last and End
// there; the object names of the pages shown.
QStringList NextToTheEnd(CWizardTabs& wizard, int count);
