#pragma once

#include <QString>
#include <memory>

class CGestioneImpianti;
class CGruppoMaster;
class COption;
class MemoryRecordSet;
class RecordSet;
class Sheetcraft;

// The printout of one group's configuration through the printing control:
// a page header with the plant's name and type, the table styles, then the
// tables of the group record, the master module (main settings, PV when the
// group uses it, temperature inputs, SMS forwarding when reached by modem),
// each string, environment and I/O module up to the first empty position,
// and the reset commands.
class GroupPrintout {
public:
    // The page header's plant-type text for a group's communication and plant type.
    static QString PlantTypeText(qint16 TipoComunicazione, qint16 TipoImpianto);
    // An empty, open table: nColumn, Column1 and Column2 (255 characters).
    static std::shared_ptr<MemoryRecordSet> NewReportRecordset();
    // The page-header and style sets for the group; the plant name is the group record's.
    static void BuildPrintLayout(const CGruppoMaster& group, std::shared_ptr<MemoryRecordSet>& rsHeaderDoc,
                                 std::shared_ptr<MemoryRecordSet>& rsGridStyle);
    // Builds the set's objects for the group, without any wizard page.
    static void CreateForPrint(CGestioneImpianti& set, CGruppoMaster& group);
    // Loads the objects of the set built for `group` from the rows of group
    // IDGruppo and adds the document's tables to the control.
    static void PreparaDatiDaStampare(CGestioneImpianti& set, CGruppoMaster* group, Sheetcraft& control,
                                      qint32 IDGruppo);
    // Texts of a user's own that begin with "#" are printed as they stand,
    // not read as a cell-format prefix: a value of a data record (from record
    // 3 on) that begins with "#" gets an empty prefix "##" before it.
    static void EscapeUserTexts(RecordSet& rs);
    // The dressing of the pages from the options. A header picture that
    // cannot be loaded is told once while the header is on, and the document
    // is printed without it.
    static void ApplyOptions(const COption& options, Sheetcraft& control);

    // The print command: the group's password, then the document of group
    // IDGruppo of the plant named `plantName`, printed. The header and style
    // sets stay with the caller until the next printout. A print run that
    // fails tells the control's reason. False when the password refused.
    static bool PrintGroup(qint32 IDGruppo, const QString& plantName, const COption& options,
                           Sheetcraft& control, std::shared_ptr<MemoryRecordSet>& rsHeaderDoc,
                           std::shared_ptr<MemoryRecordSet>& rsGridStyle);
    // The same document, built and left in the control without printing (the preview's source).
    static void BuildDocument(qint32 IDGruppo, const QString& plantName, const COption& options,
                              Sheetcraft& control, std::shared_ptr<MemoryRecordSet>& rsHeaderDoc,
                              std::shared_ptr<MemoryRecordSet>& rsGridStyle);
};
