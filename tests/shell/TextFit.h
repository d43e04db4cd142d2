#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;
struct TableCell;

// Finds the texts of a window that do not fit their controls: a label, check
// box, option button, push button, group-box title, tab caption or read-only
// message area whose text, measured with the control's own font metrics, is
// wider (or, where the text wraps, taller) than the room the control gives
// it, and a tab that runs past the end of its strip. Only
// controls shown in the window count. A text that fits is still listed where
// it is drawn under another control beside it (a frame drawn around it is
// behind it, not beside it).
class TextFit {
public:
    struct Overflow {
        // Where the control is: its object names (or class) from the window
        // down, and its place in the window, the same in every edition.
        QString control;
        // "wide", "tall", "under <control>" where it runs under a control
        // beside it; for a tab "tab<n> wide" or "tab<n> out".
        QString how;
        QString text;
        int need = 0;
        int room = 0;
        // The control and the way it overflows, to compare across editions.
        QString Key() const { return control + u' ' + how; }
        QString Describe() const;
    };

    static QList<Overflow> Find(const QWidget& window);
    // A printed single-line cell's text (its format prefix applied) in the
    // cell's font on a surface of `dpi`, wider than the room the cell gives
    // it there; `name` says which cell it is.
    static std::optional<Overflow> FindInCell(const TableCell& cell, const QString& name, double dpi);
};
