/*
 * Keeps a cursor and a one-row edit buffer over rows that a subclass supplies through virtual
 * calls. The subclass calls Opened once its rows can be counted and read. From then on a cursor
 * move stores any pending buffer and ends in GoTo, which reads the row into m_Values. Field and
 * SetField work on that buffer alone, and Update hands it to InsertRow or UpdateRow. Position,
 * deleted flag and edit mode must be read together: a position within range is a current row only
 * while the deleted flag is off.
 */
#include "platform/RecordSet.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/VariantTypes.h"

#include <algorithm>

namespace {
bool IsNumber(const QVariant& value) {
    return VariantTypes::IsNumber(value.typeId());
}
} // namespace

RecordSet::RecordSet(QString source) : m_Source(std::move(source)) {}

// Close cannot be called from here: the subclass part is already destroyed, and the ReleaseRows
// that Close needs went with it.
RecordSet::~RecordSet() = default;

void RecordSet::Close() {
    if (!m_Open)
        return;
    // The rows go first, while the record set still counts as open; the state after this is what a
    // fresh, unopened object has, so Opened can be called again.
    ReleaseRows();
    m_Open = false;
    m_FieldNames.clear();
    m_Position = -1;
    m_Deleted = false;
    m_Mode = EditMode::None;
    m_Values.clear();
    m_Changed.clear();
}

QString RecordSet::FieldName(int index) const {
    return m_FieldNames.at(CheckedIndex(index));
}

int RecordSet::FieldIndex(const QString& name) const {
    // The program names its fields as the tables do: an exact match is found
    // at the cost of a length check for most fields.
    const int exact = int(m_FieldNames.indexOf(name));
    // An exact match wins over an earlier field that differs only in case: with fields "ID" and
    // "id", the name "id" gives 1, while "Id" matches neither exactly and gives 0.
    if (exact >= 0)
        return exact;
    for (int i = 0; i < m_FieldNames.size(); ++i) {
        if (m_FieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RecordSet::Field(int index) const {
    CheckOpen();
    const int i = CheckedIndex(index);
    // While a row is being added there is no current row to demand; the buffer is read instead,
    // and fields not yet set are Null.
    if (m_Mode == EditMode::None && !HasCurrentRow())
        RaiseNoCurrentRecord();
    return m_Values.at(i);
}

QVariant RecordSet::Field(const QString& name) const {
    CheckOpen();
    return Field(CheckedIndex(name));
}

void RecordSet::SetField(int index, const QVariant& value) {
    CheckOpen();
    const int i = CheckedIndex(index);
    CheckUpdatable();
    if (m_Mode == EditMode::None && !HasCurrentRow())
        RaiseNoCurrentRecord();
    // Accept may raise, so it runs before the mode or the buffer changes: a refused value does not
    // start an edit.
    const QVariant accepted = Accept(i, value);
    if (m_Mode == EditMode::None)
        m_Mode = EditMode::Editing;
    m_Values[i] = accepted.isNull() ? QVariant() : accepted;
    m_Changed[i] = true;
}

void RecordSet::SetField(const QString& name, const QVariant& value) {
    CheckOpen();
    SetField(CheckedIndex(name), value);
}

void RecordSet::AddNew() {
    CheckOpen();
    CheckUpdatable();
    // Storing a pending new row moves the cursor to it, so the position to return to is noted only
    // after this.
    StorePending();
    m_PositionBeforeAdd = m_Position;
    m_DeletedBeforeAdd = m_Deleted;
    m_Mode = EditMode::Adding;
    ClearBuffer();
}

void RecordSet::Update() {
    CheckOpen();
    switch (m_Mode) {
    case EditMode::None:
        return;
    case EditMode::Adding:
        // The mode is reset only after the store has succeeded. When InsertRow raises, the row is
        // still pending with its values, and the caller can correct it or call CancelUpdate.
        InsertRow(m_Values, m_Changed);
        m_Mode = EditMode::None;
        // Read back what was stored: keys and defaults the store filled in.
        GoTo(RowCount() - 1);
        return;
    case EditMode::Editing:
        if (m_Changed.contains(true))
            UpdateRow(m_Position, m_Values, m_Changed);
        m_Mode = EditMode::None;
        // Reads the row again, so the buffer shows what the store really holds and the change
        // marks are cleared.
        GoTo(m_Position);
        return;
    }
}

void RecordSet::CancelUpdate() {
    CheckOpen();
    if (m_Mode == EditMode::None)
        return;
    const bool adding = m_Mode == EditMode::Adding;
    m_Mode = EditMode::None;
    // GoTo cannot restore a cursor that stood on a deleted row: it clears the deleted flag and
    // would read the row that followed. The state is therefore put back by hand.
    if (adding && m_DeletedBeforeAdd) {
        m_Position = m_PositionBeforeAdd;
        m_Deleted = true;
        ClearBuffer();
        return;
    }
    GoTo(adding ? m_PositionBeforeAdd : m_Position);
}

void RecordSet::Delete() {
    CheckOpen();
    CheckUpdatable();
    if (m_Mode == EditMode::Adding) {
        // The new row was never stored: it is gone, as if deleted at the end.
        m_Mode = EditMode::None;
        // With 3 stored rows the position becomes 3 and counts as deleted. MoveNext then goes to 3
        // - 1 + 1 = 3, which is Eof, and MovePrevious to 3 - 1 = 2, the last row.
        m_Position = RowCount();
        m_Deleted = true;
        ClearBuffer();
        return;
    }
    if (!HasCurrentRow())
        RaiseNoCurrentRecord();
    // Pending edits of the row are dropped, not stored. Afterwards m_Position is unchanged but
    // numbers the row that followed, which is why the deleted flag must be set with it.
    DeleteRow(m_Position);
    m_Mode = EditMode::None;
    m_Deleted = true;
    ClearBuffer();
}

void RecordSet::MoveFirst() {
    CheckOpen();
    StorePending();
    if (RowCount() == 0)
        RaiseNoCurrentRecord();
    GoTo(0);
}

void RecordSet::MoveLast() {
    CheckOpen();
    StorePending();
    if (RowCount() == 0)
        RaiseNoCurrentRecord();
    GoTo(RowCount() - 1);
}

void RecordSet::MoveNext() {
    Move(1);
}

void RecordSet::MovePrevious() {
    Move(-1);
}

void RecordSet::Move(int n) {
    CheckOpen();
    StorePending();
    // Beside a deleted row neither Eof nor Bof holds while other rows remain, so a move in either
    // direction is allowed from there.
    if ((n > 0 && Eof()) || (n < 0 && Bof()) || (n == 0 && !HasCurrentRow()))
        RaiseNoCurrentRecord();
    // A deleted row sits between its neighbours: one step either way reaches them.
    const int from = (m_Deleted && n > 0) ? m_Position - 1 : m_Position;
    // Say row 2 of 5 was deleted, leaving rows 0 to 3 and position 2. Move(1) starts from 1 and
    // reaches 2, the row that followed; Move(-1) starts from 2 and reaches 1. The sum is made in
    // 64 bits so that a large n cannot overflow before it is clamped.
    const qint64 target = std::clamp<qint64>(qint64(from) + n, -1, RowCount());
    GoTo(int(target));
}

bool RecordSet::Eof() const {
    CheckOpen();
    // An empty set is at Eof even just after its last row was deleted, so a loop that deletes and
    // moves on must test Eof before it moves.
    if (RowCount() == 0)
        return m_Mode != EditMode::Adding;
    return m_Mode != EditMode::Adding && !m_Deleted && m_Position >= RowCount();
}

bool RecordSet::Bof() const {
    CheckOpen();
    if (RowCount() == 0)
        return m_Mode != EditMode::Adding;
    return m_Mode != EditMode::Adding && !m_Deleted && m_Position < 0;
}

int RecordSet::RecordCount() const {
    CheckOpen();
    return RowCount();
}

int RecordSet::AbsolutePosition() const {
    CheckOpen();
    return m_Mode != EditMode::Adding && HasCurrentRow() ? m_Position + 1 : -1;
}

bool RecordSet::Find(const QString& fieldName, const QVariant& value) {
    CheckOpen();
    const int field = CheckedIndex(fieldName);
    StorePending();
    // From Bof the search starts at row 0, from a deleted row at the one that followed. On an
    // empty set GoTo(0) lands on Eof and the loop does not run.
    if (m_Position < 0 || m_Deleted)
        GoTo(std::max(m_Position, 0));
    while (m_Position < RowCount()) {
        if (!m_Deleted && SameValue(m_Values.at(field), value))
            return true;
        // When GoTo finds a row gone, the subclass has dropped it and the same index now holds the
        // next row, so that index is read again. RowCount has shrunk by one, which keeps the loop
        // finite.
        GoTo(m_Deleted ? m_Position : m_Position + 1);
    }
    return false;
}

void RecordSet::Opened(const QStringList& fieldNames) {
    m_FieldNames = fieldNames;
    m_Open = true;
    m_Mode = EditMode::None;
    GoTo(RowCount() > 0 ? 0 : -1);
}

void RecordSet::Raise(qint32 number, const QString& description) const {
    throw ProgramError(number, m_Source, description);
}

void RecordSet::CheckOpen() const {
    if (!m_Open)
        Raise(ErrorNumber::ObjectClosed,
              QStringLiteral("Operation is not allowed when the object is closed."));
}

int RecordSet::CheckedIndex(int index) const {
    if (index < 0 || index >= m_FieldNames.size())
        Raise(ErrorNumber::ItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the "
                             "requested name or ordinal (%1).")
                  .arg(index));
    return index;
}

int RecordSet::CheckedIndex(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        Raise(ErrorNumber::ItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the "
                             "requested name or ordinal ('%1').")
                  .arg(name));
    return index;
}

bool RecordSet::HasCurrentRow() const {
    return !m_Deleted && m_Position >= 0 && m_Position < RowCount();
}

void RecordSet::RaiseNoCurrentRecord() const {
    Raise(ErrorNumber::NoCurrentRecord,
          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                         "Requested operation requires a current record."));
}

void RecordSet::StorePending() {
    // An error raised by Update passes through to the caller, so the move that asked for the store
    // does not take place.
    if (m_Mode != EditMode::None)
        Update();
}

void RecordSet::GoTo(int row) {
    m_Deleted = false;
    m_Position = std::clamp(row, -1, RowCount());
    if (!HasCurrentRow()) {
        ClearBuffer();
        return;
    }
    QVariantList values;
    if (!ReadRow(m_Position, values)) {
        // Someone else removed the row since the record set was opened.
        m_Deleted = true;
        ClearBuffer();
        return;
    }
    // Typed nulls become the plain QVariant(), the one form of Null that callers see.
    for (QVariant& value : values) {
        if (value.isNull())
            value = QVariant();
    }
    m_Values = std::move(values);
    m_Changed = QList<bool>(m_FieldNames.size(), false);
}

void RecordSet::ClearBuffer() {
    m_Values = QVariantList(m_FieldNames.size());
    m_Changed = QList<bool>(m_FieldNames.size(), false);
}

bool RecordSet::SameValue(const QVariant& stored, const QVariant& wanted) {
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    QVariant converted = wanted;
    // Numbers compare by value whatever their width; anything else is first
    // converted to the stored type, and a value that does not convert differs.
    if (!(IsNumber(stored) && IsNumber(wanted)) && converted.metaType() != stored.metaType() &&
        !converted.convert(stored.metaType()))
        return false;
    // Types that cannot be ordered against each other compare as Unordered, which counts as
    // different. An integer 7 and a real 7.0 are Equivalent.
    return QVariant::compare(stored, converted) == QPartialOrdering::Equivalent;
}
