#pragma once

#include <QString>

class RecordSet;

// One box the control draws: geometry in twips relative to the drawing
// origin, font, alignment (0 left, 1 right, 2 centred) and borders (bit set:
// 1 top, 2 right, 4 bottom, 8 left). Tag 1 suppresses the text.
struct TableCell {
    qint32 Top = 0;
    qint32 Left = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 Tag = 0;
    qint16 FontSize = 0;
    bool FontBold = false;
    qint16 FontCharSet = 1;
    QString FontName;
    bool Multiline = false;
    qint16 Alignment = 0;
    qint16 LineWidth = 0;
    qint16 DrawBox = 0;
    QString Text;

    // The cell of the current record of a cell record set; a missing or null
    // field raises.
    static TableCell ReadCellStyle(const RecordSet& records);

    // A text that begins with "#...#" carries a prefix: F and two digits set
    // the font size, S followed by B makes the cell bold (anything else: not
    // bold), A followed by L, R or C sets the alignment. The prefix is cut
    // from the text; the style record is not touched. A size code that is not
    // two digits keeps the style's size.
    void ParseCellFormat(QString& text);
    // The text that prints as it stands: one that begins with "#" gets the
    // empty prefix "##" before it.
    static QString Literal(const QString& text);
};
