#pragma once

class DbConnection;

// One transaction level held for a scope: it is rolled back when the scope
// is left without Commit, also when an error unwinds it, so a failed series
// of writes leaves no half-written rows behind.
//
//     DbTransaction transaction(connection);
//     connection.Execute(...);
//     connection.Execute(...);
//     transaction.Commit();
class DbTransaction {
public:
    // Begins a transaction level on an open connection.
    explicit DbTransaction(DbConnection& connection);
    // Rolls back, unless committed or rolled back already; never raises.
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    // Commits this level. Levels begun inside it must have ended first. A
    // failed commit leaves the level to the destructor's rollback.
    void Commit();
    // Rolls back this level and any level begun inside it and left open.
    void Rollback();
    bool IsActive() const { return m_Active; }

private:
    DbConnection& m_Connection;
    const int m_Level;
    bool m_Active = true;
};
