#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A cursor over rows of named fields, with the rules of the record sets the
// program was written against:
// - A cursor is on a row, before the first row (Bof) or after the last (Eof);
//   an empty record set is at Bof and Eof at once. Reading a field or moving
//   on (MoveNext at Eof, MovePrevious at Bof, MoveFirst/MoveLast/Move on an
//   empty set) with no row to go to raises NoCurrentRecord (3021).
// - SetField edits a buffer of the current row, AddNew starts a buffer for a
//   new row; Update stores the buffer, CancelUpdate drops it. Any move, and
//   AddNew, first stores a pending buffer. Update with nothing pending does
//   nothing. A failed store leaves the buffer and the cursor as they were.
// - A new row is stored at the end and stays the current row.
// - After Delete the cursor stays on the deleted row, which has no fields to
//   read, until it moves: MoveNext goes to the row that followed it.
// - Field names are matched without regard to case; Null is QVariant().
//
// This class keeps the cursor and the buffer; a subclass keeps the rows
// behind them (an SQLite table or query, or memory).
class RecordSet {
public:
    virtual ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    bool IsOpen() const { return m_Open; }
    // Drops a pending buffer and the rows. Harmless when closed.
    void Close();

    // The fields of the open record set (none when closed).
    int FieldCount() const { return int(m_FieldNames.size()); }
    QString FieldName(int index) const;
    // -1 when there is no such field.
    int FieldIndex(const QString& name) const;

    QVariant Field(int index) const;
    QVariant Field(const QString& name) const;
    void SetField(int index, const QVariant& value);
    void SetField(const QString& name, const QVariant& value);

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Moves by n rows from the current one, stopping at Bof or Eof; Move(0)
    // reads the current row again.
    void Move(int n);
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const;
    // 1 for the first row; -1 with no current row (Bof, Eof, deleted, new).
    int AbsolutePosition() const;

    // Searches from the current row (from the first when at Bof) for the
    // first row whose field equals value and stops there; at Eof when no row
    // does. Values are compared as the field's type: a text "7" finds the
    // integer 7, a real 7.5 or a text "x" finds no integer; Null finds Null.
    bool Find(const QString& fieldName, const QVariant& value);

protected:
    // source: the name errors carry as their source.
    explicit RecordSet(QString source);

    // The subclass has its rows ready: takes the fields and goes to the first row.
    void Opened(const QStringList& fieldNames);
    [[noreturn]] void Raise(qint32 number, const QString& description) const;

    // The rows behind the cursor, numbered from 0.
    virtual int RowCount() const = 0;
    // The stored values of a row. False when the row no longer exists; the
    // subclass has then dropped it, so the rows after it moved down by one.
    virtual bool ReadRow(int row, QVariantList& values) = 0;
    // Raises when the rows cannot be changed.
    virtual void CheckUpdatable() const {}
    // A value set into a field, in the form the field keeps; raises when the field cannot take it.
    virtual QVariant Accept(int /*field*/, const QVariant& value) const { return value; }
    // Stores a new row after the last one; `assigned` marks the fields that were set.
    virtual void InsertRow(const QVariantList& values, const QList<bool>& assigned) = 0;
    // Stores the changed fields of a row.
    virtual void UpdateRow(int row, const QVariantList& values, const QList<bool>& changed) = 0;
    virtual void DeleteRow(int row) = 0;
    // Frees the rows when the record set closes.
    virtual void ReleaseRows() = 0;

private:
    enum class EditMode { None, Editing, Adding };

    void CheckOpen() const;
    int CheckedIndex(int index) const;
    int CheckedIndex(const QString& name) const;
    bool HasCurrentRow() const;
    [[noreturn]] void RaiseNoCurrentRecord() const;
    // Stores a pending buffer before the cursor moves.
    void StorePending();
    // Puts the cursor on a row, or at Bof (< 0) or Eof (>= RowCount), and reads the row.
    void GoTo(int row);
    void ClearBuffer();
    static bool SameValue(const QVariant& stored, const QVariant& wanted);

    const QString m_Source;
    bool m_Open = false;
    QStringList m_FieldNames;
    // -1 at Bof, RowCount() at Eof; after Delete the index of the row that followed.
    int m_Position = -1;
    bool m_Deleted = false;
    EditMode m_Mode = EditMode::None;
    // The current row's values, with any edits.
    QVariantList m_Values;
    QList<bool> m_Changed;
    // Where the cursor was when AddNew started, for CancelUpdate.
    int m_PositionBeforeAdd = -1;
    bool m_DeletedBeforeAdd = false;
};
