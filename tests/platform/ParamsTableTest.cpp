/*
 * Creates or truncates params.db in the program folder before each test, then opens it through db
 * and adds the Params table, so a test starts without rows.
 */
#include "tests/platform/ParamsTableTest.h"

#include "tests/support/TestFolders.h"

#include <QFile>

void ParamsTableTest::SetUp() {
    const QString path = TestFolders::programFolder() + QStringLiteral("/params.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    db.Open(path);
    db.Execute(QStringLiteral("CREATE TABLE Params (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "IDGruppo INTEGER NOT NULL, m_A INTEGER, m_B TEXT, m_Power REAL, "
                              "m_Count INTEGER DEFAULT 5)"));
}
