#pragma once

#include <QString>
#include <QtGlobal>

class CTextDigitSpin;

// Shows a stored value in a numeric box. A value outside the box's limits is
// shown as the nearest limit, which is what the page then stores, and the
// change is traced so it never passes unnoticed.
class BoxValue {
public:
    static void Show(CTextDigitSpin& box, qint32 value, const QString& what);
    // Gives a set-point box the scale of an alarm slot: multiplier, format,
    // unit, then the maximum and the minimum.
    static void Scale(CTextDigitSpin& box, float m, const QString& df, const QString& ui, qint32 minimo,
                      qint32 massimo);
};
