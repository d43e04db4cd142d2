#pragma once

#include <QString>

class QWidget;

// The plant window's save and open commands for plant files. Export asks for
// the password of every protected group of the plant (the file carries every
// group's device password), then for the file; import asks only for the file.
class PlantFileCommands {
public:
    // The file name proposed for a plant: path separators and control
    // characters become "_", leading dots go, an empty result is "NoName";
    // with ".QDX" added.
    static QString FileNameFor(const QString& plantName);
    // The proposed path: the program folder when it can be written to,
    // otherwise the user's documents folder.
    static QString ProposedPath(const QString& plantName);

    // The whole export command on the current plant. True when a file was written.
    static bool ExportPlant(qint32 IDImpianto, const QString& plantName, QWidget* parent);
    // Writes the plant's file at `path`; a failure is told to the user and
    // leaves any earlier file as it was. True when the file was written.
    static bool ExportTo(const QString& path, qint32 IDImpianto, const QString& plantName, QWidget* parent);

    // The whole import command: the new plant's IDImpianto, 0 when nothing was imported.
    static qint32 ImportPlant(QWidget* parent);
    // Adds a new plant from the file at `path` in one transaction: the plant
    // row with the file's name and kind, and all its groups. A file refused
    // or damaged is told with string 1007 and adds nothing. The new
    // IDImpianto, or 0.
    static qint32 ImportFrom(const QString& path, QWidget* parent);
};
