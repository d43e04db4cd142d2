/*
 * Assembles the settings of one plant group, loads, saves and copies them, and pairs each settings
 * object with a wizard page that is made on demand. Create turns the group's bus positions into
 * m_Entries, the ordered list that loading, saving and both wizard collections run over, while
 * m_ModuliProgramMemory reaches the device objects by fixed index. Alarm links live in two tables:
 * the shared one that objects and pages work on, and m_LinkAlarm, which is saved;
 * AggiornaLinkAlarm carries the first into the second. Create expects an empty set, so RemoveAll
 * has to run between two groups.
 */
#include "archive/CGestioneImpianti.h"

#include "archive/GroupPrintout.h"
#include "archive/PlantFileImport.h"
#include "archive/PlantFileReader.h"
#include "archive/PlantFileWriter.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxNoModuleParameter.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "platform/DbConnection.h"
#include "platform/DbTransaction.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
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

#include <type_traits>

namespace {

constexpr int CopyNameText = 2502;

// Builds the text form of the row selector, such as "IDGruppo=7" for id 7. SaveDataInADORS treats
// this text differently from a bare id: the text overwrites rows, the id adds them.
QString Criterion(qint32 id) {
    return QStringLiteral("IDGruppo=") + QString::number(id);
}

// Throws when the connection is null or closed, so no transaction is started without an open
// archive. In CopyGruppo the call stands inside the try block, so the group record is put back in
// that case too.
DbConnection& Archive() {
    if (g_Connection == nullptr || !g_Connection->IsOpen())
        throw ProgramError(ErrorNumber::ObjectClosed, QStringLiteral("CGestioneImpianti"),
                           QStringLiteral("The plant archive is not open."));
    return *g_Connection;
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// page types, which the header only forward-declares.
CGestioneImpianti::CGestioneImpianti() = default;

CGestioneImpianti::~CGestioneImpianti() {
    // The wizard unloads the pages it holds: it goes first.
    m_Wizard.reset();
}

// The order of the AddEntry calls made from here is the order of the wizard's pages, and of
// loading and saving. Keeps only a pointer to the group record.
void CGestioneImpianti::Create(CGruppoMaster& DatiGruppoMaster) {
    g_Trace->BugAssert(m_Entries.empty(), QStringLiteral("CGestioneImpianti.Create su un insieme non vuoto"));
    m_Group = &DatiGruppoMaster;
    m_Rules.setGroup(m_Group);
    // A fresh shared table: no output of the group built before survives.
    m_FWLinkAlarm = std::make_unique<FWLinkAlarm>();

    // Bus positions and slots count from 1 but Modulo counts from 0: position 3 reads Modulo(2)
    // and fills slot 3. These two I/O kinds go in ahead of the master objects; the other kinds
    // wait for the second pass.
    for (qint16 p = 1; p <= CGruppoMaster::PositionCount; ++p) {
        const qint32 code = m_Group->Modulo(static_cast<qint16>(p - 1));
        if (code == CGruppoMaster::QdxO || code == CGruppoMaster::QdxOA) {
            g_Trace->BugMessage(QStringLiteral("Aggiungo modulo QDX-O."));
            auto io = std::make_unique<CQdxOParameter>();
            io->setModuleType(static_cast<qint16>(code));
            AddBusModule<FWQdxOParameter>(std::move(io), p);
        }
    }
    AddMasterObjects();

    qint16 stringModules = 0;
    bool environment = false;
    AddSecondPassModules(stringModules, environment);

    // Both values are known only after the second pass. With string modules at positions 2, 5 and
    // 9, the main object gets a total of 3.
    m_QdxMMainParameter.setTotalQdxS(stringModules);
    m_QdxMMainParameter.setQdxPPresent(environment ? 1 : 0);
    m_QdxMMainParameter.setTipoComunicazione(m_Group->TipoComunicazione());
    m_QdxMMainParameter.setTipoImpianto(m_Group->TipoImpianto());
    m_QdxMMainParameter.setNetworkAdd(m_Group->NetworkAdd());

    // The closing message edits no data, so it passes null and AddEntry gives it the placeholder
    // object and an empty key.
    AddEntry(&m_ResetCmd, [this] { return &MasterPage(m_FWResetCmd); });
    AddEntry(nullptr, [this] { return &MasterPage(m_FWFinalSetupMessage); });
}

// The objects get the address of the shared table anew for each group, because RemoveAll destroys
// that table while the master objects live on. The slot numbers are fixed, so the order here
// affects the pages and not the slots.
void CGestioneImpianti::AddMasterObjects() {
    CLinkAlarm* shared = &SharedTable();
    m_QdxMMainParameter.setLinkAlarm(shared);
    AddEntry(&m_QdxMMainParameter, [this] { return &MasterPage(m_FWQdxMMainParameter); });
    FillSlot(SlotMain, &m_QdxMMainParameter);
    m_QdxMPVParameter.setLinkAlarm(shared);
    AddEntry(&m_QdxMPVParameter, [this] { return &MasterPage(m_FWQdxMPVParameter); });
    FillSlot(SlotPV, &m_QdxMPVParameter);
    // This page already exists, since it holds the shared table. Its entry is paired with
    // m_LinkAlarm instead, so a save writes the set's own copy and not the table being edited. It
    // fills no slot.
    AddEntry(&m_LinkAlarm, [this] { return m_FWLinkAlarm.get(); });
    m_QdxMTempParameter.setLinkAlarm(shared);
    AddEntry(&m_QdxMTempParameter, [this] { return &MasterPage(m_FWQdxMTempParameter); });
    FillSlot(SlotTemp, &m_QdxMTempParameter);
    AddEntry(&m_QdxMSMSModem, [this] { return &MasterPage(m_FWQdxMSMSModem); });
    FillSlot(SlotSMS, &m_QdxMSMSModem);
}

// Both arguments are running results that the caller starts at 0 and false: the number of string
// modules met so far, and whether a QdxPA or QdxPB was found.
void CGestioneImpianti::AddSecondPassModules(qint16& stringModules, bool& environment) {
    for (qint16 p = 1; p <= CGruppoMaster::PositionCount; ++p) {
        const qint32 code = m_Group->Modulo(static_cast<qint16>(p - 1));
        switch (code) {
        case CGruppoMaster::NoModule:
            g_Trace->BugMessage(QStringLiteral("Aggiungo modulo NO MODULE."));
            AddBusModule<FWQdxNoModuleParameter>(std::make_unique<CQdxNoModuleParameter>(), p);
            break;
        case CGruppoMaster::QdxS:
        case CGruppoMaster::QdxSC: {
            g_Trace->BugMessage(QStringLiteral("Aggiungo modulo QDX-S o QDX-SC."));
            auto string = std::make_unique<CQdxSParameter>();
            // Must come before the increment: only the string module met while the count is still
            // 0 is marked as the first.
            string->setFirstQdxS(stringModules == 0);
            string->setModuleType(static_cast<qint16>(code));
            ++stringModules;
            AddBusModule<FWQdxSParameter>(std::move(string), p);
            break;
        }
        case CGruppoMaster::QdxPA:
        case CGruppoMaster::QdxPB: {
            g_Trace->BugMessage(QStringLiteral("Aggiungo modulo QDX-P o QDX-PV"));
            auto probe = std::make_unique<CQdxPParameter>();
            probe->setModuleType(static_cast<qint16>(code));
            environment = true;
            AddBusModule<FWQdxPParameter>(std::move(probe), p);
            break;
        }
        case CGruppoMaster::QdxOB: {
            g_Trace->BugMessage(QStringLiteral("Aggiungo modulo QDX-OB."));
            auto io = std::make_unique<CQdxOParameter>();
            io->setModuleType(static_cast<qint16>(code));
            AddBusModule<FWQdxOParameter>(std::move(io), p);
            break;
        }
        // Already added by the first loop in Create. Without this case they would fall into the
        // default branch and be traced as unknown codes.
        case CGruppoMaster::QdxO:
        case CGruppoMaster::QdxOA:
            break;
        // The slot stays null and FilledSlots passes it by later. This differs from NoModule,
        // which does get an object, a page and a slot.
        default:
            g_Trace->BugMessage(QStringLiteral("Codifica modulo ") + ArgumentText(code) +
                                QStringLiteral(" non prevista in posizione ") + ArgumentText(p) +
                                QStringLiteral(": nessun oggetto, m_ModuliProgramMemory(") + ArgumentText(p) +
                                QStringLiteral(") resta vuoto"));
            break;
        }
    }
}

// Takes ownership of the object, then registers it as an entry and in the slot of its position.
// The position is set first, before AddEntry reads ClassName for the key.
template <typename Page, typename Object>
void CGestioneImpianti::AddBusModule(std::unique_ptr<Object> object, qint16 position) {
    object->setModuloPos(position);
    // The test is made at compile time, so the call is not instantiated for CQdxNoModuleParameter
    // and that type needs no setLinkAlarm.
    if constexpr (!std::is_same_v<Object, CQdxNoModuleParameter>)
        object->setLinkAlarm(&SharedTable());
    // The raw pointer is taken before the move empties the unique_ptr. The object stays at the
    // same address when m_BusObjects grows, so the entry and the slot can both keep it.
    Object* raw = object.get();
    m_BusObjects.push_back(std::move(object));
    // Runs only when SyncCollections first needs the page. Each run would append another page to
    // m_BusPages, so the entry must remember the result.
    AddEntry(raw, [this] {
        m_BusPages.push_back(std::make_unique<Page>());
        return m_BusPages.back().get();
    });
    FillSlot(position, raw);
}

// A slot may be filled once per group; RemoveAll sets all of them back to null. An index beyond
// the array makes at() throw.
void CGestioneImpianti::FillSlot(qint16 index, IModuleProgramMemory* object) {
    g_Trace->BugAssert(m_ModuliProgramMemory.at(static_cast<size_t>(index)) == nullptr,
                       QStringLiteral("m_ModuliProgramMemory già assegnato"));
    m_ModuliProgramMemory.at(static_cast<size_t>(index)) = object;
}

// The page is the caller's and is not owned here, so it must stay alive until RemoveAll has
// unloaded it.
void CGestioneImpianti::Add(IWizardPage* DlgTab, ICopyClass* Data) {
    AddEntry(Data, [DlgTab] { return DlgTab; });
}

// Entries without data have an empty key and skip the duplicate check, so several of them can
// coexist. Data is replaced by the placeholder when null, which lets the load and save loops call
// every entry without a test. The page starts as null, meaning not made yet.
void CGestioneImpianti::AddEntry(ICopyClass* Data, PageMaker make) {
    const QString key = Data ? Data->ClassName() : QString();
    if (!key.isEmpty())
        for (const Entry& entry : m_Entries)
            if (entry.key == key)
                throw ProgramError(ErrorNumber::KeyNotUnique, QStringLiteral("CGestioneImpianti"),
                                   QStringLiteral("The key %1 is already in the collection.").arg(key));
    m_Entries.push_back({key, Data ? Data : &m_Placeholder, std::move(make), nullptr});
}

// Makes the page on first use and hands back the same one afterwards, also for later groups, since
// RemoveAll does not reset these pointers.
template <typename Page> Page& CGestioneImpianti::MasterPage(std::unique_ptr<Page>& page) {
    if (!page)
        page = std::make_unique<Page>();
    return *page;
}

// Makes the table's page when it is missing, so the reference is valid even before Create.
// SharedLinkAlarm makes nothing and returns null in that case.
CLinkAlarm& CGestioneImpianti::SharedTable() {
    if (!m_FWLinkAlarm)
        m_FWLinkAlarm = std::make_unique<FWLinkAlarm>();
    return m_FWLinkAlarm->pData();
}

CLinkAlarm* CGestioneImpianti::SharedLinkAlarm() const {
    return m_FWLinkAlarm ? &m_FWLinkAlarm->pData() : nullptr;
}

// The order matters: pages are unloaded while the entries still point at them, and bus pages are
// destroyed before the bus objects.
void CGestioneImpianti::RemoveAll() {
    // The wizard empties the collections it took and unloads their pages.
    m_Wizard.reset();
    for (Entry& entry : m_Entries)
        if (entry.page)
            entry.page->Unload();
    m_Entries.clear();
    m_CollTab.Clear();
    m_CollData.Clear();
    m_ModuliProgramMemory.fill(nullptr);
    m_BusPages.clear();
    m_BusObjects.clear();
    // The shared table goes with the group; the master objects point at none until the next Create.
    m_QdxMMainParameter.setLinkAlarm(nullptr);
    m_QdxMPVParameter.setLinkAlarm(nullptr);
    m_QdxMTempParameter.setLinkAlarm(nullptr);
    m_FWLinkAlarm.reset();
    m_Group = nullptr;
    m_Rules.setGroup(nullptr);
}

// Compares only the number of elements. A collection emptied by a finished wizard, or one that
// lacks newly added entries, differs in count and is rebuilt whole from m_Entries. Without
// withPages no page is made.
void CGestioneImpianti::SyncCollections(bool withPages) {
    if (m_CollData.Count() != static_cast<qint32>(m_Entries.size())) {
        m_CollData.Clear();
        for (Entry& entry : m_Entries)
            m_CollData.Add(entry.data, entry.key);
    }
    if (!withPages || m_CollTab.Count() == static_cast<qint32>(m_Entries.size()))
        return;
    m_CollTab.Clear();
    // A page made earlier is reused, so a second wizard over the same group gets the same pages.
    for (Entry& entry : m_Entries) {
        if (!entry.page)
            entry.page = entry.make();
        m_CollTab.Add(entry.page, entry.key);
    }
}

WizardPages* CGestioneImpianti::CollTab() {
    SyncCollections(true);
    return &m_CollTab;
}

WizardData* CGestioneImpianti::CollData() {
    SyncCollections(false);
    return &m_CollData;
}

// The collections are refilled on each call, but the wizard is created once and then kept until
// RemoveAll or the destructor. It gets this object as its source of pages and rules, so it must
// not outlive it.
CWizardTabs& CGestioneImpianti::Wizard() {
    SyncCollections(true);
    if (!m_Wizard) {
        m_Wizard = std::make_unique<CWizardTabs>();
        m_Wizard->Create(this);
    }
    return *m_Wizard;
}

// Commit is reached only when every entry has saved; an exception from one of them leaves the
// function before it.
void CGestioneImpianti::SaveDataInADORS(const QVariant& v) {
    DbTransaction transaction(Archive());
    for (Entry& entry : m_Entries)
        entry.data->SaveDataInADORS(v);
    transaction.Commit();
}

void CGestioneImpianti::LoadDataFromADORS(const QVariant& v) {
    // One read transaction: every row of the group as one state of the archive.
    DbTransaction transaction(Archive());
    for (Entry& entry : m_Entries)
        entry.data->LoadDataFromADORS(v);
    transaction.Commit();
    DeclareLoadedUnits();
}

// Has to follow the load, because the unit format is read from the main object, which the load has
// just filled. The cast picks the string modules out of the mixed bus objects and gives null for
// the others.
void CGestioneImpianti::DeclareLoadedUnits() {
    const qint16 units = m_QdxMMainParameter.UnitaIngFormat();
    m_QdxMPVParameter.DeclarePVUnitaIng(units);
    for (const std::unique_ptr<ICopyClass>& object : m_BusObjects)
        if (auto* string = dynamic_cast<CQdxSParameter*>(object.get()))
            string->DeclarePVUnitaIng(units);
}

bool CGestioneImpianti::SincronizeInstrDateTimePC() const {
    return m_QdxMMainParameter.DataOra() == 1;
}

IModuleProgramMemory* CGestioneImpianti::ModuloProgramMemory(qint16 Index) const {
    if (Index < 0 || Index >= SlotCount)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("CGestioneImpianti"),
                           QStringLiteral("ModuloProgramMemory(%1): index outside 0..18.").arg(Index));
    return m_ModuliProgramMemory.at(static_cast<size_t>(Index));
}

// Returns the non-null slots in index order. The name of the calling walk goes into the trace line
// of each empty slot.
std::vector<IModuleProgramMemory*> CGestioneImpianti::FilledSlots(const char* walk) const {
    std::vector<IModuleProgramMemory*> filled;
    for (qint16 i = 0; i < SlotCount; ++i) {
        IModuleProgramMemory* object = m_ModuliProgramMemory.at(static_cast<size_t>(i));
        if (object)
            filled.push_back(object);
        else
            g_Trace->BugMessage(QLatin1String(walk) + QStringLiteral(": m_ModuliProgramMemory(") +
                                ArgumentText(i) + QStringLiteral(") vuoto, saltato"));
    }
    return filled;
}

// Needs a set built by Create, since the group record is used at once. The source is loaded into
// the objects of this set, which hold the copy's values afterwards.
void CGestioneImpianti::CopyGruppo(qint32 SourceIDGruppo, qint32 DestIDGruppo) {
    // The caller's record keeps the source's name and addresses when the copy fails.
    const QString name = m_Group->NomeGruppo();
    const qint16 networkAdd = m_Group->NetworkAdd();
    const qint16 nextNetworkAdd = m_Group->NextNetworkAdd();
    try {
        DbTransaction transaction(Archive());
        // The name is cut after formatting, so the added text counts towards NameLength as well.
        m_Group->setNomeGruppo(FormatResString(CopyNameText, name).left(CGruppoMaster::NameLength));
        // A Gsm group gets address 1, any other kind the next free one, and the counter advances
        // in both cases. With a next address of 4, a group that is not Gsm becomes 4 and the
        // counter 5.
        m_Group->setNetworkAdd(m_Group->TipoComunicazione() == CGruppoMaster::Gsm ? qint16(1)
                                                                                  : nextNetworkAdd);
        m_Group->setNextNetworkAdd(static_cast<qint16>(nextNetworkAdd + 1));
        LoadDataFromADORS(Criterion(SourceIDGruppo));
        // The set's own table reads nothing on a load: the copy takes the source's stored table.
        m_LinkAlarm.CustomLoadDataFromADORS(Criterion(SourceIDGruppo));
        if (m_Group->TipoComunicazione() != CGruppoMaster::Gsm)
            m_QdxMMainParameter.setDCACEfficiencyEnable(0);
        // The group row already exists, so it is overwritten through the text selector. The
        // objects below get the bare id instead, which adds their rows.
        m_Group->SaveDataInADORS(Criterion(DestIDGruppo));
        SaveDataInADORS(DestIDGruppo);
        transaction.Commit();
    } catch (...) {
        // Only the group record is restored. The parameter objects keep whatever had been loaded
        // or changed before the failure.
        m_Group->setNomeGruppo(name);
        m_Group->setNetworkAdd(networkAdd);
        m_Group->setNextNetworkAdd(nextNetworkAdd);
        throw;
    }
}

// Loads the main object alone. The resets must follow the load, which would otherwise bring back
// the stored values.
void CGestioneImpianti::CaricaQdxMMainParameter(qint32 IDGruppo) {
    m_QdxMMainParameter.LoadDataFromADORS(Criterion(IDGruppo));
    m_QdxMMainParameter.setDCACEfficiencyEnable(0);
    m_QdxMMainParameter.setAlarmLinkModuleError(0, 0);
    m_QdxMMainParameter.setAlarmLinkModuleError(1, 0);
}

// The two module-error links are set to 0 just for the save and put back on both the normal and
// the failing path, so the set in memory does not lose them.
void CGestioneImpianti::AggiornaQdxMMainParameter(qint32 IDGruppo) {
    m_QdxMMainParameter.setDCACEfficiencyEnable(0);
    const qint16 programmed = m_QdxMMainParameter.AlarmLinkModuleError(0);
    const qint16 probe = m_QdxMMainParameter.AlarmLinkModuleError(1);
    m_QdxMMainParameter.setAlarmLinkModuleError(0, 0);
    m_QdxMMainParameter.setAlarmLinkModuleError(1, 0);
    try {
        m_QdxMMainParameter.SaveDataInADORS(Criterion(IDGruppo));
    } catch (...) {
        m_QdxMMainParameter.setAlarmLinkModuleError(0, programmed);
        m_QdxMMainParameter.setAlarmLinkModuleError(1, probe);
        throw;
    }
    m_QdxMMainParameter.setAlarmLinkModuleError(0, programmed);
    m_QdxMMainParameter.setAlarmLinkModuleError(1, probe);
}

void CGestioneImpianti::AggiornaLinkAlarm() {
    g_Trace->BugMessage(QStringLiteral("Inizio AggiornaLinkAlarm()"));
    // Must come first: the output types tested below are read from m_LinkAlarm, and the totals and
    // masks are written over this copy. The filled slots are gathered once, so an empty one is
    // traced once and not for every output.
    SharedTable().GetData(m_LinkAlarm);
    const std::vector<IModuleProgramMemory*> objects = FilledSlots("AggiornaLinkAlarm");
    for (qint16 q = 0; q < CLinkAlarm::PositionCount; ++q)
        for (qint16 c = 0; c < CLinkAlarm::OutputCount; ++c) {
            if (m_LinkAlarm.TypeDigOut(q, c) != CLinkAlarm::AlarmOutput)
                continue;
            const qint32 code = CLinkAlarm::LinkCode(q, c);
            qint16 alarms = 0;
            qint16 errors = 0;
            // Sums what each device object reports for this output. If two objects report 2 and 1
            // alarm links and the rest 0, the total stored is 3.
            for (IModuleProgramMemory* object : objects) {
                alarms = static_cast<qint16>(alarms + object->GetCountAlarmLinkToCode(code));
                errors = static_cast<qint16>(errors + object->GetCountErrorLinkToCode(code));
            }
            m_LinkAlarm.setTotalLinkAlarm(q, c, alarms);
            m_LinkAlarm.setTotalLinkError(q, c, errors);
        }
    for (qint16 c = 0; c < CQdxMMainParameter::InputMaskCount; ++c)
        m_LinkAlarm.setDigInUseBitMask(c, m_QdxMMainParameter.DigInUseMask(c));
    // Only QdxO and QdxOA receive the input masks; a QdxOB module is passed by although it uses
    // the same class.
    for (qint16 p = 1; p <= CGruppoMaster::PositionCount; ++p) {
        const qint32 code = m_Group->Modulo(static_cast<qint16>(p - 1));
        if (code != CGruppoMaster::QdxO && code != CGruppoMaster::QdxOA)
            continue;
        // The cast gives null for an empty slot as well as for an object of another class, so one
        // test covers both.
        auto* io = dynamic_cast<CQdxOParameter*>(m_ModuliProgramMemory.at(static_cast<size_t>(p)));
        if (!io)
            continue;
        for (qint16 c = 0; c < CQdxOParameter::InputCount; ++c)
            io->ProcessDigInUseMask(m_QdxMMainParameter.DigInUseMask(c), c);
    }
    g_Trace->BugMessage(QStringLiteral("Fine AggiornaLinkAlarm()"));
}

// Changes the main object only. The PV and string objects are told their units by
// DeclareLoadedUnits, which runs after a load.
void CGestioneImpianti::SetImpostazioniInternazionali(qint16 ClockFormat, qint16 UnitaIngFormat) {
    m_QdxMMainParameter.setClockFormat(ClockFormat);
    m_QdxMMainParameter.setUnitaIngFormat(UnitaIngFormat);
}

void CGestioneImpianti::SetSolareLegale(qint16 MonthSolLeg, qint16 SundaySolLeg, qint16 HourSolLeg,
                                        qint16 MonthLegSol, qint16 SundayLegSol, qint16 HourLegSol) {
    m_QdxMMainParameter.SetSolarLegalParam(MonthSolLeg, SundaySolLeg, HourSolLeg, MonthLegSol, SundayLegSol,
                                           HourLegSol);
}

// CollData is the page collection here, as its type shows, and iTabs is a reference that the rules
// can change. The rules work with the group that Create gave them.
void CGestioneImpianti::AfterShowNextTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName) {
    m_Rules.AfterShowNextTabs(iTabs, CollData, ClassName);
}

void CGestioneImpianti::AfterShowBackTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName) {
    m_Rules.AfterShowBackTabs(iTabs, CollData, ClassName);
}

void CGestioneImpianti::ButtonNext(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData) {
    m_Rules.ButtonNext(iTabs, CollTabs, CollData);
}

void CGestioneImpianti::ButtonBack(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData) {
    m_Rules.ButtonBack(iTabs, CollTabs, CollData);
}

void CGestioneImpianti::ButtonOk(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData) {
    m_Rules.ButtonOk(iTabs, CollTabs, CollData);
}

// The result is never false: a failure leaves as an exception.
bool CGestioneImpianti::Export(const QString& NomeFile, qint32 IDImpianto, const QString& NomeImpianto) {
    PlantFileWriter::Write(NomeFile, IDImpianto, NomeImpianto, *this);
    return true;
}

// Every handled failure gives false, with the reason only in the trace. Exceptions not derived
// from either caught type pass through to the caller.
bool CGestioneImpianti::Import(const QString& NomeFile, qint32 IDImpianto, QString& NomeImpianto,
                               qint16& TipoImpianto) {
    QString reason;
    const std::optional<PlantFileContent> content = PlantFileReader::Read(NomeFile, &reason);
    if (!content) {
        g_Trace->BugMessage(QStringLiteral("File di impianto rifiutato: ") + reason);
        return false;
    }
    try {
        PlantFileImport::Store(*content, IDImpianto, *this, NomeImpianto);
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("File di impianto rifiutato: ") + error.description());
        return false;
    } catch (const std::exception& error) {
        g_Trace->BugMessage(QStringLiteral("File di impianto rifiutato: ") +
                            QString::fromLocal8Bit(error.what()));
        return false;
    }
    // Reached only after the store has succeeded, so a rejected file leaves TipoImpianto
    // unchanged. The first group in the file decides the value for the plant.
    TipoImpianto = content->groups.front().tipoComunicazione;
    return true;
}

void CGestioneImpianti::CreateForPrint(CGruppoMaster& DatiGruppoMaster) {
    GroupPrintout::CreateForPrint(*this, DatiGruppoMaster);
}

// Passes the group record given to Create, a null pointer if the set is empty.
void CGestioneImpianti::PreparaDatiDaStampare(Sheetcraft& control, qint32 IDGruppo) {
    GroupPrintout::PreparaDatiDaStampare(*this, m_Group, control, IDGruppo);
}
