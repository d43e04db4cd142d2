#pragma once

#include <QString>

class MemoryRecordSet;

// The document header of the group printout: a closed frame 10695 x 825
// twips (which sets the width of every table row and the space above the
// first table) holding "Plant name:" and the name, "Plant type:" and the
// type, and "Note:" over a ruled line for handwritten notes.
class FIntestazioneDoc {
public:
    static constexpr qint32 FrameWidth = 10695;
    static constexpr qint32 FrameHeight = 825;

    // The texts of the two value boxes; Create takes them and the template
    // starts empty again.
    void setPlantName(const QString& name) { m_PlantName = name; }
    void setPlantType(const QString& type) { m_PlantType = type; }

    // Declares the cell fields on `rs` (without fields, closed), opens it and
    // adds the frame, then the six boxes: the plant-type label and value, the
    // note label and line, the plant-name value and label.
    void Create(MemoryRecordSet& rs);

private:
    QString m_PlantName;
    QString m_PlantType;
};
