#include "common/TimeText.h"
#include "common/CDateTimeManager.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* locale;
    // Empty: the locale's own long time format, as the workbooks write it.
    const char* format;
    bool fast;
};

// Every hour and minute, with seconds of one digit and of two.
void ExpectQLocalesTexts(const QLocale& locale, const QString& format, const TimeText& text) {
    for (int hour = 0; hour < 24; ++hour)
        for (int minute = 0; minute < 60; ++minute)
            for (const int second : {0, 5, 10, 59}) {
                const QTime time(hour, minute, second);
                ASSERT_EQ(text.Text(time), locale.toString(time, format)) << time.toString().toStdString();
            }
}

} // namespace

// The text is QLocale's, whether it is put together from the parts' texts
// or, for a format with other parts, asked of QLocale.
TEST(TimeTextTest, GivesQLocalesTextOfEveryTime) {
    const Case cases[] = {
        {"en_US", "", true},
        {"de_DE", "", true},
        {"it_IT", "", true},
        {"es_ES", "", true},
        {"fr_FR", "", true},
        {"ko_KR", "", true},
        {"ar_EG", "", true},
        {"en_US", "hh 'h' mm 'min' ss 's'", true},
        {"en_US", "h:mm ''ap''", true},
        {"en_US", "AP h.m.s", true},
        {"en_US", "H:mm:ss.zzz", false},
        {"en_US", "h:mm:ss t", false},
        {"en_US", "hhh:mm", false},
        {"en_US", "'open", false},
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        const QString format =
            *c.format ? QString::fromLatin1(c.format) : CDateTimeManager::LongTimeFormat(locale);
        SCOPED_TRACE(std::string(c.locale) + " " + format.toStdString());
        const TimeText text(locale, format);
        EXPECT_EQ(text.Fast(), c.fast);
        ExpectQLocalesTexts(locale, format, text);
    }
}
