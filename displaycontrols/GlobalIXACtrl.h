#pragma once

#include <QString>

class CaptionFormatTarget;

// A caption text may begin with a head between two "#": codes F (two digits,
// font size), S (one character, bold when "1"), A (one character: 0 left,
// 1 right, 2 centred), C and B (nine digits, red, green and blue, text and
// back colour; "999" first means the caller's default). Each code counts at
// its first occurrence, in upper case, in any order; other characters are
// ignored. The head is cut off the text.
//
// Applies the head of `text` to `label` in the order F, S, A, C, B and leaves
// the rest in `text`. A text without a second "#" stays whole and changes
// nothing. A group that is no number raises ProgramError TypeMismatch (13):
// the codes applied before it stay applied and `text` keeps its head.
void ApplyCaptionFormat(CaptionFormatTarget& label, QString& text, quint32 defaultForeColor,
                        quint32 defaultBackColor);
