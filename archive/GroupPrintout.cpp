/*
 * Turns a group's archive rows into report tables and hands them to the printing control.
 * PrintGroup asks the password, calls BuildDocument and starts the print. BuildDocument loads the
 * group record first, because the page header, the set of objects and the choice of tables depend
 * on it; the options and the new document then come before the tables. Tables reach the control
 * through AddTable, which escapes the user's texts on the way.
 */
#include "archive/GroupPrintout.h"

#include "archive/CGestioneImpianti.h"
#include "archive/COption.h"
#include "archive/FGriglia.h"
#include "archive/FIntestazioneDoc.h"
#include "archive/GroupPassword.h"
#include "archive/GroupWizardRules.h"
#include "common/CTraceCode.h"
#include "common/Global.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "model/ReportTable.h"
#include "platform/ErrorNumber.h"
#include "platform/MemoryRecordSet.h"
#include "platform/ProgramError.h"
#include "printing/Sheetcraft.h"
#include "printing/TableCell.h"

#include <QApplication>
#include <QMessageBox>

namespace {

constexpr int TextHeaderPicture = 1009;
// Plant types: local RS485, GSM, remote RS485, each simple then complex.
constexpr int PlantTypeTexts[3][2] = {{5021, 5022}, {5023, 5024}, {5025, 5026}};

QString Criterion(qint32 id) {
    return QStringLiteral("IDGruppo=") + QString::number(id);
}

// Escaping happens once for each table, here. A second pass would take the "#" of the first prefix
// for the user's and put another prefix before it.
void AddTable(Sheetcraft& control, const std::shared_ptr<MemoryRecordSet>& rs) {
    GroupPrintout::EscapeUserTexts(*rs);
    control.AddTable(rs);
}

// Gives the object a record set of its own, so it becomes a separate table. The master's objects
// don't use this, as they share one set.
template <typename Object> void AddObjectTable(Sheetcraft& control, Object& object) {
    auto rs = GroupPrintout::NewReportRecordset();
    object.SetReport(*rs);
    AddTable(control, rs);
}

// Passes to the master's objects the values they take from the group record and from the main
// parameters. It must run after the set is loaded, since the PV and temperature objects get their
// unit and switches from the loaded main parameters, and before SetReport, so that the reports are
// made with these values in place. The three objects receive the same link-alarm pointer.
void CompleteMaster(CGestioneImpianti& set, const CGruppoMaster& group) {
    CQdxMMainParameter& main = set.QdxMMainParameter();
    CLinkAlarm* links = set.SharedLinkAlarm();
    main.setTipoComunicazione(group.TipoComunicazione());
    main.setTipoImpianto(group.TipoImpianto());
    main.setNetworkAdd(group.NetworkAdd());
    main.setLinkAlarm(links);
    CQdxMPVParameter& pv = set.QdxMPVParameter();
    pv.setPVUnitaIng(main.UnitaIngFormat());
    pv.setTipoImpianto(group.TipoImpianto());
    pv.setDCACEfficiencyEnable(main.DCACEfficiencyEnable());
    pv.setSourceACEnergy(main.SourceACEnergy());
    pv.setStringControlFunction(main.StringControlFunction());
    pv.setPVEfficiencyEnable(main.PVEfficiencyEnable());
    pv.setPVEfficiencyCalcType(main.PVEfficiencyCalcType());
    pv.setLinkAlarm(links);
    set.QdxMTempParameter().setPVUnitaIng(main.UnitaIngFormat());
    set.QdxMTempParameter().setLinkAlarm(links);
}

} // namespace

QString GroupPrintout::PlantTypeText(qint16 TipoComunicazione, qint16 TipoImpianto) {
    // Both values index the table of texts, so the range is checked first and a value outside it
    // gives an empty text. Communication 1 with plant type 1 gives string 5024; 2 with 0 gives
    // 5025.
    if (TipoComunicazione < 0 || TipoComunicazione > 2 || TipoImpianto < 0 || TipoImpianto > 1)
        return QString();
    return LoadResString(PlantTypeTexts[TipoComunicazione][TipoImpianto]);
}

std::shared_ptr<MemoryRecordSet> GroupPrintout::NewReportRecordset() {
    auto rs = std::make_shared<MemoryRecordSet>();
    ReportTable::Declare(*rs);
    rs->Open();
    return rs;
}

void GroupPrintout::BuildPrintLayout(const CGruppoMaster& group,
                                     std::shared_ptr<MemoryRecordSet>& rsHeaderDoc,
                                     std::shared_ptr<MemoryRecordSet>& rsGridStyle) {
    // The caller's pointers are set to new record sets, so nothing of an earlier printout is
    // carried over. The name and type are set on the header before Create fills its record set.
    rsHeaderDoc = std::make_shared<MemoryRecordSet>();
    rsGridStyle = std::make_shared<MemoryRecordSet>();
    FIntestazioneDoc header;
    header.setPlantName(group.NomeImpianto());
    header.setPlantType(PlantTypeText(group.TipoComunicazione(), group.TipoImpianto()));
    header.Create(*rsHeaderDoc);
    FGriglia::Create(*rsGridStyle);
}

void GroupPrintout::CreateForPrint(CGestioneImpianti& set, CGruppoMaster& group) {
    g_Trace->BugMessage(QStringLiteral("Start CreateForPrint(...)"));
    // Emptied first, so that a set already built for another group can be used again.
    set.RemoveAll();
    set.Create(group);
}

void GroupPrintout::PreparaDatiDaStampare(CGestioneImpianti& set, CGruppoMaster* group, Sheetcraft& control,
                                          qint32 IDGruppo) {
    g_Trace->BugMessage(QStringLiteral("Start PreparaDatiDaStampare(...)"));
    // Checked before the set is loaded or a table added, so this failure leaves the control
    // without a partial document.
    if (!group)
        throw ProgramError(ErrorNumber::ObjectNotSet, QStringLiteral("GroupPrintout"),
                           QStringLiteral("The configuration set has no group to print."));
    set.LoadDataFromADORS(Criterion(IDGruppo));
    AddObjectTable(control, *group);

    CompleteMaster(set, *group);
    CQdxMMainParameter& main = set.QdxMMainParameter();
    // The main settings, PV, temperature inputs and SMS forwarding report into this one record set
    // in turn, so the master module goes to the control as a single table. The PV and SMS parts
    // are left out when the group does not use them.
    auto master = NewReportRecordset();
    main.SetReport(*master);
    if (GroupWizardRules::PVPageShown(main, group->TipoImpianto()))
        set.QdxMPVParameter().SetReport(*master);
    set.QdxMTempParameter().SetReport(*master);
    if (group->TipoComunicazione() != CGruppoMaster::LocalRs485)
        set.QdxMSMSModem().SetReport(*master);
    AddTable(control, master);

    // Modules in position order up to the first empty position; a QDX-OB has no table.
    for (qint16 p = 1; p <= CGruppoMaster::PositionCount; ++p) {
        // Positions count from 1 in the set and from 0 in the group record: the first module is
        // slot 1 there and Modulo(0) here.
        const qint32 code = group->Modulo(static_cast<qint16>(p - 1));
        if (code == CGruppoMaster::NoModule)
            break;
        IModuleProgramMemory* object = set.ModuloProgramMemory(p);
        // The object's class chooses the branch. A null object fails all three casts and adds no
        // table. Values that come from the main parameters are passed on before the object
        // reports.
        if (auto* string = dynamic_cast<CQdxSParameter*>(object)) {
            string->setPVEfficiencyEnable(main.PVEfficiencyEnable());
            string->setStringControlFunction(main.StringControlFunction());
            string->setPVUnitaIng(main.UnitaIngFormat());
            string->setLinkAlarm(set.SharedLinkAlarm());
            AddObjectTable(control, *string);
        } else if (auto* probe = dynamic_cast<CQdxPParameter*>(object)) {
            probe->setPVUnitaIng(main.UnitaIngFormat());
            AddObjectTable(control, *probe);
        } else if (auto* io = dynamic_cast<CQdxOParameter*>(object); io && code != CGruppoMaster::QdxOB) {
            AddObjectTable(control, *io);
        }
    }
    AddObjectTable(control, set.ResetCmd());
}

void GroupPrintout::EscapeUserTexts(RecordSet& rs) {
    if (rs.RecordCount() == 0)
        return;
    // The title and the column headings (records 1 and 2) and the labels are
    // the program's texts; a value of a data record is the user's.
    constexpr qint32 FirstDataRecord = 3;
    qint32 position = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // The count stands first in the condition, so it advances on skipped records too; the
        // first record is 1 and the third is the first one examined.
        if (++position < FirstDataRecord || rs.Field(QStringLiteral("nColumn")).toInt() != 2)
            continue;
        const QString value = rs.Field(QStringLiteral("Column2")).toString();
        // The prefix makes the text longer, so the result is cut to the column's size. "#12"
        // becomes "###12"; a text of 254 characters grows to 256 and loses its last one at 255.
        const QString printed = TableCell::Literal(value).left(ReportTable::TextSize);
        if (printed == value)
            continue;
        rs.SetField(QStringLiteral("Column2"), printed);
        rs.Update();
    }
}

void GroupPrintout::ApplyOptions(const COption& options, Sheetcraft& control) {
    control.setEnableHeader(options.PrintHeaderPage());
    try {
        // A failure is caught here so that the footer notes and page number below are still
        // applied. It is traced in either case, but the user is told only if the header was to be
        // printed.
        control.setHeaderPath(options.HeaderPagePath());
    } catch (const ProgramError& error) {
        g_Trace->BugMessage(QStringLiteral("Immagine di intestazione non caricata: ") + error.description());
        if (options.PrintHeaderPage()) {
            QMessageBox::warning(QApplication::activeWindow(), ProgramTitle(),
                                 FormatResString(TextHeaderPicture, options.HeaderPagePath()));
            control.setEnableHeader(false);
        }
    }
    control.setNotePiePagina1(options.NotePiePagina1());
    control.setNotePiePagina2(options.NotePiePagina2());
    control.setEnableNote(options.PrintNotePiePagina());
    control.setEnablePageNumber(options.PrintPageNumber());
}

void GroupPrintout::BuildDocument(qint32 IDGruppo, const QString& plantName, const COption& options,
                                  Sheetcraft& control, std::shared_ptr<MemoryRecordSet>& rsHeaderDoc,
                                  std::shared_ptr<MemoryRecordSet>& rsGridStyle) {
    // The plant's name is the caller's current one: the group rows hold none.
    CGruppoMaster group;
    group.LoadDataFromADORS(Criterion(IDGruppo));
    group.setNomeImpianto(plantName);
    BuildPrintLayout(group, rsHeaderDoc, rsGridStyle);
    // Declared after the group it is built from, so it is destroyed before it.
    CGestioneImpianti set;
    set.CreateForPrint(group);
    ApplyOptions(options, control);
    // The document is started with its header and styles before the next call adds tables to it.
    control.NewDoc(rsHeaderDoc, rsGridStyle);
    set.PreparaDatiDaStampare(control, IDGruppo);
}

bool GroupPrintout::PrintGroup(qint32 IDGruppo, const QString& plantName, const COption& options,
                               Sheetcraft& control, std::shared_ptr<MemoryRecordSet>& rsHeaderDoc,
                               std::shared_ptr<MemoryRecordSet>& rsGridStyle) {
    if (!CheckGroupPassword(IDGruppo))
        return false;
    BuildDocument(IDGruppo, plantName, options, control, rsHeaderDoc, rsGridStyle);
    // A run that ends false without an error text is passed over in silence. The result below
    // stays true even when printing fails, because false is kept for a refused password.
    if (!control.StartPrintDoc() && !control.LastError().isEmpty())
        QMessageBox::warning(QApplication::activeWindow(), ProgramTitle(), control.LastError());
    return true;
}
