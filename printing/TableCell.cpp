/*
 * Builds a drawable cell from the current record of a record set and handles the format prefix its
 * text can carry. ReadCellStyle takes its fields through two helpers that raise rather than fall
 * back on a default, so a caller gets a complete cell or none. ParseCellFormat overrides size,
 * weight and alignment in that copy, and Literal shields a text from being read that way.
 */
#include "printing/TableCell.h"

#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/RecordSet.h"

namespace {
QVariant Required(const RecordSet& records, const QString& name) {
    const QVariant value = records.Field(name);
    if (value.isNull())
        throw ProgramError(ErrorNumber::InvalidUseOfNull, QStringLiteral("Gridprint"),
                           QStringLiteral("The cell field \"%1\" holds no value.").arg(name));
    return value;
}

// Required rules out null first, so the type error is left for values that are present but do not
// convert.
qint32 Number(const RecordSet& records, const QString& name) {
    bool ok = false;
    const qint32 number = Required(records, name).toInt(&ok);
    if (!ok)
        throw ProgramError(ErrorNumber::TypeMismatch, QStringLiteral("Gridprint"),
                           QStringLiteral("The cell field \"%1\" is not a number.").arg(name));
    return number;
}
} // namespace

TableCell TableCell::ReadCellStyle(const RecordSet& records) {
    TableCell cell;
    cell.Top = Number(records, QStringLiteral("Top"));
    cell.Left = Number(records, QStringLiteral("Left"));
    cell.Width = Number(records, QStringLiteral("Width"));
    cell.Height = Number(records, QStringLiteral("Height"));
    cell.Tag = Number(records, QStringLiteral("Tag"));
    cell.FontSize = qint16(Number(records, QStringLiteral("FontSize")));
    cell.FontBold = Required(records, QStringLiteral("FontBold")).toBool();
    cell.FontCharSet = qint16(Number(records, QStringLiteral("FontCharSet")));
    cell.FontName = Required(records, QStringLiteral("FontName")).toString();
    cell.Multiline = Required(records, QStringLiteral("Multiline")).toBool();
    cell.Alignment = qint16(Number(records, QStringLiteral("Alignment")));
    cell.LineWidth = qint16(Number(records, QStringLiteral("LineWidth")));
    cell.DrawBox = qint16(Number(records, QStringLiteral("DrawBox")));
    cell.Text = Required(records, QStringLiteral("Text")).toString();
    return cell;
}

void TableCell::ParseCellFormat(QString& text) {
    if (!text.startsWith(QLatin1Char('#')))
        return;
    // The search starts at 1 so that the opening "#" is not taken for the closing one; without a
    // second "#" the text stays whole.
    const qsizetype end = text.indexOf(QLatin1Char('#'), 1);
    if (end < 0)
        return;
    const QString prefix = text.left(end + 1);
    // Cut whether or not a code is recognised: "#12#Total" prints as "Total".
    text = text.mid(end + 1);

    // Each code is found by its first letter, so their order is free: "#ACF12SB#Total" gives
    // centred, size 12 and bold.
    const qsizetype size = prefix.indexOf(QLatin1Char('F'));
    if (size >= 0) {
        const QString digits = prefix.mid(size + 1, 2);
        if (digits.size() == 2 && digits[0].isDigit() && digits[1].isDigit())
            FontSize = qint16(digits.toInt());
    }
    const qsizetype bold = prefix.indexOf(QLatin1Char('S'));
    if (bold >= 0)
        FontBold = prefix.mid(bold + 1, 1) == QLatin1String("B");
    const qsizetype align = prefix.indexOf(QLatin1Char('A'));
    if (align >= 0) {
        const QString code = prefix.mid(align + 1, 1);
        // Another letter keeps the style's alignment.
        if (code == QLatin1String("L"))
            Alignment = 0;
        else if (code == QLatin1String("R"))
            Alignment = 1;
        else if (code == QLatin1String("C"))
            Alignment = 2;
    }
}

QString TableCell::Literal(const QString& text) {
    // "#5" becomes "###5"; ParseCellFormat cuts the leading "##" and "#5" prints.
    return text.startsWith(QLatin1Char('#')) ? QStringLiteral("##") + text : text;
}
