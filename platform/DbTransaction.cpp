/*
 * Ties one level of the connection's nested transactions to an object's lifetime, remembering the
 * level number from BeginTrans so that Commit and Rollback act on that level.
 */
#include "platform/DbTransaction.h"

#include "platform/DbConnection.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <QtDebug>

DbTransaction::DbTransaction(DbConnection& connection)
    : m_Connection(connection), m_Level(connection.BeginTrans()) {}

DbTransaction::~DbTransaction() {
    if (!m_Active)
        return;
    try {
        Rollback();
    } catch (const ProgramError& error) {
        // A destructor cannot raise; closing the connection ends the transaction anyway.
        qWarning("Rollback of transaction level %d failed: %s", m_Level, error.what());
    }
}

void DbTransaction::Commit() {
    if (!m_Active || m_Connection.TransactionLevel() != m_Level)
        throw ProgramError(
            ErrorNumber::NoTransaction, QStringLiteral("DbTransaction"),
            QStringLiteral("Transaction level %1 is not the innermost open level.").arg(m_Level));
    m_Connection.CommitTrans();
    // Cleared only after CommitTrans returned, so a commit that raises still gets the destructor's
    // rollback.
    m_Active = false;
}

void DbTransaction::Rollback() {
    if (!m_Active)
        return;
    // Cleared first, so a rollback that raises is not tried again by the destructor. With m_Level
    // 2 and level 3 still open, the loop ends 3, then 2, and leaves 1.
    m_Active = false;
    // The connection may have been closed meanwhile: that rolled back already.
    while (m_Connection.IsOpen() && m_Connection.TransactionLevel() >= m_Level)
        m_Connection.RollbackTrans();
}
