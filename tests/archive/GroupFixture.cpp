/*
 * Builds module layouts and sample settings for configuration tests, and reads back what a group
 * left in the archive or which wizard page is on screen. FillValues relies on the layout of
 * SetFifteenModules: output modules at positions 1 to 3, a probe module at 4 and string modules
 * from 5 to 15. The set must therefore be created from that layout before it is filled. The row
 * helpers share the table list of ParameterTables, so their counts can be compared table by table.
 */
#include "tests/archive/GroupFixture.h"

#include "archive/CGestioneImpianti.h"
#include "model/CGruppoMaster.h"
#include "model/CQdxOParameter.h"
#include "model/CQdxPParameter.h"
#include "model/CQdxSParameter.h"
#include "model/MemoryImage.h"
#include "platform/DbConnection.h"
#include "platform/TableRecordSet.h"
#include "ui/CWizardPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>

namespace GroupFixture {

// The loop variable is the 1-based bus position, so the four leading codes and the eleven from the
// loop make fifteen. Odd positions get QdxS and even ones QdxSC: 5 is QdxS, 6 is QdxSC, 15 is QdxS
// again.
void SetFifteenModules(CGruppoMaster& group) {
    std::vector<qint32> codes{CGruppoMaster::QdxOA, CGruppoMaster::QdxO, CGruppoMaster::QdxOB,
                              CGruppoMaster::QdxPB};
    for (int p = 5; p <= 15; ++p)
        codes.push_back(p % 2 ? CGruppoMaster::QdxS : CGruppoMaster::QdxSC);
    SetModules(group, codes);
}

// The casts below hold only while each position carries the expected kind of module; with another
// layout they give null and the next call on the pointer fails.
void FillValues(CGestioneImpianti& set) {
    // The two link codes go with the two outputs made AlarmOutput below: channel 0 of module 1 and
    // channel 1 of module 2. Change the codes and those output types together, or the links point
    // at outputs of another type.
    const qint16 output = static_cast<qint16>(CLinkAlarm::LinkCode(0, 0));
    const qint16 other = static_cast<qint16>(CLinkAlarm::LinkCode(1, 1));
    auto* oa = dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(1));
    auto* o = dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(2));
    auto* ob = dynamic_cast<CQdxOParameter*>(set.ModuloProgramMemory(3));
    // Every output through the lets, as the pages give them, so the shared table knows them all.
    oa->setTypeDigOut(0, CQdxOParameter::AlarmOutput);
    oa->setInitialOutState(0, 1);
    oa->setTypeDigOut(1, CQdxOParameter::GeneralPurposeOutput);
    oa->setInitialOutState(1, 0);
    o->setTypeDigOut(1, CQdxOParameter::AlarmOutput);
    o->setInitialOutState(1, 0);
    o->setTypeDigOut(0, CQdxOParameter::TimedOutput);
    o->setInitialOutState(0, 0);
    o->setOnHour(0, 6);
    o->setOffHour(0, 22);
    for (qint16 c = 0; c < CQdxOParameter::OutputCount; ++c) {
        ob->setTypeDigOut(c, CQdxOParameter::RemoteControlOutput);
        ob->setInitialOutState(c, 0);
    }
    auto* probe = dynamic_cast<CQdxPParameter*>(set.ModuloProgramMemory(4));
    probe->setProbeConnect(1);
    probe->setAlarmLink(0, output);
    probe->setSetPoint1(0, -150);
    probe->setAlarmLinkModuleError(1, other);
    // Values derived from the position differ from module to module, so data stored under the
    // wrong position shows up. Module 5 gets 8 panels, set point 500 and delay 5; module 15 gets
    // 18, 1500 and 15.
    for (qint16 p = 5; p <= 15; ++p) {
        auto* string = dynamic_cast<CQdxSParameter*>(set.ModuloProgramMemory(p));
        string->setPVHeightPanel(1650);
        string->setPVWidthPanel(990);
        string->setPVTotalPanel(static_cast<qint16>(p + 3));
        // Height, width and panel count are set first, so that the area is worked out from this
        // module's values.
        string->CalculateTotalPanelArea();
        string->setAlarmLink(CQdxSParameter::SlotCurrent, p % 2 ? output : other);
        string->setSetPoint1(CQdxSParameter::SlotCurrent, 100 * p);
        string->setDelay(CQdxSParameter::SlotCurrent, p);
        string->setAlarmLinkModuleError(2, output);
    }
    CQdxMMainParameter& main = set.QdxMMainParameter();
    main.setPassword(4321);
    main.setDataOra(1);
    main.setDataLogEnable(1);
    main.setDataLogTimeInt(3);
    main.setStringControlFunction(1);
    main.setDCACEfficiencyEnable(1);
    main.setPVEfficiencyEnable(1);
    main.setAlarmLinkModuleError(0, output);
    main.setAlarmLinkModuleError(1, other);
    // Sets bit 2 alone, a mask of 4.
    main.setDigInUseMask(1, 1 << 2);
    // What every load sets.
    main.setErrorStringNotConnected(1);
    set.QdxMPVParameter().setPVMaximumPower(310);
    set.QdxMPVParameter().setPVPRef(194);
    set.QdxMPVParameter().setPVTotalArea(712);
    set.QdxMPVParameter().setDCACEfficiencyAlarmLink(other);
    set.QdxMTempParameter().setFunctInputChannel(1);
    set.QdxMTempParameter().setCh1AlarmLink(output);
    set.QdxMTempParameter().setCh2SetPoint1(-40);
    set.QdxMSMSModem().setLingua(2);
    set.QdxMSMSModem().setGlobalEnableSMS(1);
    set.QdxMSMSModem().setSMSNumber(0, QStringLiteral("+393331234567"));
    set.QdxMSMSModem().setControlloSMS(0, 3);
    // Binary 10101: bits 0, 2 and 4 are set and the ones between stay clear, so a shifted or
    // inverted mask is noticed.
    set.ResetCmd().setListResetCmd(0x15);
    // Stays last, after every output type and link has been given.
    set.AggiornaLinkAlarm();
}

void SetModules(CGruppoMaster& group, const std::vector<qint32>& codes) {
    // Walks all positions and not just the given codes, so a shorter list also clears what the
    // group held before. With one code, index 0 gets it and the rest get 0; codes beyond
    // PositionCount are ignored.
    for (qint16 i = 0; i < CGruppoMaster::PositionCount; ++i)
        group.setModulo(i, i < static_cast<qint16>(codes.size()) ? codes[static_cast<size_t>(i)] : 0);
}

QStringList ParameterTables() {
    QStringList tables{QStringLiteral("CQdxMMainParameter"), QStringLiteral("CQdxMPVParameter"),
                       QStringLiteral("CQdxMTempParameter"), QStringLiteral("CQdxMSMSModem"),
                       QStringLiteral("CLinkAlarm"),         QStringLiteral("CResetCmd")};
    // Pads the number to two digits, so 1 gives CQdxModulo01 and 15 gives CQdxModulo15.
    for (int p = 1; p <= 15; ++p)
        tables << QStringLiteral("CQdxModulo%1").arg(p, 2, 10, QLatin1Char('0'));
    return tables;
}

int GroupRows(DbConnection& db, const QString& table, qint32 IDGruppo) {
    TableRecordSet rs(db);
    // A table name cannot be a bound parameter, so it is quoted into the text while the id is
    // bound. COUNT(*) yields a row even when nothing matches, so Field(0) can be read without an
    // end check.
    rs.OpenQuery(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDGruppo = ?").arg(DbConnection::QuoteName(table)),
        {IDGruppo});
    return rs.Field(0).toInt();
}

std::vector<int> RowsPerTable(DbConnection& db, qint32 IDGruppo) {
    std::vector<int> rows;
    for (const QString& table : ParameterTables())
        rows.push_back(GroupRows(db, table, IDGruppo));
    return rows;
}

qint32 AddGroupRow(DbConnection& db, qint64 IDImpianto, CGruppoMaster& group) {
    db.Execute(QStringLiteral("INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo) VALUES (?, ?)"),
               {IDImpianto, group.NomeGruppo()});
    // Read before anything else is inserted on this connection, because the new id is what the
    // following save uses to find the row.
    const auto id = static_cast<qint32>(db.LastInsertId());
    // The row carries the record's addresses and modules from the start.
    group.SaveDataInADORS(QStringLiteral("IDGruppo=%1").arg(id));
    return id;
}

// Pages are numbered from 1. A matching page whose key is empty is reported as "closing", which
// keeps an empty result free to mean that no page owns the window.
QString ShownKey(CGestioneImpianti& set, const QWidget& w) {
    WizardPages& pages = *set.CollTab();
    for (qint32 i = 1; i <= pages.Count(); ++i) {
        auto* page = dynamic_cast<CWizardPage*>(pages.Item(i));
        // The buttons exist only while the page's window does: nothing is loaded here.
        if (page && page->cmdNext() && page->cmdNext()->window() == &w)
            return pages.Key(i).isEmpty() ? QStringLiteral("closing") : pages.Key(i);
    }
    return QString();
}

qint16 IndexOf(CGestioneImpianti& set, const QString& key) {
    return static_cast<qint16>(set.CollTab()->Find(key));
}

bool SaveShot(QWidget& w, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // mkpath also succeeds when the folder is already there, so repeated runs work; if it fails,
    // no picture is taken and the result is false.
    return QDir().mkpath(folder) &&
           w.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
}

} // namespace GroupFixture
