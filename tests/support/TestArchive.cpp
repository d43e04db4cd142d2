/*
 * Builds a throwaway archive: copies the template into the test's folder, opens it, publishes the
 * connection through g_Connection and adds one plant with one group. The TestFolders listener must
 * have made the program folder first.
 */
#include "tests/support/TestArchive.h"

#include "common/Global.h"
#include "platform/TableRecordSet.h"
#include "tests/support/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

QString TestArchive::TemplatePath() {
    return QStringLiteral(IXA_PROGRAM_DIR "/InstrSetup.dll");
}

TestArchive::TestArchive() : m_Path(TestFolders::programFolder() + QStringLiteral("/InstrProgram.cfg")) {
    EXPECT_TRUE(QFile::copy(TemplatePath(), m_Path)) << "the build stages " << TemplatePath().toStdString();
    // QFile::copy carries permissions over, so a read-only template would otherwise give a
    // read-only archive.
    QFile::setPermissions(m_Path, QFile::ReadOwner | QFile::WriteOwner);
    m_Connection.Open(m_Path);
    g_Connection = &m_Connection;
    m_GroupId = AddGroup();
}

TestArchive::~TestArchive() {
    // Another archive created since may have replaced the global, which then must stay as it is.
    if (g_Connection == &m_Connection)
        g_Connection = nullptr;
}

qint32 TestArchive::AddGroup(const QString& name) {
    m_Connection.Execute(
        QStringLiteral("INSERT INTO CListaImpianti (m_NomeImpianto, m_TipoImpianto) VALUES (?, 0)"),
        {QStringLiteral("Plant of ") + name});
    // Taken before the second INSERT, since the same call then yields the group's id.
    const qint64 plant = m_Connection.LastInsertId();
    m_Connection.Execute(QStringLiteral("INSERT INTO CGruppoMaster (IDImpianto, m_NomeGruppo) VALUES (?, ?)"),
                         {plant, name});
    return static_cast<qint32>(m_Connection.LastInsertId());
}

QVariant TestArchive::Value(const QString& sql, const QVariantList& params) {
    TableRecordSet rs(m_Connection);
    rs.OpenQuery(sql, params);
    if (rs.Eof())
        return QVariant();
    return rs.Field(0);
}

QString criterion(qint32 id) {
    return QStringLiteral("IDGruppo=") + QString::number(id);
}
