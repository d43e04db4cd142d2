#pragma once

#include "archive/PlantFileContent.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a plant file and checks all of it before anything is written: the
// header (this program's name, exactly; the major version; a minor version
// of at least 220), whole group blocks up to the size limit, module codes of
// known kinds, plant and communication types in range and the same in every
// block, start and next addresses the same in every block, real addresses
// 1..247, telephone numbers of digits and "+", at most 247 groups (10 behind
// a modem). A simple plant's file is read for its first group only.
// No answer means the file is refused; `reason` says why, for the trace.
class PlantFileReader {
public:
    static std::optional<PlantFileContent> Parse(const QByteArray& bytes, QString* reason = nullptr);
    // The file at `path`; one that cannot be opened or is over the size
    // limit is refused without being read.
    static std::optional<PlantFileContent> Read(const QString& path, QString* reason = nullptr);
};
