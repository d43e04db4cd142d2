#pragma once

#include <QFont>
#include <QVariantMap>

// How the controls hand values to their host: a saved property is left out
// of the bag when it equals its default, and a font size reads in whole
// points, a half going to the even neighbour.
class HostValues {
public:
    static void PutUnlessDefault(QVariantMap& bag, const char* name, const QVariant& current,
                                 const QVariant& fallback);
    static qint16 WholePoints(const QFont& font);
    // Sets a size in whole points; a size of 0 or less is refused with a
    // trace naming `owner`, and false is returned.
    static bool SetWholePoints(QFont& font, qint16 points, const char* owner);
};
