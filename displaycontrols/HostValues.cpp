/*
 * Compares, rounds and checks values on their way between a control and its host.
 */
#include "displaycontrols/HostValues.h"

#include "displaycontrols/CtrlTrace.h"

#include <cmath>

void HostValues::PutUnlessDefault(QVariantMap& bag, const char* name, const QVariant& current,
                                  const QVariant& fallback) {
    if (current != fallback)
        bag.insert(QLatin1String(name), current);
}

qint16 HostValues::WholePoints(const QFont& font) {
    // 8.5 reads as 8 and 9.5 as 10; a font sized in pixels has a point size of -1 and reads so.
    return static_cast<qint16>(std::nearbyint(font.pointSizeF()));
}

bool HostValues::SetWholePoints(QFont& font, qint16 points, const char* owner) {
    if (points <= 0) {
        CtrlTrace(QStringLiteral("%1.FontSize refused: %2").arg(QLatin1String(owner)).arg(points));
        return false;
    }
    font.setPointSize(points);
    return true;
}
