#pragma once

#include <QString>
#include <QStringList>

// What the program needs at run time besides its own code, each tried the way
// the program will use it: the SQLite driver of Qt SQL, the windowing
// platform, the two control libraries and the workbook templates of the
// program folder.
class ComponentCheck {
public:
    // One text for each component that cannot be loaded: what it is and why.
    static QStringList Failures(const QString& programFolder);

    // The control libraries' file names in the program folder.
    static const QStringList& ControlLibraries();
    static const QStringList& WorkbookTemplates();
};
