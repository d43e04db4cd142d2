#pragma once

#include "printing/TableCell.h"

#include <QString>

// The page footer: two note lines under a separator line and a page-number
// box, each at its place measured from the footer's top-left corner, with
// switches for the notes and the page number and the height the footer takes
// at the bottom of a page.
class FNotePiePagina {
public:
    enum Box { txtNota0, txtNota1, lblLine, txtPageNumber };

    qint32 HeightOriginale() const { return 2460; }
    qint32 HeightNotePiePagina() const { return 1134; }
    qint32 HeightNumerazionePagine() const { return 567; }
    qint32 TotalTextBox() const { return 4; }

    bool EnablePageNumber() const { return m_EnablePageNumber; }
    void setEnablePageNumber(bool enabled) { m_EnablePageNumber = enabled; }
    bool EnableNote() const { return m_EnableNote; }
    void setEnableNote(bool enabled) { m_EnableNote = enabled; }
    const QString& CurrentPageText() const { return m_CurrentPageText; }
    void setCurrentPageText(const QString& text) { m_CurrentPageText = text; }
    const QString& NotePiePagina1() const { return m_Note1; }
    void setNotePiePagina1(const QString& text) { m_Note1 = text; }
    const QString& NotePiePagina2() const { return m_Note2; }
    void setNotePiePagina2(const QString& text) { m_Note2 = text; }

    bool IsEnabled() const { return m_EnableNote || m_EnablePageNumber; }
    // The height taken at the bottom of a page: the whole template, less the
    // page-number block when page numbers are off, less the note block unless
    // notes are on and one of the note lines has text.
    qint32 RealHeight() const;

    // The cell that draws one box with its text: font size and line width are
    // the box's tag, "Times New Roman", the separator draws its top edge only.
    TableCell CellFromControl(Box box) const;

private:
    bool m_EnablePageNumber = false;
    bool m_EnableNote = false;
    QString m_CurrentPageText;
    QString m_Note1;
    QString m_Note2;
};
