#pragma once

#include <QString>

class QWidget;

// The program font: the face of string 2301 at the size of string 2302, with
// the faces of strings 2303 and 2304 as fall-backs. Set once at start.
extern QString g_ProgramFontName;
extern qint16 g_ProgramFontSize;

// Chooses the program font. A face counts as installed when the font system
// gives it back under its own name, or gives its metric twin (Arial is drawn
// with Liberation Sans where Arial itself is absent; the twin is then the
// program font). When no face is installed, the platform's substitute is kept.
void InitProgramFont();

// Gives every control of the window, nested ones included, the program font:
// through its "FontName"/"FontSize" properties when it has them, else through
// its font.
void ApplyProgramFont(QWidget* window);

// The metric twins of a face name that the font system may give in its place.
bool IsMetricTwin(const QString& face, const QString& resolved);
