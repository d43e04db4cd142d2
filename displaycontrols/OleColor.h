#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the control library's properties carry them: 00BBGGRR, or a
// system colour 80000000 hex + index (5 window background, 8 window text,
// 15 button face, 18 button text), drawn with the palette's colour.
class OleColor {
public:
    static constexpr quint32 SystemFlag = 0x80000000u;
    static constexpr quint32 WindowBackground = SystemFlag + 5;
    static constexpr quint32 WindowText = SystemFlag + 8;
    static constexpr quint32 ButtonFace = SystemFlag + 15;
    static constexpr quint32 ButtonText = SystemFlag + 18;

    static quint32 FromRgb(int red, int green, int blue);
    static QColor ToQColor(quint32 ole);
};
