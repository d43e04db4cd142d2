#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

// The parts the splash window and the about box share: the two logos in
// picture boxes sized to their pictures, and the labels of the program's
// texts, placed in twips of their parent.
class IdentityParts {
public:
    enum class Logo { Application, Maker };

    // A borderless picture box at left, top that keeps the logo drawn at its
    // top left corner (transparent where the logo is).
    static QLabel* Picture(QWidget* parent, const char* name, Logo logo, qint32 left, qint32 top);
    // A label of fixed size that wraps its text; a width of 0 makes a
    // one-line label that sizes itself to its text (see FitText).
    static QLabel* Label(QWidget* parent, const char* name, qint32 left, qint32 top, qint32 width = 0,
                         qint32 height = 0, bool bold = false);
    // Sets a label's text from the string table and, when `points` is not 0,
    // its font size.
    static void SetText(QLabel* label, int id, int points = 0);
    // Sizes a self-sizing label to its text; with `right` in twips of the
    // parent, moves it so that its right edge stands there.
    static void FitText(QLabel* label, qint32 right = -1);
    // A horizontal line from x1 to x2 at y.
    static void Line(QWidget* parent, qint32 x1, qint32 x2, qint32 y);
    // The logo's picture as stored in the program's resources.
    static QString Resource(Logo logo);
};
