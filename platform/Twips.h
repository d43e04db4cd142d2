#pragma once

#include <QtGlobal>

// Window geometry is designed in twips (1/1440 inch) and converted here, and
// only here: pixels = twips x logical dpi / 1440, rounded. Values stay in 32
// bits, so screens of any width fit.
class Twips {
public:
    static constexpr qint32 PerInch = 1440;

    static qint32 ToPixels(qint32 twips, qint32 dpi);
    static qint32 FromPixels(qint32 pixels, qint32 dpi);
};
