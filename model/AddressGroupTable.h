#pragma once

#include <QList>

// The address groups of an object that owns device memory: for each group
// number from 0, its first register and its length in words.
class AddressGroupTable {
public:
    void Add(qint16 start, qint16 words) { m_Groups.append({start, words}); }
    qint16 Count() const { return static_cast<qint16>(m_Groups.size()); }
    // A group number outside 0 .. Count() - 1 raises ProgramError 9.
    qint16 Start(qint16 nGroup) const;
    qint16 Words(qint16 nGroup) const;

private:
    struct Group {
        qint16 start;
        qint16 words;
    };
    const Group& At(qint16 nGroup) const;

    QList<Group> m_Groups;
};
