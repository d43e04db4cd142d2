/*
 * Runs a recursive bisection whose comparisons are answered by the owner through a signal.
 * StartFind sets the mode, Step narrows the range and leaves its outcome in m_Result, and
 * StartFind copies that into the results. With repeated keys the whole range is searched twice,
 * first for the lowest and then for the highest match.
 */
#include "download/CBinaryFind.h"

void CBinaryFind::StartFind(qint16 iStart, qint16 iStop) {
    m_NotFoundFirstElement = NOT_VALID;
    m_NotFoundLastElement = NOT_VALID;
    if (m_StopAtFirstEqual) {
        m_StopOnEqual = true;
        Step(iStart, iStop, false);
        m_FirstElement = m_LastElement = m_Result;
        if (m_Result == NOT_FOUND)
            ClampNotFoundBounds(iStart, iStop);
        return;
    }
    m_StopOnEqual = false;
    m_Direction = Direction::Lower;
    Step(iStart, iStop, false);
    m_FirstElement = m_Result;
    if (m_Result == USER_STOP_PROCESS) {
        m_LastElement = USER_STOP_PROCESS;
        return;
    }
    if (m_Result == NOT_FOUND) {
        ClampNotFoundBounds(iStart, iStop);
        return;
    }
    m_Direction = Direction::Higher;
    Step(iStart, iStop, false);
    m_LastElement = m_Result;
    if (m_Result == USER_STOP_PROCESS)
        m_FirstElement = USER_STOP_PROCESS;
}

// Over 0..7, a key below all elements ends with b = -1 and a = 0, and both bounds become 0; a key
// above all gives 7 and 8, and both become 7.
void CBinaryFind::ClampNotFoundBounds(qint16 iStart, qint16 iStop) {
    if (m_NotFoundFirstElement < iStart)
        m_NotFoundFirstElement = iStart;
    if (m_NotFoundLastElement > iStop)
        m_NotFoundLastElement = iStop;
}

// With matches at 3, 4 and 5 in 0..7, the Lower pass hits 3, tries 0..2 in vain and keeps 3; the
// Higher pass hits 3, then 5, and keeps 5.
void CBinaryFind::Step(qint32 a, qint32 b, bool found) {
    if (b < a) {
        if (found)
            return; // the equal position found last stays the result
        m_Result = NOT_FOUND;
        m_NotFoundFirstElement = qint16(b);
        m_NotFoundLastElement = qint16(a);
        return;
    }
    const qint32 mid = (a + b) / 2;
    bool keyMinor = false;
    bool equal = false;
    bool stop = false;
    emit CompareKeyWithElement(qint16(mid), keyMinor, equal, stop);
    // A stop replaces even a match already found.
    if (stop) {
        m_Result = USER_STOP_PROCESS;
        return;
    }
    if (equal) {
        m_Result = qint16(mid);
        if (m_StopOnEqual)
            return;
        if (m_Direction == Direction::Lower)
            Step(a, mid - 1, true);
        else
            Step(mid + 1, b, true);
        return;
    }
    if (keyMinor)
        Step(a, mid - 1, found);
    else
        Step(mid + 1, b, found);
}
