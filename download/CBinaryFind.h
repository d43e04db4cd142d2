#pragma once

#include <QObject>

// Bisection over a range of 16-bit positions whose elements are in ascending
// order of their keys. It knows neither elements nor key: for every probe it
// raises CompareKeyWithElement and its owner answers whether the key is
// below the element, equal to it, or whether the search must stop.
//
// With unique keys it stops at the first equal element; otherwise it finds
// the first and the last equal element. When no element equals the key the
// neighbours between which the key would lie are given, clamped to the range.
class CBinaryFind : public QObject {
    Q_OBJECT
public:
    static constexpr qint16 NOT_FOUND = -32768;
    static constexpr qint16 USER_STOP_PROCESS = -32767;
    static constexpr qint16 NOT_VALID = -32766;

    explicit CBinaryFind(QObject* parent = nullptr) : QObject(parent) {}

    void setListaElementiUnici(bool unique) { m_StopAtFirstEqual = unique; }
    qint16 FirstElement() const { return m_FirstElement; }
    qint16 LastElement() const { return m_LastElement; }
    qint16 NotFoundFirstElement() const { return m_NotFoundFirstElement; }
    qint16 NotFoundLastElement() const { return m_NotFoundLastElement; }

    // One search over iStart .. iStop (positions 0..32767).
    void StartFind(qint16 iStart, qint16 iStop);

signals:
    // The owner sets bKeyMinorElement when the key is below the element at
    // ElementPos, bElementEqualKey when they are equal, bStopProcess to end
    // the search (a read or data error). Connect directly: the answers come
    // back through the references.
    void CompareKeyWithElement(qint16 ElementPos, bool& bKeyMinorElement, bool& bElementEqualKey,
                               bool& bStopProcess);

private:
    enum class Direction { Lower, Higher };

    // One step on a .. b; the positions are held in 32 bits, so a midpoint
    // of two ring positions past 16383 does not overflow.
    void Step(qint32 a, qint32 b, bool found);
    void ClampNotFoundBounds(qint16 iStart, qint16 iStop);

    bool m_StopAtFirstEqual = true;
    bool m_StopOnEqual = true;
    Direction m_Direction = Direction::Higher;
    qint16 m_Result = 0;
    qint16 m_FirstElement = 0;
    qint16 m_LastElement = 0;
    qint16 m_NotFoundFirstElement = NOT_VALID;
    qint16 m_NotFoundLastElement = NOT_VALID;
};
