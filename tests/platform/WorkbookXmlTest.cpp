/*
 * Checks the text that WorkbookXml appends to a sheet, byte for byte: first the escaping of plain
 * strings, then whole cell elements built from a column, a row and a typed value. Both functions
 * append to a string owned by the caller, so each case starts with an empty one.
 */
#include "platform/WorkbookXml.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <string>

namespace {
std::string Escaped(const QString& text) {
    std::string out;
    WorkbookXml::AppendEscaped(out, text);
    return out;
}
} // namespace

// Texts go into the sheets as UTF-8 with XML's special characters escaped
// and the control characters it cannot carry left out.
TEST(WorkbookXmlTest, TextsAreEscapedUtf8) {
    // The UTF-8 bytes are split over adjacent literals because a hex escape takes in all hex
    // digits that follow it: "\xB0C" would be read as one escape. Tab and line breaks stay, while
    // U+0001 and U+001F go.
    const struct {
        QString text;
        std::string xml;
    } cases[] = {
        {QStringLiteral("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f"},
        {QStringLiteral("x\x01y\tz\n\r\x1F"), "xy\tz\n\r"},
        {QStringLiteral("Temperatur (°C) größer"), "Temperatur (\xC2\xB0"
                                                   "C) gr\xC3\xB6\xC3\x9F"
                                                   "er"},
        {QStringLiteral("W/m² 数"), "W/m\xC2\xB2 \xE6\x95\xB0"},
        {QStringLiteral("\U0001F600&"), "\xF0\x9F\x98\x80&amp;"},
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Escaped(c.text), c.xml) << c.text.toStdString();
    // A lone surrogate takes QString's own conversion.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("<");
    // The expected bytes come from toUtf8 itself, and the "<" behind the surrogate must still be
    // escaped.
    EXPECT_EQ(Escaped(lone), lone.left(1).toUtf8().toStdString() + "&lt;");
}

TEST(WorkbookXmlTest, CellsKeepTheirType) {
    // Columns count from 0 and rows from 1, so column 27 in row 10 is AB10 and column 16383 is
    // XFD. A null string still writes an empty text cell, but an invalid QVariant writes nothing.
    const struct {
        int column;
        qint64 row;
        QVariant value;
        std::string xml;
    } cases[] = {
        {0, 2, QStringLiteral("05/08/2011"), "<c r=\"A2\" t=\"inlineStr\"><is><t>05/08/2011</t></is></c>"},
        {27, 10, QStringLiteral(" kW"),
         "<c r=\"AB10\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> kW</t></is></c>"},
        {2, 7, QString(), "<c r=\"C7\" t=\"inlineStr\"><is><t></t></is></c>"},
        {3, 1, true, "<c r=\"D1\" t=\"b\"><v>1</v></c>"},
        {4, 1, qint16(-12), "<c r=\"E1\"><v>-12</v></c>"},
        {16383, 1048576, 2.5f, "<c r=\"XFD1048576\"><v>2.5</v></c>"},
        {5, 3, 0.1, "<c r=\"F3\"><v>0.1</v></c>"},
        {6, 3, QVariant(), ""},
    };
    for (const auto& c : cases) {
        std::string out;
        WorkbookXml::AppendCell(out, c.column, c.row, c.value);
        EXPECT_EQ(out, c.xml);
    }
}
