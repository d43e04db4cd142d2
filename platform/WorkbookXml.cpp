#include "platform/WorkbookXml.h"

#include <charconv>
#include <cmath>

std::string WorkbookXml::ColumnName(int column) {
    std::string name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

void WorkbookXml::AppendEscaped(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break; // not a character XML 1.0 can carry
            out += ch;
        }
    }
}

void WorkbookXml::AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value))
        value = 0; // a spreadsheet number cannot be infinite or NaN
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void WorkbookXml::AppendNumber(std::string& out, float value) {
    if (!std::isfinite(value))
        value = 0;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void WorkbookXml::AppendCell(std::string& out, int column, qint64 row, const QVariant& value) {
    if (value.isNull() && value.typeId() != QMetaType::QString)
        return;
    const std::string ref = ColumnName(column) + std::to_string(row);
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        out += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t";
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            out += " xml:space=\"preserve\"";
        out += '>';
        AppendEscaped(out, text);
        out += "</t></is></c>";
        return;
    }
    case QMetaType::Bool:
        out += "<c r=\"" + ref + "\" t=\"b\"><v>";
        out += value.toBool() ? '1' : '0';
        out += "</v></c>";
        return;
    case QMetaType::Float:
        out += "<c r=\"" + ref + "\"><v>";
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
        out += "<c r=\"" + ref + "\"><v>" + std::to_string(value.toLongLong()) + "</v></c>";
        return;
    default:
        out += "<c r=\"" + ref + "\"><v>";
        AppendNumber(out, value.toDouble());
        out += "</v></c>";
    }
}
