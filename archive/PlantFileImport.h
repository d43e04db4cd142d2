#pragma once

#include "archive/PlantFileContent.h"

#include <QString>

class CGestioneImpianti;

// Stores the groups of a checked plant file as new groups of a plant, in one
// transaction: per group a new group row with the record's names, modules and
// addresses, and new parameter rows from the device images, with the
// alarm-link totals and input masks worked out again from them. Anything that
// fails rolls every row of the import back and raises.
class PlantFileImport {
public:
    // `NomeImpianto` receives the plant name of the first names block.
    static void Store(const PlantFileContent& content, qint32 IDImpianto, CGestioneImpianti& set,
                      QString& NomeImpianto);
};
