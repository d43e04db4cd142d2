/*
 * Looks up the library's texts by an id that packs language and offset into one number; the
 * overload taking both builds that id and calls the other.
 */
#include "printing/GridprintTexts.h"

#include <array>

namespace {
// Rows by language (Italian, English, Spanish, German, French), columns by
// offset 110..114. The German and French tooltips are the Spanish and English ones.
const std::array<std::array<const char*, 5>, 5> kTexts = {{
    {"Pagina successiva", "Pagina precedente", "Chiudi anteprima", "Stampa documento", " (continua...)"},
    {"Following page ", "Previous page", "Close preview", "Print document", " (following...)"},
    {"Página siguiente ", "Página previa", "Close preview", "Print document", " (siguiente...)"},
    {"Página siguiente ", "Página previa", "Close preview", "Print document", " (nächster...)"},
    {"Página siguiente ", "Página previa", "Close preview", "Print document", " (suivant...)"},
}};
} // namespace

std::optional<QString> GridprintTexts::Text(int id) {
    // Id 213 gives language 1 and offset 113, the English "Print document". Language 0 starts at
    // id 110, hence the -1.
    const int language = id / 100 - 1;
    const int offset = id % 100 + 100;
    if (id < 0 || language < 0 || language > 4 || offset < NextPageTip || offset > Continuation)
        return std::nullopt;
    // The accented literals are read as UTF-8, so the source must be kept in that encoding.
    return QString::fromUtf8(kTexts[language][offset - NextPageTip]);
}

std::optional<QString> GridprintTexts::Text(qint32 language, int offset) {
    if (language < 0 || language > 4)
        return std::nullopt;
    return Text(100 * language + offset);
}
