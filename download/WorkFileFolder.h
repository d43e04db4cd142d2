#pragma once

#include <QString>

class DbConnection;

// The folder of the download work files, "BinaryMeasureEvent" in the
// program folder.
class WorkFileFolder {
public:
    static QString Path();
    // Removes the work files that hold no record and that no resume row
    // names: what a program ended between making a work file and naming it
    // in its row left behind. A file with records is never touched.
    static void RemoveEmptyOrphans(DbConnection& resumeStore);
};
