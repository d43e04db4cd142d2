#pragma once

#include "platform/DbConnection.h"

#include <QString>

// A plant archive for one test: the empty template of the build copied into
// the test's program folder as InstrProgram.cfg and opened as g_Connection,
// with one plant and one group in it. Closed and released at the end.
class TestArchive {
public:
    TestArchive();
    ~TestArchive();

    DbConnection& Connection() { return m_Connection; }
    QString Path() const { return m_Path; }
    // Adds a plant and one of its groups; returns the group's IDGruppo.
    qint32 AddGroup(const QString& name = QStringLiteral("G1"));
    // The first group added by the constructor.
    qint32 GroupId() const { return m_GroupId; }
    // The single value of a query with bound values; Null when there is no row.
    QVariant Value(const QString& sql, const QVariantList& params = {});

    // The template staged in the program folder of the build.
    static QString TemplatePath();

private:
    QString m_Path;
    DbConnection m_Connection;
    qint32 m_GroupId = 0;
};

// The criterion that selects a group's row: "IDGruppo=<id>".
QString criterion(qint32 id);
