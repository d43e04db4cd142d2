#pragma once

#include <QString>
#include <optional>

// The control library's own small text table: five texts per language, with
// the ids 100 x language + 110..114. The library does not use the program's
// string table, since it links nothing of the program.
class GridprintTexts {
public:
    static constexpr int NextPageTip = 110;
    static constexpr int PreviousPageTip = 111;
    static constexpr int CloseTip = 112;
    static constexpr int PrintTip = 113;
    static constexpr int Continuation = 114;

    // The text of an id, or none when the table has no such id.
    static std::optional<QString> Text(int id);
    // The text of one offset (110..114) in one language (0..4).
    static std::optional<QString> Text(qint32 language, int offset);
};
