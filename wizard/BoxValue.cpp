/*
 * Writes values and scales into numeric boxes and traces any value that the box did not take as
 * given.
 */
#include "wizard/BoxValue.h"

#include "common/CTraceCode.h"
#include "ui/CTextDigitSpin.h"

void BoxValue::Show(CTextDigitSpin& box, qint32 value, const QString& what) {
    box.setValue(value);
    // Reading the value back shows whether the box changed it: with limits 0..9999, a stored 12000
    // reads back as 9999 and is traced.
    if (box.Value() != value)
        g_Trace->BugMessage(QStringLiteral("%1: stored value %2 is outside %3..%4, shown as %5")
                                .arg(what)
                                .arg(value)
                                .arg(box.Min())
                                .arg(box.Max())
                                .arg(box.Value()));
}

void BoxValue::Scale(CTextDigitSpin& box, float m, const QString& df, const QString& ui, qint32 minimo,
                     qint32 massimo) {
    box.setMoltiplicatore(m);
    box.setDataFormat(df);
    box.setUnitaMisura(ui);
    box.setMax(massimo);
    box.setMin(minimo);
}
