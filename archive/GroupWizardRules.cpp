/*
 * Applies the rules between wizard pages by copying a page's data into a local object, changing it
 * and writing it back to the page. The two show handlers move iTabs one step further when the page
 * just entered is to be passed over; the button handlers carry values out of the page being left.
 * Going forward also prepares the entered page from the main page, while going back only decides
 * about passing over. OK applies the Next rules first, so the string pages hold their final panel
 * sizes before PRef and the total area are computed from them.
 */
#include "archive/GroupWizardRules.h"

#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/CGruppoMaster.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMPVParameter.h"
#include "model/CQdxMTempParameter.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "ui/IWizardPage.h"

#include <cmath>
#include <limits>

namespace {

const QString MainKey = QStringLiteral("CQdxMMainParameter");
const QString PVKey = QStringLiteral("CQdxMPVParameter");
const QString TempKey = QStringLiteral("CQdxMTempParameter");
const QString SMSKey = QStringLiteral("CQdxMSMSModem");
const QString LinkKey = QStringLiteral("CLinkAlarm");
// These four are results of PageKind to compare against, not page keys: several bus pages can
// share one kind, so those pages are reached by index.
const QString IOKind = QStringLiteral("CQdxOParameter");
const QString StringKind = QStringLiteral("CQdxSParameter");
const QString EnvironmentKind = QStringLiteral("CQdxPParameter");
const QString EmptyKind = QStringLiteral("CQdxNoModuleParameter");

// Reading a page: a fresh object of its data class takes the page's copy.
template <typename T> bool Read(WizardPages& pages, const QString& key, T& object) {
    IWizardPage* page = pages.Item(key);
    // A missing page leaves the object as the caller built it. Callers that ignore the result go
    // on with the values of a fresh object.
    if (page == nullptr)
        return false;
    page->GetData(object);
    return true;
}

template <typename T> void Read(WizardPages& pages, qint16 index, T& object) {
    // The index must belong to an existing page, since the result of Item is used directly.
    pages.Item(index)->GetData(object);
}

void Write(WizardPages& pages, const QString& key, const ICopyClass& object) {
    // A value for a page that is not in the wizard is dropped silently.
    if (IWizardPage* page = pages.Item(key))
        page->SetData(object);
}

void Write(WizardPages& pages, qint16 index, const ICopyClass& object) {
    pages.Item(index)->SetData(object);
}

bool IsStringObject(const WizardData& data, qint32 index) {
    // The master's CQdxMSMSModem does not match, because an M follows Qdx in its name.
    return data.Item(index)->ClassName().contains(QLatin1String("QdxS"));
}

QString ClassNameOf(const WizardData& data, qint16 index) {
    // Object indexes run from 1 to Count. Outside that range the name is empty and so matches none
    // of the button rules.
    return index >= 1 && index <= data.Count() ? data.Item(index)->ClassName() : QString();
}

} // namespace

QString GroupWizardRules::PageKind(const QString& ClassName) {
    // Master names have an M after Qdx, so CQdxMMainParameter fails all four tests and comes back
    // unchanged, ready to be compared with the page keys.
    if (ClassName.contains(QLatin1String("QdxO")))
        return IOKind;
    if (ClassName.contains(QLatin1String("QdxS")))
        return StringKind;
    if (ClassName.contains(QLatin1String("QdxP")))
        return EnvironmentKind;
    if (ClassName.contains(QLatin1String("NoModule")))
        return EmptyKind;
    return ClassName;
}

bool GroupWizardRules::PVPageShown(const CQdxMMainParameter& main, qint16 TipoImpianto) {
    // With an AC energy source of 1, an efficiency setting of 1 does not call for the page but a
    // setting of 2 does. A complex plant cancels only this reason; string control or PV efficiency
    // can still show the page.
    const bool bosEfficiency = main.DCACEfficiencyEnable() != 0 &&
                               (main.SourceACEnergy() != 1 || main.DCACEfficiencyEnable() != 1) &&
                               TipoImpianto != CGruppoMaster::ComplexPlant;
    const bool stringControl = main.StringControlFunction() != 0;
    const bool pvEfficiency = main.PVEfficiencyCalcType() != 0 && main.PVEfficiencyEnable() != 0;
    return bosEfficiency || stringControl || pvEfficiency;
}

qint16 GroupWizardRules::TipoImpianto() const {
    return m_Group ? m_Group->TipoImpianto() : CGruppoMaster::SimplePlant;
}

qint16 GroupWizardRules::TipoComunicazione() const {
    // Without a group record the link counts as local RS485, which makes SkipsBack pass over the
    // SMS page.
    return m_Group ? m_Group->TipoComunicazione() : CGruppoMaster::LocalRs485;
}

void GroupWizardRules::AfterShowNextTabs(qint16& iTabs, WizardPages& pages, const QString& ClassName) const {
    g_Trace->BugMessage(QStringLiteral("CGestioneImpianti_AfterShowNextTabs ") + ClassName);
    const QString kind = PageKind(ClassName);
    CarryMasks(pages);
    if (SkipsForward(iTabs, pages, kind))
        ++iTabs;
}

void GroupWizardRules::AfterShowBackTabs(qint16& iTabs, WizardPages& pages, const QString& ClassName) const {
    g_Trace->BugMessage(QStringLiteral("CGestioneImpianti_AfterShowBackTabs ") + ClassName);
    if (SkipsBack(iTabs, pages, PageKind(ClassName)))
        --iTabs;
}

// The I/O pages' theft inputs reach the master at every forward step.
void GroupWizardRules::CarryMasks(WizardPages& pages) {
    // Both pages must be present, otherwise the main page would receive the masks of an empty
    // table. The main object is read in full first, so its other settings go back unchanged.
    CLinkAlarm table;
    CQdxMMainParameter main;
    if (!Read(pages, LinkKey, table) || !Read(pages, MainKey, main))
        return;
    for (qint16 c = 0; c < CQdxMMainParameter::InputMaskCount; ++c)
        main.setDigInUseMask(c, table.DigInUseBitMask(c));
    Write(pages, MainKey, main);
}

// Prepares the page entered forward; true when it is passed over.
bool GroupWizardRules::SkipsForward(qint16 iTabs, WizardPages& pages, const QString& kind) const {
    CQdxMMainParameter main;
    Read(pages, MainKey, main);
    if (kind == PVKey) {
        CQdxMPVParameter pv;
        Read(pages, PVKey, pv);
        const bool shown = PVPageShown(main, TipoImpianto());
        if (shown) {
            // The PV page gets its own copies of the main settings it depends on. They are
            // refreshed at each forward entry, so a change made on the main page after going back
            // is picked up.
            pv.setPVUnitaIng(main.UnitaIngFormat());
            pv.setTipoImpianto(TipoImpianto());
            pv.setDCACEfficiencyEnable(main.DCACEfficiencyEnable());
            pv.setSourceACEnergy(main.SourceACEnergy());
            pv.setStringControlFunction(main.StringControlFunction());
            pv.setPVEfficiencyEnable(main.PVEfficiencyEnable());
            pv.setPVEfficiencyCalcType(main.PVEfficiencyCalcType());
        } else {
            // While the page is passed over the user cannot change this link, so an earlier choice
            // is cleared. The write below is therefore needed in both cases.
            pv.setDCACEfficiencyAlarmLink(0);
        }
        Write(pages, PVKey, pv);
        return !shown;
    }
    if (kind == TempKey) {
        CQdxMTempParameter temp;
        Read(pages, TempKey, temp);
        // Slot 1 of the main page's module error links is what the temperature page edits as its
        // probe error link. CopyProbeErrorLink brings the edited value back when the page is left.
        temp.setAlarmLinkProbeError(main.AlarmLinkModuleError(1));
        temp.setPVUnitaIng(main.UnitaIngFormat());
        temp.setDCACEfficiencyEnable(main.DCACEfficiencyEnable());
        temp.setSourceACEnergy(main.SourceACEnergy());
        Write(pages, TempKey, temp);
        return false;
    }
    if (kind == StringKind) {
        CQdxSParameter string;
        // String pages share one kind, so the page is addressed by its tab index instead of a key.
        Read(pages, iTabs, string);
        string.setPVEfficiencyEnable(main.PVEfficiencyEnable());
        string.setStringControlFunction(main.StringControlFunction());
        string.setPVUnitaIng(main.UnitaIngFormat());
        Write(pages, iTabs, string);
        return false;
    }
    if (kind == EnvironmentKind) {
        CQdxPParameter environment;
        Read(pages, iTabs, environment);
        environment.setPVUnitaIng(main.UnitaIngFormat());
        Write(pages, iTabs, environment);
        return false;
    }
    // The kinds handled above have already returned, so this call decides only for the link,
    // empty, I/O and SMS pages and for those without a rule.
    return SkipsBack(iTabs, pages, kind);
}

// The pages passed over in both directions without anything carried.
bool GroupWizardRules::SkipsBack(qint16 iTabs, WizardPages& pages, const QString& kind) const {
    if (kind == PVKey) {
        CQdxMMainParameter main;
        Read(pages, MainKey, main);
        // Unlike the forward direction, passing the page backwards leaves its efficiency alarm
        // link untouched.
        return !PVPageShown(main, TipoImpianto());
    }
    if (kind == LinkKey || kind == EmptyKind)
        return true;
    if (kind == IOKind) {
        CQdxOParameter io;
        Read(pages, iTabs, io);
        // The kind alone is not enough for I/O pages: the module type held in the page tells which
        // of them are passed over.
        return io.ModuleType() == CQdxOParameter::TypeQdxOB;
    }
    if (kind == SMSKey)
        return TipoComunicazione() == CGruppoMaster::LocalRs485;
    return false;
}

void GroupWizardRules::ButtonNext(qint16 iTabs, WizardPages& pages, WizardData& data) const {
    g_Trace->BugMessage(QStringLiteral("CGestioneImpianti_ButtonNext ") + ClassNameOf(data, iTabs));
    NextRules(iTabs, pages, data);
}

void GroupWizardRules::ButtonBack(qint16 iTabs, WizardPages& pages, WizardData& data) const {
    const QString name = ClassNameOf(data, iTabs);
    g_Trace->BugMessage(QStringLiteral("CGestioneImpianti_ButtonBack ") + name);
    // Only the probe link is carried on the way back. String settings are passed on by Next and OK
    // alone.
    if (name == TempKey)
        CopyProbeErrorLink(pages);
}

void GroupWizardRules::ButtonOk(qint16 iTabs, WizardPages& pages, WizardData& data) const {
    g_Trace->BugMessage(QStringLiteral("CGestioneImpianti_ButtonOK ") + ClassNameOf(data, iTabs));
    // The order matters: if the wizard is ended on a string page, its panel size must reach the
    // later pages before the areas are summed.
    NextRules(iTabs, pages, data);
    ComputePRefAndArea(pages, data);
}

void GroupWizardRules::NextRules(qint16 iTabs, WizardPages& pages, WizardData& data) const {
    const QString name = ClassNameOf(data, iTabs);
    if (name.contains(QLatin1String("QdxS")))
        CarryIntoString(iTabs, pages, data);
    else if (name == TempKey)
        CopyProbeErrorLink(pages);
}

// The first string module's panel size, or every setting of a module asked
// to pass them on, into the string modules after it.
void GroupWizardRules::CarryIntoString(qint16 iTabs, WizardPages& pages, WizardData& data) const {
    CQdxSParameter current;
    Read(pages, iTabs, current);
    // Panel height and width are passed on from the first string module even when the copy option
    // is off. Left at index 3 with a Count of 6, the loop visits 4, 5 and 6 and changes only
    // string objects.
    if (current.FirstQdxS())
        for (qint32 b = iTabs + 1; b <= data.Count(); ++b) {
            if (!IsStringObject(data, b))
                continue;
            CQdxSParameter later;
            // The receiver is read before it is changed, so everything but the two panel measures
            // stays its own.
            Read(pages, static_cast<qint16>(b), later);
            later.setPVHeightPanel(current.PVHeightPanel());
            later.setPVWidthPanel(current.PVWidthPanel());
            Write(pages, static_cast<qint16>(b), later);
        }
    if (current.CopyToAllNextQdxS() == 0)
        return;
    g_Trace->BugMessage(QStringLiteral("Attivata opzione copia dati nei successivi QdxS"));
    for (qint32 b = iTabs + 1; b <= data.Count(); ++b) {
        if (!IsStringObject(data, b))
            continue;
        // Here the source object itself is written to each receiver, so its three identity fields
        // must be set again in every round. This also overwrites its FirstQdxS flag, which is why
        // the panel loop above has to run earlier.
        CQdxSParameter later;
        Read(pages, static_cast<qint16>(b), later);
        // The receiver keeps where it sits, whether it is the first, and
        // what kind of module it is: a QDX-SC stays a QDX-SC.
        current.setModuloPos(later.ModuloPos());
        current.setFirstQdxS(later.FirstQdxS());
        current.setModuleType(later.ModuleType());
        Write(pages, static_cast<qint16>(b), current);
    }
}

void GroupWizardRules::CopyProbeErrorLink(WizardPages& pages) {
    CQdxMTempParameter temp;
    CQdxMMainParameter main;
    // Both pages are needed; with one of them absent the main page keeps the link it has.
    if (!Read(pages, TempKey, temp) || !Read(pages, MainKey, main))
        return;
    main.setAlarmLinkModuleError(1, temp.AlarmLinkProbeError());
    Write(pages, MainKey, main);
}

void GroupWizardRules::ComputePRefAndArea(WizardPages& pages, WizardData& data) {
    CQdxMMainParameter main;
    CQdxMPVParameter pv;
    if (!Read(pages, MainKey, main) || !Read(pages, PVKey, pv))
        return;
    // The calculation runs only for an enable value of exactly 1 with a calculation type chosen.
    // Otherwise the PV page keeps its PRef and area.
    if (main.PVEfficiencyEnable() != 1 || main.PVEfficiencyCalcType() == 0)
        return;
    bool first = true;
    double sum = 0.0;
    for (qint32 a = 1; a <= data.Count(); ++a) {
        if (!IsStringObject(data, a))
            continue;
        CQdxSParameter string;
        Read(pages, static_cast<qint16>(a), string);
        if (first) {
            // The flag drops before the panels are tested, so a later string module never supplies
            // PRef, even when the first one cannot.
            first = false;
            if (string.PVTotalPanel() > 0 && string.PVTotalPanelArea() > 0)
                pv.setPVPRef(string.GetPVPRef(pv.PVMaximumPower()));
            else
                g_Trace->BugMessage(
                    QStringLiteral("PRef non calcolato: il primo modulo ") + string.ClassName() +
                    QStringLiteral(" non ha pannelli o area; PRef resta ") + ArgumentText(pv.PVPRef()));
        }
        // Every string module adds to the area, including a first one that gave no PRef.
        sum += string.GetPVTotalPanelArea_m2_Feet2();
    }
    // Halves to the even integer, as the default rounding mode does.
    double area = std::nearbyint(sum);
    const double high = std::numeric_limits<qint16>::max();
    const double low = std::numeric_limits<qint16>::min();
    // The range is tested on the rounded double, because casting an out-of-range double to qint16
    // is undefined. A sum of 32767.4 rounds to 32767 and passes, while 40000 is held at 32767.
    if (area > high || area < low) {
        const double held = area > high ? high : low;
        g_Trace->BugMessage(QStringLiteral("TSA=") + ArgumentText(area) +
                            QStringLiteral(" fuori limite, tenuto a ") + ArgumentText(held));
        area = held;
    }
    pv.setPVTotalArea(static_cast<qint16>(area));
    g_Trace->BugMessage(QStringLiteral("Calcolati PRef=") + ArgumentText(pv.PVPRef()) +
                        QStringLiteral(" TSA=") + ArgumentText(pv.PVTotalArea()));
    Write(pages, PVKey, pv);
}
