#pragma once

#include "model/CGruppoMaster.h"
#include "model/CLinkAlarm.h"
#include "model/CQdxMMainParameter.h"
#include "model/CQdxMTempParameter.h"

#include <QString>
#include <initializer_list>
#include <utility>

class CGruppoMasterVariable;

// The configuration of one group as the archive holds it, built by hand:
// its modules by bus position, its master's settings and its output table.
struct LiveGroupBuilder {
    CGruppoMaster group;
    CQdxMMainParameter main;
    CQdxMTempParameter temp;
    CLinkAlarm links;

    // (bus position 1..15, module type code)
    explicit LiveGroupBuilder(std::initializer_list<std::pair<int, int>> modules = {},
                              const QString& name = QStringLiteral("Group"));
    // Lays out `live`, group `index` of its plant, from this configuration.
    void Configure(CGruppoMasterVariable& live, qint16 index = 0) const;
    // Writes the group's rows into the archive under plant IDImpianto; returns IDGruppo.
    qint32 Store(qint32 IDImpianto) const;
};
