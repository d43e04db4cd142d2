/*
 * Turns values into spreadsheet XML by appending to a string the caller owns. AppendCell chooses
 * the form by the variant's type, then joins the opening tag from AppendCellStart with a text from
 * AppendEscaped or a number. Numbers go through std::to_chars, which ignores the locale, so the
 * decimal sign is a point on every system.
 */
#include "platform/WorkbookXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Column letters of a zero-based column, "A" .. "XFD".
void AppendColumn(std::string& out, int column) {
    // Seven letters are enough for the largest int, so the buffer cannot overflow.
    char letters[8];
    char* start = letters + sizeof letters;
    // Base 26 without a zero digit, filled from the right, hence the n - 1. Column 27 starts with
    // n = 28: 27 % 26 gives B, then n becomes 1 and gives A, so the name is AB.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        *--start = char('A' + (n - 1) % 26);
    out.append(start, letters + sizeof letters);
}

void AppendInteger(std::string& out, qint64 value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// "<c r=\"B7\"" and the rest of the cell's opening tag.
void AppendCellStart(std::string& out, int column, qint64 row, std::string_view rest) {
    out += "<c r=\"";
    AppendColumn(out, column);
    AppendInteger(out, row);
    // The rest begins with the quote that ends the r attribute, which lets a caller add further
    // attributes.
    out += rest;
}

// XML's escape of a character below 0x80; empty for one written as it is.
std::string_view EscapeOf(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return {};
    }
}

// A control character XML 1.0 cannot carry: it is left out.
bool Unwritable(char c) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be dropped as control characters.
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

} // namespace

std::string WorkbookXml::ColumnName(int column) {
    std::string name;
    AppendColumn(name, column);
    return name;
}

void WorkbookXml::AppendEscaped(std::string& out, const QString& text) {
    // UTF-8 written straight from the characters; a text that holds a
    // surrogate goes through QString's own conversion.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    // A surrogate pair is one character of four UTF-8 bytes, which the loop further down, taking
    // one unit at a time, could not form.
    if (!plain) {
        for (const char c : text.toUtf8()) {
            if (const std::string_view escape = EscapeOf(c); !escape.empty())
                out += escape;
            else if (!Unwritable(c))
                out += c;
        }
        return;
    }
    // Room for the longest form of every character ("&quot;"), cut back after.
    const size_t start = out.size();
    out.resize(start + 6 * size_t(text.size()));
    char* at = out.data() + start;
    for (const QChar ch : text) {
        // One to three bytes per unit: U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            if (const std::string_view escape = EscapeOf(char(c)); !escape.empty())
                at = std::copy(escape.begin(), escape.end(), at);
            else if (!Unwritable(char(c)))
                *at++ = char(c);
        } else if (c < 0x800) {
            *at++ = char(0xC0 | (c >> 6));
            *at++ = char(0x80 | (c & 0x3F));
        } else {
            *at++ = char(0xE0 | (c >> 12));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(size_t(at - out.data()));
}

void WorkbookXml::AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value))
        value = 0; // a spreadsheet number cannot be infinite or NaN
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// A float needs its own overload: 0.1f is written as 0.1, but widened to double it would become
// 0.10000000149011612.
void WorkbookXml::AppendNumber(std::string& out, float value) {
    if (!std::isfinite(value))
        value = 0;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void WorkbookXml::AppendCell(std::string& out, int column, qint64 row, const QVariant& value) {
    // A null string is let through and becomes a cell with empty text.
    if (value.isNull() && value.typeId() != QMetaType::QString)
        return;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        AppendCellStart(out, column, row, "\" t=\"inlineStr\"><is><t");
        // Without this attribute a reader may drop spaces at either end of the text.
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            out += " xml:space=\"preserve\"";
        out += '>';
        AppendEscaped(out, text);
        out += "</t></is></c>";
        return;
    }
    case QMetaType::Bool:
        AppendCellStart(out, column, row, "\" t=\"b\"><v>");
        out += value.toBool() ? '1' : '0';
        out += "</v></c>";
        return;
    case QMetaType::Float:
        AppendCellStart(out, column, row, "\"><v>");
        AppendNumber(out, value.toFloat());
        out += "</v></c>";
        return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        AppendCellStart(out, column, row, "\"><v>");
        AppendInteger(out, value.toLongLong());
        out += "</v></c>";
        return;
    default:
        AppendCellStart(out, column, row, "\"><v>");
        AppendNumber(out, value.toDouble());
        out += "</v></c>";
    }
}
