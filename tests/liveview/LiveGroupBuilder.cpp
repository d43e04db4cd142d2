/*
 * Hands one hand-built group configuration to the tests in two ways: laid out directly in a live
 * group in memory, or written as archive rows under a new IDGruppo.
 */
#include "tests/liveview/LiveGroupBuilder.h"

#include "common/Global.h"
#include "liveview/CGruppoMasterVariable.h"
#include "platform/DbConnection.h"

LiveGroupBuilder::LiveGroupBuilder(std::initializer_list<std::pair<int, int>> modules, const QString& name) {
    group.setNomeGruppo(name);
    // Modules are indexed from 0 while bus positions start at 1, so {3, 14} sets type 14 at index
    // 2.
    for (const auto& [position, type] : modules)
        group.setModulo(static_cast<qint16>(position - 1), type);
}

void LiveGroupBuilder::Configure(CGruppoMasterVariable& live, qint16 index) const {
    live.Configure(index, group, main, temp, links);
}

qint32 LiveGroupBuilder::Store(qint32 IDImpianto) const {
    g_Connection->Execute(
        QStringLiteral("INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo) VALUES (?, ?)"),
        {IDImpianto, group.NomeGruppo()});
    // The new key must be read before the saves below, which all address their rows by it.
    const auto id = static_cast<qint32>(g_Connection->LastInsertId());
    const QVariant criterion = QStringLiteral("IDGruppo=") + QString::number(id);
    CGruppoMaster record;
    group.GetData(record);
    record.SaveDataInADORS(criterion);
    CQdxMMainParameter m;
    main.GetData(m);
    m.SaveDataInADORS(id);
    CQdxMTempParameter t;
    temp.GetData(t);
    t.SaveDataInADORS(id);
    CLinkAlarm l;
    links.GetData(l);
    l.SaveDataInADORS(id);
    return id;
}
