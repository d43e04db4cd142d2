/*
 * Looks up the first register and length of an address group, both accessors going through At for
 * the range check.
 */
#include "model/AddressGroupTable.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"

const AddressGroupTable::Group& AddressGroupTable::At(qint16 nGroup) const {
    // Negative numbers are refused as well, and an empty table refuses every number; with 3
    // groups, 2 is the last valid one.
    if (nGroup < 0 || nGroup >= m_Groups.size())
        throw ProgramError(ErrorNumber::SubscriptOutOfRange, ProgramInfo::programFileName(),
                           QStringLiteral("Subscript out of range: address group %1 of %2")
                               .arg(nGroup)
                               .arg(m_Groups.size()));
    return m_Groups[nGroup];
}

qint16 AddressGroupTable::Start(qint16 nGroup) const {
    return At(nGroup).start;
}

qint16 AddressGroupTable::Words(qint16 nGroup) const {
    return At(nGroup).words;
}
