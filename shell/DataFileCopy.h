#pragma once

#include <QString>

// Makes a data file of the program folder from its template when the file is
// missing. The copy is written under a temporary name beside the file and
// renamed only once it is complete, so a copy cut short (full disk, no
// rights, a crash) never leaves a partial file under the data file's name.
// An existing data file is never touched.
class DataFileCopy {
public:
    enum class Result { Present, Created, TemplateMissing, Failed };

    // `reason` receives the system's text when the copy fails.
    static Result Ensure(const QString& folder, const QString& fileName, const QString& templateName,
                         QString* reason = nullptr);
};
