/*
 * Reads the formatting head of a caption and turns it into setter calls on the target. Group cuts
 * out the characters after a code, Number and Colour convert them, and the caller's text is
 * shortened only when every group has gone through. A conversion error therefore leaves by
 * exception halfway, with the earlier setters already called.
 */
#include "displaycontrols/GlobalIXACtrl.h"

#include "displaycontrols/CaptionFormatTarget.h"
#include "displaycontrols/OleColor.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"

#include <algorithm>
#include <optional>

namespace {

// The characters after the first occurrence of `code` in the head, as many as
// the head still holds; nothing when the code is not there.
std::optional<QString> Group(const QString& head, QChar code, qsizetype length) {
    const qsizetype at = head.indexOf(code, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    // The closing "#" is part of the head: "#F8#" gives "8#", which Number refuses, so a single
    // digit has to be padded as "08" or " 8".
    return head.mid(at + 1, length);
}

int Number(const QString& group, QChar code) {
    bool ok = false;
    const int value = group.trimmed().toInt(&ok);
    if (!ok)
        throw ProgramError(ErrorNumber::TypeMismatch, QStringLiteral("ApplyCaptionFormat"),
                           QStringLiteral("Type mismatch: '%1' after %2").arg(group, code));
    return value;
}

// Blue group first, then green, then red, as the head is read; a group above
// 255 counts as 255.
quint32 Colour(const QString& group, QChar code) {
    // "255128000" gives red 255, green 128 and blue 0. With several bad groups the error names the
    // rightmost, since it is converted first.
    const int blue = Number(group.mid(6, 3), code);
    const int green = Number(group.mid(3, 3), code);
    const int red = Number(group.mid(0, 3), code);
    return OleColor::FromRgb(std::min(red, 255), std::min(green, 255), std::min(blue, 255));
}

} // namespace

void ApplyCaptionFormat(CaptionFormatTarget& label, QString& text, quint32 defaultForeColor,
                        quint32 defaultBackColor) {
    // Starts at 1 to step over the opening "#", which the caller has already checked.
    const qsizetype close = text.indexOf(QLatin1Char('#'), 1);
    if (close < 0)
        return;
    const QString head = text.left(close + 1);
    const QString rest = text.mid(close + 1);
    if (const auto size = Group(head, QLatin1Char('F'), 2))
        label.setFontSize(static_cast<float>(Number(*size, QLatin1Char('F'))));
    if (const auto bold = Group(head, QLatin1Char('S'), 1))
        label.setFontBold(*bold == QLatin1String("1"));
    // Any other character leaves the alignment as it is, without an error.
    if (const auto align = Group(head, QLatin1Char('A'), 1)) {
        if (*align == QLatin1String("0"))
            label.setAlignment(0);
        else if (*align == QLatin1String("1"))
            label.setAlignment(1);
        else if (*align == QLatin1String("2"))
            label.setAlignment(2);
    }
    // "999" is tested before any conversion, so the six characters after it are not read and may
    // be missing.
    if (const auto fore = Group(head, QLatin1Char('C'), 9))
        label.setForeColor(fore->left(3) == QLatin1String("999") ? defaultForeColor
                                                                 : Colour(*fore, QLatin1Char('C')));
    if (const auto back = Group(head, QLatin1Char('B'), 9))
        label.setBackColor(back->left(3) == QLatin1String("999") ? defaultBackColor
                                                                 : Colour(*back, QLatin1Char('B')));
    text = rest;
}
