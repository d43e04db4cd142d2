#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <concepts>

// Program-wide objects, texts of the edition's string table and the filling
// of their placeholders "|1", "|2", ... by arguments.

class DbConnection;

// The one connection of the run to the plant archive "InstrProgram.cfg",
// opened when the main window loads; null until then. Every reader and writer
// of the archive uses it.
extern DbConnection* g_Connection;

// The text of string `id`; raises ProgramError when the table has no such id.
QString LoadResString(int id);

// The program's title, the same in every edition: the main window's caption,
// the name on the splash and about windows, and the title of every box that
// speaks for the program rather than for one of its windows.
inline constexpr int ProgramTitleText = 301;
QString ProgramTitle();

// Fills "|k" with the k-th argument, as StringTable::fill does.
QString FormatStringList(const QString& text, const QStringList& arguments);

// How an argument is turned into text: numbers in decimal (reals with the
// regional decimal separator), dates in the regional short date form with a
// four-digit year, times in the long time form without a time-zone name.
QString ArgumentText(const QString& value);
QString ArgumentText(const char* value);
QString ArgumentText(double value);
QString ArgumentText(const QDate& value);
QString ArgumentText(const QTime& value);
QString ArgumentText(const QDateTime& value);
inline QString ArgumentText(float value) {
    return ArgumentText(static_cast<double>(value));
}
template <std::integral T>
requires(!std::same_as<T, bool>) QString ArgumentText(T value) {
    return QString::number(value);
}

template <typename... Args> QString FormatString(const QString& text, const Args&... args) {
    return FormatStringList(text, QStringList{ArgumentText(args)...});
}

template <typename... Args> QString FormatResString(int id, const Args&... args) {
    return FormatString(LoadResString(id), args...);
}
