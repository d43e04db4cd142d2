#pragma once

#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

// The text QLocale::toString gives a time of day in one format, put
// together from the texts of its parts (hours, minutes, seconds, the AM/PM
// mark and the text between them), each asked of QLocale the first time it
// is needed. A workbook export writes a time for every record; this spares
// QLocale's reading of the whole format each time. A format with any other
// part, or one whose parts QLocale does not join the same way, is left to
// QLocale.
class TimeText {
public:
    TimeText(const QLocale& locale, const QString& format);

    QString Text(const QTime& time) const;
    // False when every time goes through QLocale.
    bool Fast() const { return m_Fast; }

private:
    enum class Part { Literal, Hour, Minute, Second, AmPm };
    struct Piece {
        Part part;
        // The literal, or the part's own format ("hh", "AP", ...).
        QString text;
        bool twelveHours = false;
        // The part's text of each value it takes (the hour for the AM/PM mark).
        mutable std::vector<std::optional<QString>> texts;
    };

    bool Parse();
    bool Checked() const;
    QString Joined(const QTime& time) const;
    const QString& PieceText(const Piece& piece, const QTime& time) const;

    QLocale m_Locale;
    QString m_Format;
    std::vector<Piece> m_Pieces;
    bool m_Fast = false;
};
