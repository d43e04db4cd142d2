#pragma once

#include <QString>

class DbConnection;

// The file of the resume store, "ResumeDownload.dll" in the program folder.
// Its connection writes ahead (WAL) and syncs at checkpoints only
// (synchronous=NORMAL): the position is stored once per record, and a full
// sync each time would cost more than half the wire time of a record. A
// committed row survives a crash of the program either way.
class ResumeStoreFile {
public:
    static QString DefaultPath();
    // Opens the store at path, creating it from the schema when missing.
    // Failures raise ProgramError.
    static void Open(DbConnection& connection, const QString& path = DefaultPath());

    // The schema script, compiled in from resources/resume/schema.sql.
    static const char* const Schema;
};
