#pragma once

#include "archive/GroupWizardRules.h"
#include "common/ICopyClass.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMPVParameter.h"
#include "model/CQdxMSMSModem.h"
#include "model/CQdxMTempParameter.h"
#include "model/CResetCmd.h"
#include "ui/IWizardTabs.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CGruppoMaster;
class CWizardTabs;
class FWFinalSetupMessage;
class FWLinkAlarm;
class FWQdxMMainParameter;
class FWQdxMPVParameter;
class FWQdxMSMSModem;
class FWQdxMTempParameter;
class FWResetCmd;
class IModuleProgramMemory;
class IWizardPage;
class Sheetcraft;

// The configuration set of one group: the parameter objects of the master
// (main, PV, temperature inputs, SMS forwarding), one object per bus position,
// the group's alarm-link table and reset commands, each paired with the
// wizard page that edits it, in the order of the group wizard's pages. The 19
// objects that own device memory are reached by fixed index through
// ModuloProgramMemory: 0 main, 1..15 the bus positions, 16 PV, 17
// temperature, 18 SMS.
//
// Pages are made only when a wizard asks for them (CollTab, Wizard): the
// transfer, the plant file and the printout work on the objects alone, so a
// plant of many groups builds no windows. The master objects and pages stay
// in the set from one group to the next; the bus objects and pages and the
// group's shared alarm-link table are made anew by each Create.
//
// A bus position whose code names no module kind (1, or above 8) gets no
// object and no page; its slot stays empty and every walk over the slots
// passes it by, with a trace line.
class CGestioneImpianti : public IWizardTabs {
public:
    static constexpr qint16 SlotCount = 19;
    static constexpr qint16 SlotMain = 0;
    static constexpr qint16 SlotPV = 16;
    static constexpr qint16 SlotTemp = 17;
    static constexpr qint16 SlotSMS = 18;

    CGestioneImpianti();
    ~CGestioneImpianti() override;
    CGestioneImpianti(const CGestioneImpianti&) = delete;
    CGestioneImpianti& operator=(const CGestioneImpianti&) = delete;

    // Builds the set for the group record, which stays the caller's and must
    // outlive the set's use: the set writes the copy's name and addresses
    // into it. Only on an empty set (new, or after RemoveAll).
    void Create(CGruppoMaster& DatiGruppoMaster);
    // A new group of the same plant as a copy of the group the set was built
    // for (loaded from SourceIDGruppo): the group record takes the copy's
    // name and addresses, and every row of DestIDGruppo is written, the
    // group row included, in one transaction. The caller added the empty
    // group row DestIDGruppo.
    void CopyGruppo(qint32 SourceIDGruppo, qint32 DestIDGruppo);
    // A new group's main settings from the row of group IDGruppo, without BOS
    // efficiency measurement and without module-error links.
    void CaricaQdxMMainParameter(qint32 IDGruppo);
    // Writes the main settings into the row of another group of the plant,
    // with BOS efficiency measurement off and no module-error links; the set
    // keeps its links and leaves BOS efficiency off.
    void AggiornaQdxMMainParameter(qint32 IDGruppo);
    // Brings the set's own alarm-link table up to date for saving: the shared
    // table's outputs and masks, the number of alarm and module-error links
    // that point at each alarm output, and the I/O modules' theft inputs.
    void AggiornaLinkAlarm();
    void SetImpostazioniInternazionali(qint16 ClockFormat, qint16 UnitaIngFormat);
    void SetSolareLegale(qint16 MonthSolLeg, qint16 SundaySolLeg, qint16 HourSolLeg, qint16 MonthLegSol,
                         qint16 SundayLegSol, qint16 HourLegSol);
    // Every object saves itself with v (a group id adds its rows, the text
    // "IDGruppo=<id>" overwrites them), all in one transaction: a failure or
    // a killed program leaves no part of the group written.
    void SaveDataInADORS(const QVariant& v) override;
    // Every object loads its row of "IDGruppo=<id>"; the PV and string
    // objects then learn that their values are held in the group's units.
    void LoadDataFromADORS(const QVariant& v) override;
    // Adds a page and its data object, both under the object's ClassName; a
    // null Data pairs the page with the placeholder object, without key. A
    // key already present raises ProgramError (KeyNotUnique).
    void Add(IWizardPage* DlgTab, ICopyClass* Data);
    // Empties the set: the wizard, the pages' windows, both collections, the
    // bus objects and pages and the 19 slots. The master objects and pages stay.
    void RemoveAll();
    // Whether a transfer sets the master's clock to the PC's.
    bool SincronizeInstrDateTimePC() const;
    // The object of slot Index; null for a slot left empty. An Index outside
    // 0..18 raises ProgramError (SubscriptOutOfRange).
    IModuleProgramMemory* ModuloProgramMemory(qint16 Index) const;

    // The group wizard over this set, made with the pages on first use.
    // Released by RemoveAll and with the set, always before the pages.
    CWizardTabs& Wizard();

    // IWizardTabs: the collections (the page collection makes the pages that
    // are still missing) and the navigation rules of the group wizard.
    WizardPages* CollTab() override;
    WizardData* CollData() override;
    void AfterShowNextTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName) override;
    void AfterShowBackTabs(qint16& iTabs, WizardPages& CollData, const QString& ClassName) override;
    void ButtonNext(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData) override;
    void ButtonBack(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData) override;
    void ButtonOk(qint16 iTabs, WizardPages& CollTabs, WizardData& CollData) override;

    // The objects, for the callers that fill or read them directly.
    CQdxMMainParameter& QdxMMainParameter() { return m_QdxMMainParameter; }
    CQdxMPVParameter& QdxMPVParameter() { return m_QdxMPVParameter; }
    CQdxMTempParameter& QdxMTempParameter() { return m_QdxMTempParameter; }
    CQdxMSMSModem& QdxMSMSModem() { return m_QdxMSMSModem; }
    CResetCmd& ResetCmd() { return m_ResetCmd; }
    // The set's own copy of the alarm-link table: what is saved.
    CLinkAlarm& LinkAlarm() { return m_LinkAlarm; }
    // The table the group's objects and pages share; null before Create.
    CLinkAlarm* SharedLinkAlarm() const;

private:
    using PageMaker = std::function<IWizardPage*()>;
    struct Entry {
        QString key;
        ICopyClass* data;
        PageMaker make;
        IWizardPage* page;
    };

    // One page and data object; the page is made when a wizard needs it.
    void AddEntry(ICopyClass* Data, PageMaker make);
    template <typename Page, typename Object>
    void AddBusModule(std::unique_ptr<Object> object, qint16 position);
    void AddMasterObjects();
    void AddSecondPassModules(qint16& stringModules, bool& environment);
    void FillSlot(qint16 index, IModuleProgramMemory* object);
    // The collections as the entries say; a wizard that ends empties them.
    void SyncCollections(bool withPages);
    // The filled slots; each empty one is traced as passed by.
    std::vector<IModuleProgramMemory*> FilledSlots(const char* walk) const;
    // The PV and string objects hold their loaded values in the group's units.
    void DeclareLoadedUnits();
    CLinkAlarm& SharedTable();
    template <typename Page> Page& MasterPage(std::unique_ptr<Page>& page);

    std::vector<Entry> m_Entries;
    WizardPages m_CollTab;
    WizardData m_CollData;
    ICopyClass m_Placeholder;
    std::array<IModuleProgramMemory*, SlotCount> m_ModuliProgramMemory{};
    CGruppoMaster* m_Group = nullptr;

    CQdxMMainParameter m_QdxMMainParameter;
    CQdxMPVParameter m_QdxMPVParameter;
    CQdxMSMSModem m_QdxMSMSModem;
    CQdxMTempParameter m_QdxMTempParameter;
    CLinkAlarm m_LinkAlarm;
    CResetCmd m_ResetCmd;
    std::vector<std::unique_ptr<ICopyClass>> m_BusObjects;
    GroupWizardRules m_Rules;

    // Pages: declared after every object, so they go before the objects;
    // the wizard last, so it goes before the pages it unloads.
    std::unique_ptr<FWQdxMMainParameter> m_FWQdxMMainParameter;
    std::unique_ptr<FWQdxMPVParameter> m_FWQdxMPVParameter;
    std::unique_ptr<FWQdxMSMSModem> m_FWQdxMSMSModem;
    std::unique_ptr<FWQdxMTempParameter> m_FWQdxMTempParameter;
    std::unique_ptr<FWFinalSetupMessage> m_FWFinalSetupMessage;
    std::unique_ptr<FWResetCmd> m_FWResetCmd;
    std::unique_ptr<FWLinkAlarm> m_FWLinkAlarm;
    std::vector<std::unique_ptr<IWizardPage>> m_BusPages;
    std::unique_ptr<CWizardTabs> m_Wizard;

public:
    // The plant file of plant IDImpianto, with NomeImpianto in every group
    // record; a failure raises ProgramError and leaves an earlier file as it was.
    bool Export(const QString& NomeFile, qint32 IDImpianto, const QString& NomeImpianto);
    // Reads and checks the whole plant file, then adds its groups to plant
    // IDImpianto in one transaction. False, with nothing added, for a file of
    // another program or version or a damaged one; otherwise the plant's name
    // and kind (its communication type) come back.
    bool Import(const QString& NomeFile, qint32 IDImpianto, QString& NomeImpianto, qint16& TipoImpianto);
    // The set of the group record for a printout, without wizard pages.
    void CreateForPrint(CGruppoMaster& DatiGruppoMaster);
    // Loads the objects of group IDGruppo and adds the printout's tables to the control.
    void PreparaDatiDaStampare(Sheetcraft& control, qint32 IDGruppo);
};
