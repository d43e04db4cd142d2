/*
 * Splits a time format into pieces once and then builds each text by joining cached piece texts.
 * The constructor parses the format and compares the joined result with QLocale's for sample
 * times; if either step fails, Text hands every time to QLocale. The cache is filled on first use
 * from const methods, so even const calls on one object write to shared state.
 */
#include "common/TimeText.h"

TimeText::TimeText(const QLocale& locale, const QString& format) : m_Locale(locale), m_Format(format) {
    m_Fast = Parse() && Checked();
}

bool TimeText::Parse() {
    bool twelveHours = false;
    // Neighbouring literals are merged into one piece, so Joined has fewer pieces to walk.
    const auto literal = [&](const QString& text) {
        if (!m_Pieces.empty() && m_Pieces.back().part == Part::Literal)
            m_Pieces.back().text += text;
        else
            m_Pieces.push_back({Part::Literal, text, false, {}});
    };
    for (qsizetype i = 0; i < m_Format.size();) {
        const QChar c = m_Format.at(i);
        if (c == u'\'') {
            // Quoted text; '' is a quote itself.
            const qsizetype close = m_Format.indexOf(u'\'', i + 1);
            if (close < 0)
                return false;
            literal(close == i + 1 ? QStringLiteral("'") : m_Format.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Only ASCII letters may stand for a part.
        if (c.unicode() >= 128 || !c.isLetter()) {
            literal(c);
            ++i;
            continue;
        }
        qsizetype length = 1;
        while (i + length < m_Format.size() && m_Format.at(i + length) == c)
            ++length;
        Part part;
        // One cache slot for each value: 24 for hours and also for the AM/PM mark, which is looked
        // up by hour; 60 for minutes and seconds.
        std::size_t values = 24;
        if (c == u'A' || c == u'a') {
            // "AP", "ap", "A" and "a" are the mark; any other letter after it is not ours.
            const QChar next = i + 1 < m_Format.size() ? m_Format.at(i + 1) : QChar();
            // A run such as "AA" or a mixed pair such as "Ap" is refused, which sends the whole
            // format to QLocale.
            if (length != 1 || (next.isLetter() && next != (c == u'A' ? u'P' : u'p')))
                return false;
            length = next.isLetter() ? 2 : 1;
            part = Part::AmPm;
            twelveHours = true;
        } else if (length <= 2 && (c == u'h' || c == u'H')) {
            part = Part::Hour;
        } else if (length <= 2 && (c == u'm' || c == u's')) {
            part = c == u'm' ? Part::Minute : Part::Second;
            values = 60;
        } else {
            return false;
        }
        m_Pieces.push_back(
            {part, m_Format.mid(i, length), false, std::vector<std::optional<QString>>(values)});
        i += length;
    }
    // With the mark anywhere, "h" and "hh" count the hours of the twelve-hour clock.
    for (Piece& piece : m_Pieces)
        piece.twelveHours = twelveHours && piece.part == Part::Hour && piece.text.front() == u'h';
    return true;
}

const QString& TimeText::PieceText(const Piece& piece, const QTime& time) const {
    const int value = piece.part == Part::Minute   ? time.minute()
                      : piece.part == Part::Second ? time.second()
                                                   : time.hour();
    std::optional<QString>& text = piece.texts[std::size_t(value)];
    if (!text) {
        const QTime alone = piece.part == Part::Minute   ? QTime(0, value)
                            : piece.part == Part::Second ? QTime(0, 0, value)
                                                         : QTime(value, 0);
        if (piece.twelveHours) {
            // After the mark, cut off at a separator that neither text holds.
            const QString both = m_Locale.toString(alone, QStringLiteral("AP'\x01'") + piece.text);
            // At 13:00 with "h", an English locale returns "PM", the separator and "1", and only
            // the "1" is kept. Asked for without the mark, "h" would give "13".
            text = both.mid(both.lastIndexOf(QChar(1)) + 1);
        } else {
            text = m_Locale.toString(alone, piece.text);
        }
    }
    return *text;
}

QString TimeText::Joined(const QTime& time) const {
    QString text;
    for (const Piece& piece : m_Pieces)
        text += piece.part == Part::Literal ? piece.text : PieceText(piece, time);
    return text;
}

// The samples include midnight and noon, where a twelve-hour clock shows 12, and times on both
// sides of noon. The comparison also fills the first cache slots.
bool TimeText::Checked() const {
    // Both halves of the day, hours of one digit and of two, minutes and seconds too.
    for (const QTime time : {QTime(0, 0, 0), QTime(9, 7, 5), QTime(11, 59, 59), QTime(12, 0, 0),
                             QTime(13, 4, 50), QTime(23, 30, 9)})
        if (Joined(time) != m_Locale.toString(time, m_Format))
            return false;
    return true;
}

QString TimeText::Text(const QTime& time) const {
    // An invalid time must not reach Joined: its hour, minute and second are -1, and PieceText
    // uses them directly as cache indexes.
    if (!m_Fast || !time.isValid())
        return m_Locale.toString(time, m_Format);
    return Joined(time);
}
