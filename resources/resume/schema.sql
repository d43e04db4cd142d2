-- The resume store ResumeDownload.dll: one row per group and log that
-- describes an interrupted download. The program creates the file from this
-- script when it is missing; the build stages an empty copy. The export
-- ledger's table (RingExport) is made by the program at every opening.
CREATE TABLE CResumeDownloadMisure (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  m_StartPosition INTEGER NOT NULL DEFAULT -1,
  m_EndPosition INTEGER NOT NULL DEFAULT -1,
  m_CurrentPosition INTEGER NOT NULL DEFAULT -1,
  m_SerialNumberInstr TEXT NOT NULL UNIQUE,
  m_DataFileName TEXT NOT NULL DEFAULT '',
  m_ReservedLong1 INTEGER NOT NULL DEFAULT 0,
  m_ReservedLong2 INTEGER NOT NULL DEFAULT 0,
  m_ReservedLong3 INTEGER NOT NULL DEFAULT 0,
  m_ReservedString1 TEXT NOT NULL DEFAULT '',
  m_ReservedString2 TEXT NOT NULL DEFAULT '',
  m_ReservedString3 TEXT NOT NULL DEFAULT '',
  m_BinaryData TEXT NOT NULL DEFAULT ''
);
CREATE TABLE CResumeDownloadEventi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  m_StartPosition INTEGER NOT NULL DEFAULT -1,
  m_EndPosition INTEGER NOT NULL DEFAULT -1,
  m_CurrentPosition INTEGER NOT NULL DEFAULT -1,
  m_SerialNumberInstr TEXT NOT NULL UNIQUE,
  m_DataFileName TEXT NOT NULL DEFAULT '',
  m_ReservedLong1 INTEGER NOT NULL DEFAULT 0,
  m_ReservedLong2 INTEGER NOT NULL DEFAULT 0,
  m_ReservedLong3 INTEGER NOT NULL DEFAULT 0,
  m_ReservedString1 TEXT NOT NULL DEFAULT '',
  m_ReservedString2 TEXT NOT NULL DEFAULT '',
  m_ReservedString3 TEXT NOT NULL DEFAULT '',
  m_BinaryData TEXT NOT NULL DEFAULT ''
);
