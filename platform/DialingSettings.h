#pragma once

#include "platform/DialLinkObj.h"

#include <QList>
#include <QString>
#include <QStringList>

// The modems and dialling locations kept in the settings store: section
// "Modems" (key = modem name, value = device path) and section
// "DialingLocations" (key = location name, value = "country code;area
// code;outside-line prefix", missing parts empty). Nothing is cached: the
// user may edit the file by hand or in another window.
//
// Telephony always has a current location: while none is stored, the list
// holds one default location without codes or prefix, so that a number is
// dialled as given. Saving it (under its name or another) makes it a stored
// location like any other; adding another stores it first, so it stays listed
// until it is removed; removing the last stored one brings it back. A store
// that cannot be read lists no location at all: what it holds is unknown.
// The texts shown are the edition's.
class DialingSettings {
public:
    using Location = DialLinkObj::DialingLocation;

    // Names in stored order, or the default's alone.
    static QStringList locationNames();
    static QStringList modemNames();
    // The device path of a modem; empty when it has none.
    static QString modemDevice(const QString& modem);

    static QList<Location> locations();
    // The location listed while none is stored; its name is the edition's text.
    static Location defaultLocation();
    // True for a location kept in the store, false for the default before it is saved.
    static bool isStored(const QString& name);
    // The location of exactly that name; all fields empty when there is none.
    static Location findLocation(const QString& name);
    // The listed location a kept name stands for, empty when none: the one of
    // that name without regard to case; while none is stored, the default,
    // whatever the name; the default as stored, under any edition's name for
    // it and while it keeps its empty codes, for any edition's name for it.
    static QString locationFor(const QString& name);
    // Why a location cannot be stored; empty when it can.
    static QString check(const Location& location);
    // Stores the location under its name, in place of one of that name.
    // False for a location that check() refuses or when the file cannot be written.
    static bool save(const Location& location);
    // Stores a new location beside those listed: while none is stored, the
    // default is stored first. False as for save().
    static bool add(const Location& location);
    static bool remove(const QString& name);

    // Digits, '+', '*', '#', ',' and blanks only: nothing a modem could take
    // for a command.
    static bool isDialable(const QString& text);
    // The entry of `names` equal to `name` without regard to case; empty when none.
    static QString findName(const QStringList& names, const QString& name);
    // The entry matching `chosen`, or the first of `names` while none does.
    static QString chosenOrFirst(const QStringList& names, const QString& chosen);
};
