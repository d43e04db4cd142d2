/*
 * Packs colours into the 00BBGGRR form and turns them, or system colour indexes, into Qt colours.
 */
#include "displaycontrols/OleColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

quint32 OleColor::FromRgb(int red, int green, int blue) {
    // Clamping keeps a part from spilling into the next: 300 counts as 255. Red 255, green 128,
    // blue 0 give 33023.
    auto part = [](int value) { return static_cast<quint32>(std::clamp(value, 0, 255)); };
    return part(red) + 256u * part(green) + 65536u * part(blue);
}

QColor OleColor::ToQColor(quint32 ole) {
    if (!(ole & SystemFlag))
        return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
    const QPalette palette = QGuiApplication::palette();
    switch (ole & ~SystemFlag) {
    case 5:
        return palette.color(QPalette::Base);
    case 8:
        return palette.color(QPalette::Text);
    case 15:
        return palette.color(QPalette::Button);
    case 18:
        return palette.color(QPalette::ButtonText);
    // An index not listed above is drawn as window text.
    default:
        return palette.color(QPalette::WindowText);
    }
}
