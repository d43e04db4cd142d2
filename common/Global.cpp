/*
 * Looks up the program's texts by number and turns typed values into the strings that fill their
 * placeholders, following the default QLocale for reals, dates and times.
 */
#include "common/Global.h"

#include "common/CDateTimeManager.h"
#include "platform/ErrorNumber.h"
#include "platform/ProgramError.h"
#include "platform/ProgramInfo.h"
#include "platform/StringTable.h"

#include <QLocale>

DbConnection* g_Connection = nullptr;

QString LoadResString(int id) {
    if (const auto text = StringTable::text(id))
        return *text;
    throw ProgramError(ErrorNumber::ResourceNotFound, ProgramInfo::programFileName(),
                       QStringLiteral("Resource with identifier '%1' not found").arg(id));
}

QString ProgramTitle() {
    return LoadResString(ProgramTitleText);
}

QString FormatStringList(const QString& text, const QStringList& arguments) {
    return StringTable::fill(text, arguments);
}

QString ArgumentText(const QString& value) {
    return value;
}

QString ArgumentText(const char* value) {
    return QString::fromUtf8(value);
}

// Shortest precision writes only the digits needed to read the same double back, so 0.1 stays 0.1.
// Grouping is off: 1234.5 gets no thousands separator.
QString ArgumentText(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString ArgumentText(const QDate& value) {
    return QLocale().toString(value, CDateTimeManager::ShortDateFormat());
}

QString ArgumentText(const QTime& value) {
    return QLocale().toString(value, CDateTimeManager::LongTimeFormat());
}

// The separating space is always added, so an invalid date-time gives a single space, not an empty
// text.
QString ArgumentText(const QDateTime& value) {
    return ArgumentText(value.date()) + u' ' + ArgumentText(value.time());
}
