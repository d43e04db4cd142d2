/*
 * Converts lengths both ways through one rounding helper that sends halves away from zero: 100
 * twips at 96 dpi is 6.67, so 7 pixels.
 */
#include "platform/Twips.h"

#include <cmath>

namespace {
qint32 Scale(qint64 value, qint64 multiplier, qint64 divisor) {
    return static_cast<qint32>(std::llround(static_cast<double>(value) * multiplier / divisor));
}
} // namespace

qint32 Twips::ToPixels(qint32 twips, qint32 dpi) {
    return Scale(twips, dpi, PerInch);
}

qint32 Twips::FromPixels(qint32 pixels, qint32 dpi) {
    return dpi <= 0 ? 0 : Scale(pixels, PerInch, dpi);
}
