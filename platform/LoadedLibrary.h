#pragma once

#include <QString>
#include <QStringList>

// The shared libraries this process has mapped, found by file name. A library
// loaded again from a second copy is a second set of its globals and types in
// the one process; this tells whether a library is already in before anyone
// loads another copy of it.
class LoadedLibrary {
public:
    // The paths from which libraries of this file name ("libGridprint.so")
    // were loaded, in load order; empty when none is.
    static QStringList Paths(const QString& fileName);
    // Whether the two files hold the same bytes (the same file, a link to it
    // or an identical copy); false when either cannot be read.
    static bool SameContents(const QString& first, const QString& second);
};
